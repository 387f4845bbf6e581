// Tests of texture sprites without a drawing library: the texture key cache, loading from plain
// files and container entries, load modes and failures, the size kept without pixels, which
// pictures keep their alpha, placement in the current view with parallax and scale, hit tests,
// reader choice, PNG writing and particle textures.
#include "render/gl/TTextureSprite.h"

#include "data/files/TComposedFile.h"
#include "data/files/TComposedFileRegistry.h"
#include "data/files/TDataFile.h"
#include "data/files/TXMLReader.h"
#include "data/files/XMLNames.h"
#include "render/picture/TScrollView.h"
#include "render/picture/TTexture.h"

#include "render/gl/FakeRenderer.h"
#include "render/picture/PictureFixtures.h"
#include "ScopedLogCapture.h"
#include "ScopedTempDir.h"
#include "render/picture/SpriteFixtures.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <iterator>

namespace
{
// Each test gets a fresh temporary directory holding pic.png and a fake renderer whose recorded
// draws, calls and live pages the tests check; the renderer is declared before the directory, so
// it is built first and destroyed last.
struct SpriteFixture : ::testing::Test
{
    // The member directory already exists when this body runs, so the picture can be written into
    // it; the hole keeps red 200 with alpha 0, and the colour-key test reads that 200 back from
    // inside the hole.
    SpriteFixture()
    {
        // Opaque red with a transparent 4 x 4 block at cell (1, 2).
        WriteTestPng(dir.File("pic.png"), 16, 12, true, [](int x, int y) {
            // Columns 4 to 7 and rows 8 to 11, the last four rows of the 12, so with 4-pixel cells
            // the hole fills exactly cell column 1 of cell row 2.
            const bool hole = x >= 4 && x < 8 && y >= 8 && y < 12;
            return PixelRgba{200, 0, 0, uint8_t(hole ? 0 : 255)};
        });
    }
    // The default empty cutting is what loading widens to the whole picture, as the load-mode and
    // shared-picture tests check.
    TSprite SpriteOf(const wxString& name, const wxRect& cutting = wxRect(0, 0, 0, 0))
    {
        TSprite sprite{wxFileName(dir.File(name))};
        sprite.SetCutting(cutting);
        return sprite;
    }

    FakeRenderer renderer;
    ScopedTempDir dir;
};
} // namespace

TEST_F(SpriteFixture, SpritesOfOnePicturePartShareOneTexture)
{
    TTextureSprite a(SpriteOf("pic.png"), false, false);
    TTextureSprite b(SpriteOf("pic.png"), false, false);
    TSprite mirroredSprite = SpriteOf("pic.png");
    mirroredSprite.SetMirrored(true);
    TTextureSprite mirrored(mirroredSprite, false, false);
    ASSERT_TRUE(a.EnsureLoaded(false));
    ASSERT_TRUE(b.EnsureLoaded(false));
    ASSERT_TRUE(mirrored.EnsureLoaded(false));
    EXPECT_EQ(a.GetTexture(), b.GetTexture());
    // One reference per sprite holding the texture, a and b.
    EXPECT_EQ(a.GetTexture()->GetRefCount(), 2);
    EXPECT_NE(mirrored.GetTexture(), a.GetTexture());
    // Two keys: the unmirrored one shared by a and b, and the mirrored one.
    EXPECT_EQ(TTextureSprite::GetTextureKeyCount(), 2);
    wxString key;
    mirrored.MakeKey(key);
    // The key begins with the file path, then the cutting widened from empty to 0,0,16,12, then
    // the mirror flag 1; StartsWith leaves anything after that unchecked.
    EXPECT_TRUE(key.StartsWith(dir.File("pic.png") + "-0,0,16,12-1")) << key;

    TTexture* shared = a.GetTexture();
    // Releasing one holder leaves the texture alive for the other, with its count down from 2 to
    // 1.
    a.Release();
    EXPECT_EQ(b.GetTexture(), shared);
    EXPECT_EQ(shared->GetRefCount(), 1);
    b.Release();
    mirrored.Release();
    // Once the last holder is released its key leaves the cache, and the renderer has no pages
    // left.
    EXPECT_EQ(TTextureSprite::GetTextureKeyCount(), 0);
    EXPECT_EQ(renderer.livePages, 0);
}

TEST_F(SpriteFixture, EverySpriteOfAWholeSharedPictureIsDrawnWhole)
{
    // The second sprite finds the texture in the key cache; its empty cutting must still become
    // the whole picture (a large picture is cut into pieces of several pages).
    WriteTestPng(dir.File("wide.png"), 300, 20, false, [](int x, int) { return PixelRgba{uint8_t(x), 0, 0, 255}; });
    // A fresh view of 800 x 600 with no scroll, so each destination below equals the sprite's
    // position.
    TScrollView view;
    view.Reset(800, 600);
    view.MakeCurrent();
    // Covers a picture that fits one page and the 300-wide one spread over several pages.
    for (const char* name : {"pic.png", "wide.png"})
    {
        SCOPED_TRACE(name);
        // Cleared for each picture, so indices 0 and 1 always refer to this picture's two sprites.
        renderer.draws.clear();
        TSprite first = SpriteOf(name), second = SpriteOf(name);
        first.SetPosition(wxPoint(10, 20));
        second.SetPosition(wxPoint(100, 200));
        TTextureSprite a(first, false, false);
        TTextureSprite b(second, false, false);
        ASSERT_TRUE(a.Draw(1.0f, -1));
        ASSERT_TRUE(b.Draw(1.0f, -1));
        EXPECT_EQ(a.GetTexture(), b.GetTexture());
        const wxSize size = wxString(name) == "pic.png" ? wxSize(16, 12) : wxSize(300, 20);
        EXPECT_EQ(b.GetCutting(), wxRect(wxPoint(0, 0), size));
        // Exactly one recorded draw per sprite, also for the picture spread over several pages.
        ASSERT_EQ(renderer.draws.size(), 2u);
        EXPECT_EQ(renderer.draws[0].destination, wxRect(wxPoint(10, 20), size));
        EXPECT_EQ(renderer.draws[1].source, wxRect(wxPoint(0, 0), size));
        EXPECT_EQ(renderer.draws[1].destination, wxRect(wxPoint(100, 200), size));
    }
}

TEST_F(SpriteFixture, HitTestsDoNotDependOnLoadOrder)
{
    // The first sprite asks for no mask; one that does must still get a mask.
    TTextureSprite plain(SpriteOf("pic.png"), false, false);
    TTextureSprite masked(SpriteOf("pic.png"), true, false);
    ASSERT_TRUE(plain.EnsureLoaded(false));
    ASSERT_TRUE(masked.EnsureLoaded(false));
    // The mask request is part of what decides sharing, so loading the unmasked sprite first
    // cannot leave the masked one on a texture without a mask.
    EXPECT_NE(plain.GetTexture(), masked.GetTexture());
    // Without a mask, even the transparent cell gives no hit.
    EXPECT_FALSE(plain.HitTest(wxPoint(5, 9)));
    // (5, 9) is bit 1 of byte 0 of mask row 2: the transparent cell.
    EXPECT_TRUE(masked.HitTest(wxPoint(5, 9)));
    ASSERT_NE(masked.GetTexture()->GetHitMask(), nullptr);
    // With 4-pixel cells, x 5 / 4 is column 1 and y 9 / 4 is row 2; the whole byte being 0x02 also
    // shows that columns 0, 2 and 3 of that row are clear, as they are opaque.
    EXPECT_EQ(masked.GetTexture()->GetHitMask()[2 * masked.GetTexture()->GetHitMaskStride()], 0x02);
    // (1, 1) lies in cell (0, 0), which is opaque, so its bit is clear.
    EXPECT_FALSE(masked.HitTest(wxPoint(1, 1)));
    EXPECT_FALSE(masked.HitTest(wxPoint(-1, 9))) << "left of the picture is no cell";
    // x 500 lies far beyond the picture's 16 columns.
    EXPECT_FALSE(masked.HitTest(wxPoint(500, 9)));
}

TEST_F(SpriteFixture, LoadModesKeepPixelsAndTexturesAsAsked)
{
    TTextureSprite sprite;
    // The last two numbers give the width 4 and height 5 checked below; pixels-only mode makes no
    // texture.
    ASSERT_TRUE(sprite.Load(wxFileName(dir.File("pic.png")), 2, 3, 4, 5, TTextureSprite::eLoadPixels));
    EXPECT_EQ(sprite.GetTexture(), nullptr);
    EXPECT_EQ(sprite.GetWidth(), 4);
    EXPECT_EQ(sprite.GetHeight(), 5);
    EXPECT_EQ(sprite.GetTransparencyMode(), TSprite::eTransparencyAlpha) << "taken from the picture";

    // The same sprite is loaded again in each mode, and what it holds follows the latest mode.
    ASSERT_TRUE(sprite.Load(wxFileName(dir.File("pic.png")), 0, 0, 0, 0, TTextureSprite::eLoadTextureAndPixels));
    EXPECT_NE(sprite.GetTexture(), nullptr);
    EXPECT_TRUE(sprite.HasPixels());
    EXPECT_EQ(sprite.GetCutting(), wxRect(0, 0, 16, 12)) << "an empty cutting takes the whole picture";
    // 16 x 12 pixels at 4 bytes each is 768, four because the picture is RGBA.
    EXPECT_EQ(sprite.GetTextureSize(), 16 * 12 * 4);

    ASSERT_TRUE(sprite.Load(wxFileName(dir.File("pic.png")), 0, 0, 8, 8, TTextureSprite::eLoadTexture));
    EXPECT_NE(sprite.GetTexture(), nullptr);
    EXPECT_FALSE(sprite.HasPixels());
}

TEST_F(SpriteFixture, ASpriteKeepsItsSizeWhenItsPixelsAreDroppedForTheTexture)
{
    TTextureSprite sprite(SpriteOf("pic.png", wxRect(2, 3, 8, 6)), false, false);
    ASSERT_TRUE(sprite.EnsureLoaded(false));
    EXPECT_FALSE(sprite.HasPixels());
    // The pixels are dropped once the texture exists, so no bytes are counted, but the cutting's 8
    // x 6 size stays.
    EXPECT_EQ(sprite.GetByteSize(), 0);
    EXPECT_EQ(sprite.GetWidth(), 8);
    EXPECT_EQ(sprite.GetHeight(), 6);

    // Releasing the sprite is what forgets the size.
    sprite.Release();
    EXPECT_EQ(sprite.GetWidth(), 0);
    EXPECT_EQ(sprite.GetHeight(), 0);
}

TEST_F(SpriteFixture, OnlyPicturesWithAnAlphaChannelAreDrawnWithAlpha)
{
    // Palette pictures with transparency entries and grey pictures with alpha are decoded but
    // shown opaque, as stored games expect; an RGBA picture keeps its alpha.
    struct Case
    {
        const char* name;
        TBytes png;
        bool alpha;
        int mode;
        // Expected colours of pixels (0, 0) and (1, 0) after decoding.
        Rgba left, right;
    };
    const std::vector<png_color> palette{{9, 8, 7}, {6, 5, 4}};
    // The grey case shows the alpha being dropped even where it is 0: grey 10 with alpha 0 becomes
    // (10, 10, 10, 255).
    const Case cases[] = {
        {"RGBA", EncodePng(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {{1, 2, 3, 0, 5, 6, 7, 128}}), true,
         TSprite::eTransparencyAlpha, {1, 2, 3, 0}, {5, 6, 7, 128}},
        {"palette with transparency", EncodePng(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {{0, 1}}, false, palette, {0, 128}),
         false, TSprite::eTransparencyNone, {9, 8, 7, 255}, {6, 5, 4, 255}},
        {"grey with alpha", EncodePng(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {{10, 0, 30, 40}}), false,
         TSprite::eTransparencyNone, {10, 10, 10, 255}, {30, 30, 30, 255}},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets its own file name, kind0.png to kind2.png.
        const wxString path = dir.Write(wxString::Format("kind%d.png", index++), c.png);
        TTextureSprite pixels;
        ASSERT_TRUE(pixels.Load(wxFileName(path), 0, 0, 0, 0, TTextureSprite::eLoadPixels));
        EXPECT_EQ(pixels.GetHasAlpha(), c.alpha);
        EXPECT_EQ(pixels.GetTransparencyMode(), c.mode);
        EXPECT_EQ(pixels.GetBytesPerPixel(), c.alpha ? 4 : 3);
        EXPECT_EQ(PixelAt(pixels, 0, 0), c.left);
        EXPECT_EQ(PixelAt(pixels, 1, 0), c.right);

        // SpriteOf puts the directory in front itself, so only the bare file name is passed.
        TTextureSprite textured(SpriteOf(path.AfterLast('/')), false, false);
        ASSERT_TRUE(textured.EnsureLoaded(false));
        // Two pixels of 4 or 3 bytes, that is 8 for RGBA and 6 otherwise, so the texture drops the
        // alpha too.
        EXPECT_EQ(textured.GetTextureSize(), 2 * (c.alpha ? 4 : 3));
    }
}

TEST_F(SpriteFixture, AMissingPictureIsTriedOnceUntilReassigned)
{
    TScrollView view;
    view.Reset(100, 100);
    view.MakeCurrent();
    TTextureSprite sprite(SpriteOf("missing.png"), false, false);
    // The capture starts before the first Draw, so it sees both attempts.
    ScopedLogCapture log;
    EXPECT_FALSE(sprite.Draw(1.0f, -1));
    EXPECT_TRUE(sprite.HasLoadFailed());
    EXPECT_FALSE(sprite.Draw(1.0f, -1));
    // A single message across the two draws shows that the second Draw does not try the file
    // again.
    EXPECT_EQ(std::count_if(log.Entries().begin(), log.Entries().end(),
                            [](const auto& e) { return e.text.Contains("Could not load picture"); }),
              1);
    // Assigning a new sprite clears the failure, so the next Draw loads again.
    sprite.Assign(SpriteOf("pic.png"));
    EXPECT_FALSE(sprite.HasLoadFailed());
    EXPECT_TRUE(sprite.Draw(1.0f, -1));
    // One draw only: the two failed draws recorded nothing.
    EXPECT_EQ(renderer.draws.size(), 1u);
}

TEST_F(SpriteFixture, PlacementFollowsTheViewWithParallaxAndScale)
{
    TScrollView view;
    view.Reset(400, 300);
    // The origin adds 40 to each y, and the scroll of 30 is subtracted from x, scaled by the
    // factor.
    view.SetOrigin(0, 40);
    view.SetScrollPosition(wxPoint(30, 0));
    view.MakeCurrent();
    TSprite at = SpriteOf("pic.png", wxRect(0, 0, 16, 12));
    at.SetPosition(wxPoint(100, 50));
    TTextureSprite sprite(at, false, false);

    const struct
    {
        int factor;
        wxRect destination;
    } cases[] = {{0, {70, 90, 16, 12}}, {-50, {85, 90, 16, 12}}, {-100, {100, 90, 16, 12}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.factor);
        sprite.SetScrollFactor(c.factor, 0);
        wxRect source, destination;
        sprite.ComputeScreenRects(source, destination);
        // The sprite lies fully inside the view, so the whole cutting is the source each time.
        EXPECT_EQ(source, wxRect(0, 0, 16, 12));
        EXPECT_EQ(destination, c.destination);
    }

    // Scale 50 with the left half outside the view: the right half of the picture is drawn.
    TSprite half = SpriteOf("pic.png", wxRect(0, 0, 16, 12));
    // Scale 50 halves 16 x 12 to 8 x 6 on screen.
    half.SetPosition(wxPoint(26, 0), 50); // screen x 26 - 30 = -4: 4 of its 8 screen columns are cut
    TTextureSprite scaled(half, false, false);
    wxRect source, destination;
    scaled.ComputeScreenRects(source, destination);
    // 4 cut screen columns at scale 50 are 8 picture columns, so the source starts at x 8 and is 8
    // wide.
    EXPECT_EQ(source, wxRect(8, 0, 8, 12));
    // The x is clipped to 0 with the 4 remaining columns; the y is 0 plus the origin of 40.
    EXPECT_EQ(destination, wxRect(0, 40, 4, 6));
    wxRect screen;
    scaled.GetScreenRect(screen);
    // The rect before cutting at the view's edge: x stays at the position 26, y is 0 plus the
    // origin of 40, and the size is halved to 8 x 6.
    EXPECT_EQ(screen, wxRect(26, 40, 8, 6));

    // Entirely outside, also at positions from game data near the int limits: nothing to draw.
    for (const wxPoint& far : {wxPoint(1000, 0), wxPoint(INT_MAX, INT_MAX), wxPoint(INT_MIN, 5)})
    {
        half.SetPosition(far);
        // scaled holds its own copy of half, so each new position must be assigned again.
        scaled.Assign(half);
        scaled.ComputeScreenRects(source, destination);
        EXPECT_EQ(destination, wxRect(0, 0, 0, 0));
    }
}

TEST_F(SpriteFixture, NoViewDrawsNothing)
{
    TTextureSprite sprite(SpriteOf("pic.png"), false, false);
    {
        TScrollView gone;
        // Only current inside this block; once destroyed it no longer counts as current, as the
        // next line checks.
        gone.MakeCurrent();
    }
    ASSERT_EQ(TScrollView::GetCurrent(), nullptr);
    EXPECT_FALSE(sprite.Draw(1.0f, -1));
    // The outputs start non-empty, so the check below catches an output that was left unchanged.
    wxRect source(1, 1, 1, 1), destination(1, 1, 1, 1);
    sprite.ComputeScreenRects(source, destination);
    EXPECT_EQ(destination, wxRect(0, 0, 0, 0));

    EXPECT_TRUE(renderer.draws.empty());
}

TEST_F(SpriteFixture, DrawPartPlacesThePartAtThePosition)
{
    TScrollView view;
    view.Reset(200, 200);
    view.MakeCurrent();
    TSprite at = SpriteOf("pic.png");
    at.SetPosition(wxPoint(20, 30));
    TTextureSprite sprite(at, false, false);
    ASSERT_TRUE(sprite.DrawPart(wxRect(4, 2, 6, 5), 0.5f, 0x00FF00));
    ASSERT_EQ(renderer.draws.size(), 1u);
    EXPECT_EQ(renderer.draws[0].source, wxRect(4, 2, 6, 5));
    // The destination takes the position 20, 30 and the part's 6 x 5 size, not the part's offset
    // 4, 2.
    EXPECT_EQ(renderer.draws[0].destination, wxRect(20, 30, 6, 5));
    EXPECT_FLOAT_EQ(renderer.draws[0].alpha, 0.5f);
    EXPECT_EQ(renderer.draws[0].colour, 0x00FF00);
    EXPECT_EQ(sprite.GetCutting(), wxRect(0, 0, 16, 12)) << "the cutting is restored";

    ASSERT_TRUE(sprite.DrawTo(wxRect(1, 2, 3, 4), 1.0f, -1));
    EXPECT_EQ(renderer.draws[1].source, wxRect(0, 0, 16, 12));
    // DrawTo stretches the whole 16 x 12 cutting into the given 3 x 4 rect.
    EXPECT_EQ(renderer.draws[1].destination, wxRect(1, 2, 3, 4));
}

TEST(TTextureSprite, ReaderIsChosenByTheFirstThreeLetters)
{
    const struct
    {
        const char* extension;
        int type;
    } cases[] = {{"png", TPicture::eTypePNG}, {"pngx", TPicture::eTypePNG}, {"Jpg", TPicture::eTypeJPEG},
                 {"jpeg", -1},  {"GIF", TPicture::eTypeGIF},  {"pcx", TPicture::eTypePCX},
                 {"bmp", -1},   {"", -1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.extension);
        std::unique_ptr<TPicture> reader;
        // The call succeeds exactly when a reader is expected, and leaves the pointer empty
        // otherwise.
        EXPECT_EQ(TTextureSprite::ChooseReader(reader, c.extension), c.type >= 0);
        EXPECT_EQ(reader ? reader->GetType() : -1, c.type);
    }
}

TEST_F(SpriteFixture, LoadsPicturesFromContainerEntries)
{
    std::ifstream in(dir.File("pic.png").fn_str().data(), std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    TMemoryBuffer buffer;
    buffer.Append(bytes.data(), static_cast<int>(bytes.size()));
    TComposedFile container;
    container.Reset(-1, kComposedMain);
    wxString entry;
    container.AddBuffer(buffer, wxFileName("pic.png"), entry, 0);
    const wxString game = dir.File("Game.brq");
    // The container is written with a key and opened with the same key, so entries can be read
    // through the registry.
    ASSERT_TRUE(container.Write(game, "KEY"));
    ASSERT_TRUE(TComposedFileRegistry::OpenMainComposedFile(game, "KEY"));

    TTextureSprite sprite;
    const bool loaded = sprite.Load(wxFileName("pic.png#v#-01#00000#"), 0, 0, 0, 0, TTextureSprite::eLoadPixels);
    // Closed before the assertion, so a failed load cannot leave the container open for later
    // tests.
    TComposedFileRegistry::CloseAllComposedFiles();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(sprite.GetWidth(), 16);
    // Pixel (0, 0) is red 200 with green and blue 0, so the colour value 200 puts red in the
    // lowest byte.
    EXPECT_EQ(sprite.GetPixelColour(wxPoint(0, 0), 1.0f), 200);
}

TEST_F(SpriteFixture, WritesItselfAsPng)
{
    TTextureSprite sprite;
    ASSERT_TRUE(sprite.Load(wxFileName(dir.File("pic.png")), 0, 0, 0, 0, TTextureSprite::eLoadPixels));
    ASSERT_TRUE(sprite.WritePNG(dir.File("copy.png")));
    TTextureSprite copy;
    ASSERT_TRUE(copy.Load(wxFileName(dir.File("copy.png")), 0, 0, 0, 0, TTextureSprite::eLoadPixels));
    EXPECT_EQ(copy.GetWidth(), 16);
    // The bottom-right pixel lies right of the hole's columns 4 to 7, so it is opaque red 200.
    EXPECT_EQ(copy.GetPixelColour(wxPoint(15, 11), 1.0f), 200);
    ScopedLogCapture log;
    EXPECT_FALSE(TTextureSprite().WritePNG(dir.File("empty.png"))) << "no pixels, no file";
    // A sprite without pixels writes no file and warns.
    EXPECT_TRUE(log.Contains("Error writing png-file", wxLOG_Warning));
}

TEST_F(SpriteFixture, ParticleTexturesTakeAPageOfTheirOwnOutsideTheKeyCache)
{
    // Made straight from the sprite, without entering the key cache, so the key count stays 0.
    TTexture* texture = LoadTexture(SpriteOf("pic.png"));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(TTextureSprite::GetTextureKeyCount(), 0);
    ASSERT_EQ(texture->GetPieces().size(), 1u);
    // A single page sized to the 16 x 12 picture at 4 bytes a pixel.
    EXPECT_EQ(renderer.calls.back(), "CreatePageTexture 16x12x4");
    // Not cached, so it goes back through the renderer directly.
    renderer.ReleaseTexture(texture);
    ScopedLogCapture log;
    EXPECT_EQ(LoadTexture(SpriteOf("missing.png")), nullptr);
    EXPECT_TRUE(log.Contains("Could not load picture", wxLOG_Error));
}

TEST_F(SpriteFixture, OlderSpriteFormReadsTheColourKeyFromThePicture)
{
    // The renderer installs the XML reader's pixel source: the older form names the pixel whose
    // colour becomes the colour key.
    RegisterBaseXMLNames();
    const std::string text = "<sprite path='" + std::string(dir.File("pic.png").utf8_str()) +
                             "'><position x='1' y='2'/><cutting top='0' left='4' bottom='11' right='15'/>"
                             "<transparent x='1' y='9'/></sprite>";
    TXMLReader reader;
    ASSERT_TRUE(reader.LoadFromBytes(text.data(), text.size()));
    const TSprite keyed = reader.ReadSprite();
    // The transparent element turns the sprite to colour-key mode.
    EXPECT_EQ(keyed.GetTransparencyMode(), TSprite::eTransparencyColorKey);
    // Pixel (1, 9) of the cutting from column 4 is picture pixel (5, 9): in the hole, red 200.
    EXPECT_EQ(keyed.GetTransparencyColor(), 200);

    const std::string missing = "<sprite path='nowhere.png'><position x='1' y='2'/>"
                                "<cutting top='0' left='0' bottom='9' right='9'/><transparent x='1' y='1'/></sprite>";
    ASSERT_TRUE(reader.LoadFromBytes(missing.data(), missing.size()));
    ScopedLogCapture log;
    // With the picture missing, no colour can be read, so the mode stays undefined.
    EXPECT_EQ(reader.ReadSprite().GetTransparencyMode(), TSprite::eTransparencyUndefined);
}
