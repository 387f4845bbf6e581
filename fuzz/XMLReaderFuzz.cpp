// Fuzz target: reads arbitrary bytes as an XML document, then walks every element, reading every
// attribute in every value kind and every element form, point, rectangle, sprite and list. The
// reader must take only what libxml2's tree parse takes, and read all of it without a break. The
// same bytes checked as they are read must be judged as the check on loading judges them, also
// when top-level elements were passed over unread, which must land where walking lands.
#include "data/files/TXMLReader.h"
#include "data/files/XMLNames.h"

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <wx/init.h>
#include <wx/log.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

namespace
{

int NameOf(const TXMLReader& reader)
{
    return FindXMLName(wxString::FromUTF8(reader.GetName().c_str()));
}

// Every attribute of the current element in every kind, then its value forms; the sprite reader
// returns the cursor to the element.
void ReadValues(TXMLReader& reader)
{
    for (int name = 1; name <= kBaseXMLNameCount; ++name)
    {
        reader.HasAttribute(name);
        reader.GetAttribute(name, -1);
        reader.GetAttribute(name, -1.0f);
        reader.GetAttribute(name, false);
        reader.GetAttribute(name, wxString());
        reader.GetAttribute(name, wxFileName("default"));
        reader.IsName(name);
    }
    reader.ReadPoint();
    reader.ReadRect();
    reader.ReadSprite();
}

void WalkValues(TXMLReader& reader)
{
    ReadValues(reader);
    if (!reader.FirstChild())
        return;
    do
        WalkValues(reader);
    while (reader.NextSibling());
    reader.ToParent();
}

// Each element is read by one of the element readers in turn, under its own name when it has a
// generic one, which moves the cursor on as callers do; the last child keeps the cursor in place.
void WalkElementForms(TXMLReader& reader, unsigned& turn)
{
    if (!reader.FirstChild())
        return;
    for (;;)
    {
        const auto before = reader.GetPosition();
        WalkElementForms(reader, turn);
        const int name = NameOf(reader);
        wxPoint point;
        wxRect rect;
        TSprite sprite;
        TRectList rects;
        TSpriteList sprites;
        TPointList points;
        TIntList ints;
        TFloatList floats;
        TStringList strings;
        TPathList paths;
        switch (turn++ % 10)
        {
            case 0: reader.ReadPointElement(name, point); break;
            case 1: reader.ReadRectElement(name, rect); break;
            case 2: reader.ReadSpriteElement(name, sprite); break;
            case 3: reader.ReadRectList(name, rects); break;
            case 4: reader.ReadSpriteList(name, sprites); break;
            case 5: reader.ReadPointList(name, points); break;
            case 6: reader.ReadIntList(name, ints); break;
            case 7: reader.ReadFloatList(name, floats); break;
            case 8: reader.ReadStringList(name, strings); break;
            default: reader.ReadPathList(name, paths); break;
        }
        if (reader.GetPosition() == before)
            break;
    }
    reader.ToParent();
}

// The current element's attributes of the vocabulary, "-" for those it lacks.
std::vector<wxString> Attributes(const TXMLReader& reader)
{
    std::vector<wxString> values;
    for (int name = 1; name <= kBaseXMLNameCount; ++name)
        values.push_back(reader.HasAttribute(name) ? reader.GetString(name) : wxString("-"));
    return values;
}

// The top-level elements after the first, as far as they have names of the vocabulary, passed
// over where the reader can: it lands where walking over them lands, reads on from there, and
// finds any fault passed over when it reads the document to its end.
void CheckPassing(const uint8_t* data, size_t size, bool wellFormed)
{
    TXMLReader walked;
    TXMLReader passed;
    if (!walked.LoadFromBytes(data, size, TXMLReader::ECheck::eAsRead) || !walked.FirstChild() ||
        !passed.LoadFromBytes(data, size, TXMLReader::ECheck::eAsRead) || !passed.FirstChild())
        return;
    std::vector<int> names;
    std::vector<wxString> landing;
    while (walked.NextSibling() && NameOf(walked) > 0) {
        names.push_back(NameOf(walked));
        landing = Attributes(walked);
    }
    if (passed.PassSiblings(names)) {
        if (NameOf(passed) != names.back() || Attributes(passed) != landing)
            std::abort();
        do
            WalkValues(passed);
        while (passed.NextSibling());
    }
    if (passed.ReadToEnd() != wellFormed)
        std::abort();
}

// The error the reader logged last, for the refusals it names.
class TLastError : public wxLog
{
public:
    wxString text;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Error)
            text = message;
    }
};

TLastError& LastError()
{
    static TLastError* const log = new TLastError;
    return *log;
}

bool IsEncodingRefusal(const wxString& message)
{
    return message.Contains("which is not read; the document is refused")
        || message.Contains("but its declaration names");
}

// How libxml2's tree parse takes the document: whether it takes it, the encoding its decoder read
// in at the end ("" where it read UTF-8 and needed none) and the one the declaration names ("" for
// none).
struct TTreeParse
{
    bool parsed = false;
    std::string decoder;
    std::string declared;
};

TTreeParse ParseTree(const uint8_t* data, size_t size)
{
    TTreeParse result;
    xmlParserCtxtPtr context =
        size > 0 ? xmlCreateMemoryParserCtxt(reinterpret_cast<const char*>(data), static_cast<int>(size)) : nullptr;
    if (context == nullptr)
        return result;
    xmlCtxtUseOptions(context, XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    xmlParseDocument(context);
    result.parsed = context->wellFormed != 0 && context->myDoc != nullptr;
    if (context->input != nullptr && context->input->buf != nullptr && context->input->buf->encoder != nullptr)
        result.decoder = context->input->buf->encoder->name;
    if (context->myDoc != nullptr && context->myDoc->encoding != nullptr)
        result.declared = reinterpret_cast<const char*>(context->myDoc->encoding);
    xmlFreeDoc(context->myDoc);
    context->myDoc = nullptr;
    xmlFreeParserCtxt(context);
    return result;
}

bool IsNamed(const std::string& name, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&name](const char* other) { return strcasecmp(name.c_str(), other) == 0; });
}

// The 8-bit encodings the reader reads, by the names libxml2 reads them by. Its decoder is named as
// its own (ISO-8859-1, ASCII, US-ASCII) or, where glibc's iconv decodes, as the declaration names it.
enum class EEightBit
{
    eNone,
    eLatin1,
    eASCII,
    eWindows1252
};

EEightBit EightBitEncoding(const std::string& name)
{
    if (IsNamed(name, {"ISO-8859-1", "ISO_8859-1", "ISO8859-1", "latin1", "latin-1", "L1", "IBM819", "CP819",
                       "ISO-IR-100", "csISOLatin1", "ISO-LATIN-1"}))
        return EEightBit::eLatin1;
    if (IsNamed(name, {"US-ASCII", "ASCII", "ANSI_X3.4-1968", "ISO646-US", "us"}))
        return EEightBit::eASCII;
    if (IsNamed(name, {"windows-1252", "CP1252"}))
        return EEightBit::eWindows1252;
    return EEightBit::eNone;
}

// Whether libxml2 read the document throughout in one encoding the reader reads where the bytes
// stand, named so by the declaration or by none, so that refusing its encoding would be wrong:
// UTF-8 from an ASCII start or its byte order mark; UTF-16 in the byte order of its first bytes,
// where a declaration of UTF-8 does not switch it; or Latin-1, ASCII or windows-1252 from an ASCII
// start, by any of their names the decoder and the declaration agree on.
bool ReadInAnEncodingOfTheReader(const uint8_t* data, size_t size, const TTreeParse& tree)
{
    const xmlCharEncoding start = xmlDetectCharEncoding(data, static_cast<int>(std::min<size_t>(size, 4)));
    const bool mark = size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0;
    const std::string& declared = tree.declared;
    if (start == XML_CHAR_ENCODING_NONE || start == XML_CHAR_ENCODING_UTF8) {
        if (tree.decoder.empty())
            return declared.empty() || IsNamed(declared, {"UTF-8", "UTF8"});
        const EEightBit decoder = EightBitEncoding(tree.decoder);
        return !mark && decoder != EEightBit::eNone && decoder == EightBitEncoding(declared);
    }
    const char* order = start == XML_CHAR_ENCODING_UTF16LE ? "UTF-16LE"
                      : start == XML_CHAR_ENCODING_UTF16BE ? "UTF-16BE"
                                                           : nullptr;
    return order != nullptr && tree.decoder == order
        && (declared.empty() || IsNamed(declared, {"UTF-16", "UTF16", "UTF-8", "UTF8", order}));
}

// The '=' characters of the document in the units of the encoding libxml2 read it in: 16-bit
// units in UTF-16, bytes in every other encoding the reader reads.
size_t CountEquals(const uint8_t* data, size_t size, const std::string& decoder)
{
    if (decoder != "UTF-16LE" && decoder != "UTF-16BE")
        return static_cast<size_t>(std::count(data, data + size, '='));
    const size_t low = decoder == "UTF-16LE" ? 0 : 1;
    size_t count = 0;
    for (size_t i = 0; i + 1 < size; i += 2)
        count += data[i + low] == '=' && data[i + 1 - low] == 0;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wxInitialize();
    delete wxLog::SetActiveTarget(&LastError());
    RegisterBaseXMLNames();
    TXMLReader::SetPixelColorSource([](const TSprite& sprite, const wxPoint& at, int& color) {
        color = at.x ^ (at.y << 8) ^ sprite.GetCutWidth();
        return (at.x & 1) == 0;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TXMLReader reader;
    LastError().text.clear();
    const bool loaded = reader.LoadFromBytes(data, size);
    const bool encodingRefused = IsEncodingRefusal(LastError().text);
    const TTreeParse tree = ParseTree(data, size);
    // The reader refuses some documents libxml2 takes (too many attributes, too long a piece, an
    // encoding it does not read where the bytes stand), never the other way.
    if (loaded && !tree.parsed)
        std::abort();
    // A document libxml2 reads throughout in an encoding the reader reads is not refused for its
    // encoding; in such an encoding, an element of too many attributes has more '=' than the
    // limit, and a piece too long more bytes than its limit in UTF-8 (at most three for each byte
    // read); any other document libxml2 takes, the reader takes too.
    const bool readEncoding = ReadInAnEncodingOfTheReader(data, size, tree);
    if (tree.parsed && encodingRefused && readEncoding)
        std::abort();
    if (tree.parsed && !loaded && !encodingRefused &&
        CountEquals(data, size, tree.decoder) <= static_cast<size_t>(TXMLReader::kMaxAttributesPerElement) &&
        3 * size <= static_cast<size_t>(TXMLReader::kMaxPieceLength))
        std::abort();
    TXMLReader streamed;
    const bool streamLoaded = streamed.LoadFromBytes(data, size, TXMLReader::ECheck::eAsRead);
    if (streamLoaded)
        WalkValues(streamed);
    if (loaded != (streamLoaded && streamed.ReadToEnd()))
        std::abort();
    CheckPassing(data, size, loaded);
    if (!loaded)
        return 0;
    WalkValues(reader);
    reader.Rewind();
    unsigned turn = static_cast<unsigned>(size);
    WalkElementForms(reader, turn);
    if (reader.HasFailed())
        std::abort();
    return 0;
}
