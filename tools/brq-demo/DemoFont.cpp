// DemoFont: the glyph bitmaps of the demo font and their drawing.
#include "DemoFont.h"

#include <cctype>
#include <cstring>

namespace demo {

namespace {

// A glyph bitmap: the character it draws and seven rows of five cells each.
struct TGlyph
{
    char character;
    const char* rows[7];
};

// '#' marks a pixel of the glyph.
constexpr TGlyph kGlyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {',', {".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {'\'', {"..#..", "..#..", ".#...", ".....", ".....", ".....", "....."}},
    {'-', {".....", ".....", ".....", ".###.", ".....", ".....", "....."}},
    {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
};

// Derived from the array, so a new glyph widens the font picture and joins the lookup without
// other changes.
constexpr int kGlyphCount = static_cast<int>(sizeof(kGlyphs) / sizeof(kGlyphs[0]));
// The colour drawn under every glyph pixel as its shadow.
constexpr uint32_t kShadow = 0x101010;

// The cell of a character: its glyph's index, capitals for lower-case letters; -1 for none.
int GlyphIndex(wxUniChar character)
{
    // Only ASCII characters can match, and this keeps the narrowing cast below exact.
    if (!character.IsAscii())
        return -1;
    // The cast through unsigned char keeps std::toupper defined for every char. A lower-case
    // letter such as 'a' becomes 'A' and shares its index, 0.
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(static_cast<char>(character))));
    // Linear search: the first glyph with the character wins, and characters without a glyph, such
    // as a space, fall through to -1.
    for (int i = 0; i < kGlyphCount; ++i)
        if (kGlyphs[i].character == c)
            return i;
    return -1;
}

// Each '#' becomes a 2 x 2 block at (x + 1 + 2 * column, y + 1 + 2 * row). The bottom-right cell
// (column 4, row 6) lands at (x + 9, y + 13), and its shadow reaches x + 11 and y + 15, still
// inside the 12 x 16 cell.
void DrawGlyph(TDemoCanvas& canvas, int x, int y, const TGlyph& glyph, uint32_t rgb)
{
    // Two passes draw all shadow blocks before any glyph block, so a neighbour's shadow never
    // covers a glyph pixel drawn earlier.
    for (int pass = 0; pass < 2; ++pass)
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 5; ++column)
            {
                if (glyph.rows[row][column] != '#')
                    continue;
                // The shadow first, one pixel down and right, then the glyph over it.
                const int offset = pass == 0 ? 1 : 0;
                canvas.FillRect(wxRect(x + 1 + 2 * column + offset, y + 1 + 2 * row + offset, 2, 2),
                                pass == 0 ? kShadow : rgb);
            }
}

} // namespace

// The glyph characters in table order, then 'a' to 'z'. These lower-case entries have no glyphs of
// their own and map to the capitals.
wxString FontAlphabet()
{
    wxString alphabet;
    for (const TGlyph& glyph : kGlyphs)
        alphabet += glyph.character;
    for (char c = 'a'; c <= 'z'; ++c)
        alphabet += c;
    return alphabet;
}

TDemoCanvas DrawFontPicture(const std::vector<uint32_t>& colours)
{
    // One 12-pixel cell per glyph across, and one 16-pixel row per colour. An empty colour list
    // gives a zero-height canvas.
    TDemoCanvas canvas(kGlyphCount * kGlyphWidth, static_cast<int>(colours.size()) * kGlyphHeight);
    for (size_t row = 0; row < colours.size(); ++row)
        for (int i = 0; i < kGlyphCount; ++i)
            DrawGlyph(canvas, i * kGlyphWidth, static_cast<int>(row) * kGlyphHeight, kGlyphs[i], colours[row]);
    return canvas;
}

// Returns one rectangle per character of FontAlphabet, in that order. For row r, the character 'a'
// gets glyph index 0, so its rectangle is (0, 16r, 12, 16), the same as 'A'.
std::vector<wxRect> FontLetters(int row)
{
    std::vector<wxRect> letters;
    for (const wxUniChar character : FontAlphabet())
        letters.emplace_back(GlyphIndex(character) * kGlyphWidth, row * kGlyphHeight, kGlyphWidth, kGlyphHeight);
    return letters;
}

// Characters without a glyph draw nothing and advance 8 pixels, while each glyph advances a full
// 12-pixel cell.
void DrawText(TDemoCanvas& canvas, int x, int y, const wxString& text, uint32_t rgb)
{
    for (const wxUniChar character : text)
    {
        const int index = GlyphIndex(character);
        if (index >= 0)
        {
            DrawGlyph(canvas, x, y, kGlyphs[index], rgb);
            x += kGlyphWidth;
        }
        else
            x += kFontSpaceWidth;
    }
}

// Mirrors DrawText's advances exactly: "AB C" is 12 + 12 + 8 + 12 = 44.
int TextWidth(const wxString& text)
{
    int width = 0;
    for (const wxUniChar character : text)
        width += GlyphIndex(character) >= 0 ? kGlyphWidth : kFontSpaceWidth;
    return width;
}

} // namespace demo
