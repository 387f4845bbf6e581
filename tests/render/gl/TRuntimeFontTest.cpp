// Tests of bitmap fonts: glyphs from the alphabet and the letter rectangles, measuring with
// spacing and line breaks, alignment, glyph placement when drawing (through a recording
// renderer), word wrap, and the font list's selection and forwarding.
#include "render/gl/TRuntimeFont.h"
#include "render/gl/TRuntimeFontList.h"

#include "data/model/TObjectList.h"
#include "render/picture/TScrollView.h"

#include "render/gl/FakeRenderer.h"
#include "render/gl/FontFixtures.h"
#include "ScopedTempDir.h"
#include "render/picture/SpriteFixtures.h"

#include <gtest/gtest.h>

namespace
{
// Glyphs 10 wide for 'a', 12 for 'b', 8 for 'c', all 20 high; letter spacing 2.
struct FontFixture : ::testing::Test
{
    TBrelloquinObject MakeFont(int spacing = 2)
    {
        // The rectangles sit side by side: 'a' at x 0, 'b' at 10 and 'c' at 22.
        return db.NewFont({{0, 0, 10, 20}, {10, 0, 12, 20}, {22, 0, 8, 20}}, "abc", spacing);
    }
    FontDatabase db;
};

// Bracketing each line makes empty lines visible, so "[ab][]" shows a trailing empty line.
wxString Join(const TStringList& lines)
{
    wxString joined;
    for (const wxString& line : lines)
        joined += "[" + line + "]";
    return joined;
}
} // namespace

TEST_F(FontFixture, GlyphsComeFromTheAlphabetAndTheRectangles)
{
    // Three letters but two rectangles: the third letter has no glyph.
    TRuntimeFont font(db.NewFont({{0, 0, 10, 20}, {10, 0, 12, 20}}, "abc"));
    // There are three glyphs, not two: the letter without a rectangle yields a space glyph.
    ASSERT_EQ(font.GetGlyphs().size(), 3u);
    EXPECT_EQ(font.GetGlyphs()[2].character, ' ');
    EXPECT_EQ(font.GetGlyphs()[2].advance, 10) << "the space width of a new font";
    EXPECT_EQ(font.FindGlyph('b').rect, wxRect(10, 0, 12, 20));
    EXPECT_EQ(font.FindGlyph('c').character, 'a') << "a character without a glyph draws the first one";
    EXPECT_EQ(font.GetHeight(), 20);
    // The line height is the 20-pixel glyph height plus 3, matching the 20 + 3 + 20 line breaks
    // below.
    EXPECT_EQ(font.GetLineHeight(), 23);

    TRuntimeFont empty(db.NewFont({}, "abc"));
    EXPECT_EQ(empty.GetHeight(), 0);
    // With no rectangles, an unknown character falls back to the space glyph.
    EXPECT_EQ(empty.FindGlyph('x').character, ' ');
}

TEST_F(FontFixture, AdvancesAreNeverCutOrNegative)
{
    // 200 pixels would wrap to -56 if kept in a byte.
    TBrelloquinObject object = db.NewFont({{0, 0, 200, 20}, {0, 0, -5, 20}}, "wn");
    // A negative space width is clamped to an advance of 0.
    object.SetInt(XN_FontSpaceWidth, -1, false);
    TRuntimeFont font(object);
    EXPECT_EQ(font.FindGlyph('w').advance, 200);
    // The character width is the advance plus the spacing: 200 + 2.
    EXPECT_EQ(font.GetCharWidth('w'), 202);
    EXPECT_EQ(font.FindGlyph('n').advance, 0);
    EXPECT_EQ(font.FindGlyph(' ').advance, 0);
}

TEST_F(FontFixture, MeasuresWidthsAndLineBreaks)
{
    TRuntimeFont font(MakeFont());
    const struct
    {
        const char* text;
        wxPoint size;
    } cases[] = {
        {"ab", {26, 20}},           // 10 + 2 + 12 + 2
        {"", {0, 20}},
        {"a\r\nb", {14, 43}},       // one break: 20 + 3 + 20
        {"a\n\rb", {14, 43}},
        {"a\n\nb", {14, 66}},       // two breaks
        {"a\rbb", {28, 43}},
        {"abc\n", {36, 43}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        wxPoint size;
        // Each character adds its advance plus the spacing, including the last one. "\r\n" and
        // "\n\r" each count as one break, "\n\n" as two, and a trailing break adds an empty line
        // ("abc\n" is 36 wide and 43 high).
        font.MeasureText(c.text, size);
        EXPECT_EQ(size, c.size);
    }
    wxPoint size;
    // The width is the widest line, "abc" = 12 + 14 + 10 = 36, and the height is 20 + 3 + 20.
    font.MeasureLines({"ab", "abc"}, size);
    EXPECT_EQ(size, wxPoint(36, 43));
    // An empty list measures 0 high, unlike empty text, which measures one line of 20.
    font.MeasureLines({}, size);
    EXPECT_EQ(size, wxPoint(0, 0));
}

TEST(TRuntimeFont, AlignmentPlacesLineStarts)
{
    const struct
    {
        int alignment, w, m, start;
    } cases[] = {{0, 30, 50, 100}, {1, 30, 50, 70}, {2, 30, 50, 85}, {3, 30, 50, 75},
                 {4, 30, 50, 95},  {5, 30, 50, 85}, {5, 50, 50, 75}, {9, 30, 50, 0}, {2, 31, 31, 85}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.alignment << " " << c.w);
        // With x 100, line width w and block width m: 0 gives x, 1 gives x - w, 2 gives x - w / 2,
        // 3 gives x - m / 2, 4 gives x - m / 2 + (m - w), and 5 gives x - m / 2 + (m - w) / 2. For
        // example 5 with w 30 and m 50 gives 75 + 10 = 85; 31 / 2 truncates to 15; unknown 9 gives
        // 0.
        EXPECT_EQ(TRuntimeFont::LineStart(c.alignment, 100, c.w, c.m), c.start);
    }
}

TEST_F(FontFixture, DrawingPlacesEachGlyphAtThePen)
{
    FakeRenderer renderer;
    ScopedTempDir dir;
    // A 30 × 20 white sheet covers all three glyph rectangles.
    WriteSolidPng(dir.File("font.png"), 30, 20, {255, 255, 255, 255}, true);
    TBrelloquinObject object = MakeFont();
    object.SetSprite(XN_FontSprite, TSprite(wxFileName(dir.File("font.png"))), false);
    TRuntimeFont font(object);
    TScrollView view;
    view.Reset(640, 480);
    view.MakeCurrent();

    // Right-aligned at x 200: "ab" is 26 wide, "c" 10; the space draws nothing but advances.
    font.DrawText("ab\nc a", TRuntimeFont::eAlignRight, wxPoint(200, 50), 0.5f);
    // There are four draws, a, b, c and a; the space is not drawn.
    ASSERT_EQ(renderer.draws.size(), 4u);
    // Right alignment ends at 200: "ab" starts at 200 - 26 = 174 and b at 174 + 12. The second
    // line sits 23 lower at y 73; "c a" starts at 166 and a at 166 + 10 + 12 = 188.
    const wxRect expected[][2] = {
        {{0, 0, 10, 20}, {174, 50, 10, 20}},
        {{10, 0, 12, 20}, {186, 50, 12, 20}},
        {{22, 0, 8, 20}, {166, 73, 8, 20}},  // "c a" = 10 + 12 + 12 = 34 wide
        {{0, 0, 10, 20}, {188, 73, 10, 20}},
    };
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(renderer.draws[i].source, expected[i][0]);
        EXPECT_EQ(renderer.draws[i].destination, expected[i][1]);
        EXPECT_FLOAT_EQ(renderer.draws[i].alpha, 0.5f);
        EXPECT_EQ(renderer.draws[i].colour, -1);
    }

    renderer.draws.clear();
    // The given line widths make a 26-wide block centred on 100, so it starts at 87; "a" is
    // centred in it at 87 + (26 - 12) / 2 = 94.
    font.DrawLines({"a", "bb"}, {12, 26}, TRuntimeFont::eAlignBlockCentre, wxPoint(100, 0), 1.0f);
    ASSERT_EQ(renderer.draws.size(), 3u);
    EXPECT_EQ(renderer.draws[0].destination, wxRect(100 - 13 + 7, 0, 10, 20));
    EXPECT_EQ(renderer.draws[1].destination, wxRect(87, 23, 12, 20));
}

TEST_F(FontFixture, WordWrapBreaksAtSpacesAndLineBreaks)
{
    TRuntimeFont font(MakeFont());
    // "abc" is 36 wide, the space 12 more.
    const struct
    {
        const char* text;
        int width;
        const char* lines;
    } cases[] = {
        {"abc abc", 49, "[abc][abc]"},
        {"abc abc", -1, "[abc abc]"},
        {"a\n\nb", 100, "[a][b]"},
        {"a\r\nb", 100, "[a][b]"},
        {"ab\n", 100, "[ab][]"},
        {"", 100, "[]"},
        {"abcabc", 30, "[ab][ca][bc]"},
        {"b", 5, "[b][]"},         // one glyph wider than the width is a line of its own
        {"ab\nab", 38, "[ab][ab]"}, // a full line then a break leaves no empty line
    };
    // "abc " is 36 + 12 = 48, so 49 fits one word and its space but not the next word. -1 means no
    // limit, and "abcabc" at 30 breaks wherever the next glyph passes 30 (26 + 10 = 36).
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Seeding the list with "stale" shows that WordWrap replaces the list's contents instead
        // of appending.
        TStringList lines{"stale"};
        font.WordWrap(c.text, lines, c.width);
        EXPECT_EQ(Join(lines), c.lines);
    }

    TBrelloquinObject object = MakeFont();
    TRuntimeFont wrapping(object);
    TStringList lines;
    wrapping.WrapText("abc abc", lines);
    EXPECT_EQ(Join(lines), "[abc abc]") << "no automatic line break in a new font";
    object.SetBool(XN_FontAutoLineBreak, true, false);
    object.SetInt(XN_FontLineWidth, 49, false);
    // The font reads its object's settings at each use, so changes made after construction take
    // effect.
    wrapping.WrapText("abc abc", lines);
    EXPECT_EQ(Join(lines), "[abc][abc]") << "settings are read at each use";
}

TEST_F(FontFixture, ListSelectsAndForwards)
{
    TRuntimeFontList list;
    wxPoint size(5, 5);
    // With no fonts, measuring overwrites the size with (0, 0).
    list.MeasureText("ab", size);
    EXPECT_EQ(size, wxPoint(0, 0));
    EXPECT_EQ(list.GetLineHeight(), 0);
    int index = 3;
    list.SelectFontByIndex(index);
    EXPECT_EQ(list.GetCurrent(), nullptr);

    TObjectList fonts;
    fonts.PushBack(MakeFont(2));
    fonts.PushBack(MakeFont(4));
    fonts.PushBack(db.NewFont({{0, 0, 5, 9}}, "a"));
    list.Build(fonts);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetCurrent(), nullptr) << "nothing is selected by building";

    const struct
    {
        int index, selected;
    } indexes[] = {{-1, 2}, {7, 1}, {0, 0}, {3, 0}};
    for (const auto& c : indexes)
    {
        SCOPED_TRACE(c.index);
        int i = c.index;
        list.SelectFontByIndex(i);
        EXPECT_EQ(i, c.selected);
    }

    EXPECT_TRUE(list.SelectFont(*fonts.At(1)));
    // The second font has spacing 4: 'a' is 10 + 4.
    EXPECT_EQ(list.GetCharWidth('a'), 14);
    list.MeasureText("ab", size);
    // "ab" measures 14 + 16 = 30.
    EXPECT_EQ(size, wxPoint(30, 20));
    TStringList lines = {"abc abc", "a"};
    // At spacing 4, "abc" is 42 and adding the space makes 56, so the second word goes to a new
    // line; the wrapped lines of every entry are flattened into one list.
    list.WrapLines(lines, 60);
    EXPECT_EQ(Join(lines), "[abc][abc][a]");

    TBrelloquinObject stranger = MakeFont();
    // A font object that is not in the list is refused, which also clears the selection, after
    // which widths read 0.
    EXPECT_FALSE(list.SelectFont(stranger));
    EXPECT_EQ(list.GetCurrent(), nullptr);
    EXPECT_EQ(list.GetCharWidth('a'), 0);
}
