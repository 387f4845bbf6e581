// A document of some megabytes read from a file: the reader gives back the bytes the stream has
// passed as the read goes, and reads them again from the file, still open, when it starts over.
#include "data/files/EncodedText.h"
#include "data/files/TComposedFile.h"
#include "data/files/TComposedFileRegistry.h"
#include "data/files/TXMLReader.h"
#include "data/files/XMLNames.h"

#include "ScopedLogCapture.h"
#include "ScopedTempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kElements = 110000;

// <r> around kElements elements <e id="N" name="..."/> (or of another name) of about a hundred
// bytes each; at, when given, is put before element number kElements - 10.
std::string Document(const std::string& at = "", const std::string& element = "e")
{
    const std::string padding(80, 'p');
    std::string text = "<r>\n";
    for (int i = 0; i < kElements; ++i) {
        if (i == kElements - 10)
            text += at;
        text += "<" + element + " id=\"" + std::to_string(i) + "\" name=\"" + padding + "\"/>\n";
    }
    return text + "</r>\n";
}

// Reads every element from the root on: true when each carries its number.
bool ReadsEveryElement(TXMLReader& reader)
{
    reader.Rewind();
    if (!reader.FirstChild())
        return false;
    int next = 0;
    do {
        if (reader.GetInt(XN_id, -1) != next++)
            return false;
    } while (reader.NextSibling());
    return next == kElements;
}

class TXMLReaderLargeTest : public testing::Test
{
protected:
    void SetUp() override { RegisterBaseXMLNames(); }

    ScopedTempDir fDir;
};

} // namespace

TEST_F(TXMLReaderLargeTest, GivesBackWhatTheReadPassedAndReadsItAgainToStartOver)
{
    const std::string text = Document();
    const wxString plain = fDir.Write("big.xml", text);
    // The same document as a compressed and scrambled container entry.
    TMemoryBuffer bytes;
    bytes.Append(text.data(), static_cast<int>(text.size()));
    TComposedFile container;
    container.Reset(-1, kComposedMain);
    wxString entry;
    ASSERT_TRUE(container.AddBuffer(bytes, wxFileName("big.xml"), entry,
                                    TDataFile::kFlagCompressed | TDataFile::kFlagScrambled));
    ASSERT_TRUE(container.Write(wxFileName(fDir.File("big.brq")), "KEY"));
    ASSERT_TRUE(TComposedFileRegistry::OpenMainComposedFile(fDir.File("big.brq"), "KEY"));
    for (const wxString& path : {plain, entry}) {
        SCOPED_TRACE(path.ToStdString());
        TXMLReader reader;
        ASSERT_TRUE(TComposedFileRegistry::OpenComposedPath(reader, path));
        ASSERT_TRUE(reader.Load(TXMLReader::ECheck::eAsRead));
        ASSERT_NE(nullptr, reader.GetFileBytes());
        EXPECT_TRUE(ReadsEveryElement(reader));
        EXPECT_EQ(nullptr, reader.GetFileBytes()) << "the bytes the read passed were given back";
        EXPECT_TRUE(reader.ReadToEnd());
        EXPECT_TRUE(ReadsEveryElement(reader)) << "read again from the file";
    }
    TComposedFileRegistry::CloseAllComposedFiles();
}

TEST_F(TXMLReaderLargeTest, AFileChangedSinceItWasLoadedIsNotReadAgain)
{
    const wxString path = fDir.Write("big.xml", Document());
    TXMLReader reader;
    ASSERT_TRUE(reader.OpenRead(path));
    ASSERT_TRUE(reader.Load(TXMLReader::ECheck::eAsRead));
    ASSERT_TRUE(ReadsEveryElement(reader));
    // Written again with the same bytes: the file is another one all the same.
    fDir.Write("big.xml", Document());
    ScopedLogCapture log;
    EXPECT_FALSE(ReadsEveryElement(reader));
    EXPECT_TRUE(log.Contains("TXMLReader: the document changed while being read", wxLOG_Error));
}

namespace {

// Four elements <e id="N"/>, numbered as asked: the first two before some megabytes of comments,
// which a read passes quickly and gives back, the last two after them.
std::string CommentedDocument(const std::vector<int>& ids)
{
    const std::string comment = "<!-- " + std::string(800, 'c') + " -->\n";
    std::string text = "<r>";
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i == 2)
            for (int c = 0; c < 12500; ++c)
                text += comment;
        text += "<e id=\"" + std::to_string(ids[i]) + "\"/>";
    }
    return text + "</r>\n";
}

// The ids of the elements, read from the root on; none when the reader fails.
std::vector<int> ReadIds(TXMLReader& reader)
{
    reader.Rewind();
    std::vector<int> ids;
    for (bool more = reader.FirstChild(); more; more = reader.NextSibling())
        ids.push_back(reader.GetInt(XN_id, -1));
    return reader.HasFailed() ? std::vector<int>() : ids;
}

// The bytes of a container holding the document as its one entry, scrambled.
std::string ScrambledContainer(const ScopedTempDir& dir, const std::string& document)
{
    TMemoryBuffer bytes;
    bytes.Append(document.data(), static_cast<int>(document.size()));
    TComposedFile container;
    container.Reset(-1, kComposedMain);
    wxString entry;
    if (!container.AddBuffer(bytes, wxFileName("doc.xml"), entry, TDataFile::kFlagScrambled)
        || !container.Write(wxFileName(dir.File("made.brq")), "KEY"))
        return std::string();
    std::ifstream in(dir.File("made.brq").fn_str().data(), std::ios::binary);
    std::ostringstream written;
    written << in.rdbuf();
    return written.str();
}

const std::vector<int> kFirstRead = {0, 1, 2, 3};

// Opens the path (a plain file or a container entry), loads the document and reads it through,
// which gives back the bytes passed; then writes the bytes now over the file in place, with its
// size and times put back (as cp -p or rsync --inplace -t leave it).
void ReadThroughThenRewrite(TXMLReader& reader, const wxString& path, const wxString& file, const std::string& now)
{
    ASSERT_TRUE(TComposedFileRegistry::OpenComposedPath(reader, path));
    ASSERT_TRUE(reader.Load(TXMLReader::ECheck::eAsRead));
    ASSERT_EQ(kFirstRead, ReadIds(reader));
    ASSERT_EQ(nullptr, reader.GetFileBytes()) << "the bytes the read passed were given back";
    ASSERT_TRUE(ScopedTempDir::OverwriteKeepingTimes(file, now));
}

} // namespace

// A file rewritten in place where the read gave its bytes back: the bytes read again would make up
// another document with those still held, and are refused, from a plain file as from a scrambled
// container entry.
TEST_F(TXMLReaderLargeTest, BytesGivenBackAndRewrittenInPlaceAreNotReadAgain)
{
    const std::string text = CommentedDocument(kFirstRead);
    const std::string changed = CommentedDocument({0, 7, 2, 3});
    struct Case
    {
        const char* what;
        std::string was; // the file's bytes when the reader opens it
        std::string now; // and when it starts over
        const char* file;
        const char* path; // what the reader opens, in the folder
    };
    const Case cases[] = {
        {"a plain file", text, changed, "doc.xml", "doc.xml"},
        {"a scrambled container entry", ScrambledContainer(fDir, text), ScrambledContainer(fDir, changed), "doc.brq",
         "doc.xml#v#-01#00000#"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.was.empty());
        const wxString file = fDir.Write(c.file, c.was);
        if (wxString(c.path) != c.file)
            ASSERT_TRUE(TComposedFileRegistry::OpenMainComposedFile(file, "KEY"));
        TXMLReader reader;
        ASSERT_NO_FATAL_FAILURE(ReadThroughThenRewrite(reader, fDir.File(c.path), file, c.now));
        ScopedLogCapture log;
        EXPECT_EQ(std::vector<int>(), ReadIds(reader));
        EXPECT_EQ(std::vector<std::string>{"TXMLReader: the document changed while being read"}, log.Texts());
    }
    TComposedFileRegistry::CloseAllComposedFiles();
}

// The same rewrite, changed only where the read still holds the bytes: those read again are the
// ones given back, and the document read again is the one first read, whole.
TEST_F(TXMLReaderLargeTest, AFileRewrittenInPlaceOnlyWhereTheReadHoldsItIsReadAsFirstRead)
{
    const wxString file = fDir.Write("doc.xml", CommentedDocument(kFirstRead));
    TXMLReader reader;
    ASSERT_NO_FATAL_FAILURE(ReadThroughThenRewrite(reader, file, file, CommentedDocument({0, 1, 2, 7})));
    ScopedLogCapture log;
    EXPECT_EQ(kFirstRead, ReadIds(reader));
    EXPECT_EQ(std::vector<std::string>(), log.Texts());
}

// A fault far into a document is reported as a check of the whole document reports it: the check
// reads the bytes the read gave back again first.
TEST_F(TXMLReaderLargeTest, AFaultFarIntoTheDocumentIsReportedLikeAWholeCheck)
{
    const std::string text = Document("<bad \x01/>");
    wxString expected;
    {
        ScopedLogCapture log;
        TXMLReader whole;
        EXPECT_FALSE(whole.LoadFromBytes(text.data(), text.size()));
        ASSERT_EQ(1u, log.Entries().size());
        expected = log.Entries()[0].text;
    }
    ASSERT_TRUE(expected.Contains(wxString::Format("line %d", kElements - 10 + 2))) << expected;
    TXMLReader reader;
    ASSERT_TRUE(reader.OpenRead(fDir.Write("bad.xml", text)));
    ASSERT_TRUE(reader.Load(TXMLReader::ECheck::eAsRead));
    EXPECT_FALSE(ReadsEveryElement(reader));
    EXPECT_FALSE(reader.ReadToEnd());
    ScopedLogCapture log;
    reader.LogFault();
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ(expected, log.Entries()[0].text);
}

// Elements passed over after the read gave back the bytes it passed: the bytes are read again to
// find them, and the cursor lands where walking lands.
TEST_F(TXMLReaderLargeTest, PassesOverElementsAfterGivingBackWhatTheReadPassed)
{
    TXMLReader reader;
    ASSERT_TRUE(reader.OpenRead(fDir.Write("big.xml", Document("", "point"))));
    ASSERT_TRUE(reader.Load(TXMLReader::ECheck::eAsRead));
    ASSERT_TRUE(reader.FirstChild());
    const int walked = kElements - 10000;
    for (int i = 0; i < walked; ++i)
        ASSERT_TRUE(reader.NextSibling());
    ASSERT_EQ(nullptr, reader.GetFileBytes()) << "the bytes the read passed were given back";
    ASSERT_TRUE(reader.PassSiblings(std::vector<int>(kElements - 2 - walked, XN_point)));
    EXPECT_EQ(kElements - 2, reader.GetInt(XN_id, -1));
    ASSERT_TRUE(reader.NextSibling());
    EXPECT_EQ(kElements - 1, reader.GetInt(XN_id, -1));
    EXPECT_FALSE(reader.NextSibling());
    EXPECT_TRUE(reader.ReadToEnd());
    EXPECT_TRUE(ReadsEveryElement(reader));
}

namespace {

// Between two elements, on the document's second line, a piece of the kind whose UTF-8 form is
// length bytes long, its markup included; letter fills it.
std::string PieceBetweenElements(const std::string& kind, size_t length, char letter = 'x')
{
    std::string piece;
    if (kind == "comment")
        piece = "<!--" + std::string(length - 7, letter) + "-->";
    else if (kind == "CDATA section")
        piece = "<![CDATA[" + std::string(length - 12, letter) + "]]>";
    else if (kind == "attribute value")
        piece = "<v name='" + std::string(length - 12, letter) + "'/>";
    else
        piece = std::string(length, letter);
    return "<r>\n<a/>" + piece + "<b/>\n</r>\n";
}

const char* const kPieceKinds[] = {"comment", "text", "CDATA section", "attribute value"};

// The messages logged while a document is loaded, and whether it was, checked whole or as it is
// read (then read to its end).
std::pair<bool, std::vector<wxString>> LoadLogged(const std::string& text, TXMLReader::ECheck check)
{
    ScopedLogCapture log;
    TXMLReader reader;
    bool loaded = reader.LoadFromBytes(text.data(), text.size(), check);
    if (loaded) {
        // Every element, from the first to the last.
        loaded = reader.FirstChild() && reader.GetName() == "a";
        while (loaded && reader.NextSibling()) {
        }
        loaded = loaded && reader.GetName() == "b" && reader.ReadToEnd();
        if (!loaded)
            reader.LogFault();
    }
    std::vector<wxString> texts;
    for (const ScopedLogCapture::Entry& entry : log.Entries())
        texts.push_back(entry.text);
    return {loaded, texts};
}

} // namespace

// Past libxml2's limits of ten million bytes, a check of the whole document and a read of it as a
// stream would each judge a long piece their own way: both refuse it, with the same message.
TEST_F(TXMLReaderLargeTest, ALongPieceIsRefusedAlikeCheckedWholeOrAsRead)
{
    const wxString refused = wxString::Format(
        "TXMLReader: the text or markup that starts on line %%d is longer than %d bytes; the document is refused",
        TXMLReader::kMaxPieceLength);
    std::vector<std::pair<std::string, int>> documents;
    for (const char* kind : kPieceKinds)
        documents.emplace_back(PieceBetweenElements(kind, 12000000), 2);
    // Counted in UTF-8: the comment's letters take two bytes each there, one character in UTF-16.
    documents.emplace_back(
        EncodedText(PieceBetweenElements("comment", TXMLReader::kMaxPieceLength / 2 + 7, '~'), ETextEncoding::eUTF16LE),
        3);
    for (const auto& [text, line] : documents) {
        SCOPED_TRACE(text.substr(0, 20));
        const std::vector<wxString> expected{wxString::Format(refused, line)};
        EXPECT_EQ(std::make_pair(false, expected), LoadLogged(text, TXMLReader::ECheck::eWhole));
        EXPECT_EQ(std::make_pair(false, expected), LoadLogged(text, TXMLReader::ECheck::eAsRead));
    }
}

TEST_F(TXMLReaderLargeTest, APieceAtTheLimitIsTakenAlikeCheckedWholeOrAsRead)
{
    for (const char* kind : kPieceKinds) {
        SCOPED_TRACE(kind);
        const std::string text = PieceBetweenElements(kind, TXMLReader::kMaxPieceLength);
        const std::pair<bool, std::vector<wxString>> taken{true, {}};
        EXPECT_EQ(taken, LoadLogged(text, TXMLReader::ECheck::eWhole));
        EXPECT_EQ(taken, LoadLogged(text, TXMLReader::ECheck::eAsRead));
    }
}

// A document read where it stands in UTF-16 still counts the length of a text or markup in the
// bytes of its UTF-8 form, whatever the characters: one to three bytes for one unit, four for a
// surrogate pair.
TEST_F(TXMLReaderLargeTest, TextAndMarkupInUTF16AreCountedInUTF8)
{
    const auto utf16 = [](const std::u32string& text) {
        std::string bytes = "\xFF\xFE";
        const auto put = [&bytes](char32_t unit) {
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        };
        for (const char32_t c : text) {
            if (c < 0x10000) {
                put(c);
            } else {
                put(0xD800 + ((c - 0x10000) >> 10));
                put(0xDC00 + ((c - 0x10000) & 0x3FF));
            }
        }
        return bytes;
    };
    // A comment of the characters and 'x' up to length bytes in UTF-8, between two elements.
    const auto comment = [&utf16](char32_t c, size_t width, size_t length) {
        const size_t inside = length - 7;
        const std::u32string filled = std::u32string(inside / width, c) + std::u32string(inside % width, U'x');
        return utf16(U"<r>\n<a/><!--" + filled + U"--><b/>\n</r>\n");
    };
    struct WidthCase { const char* what; char32_t c; size_t width; };
    const WidthCase cases[] = {
        {"one byte", U'x', 1},
        {"two bytes", U'\u00E9', 2},
        {"three bytes", U'\u4E00', 3},
        {"a surrogate pair", U'\U0001F600', 4},
    };
    const size_t limit = TXMLReader::kMaxPieceLength;
    const std::vector<wxString> refused{wxString::Format(
        "TXMLReader: the text or markup that starts on line 2 is longer than %zu bytes; the document is refused",
        limit)};
    for (const WidthCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(std::make_pair(true, std::vector<wxString>{}),
                  LoadLogged(comment(c.c, c.width, limit), TXMLReader::ECheck::eAsRead));
        EXPECT_EQ(std::make_pair(false, refused), LoadLogged(comment(c.c, c.width, limit + 1), TXMLReader::ECheck::eAsRead));
    }
}

// In the 8-bit encodings read where the bytes stand, each byte from 0x80 on still counts as its
// character's length in UTF-8: two in Latin-1, two or three in windows-1252.
TEST_F(TXMLReaderLargeTest, TextAndMarkupIn8BitEncodingsAreCountedInUTF8)
{
    // A comment of the byte and 'x' up to length bytes in UTF-8, between two elements.
    const auto comment = [](const char* encoding, char byte, size_t width, size_t length) {
        const size_t inside = length - 7;
        return "<?xml version='1.0' encoding='" + std::string(encoding) + "'?><r>\n<a/><!--" +
               std::string(inside / width, byte) + std::string(inside % width, 'x') + "--><b/>\n</r>\n";
    };
    struct WidthCase { const char* encoding; char byte; size_t width; };
    const WidthCase cases[] = {
        {"ISO-8859-1", '\xE9', 2},
        {"latin1", '\x80', 2},
        {"windows-1252", '\x80', 3},
        {"windows-1252", '\x8A', 2},
        {"windows-1252", '\xE9', 2},
    };
    const size_t limit = TXMLReader::kMaxPieceLength;
    const std::vector<wxString> refused{wxString::Format(
        "TXMLReader: the text or markup that starts on line 2 is longer than %zu bytes; the document is refused",
        limit)};
    for (const WidthCase& c : cases) {
        SCOPED_TRACE(std::string(c.encoding) + " " + std::to_string(static_cast<unsigned char>(c.byte)));
        EXPECT_EQ(std::make_pair(true, std::vector<wxString>{}),
                  LoadLogged(comment(c.encoding, c.byte, c.width, limit), TXMLReader::ECheck::eAsRead));
        EXPECT_EQ(std::make_pair(false, refused),
                  LoadLogged(comment(c.encoding, c.byte, c.width, limit + 1), TXMLReader::ECheck::eAsRead));
    }
}
