// TXMLWriter: the document text form and the element forms of points, rectangles, sprites and lists.
#include "data/files/TXMLWriter.h"

#include "data/files/TXMLGuard.h"
#include "data/files/XMLNames.h"

#include <wx/log.h>

#include <cstdint>
#include <cstring>
#include <string_view>

namespace
{

// Bytes reserved in the buffer by Begin, 0x400000 or 4 MiB, before any text is appended.
constexpr int kInitialReserve = 0x400000;

// Edges are formed with wrapping 32-bit arithmetic so that reading them back gives the same
// rectangle for every value, extreme ones included.
int AddWrapping(int a, int b)
{
    // Adding as uint32_t keeps signed overflow out, and the cast back gives the wrapped value, so
    // 2147483647 plus 1 yields -2147483648 instead of undefined behaviour.
    return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

} // namespace

// Resets every per-document field, so one writer can start document after document. Pretty output
// (tabs and CR LF) is switched on here, and the result is always true.
bool TXMLWriter::Begin(const wxFileName& path)
{
    fPretty = true;
    fDepth = 0;
    fTagStart = 0;
    fAttributes = 0;
    fFailed = false;
    fFailure.clear();
    // Stays -1 unless a start tag fails for its length.
    fLongestAttribute = -1;
    SetFileName(path);
    fBuffer.Reserve(kInitialReserve);
    SetMode(kWriting);
    return true;
}

void TXMLWriter::WriteDeclaration()
{
    AppendASCII("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n");
}

// Indent runs before fTagStart is taken, so leading tabs do not count toward the start tag's
// length limit, and the attribute count restarts for the new tag.
void TXMLWriter::BeginStartTag(int name)
{
    Indent();
    fTagStart = static_cast<size_t>(fBuffer.GetLength());
    fAttributes = 0;
    AppendASCII("<");
    AppendName(name);
}

void TXMLWriter::BeginStartTag(const wxString& name)
{
    Indent();
    fTagStart = static_cast<size_t>(fBuffer.GetLength());
    fAttributes = 0;
    AppendASCII("<");
    AppendName(name);
}

// Nothing is written once the document has failed. The value is first checked in characters,
// before it is converted: a character takes at least one UTF-8 byte. So when the tag so far, the
// characters, the closing quote and '>' already pass the limit, the bytes would pass it too, and
// the tag fails without converting the value.
void TXMLWriter::WriteAttribute(int name, const TXMLValue& value)
{
    if (fFailed)
        return;
    char quote = '"';
    // Format may change quote, so the opening delimiter is built only after it.
    const wxString text = value.Format(quote);
    AppendASCII(" ");
    AppendName(name);
    const char open[] = {'=', quote};
    Append(open, sizeof(open));
    // A character takes a byte at least: a value past the limit in characters is not converted.
    if (!fFailed && !StartTagHasRoom(text.length() + 2))
        FailLongStartTag(name, &text);
    // Reached only when the characters fit, so the value is converted and appended here.
    if (!fFailed && !fBuffer.AppendText(text))
        Fail("would make the document larger than a buffer holds");
    Append(&quote, 1);
    // The count is taken after the attribute is written, so with kMaxAttributesPerElement at N the
    // (N+1)th attribute of a tag fails the document. The CheckStartTag that follows catches a
    // value whose UTF-8 bytes pass the limit although its characters did not.
    if (++fAttributes > TXMLGuard::kMaxAttributesPerElement)
        Fail(wxString::Format("would give an element more than %d attributes", TXMLGuard::kMaxAttributesPerElement));
    // The tag still ends with '>' at least.
    CheckStartTag(1);
}

// Must run before Fail, which frees the buffer that FindLongestAttribute reads. The pending value
// replaces the buffer's longest only when it is strictly longer in UTF-8 bytes, so on a tie the
// attribute already written is named.
void TXMLWriter::FailLongStartTag(int name, const wxString* value)
{
    // Looked for only now: writing a tag keeps no account of its values.
    size_t longest = 0;
    fLongestAttribute = FindLongestAttribute(longest);
    if (value && value->utf8_str().length() > longest)
        fLongestAttribute = name;
    Fail(wxString::Format("would make a start tag longer than %d bytes, more than a document is read with",
                          TXMLGuard::kMaxPieceLength));
}

// The scan covers the bytes from fTagStart to the buffer's end. Each '=' is followed by its quote
// character, and the value ends at the next occurrence of that same character. For ' a="12"
// b="345"' the lengths 2 and then 3 make b the result, and on a tie the first attribute is kept.
int TXMLWriter::FindLongestAttribute(size_t& length) const
{
    // Each attribute is written as ' name="value"' or with "'" around a value that holds no "'":
    // the first '=' after a value's end is the next attribute's.
    const char* tag = reinterpret_cast<const char*>(fBuffer.GetData()) + fTagStart;
    const std::string_view text(tag, static_cast<size_t>(fBuffer.GetLength()) - fTagStart);
    int longest = -1;
    length = 0;
    for (size_t equals = text.find('='); equals != std::string_view::npos && equals + 1 < text.size();) {
        const size_t open = equals + 1;
        const size_t close = text.find(text[open], open + 1);
        // The attribute being written has its opening quote in the buffer but no value or closing
        // quote yet, so an unclosed value ends the scan.
        if (close == std::string_view::npos)
            break;
        // Names hold no spaces, so a name begins just after the last space before its '='.
        const size_t nameStart = text.rfind(' ', equals) + 1;
        if (close - open - 1 > length) {
            length = close - open - 1;
            // FindXMLName gives -1 when the name text is not in the vocabulary.
            longest = FindXMLName(wxString::FromUTF8(text.data() + nameStart, equals - nameStart));
        }
        equals = text.find('=', close + 1);
    }
    return longest;
}

// Freeing the buffer drops the partial document. Append checks fFailed, so later writes add
// nothing.
void TXMLWriter::Fail(const wxString& why)
{
    fFailed = true;
    fFailure = why;
    fBuffer.Free();
}

void TXMLWriter::WritePathAttribute(int name, const wxFileName& path)
{
    WriteAttribute(name, TXMLValue(path));
}

// Room for ">" (1 byte) or "/>" (2 bytes) is checked before either is appended. Only a tag with
// children goes one level deeper.
void TXMLWriter::EndStartTag(bool children)
{
    CheckStartTag(children ? 1 : 2);
    if (children)
    {
        AppendASCII(">");
        ++fDepth;
    }
    else
    {
        AppendASCII("/>");
    }
    EndLine();
}

void TXMLWriter::OpenElement(int name)
{
    BeginStartTag(name);
    EndStartTag(true);
}

void TXMLWriter::OpenElement(const wxString& name)
{
    BeginStartTag(name);
    EndStartTag(true);
}

// Depth drops before Indent so the end tag lines up with its start tag, and at depth 0 it stays 0.
// The name is not matched against the open element.
void TXMLWriter::CloseElement(int name)
{
    if (fDepth > 0)
        --fDepth;
    Indent();
    AppendASCII("</");
    AppendName(name);
    AppendASCII(">");
    EndLine();
}

void TXMLWriter::CloseElement(const wxString& name)
{
    if (fDepth > 0)
        --fDepth;
    Indent();
    AppendASCII("</");
    AppendName(name);
    AppendASCII(">");
    EndLine();
}

void TXMLWriter::WritePoint(int name, const wxPoint& point)
{
    BeginStartTag(name);
    WriteAttribute(XN_x, point.x);
    WriteAttribute(XN_y, point.y);
    EndStartTag(false);
}

// Bottom and right are inclusive edges. A y of 10 and height of 5 give bottom 14, and a height of
// 0 gives bottom 9, one above top.
void TXMLWriter::WriteRect(int name, const wxRect& rect)
{
    BeginStartTag(name);
    WriteAttribute(XN_top, rect.y);
    WriteAttribute(XN_left, rect.x);
    WriteAttribute(XN_bottom, AddWrapping(rect.y, AddWrapping(rect.height, -1)));
    WriteAttribute(XN_right, AddWrapping(rect.x, AddWrapping(rect.width, -1)));
    EndStartTag(false);
}

// The transparency colour is written only in colour-key mode. Position and cutting follow as child
// elements, so the start tag ends with children and the element is closed under the same name.
void TXMLWriter::WriteSprite(int name, const TSprite& sprite)
{
    BeginStartTag(name);
    WriteAttribute(XN_name, sprite.GetName());
    WriteAttribute(XN_pause, sprite.GetPause());
    WritePathAttribute(XN_path, sprite.GetPath());
    WriteAttribute(XN_Transparency, sprite.GetTransparencyMode());
    if (sprite.GetTransparencyMode() == TSprite::eTransparencyColorKey)
        WriteAttribute(XN_TranspColor, sprite.GetTransparencyColor());
    EndStartTag(true);
    WritePoint(XN_position, sprite.GetPosition());
    WriteRect(XN_cutting, sprite.GetCutting());
    CloseElement(name);
}

// An empty list still writes its open and close tags, with nothing between them.
void TXMLWriter::WriteRectList(int name, const TRectList& list)
{
    OpenElement(name);
    for (const wxRect& rect : list)
        WriteRect(XN_rect, rect);
    CloseElement(name);
}

void TXMLWriter::WriteSpriteList(int name, const TSpriteList& list)
{
    OpenElement(name);
    for (const TSprite& sprite : list)
        WriteSprite(XN_sprite, sprite);
    CloseElement(name);
}

void TXMLWriter::WritePointList(int name, const TPointList& list)
{
    OpenElement(name);
    for (const wxPoint& point : list)
        WritePoint(XN_point, point);
    CloseElement(name);
}

template <typename List>
void TXMLWriter::WriteValueList(int name, int element, int attribute, const List& list)
{
    OpenElement(name);
    for (const auto& value : list)
    {
        BeginStartTag(element);
        WriteAttribute(attribute, TXMLValue(value));
        EndStartTag(false);
    }
    CloseElement(name);
}

void TXMLWriter::WriteIntList(int name, const TIntList& list)
{
    WriteValueList(name, XN_int, XN_int, list);
}

void TXMLWriter::WriteFloatList(int name, const TFloatList& list)
{
    WriteValueList(name, XN_float, XN_float, list);
}

void TXMLWriter::WriteStringList(int name, const TStringList& list)
{
    // String values go in a text attribute of string elements, while int and float lists use one
    // name for both element and attribute.
    WriteValueList(name, XN_string, XN_text, list);
}

void TXMLWriter::WritePathList(int name, const TPathList& list)
{
    OpenElement(name);
    for (const wxFileName& path : list)
    {
        BeginStartTag(XN_path);
        WritePathAttribute(XN_path, path);
        EndStartTag(false);
    }
    CloseElement(name);
}

// Without write, or after a failure, nothing reaches the file. Compression runs before scrambling,
// so the scramble covers the compressed bytes, and the write count is compared with the length
// after both. Any failed step ends in Discard. The buffer is freed only after Close, so it is kept
// when a step fails.
bool TXMLWriter::Finish(bool write)
{
    if (!write || fFailed)
        return false;
    if (!OpenWrite(GetFileName()))
        return false;
    if ((IsCompressed() && !fBuffer.Compress()) || (IsScrambled() && !fBuffer.Scramble(GetKeyString()))
        || WriteBuffer(fBuffer) != fBuffer.GetLength())
    {
        Discard();
        return false;
    }
    const bool written = Close();
    fBuffer.Free();
    return written;
}

// An unregistered index would make the document unreadable, so it is reported where it happens.
void TXMLWriter::AppendName(int name)
{
    // GetXMLNameUTF8 gives an empty string for an unregistered index. That case is logged, and
    // nothing is appended for the name.
    const std::string& text = GetXMLNameUTF8(name);
    if (text.empty())
        wxLogError("TXMLWriter: XML name %d is not registered", name);
    Append(text.data(), text.size());
}

void TXMLWriter::AppendName(const wxString& name)
{
    const wxScopedCharBuffer utf8 = name.utf8_str();
    Append(utf8.data(), utf8.length());
}

void TXMLWriter::AppendASCII(const char* text)
{
    Append(text, std::strlen(text));
}


// Writes one tab per open level, only in pretty mode, which Begin switches on; fPretty starts
// false.
void TXMLWriter::Indent()
{
    if (!fPretty)
        return;
    for (int i = 0; i < fDepth; ++i)
        AppendASCII("\t");
}

void TXMLWriter::EndLine()
{
    if (fPretty)
        AppendASCII("\r\n");
}
