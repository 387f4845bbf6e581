// TXMLReader: the check of the whole document (on loading, or where the stream breaks off), the
// streaming cursor over libxml2's text reader
// (no network, no DTD loading, no entity substitution) and the readers of the element forms
// written by TXMLWriter.
#include "data/files/TXMLReader.h"

#include "data/files/TMD5.h"
#include "data/files/TXMLOutline.h"
#include "data/files/XMLNames.h"
#include "platform/THugePages.h"

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/SAX2.h>
#include <libxml/tree.h>
#include <libxml/xmlreader.h>
#include <wx/log.h>

#include <algorithm>
#include <cctype>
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

TXMLReader::TPixelColorSource& PixelColorSource()
{
    static TXMLReader::TPixelColorSource source;
    return source;
}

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

// Runs libxml2's parser over the whole document with the reader's options, building no elements:
// declarations and entities are handled as a tree parse handles them, so the same documents are
// refused, with the same error. False with the line and message of the first error.
bool CheckWellFormed(const char* bytes, size_t length, int& line, wxString& message)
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

// The encoding the document's XML declaration names (the text in UTF-8); empty without one.
std::string DeclaredEncoding(const char* text, size_t length)
{
    std::string_view rest(text, std::min<size_t>(length, 1024));
    if (rest.starts_with("\xEF\xBB\xBF"))
        rest.remove_prefix(3);
    if (!rest.starts_with("<?xml"))
        return {};
    rest = rest.substr(0, rest.find("?>"));
    const size_t name = rest.find("encoding");
    if (name == std::string_view::npos)
        return {};
    rest.remove_prefix(name + 8);
    const size_t quote = rest.find_first_not_of(" \t\r\n=");
    if (quote == std::string_view::npos || (rest[quote] != '"' && rest[quote] != '\''))
        return {};
    const char mark = rest[quote];
    rest.remove_prefix(quote + 1);
    return std::string(rest.substr(0, rest.find(mark)));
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
        return FindRefusal(text.data(), text.size(), TXMLReader::kMaxAttributesPerElement,
                           static_cast<size_t>(TXMLReader::kMaxPieceLength));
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
        declared = DeclaredEncoding(bytes, length);
    } else {
        // An encoding libxml2 cannot decode fails the parse at the start.
        shownHandler.reset(xmlGetCharEncodingHandler(shown));
        if (!shownHandler)
            return {};
        const std::string text = Decoded(shownHandler.get(), bytes, length);
        const TRefusal refusal = scan(text);
        if (refusal.why != TRefusal::eNone)
            return refuse(text, refusal);
        declared = DeclaredEncoding(text.data(), text.size());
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

// How many of the bytes the stream reads. A check of the whole document, like libxml2's tree parse,
// reads a text up to its first zero character and no further; the stream is stricter after the
// root element and breaks off at such a character before it hands out the last elements, so it is
// given only the bytes before it. A zero character before the root's end still ends the stream
// too early, and the check tells what is wrong, as it always did. In encodings of two or four bytes
// a character, zero bytes belong to the characters: only a whole character of them is zero.
size_t StreamLength(const char* bytes, size_t length)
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

// The MD5 digest (hexadecimal) of the first count bytes of head followed by the bytes after
// them in bytes.
std::string DigestOf(const uint8_t* head, size_t count, const TMemoryBuffer& bytes)
{
    TMD5 md5;
    md5.Update(head, static_cast<uint32_t>(count));
    md5.Update(bytes.GetData() + count, static_cast<uint32_t>(static_cast<size_t>(bytes.GetLength()) - count));
    md5.Final();
    return MD5DigestToHex(md5.GetDigest());
}

// Wrapping 32-bit arithmetic: the exact inverse of the writer's edges for every value.
int SubtractWrapping(int a, int b)
{
    return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b) + 1u);
}

} // namespace

void TXMLReader::TStreamDeleter::operator()(_xmlTextReader* stream) const
{
    xmlFreeTextReader(stream);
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

bool TXMLReader::Load(ECheck check)
{
    fTextBytes = std::string();
    if (ReadAll(fFileBytes, 0) <= 0)
        return false;
    if (IsScrambled())
        fFileBytes.Unscramble(GetKeyString());
    if (IsCompressed() && !fFileBytes.Deompress(GetOriginalLength()))
        return false;
    return Parse(fFileBytes.GetData(), static_cast<size_t>(fFileBytes.GetLength()), check);
}

bool TXMLReader::LoadFromString(const wxString& text)
{
    fFileBytes.Free();
    const wxScopedCharBuffer utf8 = text.utf8_str();
    fTextBytes.assign(utf8.data(), utf8.length());
    return Parse(fTextBytes.data(), fTextBytes.size(), ECheck::eWhole);
}

bool TXMLReader::LoadFromBytes(const void* bytes, size_t length, ECheck check)
{
    fFileBytes.Free();
    fTextBytes = std::string();
    return Parse(bytes, bytes == nullptr ? 0 : length, check);
}

bool TXMLReader::Parse(const void* bytes, size_t length, ECheck check)
{
    fStream.reset();
    fReleased = 0;
    fFileDigest.clear();
    fDepth = -1;
    fFailed = false;
    fForm = eFormUnknown;
    fFaultLine = 0;
    fFaultMessage.clear();
    fBytes = nullptr;
    fLength = 0;
    fStreamLength = 0;
    if (bytes == nullptr || length == 0)
        return false;
    if (length > static_cast<size_t>(INT_MAX))
    {
        wxLogError("TXMLReader: the document of %zu bytes is too large to parse", length);
        return false;
    }
    const char* text = static_cast<const char*>(bytes);
    EnsureParserReady();
    long line = 0;
    switch (FindRefusal(text, length, line).why) {
    case TRefusal::eNone:
        break;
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
    if (check == ECheck::eWhole) {
        fForm = CheckWellFormed(text, length, fFaultLine, fFaultMessage) ? eWellFormed : eMalformed;
        if (fForm == eMalformed) {
            LogFault();
            return false;
        }
    }
    fBytes = text;
    fLength = length;
    fStreamLength = StreamLength(text, length);
    if (Restart())
        return true;
    // A fault before the root element fails the load either way, with the same message.
    LogFault();
    return false;
}

bool TXMLReader::ReadToEnd()
{
    // A stream that left elements out has not seen them: the document is read again from its start.
    if (fSpliced && fForm == eFormUnknown && !fFailed)
        Restart();
    if (fForm == eFormUnknown && fStream && !fFailed) {
        // The elements of the cursor's path end before the document does.
        for (int depth = fDepth; depth >= 0 && !fFailed; --depth)
            CloseElement(fPath[static_cast<size_t>(depth)], depth);
        if (!fFailed) {
            int result = 0;
            while ((result = xmlTextReaderRead(fStream.get())) == 1) {
            }
            if (result == 0)
                fForm = eWellFormed;
            else
                Broken(true);
        }
    }
    if (fDepth > 0)
        fDepth = 0;
    return fForm != eMalformed;
}

void TXMLReader::LogFault() const
{
    if (fForm == eMalformed)
        wxLogError("TXMLReader: the document is not well-formed XML (line %d: %s)", fFaultLine, fFaultMessage);
}

bool TXMLReader::Restart()
{
    fStream.reset();
    fSpliced = false;
    fInterned.clear();
    fDepth = -1;
    fFailed = false;
    if (fBytes == nullptr)
        return false;
    if (!RefillBytes()) {
        fFailed = true;
        return false;
    }
    return Begin(xmlReaderForMemory(fBytes, static_cast<int>(fStreamLength), "", nullptr, kParseOptions));
}

bool TXMLReader::RestartAt(size_t head, size_t tail, int index)
{
    fSpliced = true;
    fSpliceHead = head;
    fSpliceTail = tail;
    fSpliceAt = 0;
    if (!Begin(xmlReaderForIO(ReadSpliced, nullptr, this, "", nullptr, kParseOptions)) || !FirstChild())
        return false;
    fPath[1].index = index;
    return true;
}

int TXMLReader::ReadSpliced(void* context, char* buffer, int length)
{
    auto* reader = static_cast<TXMLReader*>(context);
    const size_t wanted = static_cast<size_t>(std::max(length, 0));
    size_t copied = 0;
    while (copied < wanted) {
        // The head's bytes, then the tail's.
        const size_t at = reader->fSpliceAt;
        const bool head = at < reader->fSpliceHead;
        const size_t from = head ? at : reader->fSpliceTail + (at - reader->fSpliceHead);
        const size_t end = head ? reader->fSpliceHead : reader->fStreamLength;
        if (from >= end)
            break;
        const size_t count = std::min(end - from, wanted - copied);
        std::memcpy(buffer + copied, reader->fBytes + from, count);
        copied += count;
        reader->fSpliceAt += count;
    }
    return static_cast<int>(copied);
}

bool TXMLReader::Begin(_xmlTextReader* stream)
{
    fStream.reset(stream);
    fInterned.clear();
    fDepth = -1;
    if (!fStream) {
        fFailed = true;
        wxLogError("TXMLReader: the document cannot be read: out of memory");
        return false;
    }
    do {
        if (!Advance())
            return false;
    } while (NodeType() != XML_READER_TYPE_ELEMENT);
    Enter(0, 0);
    return true;
}

bool TXMLReader::Reseek()
{
    std::vector<int> indexes;
    for (int depth = 1; depth <= fDepth; ++depth)
        indexes.push_back(fPath[static_cast<size_t>(depth)].index);
    if (!Restart())
        return false;
    for (const int index : indexes) {
        bool found = FirstChild();
        for (int i = 0; found && i < index; ++i)
            found = NextSibling();
        if (!found) {
            fFailed = true;
            wxLogError("TXMLReader: the document changed while being read");
            return false;
        }
    }
    return true;
}

bool TXMLReader::Advance()
{
    if (fFailed || !fStream)
        return false;
    if (xmlTextReaderRead(fStream.get()) == 1) {
        if ((++fAdvances & (kReleaseInterval - 1)) == 0)
            ReleasePassedBytes();
        return true;
    }
    Broken(false);
    return false;
}

void TXMLReader::ReleasePassedBytes()
{
    // Only the reader's own copy of a file: a text or the caller's bytes stay as they are. A stream
    // that left elements out counts no offsets of the bytes; it reads the few elements after them
    // that a read skipping ahead wants, and the bytes stay whole for the read after it.
    uint8_t* const block = fFileBytes.GetData();
    if (block == nullptr || fBytes != reinterpret_cast<const char*>(block) || fSpliced)
        return;
    const long consumed = xmlTextReaderByteConsumed(fStream.get());
    if (consumed <= 0 || static_cast<size_t>(consumed) < fReleased + kReleaseLag + kReleaseStep)
        return;
    // Up to a huge page's start: the pages are given back whole, and the next stretch starts there.
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + static_cast<size_t>(consumed) - kReleaseLag)
        & ~(uintptr_t{THugePages::kPageSize} - 1);
    const size_t upTo = static_cast<size_t>(end - reinterpret_cast<uintptr_t>(block));
    // What is read again to start over must be what is given back: the digest of the bytes as
    // read is made while they are all here (once, and not at all while nothing is given back).
    GetFileBytesDigest();
    THugePages::Discard(block + fReleased, upTo - fReleased);
    fReleased = upTo;
}

bool TXMLReader::RefillBytes()
{
    if (fReleased == 0)
        return true;
    const int count = static_cast<int>(fReleased);
    // A file rewritten in place may have its size and modification time put back: the bytes read
    // again count only when, with those still held, they make up the document first read.
    bool refilled = IsUnchanged() && Seek(0, 0);
    if (refilled && !IsCompressed() && !IsScrambled()) {
        refilled = Read(fFileBytes.GetData(), count) == count
            && DigestOf(fFileBytes.GetData(), fReleased, fFileBytes) == fFileDigest;
    } else if (refilled) {
        TMemoryBuffer again;
        refilled = ReadAll(again, 0) > 0 && (!IsScrambled() || again.Unscramble(GetKeyString()))
            && (!IsCompressed() || again.Deompress(GetOriginalLength())) && again.GetLength() == fFileBytes.GetLength()
            && DigestOf(again.GetData(), fReleased, fFileBytes) == fFileDigest;
        if (refilled)
            std::memcpy(fFileBytes.GetData(), again.GetData(), static_cast<size_t>(count));
    }
    if (!refilled) {
        wxLogError("TXMLReader: the document changed while being read");
        return false;
    }
    fReleased = 0;
    return true;
}

std::string TXMLReader::GetFileBytesDigest() const
{
    if (fFileDigest.empty() && GetFileBytes() != nullptr)
        fFileDigest = MD5HexOfData(fFileBytes.GetData(), static_cast<uint32_t>(fFileBytes.GetLength()));
    return fFileDigest;
}

void TXMLReader::Broken(bool pastRoot)
{
    fFailed = true;
    const int line = xmlTextReaderGetParserLineNumber(fStream.get());
    // The stream's message for a fault is not always the one a check of the whole document gives
    // (nor its line), so where the stream breaks off the check tells what is wrong, as on loading.
    if (fForm == eFormUnknown) {
        if (!RefillBytes())
            return;
        fForm = CheckWellFormed(fBytes, fLength, fFaultLine, fFaultMessage) ? eWellFormed : eMalformed;
    }
    if (fForm == eMalformed)
        return;
    // What follows the root element counts as far as a check reads it (up to a zero byte); the
    // stream is stricter there, but the cursor has nothing more to read.
    if (pastRoot) {
        fFailed = false;
        return;
    }
    wxLogError("TXMLReader: the document broke off while being read (line %d)", line);
}

int TXMLReader::NodeType() const
{
    return xmlTextReaderNodeType(fStream.get());
}

int TXMLReader::NodeDepth() const
{
    return xmlTextReaderDepth(fStream.get());
}

// An attribute's value is its text; references to entities declared in the document are not
// expanded.
void TXMLReader::Enter(int depth, int index)
{
    if (fPath.size() <= static_cast<size_t>(depth))
        fPath.resize(static_cast<size_t>(depth) + 1);
    TElement& element = fPath[static_cast<size_t>(depth)];
    const xmlNode* node = xmlTextReaderCurrentNode(fStream.get());
    element.name = node->name;
    element.index = index;
    element.empty = xmlTextReaderIsEmptyElement(fStream.get()) == 1;
    element.progress = eAtStart;
    element.hasChildren = false;
    element.attributes.clear();
    element.values.clear();
    for (const xmlAttr* attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
        element.attributes.emplace_back(attribute->name, element.values.size());
        for (const xmlNode* value = attribute->children; value != nullptr; value = value->next)
            if (value->type == XML_TEXT_NODE && value->content != nullptr)
                element.values += reinterpret_cast<const char*>(value->content);
        element.values.push_back('\0');
    }
    fDepth = depth;
}

void TXMLReader::CloseElement(TElement& element, int depth)
{
    if (element.progress == eClosed)
        return;
    if (element.progress == eAtStart && element.empty) {
        element.progress = eClosed;
        return;
    }
    while (Advance()) {
        const int type = NodeType();
        if (type == XML_READER_TYPE_ELEMENT && NodeDepth() == depth + 1) {
            element.hasChildren = true;
        } else if (type == XML_READER_TYPE_END_ELEMENT && NodeDepth() == depth) {
            element.progress = eClosed;
            return;
        }
    }
}

const unsigned char* TXMLReader::Interned(int name) const
{
    if (!fStream || name < 0)
        return nullptr;
    const auto slot = static_cast<size_t>(name);
    if (slot < fInterned.size() && fInterned[slot] != nullptr)
        return fInterned[slot];
    const std::string& text = GetXMLNameUTF8(name);
    if (text.empty())
        return nullptr;
    if (fInterned.size() <= slot)
        fInterned.resize(slot + 1, nullptr);
    // Element and attribute names of the stream are kept in its dictionary: one text, one pointer.
    fInterned[slot] = xmlTextReaderConstString(fStream.get(), reinterpret_cast<const xmlChar*>(text.c_str()));
    return fInterned[slot];
}

const char* TXMLReader::FindAttribute(int name) const
{
    if (fDepth < 0)
        return nullptr;
    const unsigned char* key = Interned(name);
    if (key == nullptr)
        return nullptr;
    const TElement& element = fPath[static_cast<size_t>(fDepth)];
    const size_t count = element.attributes.size();
    size_t at = fNextAttribute < count ? fNextAttribute : 0;
    for (size_t step = 0; step < count; ++step) {
        const auto& [attribute, offset] = element.attributes[at];
        if (attribute == key) {
            fNextAttribute = at + 1;
            return element.values.c_str() + offset;
        }
        at = at + 1 < count ? at + 1 : 0;
    }
    return nullptr;
}

void TXMLReader::Close()
{
    fStream.reset();
    fSpliced = false;
    fReleased = 0;
    fFileDigest.clear();
    fInterned.clear();
    fDepth = -1;
    fFailed = false;
    fForm = eFormUnknown;
    fFaultLine = 0;
    fFaultMessage.clear();
    fBytes = nullptr;
    fLength = 0;
    fStreamLength = 0;
    fFileBytes.Free();
    fTextBytes = std::string();
    TDataFile::Close();
}

void TXMLReader::Rewind()
{
    Restart();
}

std::string TXMLReader::GetName() const
{
    return fDepth >= 0 ? std::string(reinterpret_cast<const char*>(fPath[static_cast<size_t>(fDepth)].name))
                       : std::string();
}

std::pair<int, int> TXMLReader::GetPosition() const
{
    return {fDepth, fDepth >= 0 ? fPath[static_cast<size_t>(fDepth)].index : -1};
}

bool TXMLReader::PassSiblings(const std::vector<int>& names)
{
    if (fDepth != 1 || fFailed || !fStream || names.empty())
        return false;
    // The scan reads the bytes from the start: those given back are read again first.
    if (!RefillBytes()) {
        fFailed = true;
        return false;
    }
    const TElement& current = fPath[1];
    const size_t first = static_cast<size_t>(current.index);
    TXMLOutline outline;
    if (!outline.Scan(fBytes, fStreamLength, first + names.size()))
        return false;
    // The names as the stream gives them: an element with a prefix is walked.
    const std::vector<TXMLOutline::TElement>& elements = outline.GetElements();
    if (elements[first].name != reinterpret_cast<const char*>(current.name))
        return false;
    for (size_t i = 0; i < names.size(); ++i)
        if (elements[first + 1 + i].name != GetXMLNameUTF8(names[i]))
            return false;
    return RestartAt(outline.GetRootStartEnd(), elements.back().begin, static_cast<int>(first + names.size()));
}

// A child asked for again after the element's children were passed is read anew from the start
// of the document: callers read each element's children once, in order, so this is rare.
bool TXMLReader::FirstChild()
{
    if (fDepth < 0 || fFailed)
        return false;
    const int depth = fDepth;
    const TElement& element = fPath[static_cast<size_t>(depth)];
    if (element.empty || (element.progress == eClosed && !element.hasChildren))
        return false;
    if (element.progress != eAtStart && !Reseek())
        return false;
    while (Advance()) {
        const int type = NodeType();
        if (type == XML_READER_TYPE_ELEMENT) {
            fPath[static_cast<size_t>(depth)].progress = eInside;
            fPath[static_cast<size_t>(depth)].hasChildren = true;
            Enter(depth + 1, 0);
            return true;
        }
        if (type == XML_READER_TYPE_END_ELEMENT) {
            fPath[static_cast<size_t>(depth)].progress = eClosed;
            return false;
        }
    }
    return false;
}

bool TXMLReader::NextSibling()
{
    if (fDepth <= 0 || fFailed)
        return false;
    const int depth = fDepth;
    if (fPath[static_cast<size_t>(depth - 1)].progress == eClosed)
        return false;
    CloseElement(fPath[static_cast<size_t>(depth)], depth);
    const int index = fPath[static_cast<size_t>(depth)].index + 1;
    while (Advance()) {
        const int type = NodeType();
        if (type == XML_READER_TYPE_ELEMENT) {
            Enter(depth, index);
            return true;
        }
        if (type == XML_READER_TYPE_END_ELEMENT) {
            fPath[static_cast<size_t>(depth - 1)].progress = eClosed;
            return false;
        }
    }
    return false;
}

bool TXMLReader::ToParent()
{
    if (fDepth <= 0)
        return false;
    --fDepth;
    return true;
}

bool TXMLReader::IsName(int name) const
{
    if (fDepth < 0)
        return false;
    const unsigned char* key = Interned(name);
    return key != nullptr && fPath[static_cast<size_t>(fDepth)].name == key;
}

TXMLValue TXMLReader::GetAttribute(int name, const TXMLValue& defaultValue) const
{
    return TXMLValue::Parse(defaultValue, FindAttribute(name));
}

bool TXMLReader::HasAttribute(int name) const
{
    return FindAttribute(name) != nullptr;
}

wxPoint TXMLReader::ReadPoint() const
{
    return wxPoint(GetInt(XN_x, -1), GetInt(XN_y, -1));
}

wxRect TXMLReader::ReadRect() const
{
    const int top = GetInt(XN_top, -1);
    const int left = GetInt(XN_left, -1);
    const int bottom = GetInt(XN_bottom, -1);
    const int right = GetInt(XN_right, -1);
    return wxRect(left, top, SubtractWrapping(right, left), SubtractWrapping(bottom, top));
}

TSprite TXMLReader::ReadSprite()
{
    TSprite sprite;
    sprite.SetName(GetString(XN_name));
    sprite.SetPause(GetInt(XN_pause, -1));
    sprite.SetPath(GetPath(XN_path));
    const int mode = GetInt(XN_Transparency, -1);
    sprite.SetTransparency(mode, mode == TSprite::eTransparencyColorKey ? GetInt(XN_TranspColor, -1) : 0);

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

template <typename TValue, typename TRead>
bool TXMLReader::ReadValueElement(int name, TValue& value, TRead read)
{
    const bool matched = IsName(name);
    if (matched)
        value = read();
    NextSibling();
    return matched;
}

bool TXMLReader::ReadPointElement(int name, wxPoint& point)
{
    return ReadValueElement(name, point, [this] { return ReadPoint(); });
}

bool TXMLReader::ReadRectElement(int name, wxRect& rect)
{
    return ReadValueElement(name, rect, [this] { return ReadRect(); });
}

bool TXMLReader::ReadSpriteElement(int name, TSprite& sprite)
{
    return ReadValueElement(name, sprite, [this] { return ReadSprite(); });
}

template <typename TList, typename TReadItem>
bool TXMLReader::ReadList(int name, TList& list, TReadItem readItem)
{
    const bool matched = IsName(name);
    if (matched)
    {
        list.clear();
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
    return ReadList(name, list, [this] { return GetInt(XN_int, -1); });
}

bool TXMLReader::ReadFloatList(int name, TFloatList& list)
{
    return ReadList(name, list, [this] { return GetFloat(XN_float, -1.0f); });
}

bool TXMLReader::ReadStringList(int name, TStringList& list)
{
    return ReadList(name, list, [this] { return GetString(XN_text); });
}

// Paths in a list are relative to the folder of the file being read (the container's folder for
// an entry); a document read from memory has no folder, so they stay relative to the current one.
bool TXMLReader::ReadPathList(int name, TPathList& list)
{
    const wxString folder = GetFileName().GetPath();
    return ReadList(name, list, [this, &folder] {
        wxString text = GetString(XN_path);
        text.Replace("\\", "/");
        wxFileName path(folder.empty() ? text : folder + "/" + text);
        path.MakeAbsolute();
        return path;
    });
}
