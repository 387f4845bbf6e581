// TXMLWriter: builds an XML document in memory (UTF-8, one element a line, tab indentation, CR LF
// line ends, every value an escaped attribute) and writes it to a file, optionally compressed and
// scrambled, or hands the bytes to its caller. Knows the element forms of the structured values.
// What it writes stays within the limits TXMLGuard reads documents with: a value that would pass
// them fails the document.
#pragma once

#include "data/files/TDocumentFile.h"
#include "data/files/TMemoryBuffer.h"
#include "data/files/TSprite.h"
#include "data/files/TXMLGuard.h"
#include "data/files/TXMLValue.h"
#include "data/files/ValueLists.h"

#include <wx/filename.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class TXMLWriter : public TDocumentFile
{
public:
    TXMLWriter() = default;
    ~TXMLWriter() override = default;

    // Starts a document for the path: empty buffer, depth 0, writing mode for version tests.
    bool Begin(const wxFileName& path);
    void WriteDeclaration();

    // Names are indexes into the XML name vocabulary, or name texts.
    void BeginStartTag(int name);
    void BeginStartTag(const wxString& name);
    void WriteAttribute(int name, const TXMLValue& value);
    void WritePathAttribute(int name, const wxFileName& path);
    // Ends the start tag: ">" and one level deeper with children, "/>" without.
    void EndStartTag(bool children);
    void OpenElement(int name);
    void OpenElement(const wxString& name);
    void CloseElement(int name);
    void CloseElement(const wxString& name);

    void WritePoint(int name, const wxPoint& point);
    void WriteRect(int name, const wxRect& rect);
    void WriteSprite(int name, const TSprite& sprite);
    void WriteRectList(int name, const TRectList& list);
    void WriteSpriteList(int name, const TSpriteList& list);
    void WritePointList(int name, const TPointList& list);
    void WriteIntList(int name, const TIntList& list);
    void WriteFloatList(int name, const TFloatList& list);
    void WriteStringList(int name, const TStringList& list);
    void WritePathList(int name, const TPathList& list);

    // A value could not be written within what a document is read back with (or the buffer could
    // not hold it): the document is given up, its bytes freed, and nothing more is written to it.
    // The caller that wrote the value names it in its message.
    bool HasFailed() const { return fFailed; }
    // Why, as the end of a sentence that names the value: "would make ...".
    const wxString& GetFailure() const { return fFailure; }
    // Where a start tag would have been too long: the attribute of that tag with the longest value
    // (the one whose shortening helps most; a value too long by itself is always the longest),
    // else -1.
    int GetLongestAttribute() const { return fLongestAttribute; }

    TMemoryBuffer& GetBuffer() { return fBuffer; }
    const TMemoryBuffer& GetBuffer() const { return fBuffer; }

    // Without write: false, and the document stays in the buffer for the caller. With write: the
    // buffer goes to the path given to Begin, compressed and scrambled as the flags say; the file
    // replaces an older one only when every step succeeded. False, with no file touched, for a
    // document that failed.
    bool Finish(bool write);

private:
    // A list element holding one element per value, the value in one attribute.
    template <typename List>
    void WriteValueList(int name, int element, int attribute, const List& list);
    void AppendName(int name);
    void AppendName(const wxString& name);
    void AppendASCII(const char* text);
    // Inline: every attribute of a document goes through these.
    void Append(const char* bytes, size_t length)
    {
        if (!fFailed && !fBuffer.Append(bytes, static_cast<int>(length)))
            Fail("would make the document larger than a buffer holds");
    }
    void Indent();
    void EndLine();
    // Fails the document when the start tag being written, with at least the bytes given still to
    // come, goes past the limits.
    void CheckStartTag(size_t toCome)
    {
        if (!fFailed && !StartTagHasRoom(toCome))
            FailLongStartTag();
    }
    bool StartTagHasRoom(size_t toCome) const
    {
        return static_cast<size_t>(fBuffer.GetLength()) - fTagStart + toCome
            <= static_cast<size_t>(TXMLGuard::kMaxPieceLength);
    }
    // The value of the attribute name, not in the buffer yet, counts with those of the tag there.
    void FailLongStartTag(int name = -1, const wxString* value = nullptr);
    // The attribute of the start tag in the buffer with the longest value, and that value's length
    // in bytes (as written); -1 and 0 for a tag without values.
    int FindLongestAttribute(size_t& length) const;
    void Fail(const wxString& why);

    bool fPretty = false;
    int fDepth = 0;
    TMemoryBuffer fBuffer;
    // Where the start tag being written begins in the buffer, and its attributes so far.
    size_t fTagStart = 0;
    int fAttributes = 0;
    bool fFailed = false;
    int fLongestAttribute = -1;
    wxString fFailure;
};
