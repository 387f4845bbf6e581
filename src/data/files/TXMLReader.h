// TXMLReader: loads one XML document (a plain file, a packed-container entry or a text), checks it
// with libxml2, whole on loading or as it is read, and walks its elements with one cursor over
// libxml2's streaming reader, reading
// attributes by XML name index and the element forms of points, rectangles, sprites and lists
// written by TXMLWriter. No element tree is built: the cursor keeps the elements from the root to
// the current one, and a step back into elements already passed reads the document again from
// its start (Rewind, or a child asked for again).
#pragma once

#include "data/files/TDocumentFile.h"
#include "data/files/TMemoryBuffer.h"
#include "data/files/TSprite.h"
#include "data/files/TXMLGuard.h"
#include "data/files/TXMLValue.h"
#include "data/files/ValueLists.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct _xmlTextReader;

class TXMLReader : public TDocumentFile
{
public:
    // The colour (0x00BBGGRR) of the sprite's picture at a point, for the older colour-key form of
    // sprites; false when the picture cannot be loaded.
    using TPixelColorSource = std::function<bool(const TSprite& sprite, const wxPoint& at, int& color)>;
    // Installed once by the renderer; without one, the older form reads as undefined transparency.
    static void SetPixelColorSource(TPixelColorSource source);

    // The limits of TXMLGuard: a document past them is refused before it is parsed.
    static constexpr int kMaxAttributesPerElement = TXMLGuard::kMaxAttributesPerElement;
    static constexpr int kMaxPieceLength = TXMLGuard::kMaxPieceLength;

    // When a loaded document is known to be one libxml2 can parse.
    enum class ECheck
    {
        // Parsed whole on loading, before any of it is read: a document libxml2 cannot parse
        // fails the load.
        eWhole,
        // Found out as the cursor reads it, in the same pass: a reader of the whole document ends
        // with ReadToEnd, before it trusts what it read, and logs the fault with LogFault.
        eAsRead
    };

    TXMLReader();
    ~TXMLReader() override;

    // Reads the open file or container window whole, unscrambles and decompresses it as its flags
    // say and checks that it is well-formed as asked; the cursor is then on the root element. A
    // document libxml2 cannot parse as far as the root element fails here either way.
    bool Load(ECheck check = ECheck::eWhole);
    // Texts are small: they are checked whole.
    bool LoadFromString(const wxString& text);
    // Reads the bytes where they are, without a copy: they must stay as they are until the reader
    // is closed or loads another document.
    bool LoadFromBytes(const void* bytes, size_t length, ECheck check = ECheck::eWhole);
    // Reads the rest of the document when it is not yet known to be well-formed: false when it is
    // not (nothing logged yet), true when it is or when no document is loaded. The cursor is then
    // on the root element; a move into what was passed reads the document again from its start.
    bool ReadToEnd();
    // Logs why ReadToEnd answered false, with the message a check on loading logs for the
    // document: the same line and text.
    void LogFault() const;
    // The bytes Load read, unscrambled and decompressed as the file's flags said, while the reader
    // holds them all; null for a document read from a text or the caller's memory, and once a read
    // has passed a large part of the document (those bytes are given back as it goes).
    const TMemoryBuffer* GetFileBytes() const
    {
        return fReleased == 0 && fFileBytes.GetData() != nullptr ? &fFileBytes : nullptr;
    }
    // The MD5 digest (hexadecimal) of the bytes Load read, those GetFileBytes gives, whether or not
    // some were given back since; empty for a document read from a text or the caller's memory.
    std::string GetFileBytesDigest() const;
    // Frees the document and the bytes and closes the file.
    void Close();
    void Rewind();

    // The cursor moves over elements only; each answers false and leaves the cursor where it was
    // when there is nowhere to go.
    bool FirstChild();
    bool NextSibling();
    bool ToParent();
    // The current element's name (UTF-8); empty without one.
    std::string GetName() const;
    // Where the cursor is: its depth below the root and its place among its parent's elements.
    std::pair<int, int> GetPosition() const;
    // Moves the cursor from a top-level element (a child of the root) over the elements after it,
    // when they are the named ones in this order, to the last of them, as NextSibling would one by
    // one, but without reading what they hold: true. False, with the cursor where it was, where
    // the bytes alone do not show them (see TXMLOutline) or they are not the named ones: the
    // caller then walks them (false too where the reader fails: HasFailed). What was passed over
    // is checked when the document is read to its end (ReadToEnd reads it again from its start).
    bool PassSiblings(const std::vector<int>& names);
    // The document broke off while being read: at a fault of a document checked as it is read
    // (kept for LogFault), or else only at a failed allocation or where the file changed while
    // being read (logged once). Every move answers false from then on.
    bool HasFailed() const { return fFailed; }

    bool IsName(int name) const;
    // A missing or empty attribute gives the default (an empty path for a path default).
    TXMLValue GetAttribute(int name, const TXMLValue& defaultValue) const;
    bool HasAttribute(int name) const;
    // The attribute's text as it stands (UTF-8), valid while the cursor stays; null without one.
    const char* GetAttributeText(int name) const { return FindAttribute(name); }
    // The same readings for a default of one kind, without making values (the paths of loading).
    int GetInt(int name, int defaultValue) const { return TXMLValue::ParseInt(FindAttribute(name), defaultValue); }
    bool GetBool(int name, bool defaultValue) const { return TXMLValue::ParseBool(FindAttribute(name), defaultValue); }
    float GetFloat(int name, float defaultValue) const
    {
        return TXMLValue::ParseFloat(FindAttribute(name), defaultValue);
    }
    // A missing attribute gives an empty text or path.
    wxString GetString(int name) const { return TXMLValue::ParseString(FindAttribute(name)); }
    wxFileName GetPath(int name) const { return TXMLValue::ParsePath(FindAttribute(name)); }

    // Values of the current element.
    wxPoint ReadPoint() const;
    wxRect ReadRect() const;
    TSprite ReadSprite();

    // When the current element has the name: reads it into the value (a list from its children)
    // and answers true; otherwise false with the value untouched. Either way the cursor then moves
    // on to the next sibling, when there is one.
    bool ReadPointElement(int name, wxPoint& point);
    bool ReadRectElement(int name, wxRect& rect);
    bool ReadSpriteElement(int name, TSprite& sprite);
    bool ReadRectList(int name, TRectList& list);
    bool ReadSpriteList(int name, TSpriteList& list);
    bool ReadPointList(int name, TPointList& list);
    bool ReadIntList(int name, TIntList& list);
    bool ReadFloatList(int name, TFloatList& list);
    bool ReadStringList(int name, TStringList& list);
    bool ReadPathList(int name, TPathList& list);
    // A <Link> element met among the items of a value list: such a list holds no links, so it adds
    // no item, and the list's reader, who knows the field and its object, tells of it.
    struct TStrayLink
    {
        // The id and tableId attributes as they stand; none where missing.
        std::optional<std::string> objectId;
        std::optional<std::string> tableId;
        bool owning;
    };
    // The stray links met since the last call.
    std::vector<TStrayLink> TakeStrayLinks() { return std::exchange(fStrayLinks, {}); }

private:
    struct TStreamDeleter
    {
        void operator()(_xmlTextReader* stream) const;
    };
    // Where the stream is against an element of the cursor's path.
    enum EProgress
    {
        eAtStart, // on its start tag: nothing inside it read yet
        eInside,  // past its start tag, before its end
        eClosed   // its end read
    };
    // One element of the path from the root to the cursor, its attributes copied out of the
    // stream when the cursor reaches it.
    struct TElement
    {
        const unsigned char* name = nullptr; // in the stream's dictionary
        int index = 0;                       // among the parent's child elements
        bool empty = false;                  // written as <name/>
        EProgress progress = eAtStart;
        bool hasChildren = false;            // an element child was passed while closing it
        std::vector<std::pair<const unsigned char*, size_t>> attributes; // name, offset of value
        std::string values;                  // the values, each ended by a zero
    };

    // What is known of the document's form.
    enum EForm
    {
        eFormUnknown, // not read to its end yet
        eWellFormed,
        eMalformed    // fFaultLine and fFaultMessage say why
    };

    // Checks the bytes as asked and puts the cursor on the root element.
    bool Parse(const void* bytes, size_t length, ECheck check);
    // A new stream over the bytes with the cursor on the root element.
    bool Restart();
    // A stream over the bytes that leaves out those from head (past the root's start tag) to tail,
    // with the cursor on the top-level element that starts at tail, numbered index.
    bool RestartAt(size_t head, size_t tail, int index);
    // Hands the stream of RestartAt its bytes.
    static int ReadSpliced(void* reader, char* buffer, int length);
    // The stream becomes the reader's, with the cursor on its root element.
    bool Begin(_xmlTextReader* stream);
    // Reads the stream to the start of the cursor's element again.
    bool Reseek();
    // The next node of the stream; false at a break or an early end (see Broken).
    bool Advance();
    // The bytes of a large document read from a file that the stream has passed are given back to
    // the system as the read goes (they are not read again before the stream starts over), so a
    // game's document and the game read from it are not held whole together; they are read again
    // from the file, still open, when the stream starts over or the whole document is checked.
    void ReleasePassedBytes();
    // False (logged) when the file changed meanwhile: bytes read again that are not those given
    // back, even where the file's size and modification time are as they were.
    bool RefillBytes();
    // The stream broke off; pastRoot: after the end of the root element. Finds out whether the
    // document is well-formed where that was not known, and logs a break it does not explain.
    void Broken(bool pastRoot);
    // The stream's node type and depth.
    int NodeType() const;
    int NodeDepth() const;
    // Reads on to the end of the element at the depth.
    void CloseElement(TElement& element, int depth);
    // The cursor's element at depth becomes the stream's current element.
    void Enter(int depth, int index);
    const unsigned char* Interned(int name) const;
    const char* FindAttribute(int name) const;
    void ReadOlderTransparency(TSprite& sprite) const;
    // Reads every child element of the current element as one item, then returns to it.
    template <typename TList, typename TReadItem>
    bool ReadList(int name, TList& list, TReadItem readItem);
    // Reads the current element with read() when it is the named one, then moves past it.
    template <typename TValue, typename TRead>
    bool ReadValueElement(int name, TValue& value, TRead read);

    std::unique_ptr<_xmlTextReader, TStreamDeleter> fStream;
    // fPath[0 .. fDepth] is the path from the root to the cursor; deeper entries are kept for reuse.
    std::vector<TElement> fPath;
    int fDepth = -1;
    // Where the next attribute search starts: callers ask for an element's attributes mostly in
    // the order the writer wrote them.
    mutable size_t fNextAttribute = 0;
    bool fFailed = false;
    std::vector<TStrayLink> fStrayLinks;
    EForm fForm = eFormUnknown;
    int fFaultLine = 0;
    wxString fFaultMessage;
    // XML name index -> the same text in the stream's dictionary (filled as names are asked for).
    mutable std::vector<const unsigned char*> fInterned;
    TMemoryBuffer fFileBytes;
    // fFileBytes[0 .. fReleased) were given back; the stream's nodes are counted to look at its
    // progress every so many.
    size_t fReleased = 0;
    unsigned fAdvances = 0;
    // The digest of fFileBytes as Load read them, made before any is given back (or when asked for
    // first): what is read again must give it again.
    mutable std::string fFileDigest;
    static constexpr unsigned kReleaseInterval = 4096;
    static constexpr size_t kReleaseStep = size_t{8} << 20;
    static constexpr size_t kReleaseLag = size_t{1} << 20;
    std::string fTextBytes; // the bytes of a document read from a text
    // The bytes the stream reads: those of the file, the text or the caller's memory.
    const char* fBytes = nullptr;
    size_t fLength = 0;
    // Those the stream reads: up to the first zero byte where that ends a check too.
    size_t fStreamLength = 0;
    // The encoding the guard read them in: libxml2 is told it.
    TXMLGuard::EEncoding fEncoding = TXMLGuard::EEncoding::eUTF8;
    // A stream made by RestartAt reads fBytes[0, fSpliceHead) and then fBytes[fSpliceTail,
    // fStreamLength); fSpliceAt of them are handed to it so far.
    bool fSpliced = false;
    size_t fSpliceHead = 0;
    size_t fSpliceTail = 0;
    size_t fSpliceAt = 0;
};
