// A document at the limits the reader takes, written: the longest start tag is read back, and one a
// byte longer fails the document.
#include "data/files/TXMLReader.h"
#include "data/files/TXMLWriter.h"
#include "data/files/XMLNames.h"

#include "ScopedTempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{

std::string FileBytes(const wxString& path)
{
    std::ifstream file(path.fn_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

// A start tag <Field text='...'/> of as many '"' and '\'' as given: written when the reader takes
// it, the same text read back; a byte more fails the document, and the file already at the path
// is not touched.
TEST(TXMLWriter, AStartTagIsWrittenUpToTheLimitTheReaderTakes)
{
    RegisterBaseXMLNames();
    constexpr size_t limit = TXMLReader::kMaxPieceLength;
    // <Field text=''/> and each '\'' written as a reference of five bytes.
    constexpr size_t tag = 16;
    struct LimitCase { const char* what; size_t doubles; size_t singles; bool written; };
    const LimitCase cases[] = {
        {"double quotes at the limit", limit - tag, 0, true},
        {"double quotes a byte past the limit", limit - tag + 1, 0, false},
        {"both quotes at the limit", limit - tag - 5 * 1000, 1000, true},
        {"both quotes a byte past the limit", limit - tag - 5 * 1000 + 1, 1000, false},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedTempDir folder;
        const wxString target = folder.File("doc.xml");
        std::ofstream(target.fn_str()) << "old";
        const wxString text = wxString(wxUniChar('"'), c.doubles) + wxString(wxUniChar('\''), c.singles);
        TXMLWriter writer;
        writer.Begin(wxFileName(target));
        writer.BeginStartTag(XN_Field);
        writer.WriteAttribute(XN_text, text);
        writer.EndStartTag(false);
        EXPECT_EQ(!c.written, writer.HasFailed());
        if (!c.written) {
            EXPECT_EQ(wxString::Format("would make a start tag longer than %zu bytes, more than a document is read with",
                                       limit),
                      writer.GetFailure());
            EXPECT_FALSE(writer.Finish(true));
            EXPECT_EQ("old", FileBytes(target));
            continue;
        }
        EXPECT_EQ(limit + 2, static_cast<size_t>(writer.GetBuffer().GetLength())) << "the tag and its line end";
        ASSERT_TRUE(writer.Finish(true));
        TXMLReader reader;
        ASSERT_TRUE(reader.OpenRead(wxFileName(target)));
        ASSERT_TRUE(reader.Load());
        EXPECT_TRUE(reader.GetString(XN_text) == text);
    }
}

// A start tag too long names the attribute with the longest value, whether that value is too long
// by itself or the tag passes the limit at a later value, shorter or empty.
TEST(TXMLWriter, ATooLongStartTagNamesItsLongestValue)
{
    RegisterBaseXMLNames();
    constexpr size_t limit = TXMLReader::kMaxPieceLength;
    // Lengths in bytes; the text is of two-byte characters.
    struct LongestCase { const char* what; size_t name; size_t text; size_t path; int longest; };
    const LongestCase cases[] = {
        {"one value too long in characters", limit, 0, 0, XN_name},
        {"one value too long in bytes", 0, limit, 0, XN_text},
        // <Field name="" text="..." and " path=" leave no room for the path's quotes.
        {"the tag passes the limit at an empty value", 0, limit - 28, 0, XN_text},
        {"the longest value first, the limit passed at a shorter one", limit / 2, limit / 3, limit / 4, XN_name},
        {"the longest value last", limit / 4, limit / 3, limit / 2, XN_path},
        {"a tag that fits", 10, limit / 2, 10, -1},
    };
    for (const LongestCase& c : cases) {
        SCOPED_TRACE(c.what);
        TXMLWriter writer;
        writer.Begin(wxFileName());
        writer.BeginStartTag(XN_Field);
        writer.WriteAttribute(XN_name, wxString('a', c.name));
        writer.WriteAttribute(XN_text, wxString(wxUniChar(0xE9), c.text / 2));
        writer.WriteAttribute(XN_path, wxString('b', c.path));
        writer.WriteAttribute(XN_id, 0);
        writer.EndStartTag(false);
        EXPECT_EQ(c.longest != -1, writer.HasFailed());
        EXPECT_EQ(c.longest, writer.GetLongestAttribute());
    }
}
