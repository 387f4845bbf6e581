// TComposedFile: a packed container of numbered entries (plain, zlib-compressed and/or scrambled)
// behind a scrambled table of entries. Reads the table, opens entries as windows, builds and writes containers.
#pragma once

#include "data/files/TDataFile.h"
#include "data/files/TMemoryBuffer.h"
#include "data/files/TMemoryFile.h"

#include <wx/filename.h>
#include <wx/string.h>

#include <vector>

// One row of the table.
struct TComposedFileEntry
{
    // While building: the absolute path of the source file, or the name path of a buffer.
    wxString name;
    // While building: the bytes of a buffer entry (not owned); null for file entries.
    TMemoryBuffer* sourceBuffer = nullptr;
    // After reading: the absolute file position of the bytes; after writing: the offset in the header.
    int offset = 0;
    int storedLength = 0;
    int originalLength = 0;
    int flags = 0;
};

class TComposedFile
{
public:
    static constexpr char kMagic[4] = {'B', 'R', 'Q', '3'};
    static constexpr int kMaxEntries = 99999;
    // The largest original length a compressed entry may claim: a bound on what decompressing
    // an untrusted entry may allocate.
    static constexpr int kMaxOriginalLength = 0x20000000;

    TComposedFile() = default;

    // Stores path and key string and reads the table. A number >= 0 is appended to the path's
    // extension as three digits (bq with 7 becomes bq007).
    bool Open(const wxFileName& path, const wxString& keyString, int number);
    // Reads and validates the table; any entry that does not lie inside the file, a negative or
    // oversized length or an unknown flag makes the header invalid.
    bool ReadHeader();
    int GetEntryCount() const { return static_cast<int>(fEntries.size()); }
    const std::vector<TComposedFileEntry>& GetEntries() const { return fEntries; }
    const wxFileName& GetPath() const { return fPath; }

    // Opens a window on the entry and gives the data file its flags and original length.
    bool OpenEntry(TDataFile& file, const wxString& entryPath, int index) const;
    // Reads the entry's stored bytes as they are; leaves the memory file empty on failure.
    void ReadEntry(TMemoryFile& memory, const wxString& entryPath, int index) const;
    // Copies the entry's stored bytes into a new temporary file with the given extension.
    bool ExtractEntry(int index, wxFileName& outPath, const wxString& extension) const;

    // Empties the table and sets the number and kind used when building.
    void Reset(int number, int kind);
    void Clear() { fEntries.clear(); }
    // Adds a file entry (or, with reuse, finds the one already added for the path).
    bool AddFile(const wxFileName& path, wxString& outEntryPath, int flags, bool reuse);
    // Adds a buffer entry; the buffer must live until Write, which changes it in place.
    bool AddBuffer(TMemoryBuffer& buffer, const wxFileName& namePath, wxString& outEntryPath, int flags);
    // The first entry whose name is the path's absolute path; -1 when none.
    int FindEntry(const wxFileName& path) const;
    // Writes the container; the extension follows the kind. The target is replaced only when
    // every entry was written; false otherwise.
    bool Write(const wxFileName& path, const wxString& keyString);
    // The file Write writes for the path: its extension set by the kind (and number).
    wxFileName GetWritePath(const wxFileName& path) const;

private:
    bool AcceptNewEntry(const wxString& name, int flags) const;

    std::vector<TComposedFileEntry> fEntries;
    wxFileName fPath;
    int fNumber = -1;
    int fKind = -1;
    wxString fKeyString;
};
