// TXMLReader: loads one XML document (a plain file, a packed-container entry or a text), parses it
// with libxml2 and walks its elements with one cursor, reading attributes by XML name index and the
// element forms of points, rectangles, sprites and lists written by TXMLWriter.
#pragma once

#include "data/files/TDocumentFile.h"
#include "data/files/TMemoryBuffer.h"
#include "data/files/TSprite.h"
#include "data/files/TXMLValue.h"
#include "data/files/ValueLists.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <memory>

struct _xmlDoc;
struct _xmlNode;

class TXMLReader : public TDocumentFile
{
public:
    // The colour (0x00BBGGRR) of the sprite's picture at a point, for the older colour-key form of
    // sprites; false when the picture cannot be loaded.
    using TPixelColorSource = std::function<bool(const TSprite& sprite, const wxPoint& at, int& color)>;
    // Installed once by the renderer; without one, the older form reads as undefined transparency.
    static void SetPixelColorSource(TPixelColorSource source);

    // More attributes on one element than any object kind has fields: such a document is refused
    // before it is parsed.
    static constexpr int kMaxAttributesPerElement = 1000;

    TXMLReader();
    ~TXMLReader() override;

    // Reads the open file or container window whole, unscrambles and decompresses it as its flags
    // say and parses it; the cursor is then on the root element.
    bool Load();
    bool LoadFromString(const wxString& text);
    bool LoadFromBytes(const void* bytes, size_t length);
    // Frees the document and the bytes and closes the file.
    void Close();
    void Rewind();

    // The cursor moves over elements only; each answers false and leaves the cursor where it was
    // when there is nowhere to go.
    bool FirstChild();
    bool NextSibling();
    bool ToParent();
    _xmlNode* GetCurrentNode() const { return fCurrent; }

    bool IsName(int name) const;
    // A missing or empty attribute gives the default (an empty path for a path default).
    TXMLValue GetAttribute(int name, const TXMLValue& defaultValue) const;
    bool HasAttribute(int name) const;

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

private:
    struct TDocDeleter
    {
        void operator()(_xmlDoc* document) const;
    };

    bool Parse(const void* bytes, size_t length);
    void ReadOlderTransparency(TSprite& sprite) const;
    // Reads every child element of the current element as one item, then returns to it.
    template <typename TList, typename TReadItem>
    bool ReadList(int name, TList& list, TReadItem readItem);

    std::unique_ptr<_xmlDoc, TDocDeleter> fDocument;
    _xmlNode* fCurrent = nullptr;
    TMemoryBuffer fFileBytes;
};
