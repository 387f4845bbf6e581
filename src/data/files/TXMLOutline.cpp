// TXMLOutline: the scan of a document's markup for its top-level elements, in UTF-8 or UTF-16.
#include "data/files/TXMLOutline.h"

#include "data/files/XMLUnitTexts.h"

#include <string>

namespace
{

constexpr size_t kNone = std::string_view::npos;

bool IsSpace(char32_t c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool EqualsIgnoringCase(std::string_view text, std::string_view other)
{
    if (text.size() != other.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(text[i]) != lower(other[i]))
            return false;
    }
    return true;
}

// Whether the text is UTF-8, as a parser finds out: from its first bytes (a byte order mark, or
// the zero bytes of wider encodings) and from the encoding its declaration names, when it has one.
bool IsUTF8(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    if (text.size() < 2 || (text[0] != '<' && !IsSpace(text[0])) || text[1] == '\0')
        return false;
    if (!text.starts_with("<?xml") || text.size() < 6 || !IsSpace(text[5]))
        return true;
    const std::string_view declaration = text.substr(0, text.find("?>"));
    size_t at = declaration.find("encoding");
    if (at == kNone)
        return true;
    at += 8;
    while (at < declaration.size() && IsSpace(declaration[at]))
        ++at;
    if (at >= declaration.size() || declaration[at] != '=')
        return false;
    ++at;
    while (at < declaration.size() && IsSpace(declaration[at]))
        ++at;
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
        return false;
    const size_t end = declaration.find(declaration[at], at + 1);
    return end != kNone && EqualsIgnoringCase(declaration.substr(at + 1, end - at - 1), "UTF-8");
}

// Which UTF-16 the first bytes show, as libxml2 finds out: a byte order mark, or "<?" in two bytes
// a character. -1 for none, 0 for little-endian, 1 for big-endian.
int UTF16Order(std::string_view text)
{
    if (text.starts_with("\xFF\xFE") || text.starts_with(std::string_view("<\0?\0", 4)))
        return 0;
    if (text.starts_with("\xFE\xFF") || text.starts_with(std::string_view("\0<\0?", 4)))
        return 1;
    return -1;
}

// Whether the declaration of a text in UTF-16, when it has one, names no encoding or UTF-16: one
// libxml2 reads it in already. Another switches libxml2's decoder.
bool DeclaresUTF16(const TUTF16Text& text)
{
    size_t at = text.MarkLength();
    if (!StartsWith(text, at, "<?xml") || at + 5 >= text.Size() || !IsSpace(text[at + 5]))
        return true;
    const size_t end = text.Find(at, "?>");
    at = text.Find(at, "encoding");
    if (at >= end)
        return true;
    for (at += 8; at < end && IsSpace(text[at]);)
        ++at;
    if (at >= end || text[at] != '=')
        return false;
    for (++at; at < end && IsSpace(text[at]);)
        ++at;
    if (at >= end || (text[at] != '"' && text[at] != '\''))
        return false;
    std::string name;
    for (const char32_t quote = text[at++]; at < end && text[at] != quote && text[at] < 0x80; ++at)
        name += static_cast<char>(text[at]);
    return at < end && text[at] < 0x80 && (EqualsIgnoringCase(name, "UTF-16") || EqualsIgnoringCase(name, "UTF16"));
}

// The first unit c at or after from; kNone when there is none.
template <typename TText>
size_t FindUnit(const TText& text, size_t from, char c)
{
    const size_t found = text.Find(from, c);
    return found >= text.Size() ? kNone : found;
}

// Past the first needle at or after from; kNone when there is none.
template <typename TText>
size_t Past(const TText& text, size_t from, std::string_view needle)
{
    const size_t found = text.Find(from, needle);
    return found >= text.Size() ? kNone : found + needle.size();
}

// The '<' of the first tag at or after at, past comments, CDATA sections and processing
// instructions; kNone when there is none, and at a document type declaration.
template <typename TText>
size_t NextTag(const TText& text, size_t at)
{
    while ((at = FindUnit(text, at, '<')) != kNone) {
        // Most are tags: one look at the unit after the '<' tells.
        const char32_t second = at + 1 < text.Size() ? text[at + 1] : 0;
        if (second != '?' && second != '!')
            return at;
        if (second == '?')
            at = Past(text, at + 2, "?>");
        else if (StartsWith(text, at, "<!--"))
            at = Past(text, at + 4, "-->");
        else if (StartsWith(text, at, "<![CDATA["))
            at = Past(text, at + 9, "]]>");
        else
            return kNone;
        if (at == kNone)
            return kNone;
    }
    return kNone;
}

template <typename TText>
bool IsEndTag(const TText& text, size_t at)
{
    return at + 1 < text.Size() && text[at + 1] == '/';
}

// The end of the name that starts at: a space, '/' or '>'.
template <typename TText>
size_t NameEnd(const TText& text, size_t at)
{
    while (at < text.Size() && !IsSpace(text[at]) && text[at] != '/' && text[at] != '>')
        ++at;
    return at;
}

template <typename TText>
bool IsNamed(const TText& text, size_t at, const std::string& name)
{
    if (at + name.size() >= text.Size() || !StartsWith(text, at, name))
        return false;
    const char32_t next = text[at + name.size()];
    return IsSpace(next) || next == '/' || next == '>';
}

// Past the '>' of a start tag, outside its quoted values, from a place after its name; kNone when
// the text ends first. empty: the tag ends with "/>".
template <typename TText>
size_t PastStartTag(const TText& text, size_t at, bool& empty)
{
    while (at < text.Size() && text[at] != '>') {
        if (text[at] == '"' || text[at] == '\'') {
            at = FindUnit(text, at + 1, static_cast<char>(text[at]));
            if (at == kNone)
                return kNone;
        }
        ++at;
    }
    if (at >= text.Size())
        return kNone;
    empty = text[at - 1] == '/';
    return at + 1;
}

// Past the end tag of the element named name whose start tag ends before at. Each '<' inside it
// begins markup, which a value or text cannot hold, so only the tags of that name are read.
template <typename TText>
size_t PastElement(const TText& text, size_t at, const std::string& name)
{
    // Elements of the same name open inside it.
    size_t open = 0;
    while ((at = NextTag(text, at)) != kNone) {
        const bool end = IsEndTag(text, at);
        at += end ? 2 : 1;
        if (!IsNamed(text, at, name))
            continue;
        bool empty = false;
        if (!end)
            at = PastStartTag(text, at + name.size(), empty);
        else if (open == 0)
            return Past(text, at, ">");
        else
            at = Past(text, at, ">");
        if (at == kNone)
            return kNone;
        if (end)
            --open;
        else if (!empty)
            ++open;
    }
    return kNone;
}

// The root's start tag, then its elements, each passed over to its end, in a text of units of
// width bytes. Names are kept in UTF-8: in UTF-16, only names of ASCII are followed.
template <typename TText>
bool Follow(const TText& text, size_t width, size_t last, size_t& rootStartEnd,
            std::vector<TXMLOutline::TElement>& elements)
{
    const char32_t widest = width == 1 ? 0xFF : 0x7F;
    bool root = true;
    for (size_t at = NextTag(text, 0); at != kNone; at = NextTag(text, at)) {
        // The root's end comes before the element looked for.
        if (IsEndTag(text, at))
            return false;
        const size_t begin = at;
        const size_t nameEnd = NameEnd(text, at + 1);
        std::string name;
        for (size_t i = at + 1; i < nameEnd; ++i) {
            if (text[i] > widest)
                return false;
            name += static_cast<char>(text[i]);
        }
        bool empty = false;
        at = name.empty() ? kNone : PastStartTag(text, nameEnd, empty);
        if (at == kNone || (root && empty))
            return false;
        if (root) {
            rootStartEnd = at * width;
            root = false;
            continue;
        }
        elements.push_back({name, begin * width});
        if (elements.size() > last)
            return true;
        if (!empty)
            at = PastElement(text, at, name);
    }
    return false;
}

} // namespace

bool TXMLOutline::Scan(const char* bytes, size_t length, size_t last)
{
    fRootStartEnd = 0;
    fElements.clear();
    const std::string_view text(bytes, length);
    if (IsUTF8(text))
        return Follow(TUTF8Text(text), 1, last, fRootStartEnd, fElements);
    const int order = UTF16Order(text);
    if (order < 0)
        return false;
    const TUTF16Text units(bytes, length, order == 1);
    return DeclaresUTF16(units) && Follow(units, 2, last, fRootStartEnd, fElements);
}
