// TXMLOutline: the scan of a document's markup for its top-level elements.
#include "data/files/TXMLOutline.h"

namespace
{

constexpr size_t kNone = std::string_view::npos;

bool IsSpace(char c)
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

// Past the first needle at or after from; kNone when there is none.
size_t Past(std::string_view text, size_t from, std::string_view needle)
{
    const size_t found = text.find(needle, from);
    return found == kNone ? kNone : found + needle.size();
}

// The '<' of the first tag at or after at, past comments, CDATA sections and processing
// instructions; kNone when there is none, and at a document type declaration.
size_t NextTag(std::string_view text, size_t at)
{
    while ((at = text.find('<', at)) != kNone) {
        // Most are tags: one look at the byte after the '<' tells.
        const char second = at + 1 < text.size() ? text[at + 1] : '\0';
        if (second != '?' && second != '!')
            return at;
        if (second == '?')
            at = Past(text, at + 2, "?>");
        else if (text.compare(at, 4, "<!--") == 0)
            at = Past(text, at + 4, "-->");
        else if (text.compare(at, 9, "<![CDATA[") == 0)
            at = Past(text, at + 9, "]]>");
        else
            return kNone;
        if (at == kNone)
            return kNone;
    }
    return kNone;
}

bool IsEndTag(std::string_view text, size_t at)
{
    return at + 1 < text.size() && text[at + 1] == '/';
}

// The name that starts at: up to a space, '/' or '>'.
std::string_view NameAt(std::string_view text, size_t at)
{
    size_t end = at;
    while (end < text.size() && !IsSpace(text[end]) && text[end] != '/' && text[end] != '>')
        ++end;
    return text.substr(at, end - at);
}

bool IsNamed(std::string_view text, size_t at, std::string_view name)
{
    if (at + name.size() >= text.size() || text[at] != name[0] || text.compare(at, name.size(), name) != 0)
        return false;
    const char next = text[at + name.size()];
    return IsSpace(next) || next == '/' || next == '>';
}

// Past the '>' of a start tag, outside its quoted values, from a place after its name; kNone when
// the bytes end first. empty: the tag ends with "/>".
size_t PastStartTag(std::string_view text, size_t at, bool& empty)
{
    while (at < text.size() && text[at] != '>') {
        if (text[at] == '"' || text[at] == '\'') {
            at = text.find(text[at], at + 1);
            if (at == kNone)
                return kNone;
        }
        ++at;
    }
    if (at >= text.size())
        return kNone;
    empty = text[at - 1] == '/';
    return at + 1;
}

// Past the end tag of the element named name whose start tag ends before at. Each '<' inside it
// begins markup, which a value or text cannot hold, so only the tags of that name are read.
size_t PastElement(std::string_view text, size_t at, std::string_view name)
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

} // namespace

bool TXMLOutline::Scan(const char* bytes, size_t length, size_t last)
{
    fRootStartEnd = 0;
    fElements.clear();
    const std::string_view text(bytes, length);
    if (!IsUTF8(text))
        return false;
    // The root's start tag, then its elements, each passed over to its end.
    bool root = true;
    for (size_t at = NextTag(text, 0); at != kNone; at = NextTag(text, at)) {
        // The root's end comes before the element looked for.
        if (IsEndTag(text, at))
            return false;
        const size_t begin = at;
        const std::string_view name = NameAt(text, at + 1);
        bool empty = false;
        at = name.empty() ? kNone : PastStartTag(text, at + 1 + name.size(), empty);
        if (at == kNone || (root && empty))
            return false;
        if (root) {
            fRootStartEnd = at;
            root = false;
            continue;
        }
        fElements.push_back({name, begin});
        if (fElements.size() > last)
            return true;
        if (!empty)
            at = PastElement(text, at, name);
    }
    return false;
}
