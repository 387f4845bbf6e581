// FuzzInputFile: one file of this fuzzing process that each input is written to, for readers that
// take a path (movies, particle parameter files, savegames through the game loader).
#pragma once

#include <wx/filename.h>
#include <wx/string.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace FuzzInputFile {

// Makes the file once, with the extension the reader expects.
inline const wxString& Path(const char* extension = "")
{
    static const wxString path = [extension] {
        std::string pattern = (wxFileName::GetTempDir() + "/brq-fuzz-XXXXXX").ToStdString() + extension;
        const int fd = mkstemps(pattern.data(), static_cast<int>(std::string(extension).size()));
        if (fd < 0)
            abort();
        close(fd);
        // The path string is destroyed before exit handlers registered during its making run,
        // so the handler removes a plain copy.
        static char removal[4096];
        std::snprintf(removal, sizeof removal, "%s", pattern.c_str());
        std::atexit([] { std::remove(removal); });
        return wxString(pattern);
    }();
    return path;
}

inline const wxString& Write(const uint8_t* data, size_t size)
{
    const wxString& path = Path();
    FILE* out = std::fopen(path.fn_str(), "wb");
    if (!out)
        abort();
    if (size > 0 && std::fwrite(data, 1, size, out) != size)
        abort();
    std::fclose(out);
    return path;
}

} // namespace FuzzInputFile
