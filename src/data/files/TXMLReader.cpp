// TXMLReader: the streaming cursor over libxml2's text reader (no network, no DTD loading, no entity
// substitution), the document checked by TXMLGuard first, and the readers of the element forms
// written by TXMLWriter.
#include "data/files/TXMLReader.h"

#include "data/files/TMD5.h"
#include "data/files/TXMLGuard.h"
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
#include <optional>
#include <string>
#include <string_view>

namespace
{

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

// An attribute's text kept past the cursor; none for a missing attribute.
std::optional<std::string> Copied(const char* text)
{
    return text ? std::optional<std::string>(text) : std::nullopt;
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
    size_t streamLength = 0;
    if (!TXMLGuard::Admits(text, length, fEncoding, streamLength))
        return false;
    if (check == ECheck::eWhole) {
        fForm = TXMLGuard::CheckWellFormed(text, length, fEncoding, fFaultLine, fFaultMessage) ? eWellFormed
                                                                                                : eMalformed;
        if (fForm == eMalformed) {
            LogFault();
            return false;
        }
    }
    fBytes = text;
    fLength = length;
    fStreamLength = streamLength;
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
    return Begin(xmlReaderForMemory(fBytes, static_cast<int>(fStreamLength), "", TXMLGuard::DecoderName(fEncoding),
                                    TXMLGuard::kParseOptions));
}

bool TXMLReader::RestartAt(size_t head, size_t tail, int index)
{
    fSpliced = true;
    fSpliceHead = head;
    fSpliceTail = tail;
    fSpliceAt = 0;
    if (!Begin(xmlReaderForIO(ReadSpliced, nullptr, this, "", TXMLGuard::DecoderName(fEncoding),
                              TXMLGuard::kParseOptions))
        || !FirstChild())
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
        fForm = TXMLGuard::CheckWellFormed(fBytes, fLength, fEncoding, fFaultLine, fFaultMessage) ? eWellFormed
                                                                                                  : eMalformed;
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
    fEncoding = TXMLGuard::EEncoding::eUTF8;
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
    if (!outline.Scan(fBytes, fStreamLength, fEncoding, first + names.size()))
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
            {
                if (IsName(XN_Link))
                    fStrayLinks.push_back(
                        {Copied(FindAttribute(XN_id)), Copied(FindAttribute(XN_tableId)), GetBool(XN_parentLink, false)});
                else
                    list.push_back(readItem());
            } while (NextSibling());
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
