// ComposedFileHeaderFuzz: feeds arbitrary bytes to the container reader as a container file:
// the table is read and validated, then every accepted entry is read raw, as a window and, when
// its flags say so, unscrambled and decompressed. Nothing may crash, hang or read out of bounds.
#include "data/files/TComposedFile.h"

#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// The seed corpus was packed with this key.
const wxString kKey = "FUZZKEY1";
// Decompression allocates the original length; the reader allows up to 512 MiB, which is sound
// but too slow to do thousands of times a second here.
constexpr int kMaxDecompressed = 16 << 20;

std::string gPath;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static wxInitializer initializer;
    std::string pattern = (wxFileName::GetTempDir() + "/brq-fuzz-XXXXXX").ToStdString();
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        abort();
    close(fd);
    gPath = pattern;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(gPath.c_str(), "wb");
    if (!file)
        abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    wxLogNull quiet;
    TComposedFile container;
    if (!container.Open(wxString(gPath), kKey, -1))
        return 0;
    for (int index = 0; index < container.GetEntryCount(); index++)
    {
        TMemoryFile memory;
        container.ReadEntry(memory, "entry.bin#v#-01#00000#", index);

        TDataFile entry;
        if (!container.OpenEntry(entry, "entry.bin#v#-01#00000#", index))
            continue;
        TMemoryBuffer bytes;
        entry.ReadAll(bytes, 0);
        if (entry.IsScrambled())
            bytes.Unscramble(entry.GetKeyString());
        if (entry.IsCompressed() && entry.GetOriginalLength() <= kMaxDecompressed)
            bytes.Deompress(entry.GetOriginalLength());
    }
    return 0;
}
