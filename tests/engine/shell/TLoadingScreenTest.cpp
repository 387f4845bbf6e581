// Tests of TLoadingScreen: the layout and the progress, drawn through the OpenGL renderer.
#include "engine/shell/TLoadingScreen.h"

#include "ScopedTempDir.h"
#include "ShellFixtures.h"
#include "data/game/TBrelloquinGame.h"
#include "engine/shell/TLoadingSettings.h"
#include "render/gl/FakeRenderer.h"
#include "render/gl/GLContext.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

constexpr GLPixel kBlue{0, 0, 255};
constexpr GLPixel kRed{255, 0, 0};
constexpr GLPixel kGreen{0, 255, 0};
constexpr GLPixel kBlack{0, 0, 0};

class LoadingScreenTest : public GLRendererTest
{
protected:
    // A 100 x 60 blue loading picture and a 40 x 10 red status picture at (10, 20): in the
    // 320 x 240 window the picture lies at (110, 90) and the status picture at (120, 110).
    TLoadingSettings Settings(bool grow)
    {
        EXPECT_TRUE(WriteSolidPng(fDir.File("back.png"), 100, 60, 0x0000FF));
        EXPECT_TRUE(WriteSolidPng(fDir.File("bar.png"), 40, 10, 0xFF0000));
        TLoadingSettings settings;
        settings.background = ShellSprite(fDir.File("back.png"), wxRect(0, 0, 100, 60));
        settings.statusSprite = ShellSprite(fDir.File("bar.png"), wxRect(0, 0, 40, 10), wxPoint(10, 20));
        settings.statusRect = wxRect(10, 20, 40, 10);
        settings.growMode = grow;
        settings.screenWidth = kWidth;
        settings.screenHeight = kHeight;
        return settings;
    }

    void DrawAt(TLoadingScreen& screen, int current, int total)
    {
        screen.SetProgress(current, total);
        renderer->Clear();
        screen.Draw();
    }

    ScopedTempDir fDir;
};

TEST_F(LoadingScreenTest, TheStatusPictureGrowsWithTheProgress)
{
    TLoadingScreen screen;
    screen.Reset(kWidth, kHeight);
    screen.Setup(Settings(true), nullptr);
    struct Step { int current; GLPixel at125, at145, at155, at165; };
    const Step steps[] = {
        {0, kBlue, kBlue, kBlue, kBlue},
        {5, kRed, kBlue, kBlue, kBlue},
        {10, kRed, kRed, kRed, kBlue},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.current);
        DrawAt(screen, s.current, 10);
        EXPECT_EQ(PixelAt(125, 115), s.at125);
        EXPECT_EQ(PixelAt(145, 115), s.at145);
        EXPECT_EQ(PixelAt(155, 115), s.at155);
        EXPECT_EQ(PixelAt(165, 115), s.at165);
        // Outside the loading picture the window stays black.
        EXPECT_EQ(PixelAt(100, 115), kBlack);
    }
}

TEST_F(LoadingScreenTest, ACoverSlidesAwayWithTheProgress)
{
    TLoadingScreen screen;
    screen.Reset(kWidth, kHeight);
    screen.Setup(Settings(false), nullptr);
    struct Step { int current; GLPixel at125, at145, at155, at165; };
    const Step steps[] = {
        {0, kRed, kRed, kRed, kBlue},
        {5, kBlue, kRed, kRed, kBlue},
        {10, kBlue, kBlue, kBlue, kBlue},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.current);
        DrawAt(screen, s.current, 10);
        EXPECT_EQ(PixelAt(125, 115), s.at125);
        EXPECT_EQ(PixelAt(145, 115), s.at145);
        EXPECT_EQ(PixelAt(155, 115), s.at155);
        EXPECT_EQ(PixelAt(165, 115), s.at165);
    }
}

TEST_F(LoadingScreenTest, APictureWiderThanTheWindowIsHalvedTowardsTheLeft)
{
    // Three columns more than the window: (320 - 323) >> 1 is -2, so column 2 lands at x 0.
    ASSERT_TRUE(WritePng(fDir.File("wide.png"), kWidth + 3, kHeight,
                         [](int x, int) { return x == 2 ? 0x00FF00u : 0x0000FFu; }));
    TLoadingSettings settings;
    settings.background = ShellSprite(fDir.File("wide.png"), wxRect(0, 0, kWidth + 3, kHeight));
    settings.screenWidth = kWidth;
    settings.screenHeight = kHeight;
    TLoadingScreen screen;
    screen.Reset(kWidth, kHeight);
    screen.Setup(settings, nullptr);
    DrawAt(screen, 0, 1);
    EXPECT_EQ(PixelAt(0, 100), kGreen);
    EXPECT_EQ(PixelAt(1, 100), kBlue);
}

// The progress arithmetic alone: no pictures are needed for the clip.
TEST(LoadingScreenProgress, FillsTheWholeWidthAtTheEndAndTakesOddCountsSafely)
{
    FakeRenderer renderer;
    TLoadingSettings settings;
    settings.statusRect = wxRect(0, 0, 200, 10);
    TLoadingScreen screen;
    screen.Setup(settings, nullptr);
    struct Step { int current, total, right; };
    const Step steps[] = {
        {34, 34, 200}, {17, 34, 100}, {1, 34, 5}, {0, 34, 0},
        // Counts outside 0..total are taken at the nearest end; no total shows nothing.
        {40, 34, 200}, {-3, 34, 0}, {5, 0, 0}, {5, -2, 0},
        // No product overflows.
        {INT_MAX - 1, INT_MAX, 199},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(::testing::Message() << s.current << " of " << s.total);
        screen.SetProgress(s.current, s.total);
        EXPECT_EQ(screen.GetProgressClip().GetRight(), s.right);
    }
}

// The cutting rectangles and positions of the loading pictures come from the game: at the ends of
// the int range the layout stays within int instead of overflowing.
TEST(LoadingScreenLayout, ExtremePictureValuesAreKeptWithinInt)
{
    FakeRenderer renderer;
    struct Case
    {
        wxRect statusCutting;
        wxPoint statusPosition;
        wxRect backgroundCutting;
        wxRect statusRect; // the status cutting moved by its position, held to int
    };
    const Case cases[] = {
        {{INT_MAX, INT_MAX, 10, 10}, {INT_MAX, 1}, {0, 0, 100, 60}, {INT_MAX, INT_MAX, 10, 10}},
        {{INT_MIN, -5, 10, 10}, {-1, INT_MIN}, {0, 0, 100, 60}, {INT_MIN, INT_MIN, 10, 10}},
        // A loading picture of extreme size is centred with the status picture at the int range's end.
        {{INT_MAX - 5, 0, INT_MAX, 10}, {0, 0}, {0, 0, INT_MIN, INT_MIN}, {INT_MAX - 5, 0, INT_MAX, 10}},
        {{INT_MIN + 5, 0, INT_MIN, 10}, {0, 0}, {0, 0, INT_MAX, INT_MAX}, {INT_MIN + 5, 0, INT_MIN, 10}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.statusCutting.x << "," << c.statusCutting.width << " at "
                                          << c.statusPosition.x << "," << c.statusPosition.y);
        TBrelloquinGame game;
        TObjectList loadings;
        game.GetObjects(eLoadings, loadings, false);
        ASSERT_FALSE(loadings.Empty());
        TBrelloquinObject& loading = *loadings.Front();
        // Without picture files: only the layout is made.
        loading.SetSprite(XN_LoadingSprite, ShellSprite("", c.backgroundCutting), false);
        loading.SetSprite(XN_LoadingStatusSprite, ShellSprite("", c.statusCutting, c.statusPosition), false);
        for (bool cover : {false, true})
        {
            loading.SetBool(XN_LoadingStatusCover, cover, false);
            TLoadingSettings settings;
            FillLoadingSettings(settings, loading);
            EXPECT_EQ(settings.statusRect, c.statusRect);
            settings.screenWidth = 320;
            settings.screenHeight = 240;
            TLoadingScreen screen;
            screen.Setup(settings, nullptr);
            for (int current : {0, 1, 2})
            {
                screen.SetProgress(current, 2);
                screen.Draw();
            }
            // The cover has slid away entirely.
            EXPECT_EQ(screen.GetProgressClip().GetRight(), cover ? 0 : c.statusRect.width);
        }
    }
}

} // namespace
