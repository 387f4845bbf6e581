#include "data/files/TXMLReader.h"

#include "data/files/EncodedText.h"
#include "data/files/TXMLWriter.h"
#include "data/files/XMLNames.h"

#include "ScopedLogCapture.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <malloc.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

struct TempFolder
{
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "brq-xmlreader-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// Installs a pixel colour source for one test and removes it afterwards.
struct ScopedPixelColorSource
{
    explicit ScopedPixelColorSource(TXMLReader::TPixelColorSource source)
    {
        TXMLReader::SetPixelColorSource(std::move(source));
    }
    ~ScopedPixelColorSource() { TXMLReader::SetPixelColorSource(nullptr); }
};

class TXMLReaderTest : public testing::Test
{
protected:
    void SetUp() override { RegisterBaseXMLNames(); }

    // The reader reads the bytes where they are: the fixture keeps them.
    bool Load(std::string text)
    {
        document = std::move(text);
        return reader.LoadFromBytes(document.data(), document.size());
    }

    std::string document;
    TXMLReader reader;
};

// libxml2's own tree of the same bytes, walked with the cursor the reader must match step by step.
class TTreeCursor
{
public:
    explicit TTreeCursor(const std::string& text)
        : fDocument(xmlReadMemory(text.data(), static_cast<int>(text.size()), "", nullptr,
                                  XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING))
    {
        Rewind();
    }
    ~TTreeCursor() { xmlFreeDoc(fDocument); }

    bool Parsed() const { return fDocument != nullptr; }
    void Rewind() { fCurrent = fDocument ? xmlDocGetRootElement(fDocument) : nullptr; }
    bool FirstChild() { return MoveTo(fCurrent ? Element(fCurrent->children) : nullptr); }
    bool NextSibling() { return MoveTo(fCurrent ? Element(fCurrent->next) : nullptr); }
    bool ToParent()
    {
        xmlNode* parent = fCurrent ? fCurrent->parent : nullptr;
        return MoveTo(parent && parent->type == XML_ELEMENT_NODE ? parent : nullptr);
    }
    std::string Name() const { return fCurrent ? reinterpret_cast<const char*>(fCurrent->name) : ""; }
    // The attribute's text as the reader gives it: entity references left out; "-" when missing.
    std::string Attribute(const std::string& name) const
    {
        for (xmlAttr* attribute = fCurrent ? fCurrent->properties : nullptr; attribute; attribute = attribute->next) {
            if (name != reinterpret_cast<const char*>(attribute->name))
                continue;
            std::string text;
            for (xmlNode* value = attribute->children; value; value = value->next)
                if (value->type == XML_TEXT_NODE && value->content)
                    text += reinterpret_cast<const char*>(value->content);
            return text;
        }
        return "-";
    }

private:
    static xmlNode* Element(xmlNode* node)
    {
        while (node && node->type != XML_ELEMENT_NODE)
            node = node->next;
        return node;
    }
    bool MoveTo(xmlNode* node)
    {
        if (!node)
            return false;
        fCurrent = node;
        return true;
    }

    xmlDoc* fDocument;
    xmlNode* fCurrent = nullptr;
};

TSprite SampleSprite(const char* name, int mode, int color)
{
    TSprite sprite(wxFileName(wxString("pics/") + name + ".png"));
    sprite.SetName(name);
    sprite.SetTransparency(mode, color);
    sprite.SetPause(120);
    sprite.SetPosition(wxPoint(-5, 7));
    sprite.SetCutting(wxRect(2, 3, 40, 50));
    return sprite;
}

} // namespace

TEST_F(TXMLReaderTest, ReadsBackEverythingTheWriterWrites)
{
    const TRectList rects = {wxRect(1, 2, 3, 4), wxRect(0, 0, 0, 0), wxRect(INT_MIN, INT_MAX, INT_MAX, 2)};
    const TSpriteList sprites = {SampleSprite("a", TSprite::eTransparencyColorKey, 0x123456),
                                 SampleSprite("b", TSprite::eTransparencyAlpha, 0), TSprite()};
    const TPointList points = {wxPoint(1, 2), kDividingPoint, wxPoint(3, 4)};
    const TIntList ints = {0, -1, INT_MAX, INT_MIN};
    const TFloatList floats = {0.5f, -1.0f, 1234.25f};
    const TStringList strings = {"", "two\r\nlines\tand tab", "<&\"'>", wxString::FromUTF8("\xC3\xA4\xE2\x82\xAC")};

    TXMLWriter writer;
    writer.Begin(wxFileName("memory.xml"));
    writer.WriteDeclaration();
    writer.BeginStartTag(XN_Structure);
    writer.WriteAttribute(XN_name, strings[1]);
    writer.WriteAttribute(XN_value, -2.75f);
    writer.EndStartTag(true);
    writer.WritePoint(XN_point, wxPoint(-3, 9));
    writer.WriteRect(XN_rect, wxRect(10, 20, 5, 1));
    writer.WriteSprite(XN_sprite, sprites[0]);
    writer.WriteRectList(XN_Links, rects);
    writer.WriteSpriteList(XN_spriteparts, sprites);
    writer.WritePointList(XN_areaInFront, points);
    writer.WriteIntList(XN_ValidLinks, ints);
    writer.WriteFloatList(XN_Attribute, floats);
    writer.WriteStringList(XN_ObjFilterArray, strings);
    writer.CloseElement(XN_Structure);
    writer.Finish(false);
    const TMemoryBuffer& bytes = writer.GetBuffer();
    ASSERT_TRUE(reader.LoadFromBytes(bytes.GetData(), static_cast<size_t>(bytes.GetLength())));

    ASSERT_TRUE(reader.IsName(XN_Structure));
    EXPECT_EQ(strings[1], reader.GetAttribute(XN_name, wxString()).GetString());
    EXPECT_EQ(-2.75f, reader.GetAttribute(XN_value, 0.0f).GetFloat());
    ASSERT_TRUE(reader.FirstChild());
    wxPoint point;
    wxRect rect;
    TSprite sprite;
    TRectList readRects;
    TSpriteList readSprites;
    TPointList readPoints;
    TIntList readInts;
    TFloatList readFloats;
    TStringList readStrings;
    EXPECT_TRUE(reader.ReadPointElement(XN_point, point));
    EXPECT_TRUE(reader.ReadRectElement(XN_rect, rect));
    EXPECT_TRUE(reader.ReadSpriteElement(XN_sprite, sprite));
    EXPECT_TRUE(reader.ReadRectList(XN_Links, readRects));
    EXPECT_TRUE(reader.ReadSpriteList(XN_spriteparts, readSprites));
    EXPECT_TRUE(reader.ReadPointList(XN_areaInFront, readPoints));
    EXPECT_TRUE(reader.ReadIntList(XN_ValidLinks, readInts));
    EXPECT_TRUE(reader.ReadFloatList(XN_Attribute, readFloats));
    EXPECT_TRUE(reader.ReadStringList(XN_ObjFilterArray, readStrings));

    EXPECT_EQ(wxPoint(-3, 9), point);
    EXPECT_EQ(wxRect(10, 20, 5, 1), rect);
    EXPECT_TRUE(sprite == sprites[0]);
    EXPECT_EQ(0x123456, sprite.GetTransparencyColor());
    EXPECT_EQ(120, sprite.GetPause());
    EXPECT_EQ(rects, readRects);
    ASSERT_EQ(sprites.size(), readSprites.size());
    for (size_t i = 0; i < sprites.size(); ++i)
        EXPECT_TRUE(sprites[i] == readSprites[i]) << i;
    EXPECT_EQ(points, readPoints);
    EXPECT_EQ(ints, readInts);
    EXPECT_EQ(floats, readFloats);
    EXPECT_EQ(strings, readStrings);
}

TEST_F(TXMLReaderTest, CompressedAndScrambledFileLoadsOnlyWithItsKeyAndLength)
{
    TempFolder folder;
    const wxFileName path((folder.path / "doc.xml").string());
    TXMLWriter writer;
    writer.Begin(path);
    writer.SetFlags(TDataFile::kFlagCompressed | TDataFile::kFlagScrambled);
    writer.SetKeyString("k3y");
    writer.WriteDeclaration();
    writer.WriteIntList(XN_ValidLinks, TIntList(100, 42));
    const int original = writer.GetBuffer().GetLength();
    ASSERT_TRUE(writer.Finish(true));

    struct Case { const char* what; const char* key; int length; bool loads; };
    const Case cases[] = {
        {"right", "k3y", original, true},
        {"wrong key", "key", original, false},
        {"short length", "k3y", original - 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        wxLogNull quiet;
        TXMLReader fileReader;
        ASSERT_TRUE(fileReader.OpenRead(path));
        fileReader.SetFlags(TDataFile::kFlagCompressed | TDataFile::kFlagScrambled);
        fileReader.SetKeyString(c.key);
        fileReader.SetOriginalLength(c.length);
        EXPECT_EQ(c.loads, fileReader.Load());
        if (c.loads)
        {
            TIntList ints;
            EXPECT_TRUE(fileReader.ReadIntList(XN_ValidLinks, ints));
            EXPECT_EQ(TIntList(100, 42), ints);
        }
    }
}

TEST_F(TXMLReaderTest, RectWithoutAttributes)
{
    ASSERT_TRUE(Load("<rect/>"));
    EXPECT_EQ(wxRect(-1, -1, 1, 1), reader.ReadRect());
    EXPECT_EQ(wxPoint(-1, -1), reader.ReadPoint());
}

TEST_F(TXMLReaderTest, ElementReaderAlwaysMovesOn)
{
    ASSERT_TRUE(Load("<r><a x='1' y='2'/><b x='3' y='4'/><c/></r>"));
    ASSERT_TRUE(reader.FirstChild());
    wxPoint point(7, 7);
    EXPECT_FALSE(reader.ReadPointElement(XN_point, point));
    EXPECT_EQ(wxPoint(7, 7), point);
    EXPECT_TRUE(reader.HasAttribute(XN_x));
    EXPECT_EQ(3, reader.GetAttribute(XN_x, 0).GetInt()); // now on b
    EXPECT_FALSE(reader.ReadPointElement(XN_point, point));
    EXPECT_FALSE(reader.ReadPointElement(XN_point, point)); // on c, the last: stays
    EXPECT_FALSE(reader.HasAttribute(XN_x));
    EXPECT_FALSE(reader.NextSibling());
    EXPECT_TRUE(reader.ToParent());
    EXPECT_FALSE(reader.ToParent());
}

TEST_F(TXMLReaderTest, EmptyListElementReadsAsEmptyList)
{
    ASSERT_TRUE(Load("<r><ValidLinks>\r\n\t</ValidLinks><point x='5' y='6'/></r>"));
    ASSERT_TRUE(reader.FirstChild());
    TIntList ints = {1, 2};
    EXPECT_TRUE(reader.ReadIntList(XN_ValidLinks, ints));
    EXPECT_TRUE(ints.empty());
    EXPECT_TRUE(reader.IsName(XN_point));
}

TEST_F(TXMLReaderTest, ListItemsReadTheirDefaultsWhenAttributesAreMissing)
{
    ASSERT_TRUE(Load("<r><ValidLinks><int/><x int='4'/></ValidLinks><Attribute><float/></Attribute>"
                     "<ObjFilterArray><string/></ObjFilterArray></r>"));
    ASSERT_TRUE(reader.FirstChild());
    TIntList ints;
    TFloatList floats;
    TStringList strings = {"old"};
    EXPECT_TRUE(reader.ReadIntList(XN_ValidLinks, ints));
    EXPECT_TRUE(reader.ReadFloatList(XN_Attribute, floats));
    EXPECT_TRUE(reader.ReadStringList(XN_ObjFilterArray, strings));
    EXPECT_EQ(TIntList({-1, 4}), ints);
    EXPECT_EQ(TFloatList({-1.0f}), floats);
    EXPECT_EQ(TStringList({""}), strings);
}

// The typed reads give what GetAttribute gives for a default of their kind, whatever order the
// attributes are asked for in (the search starts after the last attribute found).
TEST_F(TXMLReaderTest, TypedReadsAgreeWithGetAttributeInAnyOrder)
{
    ASSERT_TRUE(Load("<r x='12' y='-3' int='T' float='2.5' text='Gr\xC3\xBC\xC3\x9F' path='pics\\a.png' name=''/>"));
    const int order[] = {XN_name, XN_path, XN_x, XN_float, XN_pause, XN_y, XN_text, XN_int, XN_x, XN_x, XN_path};
    for (const int name : order) {
        SCOPED_TRACE(GetXMLName(name));
        EXPECT_EQ(reader.GetAttribute(name, -7).GetInt(), reader.GetInt(name, -7));
        EXPECT_EQ(reader.GetAttribute(name, true).GetBool(), reader.GetBool(name, true));
        EXPECT_EQ(reader.GetAttribute(name, 0.5f).GetFloat(), reader.GetFloat(name, 0.5f));
        EXPECT_EQ(reader.GetAttribute(name, wxString()).GetString(), reader.GetString(name));
        EXPECT_EQ(reader.GetAttribute(name, wxFileName()).GetPath(), reader.GetPath(name));
    }
    EXPECT_EQ(-3, reader.GetInt(XN_y, 0));
    EXPECT_EQ(12, reader.GetInt(XN_x, 0));
    EXPECT_TRUE(reader.GetBool(XN_int, false));
    EXPECT_EQ(2.5f, reader.GetFloat(XN_float, 0.0f));
    EXPECT_EQ(wxString::FromUTF8("Gr\xC3\xBC\xC3\x9F"), reader.GetString(XN_text));
    EXPECT_EQ(wxFileName("pics/a.png"), reader.GetPath(XN_path));
    EXPECT_EQ(4, reader.GetInt(XN_pause, 4)) << "missing";
    EXPECT_EQ(4, reader.GetInt(XN_name, 4)) << "empty";
    EXPECT_FALSE(reader.GetPath(XN_pause).IsOk());
}

TEST_F(TXMLReaderTest, SpriteWithOnlyACuttingChild)
{
    ASSERT_TRUE(Load("<sprite name='n' path='a\\b.png' Transparency='0' TranspColor='9'>"
                     "<cutting top='1' left='2' bottom='10' right='20'/></sprite>"));
    const TSprite sprite = reader.ReadSprite();
    EXPECT_EQ(wxRect(2, 1, 19, 10), sprite.GetCutting());
    EXPECT_EQ(wxPoint(0, 0), sprite.GetPosition());
    EXPECT_EQ("a/b.png", sprite.GetPath().GetFullPath());
    EXPECT_EQ(TSprite::eTransparencyNone, sprite.GetTransparencyMode());
    EXPECT_EQ(0, sprite.GetTransparencyColor());
    EXPECT_TRUE(reader.IsName(XN_sprite));
}

TEST_F(TXMLReaderTest, SpriteWithoutChildrenAndAttributes)
{
    ASSERT_TRUE(Load("<sprite Transparency='1'/>"));
    const TSprite sprite = reader.ReadSprite();
    EXPECT_EQ(TSprite::eTransparencyColorKey, sprite.GetTransparencyMode());
    EXPECT_EQ(-1, sprite.GetTransparencyColor());
    EXPECT_EQ(-1, sprite.GetPause());
    EXPECT_EQ("", sprite.GetName());
    EXPECT_FALSE(sprite.GetPath().IsOk());
}

TEST_F(TXMLReaderTest, OlderTransparencyForm)
{
    TSprite seen;
    wxPoint seenAt;
    ScopedPixelColorSource source([&](const TSprite& sprite, const wxPoint& at, int& color) {
        seen = sprite;
        seenAt = at;
        if (sprite.GetPath().GetFullPath() == "missing.png")
            return false;
        color = 0x7F00FF00 | at.x;
        return true;
    });
    struct Case { const char* path; int x, y; int mode, color; };
    const Case cases[] = {
        {"pic.png", 120, 45, TSprite::eTransparencyColorKey, 0x00FF00 | 120},
        {"pic.png", -2, -2, TSprite::eTransparencyAlpha, 0},
        {"pic.png", -1, -1, TSprite::eTransparencyNone, 0},
        {"pic.png", 5, -3, TSprite::eTransparencyUndefined, 0},
        {"missing.png", 1, 1, TSprite::eTransparencyUndefined, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.path << " " << c.x << "," << c.y);
        const std::string text = std::string("<sprite path='") + c.path + "' Transparency='2'><position x='1' y='2'/>"
            "<cutting top='0' left='0' bottom='9' right='9'/><transparent x='" + std::to_string(c.x) + "' y='"
            + std::to_string(c.y) + "'/></sprite>";
        ASSERT_TRUE(Load(text));
        const TSprite sprite = reader.ReadSprite();
        EXPECT_EQ(c.mode, sprite.GetTransparencyMode());
        if (c.mode == TSprite::eTransparencyColorKey)
        {
            EXPECT_EQ(c.color, sprite.GetTransparencyColor());
            EXPECT_EQ(wxPoint(c.x, c.y), seenAt);
            EXPECT_EQ(wxRect(0, 0, 10, 10), seen.GetCutting());
        }
        EXPECT_EQ(wxPoint(1, 2), sprite.GetPosition());
        EXPECT_TRUE(reader.IsName(XN_sprite));
    }
}

TEST_F(TXMLReaderTest, OlderTransparencyWithoutAPictureSourceIsUndefined)
{
    ASSERT_TRUE(Load("<sprite Transparency='0'><transparent x='3' y='3'/></sprite>"));
    EXPECT_EQ(TSprite::eTransparencyUndefined, reader.ReadSprite().GetTransparencyMode());
}

TEST_F(TXMLReaderTest, NavigationSkipsEverythingButElements)
{
    ASSERT_TRUE(Load("<?xml version='1.0'?>\r\n<r>\r\n\t<!-- note -->text<a/>\r\n\tmore<?pi x?><b/>tail\r\n</r>"));
    EXPECT_FALSE(reader.NextSibling());
    ASSERT_TRUE(reader.FirstChild());
    EXPECT_EQ("a", reader.GetName());
    ASSERT_TRUE(reader.NextSibling());
    EXPECT_EQ("b", reader.GetName());
    EXPECT_FALSE(reader.NextSibling());
    EXPECT_EQ("b", reader.GetName());
    EXPECT_FALSE(reader.FirstChild());
    ASSERT_TRUE(reader.ToParent());
    reader.Rewind();
    EXPECT_EQ("r", reader.GetName());
}

TEST_F(TXMLReaderTest, DeclaredEntitiesAreNotExpanded)
{
    ASSERT_TRUE(Load("<!DOCTYPE r [<!ENTITY e 'boom'><!ATTLIST r x CDATA '7'>]><r name='a&e;b&amp;c'/>"));
    EXPECT_EQ("ab&c", reader.GetAttribute(XN_name, wxString()).GetString());
    EXPECT_FALSE(reader.HasAttribute(XN_x));
}

TEST_F(TXMLReaderTest, ExternalEntitiesAreNotLoaded)
{
    TempFolder folder;
    const std::filesystem::path secret = folder.path / "secret.txt";
    std::ofstream(secret) << "<secret/>";
    const std::string declaration = "<!DOCTYPE r [<!ENTITY e SYSTEM 'file://" + secret.string() + "'>]>";
    ASSERT_TRUE(Load(declaration + "<r>&e;<a/></r>"));
    // The entity's element would come first had the file been read.
    ASSERT_TRUE(reader.FirstChild());
    EXPECT_EQ("a", reader.GetName());

    wxLogNull quiet;
    EXPECT_FALSE(Load(declaration + "<r name='&e;'/>"));
}

TEST_F(TXMLReaderTest, BadDocumentsFailWithALoggedError)
{
    ScopedLogCapture log;
    EXPECT_FALSE(reader.LoadFromBytes("", 0));
    EXPECT_FALSE(Load("<r><a></r>"));
    EXPECT_TRUE(log.Contains("TXMLReader: the document is not well-formed XML (line 1:"));
    EXPECT_FALSE(reader.FirstChild());
    EXPECT_FALSE(reader.IsName(XN_x));
    EXPECT_EQ(5, reader.GetAttribute(XN_x, 5).GetInt());
    EXPECT_FALSE(Load(std::string("<r>\0</r>", 8)));
}

// An element with count attributes a0="v" a1="v" ... around the given text.
std::string CrowdedElement(int count, const std::string& inside = "")
{
    std::string text = "<r";
    for (int i = 0; i < count; ++i)
        text += " a" + std::to_string(i) + "='v'";
    return text + ">" + inside + "</r>";
}

TEST_F(TXMLReaderTest, AnElementWithMoreAttributesThanTheLimitIsRefused)
{
    constexpr int limit = TXMLReader::kMaxAttributesPerElement;
    const std::string many = " a='1' b='2' c='3'";
    struct CrowdCase { std::string document; bool ok; };
    const CrowdCase cases[] = {
        {CrowdedElement(limit), true},
        {CrowdedElement(limit + 1), false},
        {"<top>\n<x/>\n" + CrowdedElement(limit + 1) + "</top>", false},
        // Only attributes count: '=' in values, comments, CDATA, instructions and declarations
        // do not.
        {"<r x='" + std::string(2 * limit, '=') + "'/>", true},
        {"<r><!--" + CrowdedElement(limit + 1) + "--></r>", true},
        {"<r><![CDATA[" + CrowdedElement(limit + 1) + "]]></r>", true},
        {"<?pi " + std::string(2 * limit, '=') + "?><r/>", true},
        {"<!DOCTYPE r [<!ENTITY e '" + std::string(2 * limit, '=') + "'>]><r/>", true},
        {CrowdedElement(limit - 2, "<c" + many + "/>"), true},
    };
    for (const CrowdCase& c : cases) {
        SCOPED_TRACE(c.document.substr(0, 40));
        ScopedLogCapture log;
        EXPECT_EQ(c.ok, Load(c.document));
        EXPECT_EQ(!c.ok, log.Contains(wxString::Format("has more than %d attributes; the document is refused", limit),
                                      wxLOG_Error));
    }
    ScopedLogCapture log;
    EXPECT_FALSE(Load("<top>\n<x/>\n" + CrowdedElement(limit + 1) + "</top>"));
    EXPECT_TRUE(log.Contains("an element on line 3 has more than"));
}

// The limit holds in every encoding the reader takes, whatever bytes the characters of the values
// are made of: in UTF-16, U+013C holds the byte of '<'.
TEST_F(TXMLReaderTest, TheAttributeLimitHoldsInEveryEncoding)
{
    constexpr int limit = TXMLReader::kMaxAttributesPerElement;
    const auto crowded = [](int count) {
        std::string text = "<top>\n<x name='~'/>\n<r";
        for (int i = 0; i < count; ++i)
            text += " a" + std::to_string(i) + "='~~'";
        return text + "/></top>";
    };
    for (const ETextEncoding encoding : kTextEncodings) {
        SCOPED_TRACE(EncodingName(encoding));
        {
            ScopedLogCapture log;
            ASSERT_TRUE(Load(EncodedText(crowded(limit), encoding)));
            ASSERT_TRUE(reader.FirstChild());
            EXPECT_EQ(wxString(wxUniChar(static_cast<int>(WideLetter(encoding)))), reader.GetString(XN_name));
            EXPECT_TRUE(log.Entries().empty());
        }
        ScopedLogCapture log;
        EXPECT_FALSE(Load(EncodedText(crowded(limit + 1), encoding)));
        EXPECT_TRUE(log.Contains(
            wxString::Format("an element on line 4 has more than %d attributes; the document is refused", limit),
            wxLOG_Error));
    }
}

// libxml2 reads the encoding an XML declaration names after blanks of any length: the encoding is
// judged, and the limit held in it, however long the declaration. In UTF-7 the attributes' "+AD0-"
// is '='.
TEST_F(TXMLReaderTest, TheEncodingIsJudgedAfterADeclarationOfAnyLength)
{
    constexpr int limit = TXMLReader::kMaxAttributesPerElement;
    const auto document = [](const std::string& blanks, const char* encoding, const char* equals, int count) {
        std::string text = "<?xml" + blanks + "version='1.0'" + blanks + "encoding='" + encoding + "'" + blanks +
                           "?>\n<r";
        for (int i = 0; i < count; ++i)
            text += " a" + std::to_string(i) + equals + "'v'";
        return text + "/>";
    };
    std::string longBlanks;
    for (int i = 0; i < 50000; ++i)
        longBlanks += " \t\r\n";
    struct DeclarationCase { const char* what; std::string blanks; };
    const DeclarationCase cases[] = {
        {"ten spaces", std::string(10, ' ')},
        {"1100 spaces", std::string(1100, ' ')},
        {"200000 blanks of each kind", longBlanks},
    };
    for (const DeclarationCase& c : cases) {
        SCOPED_TRACE(c.what);
        {
            ScopedLogCapture log;
            EXPECT_FALSE(Load(document(c.blanks, "UTF-7", "+AD0-", limit + 1)));
            EXPECT_TRUE(log.Contains("the document is in the encoding 'UTF-7', which is not read; the document is "
                                     "refused",
                                     wxLOG_Error));
        }
        {
            // libxml2's stream breaks off in a declaration that long: only the guard is asked.
            ScopedLogCapture log;
            Load(document(c.blanks, "windows-1252", "=", limit));
            EXPECT_FALSE(log.Contains("the document is refused"));
        }
        ScopedLogCapture log;
        EXPECT_FALSE(Load(document(c.blanks, "windows-1252", "=", limit + 1)));
        EXPECT_TRUE(log.Contains(wxString::Format("has more than %d attributes; the document is refused", limit),
                                 wxLOG_Error));
    }
}

namespace
{

// The UTF-8 text in the encoding iconv knows by the name.
std::string Converted(const std::string& text, const char* encoding)
{
    const iconv_t converter = iconv_open(encoding, "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "no converter to " << encoding;
        return std::string();
    }
    std::string bytes(4 * text.size() + 16, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* out = bytes.data();
    size_t outLeft = bytes.size();
    const size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv(converter, nullptr, nullptr, &out, &outLeft);
    iconv_close(converter);
    EXPECT_NE(static_cast<size_t>(-1), result) << encoding;
    bytes.resize(bytes.size() - outLeft);
    return bytes;
}

// A declaration naming the encoding, then a line end and <Game> with count attributes.
std::string CrowdedGame(const std::string& encoding, int count)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n<Game";
    for (int i = 0; i < count; ++i)
        text += " a" + std::to_string(i) + "=\"v\"";
    return text + "/>";
}

// The text's first characters in UTF-16 behind its byte order mark, the rest in the encoding
// iconv knows by the name: libxml2 reads that many before it switches to the declared encoding.
std::string StartInUTF16(const std::string& text, size_t characters, bool bigEndian, const char* rest)
{
    const std::string head = Converted(text.substr(0, characters), bigEndian ? "UTF-16BE" : "UTF-16LE");
    return (bigEndian ? "\xFE\xFF" : "\xFF\xFE") + head + Converted(text.substr(characters), rest);
}

} // namespace

// Documents in an encoding the guard does not read where the bytes stand, or whose first bytes
// are not in the encoding their declaration names, are refused before libxml2 reads them, naming
// the encoding, however crowded their elements (libxml2 would take minutes over them).
TEST_F(TXMLReaderTest, DocumentsInEncodingsNotReadAreRefusedNamingThem)
{
    const int crowd = TXMLReader::kMaxAttributesPerElement + 1;
    const auto notRead = [](const char* encoding) {
        return wxString::Format("TXMLReader: the document is in the encoding '%s', which is not read; the document "
                                "is refused",
                                encoding);
    };
    const auto disagrees = [](const char* shown, const char* declared) {
        return wxString::Format("TXMLReader: the document's first bytes are in the encoding '%s' but its declaration "
                                "names '%s'; the document is refused",
                                shown, declared);
    };
    const std::string utf7 = CrowdedGame("UTF-7", crowd);
    const std::string ebcdic = CrowdedGame("EBCDIC-US", crowd);
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"EBCDIC-US\"?>";
    struct EncodingCase { const char* what; std::string document; wxString message; };
    const EncodingCase cases[] = {
        {"UTF-8's mark, then UTF-7", "\xEF\xBB\xBF" + utf7.substr(0, utf7.find('\n')) + Converted(utf7.substr(utf7.find('\n')), "UTF-7"),
         notRead("UTF-7")},
        {"UTF-16, then UTF-7", StartInUTF16(utf7, 44, false, "UTF-7"), notRead("UTF-7")},
        {"UTF-16, then ASCII", StartInUTF16(CrowdedGame("US-ASCII", crowd), 44, false, "ASCII"),
         disagrees("UTF-16LE", "US-ASCII")},
        {"UTF-16, then EBCDIC", StartInUTF16(ebcdic, 44, false, "CP037"), notRead("EBCDIC-US")},
        {"UTF-16 big-endian, then EBCDIC", StartInUTF16(ebcdic, 44, true, "CP037"), notRead("EBCDIC-US")},
        {"UTF-16, then Shift_JIS", StartInUTF16(CrowdedGame("Shift_JIS", crowd), 44, false, "SHIFT_JIS"),
         notRead("Shift_JIS")},
        {"an ASCII declaration, then EBCDIC", declaration + Converted(ebcdic.substr(declaration.size()), "CP037"),
         notRead("EBCDIC-US")},
        {"EBCDIC throughout", Converted(CrowdedGame("ibm-037", crowd), "CP037"), notRead("EBCDIC")},
        {"UCS-4", Converted(CrowdedGame("UCS-4", crowd), "UCS-4LE"), notRead("UCS-4")},
        {"UCS-4 big-endian", Converted(CrowdedGame("ISO-10646-UCS-4", crowd), "UCS-4BE"), notRead("UCS-4")},
        {"UTF-32 by name", CrowdedGame("utf-32", crowd), notRead("utf-32")},
        {"ISO-2022-JP", CrowdedGame("ISO-2022-JP", crowd), notRead("ISO-2022-JP")},
        {"an unknown name", CrowdedGame("x-unknown", crowd), notRead("x-unknown")},
        {"UTF-8's mark, then Latin-1", "\xEF\xBB\xBF" + CrowdedGame("ISO-8859-1", crowd), disagrees("UTF-8", "ISO-8859-1")},
        {"UTF-8's mark, then UTF-16", "\xEF\xBB\xBF" + CrowdedGame("UTF-16", crowd), disagrees("UTF-8", "UTF-16")},
        {"an ASCII start naming UTF-16", CrowdedGame("UTF-16", crowd), disagrees("UTF-8", "UTF-16")},
        {"an ASCII start naming UTF-16LE", CrowdedGame("utf-16le", crowd), disagrees("UTF-8", "utf-16le")},
        {"UTF-16 naming the other byte order", Converted(CrowdedGame("UTF-16BE", crowd), "UTF-16LE"),
         disagrees("UTF-16LE", "UTF-16BE")},
        {"UTF-16 naming UTF-7", "\xFE\xFF" + Converted(CrowdedGame("UTF-7", crowd), "UTF-16BE"), notRead("UTF-7")},
        {"UTF-16, then Latin-1 by another name", StartInUTF16(CrowdedGame("latin-1", crowd), 44, false, "ISO-8859-1"),
         disagrees("UTF-16LE", "latin-1")},
        {"UTF-16 big-endian naming ASCII by another name", "\xFE\xFF" + Converted(CrowdedGame("us", crowd), "UTF-16BE"),
         disagrees("UTF-16BE", "us")},
        // libxml2 switches from UTF-8 to the encoding named after its byte order mark.
        {"UTF-8's mark, then latin-1", "\xEF\xBB\xBF" + CrowdedGame("latin-1", crowd), disagrees("UTF-8", "latin-1")},
        {"UTF-8's mark, then L1", "\xEF\xBB\xBF" + CrowdedGame("L1", crowd), disagrees("UTF-8", "L1")},
        {"UTF-8's mark, then ISO-LATIN-1", "\xEF\xBB\xBF" + CrowdedGame("ISO-LATIN-1", crowd),
         disagrees("UTF-8", "ISO-LATIN-1")},
        {"UTF-8's mark, then ANSI_X3.4-1968", "\xEF\xBB\xBF" + CrowdedGame("ANSI_X3.4-1968", crowd),
         disagrees("UTF-8", "ANSI_X3.4-1968")},
        {"UTF-8's mark, then us", "\xEF\xBB\xBF" + CrowdedGame("us", crowd), disagrees("UTF-8", "us")},
        // Other 8-bit and multi-byte encodings, also by names like those read, and ASCII by a name
        // not on the list.
        {"ISO-8859-2 as L2", CrowdedGame("L2", crowd), notRead("L2")},
        {"ISO-8859-2 as latin-2", CrowdedGame("latin-2", crowd), notRead("latin-2")},
        {"ISO-8859-15", CrowdedGame("ISO-8859-15", crowd), notRead("ISO-8859-15")},
        {"IBM850", CrowdedGame("IBM850", crowd), notRead("IBM850")},
        {"KOI8-R", CrowdedGame("KOI8-R", crowd), notRead("KOI8-R")},
        {"windows-1251", CrowdedGame("windows-1251", crowd), notRead("windows-1251")},
        {"EUC-JP", CrowdedGame("EUC-JP", crowd), notRead("EUC-JP")},
        {"GB18030", CrowdedGame("GB18030", crowd), notRead("GB18030")},
        {"US-ASCII as IBM367", CrowdedGame("IBM367", crowd), notRead("IBM367")},
    };
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedLogCapture log;
        EXPECT_FALSE(Load(c.document));
        EXPECT_EQ(std::vector<std::string>{std::string(c.message.utf8_str())}, log.Texts());
        EXPECT_TRUE(log.Contains(c.message, wxLOG_Error));
    }
}

namespace
{

// Every character from U+0080 to U+00FF in UTF-8: what an 8-bit encoding holds beyond ASCII.
std::string EveryLatin1Letter()
{
    std::string letters;
    for (int c = 0x80; c <= 0xFF; ++c) {
        letters += static_cast<char>(0xC0 | (c >> 6));
        letters += static_cast<char>(0x80 | (c & 0x3F));
    }
    return letters;
}

// Every printable ASCII character an attribute value in single quotes holds as it is.
std::string EveryASCIICharacter()
{
    std::string characters;
    for (char c = ' '; c <= '~'; ++c)
        if (c != '\'' && c != '<' && c != '&')
            characters += c;
    return characters;
}

} // namespace

// Every name of an encoding the guard reads, in the bytes it names, with and without a byte order
// mark where one is allowed: libxml2 reads it as it reads the same document in UTF-8, its letters
// beyond ASCII included (all of Latin-1's and ASCII's by each of their names), the reader, which
// tells libxml2 the encoding whatever the declaration names it, reads it so, and the limit holds
// in it. Among them what ordinary tools write: UTF-16 whose declaration still names UTF-8 (a text
// editor's "Unicode"), and Latin-1 and ASCII by their other registered names (Python's "latin-1",
// the C locale's "ANSI_X3.4-1968").
TEST_F(TXMLReaderTest, EveryEncodingReadIsReadWithItsLimit)
{
    constexpr int limit = TXMLReader::kMaxAttributesPerElement;
    enum EForm { eBytes, eUTF8Mark, eUTF16LE, eUTF16LEMark, eUTF16BE, eUTF16BEMark };
    struct ReadCase { const char* declaration; EForm form; const char* converter; std::string letters; };
    const std::string latin1 = EveryLatin1Letter();
    const std::string ascii = EveryASCIICharacter();
    const ReadCase cases[] = {
        {"", eBytes, "UTF-8", "\xC3\xA4"},
        {"<?xml version='1.0'?>", eBytes, "UTF-8", "\xC3\xA4"},
        {"<?xml version='1.0' encoding='utf-8'?>", eBytes, "UTF-8", "\xE2\x82\xAC"},
        {"<?xml version='1.0' encoding='UTF8'?>", eBytes, "UTF-8", "\xC3\xA4"},
        {"", eUTF8Mark, "UTF-8", "\xC3\xA4"},
        {"<?xml version='1.0' encoding='UTF-8'?>", eUTF8Mark, "UTF-8", "\xC3\xA4"},
        {"<?xml version='1.0'?>", eUTF16LE, "UTF-16LE", "\xC4\xBC"},
        {"<?xml version='1.0' encoding='UTF-16LE'?>", eUTF16LE, "UTF-16LE", "\xC4\xBC"},
        {"<?xml version='1.0' encoding='utf16'?>", eUTF16LEMark, "UTF-16LE", "\xC4\xBC"},
        {"", eUTF16LEMark, "UTF-16LE", "\xC4\xBC"},
        {"<?xml version='1.0' encoding='UTF-16BE'?>", eUTF16BEMark, "UTF-16BE", "\xC4\xBC"},
        {"<?xml version='1.0' encoding='UTF-16'?>", eUTF16BEMark, "UTF-16BE", "\xF0\x9F\x98\x80"},
        // libxml2 keeps reading UTF-16 after a declaration of UTF-8.
        {"<?xml version='1.0' encoding='UTF-8'?>", eUTF16LEMark, "UTF-16LE", "\xC4\xBC\xF0\x9F\x98\x80" + latin1},
        {"<?xml version='1.0' encoding='utf8'?>", eUTF16LE, "UTF-16LE", "\xE2\x82\xAC\xC4\xBC"},
        {"<?xml version='1.0' encoding='utf-8'?>", eUTF16BE, "UTF-16BE", "\xC4\xBC\xF0\x9F\x98\x80"},
        {"<?xml version='1.0' encoding='UTF8'?>", eUTF16BEMark, "UTF-16BE", "\xE2\x82\xAC" + latin1},
        {"<?xml version='1.0' encoding='ISO-8859-1'?>", eBytes, "ISO-8859-1", latin1},
        {"<?xml version='1.0' encoding='iso_8859-1'?>", eBytes, "ISO-8859-1", latin1},
        {"<?xml version='1.0' encoding='ISO8859-1'?>", eBytes, "ISO-8859-1", latin1},
        {"<?xml version='1.0' encoding='latin1'?>", eBytes, "ISO-8859-1", latin1},
        {"<?xml version='1.0' encoding='latin-1'?>", eBytes, "ISO-8859-1", latin1},
        {"<?xml version='1.0' encoding='L1'?>", eBytes, "ISO-8859-1", latin1},
        {"<?xml version='1.0' encoding='IBM819'?>", eBytes, "ISO-8859-1", latin1},
        {"<?xml version='1.0' encoding='cp819'?>", eBytes, "ISO-8859-1", latin1},
        {"<?xml version='1.0' encoding='ISO-IR-100'?>", eBytes, "ISO-8859-1", latin1},
        {"<?xml version='1.0' encoding='csISOLatin1'?>", eBytes, "ISO-8859-1", latin1},
        {"<?xml version='1.0' encoding='ISO-LATIN-1'?>", eBytes, "ISO-8859-1", latin1},
        {"<?xml version='1.0' encoding='US-ASCII'?>", eBytes, "ASCII", ascii},
        {"<?xml version='1.0' encoding='ascii'?>", eBytes, "ASCII", ascii},
        {"<?xml version='1.0' encoding='ANSI_X3.4-1968'?>", eBytes, "ASCII", ascii},
        {"<?xml version='1.0' encoding='ISO646-US'?>", eBytes, "ASCII", ascii},
        {"<?xml version='1.0' encoding='us'?>", eBytes, "ASCII", ascii},
        {"<?xml version='1.0' encoding='windows-1252'?>", eBytes, "WINDOWS-1252", "\xE2\x82\xAC"},
        {"<?xml version='1.0' encoding='CP1252'?>", eBytes, "WINDOWS-1252", "\xC5\xA0"},
    };
    const auto body = [](const ReadCase& c, int count) {
        std::string text = "<top>\n<x name='" + c.letters + "'/>\n<r";
        for (int i = 0; i < count; ++i)
            text += " a" + std::to_string(i) + "='v'";
        return text + "/></top>";
    };
    const auto document = [&body](const ReadCase& c, int count) {
        const std::string bytes = Converted(c.declaration + body(c, count), c.converter);
        switch (c.form) {
        case eUTF8Mark: return "\xEF\xBB\xBF" + bytes;
        case eUTF16LEMark: return "\xFF\xFE" + bytes;
        case eUTF16BEMark: return "\xFE\xFF" + bytes;
        case eBytes:
        case eUTF16LE:
        case eUTF16BE: break;
        }
        return bytes;
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(std::string(c.declaration) + " " + c.converter + " form " + std::to_string(c.form));
        {
            // libxml2's own tree of the document and of its twin in UTF-8.
            const std::string bytes = document(c, limit);
            TTreeCursor tree(bytes);
            TTreeCursor twin("<?xml version='1.0' encoding='UTF-8'?>" + body(c, limit));
            ASSERT_TRUE(tree.Parsed());
            ASSERT_TRUE(tree.FirstChild());
            ASSERT_TRUE(twin.FirstChild());
            EXPECT_EQ(twin.Attribute("name"), tree.Attribute("name"));
            ASSERT_TRUE(tree.NextSibling());
            EXPECT_EQ("v", tree.Attribute("a" + std::to_string(limit - 1)));
            ScopedLogCapture log;
            ASSERT_TRUE(Load(bytes));
            ASSERT_TRUE(reader.FirstChild());
            EXPECT_EQ(twin.Attribute("name"), std::string(reader.GetString(XN_name).utf8_str()));
            EXPECT_EQ(wxString::FromUTF8(c.letters), reader.GetString(XN_name));
            EXPECT_TRUE(log.Entries().empty());
        }
        ScopedLogCapture log;
        EXPECT_FALSE(Load(document(c, limit + 1)));
        EXPECT_TRUE(log.Contains(
            wxString::Format("an element on line 3 has more than %d attributes; the document is refused", limit),
            wxLOG_Error));
    }
}

TEST_F(TXMLReaderTest, LoadFromStringAndLoadingAgain)
{
    ASSERT_TRUE(reader.LoadFromString(wxString::FromUTF8("<r name='\xC3\xA4'/>")));
    EXPECT_EQ(wxString::FromUTF8("\xC3\xA4"), reader.GetAttribute(XN_name, wxString()).GetString());
    ASSERT_TRUE(reader.LoadFromString("<point x='1'/>"));
    EXPECT_TRUE(reader.IsName(XN_point));
    reader.Close();
    EXPECT_FALSE(reader.FirstChild());
    EXPECT_FALSE(reader.IsName(XN_point));
}

TEST_F(TXMLReaderTest, PathListsResolveAgainstTheDocumentFolder)
{
    TempFolder folder;
    const std::filesystem::path documentPath = folder.path / "doc.xml";
    std::ofstream(documentPath) << "<standing><path path='pics\\a.png'/><path/></standing>";
    TXMLReader fileReader;
    ASSERT_TRUE(fileReader.OpenRead(wxFileName(documentPath.string())));
    ASSERT_TRUE(fileReader.Load());
    TPathList paths;
    ASSERT_TRUE(fileReader.ReadPathList(XN_standing, paths));
    ASSERT_EQ(2u, paths.size());
    EXPECT_EQ((folder.path / "pics" / "a.png").string(), paths[0].GetFullPath());
    EXPECT_EQ(folder.path.string() + "/", paths[1].GetFullPath());

    ASSERT_TRUE(Load("<standing><path path='pics\\b.png'/></standing>"));
    ASSERT_TRUE(reader.ReadPathList(XN_standing, paths));
    ASSERT_EQ(1u, paths.size());
    wxFileName expected("pics/b.png");
    expected.MakeAbsolute();
    EXPECT_EQ(expected.GetFullPath(), paths[0].GetFullPath());
}

namespace
{

std::string AttributeOf(const TXMLReader& reader, int name)
{
    return reader.HasAttribute(name) ? std::string(reader.GetAttribute(name, wxString()).GetString().utf8_str()) : "-";
}

// Takes the steps of the walk with the tree and the reader alike: F first child, N next sibling,
// P parent, R rewind. Each step must answer alike and land on the same name and attributes.
void WalkAlongside(TTreeCursor& tree, TXMLReader& reader, const char* walk)
{
    for (const char* step = walk; *step; ++step) {
        SCOPED_TRACE(std::string("step ") + *step + " at " + std::to_string(step - walk));
        switch (*step) {
        case 'F': EXPECT_EQ(tree.FirstChild(), reader.FirstChild()); break;
        case 'N': EXPECT_EQ(tree.NextSibling(), reader.NextSibling()); break;
        case 'P': EXPECT_EQ(tree.ToParent(), reader.ToParent()); break;
        default: tree.Rewind(); reader.Rewind(); break;
        }
        ASSERT_EQ(tree.Name(), reader.GetName());
        for (const int name : {XN_x, XN_y, XN_name, XN_top, XN_left})
            EXPECT_EQ(tree.Attribute(GetXMLNameUTF8(name)), AttributeOf(reader, name)) << GetXMLNameUTF8(name);
    }
}

} // namespace

// Whatever way a caller walks, forwards or back into elements already passed, the reader's cursor
// lands where a cursor over the whole tree lands, with the same name and attributes.
TEST_F(TXMLReaderTest, EveryWalkEndsWhereATreeWalkEnds)
{
    const std::string documents[] = {
        "<r x='1'><point x='2' y='3'/><rect top='1'>text<cutting left='4'/><!-- c --><a/></rect>"
        "<b><c><d name='deep'/></c><e/></b><f></f><g y='&amp;&lt;'>  </g></r>",
        "<?xml version='1.0'?><!DOCTYPE r [<!ENTITY e 'x'><!ENTITY m 'x<a/>y'>]><!-- before --><r name='n&e;m'>&m;<a x='1'/>"
        "<?pi here?><a x='2'><a x='3'/></a></r><!-- after -->",
        "<r/>",
        "<r>\n  <a>\n    <b/>\n  </a>\n</r>\n",
    };
    // F first child, N next sibling, P parent, R rewind; each sequence is run from the root.
    const char* walks[] = {"FNNNNNNPN", "FFNPNFFPPNFNNPFR", "NFPPFFFNNPPFNFR", "FNPFNNNPFFPFF", "RFNFNPNFFNPR"};
    for (const std::string& document : documents) {
        for (const char* walk : walks) {
            SCOPED_TRACE(document + " / " + walk);
            TTreeCursor tree(document);
            ASSERT_TRUE(tree.Parsed());
            ASSERT_TRUE(Load(document));
            WalkAlongside(tree, reader, walk);
            EXPECT_FALSE(reader.HasFailed());
        }
    }
}

namespace
{

// The whole literal, zero bytes included.
template <size_t N>
std::string Bytes(const char (&text)[N])
{
    return std::string(text, N - 1);
}

// Documents libxml2 takes or refuses in many ways.
const std::string kDocumentsToJudge[] = {
    "<r/>", "<r/>trailing", "<r/><r/>", "<r><a></r>", "<r>", "<?xml version='1.0'?>", "   ", "<r>&u;</r>",
    "<!DOCTYPE r [<!ENTITY e 'x'>]><r>&e;</r>", "<!DOCTYPE r [<!ENTITY e '<a/>'>]><r>&e;</r>",
    "<!DOCTYPE r [<!ENTITY e '<a>'>]><r>&e;</r>", "<!DOCTYPE r [<!ENTITY e '<a>'>]><r/>", "<p:r/>",
    "<r xmlns:p=''/>", "<r a='1' a='2'/>", "<r a='<'/>", "<r>\xC3\x28</r>", "<r>&#0;</r>",
    "<?xml version='1.0' encoding='ISO-8859-1'?><r a='\xE4'/>", "\xEF\xBB\xBF<r/>", "<r/><!-- end --><?pi?>",
    "<r><![CDATA[<a>]]></r>", "<r><!-- -- --></r>", "<r a='1'b='2'/>", "<1r/>", "<r>]]></r>",
    "<!DOCTYPE r SYSTEM 'missing.dtd'><r/>", "<!DOCTYPE r [<!ATTLIST r a CDATA #REQUIRED>]><r/>",
    // A zero byte ends the document: after the root it is taken, anywhere before the root's end
    // it is refused.
    Bytes("<r/>\0"), "<r><a/></r>\r\n" + std::string(4096, '\0'), Bytes("<r/>\0\0<a/>trailing"),
    Bytes("<r/><!-- c -->\0"), Bytes("<r>\0</r>"), Bytes("<r a='\0'/>"),
    Bytes("\0<r/>"), Bytes("<?xml version='1.0'?>\0<r/>"),
    // Zero bytes inside the characters of an encoding of two bytes a character.
    Bytes("\xFF\xFE<\0r\0>\0<\0a\0/\0>\0<\0/\0r\0>\0"), Bytes("<\0r\0/\0>\0"),
    // A zero character in UTF-16: after the root it is taken as in UTF-8, with what follows it.
    Bytes("\xFF\xFE<\0r\0/\0>\0\0\0"), Bytes("\xFE\xFF\0<\0r\0/\0>\0\0"),
    Bytes("\xFF\xFE<\0r\0/\0>\0\0\0<\0a\0/\0>\0t\0"), Bytes("\xFF\xFE<\0r\0>\0\0\0<\0/\0r\0>\0"),
    Bytes("\xFF\xFE<\0r\0>\0\0\x01<\0/\0r\0>\0\0\0"),
    // A character the decoder does not decode ends the document likewise: a first half of a
    // surrogate pair without its second half, a byte beyond ASCII in ASCII, one windows-1252 leaves
    // undefined.
    Bytes("\xFF\xFE<\0r\0/\0>\0\0\xD8\0\xD8x\0"), Bytes("\xFE\xFF\0<\0r\0/\0>\xD8\0\0<\0a\0/\0>"),
    Bytes("\xFF\xFE<\0r\0>\0\0\xD8\0\xD8<\0/\0r\0>\0"),
    "<?xml version='1.0' encoding='US-ASCII'?><r/>\x80trailing", "<?xml version='1.0' encoding='ascii'?><r>\x80</r>",
    "<?xml version='1.0' encoding='windows-1252'?><r a='\x80'/>\x81<r/>",
    "<?xml version='1.0' encoding='windows-1252'?><r>\x9D</r>",
    "<?xml version='1.0' encoding='us'?><r/>\x80trailing", "<?xml version='1.0' encoding='ANSI_X3.4-1968'?><r>\xFF</r>",
    "<?xml version='1.0' encoding='ISO646-US'?><r a='\xC3\xA4'/>",
    // Every byte from 0x80 on is a character in Latin-1.
    "<?xml version='1.0' encoding='latin-1'?><r a='\x80\xFF'/>\x81", "<?xml version='1.0' encoding='L1'?><r>\x9D</r>",
    // UTF-16 declared UTF-8: a zero character and a lone first half of a pair, after the root and in it.
    Converted("<?xml version='1.0' encoding='UTF-8'?><r/>", "UTF-16LE") + Bytes("\0\0<\0a\0/\0>\0"),
    "\xFE\xFF" + Converted("<?xml version='1.0' encoding='utf8'?><r/>", "UTF-16BE") + Bytes("\xD8\0\0<\0a\0/\0>"),
    "\xFF\xFE" + Converted("<?xml version='1.0' encoding='UTF-8'?><r>", "UTF-16LE") + Bytes("\0\xD8<\0/\0r\0>\0"),
};

} // namespace

// The reader takes and refuses exactly the documents libxml2's tree parse takes and refuses.
TEST_F(TXMLReaderTest, RefusesWhatATreeParseRefuses)
{
    for (const std::string& document : kDocumentsToJudge) {
        SCOPED_TRACE(document);
        wxLogNull quiet;
        const TTreeCursor tree(document);
        ASSERT_EQ(tree.Parsed(), Load(document));
        if (!tree.Parsed())
            continue;
        // What was taken is read to its end without a break.
        while (reader.FirstChild() || reader.NextSibling()) {
        }
        EXPECT_FALSE(reader.HasFailed());
    }
}

namespace
{

// Many elements around a fault deep inside them: the stream reads far before it meets the fault.
std::string LongDocument(const std::string& middle, const std::string& end = "</r>")
{
    std::string half;
    for (int i = 0; i < 400; ++i)
        half += "<a x='" + std::to_string(i) + "'><b/></a>\n";
    return "<r>\n" + half + middle + half + end;
}

// Every element of the document in document order, as far as the cursor gets.
void WalkAll(TXMLReader& reader)
{
    if (reader.FirstChild()) {
        do
            WalkAll(reader);
        while (reader.NextSibling());
        reader.ToParent();
    }
}

// The messages logged, one text each.
std::vector<wxString> Texts(const ScopedLogCapture& log)
{
    std::vector<wxString> texts;
    for (const ScopedLogCapture::Entry& entry : log.Entries())
        texts.push_back(entry.text);
    return texts;
}

} // namespace

// A document checked as it is read is judged as a check on loading judges it, when it is read to
// its end however far the cursor went: the same answer and the same message, line and text.
TEST_F(TXMLReaderTest, ADocumentCheckedAsItIsReadIsJudgedAsOnLoading)
{
    std::vector<std::string> documents(std::begin(kDocumentsToJudge), std::end(kDocumentsToJudge));
    const std::string late[] = {
        LongDocument("<c>\x01</c>"),          // a character XML does not allow
        LongDocument("<c x='1' x='2'/>"),      // an attribute twice
        LongDocument("<c></d>"),               // an end tag of another element
        LongDocument("<c>&undefined;</c>"),    // an entity never declared
        LongDocument("", "</r"),               // a broken end tag of the root
        LongDocument("", "</q>"),              // the root's end tag misnamed
        LongDocument("", ""),                  // cut off before the root's end
        LongDocument("", "</r>trailing"),      // text after the root
        LongDocument("", "</r><r/>"),          // a second root
        LongDocument("", "</r><!-- c --><?pi?>"),
        LongDocument("", Bytes("</r>\0")),   // a zero byte after the root
        LongDocument("", "</r>\r\n" + std::string(4096, '\0')),
        LongDocument("", Bytes("</r>\0</r><r/>trailing")), // and what follows it
        LongDocument(Bytes("<c>\0</c>")),    // a zero byte inside
        // A zero character after the root in UTF-16.
        EncodedText(LongDocument("", Bytes("</r>\0")), ETextEncoding::eUTF16LE),
        EncodedText(LongDocument("", Bytes("</r>\0</r><r/>trailing")), ETextEncoding::eUTF16BE),
    };
    documents.insert(documents.end(), std::begin(late), std::end(late));
    for (const std::string& text : documents) {
        for (const int steps : {0, 1, 100000}) {
            SCOPED_TRACE(text.substr(0, 40) + " ... " + text.substr(text.size() > 20 ? text.size() - 20 : 0));
            SCOPED_TRACE(steps);
            std::vector<wxString> expected;
            bool whole = false;
            {
                ScopedLogCapture log;
                whole = Load(text);
                expected = Texts(log);
            }
            ScopedLogCapture log;
            TXMLReader streamed;
            const bool loaded = streamed.LoadFromBytes(text.data(), text.size(), TXMLReader::ECheck::eAsRead);
            if (!loaded) {
                // A fault before the root element fails the load as on loading.
                EXPECT_FALSE(whole);
                EXPECT_EQ(expected, Texts(log));
                continue;
            }
            EXPECT_TRUE(log.Entries().empty());
            // Partly read, or read as far as the cursor gets.
            if (steps == 1)
                streamed.FirstChild();
            else if (steps > 1)
                WalkAll(streamed);
            EXPECT_TRUE(log.Entries().empty()) << "a fault met on the way is kept until asked for";
            EXPECT_EQ(whole, streamed.ReadToEnd());
            EXPECT_EQ(whole, streamed.ReadToEnd()) << "asked again";
            streamed.LogFault();
            EXPECT_EQ(expected, Texts(log));
        }
    }
}

// Read to its end, the reader is on the root again and reads any element once more.
TEST_F(TXMLReaderTest, ReadToEndLeavesTheCursorOnTheRoot)
{
    const std::string text = LongDocument("<c x='7'><d/></c>");
    ASSERT_TRUE(reader.LoadFromBytes(text.data(), text.size(), TXMLReader::ECheck::eAsRead));
    ASSERT_TRUE(reader.FirstChild());
    ASSERT_TRUE(reader.FirstChild());
    ASSERT_TRUE(reader.ReadToEnd());
    EXPECT_EQ(std::make_pair(0, 0), reader.GetPosition());
    EXPECT_FALSE(reader.NextSibling());
    ASSERT_TRUE(reader.FirstChild());
    for (int i = 0; i < 400; ++i)
        ASSERT_TRUE(reader.NextSibling());
    EXPECT_EQ("c", reader.GetName());
    EXPECT_EQ(7, reader.GetInt(XN_x, -1));
    ASSERT_TRUE(reader.FirstChild());
    EXPECT_EQ("d", reader.GetName());
    EXPECT_FALSE(reader.HasFailed());
}

namespace
{

// Documents whose top-level elements are passed over from the first on: markup that hides tags
// from a plain search or looks like them (comments, CDATA sections, instructions, '>' and '/>'
// quoted in values, references), namespaces declared on the root, a byte order mark, declarations.
const std::string kPassable[] = {
    "<r><point x='0'/><rect x='1'>t<!-- <point x='9'/> --></rect><point x='2' name='a>b/>'/>"
    "<rect x='3'><point/></rect>\n<point x=\"4\" name=\"it's > 3\"/></r>",
    "\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?>\n<!-- <rect> --><?pi <point x='9'>?>"
    "<r xmlns:p='urn:p' p:x='5'><point x='0'><![CDATA[</point><point x='9'>]]></point>"
    "<rect x='1' p:y='2'><p:rect/><rect><rect/></rect></rect><?pi </r>?>text &amp; &#60;point/&#62;"
    "<point x='2'></point ><rect\n x = '3' /><point y=\"'\"/></r>",
};

// The same in UTF-16, in both byte orders: the first of them, and one whose letters beyond ASCII
// (U+013C, '~') hold the byte of '<'; the first also as a text editor saves it as "Unicode", its
// declaration still naming UTF-8, with a byte order mark and without. And the first in UTF-8
// named by the other name libxml2 reads it by.
std::vector<std::string> PassableDocuments()
{
    std::vector<std::string> documents(std::begin(kPassable), std::end(kPassable));
    for (const ETextEncoding encoding : {ETextEncoding::eUTF16LE, ETextEncoding::eUTF16BE}) {
        documents.push_back(EncodedText(kPassable[0], encoding));
        documents.push_back(EncodedText("<r><point x='0' name='~~'/>~~<rect x='1'>~<rect/></rect><point x='2'/>"
                                        "<!--~--><rect x='3' name=\"~'\"/><point x='4'/></r>",
                                        encoding));
        documents.push_back(EncodedText(kPassable[0], encoding, "UTF-8"));
        documents.push_back(EncodedText(kPassable[0], encoding, "utf8").substr(2));
    }
    documents.push_back(EncodedText(kPassable[0], ETextEncoding::eUTF8, "UTF8"));
    return documents;
}

} // namespace

// Passing over top-level elements lands where walking over them lands, and the walk goes on
// from there as from any place, back into the elements passed over too.
TEST_F(TXMLReaderTest, PassingSiblingsLandsWhereWalkingLands)
{
    for (const std::string& text : PassableDocuments()) {
        for (const TXMLReader::ECheck check : {TXMLReader::ECheck::eWhole, TXMLReader::ECheck::eAsRead}) {
            for (int count = 1; count <= 4; ++count) {
                SCOPED_TRACE(text + " / " + std::to_string(count));
                TTreeCursor tree(text);
                ASSERT_TRUE(tree.Parsed());
                ASSERT_TRUE(tree.FirstChild());
                std::vector<int> names;
                for (int i = 0; i < count; ++i) {
                    ASSERT_TRUE(tree.NextSibling());
                    names.push_back(FindXMLName(tree.Name()));
                }
                document = text;
                ASSERT_TRUE(reader.LoadFromBytes(document.data(), document.size(), check));
                ASSERT_TRUE(reader.FirstChild());
                ASSERT_TRUE(reader.PassSiblings(names));
                EXPECT_EQ(std::make_pair(1, count), reader.GetPosition());
                WalkAlongside(tree, reader, "NFNPPFNNFPN");
                EXPECT_TRUE(reader.ReadToEnd());
                EXPECT_FALSE(reader.HasFailed());
            }
        }
    }
}

// Where the bytes alone do not show the elements, or they are not the named ones, nothing is
// passed over: the cursor stays, and a walk goes on from there.
TEST_F(TXMLReaderTest, PassingSiblingsLeavesTheCursorWhereTheBytesDoNotShowThem)
{
    struct Case
    {
        const char* what;
        std::string text;
        std::vector<int> names;
    };
    const std::string plain = "<r><point x='0'/><rect x='1'/><point x='2'/></r>";
    const Case cases[] = {
        {"a document type", "<!DOCTYPE r [<!ENTITY e 'x'>]><r><point x='0'/><rect x='&e;1'/><point x='2'/></r>",
         {XN_rect, XN_point}},
        {"another encoding", "<?xml version='1.0' encoding='ISO-8859-1'?><r><point x='0'/><rect x='\xE4'/></r>",
         {XN_rect}},
        {"a prefix", "<r xmlns:p='urn:p'><point x='0'/><p:rect x='1'/><point x='2'/></r>", {XN_rect, XN_point}},
        {"other names", plain, {XN_point, XN_point}},
        {"fewer elements", plain, {XN_rect, XN_point, XN_point}},
        {"no names", plain, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTreeCursor tree(c.text);
        ASSERT_TRUE(tree.Parsed());
        ASSERT_TRUE(tree.FirstChild());
        ASSERT_TRUE(Load(c.text));
        ASSERT_TRUE(reader.FirstChild());
        EXPECT_FALSE(reader.PassSiblings(c.names));
        EXPECT_EQ(std::make_pair(1, 0), reader.GetPosition());
        WalkAlongside(tree, reader, "NFNPN");
        EXPECT_FALSE(reader.HasFailed());
    }
    // Only top-level elements are passed over.
    ASSERT_TRUE(Load("<r><rect><point/><point x='1'/></rect><point/></r>"));
    EXPECT_FALSE(reader.PassSiblings({XN_rect}));
    ASSERT_TRUE(reader.FirstChild());
    ASSERT_TRUE(reader.FirstChild());
    EXPECT_FALSE(reader.PassSiblings({XN_point}));
    EXPECT_EQ(std::make_pair(2, 0), reader.GetPosition());
}

// A fault inside the elements passed over, or after them, is found when the document is read to
// its end, and told as a check on loading tells it.
TEST_F(TXMLReaderTest, AFaultPassedOverIsStillFound)
{
    // Elements long enough that the stream does not read ahead as far as the fault.
    std::string points;
    for (int i = 0; i < 400; ++i)
        points += "<point/>\n";
    const std::string first = "<r><point x='0'>" + points + "</point>";
    const std::string texts[] = {
        first + "<rect>\x01</rect><point x='2'/></r>",
        first + "<rect x='1' x='1'/><point x='2'/></r>",
        first + "<rect><point></other></rect><point x='2'/></r>",
        first + "<rect/><point x='2'>" + points + "</point>\x01</r>",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        std::vector<wxString> expected;
        {
            ScopedLogCapture log;
            ASSERT_FALSE(Load(text));
            expected = Texts(log);
        }
        ScopedLogCapture log;
        TXMLReader streamed;
        ASSERT_TRUE(streamed.LoadFromBytes(text.data(), text.size(), TXMLReader::ECheck::eAsRead));
        ASSERT_TRUE(streamed.FirstChild());
        ASSERT_TRUE(streamed.PassSiblings({XN_rect, XN_point}));
        EXPECT_EQ(2, streamed.GetInt(XN_x, -1));
        streamed.NextSibling();
        EXPECT_FALSE(streamed.ReadToEnd());
        streamed.LogFault();
        EXPECT_EQ(expected, Texts(log));
    }
}

namespace
{

// libxml2's allocations, counted while one test reads: bytes in use and the most at one time.
// Blocks are measured by the allocator itself, so blocks allocated before or freed after count right.
struct TLibxmlMemoryMeter
{
    TLibxmlMemoryMeter()
    {
        xmlMemGet(&free, &allocate, &reallocate, &duplicate);
        xmlMemSetup(Free, Allocate, Reallocate, Duplicate);
        inUse = 0;
        peak = 0;
    }
    ~TLibxmlMemoryMeter() { xmlMemSetup(free, allocate, reallocate, duplicate); }

    static void Count(long long change)
    {
        inUse += change;
        peak = std::max(peak, inUse);
    }
    static void Free(void* block)
    {
        Count(-static_cast<long long>(malloc_usable_size(block)));
        std::free(block);
    }
    static void* Allocate(size_t size)
    {
        void* block = std::malloc(size);
        Count(static_cast<long long>(malloc_usable_size(block)));
        return block;
    }
    static void* Reallocate(void* block, size_t size)
    {
        Count(-static_cast<long long>(malloc_usable_size(block)));
        void* moved = std::realloc(block, size);
        Count(static_cast<long long>(malloc_usable_size(moved ? moved : block)));
        return moved;
    }
    static char* Duplicate(const char* text)
    {
        char* copy = static_cast<char*>(Allocate(std::strlen(text) + 1));
        std::strcpy(copy, text);
        return copy;
    }

    xmlFreeFunc free;
    xmlMallocFunc allocate;
    xmlReallocFunc reallocate;
    xmlStrdupFunc duplicate;
    static inline long long inUse = 0;
    static inline long long peak = 0;
};

} // namespace

// Reading a document never holds it as a tree: libxml2's memory stays small, whatever the size of
// the document, while every element and attribute is read.
TEST_F(TXMLReaderTest, ReadingHoldsNoTreeOfTheDocument)
{
    std::string document = "<r>";
    for (int i = 0; i < 20000; ++i)
        document += "<point name='point number " + std::to_string(i) + "' x='" + std::to_string(i) +
                    "' y='7'><rect top='1' left='2'/><rect top='3' left='4'/></point>";
    document += "</r>";
    ASSERT_GT(document.size(), 2'000'000u);

    long long sum = 0;
    int elements = 0;
    {
        const TLibxmlMemoryMeter meter;
        ASSERT_TRUE(Load(document));
        ASSERT_TRUE(reader.FirstChild());
        do {
            sum += reader.ReadPoint().x;
            TRectList rects;
            reader.FirstChild();
            do {
                rects.push_back(reader.ReadRect());
                ++elements;
            } while (reader.NextSibling());
            reader.ToParent();
            ++elements;
        } while (reader.NextSibling());
        EXPECT_LT(TLibxmlMemoryMeter::peak, static_cast<long long>(document.size() / 20))
            << "libxml2 held " << TLibxmlMemoryMeter::peak << " bytes for a document of " << document.size();
    }
    EXPECT_EQ(60000, elements);
    EXPECT_EQ(20000LL * 19999 / 2, sum);
}
