// TRuntimeFontList: building, selecting and forwarding to the current font.
#include "render/gl/TRuntimeFontList.h"

#include "data/model/TObjectList.h"

// Zero on an empty list is already past the end, so GetCurrent answers null until fonts are built
// and one is selected.
TRuntimeFontList::TRuntimeFontList()
    : fCurrent(0)
{
}

TRuntimeFontList::~TRuntimeFontList() = default;

void TRuntimeFontList::Build(const TObjectList& fonts)
{
    // Appending never moves existing fonts, so a current font stays current. Without one, fCurrent
    // is set past the end and no font is current until one is selected.
    const bool hadCurrent = GetCurrent() != nullptr;
    for (size_t i = 0; i < fonts.Size(); ++i)
        fFonts.push_back(std::make_unique<TRuntimeFont>(*fonts.At(i)));
    if (!hadCurrent)
        fCurrent = fFonts.size();
}

bool TRuntimeFontList::SelectFont(const TBrelloquinObject& font)
{
    // The loop variable is fCurrent itself, so a miss leaves it at the count, which GetCurrent
    // reads as no font.
    for (fCurrent = 0; fCurrent < fFonts.size(); ++fCurrent)
        if (static_cast<const TBrelloquinObject&>(*fFonts[fCurrent]) == font)
            return true;
    return false;
}

void TRuntimeFontList::SelectFontByIndex(int& index)
{
    const int count = GetCount();
    if (count == 0)
    {
        // Past the end of an empty list, so GetCurrent answers null.
        fCurrent = fFonts.size();
        return;
    }
    // With three fonts, for example, -2 selects 2 and 7 selects 1.
    if (index < 0)
        index = count - 1;
    else if (index >= count)
        index %= count;
    fCurrent = static_cast<size_t>(index);
}

void TRuntimeFontList::DrawText(const wxString& text, int alignment, const wxPoint& position, float alpha)
{
    // An empty text is skipped even when a font is current.
    if (TRuntimeFont* font = GetCurrent(); font && !text.empty())
        font->DrawText(text, alignment, position, alpha);
}

void TRuntimeFontList::DrawLines(const TStringList& lines, const TIntList& widths, int alignment,
                                 const wxPoint& position, float alpha)
{
    if (TRuntimeFont* font = GetCurrent())
        font->DrawLines(lines, widths, alignment, position, alpha);
}

void TRuntimeFontList::MeasureText(const wxString& text, wxPoint& size) const
{
    // The size is zeroed first, so without a font it reads 0 by 0.
    size = wxPoint(0, 0);
    if (const TRuntimeFont* font = GetCurrent())
        font->MeasureText(text, size);
}

void TRuntimeFontList::MeasureLines(const TStringList& lines, wxPoint& size) const
{
    size = wxPoint(0, 0);
    if (const TRuntimeFont* font = GetCurrent())
        font->MeasureLines(lines, size);
}

int TRuntimeFontList::GetCharWidth(wxUniChar character) const
{
    const TRuntimeFont* font = GetCurrent();
    return font ? font->GetCharWidth(character) : 0;
}

int TRuntimeFontList::GetLineHeight() const
{
    const TRuntimeFont* font = GetCurrent();
    return font ? font->GetLineHeight() : 0;
}

void TRuntimeFontList::WrapText(const wxString& text, TStringList& lines) const
{
    // Without a font, lines keep whatever they held; the font's own wrap clears them first.
    if (const TRuntimeFont* font = GetCurrent())
        font->WrapText(text, lines);
}

void TRuntimeFontList::WrapLines(TStringList& lines, int width) const
{
    const TRuntimeFont* font = GetCurrent();
    if (!font)
        return;
    TStringList result;
    for (const wxString& line : lines)
    {
        TStringList wrapped;
        // WordWrap always yields at least one line, so even an empty line survives as one entry of
        // the result.
        font->WordWrap(line, wrapped, width);
        result.insert(result.end(), wrapped.begin(), wrapped.end());
    }
    lines.swap(result);
}
