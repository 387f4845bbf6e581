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
