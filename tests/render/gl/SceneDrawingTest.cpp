// Tests of drawing a scene through the OpenGL renderer: sprites placed with scroll and parallax,
// glyphs of a bitmap font at exact pixels, and a screenshot of a small scene (background, sprites
// with alpha and tint, a line of text) written to the build folder for a person to look at.
#include "render/gl/GLContext.h"
#include "render/gl/FontFixtures.h"
#include "ScopedTempDir.h"
#include "render/picture/SpriteFixtures.h"

#include "render/picture/TPicturePNG.h"
#include "render/gl/TRuntimeFont.h"
#include "render/picture/TScrollView.h"

#include <cmath>
#include <map>

namespace
{
// 5 x 7 letters, '#' set.
const std::map<char, const char*> kLetters = {
    {'A', ".###.#...##...#######...##...##...#"}, {'B', "####.#...##...#####.#...##...#####."},
    {'E', "######....#....####.#....#....#####"}, {'I', ".###...#....#....#....#....#...###."},
    {'L', "#....#....#....#....#....#....#####"}, {'N', "#...###..##.#.##..###...##...##...#"},
    {'O', ".###.#...##...##...##...##...#.###."}, {'P', "####.#...##...#####.#....#....#...."},
    {'Q', ".###.#...##...##...##.#.##..#..##.#"}, {'R', "####.#...##...#####.#.#..#..#.#...#"},
    {'U', "#...##...##...##...##...##...#.###."}, {'Y', "#...##...#.#.#...#....#....#....#.."},
};
const char kAlphabet[] = "ABEILNOPQRUY";
constexpr int kPixel = 3; // each letter pixel is 3 x 3 picture pixels

// A font picture with the letters side by side, white on transparent, and the font object.
TBrelloquinObject MakeLetterFont(FontDatabase& db, const wxString& picturePath)
{
    const int cellWidth = 5 * kPixel, cellHeight = 7 * kPixel;
    const int count = static_cast<int>(sizeof(kAlphabet) - 1);
    WriteTestPng(picturePath, cellWidth * count, cellHeight, true, [&](int x, int y) {
        const char letter = kAlphabet[x / cellWidth];
        const int column = (x % cellWidth) / kPixel, row = y / kPixel;
        const bool set = kLetters.at(letter)[row * 5 + column] == '#';
        return PixelRgba{255, 255, 255, uint8_t(set ? 255 : 0)};
    });
    TRectList rects;
    for (int i = 0; i < count; ++i)
        rects.push_back(wxRect(i * cellWidth, 0, cellWidth, cellHeight));
    TBrelloquinObject font = db.NewFont(rects, kAlphabet, kPixel);
    font.SetInt(XN_FontSpaceWidth, 4 * kPixel, false);
    TSprite picture{wxFileName(picturePath)};
    font.SetSprite(XN_FontSprite, picture, false);
    return font;
}

struct SceneDrawingTest : GLRendererTest
{
    ScopedTempDir dir;
};
} // namespace

TEST_F(SceneDrawingTest, SpritesArePlacedWithScrollAndParallax)
{
    WriteSolidPng(dir.File("red.png"), 8, 6, {255, 0, 0, 255});
    TScrollView view;
    view.Reset(kWidth, kHeight);
    view.SetOrigin(0, 40);
    view.SetScrollPosition(wxPoint(30, 0));
    view.MakeCurrent();
    TSprite at{wxFileName(dir.File("red.png"))};
    at.SetPosition(wxPoint(100, 50));

    const struct
    {
        int factor, x;
    } cases[] = {{0, 70}, {-50, 85}, {-100, 100}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.factor);
        renderer->Clear();
        TTextureSprite sprite(at, false, false);
        sprite.SetScrollFactor(c.factor, 0);
        ASSERT_TRUE(sprite.Draw(1.0f, -1));
        EXPECT_EQ(PixelAt(c.x, 90), (GLPixel{255, 0, 0}));
        EXPECT_EQ(PixelAt(c.x + 7, 95), (GLPixel{255, 0, 0}));
        EXPECT_EQ(PixelAt(c.x - 1, 90), (GLPixel{0, 0, 0}));
        EXPECT_EQ(PixelAt(c.x + 8, 90), (GLPixel{0, 0, 0}));
        EXPECT_EQ(PixelAt(c.x, 96), (GLPixel{0, 0, 0}));
    }

    // Clipped at the view's left edge: the visible part is the sprite's right part.
    renderer->Clear();
    at.SetPosition(wxPoint(26, 0));
    TTextureSprite clipped(at, false, false);
    ASSERT_TRUE(clipped.Draw(1.0f, -1));
    EXPECT_EQ(PixelAt(0, 40), (GLPixel{255, 0, 0}));
    EXPECT_EQ(PixelAt(3, 45), (GLPixel{255, 0, 0}));
    EXPECT_EQ(PixelAt(4, 45), (GLPixel{0, 0, 0}));
}

TEST_F(SceneDrawingTest, GlyphsLandOnExactPixels)
{
    FontDatabase db;
    TRuntimeFont font(MakeLetterFont(db, dir.File("letters.png")));
    TScrollView view;
    view.Reset(kWidth, kHeight);
    view.MakeCurrent();
    font.DrawText("LI", TRuntimeFont::eAlignLeft, wxPoint(10, 20), 1.0f);
    const GLPixel white{255, 255, 255}, black{0, 0, 0};
    // L: its left column of 3 x 7 letter pixels from (10, 20), its bottom row 5 letter pixels wide.
    EXPECT_EQ(PixelAt(10, 20), white);
    EXPECT_EQ(PixelAt(12, 40), white);
    EXPECT_EQ(PixelAt(13, 20), black);
    EXPECT_EQ(PixelAt(24, 38), white);
    EXPECT_EQ(PixelAt(25, 38), black);
    // I starts after 15 + 3 pixels: its top bar from letter column 1.
    EXPECT_EQ(PixelAt(28, 20), black);
    EXPECT_EQ(PixelAt(31, 20), white);
    EXPECT_EQ(PixelAt(34, 23), white); // the stem, letter column 2
    EXPECT_EQ(PixelAt(31, 23), black);
    EXPECT_EQ(PixelAt(37, 23), black);
}

TEST_F(SceneDrawingTest, WritesAScreenshotOfATestScene)
{
    renderer->SetTextureFilters(0, 0);
    // Background: an evening sky over a ground strip.
    WriteTestPng(dir.File("background.png"), kWidth, kHeight, false, [](int, int y) {
        if (y > 180)
            return PixelRgba{uint8_t(60 + y % 7), 110, 40, 255};
        return PixelRgba{uint8_t(40 + y / 2), uint8_t(60 + y / 3), uint8_t(160 - y / 4), 255};
    });
    // A ball with a soft edge: alpha falls off towards its rim.
    WriteTestPng(dir.File("ball.png"), 40, 40, true, [](int x, int y) {
        const double d = std::hypot(x - 19.5, y - 19.5);
        const double alpha = std::clamp((20.0 - d) / 4.0, 0.0, 1.0);
        const uint8_t shade = uint8_t(255 - std::min(d * 4.0, 120.0));
        return PixelRgba{shade, shade, shade, uint8_t(alpha * 255)};
    });
    FontDatabase db;
    TRuntimeFont font(MakeLetterFont(db, dir.File("letters.png")));

    TScrollView view;
    view.Reset(kWidth, kHeight);
    view.MakeCurrent();
    renderer->Clear();
    TTextureSprite background(TSprite{wxFileName(dir.File("background.png"))}, false, false);
    ASSERT_TRUE(background.Draw(1.0f, -1));
    const struct
    {
        int x, y, colour;
        float alpha;
    } balls[] = {{30, 120, -1, 1.0f}, {90, 130, 0x0000FF, 1.0f}, {150, 120, 0x00FF00, 1.0f},
                 {210, 130, 0xFF0000, 1.0f}, {260, 120, 0x00FFFF, 0.5f}, {120, 60, -1, 0.35f}};
    for (const auto& b : balls)
    {
        TSprite at{wxFileName(dir.File("ball.png"))};
        at.SetPosition(wxPoint(b.x, b.y));
        TTextureSprite ball(at, false, false);
        ASSERT_TRUE(ball.Draw(b.alpha, b.colour));
    }
    font.DrawText("BRELLOQUIN PLAYER", TRuntimeFont::eAlignCentre, wxPoint(kWidth / 2, 200), 1.0f);

    // The red-tinted ball is red (its centre shade is 252), the sky shows through the faint one.
    EXPECT_TRUE(PixelAt(110, 150).Near({252, 0, 0}, 2)) << PixelAt(110, 150);
    const GLPixel sky = PixelAt(5, 5);
    EXPECT_FALSE(PixelAt(140, 80) == sky);

    TImage* screen = renderer->GrabScreenToImage();
    ASSERT_NE(screen, nullptr);
    const wxString path = wxString(BRQ_BUILD_DIR) + "/scene-screenshot.png";
    TPicturePNG writer;
    EXPECT_TRUE(writer.Write(path, *screen, kWidth, kHeight, 4, false));
    EXPECT_TRUE(wxFileName::FileExists(path));
}
