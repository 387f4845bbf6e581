// TComposedFile: reading, validating, building and writing packed containers.
#include "data/files/TComposedFile.h"

#include "data/files/TComposedEntryPath.h"
#include "data/files/TPathResolver.h"
#include "data/files/TTempFile.h"

#include <wx/log.h>

#include <cstring>

namespace {

// The file starts with the 4-byte magic and a 4-byte entry count; the scrambled table follows at
// this offset.
constexpr int kHeaderStart = 8;

int64_t HeaderSize(int64_t count)
{
    // The table is "HDR", 16 bytes per entry and "END": 3 + 16·count + 3. Two entries give 38
    // bytes, so their data starts at 8 + 38 = 46.
    return 16 * count + 6;
}

int32_t ReadInt32(const uint8_t* bytes)
{
    // The four bytes are read least significant first, matching the order PushUInt32 writes in
    // Write.
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8)
        | (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24));
}

// The entry's lengths and flags are sound and its bytes lie inside a file of fileLength bytes
// whose entries start at dataStart.
bool IsValidEntry(const TComposedFileEntry& entry, int64_t dataStart, int64_t fileLength)
{
    if (entry.offset < 0 || entry.storedLength < 0 || entry.originalLength < 0)
        return false;
    if ((entry.flags & ~TDataFile::kKnownFlags) != 0)
        return false;
    // The offset is relative to the first byte after the table, so the check adds dataStart before
    // comparing with the file length.
    if (dataStart + entry.offset + entry.storedLength > fileLength)
        return false;
    // A compressed entry may claim any original length up to the bound. An uncompressed one must
    // claim exactly its stored length.
    if (entry.flags & TDataFile::kFlagCompressed)
        return entry.originalLength <= TComposedFile::kMaxOriginalLength;
    return entry.originalLength == entry.storedLength;
}

wxString WrittenExtension(int kind, int number, const wxString& own)
{
    // Scenes, characters and interfaces carry the number as three digits (scenes with 7 give
    // "bq007", with -1 just "bq"). Main, movies and game ignore it, and the save-game kind keeps
    // the path's own extension.
    const wxString numbered = number >= 0 ? wxString::Format("%03d", number) : wxString();
    switch (kind)
    {
    case kComposedMain:
        return "brq";
    case kComposedScenes:
        return "bq" + numbered;
    case kComposedCharacters:
        return "bc" + numbered;
    case kComposedMovies:
        return "bv";
    case kComposedInterfaces:
        return "bi" + numbered;
    case kComposedGame:
        return "bo";
    default:
        return own;
    }
}

} // namespace

bool TComposedFile::Open(const wxFileName& path, const wxString& keyString, int number)
{
    wxFileName numbered(path);
    if (number >= 0)
        numbered.SetExt(numbered.GetExt() + wxString::Format("%03d", number));
    // The numbered path is passed through TPathResolver, and fPath keeps the resolved form that
    // later windows open.
    fPath = wxFileName(TPathResolver::Resolve(numbered.GetFullPath()));
    fKeyString = keyString;
    return ReadHeader();
}

bool TComposedFile::ReadHeader()
{
    // A table must never outlive the file it describes, even when the new file is refused.
    fEntries.clear();
    const wxString fullPath = fPath.GetFullPath();
    TDataFile file;
    if (!file.OpenRead(fPath))
    {
        wxLogError("Failed to initialize the composed file '%s'.", fullPath);
        return false;
    }
    uint8_t start[kHeaderStart];
    if (file.Read(start, kHeaderStart) != kHeaderStart || std::memcmp(start, kMagic, 4) != 0)
    {
        wxLogError("%s", "The file " + fullPath + " is not a composed file.");
        return false;
    }
    const int32_t count = ReadInt32(start + 4);
    // The count is bounded before HeaderSize uses it, so the table size stays small enough for the
    // int cast on the read below.
    if (count < 0 || count > kMaxEntries)
    {
        wxLogError("Failed to initialize the composed file '%s'.", fullPath);
        return false;
    }

    const int64_t headerSize = HeaderSize(count);
    const int64_t dataStart = kHeaderStart + headerSize;
    TMemoryBuffer header;
    // The table must fit before the file ends, and the whole of it must be read, before it is
    // unscrambled.
    bool valid = dataStart <= file.GetLength() && file.ReadAll(header, static_cast<int>(headerSize)) == headerSize;
    if (valid)
    {
        header.Unscramble(fKeyString);
        const uint8_t* bytes = header.GetData();
        // After unscrambling, the table is accepted only if it begins with "HDR" and ends with
        // "END". With a wrong key the markers do not match and the open fails.
        valid = std::memcmp(bytes, "HDR", 3) == 0 && std::memcmp(bytes + 3 + 16 * count, "END", 3) == 0;
    }
    // Entries are gathered locally and moved into fEntries only at the end, so a table that fails
    // halfway leaves fEntries empty, not partial.
    std::vector<TComposedFileEntry> entries;
    entries.reserve(valid ? count : 0);
    for (int i = 0; valid && i < count; i++)
    {
        const uint8_t* record = header.GetData() + 3 + 16 * i;
        TComposedFileEntry entry;
        entry.offset = ReadInt32(record);
        entry.storedLength = ReadInt32(record + 4);
        entry.originalLength = ReadInt32(record + 8);
        entry.flags = ReadInt32(record + 12);
        valid = IsValidEntry(entry, dataStart, file.GetLength());
        if (!valid)
            break;
        // Stored offsets are relative to the data start; adding it here makes each offset an
        // absolute file position, which OpenEntry and ReadEntry pass on as they are.
        entry.offset += static_cast<int>(dataStart);
        entries.push_back(entry);
    }
    if (!valid)
    {
        wxLogError("Failed to initialize the composed file '%s'. Invalid header.", fullPath);
        return false;
    }
    fEntries = std::move(entries);
    return true;
}

bool TComposedFile::OpenEntry(TDataFile& file, const wxString&, int index) const
{
    if (index < 0 || index >= GetEntryCount())
        return false;
    const TComposedFileEntry& entry = fEntries[index];
    // Flags and original length are set on the data file even when the window failed to open; the
    // caller must go by the returned result.
    const bool opened = file.OpenWindow(fPath, fKeyString, entry.offset, entry.storedLength);
    file.SetFlags(entry.flags);
    file.SetOriginalLength(entry.originalLength);
    return opened;
}

void TComposedFile::ReadEntry(TMemoryFile& memory, const wxString& entryPath, int index) const
{
    // Whatever fails, the memory file ends empty, never holding an earlier sound.
    if (index < 0 || index >= GetEntryCount())
    {
        memory.Free();
        return;
    }
    const TComposedFileEntry& entry = fEntries[index];
    TDataFile file;
    if (!file.OpenWindow(fPath, fKeyString, entry.offset, entry.storedLength))
    {
        memory.Free();
        return;
    }
    if (!memory.Reserve(entry.storedLength))
    {
        wxLogError("Memory for memory file %s with length %d could not be reserved", entryPath, entry.storedLength);
        return;
    }
    int got = 0;
    // Read may return fewer bytes than asked, so the loop keeps reading until the stored length is
    // reached or a read returns nothing. A short total frees the memory file.
    while (got < entry.storedLength)
    {
        const int count = file.Read(memory.GetData() + got, entry.storedLength - got);
        if (count <= 0)
            break;
        got += count;
    }
    if (got < entry.storedLength)
        memory.Free();
}

bool TComposedFile::ExtractEntry(int index, wxFileName& outPath, const wxString& extension) const
{
    if (index < 0 || index >= GetEntryCount())
        return false;
    const TComposedFileEntry& entry = fEntries[index];
    TDataFile file;
    if (!file.OpenWindow(fPath, fKeyString, entry.offset, entry.storedLength))
        return false;
    // An empty temporary name means no file could be made, and nothing is copied.
    const wxString tempPath = TTempFile::GetTempFileName(extension);
    if (tempPath.empty())
        return false;
    outPath = wxFileName(tempPath);
    return file.CopyToFile(outPath);
}

void TComposedFile::Reset(int number, int kind)
{
    fEntries.clear();
    // The number and kind are written into every entry path that AddFile and AddBuffer make, and
    // they choose the extension Write uses.
    fNumber = number;
    fKind = kind;
}

bool TComposedFile::AcceptNewEntry(const wxString& name, int flags) const
{
    // Unknown flag bits and a full table of kMaxEntries rows are both refused, so ReadHeader will
    // accept what Write produces.
    if ((flags & ~TDataFile::kKnownFlags) != 0 || GetEntryCount() >= kMaxEntries)
    {
        wxLogError("TComposedFile::AddFile: cannot add '%s' (flags %d, %d entries)", name, flags, GetEntryCount());
        return false;
    }
    return true;
}

bool TComposedFile::AddFile(const wxFileName& path, wxString& outEntryPath, int flags, bool reuse)
{
    wxFileName absolute(path);
    absolute.MakeAbsolute();
    // With reuse, a path already added returns its existing index, and the same entry path is made
    // again without a second copy of the file.
    int index = reuse ? FindEntry(path) : -1;
    if (index < 0)
    {
        TDataFile source;
        // A path with no name, or a file that cannot be read, is not added. The warning is logged
        // only when the path is not empty, so an empty path fails silently.
        if (!path.HasName() || !source.OpenRead(path))
        {
            if (!path.GetFullPath().empty())
                wxLogWarning("Failed to load file '%s'. File was not added.", absolute.GetFullPath());
            return false;
        }
        if (!AcceptNewEntry(absolute.GetFullPath(), flags))
            return false;
        TComposedFileEntry entry;
        entry.name = absolute.GetFullPath();
        // These lengths come from the source file now. Write later writes the entry and stores the
        // lengths it ends with in the table.
        entry.storedLength = source.GetLength();
        entry.originalLength = source.GetLength();
        entry.flags = flags;
        fEntries.push_back(entry);
        // The new entry's index is its place in the table, and that index is what the entry path
        // records.
        index = GetEntryCount() - 1;
    }
    outEntryPath = TComposedEntryPath::Make(path, fKind, fNumber, index);
    return true;
}

bool TComposedFile::AddBuffer(TMemoryBuffer& buffer, const wxFileName& namePath, wxString& outEntryPath, int flags)
{
    wxFileName absolute(namePath);
    absolute.MakeAbsolute();
    if (!AcceptNewEntry(absolute.GetFullPath(), flags))
        return false;
    TComposedFileEntry entry;
    entry.name = absolute.GetFullPath();
    // Only the pointer is stored; the buffer is read at Write time, so changes made to it before
    // then are what gets written.
    entry.sourceBuffer = &buffer;
    entry.storedLength = buffer.GetLength();
    entry.originalLength = buffer.GetLength();
    entry.flags = flags;
    fEntries.push_back(entry);
    outEntryPath = TComposedEntryPath::Make(namePath, fKind, fNumber, GetEntryCount() - 1);
    return true;
}

int TComposedFile::FindEntry(const wxFileName& path) const
{
    wxFileName absolute(path);
    absolute.MakeAbsolute();
    // Names are compared as whole absolute-path strings, so the same file reached by a differently
    // spelled path is not found.
    const wxString name = absolute.GetFullPath();
    for (size_t i = 0; i < fEntries.size(); i++)
        if (fEntries[i].name == name)
            return static_cast<int>(i);
    return -1;
}

wxFileName TComposedFile::GetWritePath(const wxFileName& path) const
{
    wxFileName target(path);
    target.SetExt(WrittenExtension(fKind, fNumber, target.GetExt()));
    return target;
}

bool TComposedFile::Write(const wxFileName& path, const wxString& keyString)
{
    const wxFileName target = GetWritePath(path);
    const wxString targetPath = target.GetFullPath();

    TDataFile out;
    if (!out.OpenWrite(target))
        return false;
    const int count = GetEntryCount();
    TMemoryBuffer start;
    start.Append(kMagic, 4);
    start.PushUInt32(static_cast<uint32_t>(count));
    // Zeros the size of the table are written after the magic and count. This reserves its place
    // so entry data can be streamed right behind it before the real offsets are known.
    for (int64_t i = 0; i < HeaderSize(count); i++)
        start.PushByte(uint8_t{0});
    out.WriteBuffer(start);

    bool allWritten = true;
    for (TComposedFileEntry& entry : fEntries)
    {
        bool written;
        if (entry.sourceBuffer)
        {
            // A buffer's original length is taken from the buffer as it stands at write time, not
            // as it was when added.
            entry.originalLength = entry.sourceBuffer->GetLength();
            written = out.WriteBufferWithFlags(*entry.sourceBuffer, keyString, entry.flags, entry.storedLength)
                && !((entry.flags & TDataFile::kFlagCompressed) && entry.originalLength > kMaxOriginalLength);
            if (!written)
                wxLogError("Failed to paste data for '%s' into composed file '%s'.", entry.name, targetPath);
        }
        else
        {
            written = out.CopyFileIn(entry.name, keyString, entry.flags, entry.storedLength, entry.originalLength);
            // A reader would refuse a compressed entry this large.
            if ((entry.flags & TDataFile::kFlagCompressed) && entry.originalLength > kMaxOriginalLength)
                written = false;
            if (!written)
                wxLogError("Failed to paste file '%s' into composed file '%s'.", entry.name, targetPath);
        }
        if (!written)
        {
            // A failed entry gets zero lengths so the running offsets below stay consistent, and
            // allWritten makes the whole write fail.
            entry.storedLength = 0;
            entry.originalLength = 0;
            allWritten = false;
        }
    }

    TMemoryBuffer header;
    header.Append("HDR", 3);
    int64_t offset = 0;
    for (TComposedFileEntry& entry : fEntries)
    {
        // Offsets run from 0 over the lengths each entry holds after writing: lengths 100 and 50
        // give offsets 0 and 100. ReadHeader adds the data start back.
        entry.offset = static_cast<int>(offset);
        header.PushUInt32(static_cast<uint32_t>(entry.offset));
        header.PushUInt32(static_cast<uint32_t>(entry.storedLength));
        header.PushUInt32(static_cast<uint32_t>(entry.originalLength));
        header.PushUInt32(static_cast<uint32_t>(entry.flags));
        offset += entry.storedLength;
    }
    header.Append("END", 3);
    header.Scramble(keyString);
    // The scrambled table has exactly HeaderSize(count) bytes, so seeking back past magic and
    // count overwrites the reserved zeros exactly.
    out.Seek(kHeaderStart, 0);
    const bool headerWritten = out.WriteBuffer(header) == header.GetLength();

    if (!allWritten || !headerWritten)
    {
        // On any failure the output is discarded rather than closed, so an incomplete container is
        // never kept under the target name.
        out.Discard();
        return false;
    }
    return out.Close();
}
