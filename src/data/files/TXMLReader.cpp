// TXMLReader: libxml2 parsing (no network, no DTD loading, no entity substitution), the element
// cursor and the readers of the element forms written by TXMLWriter.
#include "data/files/TXMLReader.h"

#include "data/files/XMLNames.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <wx/log.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace
{

constexpr int kParseOptions = XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// libxml2's global state is set up once and released once at exit, so documents may be parsed
// one after another without resetting the library in between.
void EnsureParserReady()
{
    static const bool ready = [] {
        xmlInitParser();
        std::atexit([] { xmlCleanupParser(); });
        return true;
    }();
    (void)ready;
}

struct TParserContextDeleter
{
    void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};

TXMLReader::TPixelColorSource& PixelColorSource()
{
    static TXMLReader::TPixelColorSource source;
    return source;
}

xmlNode* FirstElement(xmlNode* node)
{
    while (node != nullptr && node->type != XML_ELEMENT_NODE)
        node = node->next;
    return node;
}

// Attributes are matched on the element itself only; declarations in a DTD never supply values.
xmlAttr* FindAttribute(const xmlNode* node, int name)
{
    const std::string& key = GetXMLNameUTF8(name);
    if (node == nullptr || key.empty())
        return nullptr;
    for (xmlAttr* attribute = node->properties; attribute != nullptr; attribute = attribute->next)
    {
        if (xmlStrEqual(attribute->name, reinterpret_cast<const xmlChar*>(key.c_str())))
            return attribute;
    }
    return nullptr;
}

// The first position of needle at or after from, or length when there is none.
size_t FindFrom(const char* bytes, size_t length, size_t from, std::string_view needle)
{
    if (from >= length)
        return length;
    const std::string_view text(bytes + from, length - from);
    const size_t found = text.find(needle);
    return found == std::string_view::npos ? length : from + found;
}

// Past the end of a declaration such as <!DOCTYPE ...> that starts at from: its '>' outside
// quotes, brackets, comments and processing instructions.
size_t SkipDeclaration(const char* bytes, size_t length, size_t from)
{
    int depth = 0;
    char quote = 0;
    for (size_t i = from; i < length; ++i) {
        const char c = bytes[i];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            ++depth;
        } else if (c == ']') {
            depth = std::max(depth - 1, 0);
        } else if (c == '<' && std::string_view(bytes + i, length - i).starts_with("<!--")) {
            i = FindFrom(bytes, length, i + 4, "-->") + 2;
        } else if (c == '<' && std::string_view(bytes + i, length - i).starts_with("<?")) {
            i = FindFrom(bytes, length, i + 2, "?>") + 1;
        } else if (c == '>' && depth == 0) {
            return i + 1;
        }
    }
    return length;
}

// The parser checks each attribute of an element against all before it and the tree appends each
// to a list, so an element with very many attributes costs time quadratic in their number. This
// linear scan counts the attributes of every start tag before anything is parsed: the offset of
// the first start tag with more than limit attributes, or length when there is none.
size_t FindCrowdedElement(const char* bytes, size_t length, int limit)
{
    size_t i = 0;
    while (i < length) {
        const void* open = std::memchr(bytes + i, '<', length - i);
        if (open == nullptr)
            return length;
        i = static_cast<size_t>(static_cast<const char*>(open) - bytes);
        const std::string_view rest(bytes + i, length - i);
        if (rest.starts_with("<!--")) {
            i = FindFrom(bytes, length, i + 4, "-->") + 3;
        } else if (rest.starts_with("<![CDATA[")) {
            i = FindFrom(bytes, length, i + 9, "]]>") + 3;
        } else if (rest.starts_with("<?")) {
            i = FindFrom(bytes, length, i + 2, "?>") + 2;
        } else if (rest.starts_with("<!")) {
            i = SkipDeclaration(bytes, length, i + 2);
        } else {
            // A start, end or empty-element tag: each attribute has one '=' outside the quotes.
            const size_t start = i;
            int attributes = 0;
            char quote = 0;
            for (++i; i < length; ++i) {
                const char c = bytes[i];
                if (quote != 0) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '=') {
                    if (++attributes > limit)
                        return start;
                } else if (c == '>') {
                    break;
                }
            }
            ++i;
        }
    }
    return length;
}

// Wrapping 32-bit arithmetic: the exact inverse of the writer's edges for every value.
int SubtractWrapping(int a, int b)
{
    return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b) + 1u);
}

} // namespace

void TXMLReader::TDocDeleter::operator()(_xmlDoc* document) const
{
    xmlFreeDoc(document);
}

void TXMLReader::SetPixelColorSource(TPixelColorSource source)
{
    PixelColorSource() = std::move(source);
}

TXMLReader::TXMLReader() = default;

TXMLReader::~TXMLReader()
{
    Close();
}

bool TXMLReader::Load()
{
    if (ReadAll(fFileBytes, 0) <= 0)
        return false;
    if (IsScrambled())
        fFileBytes.Unscramble(GetKeyString());
    if (IsCompressed() && !fFileBytes.Deompress(GetOriginalLength()))
        return false;
    return Parse(fFileBytes.GetData(), static_cast<size_t>(fFileBytes.GetLength()));
}

bool TXMLReader::LoadFromString(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return Parse(utf8.data(), utf8.length());
}

bool TXMLReader::LoadFromBytes(const void* bytes, size_t length)
{
    return Parse(bytes, length);
}

bool TXMLReader::Parse(const void* bytes, size_t length)
{
    fCurrent = nullptr;
    fDocument.reset();
    if (bytes == nullptr || length == 0)
        return false;
    if (length > static_cast<size_t>(INT_MAX))
    {
        wxLogError("TXMLReader: the document of %zu bytes is too large to parse", length);
        return false;
    }
    const char* text = static_cast<const char*>(bytes);
    const size_t crowded = FindCrowdedElement(text, length, kMaxAttributesPerElement);
    if (crowded < length) {
        const long line = 1 + std::count(text, text + crowded, '\n');
        wxLogError("TXMLReader: an element on line %ld has more than %d attributes; the document is refused", line,
                   kMaxAttributesPerElement);
        return false;
    }
    EnsureParserReady();
    const std::unique_ptr<xmlParserCtxt, TParserContextDeleter> context(xmlNewParserCtxt());
    if (!context)
        return false;
    fDocument.reset(xmlCtxtReadMemory(context.get(), static_cast<const char*>(bytes), static_cast<int>(length),
                                      "", nullptr, kParseOptions));
    if (!fDocument)
    {
        const xmlError* error = xmlCtxtGetLastError(context.get());
        wxString message = error != nullptr && error->message != nullptr ? wxString::FromUTF8(error->message) : "";
        message.Trim();
        wxLogError("TXMLReader: the document is not well-formed XML (line %d: %s)", error ? error->line : 0,
                   message);
        return false;
    }
    fCurrent = xmlDocGetRootElement(fDocument.get());
    return fCurrent != nullptr;
}

void TXMLReader::Close()
{
    fCurrent = nullptr;
    fDocument.reset();
    fFileBytes.Free();
    TDataFile::Close();
}

void TXMLReader::Rewind()
{
    fCurrent = fDocument ? xmlDocGetRootElement(fDocument.get()) : nullptr;
}

bool TXMLReader::FirstChild()
{
    xmlNode* child = fCurrent != nullptr ? FirstElement(fCurrent->children) : nullptr;
    if (child == nullptr)
        return false;
    fCurrent = child;
    return true;
}

bool TXMLReader::NextSibling()
{
    xmlNode* sibling = fCurrent != nullptr ? FirstElement(fCurrent->next) : nullptr;
    if (sibling == nullptr)
        return false;
    fCurrent = sibling;
    return true;
}

bool TXMLReader::ToParent()
{
    xmlNode* parent = fCurrent != nullptr ? fCurrent->parent : nullptr;
    if (parent == nullptr || parent->type != XML_ELEMENT_NODE)
        return false;
    fCurrent = parent;
    return true;
}

bool TXMLReader::IsName(int name) const
{
    const std::string& text = GetXMLNameUTF8(name);
    return fCurrent != nullptr && !text.empty()
        && xmlStrEqual(fCurrent->name, reinterpret_cast<const xmlChar*>(text.c_str()));
}

// References to entities declared in the document are not expanded: only the attribute's text
// counts.
TXMLValue TXMLReader::GetAttribute(int name, const TXMLValue& defaultValue) const
{
    const xmlAttr* attribute = FindAttribute(fCurrent, name);
    if (attribute == nullptr)
        return TXMLValue::Parse(defaultValue, nullptr);
    const xmlNode* value = attribute->children;
    if (value != nullptr && value->type == XML_TEXT_NODE && value->next == nullptr)
        return TXMLValue::Parse(defaultValue, reinterpret_cast<const char*>(value->content));
    std::string text;
    for (; value != nullptr; value = value->next)
    {
        if (value->type == XML_TEXT_NODE && value->content != nullptr)
            text += reinterpret_cast<const char*>(value->content);
    }
    return TXMLValue::Parse(defaultValue, text.c_str());
}

bool TXMLReader::HasAttribute(int name) const
{
    return FindAttribute(fCurrent, name) != nullptr;
}

wxPoint TXMLReader::ReadPoint() const
{
    return wxPoint(GetAttribute(XN_x, -1).GetInt(), GetAttribute(XN_y, -1).GetInt());
}

wxRect TXMLReader::ReadRect() const
{
    const int top = GetAttribute(XN_top, -1).GetInt();
    const int left = GetAttribute(XN_left, -1).GetInt();
    const int bottom = GetAttribute(XN_bottom, -1).GetInt();
    const int right = GetAttribute(XN_right, -1).GetInt();
    return wxRect(left, top, SubtractWrapping(right, left), SubtractWrapping(bottom, top));
}

TSprite TXMLReader::ReadSprite()
{
    TSprite sprite;
    sprite.SetName(GetAttribute(XN_name, wxString()).GetString());
    sprite.SetPause(GetAttribute(XN_pause, -1).GetInt());
    sprite.SetPath(GetAttribute(XN_path, wxFileName()).GetPath());
    const int mode = GetAttribute(XN_Transparency, -1).GetInt();
    sprite.SetTransparency(mode, mode == TSprite::eTransparencyColorKey ? GetAttribute(XN_TranspColor, -1).GetInt() : 0);

    if (!FirstChild())
        return sprite;
    if (IsName(XN_position))
        sprite.SetPosition(ReadPoint());
    NextSibling();
    if (IsName(XN_cutting))
        sprite.SetCutting(ReadRect());
    NextSibling();
    if (IsName(XN_transparent))
        ReadOlderTransparency(sprite);
    ToParent();
    return sprite;
}

// The older form names a pixel of the picture whose colour is the colour key; (-1,-1) and (-2,-2)
// stand for no transparency and alpha.
void TXMLReader::ReadOlderTransparency(TSprite& sprite) const
{
    const wxPoint at = ReadPoint();
    if (at == wxPoint(-1, -1))
    {
        sprite.SetTransparency(TSprite::eTransparencyNone, 0);
        return;
    }
    if (at == wxPoint(-2, -2))
    {
        sprite.SetTransparency(TSprite::eTransparencyAlpha, 0);
        return;
    }
    int color = 0;
    if (at.x >= 0 && at.y >= 0 && PixelColorSource() && PixelColorSource()(sprite, at, color))
        sprite.SetColorKey(color & 0xFFFFFF);
    else
        sprite.SetTransparency(TSprite::eTransparencyUndefined, 0);
}

bool TXMLReader::ReadPointElement(int name, wxPoint& point)
{
    const bool matched = IsName(name);
    if (matched)
        point = ReadPoint();
    NextSibling();
    return matched;
}

bool TXMLReader::ReadRectElement(int name, wxRect& rect)
{
    const bool matched = IsName(name);
    if (matched)
        rect = ReadRect();
    NextSibling();
    return matched;
}

bool TXMLReader::ReadSpriteElement(int name, TSprite& sprite)
{
    const bool matched = IsName(name);
    if (matched)
        sprite = ReadSprite();
    NextSibling();
    return matched;
}

template <typename TList, typename TReadItem>
bool TXMLReader::ReadList(int name, TList& list, TReadItem readItem)
{
    const bool matched = IsName(name);
    if (matched)
    {
        list.clear();
        list.reserve(xmlChildElementCount(fCurrent));
        if (FirstChild())
        {
            do
                list.push_back(readItem());
            while (NextSibling());
            ToParent();
        }
    }
    NextSibling();
    return matched;
}

bool TXMLReader::ReadRectList(int name, TRectList& list)
{
    return ReadList(name, list, [this] { return ReadRect(); });
}

bool TXMLReader::ReadSpriteList(int name, TSpriteList& list)
{
    return ReadList(name, list, [this] { return ReadSprite(); });
}

bool TXMLReader::ReadPointList(int name, TPointList& list)
{
    return ReadList(name, list, [this] { return ReadPoint(); });
}

bool TXMLReader::ReadIntList(int name, TIntList& list)
{
    return ReadList(name, list, [this] { return GetAttribute(XN_int, -1).GetInt(); });
}

bool TXMLReader::ReadFloatList(int name, TFloatList& list)
{
    return ReadList(name, list, [this] { return GetAttribute(XN_float, -1.0f).GetFloat(); });
}

bool TXMLReader::ReadStringList(int name, TStringList& list)
{
    return ReadList(name, list, [this] { return GetAttribute(XN_text, wxString()).GetString(); });
}

// Paths in a list are relative to the folder of the file being read (the container's folder for
// an entry); a document read from memory has no folder, so they stay relative to the current one.
bool TXMLReader::ReadPathList(int name, TPathList& list)
{
    const wxString folder = GetFileName().GetPath();
    return ReadList(name, list, [this, &folder] {
        wxString text = GetAttribute(XN_path, wxString()).GetString();
        text.Replace("\\", "/");
        wxFileName path(folder.empty() ? text : folder + "/" + text);
        path.MakeAbsolute();
        return path;
    });
}
