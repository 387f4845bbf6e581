// TDataFile: whole files and bounded windows for reading, atomic replacement for writing.
#include "data/files/TDataFile.h"

#include <wx/log.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// Highest position a file or window may reach, because positions are plain int. A larger file is
// refused on open, and writes stop before passing it.
constexpr int64_t kMaxPosition = INT_MAX;

// Read hook of the cookie stream. stdio may ask for more than an int holds, so the request is cut
// to INT_MAX, and Read then cuts it to the window end, so stdio meets end of file exactly there.
ssize_t WindowStreamRead(void* cookie, char* buffer, size_t size)
{
    return static_cast<TDataFile*>(cookie)->Read(buffer, static_cast<int>(std::min<size_t>(size, INT_MAX)));
}

// The stream's positions count from the window start, like the data file's own.
int WindowStreamSeek(void* cookie, off64_t* offset, int whence)
{
    TDataFile* file = static_cast<TDataFile*>(cookie);
    int64_t target = *offset;
    // Turns whence into a window-relative target: in a 100-byte window at position 40, SEEK_CUR
    // with -10 gives 30 and SEEK_END with -10 gives 90.
    if (whence == SEEK_CUR)
        target += file->GetPosition();
    else if (whence == SEEK_END)
        target += file->GetLength();
    else if (whence != SEEK_SET)
        return -1;
    // Targets outside 0..length are refused here instead of being clamped as Seek does, so stdio
    // never believes it stands somewhere the window lacks.
    if (target < 0 || target > file->GetLength() || !file->Seek(static_cast<int>(target), 0))
        return -1;
    *offset = target;
    return 0;
}

// Does nothing, because fFile keeps its own stream. Closing the cookie stream must leave that
// stream open; CloseStream closes it separately.
int WindowStreamClose(void*)
{
    return 0;
}

// Closes the stream exactly once, whatever the result; false when the close failed. The stream is
// given up before it is closed: a failed fclose has freed it all the same, and closing it again
// would free it twice.
bool CloseOnce(wxFFile& file)
{
    // A file that was not open counts as closed successfully.
    FILE* stream = file.Detach();
    return !stream || std::fclose(stream) == 0;
}

// Opens a file for reading, refusing what is not a regular file: a reader needs the length of
// what it reads, and a pipe or a device would have it wait or read without end. The open itself
// does not wait for a pipe's writer. status receives the file's status. Null (logged) on failure.
FILE* OpenRegularFile(const wxString& fullPath, struct stat& status)
{
    // O_CLOEXEC keeps the descriptor out of any child process started later.
    const int descriptor = open(fullPath.fn_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
    {
        wxLogSysError("can't open file '%s'", fullPath);
        return nullptr;
    }
    FILE* stream = nullptr;
    // Status comes from the open descriptor, not the path, so the checks describe the file
    // actually read. Non-blocking mode is cleared only once the file is known to be regular, and
    // fdopen then takes over the descriptor.
    if (fstat(descriptor, &status) != 0)
        wxLogSysError("can't open file '%s'", fullPath);
    else if (S_ISDIR(status.st_mode))
        wxLogError("can't open file '%s': it is a folder", fullPath);
    else if (!S_ISREG(status.st_mode))
        wxLogError("can't open file '%s': it is not a regular file", fullPath);
    else if (fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0
             || (stream = fdopen(descriptor, "rb")) == nullptr)
        wxLogSysError("can't open file '%s'", fullPath);
    // Every failing branch leaves stream null, and no FILE owns the descriptor yet, so it is
    // closed here.
    if (!stream)
    {
        close(descriptor);
        return nullptr;
    }
    return stream;
}

int64_t ModificationNanoseconds(const struct stat& status)
{
    // Folds seconds and nanoseconds into one count so a change within the same second is still
    // seen: 5 s and 20 ns give 5000000020.
    return static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

} // namespace

// A length of -1 means unbounded, the same value used while writing. The window stream's deleter
// is fclose, so reset closes it.
TDataFile::TDataFile()
    : fMode(kClosed)
    , fFlags(0)
    , fBase(0)
    , fPosition(0)
    , fLength(-1)
    , fOriginalLength(0)
    , fOpenedSize(0)
    , fOpenedModified(0)
    , fWriteFailed(false)
    , fWindowStream(nullptr, fclose)
{
}

TDataFile::~TDataFile()
{
    // Close rather than Discard: a file still being written replaces its target here when all its
    // writes succeeded.
    Close();
}

bool TDataFile::IsOpen() const
{
    return fFile.IsOpened();
}

bool TDataFile::OpenRead(const wxFileName& path)
{
    Close();
    const wxString fullPath = path.GetFullPath();
    struct stat status;
    FILE* stream = OpenRegularFile(fullPath, status);
    if (!stream)
        return false;
    const int64_t length = status.st_size;
    // A file of exactly INT_MAX bytes still opens; one byte more is refused, since fLength and
    // positions are int.
    if (length > kMaxPosition)
    {
        wxLogError("TDataFile::OpenRead: '%s' is larger than 2 GiB", fullPath);
        std::fclose(stream);
        return false;
    }
    fFile.Attach(stream, fullPath);
    fOpenedSize = length;
    fOpenedModified = ModificationNanoseconds(status);
    fPath = path;
    fMode = kReading;
    fBase = 0;
    fPosition = 0;
    fLength = static_cast<int>(length);
    // A plain file carries no entry information, whatever this object opened before.
    fFlags = 0;
    // A plain file's original length is its own length.
    fOriginalLength = fLength;
    fKeyString.clear();
    return true;
}

bool TDataFile::OpenWindow(const wxFileName& containerPath, const wxString& keyString, int offset, int length)
{
    Close();
    const wxString fullPath = containerPath.GetFullPath();
    struct stat status;
    FILE* stream = OpenRegularFile(fullPath, status);
    if (!stream)
        return false;
    const int64_t fileLength = status.st_size;
    // The sum is taken in 64 bits so it cannot overflow int. In a 100-byte file, offset 90 with
    // length 20 gives 110 and is refused, while offset 100 with length 0 is an empty window and is
    // accepted.
    if (offset < 0 || length < 0 || static_cast<int64_t>(offset) + length > fileLength)
    {
        wxLogError("TDataFile::OpenWindow: window (offset %d, length %d) lies outside '%s'", offset, length, fullPath);
        std::fclose(stream);
        return false;
    }
    fFile.Attach(stream, fullPath);
    fOpenedSize = fileLength;
    fOpenedModified = ModificationNanoseconds(status);
    fPath = containerPath;
    fKeyString = keyString;
    fMode = kReading;
    fBase = offset;
    fPosition = 0;
    fLength = length;
    // Places the stream at the window start (fBase + 0); on failure the half-set state is closed.
    if (!MoveStream())
    {
        Close();
        return false;
    }
    return true;
}

bool TDataFile::OpenWrite(const wxFileName& path)
{
    Close();
    wxFileName target(path);
    // Made absolute so the replacement is created beside the real target, whatever the working
    // directory is when Close commits.
    target.MakeAbsolute();
    if (!fReplacement.Begin(target))
        return false;
    // From here fFile owns the stream and closes it.
    FILE* stream = fReplacement.TakeStream();
    if (!stream)
    {
        wxLogSysError("can't open file '%s' for writing", target.GetFullPath());
        fReplacement.Discard();
        return false;
    }
    fFile.Attach(stream, fReplacement.GetPath());
    fWriteFailed = false;
    fPath = target;
    fMode = kWriting;
    fBase = 0;
    fPosition = 0;
    // An unbounded writer: Seek may go up to kMaxPosition and nothing bounds the length.
    fLength = -1;
    return true;
}

void TDataFile::CloseStream()
{
    // The cookie stream is closed first, while the stream it reads through is still open.
    fWindowStream.reset();
    CloseOnce(fFile);
}

bool TDataFile::Close()
{
    bool ok = true;
    // Only a writer with an open stream commits; readers just close.
    if (fMode == kWriting && fFile.IsOpened())
    {
        // An earlier failed write or a failed flush stops the commit, so a partly written file
        // never replaces the target.
        ok = !fWriteFailed && fFile.Flush();
        // The close runs even after a failed flush, so the stream is always released, and a failed
        // close also stops the commit.
        ok = CloseOnce(fFile) && ok;
        if (ok)
        {
            // Close returns the commit's result, so the caller learns whether the target was
            // really replaced.
            ok = fReplacement.Commit();
        }
        else
        {
            wxLogSysError("Could not write the file '%s'; it was left unchanged", fPath.GetFullPath());
            fReplacement.Discard();
        }
    }
    CloseStream();
    fMode = kClosed;
    return ok;
}

void TDataFile::Discard()
{
    CloseStream();
    fReplacement.Discard();
    fMode = kClosed;
}

bool TDataFile::MoveStream()
{
    // The sum is taken in wxFileOffset, so a window base plus a position cannot overflow int.
    return fFile.Seek(static_cast<wxFileOffset>(fBase) + fPosition);
}

bool TDataFile::Seek(int offset, int whence)
{
    if (!IsOpen())
        return false;
    int64_t target;
    switch (whence)
    {
    // whence 0, 1 and 2 act as SEEK_SET, SEEK_CUR and SEEK_END, counted from the window start.
    case 0:
        target = offset;
        break;
    case 1:
        target = static_cast<int64_t>(fPosition) + offset;
        break;
    case 2:
        target = static_cast<int64_t>(fLength) + offset;
        break;
    default:
        return false;
    }
    // A writer has no length, so its end is the furthest position that stays within int from the
    // base.
    const int64_t end = fLength >= 0 ? fLength : kMaxPosition - fBase;
    // The position still moves when the target is out of range. Seek(-5, 0) leaves position 0, and
    // Seek(120, 0) in a 100-byte window leaves 100; both return false.
    const int64_t clamped = std::clamp<int64_t>(target, 0, end);
    fPosition = static_cast<int>(clamped);
    return MoveStream() && clamped == target;
}

int TDataFile::Tell() const
{
    return IsOpen() ? fBase + fPosition : 0;
}

bool TDataFile::IsEof() const
{
    if (!IsOpen())
        return true;
    // The length test ends reads at the window end even though the container goes on. The stream's
    // own end of file covers a file that proves shorter.
    return (fLength >= 0 && fPosition >= fLength) || fFile.Eof();
}

int TDataFile::Read(void* destination, int n)
{
    if (fMode != kReading || n <= 0 || IsEof())
        return 0;
    // A window of length 100 at position 95 turns a request for 10 bytes into 5.
    if (fLength >= 0)
        n = std::min(n, fLength - fPosition);
    const size_t count = fFile.Read(destination, n);
    // The position advances by what was really read, so a short read leaves it at the true place.
    fPosition += static_cast<int>(count);
    return static_cast<int>(count);
}

bool TDataFile::ReadUInt8(uint8_t& value)
{
    return Read(&value, 1) == 1;
}

bool TDataFile::ReadInt8(int8_t& value)
{
    uint8_t raw;
    if (!ReadUInt8(raw))
        return false;
    value = static_cast<int8_t>(raw);
    return true;
}

bool TDataFile::ReadUInt16(uint16_t& value)
{
    uint8_t bytes[2];
    if (Read(bytes, 2) != 2)
        return false;
    // Little-endian: the bytes 0x34 then 0x12 give 0x1234.
    value = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    return true;
}

bool TDataFile::ReadInt16(int16_t& value)
{
    uint16_t raw;
    if (!ReadUInt16(raw))
        return false;
    value = static_cast<int16_t>(raw);
    return true;
}

bool TDataFile::ReadUInt32(uint32_t& value)
{
    uint8_t bytes[4];
    if (Read(bytes, 4) != 4)
        return false;
    // Little-endian: the bytes 01 00 00 80 give 0x80000001.
    value = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8)
        | (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    return true;
}

bool TDataFile::ReadInt32(int32_t& value)
{
    uint32_t raw;
    if (!ReadUInt32(raw))
        return false;
    // The bit pattern is reinterpreted, so 0xFFFFFFFF becomes -1.
    value = static_cast<int32_t>(raw);
    return true;
}

FILE* TDataFile::GetFilePointer()
{
    if (fMode != kReading)
        return nullptr;
    // The stream is made once and reused, so every call returns the same stream with its stdio
    // buffer; CloseStream closes it.
    if (!fWindowStream)
    {
        // There is no write hook, so writing to the stream fails. Reads and seeks go through this
        // object's window-bounded Read and the seek hook.
        const cookie_io_functions_t functions = {WindowStreamRead, nullptr, WindowStreamSeek, WindowStreamClose};
        fWindowStream.reset(fopencookie(this, "rb", functions));
    }
    return fWindowStream.get();
}

int TDataFile::ReadAll(TMemoryBuffer& buffer, int n)
{
    // Writers and unbounded files have nothing to deliver, so remaining is 0 for them.
    const int64_t remaining = fLength >= 0 && fMode == kReading ? fLength - fPosition : 0;
    // Never reserve more than the file can deliver, whatever the caller asked for.
    const int64_t wanted = n == 0 ? remaining : std::min<int64_t>(std::max(n, 0), remaining);
    // With 100 bytes left, n = 0 or n = 500 both ask for 100, and n = -3 asks for 0.
    if (!buffer.Reserve(static_cast<int>(wanted)))
        return 0;
    // Straight into the buffer's block: each byte is copied once, from the file.
    int64_t total = 0;
    while (total < wanted)
    {
        // Loops because Read may return fewer bytes than asked; it stops at the first 0.
        const int count = Read(buffer.GetData() + total, static_cast<int>(wanted - total));
        if (count <= 0)
            break;
        total += count;
    }
    // Bytes of a file that changed meanwhile belong to no version of it.
    if (total < wanted && fFile.Error())
    {
        wxLogError("TDataFile::ReadAll: '%s' could not be read", fPath.GetFullPath());
        return 0;
    }
    // A short read without a stream error means the file shrank. At the window end the size and
    // modification time from open are checked again, which catches a rewrite of the same length.
    if (total < wanted || (fPosition == fLength && !IsUnchanged()))
    {
        wxLogError("TDataFile::ReadAll: '%s' changed while being read", fPath.GetFullPath());
        return 0;
    }
    buffer.SetLength(static_cast<int>(total));
    return static_cast<int>(total);
}

bool TDataFile::IsUnchanged() const
{
    struct stat status;
    FILE* stream = fFile.fp();
    // Uses the open descriptor, so the status describes the file being read, whatever the path now
    // names.
    return fMode == kReading && stream && fstat(fileno(stream), &status) == 0 && status.st_size == fOpenedSize
        && ModificationNanoseconds(status) == fOpenedModified;
}

bool TDataFile::WriteBytes(const void* bytes, int n)
{
    // A refused write still marks the file failed, so Close never commits it. The 64-bit sum keeps
    // every position within int.
    if (fMode != kWriting || !fFile.IsOpened() || n < 0 || static_cast<int64_t>(fBase) + fPosition + n > kMaxPosition)
    {
        fWriteFailed = true;
        return false;
    }
    // Zero bytes skip the write and count as success.
    const size_t written = n > 0 ? fFile.Write(bytes, n) : 0;
    fPosition += static_cast<int>(written);
    if (written != static_cast<size_t>(n))
        fWriteFailed = true;
    return written == static_cast<size_t>(n);
}

int TDataFile::WriteBuffer(const TMemoryBuffer& buffer)
{
    // Measured by position, so a refused write reports 0 and a short write reports the bytes
    // actually written.
    const int before = fPosition;
    WriteBytes(buffer.GetData(), buffer.GetLength());
    return fPosition - before;
}

bool TDataFile::CopyToFile(const wxFileName& destination)
{
    // Rewinds to the window start; a writer or a closed file copies nothing.
    if (fMode != kReading || !Seek(0, 0))
        return false;
    TDataFile output;
    if (!output.OpenWrite(destination))
        return false;
    // The buffer is no bigger than one chunk or the window. An empty window makes an empty buffer,
    // skips the loop and yields an empty file.
    std::vector<uint8_t> chunk(static_cast<size_t>(std::min(fLength, kChunkSize)));
    int copied = 0;
    while (copied < fLength)
    {
        // 1,200,000 bytes go in reads of 524,288, 524,288 and 151,424.
        const int count = Read(chunk.data(), std::min(fLength - copied, kChunkSize));
        if (count <= 0 || !output.WriteBytes(chunk.data(), count))
        {
            wxLogError("Could not copy '%s' to '%s'", fPath.GetFullPath(), destination.GetFullPath());
            // Discard, not Close, so a partial copy never replaces the destination.
            output.Discard();
            return false;
        }
        copied += count;
    }
    return output.Close();
}

bool TDataFile::WriteBufferWithFlags(TMemoryBuffer& buffer, const wxString& keyString, int flags, int& storedLength)
{
    if (fMode != kWriting)
        return false;
    // Compression comes first, so the scrambling covers the compressed bytes.
    if ((flags & kFlagCompressed) && !buffer.Compress())
        return false;
    if (flags & kFlagScrambled)
        buffer.Scramble(keyString);
    storedLength = WriteBuffer(buffer);
    return storedLength == buffer.GetLength() && !fWriteFailed;
}

bool TDataFile::CopyFileIn(const wxFileName& source, const wxString& keyString, int flags, int& storedLength,
    int& originalLength)
{
    if (fMode != kWriting)
        return false;
    TDataFile input;
    if (!input.OpenRead(source))
        return false;
    TMemoryBuffer buffer;
    if (flags & kFlagCompressed)
    {
        // Compression needs the whole source in one piece. A count other than its length means the
        // read failed or the source changed.
        originalLength = input.ReadAll(buffer, 0);
        if (originalLength != input.GetLength())
            return false;
        input.Close();
        return WriteBufferWithFlags(buffer, keyString, flags, storedLength);
    }
    // Each chunk is scrambled from key position 0; chunks are whole multiples of the 16-byte key
    // period, so the result equals scrambling the entry as one block.
    originalLength = 0;
    storedLength = 0;
    while (!input.IsEof())
    {
        const int count = input.ReadAll(buffer, kChunkSize);
        if (count <= 0)
            break;
        if (flags & kFlagScrambled)
            buffer.Scramble(keyString);
        storedLength += WriteBuffer(buffer);
        originalLength += count;
    }
    // Both counts must equal the source length, so a source that ended early or a write that fell
    // short fails the copy.
    return originalLength == input.GetLength() && storedLength == originalLength && !fWriteFailed;
}

wxDateTime GetFileModificationTime(const wxFileName& path)
{
    // Silences wx's messages for a missing or unreadable file; the invalid wxDateTime is the only
    // signal.
    wxLogNull noMessage;
    if (!path.FileExists())
        return wxDateTime();
    return path.GetModificationTime();
}
