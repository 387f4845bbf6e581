/*
 * Checks TXMLWriter, which builds an XML document in a memory buffer and copies it to disk only on
 * Finish(true). A document starts with Begin, which names the target, and WriteDeclaration.
 * Elements and attributes are then written by registered name index, indented one tab per open
 * element, with CRLF line ends. Point, rectangle, sprite and list writers expand into nested
 * elements. A failure, such as too many attributes for the reader, is kept and leaves the buffer
 * empty.
 */
#include "data/files/TXMLWriter.h"

#include "data/files/TXMLReader.h"
#include "data/files/XMLNames.h"

#include "ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

// The exact declaration WriteDeclaration produces, with its CRLF.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

// Creates a uniquely named folder under the system temp folder and, on destruction, removes it
// with everything inside it.
struct TempFolder
{
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "brq-xmlwriter-XXXXXX").string();
        // mkdtemp replaces XXXXXX in place and returns the pattern's own buffer, so the result is
        // copied into path while pattern still lives.
        path = mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// Copies exactly GetLength bytes, so no terminator is needed and CRLF pairs stay as written.
std::string Text(const TMemoryBuffer& buffer)
{
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), static_cast<size_t>(buffer.GetLength()));
}

std::string FileBytes(const std::filesystem::path& path)
{
    // Binary mode keeps the CRLF pairs unchanged, so the file can be compared byte for byte with
    // the buffer.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class TXMLWriterTest : public testing::Test
{
protected:
    // Names are looked up by index, so the base vocabulary must be registered before anything is
    // written. The target passed to Begin is never written, because these cases never call
    // Finish(true).
    void SetUp() override
    {
        RegisterBaseXMLNames();
        writer.Begin(wxFileName("unused.xml"));
        writer.WriteDeclaration();
    }

    std::string Written() const { return Text(writer.GetBuffer()); }

    TXMLWriter writer;
};

} // namespace

TEST_F(TXMLWriterTest, DocumentWithOnePoint)
{
    writer.OpenElement(XN_Structures);
    writer.WritePoint(XN_point, wxPoint(3, 4));
    writer.CloseElement(XN_Structures);
    EXPECT_EQ(kDeclaration + "<Structures>\r\n\t<point x=\"3\" y=\"4\"/>\r\n</Structures>\r\n", Written());
}

// The text attribute holds two double quotes and two apostrophes. With the counts tied, the double
// quote is used and escaped as &#34;, while the apostrophes stay literal. The float is written
// with six decimals and the bool as T. A path with a space is written unchanged.
TEST_F(TXMLWriterTest, AttributesAreEscapedAndIndentedByDepth)
{
    writer.OpenElement(XN_Clipboard);
    writer.BeginStartTag(XN_Field);
    writer.WriteAttribute(XN_text, wxString("say \"hi\" & <go>\r\n\tnow 'ok'"));
    writer.WriteAttribute(XN_value, 0.5f);
    writer.WriteAttribute(XN_type, true);
    writer.WriteAttribute(XN_id, -12);
    writer.WritePathAttribute(XN_path, wxFileName("pics/room 1.png"));
    // True leaves Field open, so the elements after it are indented one tab deeper until
    // CloseElement(XN_Field).
    writer.EndStartTag(true);
    writer.OpenElement(wxString("Custom"));
    writer.CloseElement(wxString("Custom"));
    writer.CloseElement(XN_Field);
    writer.CloseElement(XN_Clipboard);
    EXPECT_EQ(kDeclaration + "<Clipboard>\r\n"
                             "\t<Field text=\"say &#34;hi&#34; &amp; &lt;go>&#13;&#10;&#9;now 'ok'\""
                             " value=\"0.500000\" type=\"T\" id=\"-12\" path=\"pics/room 1.png\">\r\n"
                             "\t\t<Custom>\r\n"
                             "\t\t</Custom>\r\n"
                             "\t</Field>\r\n"
                             "</Clipboard>\r\n",
              Written());
}

// Edges are inclusive: right = x + width - 1 and bottom = y + height - 1. So (10,20,5,1) gives
// right 14 and bottom 20. An empty 7,8 rectangle gives right 6 and bottom 7, each one less than
// its left or top.
TEST_F(TXMLWriterTest, RectanglesAreWrittenAsInclusiveEdges)
{
    writer.WriteRect(XN_rect, wxRect(10, 20, 5, 1));
    writer.WriteRect(XN_cutting, wxRect(7, 8, 0, 0));
    EXPECT_EQ(kDeclaration + "<rect top=\"20\" left=\"10\" bottom=\"20\" right=\"14\"/>\r\n"
                             "<cutting top=\"8\" left=\"7\" bottom=\"7\" right=\"6\"/>\r\n",
              Written());
}

// Transparency is written for every sprite, but TranspColor only when the sprite uses a colour
// key. The default sprite shows pause -1, an empty path and an empty cutting, whose bottom and
// right come out as -1.
TEST_F(TXMLWriterTest, SpritesCarryTheColourOnlyAsColourKey)
{
    TSprite keyed(wxFileName("pics/door.png"));
    keyed.SetName("door");
    keyed.SetColorKey(255);
    keyed.SetPause(40);
    keyed.SetPosition(wxPoint(1, 2), 50);
    keyed.SetCutting(wxRect(0, 0, 16, 8));
    keyed.SetMirrored(true);
    TSprite plain;
    plain.SetTransparency(TSprite::eTransparencyNone, 0);
    writer.WriteSprite(XN_sprite, keyed);
    writer.WriteSprite(XN_motiv, plain);
    EXPECT_EQ(kDeclaration + "<sprite name=\"door\" pause=\"40\" path=\"pics/door.png\" Transparency=\"1\" TranspColor=\"255\">\r\n"
                             "\t<position x=\"1\" y=\"2\"/>\r\n"
                             "\t<cutting top=\"0\" left=\"0\" bottom=\"7\" right=\"15\"/>\r\n"
                             "</sprite>\r\n"
                             "<motiv name=\"\" pause=\"-1\" path=\"\" Transparency=\"0\">\r\n"
                             "\t<position x=\"0\" y=\"0\"/>\r\n"
                             "\t<cutting top=\"0\" left=\"0\" bottom=\"-1\" right=\"-1\"/>\r\n"
                             "</motiv>\r\n",
              Written());
}

// Each list becomes one wrapping element with one child per item, and each child has a fixed
// element and attribute name for its kind. An empty list still writes its opening and closing
// tags.
TEST_F(TXMLWriterTest, ListForms)
{
    writer.OpenElement(XN_Structure);
    writer.WriteRectList(XN_Links, {wxRect(1, 2, 3, 4)});
    writer.WriteSpriteList(XN_spriteparts, {});
    writer.WritePointList(XN_areaInFront, {wxPoint(5, 6), wxPoint(-10000, -10000)});
    writer.WriteIntList(XN_ValidLinks, {7, -8});
    writer.WriteFloatList(XN_Attribute, {0.25f});
    writer.WriteStringList(XN_ObjFilterArray, {"a", "b<c"});
    writer.WritePathList(XN_standing, {wxFileName("x/a.png"), wxFileName("b.ogg")});
    writer.CloseElement(XN_Structure);
    EXPECT_EQ(kDeclaration + "<Structure>\r\n"
                             "\t<Links>\r\n"
                             "\t\t<rect top=\"2\" left=\"1\" bottom=\"5\" right=\"3\"/>\r\n"
                             "\t</Links>\r\n"
                             "\t<spriteparts>\r\n"
                             "\t</spriteparts>\r\n"
                             "\t<areaInFront>\r\n"
                             "\t\t<point x=\"5\" y=\"6\"/>\r\n"
                             "\t\t<point x=\"-10000\" y=\"-10000\"/>\r\n"
                             "\t</areaInFront>\r\n"
                             "\t<ValidLinks>\r\n"
                             "\t\t<int int=\"7\"/>\r\n"
                             "\t\t<int int=\"-8\"/>\r\n"
                             "\t</ValidLinks>\r\n"
                             "\t<Attribute>\r\n"
                             "\t\t<float float=\"0.250000\"/>\r\n"
                             "\t</Attribute>\r\n"
                             "\t<ObjFilterArray>\r\n"
                             "\t\t<string text=\"a\"/>\r\n"
                             "\t\t<string text=\"b&lt;c\"/>\r\n"
                             "\t</ObjFilterArray>\r\n"
                             "\t<standing>\r\n"
                             "\t\t<path path=\"x/a.png\"/>\r\n"
                             "\t\t<path path=\"b.ogg\"/>\r\n"
                             "\t</standing>\r\n"
                             "</Structure>\r\n",
              Written());
}

TEST_F(TXMLWriterTest, UnregisteredNameIsReported)
{
    ScopedLogCapture log;
    // 100000 lies beyond every registered index. The message names the index, because no name
    // exists to show.
    writer.WritePoint(100000, wxPoint(0, 0));
    EXPECT_TRUE(log.Contains("TXMLWriter: XML name 100000 is not registered"));
}

TEST_F(TXMLWriterTest, FinishWithoutWritingKeepsTheDocument)
{
    writer.WritePoint(XN_point, wxPoint(1, 1));
    const std::string document = Written();
    // Finish(false) reports false and leaves the buffer as it was.
    EXPECT_FALSE(writer.Finish(false));
    EXPECT_EQ(document, Written());
}

TEST(TXMLWriter, FinishWritesThePlainDocument)
{
    RegisterBaseXMLNames();
    TempFolder folder;
    const std::filesystem::path target = folder.path / "doc.xml";
    TXMLWriter writer;
    writer.Begin(wxFileName(target.string()));
    writer.WriteDeclaration();
    writer.WritePoint(XN_point, wxPoint(1, 2));
    const std::string document = Text(writer.GetBuffer());
    EXPECT_TRUE(writer.Finish(true));
    // The file must hold exactly the buffer's bytes, declaration included.
    EXPECT_EQ(document, FileBytes(target));
}

TEST(TXMLWriter, FinishIntoAMissingFolderFailsAndKeepsNoFile)
{
    RegisterBaseXMLNames();
    TempFolder folder;
    const std::filesystem::path target = folder.path / "missing" / "doc.xml";
    TXMLWriter writer;
    writer.Begin(wxFileName(target.string()));
    writer.WriteDeclaration();
    // wxLogNull silences wx log output while it is in scope, so the expected write error is not
    // reported as a problem.
    wxLogNull quiet;
    EXPECT_FALSE(writer.Finish(true));
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(TXMLWriterTest, AnElementOfMoreAttributesThanTheReaderTakesFailsTheDocument)
{
    writer.BeginStartTag(XN_Field);
    // Repeating one name still counts each attribute, so this fills the element to exactly the
    // reader's limit.
    for (int i = 0; i < TXMLReader::kMaxAttributesPerElement; ++i)
        writer.WriteAttribute(XN_x, i);
    EXPECT_FALSE(writer.HasFailed());
    // One more attribute than the limit sets the failure.
    writer.WriteAttribute(XN_y, 0);
    EXPECT_TRUE(writer.HasFailed());
    EXPECT_EQ(wxString::Format("would give an element more than %d attributes", TXMLReader::kMaxAttributesPerElement),
              writer.GetFailure());
    // Once the writer has failed, closing the tag adds nothing, and the buffer, declaration
    // included, stays empty.
    writer.EndStartTag(false);
    EXPECT_EQ(0, writer.GetBuffer().GetLength()) << "nothing more is written";
}
