// TXMLGuard: the scan of a document before it is parsed, in UTF-8 or as libxml2 decodes it, and the
// check of the whole document with libxml2's parser.
#include "data/files/TXMLGuard.h"

#include "data/files/XMLUnitTexts.h"

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/SAX2.h>
#include <libxml/tree.h>
#include <wx/log.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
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

// Past the end of a declaration such as <!DOCTYPE ...> that starts at from: its '>' outside
// quotes, brackets, comments and processing instructions.
template <typename TText>
size_t SkipDeclaration(const TText& text, size_t from)
{
    const size_t length = text.Size();
    int depth = 0;
    char32_t quote = 0;
    for (size_t i = from; i < length; ++i) {
        const char32_t c = text[i];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            ++depth;
        } else if (c == ']') {
            depth = std::max(depth - 1, 0);
        } else if (c == '<' && StartsWith(text, i, "<!--")) {
            i = text.Find(i + 4, "-->") + 2;
        } else if (c == '<' && StartsWith(text, i, "<?")) {
            i = text.Find(i + 2, "?>") + 1;
        } else if (c == '>' && depth == 0) {
            return i + 1;
        }
    }
    return length;
}

// Why a document is refused before it is parsed, and where: the unit in the text scanned.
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

// One linear pass over a text (in the units where '<', '>', '=' and the quotes stand for nothing
// else) before it is parsed, for two kinds of documents libxml2 cannot be trusted with:
// - The parser checks each attribute of an element against all before it and the tree appends
//   each to a list, so an element with very many attributes costs time quadratic in their number.
//   Every attribute of a start tag has its '=' before the next '<' (the parser ends a tag's
//   attributes at a '<', which cannot stand in a tag), and takes at least four units: only a
//   stretch from one '<' to the next longer than four times the limit needs counting, and most
//   documents have none.
// - A very long text, comment, CDATA section, instruction, declaration or tag is taken by one way
//   of parsing and refused by the other, or costs the stream time quadratic in its length.
template <typename TText>
TRefusal FindRefusal(const TText& text, int attributeLimit, size_t pieceLimit)
{
    const size_t length = text.Size();
    const size_t shortest = 4 * static_cast<size_t>(attributeLimit);
    size_t textStart = 0; // where the text before the next '<' starts
    size_t i = 0;
    while (i < length) {
        if (text[i] != '<')
            i = text.Find(i, '<');
        if (text.LongerThan(textStart, i, pieceLimit))
            return {TRefusal::eLong, textStart};
        if (i == length)
            break;
        const size_t start = i;
        const char32_t kind = i + 1 < length ? text[i + 1] : 0;
        if (kind != '!' && kind != '?') {
            // A start, end or empty-element tag with the text after it, up to the next '<': when
            // that is short, neither can hold too much.
            const size_t next = text.Find(i + 1, '<');
            if (next - i <= shortest && !text.LongerThan(i, next, pieceLimit)) {
                i = textStart = next;
                continue;
            }
            // Each attribute has one '=' outside the quotes. Values, most of a tag's units, are
            // passed over whole.
            int attributes = 0;
            for (++i; i < length; ++i) {
                const char32_t c = text[i];
                if (c == '"' || c == '\'') {
                    const size_t close = text.Find(i + 1, static_cast<char>(c));
                    i = close < length ? close : length - 1;
                } else if (c == '=') {
                    if (++attributes > attributeLimit)
                        return {TRefusal::eCrowded, start};
                } else if (c == '>') {
                    break;
                }
            }
            i = std::min(i + 1, length);
        } else if (StartsWith(text, i, "<!--")) {
            i = std::min(text.Find(i + 4, "-->") + 3, length);
        } else if (StartsWith(text, i, "<![CDATA[")) {
            i = std::min(text.Find(i + 9, "]]>") + 3, length);
        } else if (StartsWith(text, i, "<?")) {
            i = std::min(text.Find(i + 2, "?>") + 2, length);
        } else {
            i = SkipDeclaration(text, i + 2);
        }
        if (text.LongerThan(start, i, pieceLimit))
            return {TRefusal::eLong, start};
        textStart = i;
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

bool IsBlank(char32_t c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsLetter(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char32_t c)
{
    return c >= '0' && c <= '9';
}

// The encoding the document's XML declaration names (ASCII); empty without one. The declaration is
// read as libxml2 reads it, to its end however many blanks it holds: after a version number it
// gets wrong, libxml2 goes on from where that number stopped, and it switches to an encoding named
// after it even in a declaration that is not well-formed.
template <typename TText>
std::string DeclaredEncoding(const TText& text)
{
    const auto unit = [&text](size_t i) { return i < text.Size() ? text[i] : char32_t{0}; };
    const auto skipBlanks = [&unit](size_t i) {
        while (IsBlank(unit(i)))
            ++i;
        return i;
    };
    size_t at = text.MarkLength();
    if (!StartsWith(text, at, "<?xml") || !IsBlank(unit(at + 5)))
        return {};
    at = skipBlanks(at + 5);
    // The version: a digit, '.' and digits in quotes.
    if (StartsWith(text, at, "version")) {
        at = skipBlanks(at + 7);
        if (unit(at) == '=') {
            at = skipBlanks(at + 1);
            const char32_t quote = unit(at);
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
    if (StartsWith(text, at, "?>"))
        return {};
    at = skipBlanks(at);
    if (!StartsWith(text, at, "encoding"))
        return {};
    at = skipBlanks(at + 8);
    if (unit(at) != '=')
        return {};
    at = skipBlanks(at + 1);
    const char32_t quote = unit(at);
    if (quote != '"' && quote != '\'')
        return {};
    std::string name;
    if (IsLetter(unit(++at)))
        for (; IsLetter(unit(at)) || IsDigit(unit(at)) || unit(at) == '.' || unit(at) == '_' || unit(at) == '-'; ++at)
            name += static_cast<char>(unit(at));
    return unit(at) == quote ? name : std::string();
}

bool IsNamed(const std::string& encoding, const char* name)
{
    return encoding.size() == std::strlen(name)
        && std::equal(encoding.begin(), encoding.end(), name,
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

// The scan of the text, with the line of a refusal.
template <typename TText>
TRefusal Scan(const TText& text, long& line)
{
    const TRefusal refusal = FindRefusal(text, TXMLGuard::kMaxAttributesPerElement,
                                         static_cast<size_t>(TXMLGuard::kMaxPieceLength));
    if (refusal.why != TRefusal::eNone) {
        line = 1;
        for (size_t i = 0; i < refusal.at; ++i)
            line += text[i] == '\n';
    }
    return refusal;
}

// The text libxml2 parses is the bytes decoded as their first bytes show (a byte order mark, or
// "<?" in two or four bytes a character), and then from the XML declaration on as it names,
// unless it names UTF-8 or UTF-16, which libxml2 never switches to there. The scan runs over the
// bytes as they stand where they are UTF-8 or UTF-16; otherwise over the text decoded by the
// encoding the first bytes show. Where the declaration names another encoding, the scan runs again
// over the text decoded by it: a document refused in either way is refused.
TRefusal FindRefusal(const char* bytes, size_t length, long& line)
{
    const xmlCharEncoding shown =
        xmlDetectCharEncoding(reinterpret_cast<const xmlChar*>(bytes), static_cast<int>(std::min<size_t>(length, 4)));
    TEncodingHandler shownHandler;
    std::string declared;
    TRefusal refusal;
    if (shown == XML_CHAR_ENCODING_NONE || shown == XML_CHAR_ENCODING_UTF8) {
        const TUTF8Text text(std::string_view(bytes, length));
        refusal = Scan(text, line);
        declared = DeclaredEncoding(text);
    } else {
        // An encoding libxml2 cannot decode fails the parse at the start.
        shownHandler.reset(xmlGetCharEncodingHandler(shown));
        if (!shownHandler)
            return {};
        if (shown == XML_CHAR_ENCODING_UTF16LE || shown == XML_CHAR_ENCODING_UTF16BE) {
            const TUTF16Text text(bytes, length, shown == XML_CHAR_ENCODING_UTF16BE);
            refusal = Scan(text, line);
            declared = DeclaredEncoding(text);
        } else {
            const std::string decoded = Decoded(shownHandler.get(), bytes, length);
            const TUTF8Text text(decoded);
            refusal = Scan(text, line);
            declared = DeclaredEncoding(text);
        }
    }
    if (refusal.why != TRefusal::eNone || declared.empty() || IsNamed(declared, "UTF-8") || IsNamed(declared, "UTF8")
        || IsNamed(declared, "UTF-16") || IsNamed(declared, "UTF16"))
        return refusal;
    // An encoding libxml2 does not know fails the parse at the declaration; the one the first
    // bytes showed was scanned already.
    const TEncodingHandler handler{xmlFindCharEncodingHandler(declared.c_str())};
    if (!handler || handler == shownHandler)
        return {};
    const std::string decoded = Decoded(handler.get(), bytes, length);
    return Scan(TUTF8Text(decoded), line);
}

// Where the first character of the width of TUnit whose bytes are all zero starts, or the length.
// Most of the bytes of ASCII text are zero in such encodings: stretches of characters are tested
// whole in one branchless pass each, and only a stretch that holds one is searched.
template <typename TUnit>
size_t ZeroCharacter(const char* bytes, size_t length)
{
    constexpr size_t kStretch = 4096;
    const size_t characters = length / sizeof(TUnit);
    const auto isZero = [bytes](size_t i) {
        TUnit unit;
        std::memcpy(&unit, bytes + i * sizeof(TUnit), sizeof(TUnit));
        return unit == 0;
    };
    for (size_t i = 0; i < characters; i += kStretch) {
        const size_t end = std::min(characters, i + kStretch);
        bool zero = false;
        for (size_t j = i; j < end; ++j)
            zero |= isZero(j);
        if (!zero)
            continue;
        for (size_t j = i; j < end; ++j)
            if (isZero(j))
                return j * sizeof(TUnit);
    }
    return length;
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
    if (width == 1) {
        const void* zero = std::memchr(bytes, 0, length);
        return zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - bytes) : length;
    }
    return width == 2 ? ZeroCharacter<uint16_t>(bytes, length) : ZeroCharacter<uint32_t>(bytes, length);
}
