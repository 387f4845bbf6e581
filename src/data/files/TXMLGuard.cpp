// TXMLGuard: the scan of a document before it is parsed, in UTF-8 or as libxml2 decodes it, and the
// check of the whole document with libxml2's parser.
#include "data/files/TXMLGuard.h"

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/SAX2.h>
#include <libxml/tree.h>
#include <wx/log.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

const int TXMLGuard::kParseOptions = XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

namespace
{

// The bytes of a document handed to libxml2's parser in pieces, without a copy of the whole.
struct TMemorySource
{
    const char* bytes;
    size_t length;
    size_t at;
};

int ReadMemorySource(void* context, char* buffer, int length)
{
    auto* source = static_cast<TMemorySource*>(context);
    const size_t count = std::min(source->length - source->at, static_cast<size_t>(std::max(length, 0)));
    std::memcpy(buffer, source->bytes + source->at, count);
    source->at += count;
    return static_cast<int>(count);
}

struct TParsedDeclarations
{
    void operator()(xmlParserCtxt* context) const
    {
        xmlFreeDoc(context->myDoc);
        context->myDoc = nullptr;
        xmlFreeParserCtxt(context);
    }
};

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

// Why a document is refused before it is parsed, and where: the offset in the text scanned.
struct TRefusal
{
    enum EWhy
    {
        eNone,
        eCrowded, // a start tag of more attributes than the limit
        eLong     // a piece longer than the limit
    };
    EWhy why = eNone;
    size_t at = 0;
};

// One linear pass over a text in UTF-8 (or another encoding where the bytes of '<', '>', '=' and
// the quotes stand for nothing else) before it is parsed, for two kinds of documents libxml2
// cannot be trusted with:
// - The parser checks each attribute of an element against all before it and the tree appends
//   each to a list, so an element with very many attributes costs time quadratic in their number.
//   Every attribute of a start tag has its '=' before the next '<' (the parser ends a tag's
//   attributes at a '<', which cannot stand in a tag), and takes at least four bytes: only a
//   stretch from one '<' to the next longer than four times the limit needs counting, and most
//   documents have none.
// - A very long text, comment, CDATA section, instruction, declaration or tag is taken by one way
//   of parsing and refused by the other, or costs the stream time quadratic in its length.
TRefusal FindRefusal(const char* bytes, size_t length, int attributeLimit, size_t pieceLimit)
{
    const size_t shortest = 4 * static_cast<size_t>(attributeLimit);
    size_t text = 0; // where the text before the next '<' starts
    size_t i = 0;
    while (i < length) {
        if (bytes[i] != '<') {
            const void* open = std::memchr(bytes + i, '<', length - i);
            i = open != nullptr ? static_cast<size_t>(static_cast<const char*>(open) - bytes) : length;
        }
        if (i - text > pieceLimit)
            return {TRefusal::eLong, text};
        if (i == length)
            break;
        const size_t start = i;
        const std::string_view rest(bytes + i, length - i);
        const char kind = rest.size() > 1 ? rest[1] : 0;
        if (kind != '!' && kind != '?') {
            // A start, end or empty-element tag with the text after it, up to the next '<': when
            // that is short, neither can hold too much.
            const void* found = std::memchr(bytes + i + 1, '<', length - i - 1);
            const size_t next = found != nullptr ? static_cast<size_t>(static_cast<const char*>(found) - bytes) : length;
            if (next - i <= shortest && next - i <= pieceLimit) {
                i = text = next;
                continue;
            }
            // Each attribute has one '=' outside the quotes. Values, most of a tag's bytes, are
            // passed over whole.
            int attributes = 0;
            for (++i; i < length; ++i) {
                const char c = bytes[i];
                if (c == '"' || c == '\'') {
                    const void* close = std::memchr(bytes + i + 1, c, length - i - 1);
                    i = close != nullptr ? static_cast<size_t>(static_cast<const char*>(close) - bytes) : length - 1;
                } else if (c == '=') {
                    if (++attributes > attributeLimit)
                        return {TRefusal::eCrowded, start};
                } else if (c == '>') {
                    break;
                }
            }
            i = std::min(i + 1, length);
        } else if (rest.starts_with("<!--")) {
            i = std::min(FindFrom(bytes, length, i + 4, "-->") + 3, length);
        } else if (rest.starts_with("<![CDATA[")) {
            i = std::min(FindFrom(bytes, length, i + 9, "]]>") + 3, length);
        } else if (rest.starts_with("<?")) {
            i = std::min(FindFrom(bytes, length, i + 2, "?>") + 2, length);
        } else {
            i = SkipDeclaration(bytes, length, i + 2);
        }
        if (i - start > pieceLimit)
            return {TRefusal::eLong, start};
        text = i;
    }
    return {};
}

struct TEncodingHandlerCloser
{
    void operator()(xmlCharEncodingHandler* handler) const { xmlCharEncCloseFunc(handler); }
};
using TEncodingHandler = std::unique_ptr<xmlCharEncodingHandler, TEncodingHandlerCloser>;

// libxml2 reports bytes that do not decode on its global error output; the parser reports them
// again where it meets them.
class TQuietDecoding
{
public:
    TQuietDecoding()
        : fHandler(xmlStructuredError)
        , fContext(xmlStructuredErrorContext)
    {
        xmlSetStructuredErrorFunc(nullptr, [](void*, xmlErrorPtr) {});
    }
    ~TQuietDecoding() { xmlSetStructuredErrorFunc(fContext, fHandler); }
    TQuietDecoding(const TQuietDecoding&) = delete;
    TQuietDecoding& operator=(const TQuietDecoding&) = delete;

private:
    xmlStructuredErrorFunc fHandler;
    void* fContext;
};

// The bytes decoded to UTF-8 by the handler, as far as they decode: libxml2 reads no further.
std::string Decoded(xmlCharEncodingHandler* handler, const char* bytes, size_t length)
{
    std::string text;
    const std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> in(xmlBufferCreate(), xmlBufferFree);
    const std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> out(xmlBufferCreate(), xmlBufferFree);
    if (!in || !out)
        return text;
    text.reserve(length);
    const TQuietDecoding quiet;
    constexpr size_t kChunk = size_t{64} << 10;
    size_t at = 0;
    for (;;) {
        const size_t count = std::min(kChunk, length - at);
        if (count > 0 && xmlBufferAdd(in.get(), reinterpret_cast<const xmlChar*>(bytes + at), static_cast<int>(count)) != 0)
            break;
        at += count;
        const int waiting = xmlBufferLength(in.get());
        if (waiting == 0)
            break;
        const int result = xmlCharEncInFunc(handler, out.get(), in.get());
        text.append(reinterpret_cast<const char*>(xmlBufferContent(out.get())),
                    static_cast<size_t>(xmlBufferLength(out.get())));
        xmlBufferEmpty(out.get());
        // Bytes that do not decode, or an unfinished character at the end.
        if (result == -2 || (at == length && xmlBufferLength(in.get()) == waiting))
            break;
    }
    return text;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The encoding the document's XML declaration names (the text in UTF-8); empty without one. The
// declaration is read as libxml2 reads it, to its end however many blanks it holds: after a
// version number it gets wrong, libxml2 goes on from where that number stopped, and it switches
// to an encoding named after it even in a declaration that is not well-formed.
std::string DeclaredEncoding(std::string_view text)
{
    size_t at = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    const auto unit = [&text](size_t i) { return i < text.size() ? text[i] : '\0'; };
    const auto skipBlanks = [&unit](size_t i) {
        while (IsBlank(unit(i)))
            ++i;
        return i;
    };
    if (text.substr(at, 5) != "<?xml" || !IsBlank(unit(at + 5)))
        return {};
    at = skipBlanks(at + 5);
    // The version: a digit, '.' and digits in quotes.
    if (text.substr(at, 7) == "version") {
        at = skipBlanks(at + 7);
        if (unit(at) == '=') {
            at = skipBlanks(at + 1);
            const char quote = unit(at);
            if (quote == '"' || quote == '\'') {
                ++at;
                if (IsDigit(unit(at)) && unit(++at) == '.')
                    for (++at; IsDigit(unit(at));)
                        ++at;
                if (unit(at) == quote)
                    ++at;
            }
        }
    }
    if (text.substr(at, 2) == "?>")
        return {};
    at = skipBlanks(at);
    if (text.substr(at, 8) != "encoding")
        return {};
    at = skipBlanks(at + 8);
    if (unit(at) != '=')
        return {};
    at = skipBlanks(at + 1);
    const char quote = unit(at);
    if (quote != '"' && quote != '\'')
        return {};
    const size_t name = ++at;
    if (IsLetter(unit(at)))
        while (IsLetter(unit(at)) || IsDigit(unit(at)) || unit(at) == '.' || unit(at) == '_' || unit(at) == '-')
            ++at;
    if (at == name || unit(at) != quote)
        return {};
    return std::string(text.substr(name, at - name));
}

bool IsNamed(const std::string& encoding, const char* name)
{
    return encoding.size() == std::strlen(name)
        && std::equal(encoding.begin(), encoding.end(), name,
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

// The text libxml2 parses is the bytes decoded as their first bytes show (a byte order mark, or
// "<?" in two or four bytes a character), and then from the XML declaration on as it names,
// unless it names UTF-8 or UTF-16, which libxml2 never switches to there. The scan runs over the
// bytes as they are only where they are UTF-8 as they stand; otherwise over the text decoded by
// the encoding the first bytes show, and again by the one the declaration names, if any: a
// document refused in either way is refused.
TRefusal FindRefusal(const char* bytes, size_t length, long& line)
{
    const auto refuse = [&line](const std::string_view text, TRefusal refusal) {
        if (refusal.why != TRefusal::eNone)
            line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(refusal.at), '\n');
        return refusal;
    };
    const auto scan = [](const std::string_view text) {
        return FindRefusal(text.data(), text.size(), TXMLGuard::kMaxAttributesPerElement,
                           static_cast<size_t>(TXMLGuard::kMaxPieceLength));
    };
    const xmlCharEncoding shown =
        xmlDetectCharEncoding(reinterpret_cast<const xmlChar*>(bytes), static_cast<int>(std::min<size_t>(length, 4)));
    TEncodingHandler shownHandler;
    std::string declared;
    if (shown == XML_CHAR_ENCODING_NONE || shown == XML_CHAR_ENCODING_UTF8) {
        const std::string_view text(bytes, length);
        const TRefusal refusal = scan(text);
        if (refusal.why != TRefusal::eNone)
            return refuse(text, refusal);
        declared = DeclaredEncoding(text);
    } else {
        // An encoding libxml2 cannot decode fails the parse at the start.
        shownHandler.reset(xmlGetCharEncodingHandler(shown));
        if (!shownHandler)
            return {};
        const std::string text = Decoded(shownHandler.get(), bytes, length);
        const TRefusal refusal = scan(text);
        if (refusal.why != TRefusal::eNone)
            return refuse(text, refusal);
        declared = DeclaredEncoding(text);
    }
    if (declared.empty() || IsNamed(declared, "UTF-8") || IsNamed(declared, "UTF8") || IsNamed(declared, "UTF-16")
        || IsNamed(declared, "UTF16"))
        return {};
    // An encoding libxml2 does not know fails the parse at the declaration; the one the first
    // bytes showed was scanned already.
    const TEncodingHandler handler{xmlFindCharEncodingHandler(declared.c_str())};
    if (!handler || handler == shownHandler)
        return {};
    const std::string text = Decoded(handler.get(), bytes, length);
    return refuse(text, scan(text));
}

} // namespace

bool TXMLGuard::Admits(const char* bytes, size_t length)
{
    long line = 0;
    switch (FindRefusal(bytes, length, line).why) {
    case TRefusal::eNone:
        return true;
    case TRefusal::eCrowded:
        wxLogError("TXMLReader: an element on line %ld has more than %d attributes; the document is refused", line,
                   kMaxAttributesPerElement);
        return false;
    case TRefusal::eLong:
        wxLogError("TXMLReader: the text or markup that starts on line %ld is longer than %d bytes; the document is "
                   "refused",
                   line, kMaxPieceLength);
        return false;
    }
    return false;
}

bool TXMLGuard::CheckWellFormed(const char* bytes, size_t length, int& line, wxString& message)
{
    xmlSAXHandler handler;
    xmlSAXVersion(&handler, 2);
    TMemorySource source{bytes, length, 0};
    const std::unique_ptr<xmlParserCtxt, TParsedDeclarations> context(
        xmlCreateIOParserCtxt(&handler, nullptr, ReadMemorySource, nullptr, &source, XML_CHAR_ENCODING_NONE));
    if (!context) {
        message = "out of memory";
        return false;
    }
    xmlCtxtUseOptions(context.get(), kParseOptions);
    xmlSAXHandler* sax = context->sax;
    sax->startElementNs = nullptr;
    sax->endElementNs = nullptr;
    sax->startElement = nullptr;
    sax->endElement = nullptr;
    sax->characters = nullptr;
    sax->ignorableWhitespace = nullptr;
    sax->cdataBlock = nullptr;
    sax->comment = nullptr;
    sax->processingInstruction = nullptr;
    sax->reference = nullptr;
    xmlParseDocument(context.get());
    if (context->wellFormed != 0)
        return true;
    const xmlError* error = xmlCtxtGetLastError(context.get());
    line = error != nullptr ? error->line : 0;
    message = error != nullptr && error->message != nullptr ? wxString::FromUTF8(error->message) : "";
    message.Trim();
    return false;
}

size_t TXMLGuard::StreamLength(const char* bytes, size_t length)
{
    const xmlCharEncoding encoding =
        xmlDetectCharEncoding(reinterpret_cast<const xmlChar*>(bytes), static_cast<int>(std::min<size_t>(length, 4)));
    size_t width = 1;
    switch (encoding) {
    case XML_CHAR_ENCODING_NONE:
    case XML_CHAR_ENCODING_UTF8:
        break;
    case XML_CHAR_ENCODING_UTF16LE:
    case XML_CHAR_ENCODING_UTF16BE:
        width = 2;
        break;
    case XML_CHAR_ENCODING_UCS4LE:
    case XML_CHAR_ENCODING_UCS4BE:
    case XML_CHAR_ENCODING_UCS4_2143:
    case XML_CHAR_ENCODING_UCS4_3412:
        width = 4;
        break;
    default:
        return length;
    }
    for (size_t at = 0; at < length;) {
        const void* zero = std::memchr(bytes + at, 0, length - at);
        if (zero == nullptr)
            break;
        const size_t offset = static_cast<size_t>(static_cast<const char*>(zero) - bytes);
        const size_t character = offset - offset % width;
        if (character + width <= length
            && std::all_of(bytes + character, bytes + character + width, [](char c) { return c == 0; }))
            return character;
        at = character + width;
    }
    return length;
}
