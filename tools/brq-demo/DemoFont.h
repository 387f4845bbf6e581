// DemoFont: the demo's bitmap font. Its glyphs are defined in the source as 5 x 7 bitmaps and
// drawn twice as large with a dark shadow; the font picture holds one row of glyphs per colour.
#pragma once

#include "TDemoCanvas.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

namespace demo {

// A glyph cell of the font picture.
constexpr int kGlyphWidth = 12;
constexpr int kGlyphHeight = 16;
constexpr int kFontSpaceWidth = 8;

// The characters the font draws; lower-case letters share the cells of the capitals.
wxString FontAlphabet();
// The font picture: one row of glyph cells for each colour, in that order.
TDemoCanvas DrawFontPicture(const std::vector<uint32_t>& colours);
// The letter rectangles of the alphabet in the font picture's row.
std::vector<wxRect> FontLetters(int row);
// Draws the text with the glyphs at (x, y) (the top left of the first cell) in the colour.
void DrawText(TDemoCanvas& canvas, int x, int y, const wxString& text, uint32_t rgb);
// The width the text takes.
int TextWidth(const wxString& text);

} // namespace demo
