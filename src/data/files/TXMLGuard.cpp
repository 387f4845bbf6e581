// TXMLGuard: the scan of a document before it is parsed, in the encodings it reads where the bytes
// stand, and the check of the whole document with libxml2's parser.
#include "data/files/TXMLGuard.h"

#include "data/files/XMLUnitTexts.h"

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/SAX2.h>
#include <libxml/tree.h>
#include <wx/log.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

const int TXMLGuard::kParseOptions =
    XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC;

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

// The encodings the scan reads, each where it stands: UTF-8, UTF-16 in either byte order, and the
// 8-bit encodings in which every ASCII character is its own byte. libxml2 reads a document's
// declaration in the encoding its first bytes show and switches to the one the declaration names
// after it; in these, the declaration reads alike in the encodings before and after the switch, so
// the whole document is scanned in one. From UTF-16 it never switches to UTF-8: a document a text
// editor saved as "Unicode", its declaration still naming UTF-8, is UTF-16 throughout. Documents in
// any other encoding are refused: libxml2 has too many ways of picking and switching encodings to
// follow each of them.
enum class EReadEncoding
{
    eUTF8,
    eUTF16, // in the byte order the first bytes show
    eUTF16LE,
    eUTF16BE,
    eLatin1,
    eASCII,
    eWindows1252
};

struct TEncodingName
{
    const char* name; // in capitals
    EReadEncoding encoding;
};

// The names libxml2 reads these encodings by, as a declaration writes them (in any case). Those it
// has no decoder of its own for it hands to glibc's iconv, which decodes each of them as exactly
// Latin-1 or ASCII (ISO-LATIN-1, which iconv does not know, libxml2 reads as its own ISO-8859-1).
constexpr TEncodingName kReadEncodings[] = {
    {"UTF-8", EReadEncoding::eUTF8},
    {"UTF8", EReadEncoding::eUTF8},
    {"UTF-16", EReadEncoding::eUTF16},
    {"UTF16", EReadEncoding::eUTF16},
    {"UTF-16LE", EReadEncoding::eUTF16LE},
    {"UTF-16BE", EReadEncoding::eUTF16BE},
    {"ISO-8859-1", EReadEncoding::eLatin1},
    {"ISO_8859-1", EReadEncoding::eLatin1},
    {"ISO8859-1", EReadEncoding::eLatin1},
    {"LATIN1", EReadEncoding::eLatin1},
    {"LATIN-1", EReadEncoding::eLatin1},
    {"L1", EReadEncoding::eLatin1},
    {"IBM819", EReadEncoding::eLatin1},
    {"CP819", EReadEncoding::eLatin1},
    {"ISO-IR-100", EReadEncoding::eLatin1},
    {"CSISOLATIN1", EReadEncoding::eLatin1},
    {"ISO-LATIN-1", EReadEncoding::eLatin1},
    {"US-ASCII", EReadEncoding::eASCII},
    {"ASCII", EReadEncoding::eASCII},
    {"ANSI_X3.4-1968", EReadEncoding::eASCII},
    {"ISO646-US", EReadEncoding::eASCII},
    {"US", EReadEncoding::eASCII},
    {"WINDOWS-1252", EReadEncoding::eWindows1252},
    {"CP1252", EReadEncoding::eWindows1252},
};

// The entry of the encoding a declaration names, or null for an encoding that is not read.
const TEncodingName* FindEncodingName(const std::string& declared)
{
    for (const TEncodingName& entry : kReadEncodings)
        if (declared.size() == std::strlen(entry.name)
            && std::equal(declared.begin(), declared.end(), entry.name,
                          [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; }))
            return &entry;
    return nullptr;
}

// Whether a document whose first bytes show UTF-16 in one byte order, or an ASCII start (with
// UTF-8's byte order mark or without), is read in the encoding it declares: UTF-16 in the byte
// order of its first bytes, named with that order or none, or named UTF-8, which libxml2 keeps
// reading as UTF-16; after an ASCII start UTF-8, or an 8-bit encoding where no mark says UTF-8.
bool Agrees(EReadEncoding shown, bool mark, EReadEncoding declared)
{
    if (shown != EReadEncoding::eUTF8)
        return declared == shown || declared == EReadEncoding::eUTF16 || declared == EReadEncoding::eUTF8;
    return declared == EReadEncoding::eUTF8
        || (!mark
            && (declared == EReadEncoding::eLatin1 || declared == EReadEncoding::eASCII
                || declared == EReadEncoding::eWindows1252));
}

// The lengths in UTF-8 of the characters of the bytes from 0x80 on: two in ISO-8859-1 (and in
// ASCII, where libxml2 decodes none of them); in windows-1252 three for most of 0x80 to 0x9F, and
// for the five bytes it leaves undefined, which libxml2 does not decode.
constexpr std::array<uint8_t, 128> kLatin1Widths = [] {
    std::array<uint8_t, 128> widths{};
    widths.fill(2);
    return widths;
}();
constexpr std::array<uint8_t, 128> kWindows1252Widths = [] {
    std::array<uint8_t, 128> widths{};
    widths.fill(2);
    for (size_t i = 0; i < 0x20; ++i)
        widths[i] = 3;
    for (const size_t twoBytes : {0x83, 0x88, 0x8A, 0x8C, 0x8E, 0x98, 0x9A, 0x9C, 0x9E, 0x9F})
        widths[twoBytes - 0x80] = 2;
    return widths;
}();

bool IsUndefinedInWindows1252(unsigned char c)
{
    return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

// Why a document is refused before it is read by its encoding, with the names for the message.
struct TEncodingRefusal
{
    enum EWhy
    {
        eNone,
        eUnread,   // an encoding that is not read
        eDisagrees // first bytes of one encoding, a declaration of another
    };
    EWhy why = eNone;
    std::string encoding; // the one not read, or the one the first bytes show
    std::string declared;
};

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

// The encoding a document is read in, from the encoding its first bytes show (UTF-8 for an ASCII
// start), with UTF-8's byte order mark or without, and the one its declaration names (empty for
// none); false with the refusal of its encoding.
bool ReadEncoding(EReadEncoding shown, bool mark, const std::string& declared, EReadEncoding& read,
                  TEncodingRefusal& refusal)
{
    read = shown;
    if (declared.empty())
        return true;
    const TEncodingName* entry = FindEncodingName(declared);
    if (entry == nullptr) {
        refusal = {TEncodingRefusal::eUnread, declared, declared};
        return false;
    }
    if (!Agrees(shown, mark, entry->encoding)) {
        refusal = {TEncodingRefusal::eDisagrees,
                   shown == EReadEncoding::eUTF16LE   ? "UTF-16LE"
                   : shown == EReadEncoding::eUTF16BE ? "UTF-16BE"
                                                      : "UTF-8",
                   declared};
        return false;
    }
    if (shown == EReadEncoding::eUTF8)
        read = entry->encoding;
    return true;
}

// The encoding a document is read in, from the one found for it: UTF-16 is in a byte order by then.
TXMLGuard::EEncoding Admitted(EReadEncoding read)
{
    switch (read) {
    case EReadEncoding::eUTF16LE: return TXMLGuard::EEncoding::eUTF16LE;
    case EReadEncoding::eUTF16BE: return TXMLGuard::EEncoding::eUTF16BE;
    case EReadEncoding::eLatin1: return TXMLGuard::EEncoding::eLatin1;
    case EReadEncoding::eASCII: return TXMLGuard::EEncoding::eASCII;
    case EReadEncoding::eWindows1252: return TXMLGuard::EEncoding::eWindows1252;
    case EReadEncoding::eUTF8:
    case EReadEncoding::eUTF16:
        break;
    }
    return TXMLGuard::EEncoding::eUTF8;
}

// How many of the bytes, in the encoding they are read in, come before the first zero character
// or the first character libxml2 does not decode: its tree parse reads no further.
size_t DecodedLength(const char* bytes, size_t length, EReadEncoding read, const TUTF16Text* utf16)
{
    if (utf16 != nullptr) {
        const size_t units = utf16->Size();
        return std::min(ZeroCharacter<uint16_t>(bytes, length), units < length / 2 ? 2 * units : length);
    }
    if (read == EReadEncoding::eASCII || read == EReadEncoding::eWindows1252) {
        const auto* at = reinterpret_cast<const unsigned char*>(bytes);
        const auto* end = std::find_if(at, at + length, [read](unsigned char c) {
            return c == 0 || (read == EReadEncoding::eASCII ? c >= 0x80 : IsUndefinedInWindows1252(c));
        });
        return static_cast<size_t>(end - at);
    }
    const void* zero = std::memchr(bytes, 0, length);
    return zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - bytes) : length;
}

// The scan of the document in the encoding it is read in, which encoding that is, and how many of
// its bytes are decoded; or the refusal of its encoding.
TRefusal FindRefusal(const char* bytes, size_t length, long& line, TEncodingRefusal& encodingRefusal,
                     TXMLGuard::EEncoding& encoding, size_t& decodedLength)
{
    const xmlCharEncoding start =
        xmlDetectCharEncoding(reinterpret_cast<const xmlChar*>(bytes), static_cast<int>(std::min<size_t>(length, 4)));
    const std::string_view all(bytes, length);
    EReadEncoding shown = EReadEncoding::eUTF8;
    std::optional<TUTF16Text> utf16;
    std::string declared;
    switch (start) {
    case XML_CHAR_ENCODING_NONE:
    case XML_CHAR_ENCODING_UTF8:
        declared = DeclaredEncoding(TUTF8Text(all));
        break;
    case XML_CHAR_ENCODING_UTF16LE:
    case XML_CHAR_ENCODING_UTF16BE:
        shown = start == XML_CHAR_ENCODING_UTF16LE ? EReadEncoding::eUTF16LE : EReadEncoding::eUTF16BE;
        utf16.emplace(bytes, length, shown == EReadEncoding::eUTF16BE);
        declared = DeclaredEncoding(*utf16);
        break;
    default:
        encodingRefusal = {TEncodingRefusal::eUnread, start == XML_CHAR_ENCODING_EBCDIC ? "EBCDIC" : "UCS-4", ""};
        return {};
    }
    EReadEncoding read = shown;
    if (!ReadEncoding(shown, all.starts_with("\xEF\xBB\xBF"), declared, read, encodingRefusal))
        return {};
    encoding = Admitted(read);
    decodedLength = DecodedLength(bytes, length, read, utf16 ? &*utf16 : nullptr);
    if (utf16)
        return Scan(*utf16, line);
    switch (read) {
    case EReadEncoding::eLatin1:
    case EReadEncoding::eASCII:
        return Scan(TSingleByteText(all, kLatin1Widths), line);
    case EReadEncoding::eWindows1252:
        return Scan(TSingleByteText(all, kWindows1252Widths), line);
    case EReadEncoding::eUTF8:
    case EReadEncoding::eUTF16:
    case EReadEncoding::eUTF16LE:
    case EReadEncoding::eUTF16BE:
        break;
    }
    return Scan(TUTF8Text(all), line);
}

} // namespace

const char* TXMLGuard::DecoderName(EEncoding encoding)
{
    switch (encoding) {
    case EEncoding::eUTF8: return nullptr;
    case EEncoding::eUTF16LE: return "UTF-16LE";
    case EEncoding::eUTF16BE: return "UTF-16BE";
    case EEncoding::eLatin1: return "ISO-8859-1";
    case EEncoding::eASCII: return "ASCII";
    case EEncoding::eWindows1252: return "WINDOWS-1252";
    }
    return nullptr;
}

bool TXMLGuard::Admits(const char* bytes, size_t length, EEncoding& encoding, size_t& streamLength)
{
    long line = 0;
    TEncodingRefusal encodingRefusal;
    encoding = EEncoding::eUTF8;
    streamLength = length;
    const TRefusal refusal = FindRefusal(bytes, length, line, encodingRefusal, encoding, streamLength);
    switch (encodingRefusal.why) {
    case TEncodingRefusal::eNone:
        break;
    case TEncodingRefusal::eUnread:
        wxLogError("TXMLReader: the document is in the encoding '%s', which is not read; the document is refused",
                   encodingRefusal.encoding);
        return false;
    case TEncodingRefusal::eDisagrees:
        wxLogError("TXMLReader: the document's first bytes are in the encoding '%s' but its declaration names '%s'; "
                   "the document is refused",
                   encodingRefusal.encoding, encodingRefusal.declared);
        return false;
    }
    // libxml2 finds a decoder by its name, and without one reads on in UTF-8: a system whose iconv
    // lacks windows-1252 does not read it.
    if (const char* decoder = DecoderName(encoding)) {
        xmlCharEncodingHandler* const handler = xmlFindCharEncodingHandler(decoder);
        if (handler == nullptr) {
            wxLogError("TXMLReader: the document is in the encoding '%s', which is not read; the document is "
                       "refused",
                       decoder);
            return false;
        }
        xmlCharEncCloseFunc(handler);
    }
    switch (refusal.why) {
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

bool TXMLGuard::CheckWellFormed(const char* bytes, size_t length, EEncoding encoding, int& line, wxString& message)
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
    if (const char* decoder = DecoderName(encoding)) {
        xmlCharEncodingHandler* const handler = xmlFindCharEncodingHandler(decoder);
        if (handler == nullptr || xmlSwitchToEncoding(context.get(), handler) < 0) {
            message = wxString::Format("no decoder for %s", decoder);
            return false;
        }
    }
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
