// TRuntimeFont: glyph table, measuring, alignment, drawing through the font picture and word wrap.
#include "render/gl/TRuntimeFont.h"

#include "data/files/GameXMLNames.h"

#include <algorithm>

namespace
{
bool IsBreak(wxUniChar c)
{
    return c == '\n' || c == '\r';
}

// Lines of the text as [begin, end) ranges; CR LF and LF CR count as one break.
std::vector<std::pair<size_t, size_t>> SplitLines(const wxString& text)
{
    // Each break ends a range and the next begins after it, so there is always one more range than
    // breaks: "a\r\nb" gives [0,1) and [3,4).
    std::vector<std::pair<size_t, size_t>> lines;
    size_t begin = 0;
    const size_t length = text.length();
    for (size_t i = 0; i < length; ++i)
    {
        const wxUniChar c = text[i];
        if (!IsBreak(c))
            continue;
        lines.emplace_back(begin, i);
        // The two break characters merge only when they differ, so "\n\n" stays two breaks with an
        // empty line between them.
        if (i + 1 < length && IsBreak(text[i + 1]) && text[i + 1] != c)
            ++i;
        begin = i + 1;
    }
    // The last range is always added. An empty text gives the single range [0,0), and a trailing
    // break gives an empty last line.
    lines.emplace_back(begin, length);
    return lines;
}
} // namespace

TRuntimeFont::TRuntimeFont(const TBrelloquinObject& font)
    : TBrelloquinObject(font)
    , fHeight(0)
{
    fPicture.Assign(GetSprite(XN_FontSprite));
    TRectList rects;
    GetRects(XN_FontLetters, rects);
    const wxString& alphabet = GetString(XN_FontAlphabet);
    // Widths from game data never move the pen backwards (an unset space width reads as -1).
    for (size_t i = 0; i < alphabet.length() && i < rects.size(); ++i)
        fGlyphs.push_back({alphabet[i], rects[i], std::max(rects[i].width, 0)});
    // The font's height is that of the first letter's rectangle; without rectangles it is 0.
    fHeight = rects.empty() ? 0 : rects.front().height;
    // The space glyph goes after the alphabet's glyphs, so a space in the alphabet is found first.
    // It also means fGlyphs is never empty, which FindGlyph's fallback to front() relies on.
    fGlyphs.push_back({wxUniChar(' '), wxRect(0, 0, 0, 0), std::max(GetInt(XN_FontSpaceWidth), 0)});
}

TRuntimeFont::~TRuntimeFont() = default;

TFontGlyph TRuntimeFont::FindGlyph(wxUniChar character) const
{
    auto glyph = std::find_if(fGlyphs.begin(), fGlyphs.end(),
                              [&](const TFontGlyph& g) { return g.character == character; });
    // The search is linear by character. With an empty alphabet, the fallback front() is the
    // appended space glyph.
    return glyph != fGlyphs.end() ? *glyph : fGlyphs.front();
}

int TRuntimeFont::GetCharWidth(wxUniChar character) const
{
    // Letter spacing follows every character, the last included, so a measured line carries one
    // spacing past its last glyph.
    return FindGlyph(character).advance + GetInt(XN_FontLetterSpacing);
}

int TRuntimeFont::GetLineHeight() const
{
    return fHeight + GetInt(XN_VerticalLetterSpacing);
}

int TRuntimeFont::MeasureLine(const wxString& text, size_t begin, size_t end) const
{
    int width = 0;
    for (size_t i = begin; i < end; ++i)
        width += GetCharWidth(text[i]);
    return width;
}

void TRuntimeFont::MeasureText(const wxString& text, wxPoint& size) const
{
    const auto lines = SplitLines(text);
    int width = 0;
    for (const auto& [begin, end] : lines)
        width = std::max(width, MeasureLine(text, begin, end));
    const int breaks = static_cast<int>(lines.size()) - 1;
    // Each break adds the vertical spacing and one more glyph height: two lines of height 16 with
    // spacing 4 measure 16 + 1 * (4 + 16) = 36 high.
    size = wxPoint(width, fHeight + breaks * (GetInt(XN_VerticalLetterSpacing) + fHeight));
}

void TRuntimeFont::MeasureLines(const TStringList& lines, wxPoint& size) const
{
    size = wxPoint(0, 0);
    for (size_t i = 0; i < lines.size(); ++i)
    {
        wxPoint line;
        MeasureText(lines[i], line);
        size.x = std::max(size.x, line.x);
        // Spacing goes only between entries; an entry that holds breaks already counts its own
        // inner lines.
        size.y += line.y + (i > 0 ? GetInt(XN_VerticalLetterSpacing) : 0);
    }
}

int TRuntimeFont::LineStart(int alignment, int x0, int w, int m)
{
    // Worked for x0 100, w 40 and m 60: right gives 60, centre 80, block left 70, block right 90,
    // block centre 80. The shifts round halves of odd or negative widths down. An unknown
    // alignment starts at 0, not at x0.
    switch (alignment)
    {
    case eAlignLeft:
        return x0;
    case eAlignRight:
        return x0 - w;
    case eAlignCentre:
        return x0 - (w >> 1);
    case eAlignBlockLeft:
        return x0 - (m >> 1);
    case eAlignBlockRight:
        return x0 + (m >> 1) - w;
    case eAlignBlockCentre:
        return x0 - (m >> 1) + ((m - w) >> 1);
    default:
        return 0;
    }
}

void TRuntimeFont::DrawRun(const wxString& text, size_t begin, size_t end, wxPoint pen, float alpha)
{
    const int spacing = GetInt(XN_FontLetterSpacing);
    for (size_t i = begin; i < end; ++i)
    {
        const TFontGlyph glyph = FindGlyph(text[i]);
        // A glyph whose character is a space is not drawn, but it still advances the pen by its
        // width and the spacing.
        if (glyph.character != ' ')
        {
            fPicture.SetPosition(pen);
            fPicture.DrawPart(glyph.rect, alpha, -1);
        }
        pen.x += glyph.advance + spacing;
    }
}

void TRuntimeFont::DrawText(const wxString& text, int alignment, wxPoint position, float alpha)
{
    const auto lines = SplitLines(text);
    std::vector<int> widths(lines.size(), 0);
    int widest = 0;
    // Left alignment ignores w and m, so lines are measured only for the other alignments.
    if (alignment != eAlignLeft)
    {
        for (size_t i = 0; i < lines.size(); ++i)
        {
            widths[i] = MeasureLine(text, lines[i].first, lines[i].second);
            widest = std::max(widest, widths[i]);
        }
    }
    const int lineStep = GetInt(XN_VerticalLetterSpacing) + fHeight;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const wxPoint pen(LineStart(alignment, position.x, widths[i], widest), position.y);
        DrawRun(text, lines[i].first, lines[i].second, pen, alpha);
        position.y += lineStep;
    }
}

void TRuntimeFont::DrawLines(const TStringList& lines, const TIntList& widths, int alignment, wxPoint position,
                             float alpha)
{
    // A width given for a line is used as it stands; only lines past the end of widths are
    // measured.
    std::vector<int> lineWidths(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        lineWidths[i] = i < widths.size() ? widths[i] : MeasureLine(lines[i], 0, lines[i].length());
    const int widest = lineWidths.empty() ? 0 : *std::max_element(lineWidths.begin(), lineWidths.end());
    const int lineStep = GetInt(XN_VerticalLetterSpacing) + fHeight;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const wxPoint pen(LineStart(alignment, position.x, lineWidths[i], widest), position.y);
        DrawRun(lines[i], 0, lines[i].length(), pen, alpha);
        position.y += lineStep;
    }
}

void TRuntimeFont::WordWrap(const wxString& text, TStringList& lines, int width) const
{
    lines.clear();
    const size_t length = text.length();
    size_t start = 0, i = 0;
    int lineWidth = 0;
    size_t lastSpace = wxString::npos;
    // newLine takes the text up to end, excluding it, and resets the width and the remembered
    // space for the next line.
    auto newLine = [&](size_t end) {
        lines.push_back(text.Mid(start, end - start));
        lineWidth = 0;
        lastSpace = wxString::npos;
    };
    while (i < length)
    {
        const wxUniChar c = text[i];
        // A break ends the line whatever its width: counted as a glyph it could push a full line
        // over the width and leave an empty line behind.
        if (IsBreak(c))
        {
            newLine(i);
            ++i;
            // Any second break character is swallowed, so "\n\n" counts as one break here, unlike
            // in SplitLines.
            if (i < length && IsBreak(text[i]))
                ++i;
            start = i;
            continue;
        }
        // The sum includes the character being tried. When that character moves to the next line,
        // newLine resets the sum and the character is measured again there.
        lineWidth += GetCharWidth(c);
        // A character fits only while the sum stays below the width. With width 35 and 10 per
        // character, "ab cd" takes a, b and the space (30), overflows on c (40), then breaks at
        // the remembered space into "ab" and resumes at c.
        if (width == -1 || lineWidth < width)
        {
            if (c == ' ')
                lastSpace = i;
            ++i;
        }
        else if (lastSpace != wxString::npos)
        {
            const size_t space = lastSpace;
            newLine(space);
            start = i = space + 1;
        }
        else if (i > start)
        {
            // With no space on the line yet, the line ends before the character that overflowed,
            // and that character starts the next line.
            newLine(i);
            start = i;
        }
        else
        {
            // A single character wider than the limit gets a line of its own, so the loop always
            // advances.
            newLine(i + 1);
            start = i = i + 1;
        }
    }
    // The rest is always added, so an empty text yields one empty line.
    lines.push_back(text.Mid(start));
}

void TRuntimeFont::WrapText(const wxString& text, TStringList& lines) const
{
    WordWrap(text, lines, GetBool(XN_FontAutoLineBreak) ? GetInt(XN_FontLineWidth) : -1);
}
