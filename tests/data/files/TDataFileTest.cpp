/*
 * Tests TDataFile reading a whole file or a window of one: a byte range whose positions Tell
 * reports as absolute file offsets, but which bounds reads, seeks, lengths, copies and the FILE
 * view. Writes reach the target only when Close succeeds, keeping its permissions, and a failed or
 * discarded write leaves the old file and no stray files. Further cases cover little-endian
 * integer reads, the refusal of folders, pipes, devices and files above 2 GiB, a file that changed
 * size after opening, and storing with flags, which compresses before it scrambles.
 */
#include "data/files/TDataFile.h"

#include "ScopedFileSizeLimit.h"
#include "ScopedLogCapture.h"
#include "ScopedTempDir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <vector>

namespace {

// The (i >> 8) term shifts each 256-byte block, so the pattern does not repeat there: byte 0 is 1,
// but byte 256 is (7936 + 1 + 1) mod 256 = 2. A read from a wrong offset therefore shows up.
std::vector<uint8_t> Pattern(size_t n, uint8_t seed = 1)
{
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; i++)
        bytes[i] = static_cast<uint8_t>(i * 31 + seed + (i >> 8));
    return bytes;
}

std::vector<uint8_t> Bytes(const TMemoryBuffer& buffer)
{
    // Copies the buffer's current contents so they can be compared with expected vectors.
    return std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + buffer.GetLength());
}

} // namespace

TEST(TDataFile, WindowReadsStopAtItsEnd)
{
    ScopedTempDir dir;
    const std::vector<uint8_t> content = Pattern(200);
    const wxString path = dir.Write("c.bin", content);

    TDataFile file;
    // The window starts at file offset 100, and Tell reports that absolute offset rather than 0.
    ASSERT_TRUE(file.OpenWindow(path, "", 100, 10));
    EXPECT_EQ(100, file.Tell());
    EXPECT_EQ(10, file.GetLength());
    uint8_t bytes[64];
    // A 64-byte read yields only the 10 bytes left in the window; the next read gets 0 and sets
    // end of file.
    EXPECT_EQ(10, file.Read(bytes, 64));
    EXPECT_TRUE(std::equal(bytes, bytes + 10, content.begin() + 100));
    EXPECT_EQ(0, file.Read(bytes, 64));
    EXPECT_TRUE(file.IsEof());
}

TEST(TDataFile, SeekCountsWithinTheWindowAndClampsToIt)
{
    ScopedTempDir dir;
    const std::vector<uint8_t> content = Pattern(200);
    const wxString path = dir.Write("c.bin", content);
    TDataFile file;
    ASSERT_TRUE(file.OpenWindow(path, "", 100, 10));

    // Origin 2 counts from the window end: 100 + 10 - 4 = 106.
    EXPECT_TRUE(file.Seek(-4, 2));
    EXPECT_EQ(106, file.Tell());
    uint8_t byte;
    ASSERT_TRUE(file.ReadUInt8(byte));
    EXPECT_EQ(content[106], byte);

    // From 107, moving 50 would reach 157, beyond the window; the seek fails and clamps to the
    // window end at 110.
    EXPECT_FALSE(file.Seek(50, 1));
    EXPECT_EQ(110, file.Tell());
    EXPECT_EQ(0, file.Read(&byte, 1));
    // -500 from the window start fails and clamps to the start, 100.
    EXPECT_FALSE(file.Seek(-500, 0));
    EXPECT_EQ(100, file.Tell());
}

TEST(TDataFile, RefusesWindowsOutsideTheFile)
{
    ScopedTempDir dir;
    const wxString path = dir.Write("c.bin", Pattern(50));
    struct Case
    {
        int offset, length;
    };
    // 45 + 6 = 51 passes the 50-byte file, and INT_MAX + INT_MAX overflows; negative offset or
    // length are refused as well.
    for (const Case& c : {Case{-1, 5}, Case{0, -1}, Case{45, 6}, Case{INT_MAX, INT_MAX}})
    {
        SCOPED_TRACE(wxString::Format("%d %d", c.offset, c.length).ToStdString());
        ScopedLogCapture log;
        TDataFile file;
        EXPECT_FALSE(file.OpenWindow(path, "", c.offset, c.length));
        EXPECT_FALSE(file.IsOpen());
        EXPECT_TRUE(log.Contains("lies outside", wxLOG_Error));
    }
    TDataFile whole;
    // 45 + 5 = 50 ends exactly at the end of the file, so it is accepted.
    EXPECT_TRUE(whole.OpenWindow(path, "", 45, 5));
}

TEST(TDataFile, ReadsLittleEndianIntegers)
{
    ScopedTempDir dir;
    const wxString path = dir.Write("i.bin", std::vector<uint8_t>{0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0x80});
    TDataFile file;
    ASSERT_TRUE(file.OpenRead(path));
    uint16_t u16;
    int32_t i32;
    int8_t i8;
    ASSERT_TRUE(file.ReadUInt16(u16));
    ASSERT_TRUE(file.ReadInt32(i32));
    ASSERT_TRUE(file.ReadInt8(i8));
    // 02 01 read low byte first is 0x0102 = 258; FE FF FF FF is -2; 0x80 is -128. No bytes remain
    // for the 32-bit read.
    EXPECT_EQ(258, u16);
    EXPECT_EQ(-2, i32);
    EXPECT_EQ(-128, i8);
    uint32_t more;
    EXPECT_FALSE(file.ReadUInt32(more));
}

TEST(TDataFile, ReadAllReadsTheWindowOrTheCountAsked)
{
    ScopedTempDir dir;
    const std::vector<uint8_t> content = Pattern(0x90000);
    const wxString path = dir.Write("c.bin", content);
    TDataFile file;
    // The 0x85000-byte window starts 16 bytes into the file and is larger than the 0x80000 bytes
    // the later copy test calls more than one chunk.
    ASSERT_TRUE(file.OpenWindow(path, "", 16, 0x85000));
    TMemoryBuffer buffer;
    // Count 0 reads the whole window.
    EXPECT_EQ(0x85000, file.ReadAll(buffer, 0));
    EXPECT_EQ(std::vector<uint8_t>(content.begin() + 16, content.begin() + 16 + 0x85000), Bytes(buffer));

    // Seeking to 0 from the start goes back to the window start at file offset 16.
    file.Seek(0, 0);
    EXPECT_EQ(3, file.ReadAll(buffer, 3));
    EXPECT_EQ(std::vector<uint8_t>(content.begin() + 16, content.begin() + 19), Bytes(buffer));
    // A count beyond the window reads (and reserves) only what is there.
    EXPECT_EQ(0x85000 - 3, file.ReadAll(buffer, INT_MAX));
    EXPECT_LE(buffer.GetCapacity(), 0x85000);
}

TEST(TDataFile, ReadAllRefusesAFileThatChangedItsSizeSinceItWasOpened)
{
    struct Case
    {
        const char* name;
        size_t newSize; // the file's size after it was opened
        bool window;    // read as a window of the whole file instead of a plain file
    };
    const Case cases[] = {
        {"grew", 0x90000 + 10, false},
        {"shrank", 0x20000, false},
        {"shrank below the window", 100, true},
        {"emptied", 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedTempDir dir;
        const std::vector<uint8_t> content = Pattern(0x90000);
        const wxString path = dir.Write("c.bin", content);
        TDataFile file;
        ASSERT_TRUE(c.window ? file.OpenWindow(path, "", 0, 0x90000) : file.OpenRead(path));
        ASSERT_EQ(0, truncate(path.fn_str(), static_cast<off_t>(c.newSize)));
        ScopedLogCapture log;
        TMemoryBuffer buffer;
        EXPECT_EQ(0, file.ReadAll(buffer, 0));
        EXPECT_EQ(0, buffer.GetLength());
        EXPECT_TRUE(log.Contains("changed while being read", wxLOG_Error));
    }
}

TEST(TDataFile, OpensOnlyRegularFilesOfAtMostTwoGigabytes)
{
    ScopedTempDir dir;
    const wxString pipe = dir.File("pipe");
    // A named pipe with no writer; each case is tried with OpenRead and with OpenWindow.
    ASSERT_EQ(0, mkfifo(pipe.fn_str(), 0600));
    struct Case
    {
        wxString path;
        const char* message;
    };
    // A pipe without a writer is refused at once, not waited on.
    const Case cases[] = {
        {dir.Path(), "it is a folder"},
        {pipe, "it is not a regular file"},
        {"/dev/null", "it is not a regular file"},
        {dir.File("missing"), "can't open file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path.ToStdString());
        for (const bool window : {false, true})
        {
            ScopedLogCapture log;
            TDataFile file;
            EXPECT_FALSE(window ? file.OpenWindow(c.path, "", 0, 0) : file.OpenRead(c.path));
            EXPECT_FALSE(file.IsOpen());
            EXPECT_TRUE(log.Contains(c.message, wxLOG_Error));
        }
    }
    // A file beyond a buffer's reach (sparse: it takes no room on the disk).
    const wxString big = dir.File("big.bin");
    // off_t{3} << 30 is 3 GiB, reached by extending a one-byte file.
    ASSERT_EQ(0, truncate(dir.Write("big.bin", "x").fn_str(), off_t{3} << 30));
    ScopedLogCapture log;
    TDataFile file;
    EXPECT_FALSE(file.OpenRead(big));
    EXPECT_TRUE(log.Contains("is larger than 2 GiB", wxLOG_Error));
}

TEST(TDataFile, CopyToFileCopiesExactlyTheWindow)
{
    ScopedTempDir dir;
    const std::vector<uint8_t> content = Pattern(700 * 1024 + 300);
    const wxString path = dir.Write("c.bin", content);
    TDataFile file;
    ASSERT_TRUE(file.OpenWindow(path, "", 100, 700 * 1024));
    // Seeking first changes nothing: CopyToFile copies the window from its start, all 700 KiB of
    // it.
    file.Seek(5, 0);
    ASSERT_TRUE(file.CopyToFile(dir.File("out.bin")));
    EXPECT_EQ(std::vector<uint8_t>(content.begin() + 100, content.begin() + 100 + 700 * 1024),
        ScopedTempDir::Read(dir.File("out.bin")));
}

TEST(TDataFile, WriteReplacesTheTargetOnlyOnClose)
{
    ScopedTempDir dir;
    const wxString target = dir.Write("t.bin", "old content");
    // A mode other than the default, so the test can see that the replaced file keeps it.
    chmod(target.fn_str(), 0640);
    TDataFile file;
    ASSERT_TRUE(file.OpenWrite(target));
    TMemoryBuffer buffer;
    buffer.AppendText("new");
    EXPECT_EQ(3, file.WriteBuffer(buffer));
    // Before Close the target still holds its old bytes.
    EXPECT_EQ(std::vector<uint8_t>({'o', 'l', 'd', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't'}), ScopedTempDir::Read(target));
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(std::vector<uint8_t>({'n', 'e', 'w'}), ScopedTempDir::Read(target));
    struct stat status;
    ASSERT_EQ(0, stat(target.fn_str(), &status));
    EXPECT_EQ(0640u, status.st_mode & 0777);

    wxArrayString left;
    // Only the target remains, so no file used during the write is left in the folder.
    EXPECT_EQ(1u, wxDir::GetAllFiles(dir.Path(), &left, "", wxDIR_FILES | wxDIR_HIDDEN));
}

TEST(TDataFile, AFailedOrAbandonedWriteKeepsTheOldFile)
{
    ScopedTempDir dir;
    const wxString target = dir.Write("t.bin", "old");
    TMemoryBuffer buffer;
    buffer.AppendText("new bytes");
    {
        TDataFile file;
        ASSERT_TRUE(file.OpenWrite(target));
        file.WriteBuffer(buffer);
        // Discard abandons the write, and the target keeps its old content.
        file.Discard();
    }
    {
        // A write that would pass the 2 GiB position limit fails, and so does the close.
        ScopedLogCapture log;
        TDataFile file;
        ASSERT_TRUE(file.OpenWrite(target));
        file.WriteBuffer(buffer);
        // Writing the 9-byte buffer at INT_MAX - 2 would pass INT_MAX, so the write returns 0 and
        // Close reports failure.
        file.Seek(INT_MAX - 2, 0);
        EXPECT_EQ(0, file.WriteBuffer(buffer));
        EXPECT_FALSE(file.Close());
        EXPECT_TRUE(log.HasErrors());
    }
    EXPECT_EQ(std::vector<uint8_t>({'o', 'l', 'd'}), ScopedTempDir::Read(target));
    wxArrayString left;
    EXPECT_EQ(1u, wxDir::GetAllFiles(dir.Path(), &left, "", wxDIR_FILES | wxDIR_HIDDEN));
}

TEST(TDataFile, AWriteOntoAFullDiskFailsAndKeepsTheOldFile)
{
    // Writes wait in the stream's buffer unless they are large. A small write fails only when the
    // buffer is flushed; after a large one has failed, the next small one fails in the close.
    const std::vector<std::vector<size_t>> cases = {{1000}, {3 * TDataFile::kChunkSize, 100}};
    for (const std::vector<size_t>& writes : cases)
    {
        SCOPED_TRACE(writes.size());
        ScopedTempDir dir;
        const std::vector<uint8_t> old = Pattern(300, 7);
        const wxString target = dir.Write("t.bin", old);
        {
            ScopedLogCapture log;
            ScopedFileSizeLimit full(500);
            ASSERT_TRUE(full.IsActive());
            TDataFile file;
            ASSERT_TRUE(file.OpenWrite(target));
            for (const size_t size : writes)
            {
                TMemoryBuffer buffer;
                const std::vector<uint8_t> bytes = Pattern(size);
                buffer.Append(bytes.data(), static_cast<int>(bytes.size()));
                file.WriteBuffer(buffer);
            }
            EXPECT_FALSE(file.Close());
            EXPECT_FALSE(file.IsOpen());
            EXPECT_TRUE(log.Contains("Could not write the file", wxLOG_Error));
            // Closed once: closing again, and the destructor, do nothing more.
            EXPECT_TRUE(file.Close());
            file.Discard();
        }
        EXPECT_EQ(old, ScopedTempDir::Read(target));
        wxArrayString left;
        EXPECT_EQ(1u, wxDir::GetAllFiles(dir.Path(), &left, "", wxDIR_FILES | wxDIR_HIDDEN));
    }
}

TEST(TDataFile, OpenWriteIntoAMissingFolderFails)
{
    ScopedTempDir dir;
    ScopedLogCapture log;
    TDataFile file;
    EXPECT_FALSE(file.OpenWrite(dir.File("missing/t.bin")));
    EXPECT_FALSE(file.IsOpen());
}

TEST(TDataFile, WriteBufferWithFlagsCompressesThenScrambles)
{
    ScopedTempDir dir;
    const std::vector<uint8_t> content = Pattern(4000);
    TMemoryBuffer buffer;
    buffer.Append(content.data(), static_cast<int>(content.size()));
    int stored = -1;
    {
        TDataFile file;
        ASSERT_TRUE(file.OpenWrite(dir.File("e.bin")));
        // Flags 3 compresses and then scrambles; stored receives the number of bytes written,
        // which ReadAll must return.
        ASSERT_TRUE(file.WriteBufferWithFlags(buffer, "KEY", 3, stored));
        ASSERT_TRUE(file.Close());
    }
    TMemoryBuffer readBack;
    TDataFile file;
    ASSERT_TRUE(file.OpenRead(dir.File("e.bin")));
    EXPECT_EQ(stored, file.ReadAll(readBack, 0));
    // Reading back reverses the order: unscramble first, then decompress to the 4000 original
    // bytes.
    readBack.Unscramble("KEY");
    ASSERT_TRUE(readBack.Deompress(4000));
    EXPECT_EQ(content, Bytes(readBack));
}

TEST(TDataFile, CopyFileInStoresAsTheFlagsSay)
{
    ScopedTempDir dir;
    // Larger than one chunk, and not a multiple of the key period.
    const std::vector<uint8_t> content = Pattern(0x80000 + 1234);
    const wxString source = dir.Write("s.bin", content);

    // Each flag combination is checked against a buffer built with the same steps in the same
    // order, compression before scrambling; original is always the source length.
    for (int flags : {0, 1, 2, 3})
    {
        SCOPED_TRACE(flags);
        int stored = -1, original = -1;
        {
            TDataFile out;
            ASSERT_TRUE(out.OpenWrite(dir.File("o.bin")));
            ASSERT_TRUE(out.CopyFileIn(source, "KEY", flags, stored, original));
            ASSERT_TRUE(out.Close());
        }
        EXPECT_EQ(static_cast<int>(content.size()), original);
        TMemoryBuffer expected;
        expected.Append(content.data(), static_cast<int>(content.size()));
        if (flags & 1)
            expected.Compress();
        if (flags & 2)
            expected.Scramble("KEY");
        EXPECT_EQ(Bytes(expected), ScopedTempDir::Read(dir.File("o.bin")));
        EXPECT_EQ(expected.GetLength(), stored);
    }

    TDataFile out;
    ASSERT_TRUE(out.OpenWrite(dir.File("o.bin")));
    int stored = 0, original = 0;
    ScopedLogCapture log;
    // A missing source makes CopyFileIn fail.
    EXPECT_FALSE(out.CopyFileIn(dir.File("missing.bin"), "", 0, stored, original));
}

TEST(TDataFile, FilePointerReadsOnlyTheWindow)
{
    ScopedTempDir dir;
    const std::vector<uint8_t> content = Pattern(100);
    const wxString path = dir.Write("c.bin", content);
    TDataFile file;
    ASSERT_TRUE(file.OpenWindow(path, "", 20, 30));
    // The FILE stream sees only the window: fread stops at 30 bytes, and positions count from the
    // window start.
    FILE* stream = file.GetFilePointer();
    ASSERT_NE(nullptr, stream);
    uint8_t bytes[100];
    EXPECT_EQ(30u, fread(bytes, 1, sizeof(bytes), stream));
    EXPECT_TRUE(std::equal(bytes, bytes + 30, content.begin() + 20));
    // 5 bytes before the 30-byte window's end is position 25 within the window.
    EXPECT_EQ(0, fseek(stream, -5, SEEK_END));
    EXPECT_EQ(25, ftell(stream));
    EXPECT_EQ(5u, fread(bytes, 1, sizeof(bytes), stream));
    // 31 lies past the window's length of 30, so fseek fails.
    EXPECT_NE(0, fseek(stream, 31, SEEK_SET));
    file.Close();
    EXPECT_EQ(nullptr, file.GetFilePointer());
}

TEST(TDataFile, ReopensAnyNumberOfTimes)
{
    ScopedTempDir dir;
    const wxString path = dir.Write("c.bin", Pattern(10));
    TDataFile file;
    for (int i = 0; i < 3; i++)
    {
        // Opening again without Close replaces the previous file or window each time.
        ASSERT_TRUE(file.OpenRead(path));
        EXPECT_EQ(10, file.GetLength());
        ASSERT_TRUE(file.OpenWindow(path, "", 2, 3));
        EXPECT_EQ(2, file.Tell());
        file.Close();
        EXPECT_FALSE(file.IsOpen());
        // After Close, Tell reports 0.
        EXPECT_EQ(0, file.Tell());
    }
}

TEST(TDataFile, APlainFileCarriesNoEntryInformation)
{
    ScopedTempDir dir;
    const wxString path = dir.Write("c.bin", Pattern(40));
    TDataFile file;
    ASSERT_TRUE(file.OpenWindow(path, "KEY", 0, 10));
    // Entry settings made on a window must not carry over into a later OpenRead.
    file.SetFlags(3);
    file.SetOriginalLength(99);
    ASSERT_TRUE(file.OpenRead(path));
    EXPECT_FALSE(file.IsCompressed());
    EXPECT_FALSE(file.IsScrambled());
    // A plain file's original length is its own length, 40 bytes.
    EXPECT_EQ(40, file.GetOriginalLength());
    EXPECT_TRUE(file.GetKeyString().empty());
}

TEST(TDataFile, ModificationTimeIsInvalidForAMissingFile)
{
    ScopedTempDir dir;
    EXPECT_TRUE(GetFileModificationTime(dir.Write("c.bin", Pattern(1))).IsValid());
    // A missing file gives an invalid time instead of a failure.
    EXPECT_FALSE(GetFileModificationTime(dir.File("missing")).IsValid());
}
