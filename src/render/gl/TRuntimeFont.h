// TRuntimeFont: one bitmap font of the game made drawable: a handle of its Fonts object with the
// font picture and one glyph per letter of the alphabet. Looks glyphs up, measures and draws texts
// with line breaks and alignment, and wraps texts to a width.
#pragma once

#include "data/model/TBrelloquinObject.h"
#include "data/files/ValueLists.h"
#include "render/gl/TTextureSprite.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

struct TFontGlyph
{
    wxUniChar character;
    wxRect rect;      // the glyph's part of the font picture; empty for the space glyph
    int advance = 0;  // the glyph's width in pixels
};

class TRuntimeFont : public TBrelloquinObject
{
public:
    // Alignments of DrawText and DrawLines: where each line starts relative to the position's x.
    enum
    {
        eAlignLeft = 0,
        eAlignRight = 1,
        eAlignCentre = 2,
        eAlignBlockLeft = 3,
        eAlignBlockRight = 4,
        eAlignBlockCentre = 5,
    };

    explicit TRuntimeFont(const TBrelloquinObject& font);
    TRuntimeFont(const TRuntimeFont&) = delete;
    TRuntimeFont& operator=(const TRuntimeFont&) = delete;
    ~TRuntimeFont() override;

    // The glyph of the character; a character without one gets the first glyph.
    TFontGlyph FindGlyph(wxUniChar character) const;
    int GetCharWidth(wxUniChar character) const;
    int GetLineHeight() const;
    int GetHeight() const { return fHeight; }
    const std::vector<TFontGlyph>& GetGlyphs() const { return fGlyphs; }

    // CR, LF, CR LF and LF CR each break a line.
    void MeasureText(const wxString& text, wxPoint& size) const;
    void MeasureLines(const TStringList& lines, wxPoint& size) const;
    void DrawText(const wxString& text, int alignment, wxPoint position, float alpha);
    // widths holds one width per line (missing ones are measured).
    void DrawLines(const TStringList& lines, const TIntList& widths, int alignment, wxPoint position, float alpha);
    // Breaks at spaces (dropped) and line breaks; width -1 is no limit.
    void WordWrap(const wxString& text, TStringList& lines, int width) const;
    // WordWrap at the font's line width when it breaks lines automatically, else at no limit.
    void WrapText(const wxString& text, TStringList& lines) const;

    // Where a line of width w starts with the widest line m, for the alignment at x0.
    static int LineStart(int alignment, int x0, int w, int m);

private:
    int MeasureLine(const wxString& text, size_t begin, size_t end) const;
    void DrawRun(const wxString& text, size_t begin, size_t end, wxPoint pen, float alpha);

    TTextureSprite fPicture;
    std::vector<TFontGlyph> fGlyphs;
    int fHeight;
};
