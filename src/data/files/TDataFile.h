// TDataFile: the one binary file class. Reads a whole file or a bounded window inside a packed
// container as if it were a file of its own, writes files by atomic replacement, copies stretches
// out in chunks and copies files and buffers into a container, compressing and scrambling them.
#pragma once

#include "data/files/TMemoryBuffer.h"
#include "data/files/TReplacementFile.h"

#include <wx/datetime.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <cstdint>
#include <cstdio>
#include <memory>

class TDataFile
{
public:
    enum TMode { kClosed = 0, kReading = 1, kWriting = 2 };
    // Entry flags of a packed container.
    static constexpr int kFlagCompressed = 1;
    static constexpr int kFlagScrambled = 2;
    static constexpr int kKnownFlags = kFlagCompressed | kFlagScrambled;
    // Copies move at most this many bytes at a time.
    static constexpr int kChunkSize = 0x80000;

    TDataFile();
    virtual ~TDataFile();
    TDataFile(const TDataFile&) = delete;
    TDataFile& operator=(const TDataFile&) = delete;

    // Each open first closes a file that is still open.
    // Only regular files open: a folder, a pipe or a device is refused (logged).
    bool OpenRead(const wxFileName& path);
    // A window of length bytes at offset inside the container file; refused (logged) when it
    // does not lie wholly inside the file.
    bool OpenWindow(const wxFileName& containerPath, const wxString& keyString, int offset, int length);
    // Writes go to a new temporary file beside the target; Close puts it in the target's place.
    bool OpenWrite(const wxFileName& path);
    // Closes; a file being written replaces its target only when every write succeeded, and the
    // result says whether it did. An old target is never destroyed by a failed write.
    bool Close();
    // Gives up a file being written: the temporary file is removed, the target stays as it was.
    void Discard();
    bool IsOpen() const;

    // Moves within the file or window; positions outside the window are clamped to it, and the
    // result is false then.
    bool Seek(int offset, int whence);
    // The absolute file position (window base + position); 0 when closed.
    int Tell() const;
    // The position from the start of the file or window.
    int GetPosition() const { return fPosition; }
    // The length of the file or window; -1 while writing.
    int GetLength() const { return fLength; }
    bool IsEof() const;
    // Reads up to n bytes, never past the end of the window.
    int Read(void* destination, int n);
    bool ReadUInt8(uint8_t& value);
    bool ReadInt8(int8_t& value);
    bool ReadUInt16(uint16_t& value);
    bool ReadInt16(int16_t& value);
    bool ReadUInt32(uint32_t& value);
    bool ReadInt32(int32_t& value);
    // A stdio stream over the window, for decoders that read a FILE*: it starts at the window
    // start, ends at the window end and moves this file's position. Owned by this file; valid
    // until Close. Null unless reading.
    FILE* GetFilePointer();
    const wxFileName& GetFileName() const { return fPath; }

    void SetFlags(int flags) { fFlags = flags; }
    int GetFlags() const { return fFlags; }
    bool IsCompressed() const { return (fFlags & kFlagCompressed) != 0; }
    bool IsScrambled() const { return (fFlags & kFlagScrambled) != 0; }
    void SetOriginalLength(int length) { fOriginalLength = length; }
    int GetOriginalLength() const { return fOriginalLength; }
    void SetKeyString(const wxString& keyString) { fKeyString = keyString; }
    const wxString& GetKeyString() const { return fKeyString; }

    // Empties the buffer and reads up to n bytes into it (0: the rest of the file or window).
    // 0 (logged) when the file could not be read or changed while it was read.
    int ReadAll(TMemoryBuffer& buffer, int n);
    // A file open for reading still has the size and modification time it had when it was opened.
    bool IsUnchanged() const;
    // Writes the buffer's bytes at the current position; returns the count written.
    int WriteBuffer(const TMemoryBuffer& buffer);
    // Writes n bytes at the current position; false (and the file will not replace its target)
    // when they could not all be written.
    bool WriteBytes(const void* bytes, int n);
    // Copies the window's bytes (the whole file when not a window) raw into a new file.
    bool CopyToFile(const wxFileName& destination);
    // Compresses (flag bit 0) and then scrambles (bit 1) the buffer in place and writes it.
    // storedLength receives the bytes written. False when any step failed.
    bool WriteBufferWithFlags(TMemoryBuffer& buffer, const wxString& keyString, int flags, int& storedLength);
    // Copies a source file in, compressed and scrambled as the flags say. storedLength receives
    // the bytes written and originalLength the bytes taken from the source.
    bool CopyFileIn(const wxFileName& source, const wxString& keyString, int flags, int& storedLength,
        int& originalLength);

protected:
    TMode GetMode() const { return fMode; }
    // Lets a writer that builds its document in memory answer version tests as a writer.
    void SetMode(TMode mode) { fMode = mode; }
    void SetFileName(const wxFileName& path) { fPath = path; }

private:
    bool MoveStream();
    void CloseStream();

    wxFFile fFile;
    wxFileName fPath;
    TMode fMode;
    int fFlags;
    int fBase;
    int fPosition;
    int fLength;
    int fOriginalLength;
    wxString fKeyString;
    // The size and modification time (in nanoseconds) of the file when it was opened for reading.
    int64_t fOpenedSize;
    int64_t fOpenedModified;

    // While writing: the new file that replaces fPath on Close, and whether a write failed.
    TReplacementFile fReplacement;
    bool fWriteFailed;
    std::unique_ptr<FILE, int (*)(FILE*)> fWindowStream;
};

// The file's modification time; invalid when it cannot be read.
wxDateTime GetFileModificationTime(const wxFileName& path);
