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

bool TXMLOutline::Scan(const char* bytes, size_t length, TXMLGuard::EEncoding encoding, size_t last)
{
    fRootStartEnd = 0;
    fElements.clear();
    switch (encoding) {
    case TXMLGuard::EEncoding::eUTF8:
        return Follow(TUTF8Text(std::string_view(bytes, length)), 1, last, fRootStartEnd, fElements);
    case TXMLGuard::EEncoding::eUTF16LE:
    case TXMLGuard::EEncoding::eUTF16BE:
        return Follow(TUTF16Text(bytes, length, encoding == TXMLGuard::EEncoding::eUTF16BE), 2, last, fRootStartEnd,
                      fElements);
    case TXMLGuard::EEncoding::eLatin1:
    case TXMLGuard::EEncoding::eASCII:
    case TXMLGuard::EEncoding::eWindows1252:
        break;
    }
    return false;
}
