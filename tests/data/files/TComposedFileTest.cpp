/*
 * Tests the composed container reader and writer against bytes assembled independently in this
 * file. The helpers build a container as plain magic and entry count, then a scrambled header of
 * HDR, one 16-byte record per entry (offset, stored length, original length, flags) and END, then
 * the entry data. Reading tests open such files and pull each entry back through TDataFile,
 * unscrambling before decompressing. Writing tests compare Write's output byte for byte with what
 * the same helpers build. The data shows flag value 1 as compressed, 2 as scrambled and 3 as both.
 */
#include "data/files/TComposedFile.h"

#include "data/files/TComposedEntryPath.h"
#include "data/files/TMD5.h"
#include "data/files/TTempFile.h"

#include "ScopedLogCapture.h"
#include "ScopedTempDir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Key given to Open and Write; the byte-level helpers receive the same characters as a
// std::string, so their output matches what the code produces with this key.
const wxString kKey = "K3YSTR1N";

// Appends the value little-endian, lowest byte first; the cast to uint32_t keeps the
// two's-complement bits, so -1 becomes FF FF FF FF.
void PushInt32(Bytes& bytes, int32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift));
}

// The scramble as the container format defines it, written out independently of the code: XOR
// with the first 16 hex characters of the MD5 of the key's UTF-16LE bytes, restarting per block.
Bytes Scrambled(Bytes bytes, const std::string& key)
{
    // With an empty key the bytes come back unchanged, which is how the tests build unscrambled
    // containers.
    if (key.empty())
        return bytes;
    Bytes utf16;
    // Pairing each char with a zero byte yields UTF-16LE only for ASCII characters, which all keys
    // used here are.
    for (char c : key)
    {
        utf16.push_back(static_cast<uint8_t>(c));
        utf16.push_back(0);
    }
    const std::string hex = MD5HexOfData(utf16.data(), static_cast<uint32_t>(utf16.size()));
    // The key stream repeats every 16 bytes: byte 16 is XORed with hex[0] again, byte 17 with
    // hex[1], and so on.
    for (size_t i = 0; i < bytes.size(); i++)
        bytes[i] ^= static_cast<uint8_t>(hex[i % 16]);
    return bytes;
}

// zlib compress into a worst-case sized buffer, then shrinks it to the length actually produced;
// Deompress must accept this output.
Bytes Compressed(const Bytes& bytes)
{
    Bytes out(compressBound(bytes.size()));
    uLongf length = out.size();
    compress(out.data(), &length, bytes.data(), bytes.size());
    out.resize(length);
    return out;
}

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Field order is the record order in the header. Offsets here are relative to the start of the
// entry data; after Open the reader reports them as absolute positions.
struct Record
{
    int32_t offset, stored, original, flags;
};

// A container file assembled from the format's table: magic, count, scrambled HDR + records + END, entries.
Bytes Container(int32_t count, const std::vector<Record>& records, const Bytes& data, const std::string& key,
    const char* hdr = "HDR", const char* end = "END")
{
    // The count is written as given rather than taken from records.size(), so tests can build
    // containers whose count and records disagree.
    Bytes file = Text("BRQ3");
    PushInt32(file, count);
    Bytes header(hdr, hdr + 3);
    for (const Record& r : records)
    {
        PushInt32(header, r.offset);
        PushInt32(header, r.stored);
        PushInt32(header, r.original);
        PushInt32(header, r.flags);
    }
    header.insert(header.end(), end, end + 3);
    // Only HDR, the records and END are scrambled; the magic and count stay plain, and entry data
    // is appended as passed, already scrambled by the caller where its flags say so.
    header = Scrambled(header, key);
    file.insert(file.end(), header.begin(), header.end());
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// Reads entry index with an empty entry path. ReadAll with count 0 takes the whole entry.
// Unscrambling comes before decompression because the writer compresses first and then scrambles.
Bytes ReadWholeEntry(const TComposedFile& container, int index)
{
    TDataFile file;
    EXPECT_TRUE(container.OpenEntry(file, "", index));
    TMemoryBuffer buffer;
    file.ReadAll(buffer, 0);
    if (file.IsScrambled())
        buffer.Unscramble(file.GetKeyString());
    if (file.IsCompressed())
    {
        EXPECT_TRUE(buffer.Deompress(file.GetOriginalLength()));
    }
    return Bytes(buffer.GetData(), buffer.GetData() + buffer.GetLength());
}

class TComposedFileTest : public ::testing::Test
{
protected:
    // ExtractEntry leaves temporary files behind, so every test ends by deleting them.
    ~TComposedFileTest() override { TTempFile::DeleteAll(); }
    ScopedTempDir fDir;
};

} // namespace

TEST_F(TComposedFileTest, ReadsAContainerBuiltByteByByte)
{
    // The four entries cover flags 0, 1, 3 and 2, so each combination of compression and
    // scrambling is read back.
    const Bytes plain = Text("plain entry");
    const Bytes packed = Text("packed entry, packed entry, packed entry");
    const Bytes compressed = Compressed(packed);
    const Bytes both = Scrambled(compressed, "K3YSTR1N");
    const Bytes scrambledOnly = Scrambled(plain, "K3YSTR1N");

    Bytes data = plain;
    data.insert(data.end(), compressed.begin(), compressed.end());
    data.insert(data.end(), both.begin(), both.end());
    data.insert(data.end(), scrambledOnly.begin(), scrambledOnly.end());
    const int32_t p = static_cast<int32_t>(plain.size()), c = static_cast<int32_t>(compressed.size());
    // Offsets are running sums of stored lengths: 0, p, p+c, p+2c. Scrambling keeps the length, so
    // entry 2 stores c bytes like entry 1.
    const std::vector<Record> records = {
        {0, p, p, 0},
        {p, c, static_cast<int32_t>(packed.size()), 1},
        {p + c, c, static_cast<int32_t>(packed.size()), 3},
        {p + 2 * c, p, p, 2},
    };
    const wxString path = fDir.Write("game.brq", Container(4, records, data, "K3YSTR1N"));

    TComposedFile container;
    ASSERT_TRUE(container.Open(path, kKey, -1));
    ASSERT_EQ(4, container.GetEntryCount());
    // 8 bytes of magic and count, 4 records of 16 bytes, and 6 bytes of HDR and END give 78, where
    // the first entry's data starts.
    const int dataStart = 8 + 16 * 4 + 6;
    EXPECT_EQ(dataStart, container.GetEntries()[0].offset);
    EXPECT_EQ(dataStart + p, container.GetEntries()[1].offset);
    EXPECT_EQ(plain, ReadWholeEntry(container, 0));
    EXPECT_EQ(packed, ReadWholeEntry(container, 1));
    EXPECT_EQ(packed, ReadWholeEntry(container, 2));
    EXPECT_EQ(plain, ReadWholeEntry(container, 3));

    TDataFile outside;
    // Index 4 equals the entry count, so it and -1 both lie outside the table.
    EXPECT_FALSE(container.OpenEntry(outside, "", 4));
    EXPECT_FALSE(container.OpenEntry(outside, "", -1));
}

TEST_F(TComposedFileTest, WritesWhatTheFormatSaysAndReadsItBack)
{
    // The expected file below has a scrambled only (flags 2), b stored plain (0), and the document
    // compressed then scrambled (3).
    const wxString a = fDir.Write("a.txt", std::string(3000, 'a'));
    const wxString b = fDir.Write("b.bin", Text("bee"));
    TMemoryBuffer document;
    document.AppendText("<xml/><xml/><xml/><xml/>");

    TComposedFile container;
    container.Reset(-1, kComposedMain);
    wxString entryA, entryB, entryDoc;
    ASSERT_TRUE(container.AddFile(a, entryA, 2, false));
    ASSERT_TRUE(container.AddFile(b, entryB, 0, false));
    ASSERT_TRUE(container.AddBuffer(document, wxFileName("game.xml"), entryDoc, 3));
    // A file entry carries the full source path, a buffer entry only the name given; -01 stands in
    // the number field of an unnumbered container, and the entry index is zero-padded to five
    // digits.
    EXPECT_EQ(fDir.Path() + "/a.txt#v#-01#00000#", entryA);
    EXPECT_EQ("game.xml#v#-01#00002#", entryDoc);
    ASSERT_TRUE(container.Write(fDir.File("out.dat"), kKey));

    // The extension follows the kind, and the bytes follow the format.
    const Bytes written = ScopedTempDir::Read(fDir.File("out.brq"));
    // The document is compressed first and scrambled second, so it is built here in that order.
    const Bytes docCompressed = Scrambled(Compressed(Text("<xml/><xml/><xml/><xml/>")), "K3YSTR1N");
    Bytes data = Scrambled(Bytes(3000, 'a'), "K3YSTR1N");
    data.insert(data.end(), {'b', 'e', 'e'});
    data.insert(data.end(), docCompressed.begin(), docCompressed.end());
    const int32_t dc = static_cast<int32_t>(docCompressed.size());
    // Offsets are 0, 3000 and 3000+3=3003; the document's original length 24 is the length of its
    // text.
    EXPECT_EQ(Container(3, {{0, 3000, 3000, 2}, {3000, 3, 3, 0}, {3003, dc, 24, 3}}, data, "K3YSTR1N"), written);

    TComposedFile reader;
    ASSERT_TRUE(reader.Open(fDir.File("out.brq"), kKey, -1));
    ASSERT_EQ(3, reader.GetEntryCount());
    EXPECT_EQ(Bytes(3000, 'a'), ReadWholeEntry(reader, 0));
    EXPECT_EQ(Text("bee"), ReadWholeEntry(reader, 1));
    EXPECT_EQ(Text("<xml/><xml/><xml/><xml/>"), ReadWholeEntry(reader, 2));
}

// Magic 4 + count 4 + HDR 3 + END 3 = 14 bytes with no records; for this kind the written name
// keeps its .dat extension.
TEST_F(TComposedFileTest, AnEmptyContainerIsFourteenBytes)
{
    TComposedFile container;
    container.Reset(-1, kComposedSaveGame);
    ASSERT_TRUE(container.Write(fDir.File("save.dat"), kKey));
    EXPECT_EQ(14u, ScopedTempDir::Read(fDir.File("save.dat")).size());
    TComposedFile reader;
    ASSERT_TRUE(reader.Open(fDir.File("save.dat"), kKey, -1));
    EXPECT_EQ(0, reader.GetEntryCount());
}

// Lengths 10, 0, 5 give offsets 0, 10, 10: a zero-length entry shares its offset with the entry
// after it. After Write the offsets stay relative to the data start, unlike after Open.
TEST_F(TComposedFileTest, OffsetsAreRunningSumsOfStoredLengths)
{
    TComposedFile container;
    container.Reset(-1, kComposedGame);
    wxString entry;
    const std::vector<size_t> lengths = {10, 0, 5};
    for (size_t i = 0; i < lengths.size(); i++)
        ASSERT_TRUE(container.AddFile(fDir.Write(wxString::Format("f%zu", i), Bytes(lengths[i], 'x')), entry, 0, false));
    ASSERT_TRUE(container.Write(fDir.File("game.bo"), ""));
    EXPECT_EQ(0, container.GetEntries()[0].offset);
    EXPECT_EQ(10, container.GetEntries()[1].offset);
    EXPECT_EQ(10, container.GetEntries()[2].offset);
}

// The container number 2 appears as 002 both in the entry path and in the extension bq002; Open
// appends the number to the name it is given.
TEST_F(TComposedFileTest, NumberedContainersCarryTheNumberInTheExtension)
{
    TComposedFile container;
    container.Reset(2, kComposedScenes);
    wxString entry;
    ASSERT_TRUE(container.AddFile(fDir.Write("room.png", Text("png")), entry, 0, false));
    EXPECT_EQ(fDir.Path() + "/room.png#s#002#00000#", entry);
    ASSERT_TRUE(container.Write(fDir.File("scenes.xyz"), kKey));
    EXPECT_TRUE(wxFileName::FileExists(fDir.File("scenes.bq002")));

    TComposedFile reader;
    ASSERT_TRUE(reader.Open(fDir.File("scenes.bq"), kKey, 2));
    EXPECT_EQ(1, reader.GetEntryCount());
    // Paths authored on Windows find the file whatever their case.
    TComposedFile windows;
    ASSERT_TRUE(windows.Open(fDir.Path() + "\\SCENES.BQ", kKey, 2));
}

TEST_F(TComposedFileTest, AddFileWithReuseFindsTheEntryAlreadyAdded)
{
    const wxString path = fDir.Write("a.png", Text("png"));
    TComposedFile container;
    container.Reset(-1, kComposedMain);
    wxString first, second;
    // With reuse set, the second AddFile returns the first entry's path and adds nothing, so the
    // count stays 1; FindEntry gives the index of a known path and -1 for any other.
    ASSERT_TRUE(container.AddFile(path, first, 0, true));
    ASSERT_TRUE(container.AddFile(path, second, 0, true));
    EXPECT_EQ(first, second);
    EXPECT_EQ(1, container.GetEntryCount());
    EXPECT_EQ(0, container.FindEntry(path));
    EXPECT_EQ(-1, container.FindEntry(fDir.File("b.png")));
}

TEST_F(TComposedFileTest, AddFileWarnsAboutAMissingFile)
{
    ScopedLogCapture log;
    TComposedFile container;
    wxString entry;
    EXPECT_FALSE(container.AddFile(fDir.File("missing.png"), entry, 0, false));
    EXPECT_TRUE(log.Contains("Failed to load file '" + fDir.File("missing.png") + "'. File was not added.", wxLOG_Warning));
    EXPECT_EQ(0, container.GetEntryCount());
    TMemoryBuffer buffer;
    // Flags value 4 makes AddBuffer fail here, while an empty buffer with flags 0 is accepted by
    // another test in this file.
    EXPECT_FALSE(container.AddBuffer(buffer, wxFileName("x.xml"), entry, 4));
}

TEST_F(TComposedFileTest, AFailedEntryFailsTheWriteAndKeepsTheOldFile)
{
    const wxString target = fDir.Write("game.brq", Text("old game"));
    const wxString source = fDir.Write("gone.png", Text("png"));
    TComposedFile container;
    container.Reset(-1, kComposedMain);
    wxString entry;
    ASSERT_TRUE(container.AddFile(source, entry, 0, false));
    // The source is removed after AddFile, so copying it in during Write fails; the target must
    // still hold its old bytes, and the failed entry's stored length is left at 0.
    wxRemoveFile(source);

    ScopedLogCapture log;
    EXPECT_FALSE(container.Write(target, kKey));
    EXPECT_TRUE(log.Contains("Failed to paste file '" + source + "' into composed file '" + target + "'.", wxLOG_Error));
    EXPECT_EQ(0, container.GetEntries()[0].storedLength);
    EXPECT_EQ(Text("old game"), ScopedTempDir::Read(target));
}

TEST_F(TComposedFileTest, RefusesFilesThatAreNoContainers)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        const char* message;
    };
    Bytes shortFile = Text("BRQ3");
    // Seven bytes are too few to hold the four-byte magic and the four-byte count.
    shortFile.insert(shortFile.end(), {0, 0, 0});
    Bytes tooMany = Text("BRQ3");
    PushInt32(tooMany, 100000);
    Bytes negative = Text("BRQ3");
    PushInt32(negative, -1);
    // One record, with the last byte of END removed, so the header ends short of its expected
    // size.
    Bytes cutShort = Container(1, {{0, 0, 0, 0}}, {}, "K3YSTR1N");
    cutShort.pop_back();
    const Case cases[] = {
        {"seven bytes", shortFile, " is not a composed file."},
        {"other magic", Container(0, {}, {}, "K3YSTR1N"), nullptr},
        {"too many", tooMany, "Failed to initialize the composed file '"},
        {"negative", negative, "Failed to initialize the composed file '"},
        {"no END", Container(0, {}, {}, "K3YSTR1N", "HDR", "ENX"), "Invalid header."},
        {"no HDR", Container(0, {}, {}, "K3YSTR1N", "XDR"), "Invalid header."},
        {"wrong key", Container(0, {}, {}, "OTHERKEY"), "Invalid header."},
        {"header cut short", cutShort, "Invalid header."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Bytes bytes = c.bytes;
        // The magic is patched after the container is built, turning its fourth byte into '2'; a
        // null message selects the default text below.
        if (std::string(c.name) == "other magic")
            bytes[3] = '2';
        const wxString path = fDir.Write("bad.brq", bytes);
        ScopedLogCapture log;
        TComposedFile container;
        EXPECT_FALSE(container.Open(path, kKey, -1));
        EXPECT_EQ(0, container.GetEntryCount());
        const wxString expected = c.message ? wxString(c.message) : wxString(" is not a composed file.");
        EXPECT_TRUE(log.Contains(expected, wxLOG_Error));
        if (std::string(c.name) == "seven bytes")
        {
            EXPECT_TRUE(log.Contains("The file " + path + " is not a composed file.", wxLOG_Error));
        }
    }
    ScopedLogCapture log;
    TComposedFile missing;
    EXPECT_FALSE(missing.Open(fDir.File("missing.brq"), kKey, -1));
    EXPECT_TRUE(log.Contains("Failed to initialize the composed file '" + fDir.File("missing.brq") + "'.", wxLOG_Error));
}

TEST_F(TComposedFileTest, AFailedOpenLeavesNoTableBehind)
{
    const wxString good = fDir.Write("good.brq", Container(1, {{0, 3, 3, 0}}, Text("abc"), "K3YSTR1N"));
    // The percent sign in the name must appear verbatim in the logged message, and the failed
    // second Open must clear the table the first Open loaded.
    const wxString percent = fDir.Write("100%s.brq", Text("not a container"));
    TComposedFile container;
    ASSERT_TRUE(container.Open(good, kKey, -1));
    ASSERT_EQ(1, container.GetEntryCount());

    ScopedLogCapture log;
    EXPECT_FALSE(container.Open(percent, kKey, -1));
    EXPECT_EQ(0, container.GetEntryCount());
    EXPECT_TRUE(log.Contains("The file " + percent + " is not a composed file.", wxLOG_Error));
}

TEST_F(TComposedFileTest, EntryPathsOfAContainerWithoutKindNameNoContainer)
{
    // Without Reset the container has no kind, so the entry path carries '?' and Parse rejects it.
    TComposedFile container;
    TMemoryBuffer buffer;
    wxString entryPath;
    ASSERT_TRUE(container.AddBuffer(buffer, wxFileName("a.xml"), entryPath, 0));
    EXPECT_EQ("a.xml#?#-01#00000#", entryPath);
    TComposedEntryPath entry;
    EXPECT_FALSE(TComposedEntryPath::Parse(entryPath, entry));
}

TEST_F(TComposedFileTest, RefusesEntriesThatDoNotFitTheFile)
{
    struct Case
    {
        const char* name;
        Record record;
    };
    // The container holds 20 bytes of entry data.
    const Case cases[] = {
        {"negative offset", {-1, 5, 5, 0}},
        {"negative stored length", {0, -5, -5, 0}},
        {"past the end", {10, 11, 11, 0}},
        {"offset overflow", {0x7FFFFFF0, 0x20, 0x20, 0}},
        {"original differs without compression", {0, 10, 12, 0}},
        {"negative original", {0, 10, -1, 1}},
        {"original beyond the cap", {0, 10, TComposedFile::kMaxOriginalLength + 1, 1}},
        {"unknown flag", {0, 10, 10, 4}},
    };
    // Overflow case: 0x7FFFFFF0 + 0x20 passes the int32 maximum. Past the end: 10 + 11 = 21 > 20.
    // With flags 0 the original length must equal the stored one. Flags 4 is not a known bit.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString path = fDir.Write("bad.brq", Container(1, {c.record}, Bytes(20, 'z'), "K3YSTR1N"));
        ScopedLogCapture log;
        TComposedFile container;
        EXPECT_FALSE(container.Open(path, kKey, -1));
        EXPECT_EQ(0, container.GetEntryCount());
        EXPECT_TRUE(log.Contains("Failed to initialize the composed file '" + path + "'. Invalid header.", wxLOG_Error));
    }
    TComposedFile fits;
    // 10 + 10 = 20 ends exactly at the end of the data, so it is accepted.
    EXPECT_TRUE(fits.Open(fDir.Write("ok.brq", Container(1, {{10, 10, 10, 0}}, Bytes(20, 'z'), "K3YSTR1N")), kKey, -1));
}

TEST_F(TComposedFileTest, ReadEntryHandsOutTheStoredBytes)
{
    const Bytes stored = Scrambled(Text("sound bytes"), "K3YSTR1N");
    const wxString path = fDir.Write("c.bv", Container(1, {{0, 11, 11, 2}}, stored, "K3YSTR1N"));
    TComposedFile container;
    ASSERT_TRUE(container.Open(path, kKey, -1));
    TMemoryFile memory;
    // ReadEntry hands out the stored bytes as they are, still scrambled, with 11 bytes for an
    // 11-byte record.
    container.ReadEntry(memory, "a.ogg#m#-01#00000#", 0);
    ASSERT_EQ(11, memory.GetSize());
    EXPECT_EQ(stored, Bytes(memory.GetData(), memory.GetData() + 11));

    // A failed read never leaves an earlier sound in the memory file.
    container.ReadEntry(memory, "a.ogg#m#-01#00001#", 1);
    EXPECT_EQ(0, memory.GetSize());
}

TEST_F(TComposedFileTest, ReadEntryRefusesEntriesTooLargeForMemory)
{
    const Bytes data(TMemoryFile::kSizeLimit, 'm');
    // An entry of exactly kSizeLimit bytes is refused; the empty key leaves the header
    // unscrambled.
    const wxString path = fDir.Write("c.bv", Container(1, {{0, TMemoryFile::kSizeLimit, TMemoryFile::kSizeLimit, 0}}, data, ""));
    TComposedFile container;
    ASSERT_TRUE(container.Open(path, "", -1));
    ScopedLogCapture log;
    TMemoryFile memory;
    container.ReadEntry(memory, "big.ogg#m#-01#00000#", 0);
    EXPECT_EQ(0, memory.GetSize());
    EXPECT_TRUE(log.Contains(
        wxString::Format("Memory for memory file big.ogg#m#-01#00000# with length %d could not be reserved",
            TMemoryFile::kSizeLimit),
        wxLOG_Error));
}

TEST_F(TComposedFileTest, ExtractEntryCopiesTheStoredBytesToATemporaryFile)
{
    const wxString path = fDir.Write("c.bv", Container(2, {{0, 3, 3, 0}, {3, 4, 4, 0}}, Text("abcmovi"), ""));
    TComposedFile container;
    ASSERT_TRUE(container.Open(path, "", -1));
    wxFileName extracted;
    // The temporary file's name ends in a dot and the given suffix; index 2 equals the entry count
    // and fails.
    ASSERT_TRUE(container.ExtractEntry(1, extracted, "avi#m#-01#00001#"));
    EXPECT_TRUE(extracted.GetFullPath().EndsWith(".avi#m#-01#00001#"));
    EXPECT_EQ(Text("movi"), ScopedTempDir::Read(extracted.GetFullPath()));
    EXPECT_FALSE(container.ExtractEntry(2, extracted, "avi"));
}

TEST_F(TComposedFileTest, ACompressedEntryNeedsTheRightKeyAndLength)
{
    TMemoryBuffer document;
    document.AppendText(std::string(500, 'd'));
    TComposedFile container;
    container.Reset(-1, kComposedSaveGame);
    wxString entry;
    ASSERT_TRUE(container.AddBuffer(document, wxFileName("save.xml"), entry, 3));
    ASSERT_TRUE(container.Write(fDir.File("save.dat"), kKey));

    TComposedFile reader;
    ASSERT_TRUE(reader.Open(fDir.File("save.dat"), kKey, -1));
    TDataFile file;
    ASSERT_TRUE(reader.OpenEntry(file, entry, 0));
    EXPECT_EQ(500, file.GetOriginalLength());
    TMemoryBuffer buffer;
    file.ReadAll(buffer, 0);
    // Unscrambling with the wrong key leaves bytes that zlib rejects.
    buffer.Unscramble("WRONGKEY");
    ScopedLogCapture log;
    EXPECT_FALSE(buffer.Deompress(500));

    // Seeking back to the entry start lets ReadAll refill the buffer with the stored bytes.
    file.Seek(0, 0);
    file.ReadAll(buffer, 0);
    buffer.Unscramble(file.GetKeyString());
    // A length one short of the original fails without spoiling the buffer, so the correct length
    // then succeeds on the same data.
    EXPECT_FALSE(buffer.Deompress(499));
    EXPECT_TRUE(buffer.Deompress(500));
}
