// Fuzz target: reads arbitrary bytes as an XML document, then walks every element, reading every
// attribute in every value kind and every element form, point, rectangle, sprite and list. The
// reader must take only what libxml2's tree parse takes, and read all of it without a break. The
// same bytes checked as they are read must be judged as the check on loading judges them, also
// when top-level elements were passed over unread, which must land where walking lands.
#include "data/files/TXMLReader.h"
#include "data/files/XMLNames.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <wx/init.h>
#include <wx/log.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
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

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wxInitialize();
    wxLog::EnableLogging(false);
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
    const bool loaded = reader.LoadFromBytes(data, size);
    xmlDocPtr tree = size > 0 ? xmlReadMemory(reinterpret_cast<const char*>(data), static_cast<int>(size), "", nullptr,
                                              XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOERROR |
                                                  XML_PARSE_NOWARNING)
                              : nullptr;
    const bool parsed = tree != nullptr;
    xmlFreeDoc(tree);
    // The reader refuses some documents libxml2 takes (too many attributes, too long a piece),
    // never the other way.
    if (loaded && !parsed)
        std::abort();
    // An element of too many attributes has more '=' than the limit, and a piece too long more
    // bytes than its limit in UTF-8 (at most three for each byte read, in any encoding); any other
    // document libxml2 takes, the reader takes too.
    if (parsed && !loaded && std::count(data, data + size, '=') <= TXMLReader::kMaxAttributesPerElement &&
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
