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

} // namespace

bool TXMLOutline::Scan(const char* bytes, size_t length, size_t last)
{
    fRootStartEnd = 0;
    fElements.clear();
    const std::string_view text(bytes, length);
    if (!IsUTF8(text))
        return false;
    // The depth of the elements open at the scan's place: 1 inside the root.
    size_t depth = 0;
    for (size_t at = text.find('<'); at != kNone; at = text.find('<', at)) {
        if (at + 1 >= text.size())
            return false;
        const char second = text[at + 1];
        if (second == '?') {
            at = Past(text, at + 2, "?>");
        } else if (second == '!') {
            if (text.compare(at, 4, "<!--") == 0)
                at = Past(text, at + 4, "-->");
            else if (text.compare(at, 9, "<![CDATA[") == 0)
                at = Past(text, at + 9, "]]>");
            else
                return false; // a document type declaration
        } else if (second == '/') {
            // The root's end tag ends the document before the element looked for.
            if (depth <= 1)
                return false;
            --depth;
            at = Past(text, at + 2, ">");
        } else {
            // A start tag: its name, then its attributes up to the '>' outside their quoted values.
            const size_t begin = at;
            size_t nameEnd = at + 1;
            while (nameEnd < text.size() && !IsSpace(text[nameEnd]) && text[nameEnd] != '/' && text[nameEnd] != '>')
                ++nameEnd;
            if (nameEnd == at + 1)
                return false;
            at = nameEnd;
            while (at < text.size() && text[at] != '>') {
                if (text[at] == '"' || text[at] == '\'') {
                    at = text.find(text[at], at + 1);
                    if (at == kNone)
                        return false;
                }
                ++at;
            }
            if (at >= text.size())
                return false;
            const bool empty = text[at - 1] == '/';
            ++at;
            if (depth == 0) {
                // The root holds the elements looked for.
                if (empty)
                    return false;
                fRootStartEnd = at;
            } else if (depth == 1) {
                fElements.push_back({text.substr(begin + 1, nameEnd - begin - 1), begin});
                if (fElements.size() > last)
                    return true;
            }
            if (!empty)
                ++depth;
        }
        if (at == kNone)
            return false;
    }
    return false;
}
