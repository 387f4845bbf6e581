// Tests of scrolling: a scroll towards a point, following the scroll character and the blocked
// cases.
#include "SceneRuntimeFixtures.h"

#include "ScopedClock.h"

#include "engine/scene/TSceneScrolling.h"

#include <gtest/gtest.h>

using namespace scenetest;

namespace {

// A scene 1000 x 400 shown with its hero in it, the view at the left.
struct ScrollWorld
{
    // Members are built in declaration order, so clock and world exist before the initialiser list
    // calls world. The scroll is set to (0, 0) after entry because entering centres on the hero.
    ScrollWorld()
        : hall(world.MakeScene("Hall", 1000, 400))
        , hero(world.MakeCharacter("Hero", hall, {100, 300}))
    {
        world.MakeCurrent(hero);
        world.Scene().EnterScene(hall, false);
        world.Scene().SetScrollX(0);
        world.Scene().SetScrollY(0);
        // This first update makes the next frame's elapsed time equal to the clock advance alone.
        scrolling().UpdateScrolling(); // starts the stopwatch
    }
    TSceneScrolling& scrolling() { return world.Scene().GetScrolling(); }
    // UpdateScrolling reads the target point together with the XN_GameScrollTo flag.
    void ScrollTo(const wxPoint& target)
    {
        world.Game().SetPoint(XN_GameScrollToPoint, target, false);
        world.Game().SetBool(XN_GameScrollTo, true, false);
    }

    ScopedClock clock;
    TSceneEngineWorld world;
    TBrelloquinObject hall;
    TSceneCharacter& hero;
};

// elapsed is the frame time in ms, speed is the world's fScrollSpeed, and moved is the x expected
// after one update from 0.
struct StepCase
{
    int elapsed;
    float speed;
    double moved;
};
// 20 ms at 0.3 gives 20 * 0.3 = 6 pixels. A frame of 600 ms gives a single pixel, and so does a
// speed of 0 or below.
const StepCase kSteps[] = {{20, 0.3f, 6.0}, {600, 0.3f, 1.0}, {20, 0.0f, 1.0}, {20, -2.0f, 1.0}};

TEST(TSceneScrolling, AStepIsProportionalToTheFrameTimeAndOnePixelAfterAPause)
{
    for (const auto& c : kSteps) {
        SCOPED_TRACE(testing::Message() << c.elapsed << " ms at " << c.speed);
        ScrollWorld s;
        s.world.fScrollSpeed = c.speed;
        s.ScrollTo({500, 0});
        s.clock.Advance(c.elapsed);
        EXPECT_TRUE(s.scrolling().UpdateScrolling());
        EXPECT_DOUBLE_EQ(c.moved, s.world.Scene().GetScrollPositionF().x);
        // The game's integer scroll position is the float position truncated.
        EXPECT_EQ(wxPoint(static_cast<int>(c.moved), 0), s.world.Game().GetPoint(XN_GameScrollPosition));
    }
}

// A scroll area 600 wide with a view of 320 stops at x 600 - 320 = 280, short of the 900 asked
// for. The flag is cleared when the scroll ends.
TEST(TSceneScrolling, AScrollBeyondTheScrollAreaStopsAtItsEdge)
{
    ScrollWorld s;
    s.hall.SetRect(XN_SceneScrollableArea, wxRect(0, 0, 600, 400), true);
    s.ScrollTo({900, 0});
    int frames = 0;
    // The 1000-frame cap makes a scroll that never ends fail the test instead of hanging it.
    while (s.scrolling().UpdateScrolling() && frames < 1000) {
        s.clock.Advance(100);
        ++frames;
    }
    EXPECT_LT(frames, 1000);
    EXPECT_EQ(280, s.world.Scene().GetScrollPosition().x);
    EXPECT_FALSE(s.world.Game().GetBool(XN_GameScrollTo));
}

// One frame of 20 ms (a step of 6 pixels) towards the point, on both axes at once; a view at the
// point has ended the scroll.
TEST(TSceneScrolling, AScrollToAPointStepsOnBothAxes)
{
    // moved is both the expected return of UpdateScrolling and whether XN_GameScrollTo is still
    // set afterwards.
    struct PointCase
    {
        wxPoint from, target, after;
        bool moved;
    };
    // Each axis steps 6 towards its own target, so (400, 100) to (0, 0) gives (394, 94) rather
    // than a shorter diagonal step. An axis already at its target stays put, and a view already at
    // the point moves nothing and clears the flag.
    const PointCase kCases[] = {
        {{400, 100}, {0, 0}, {394, 94}, true},
        {{0, 0}, {100, 150}, {6, 6}, true},
        {{400, 100}, {400, 0}, {400, 94}, true},
        {{400, 100}, {400, 100}, {400, 100}, false},
    };
    for (const PointCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from.x << "," << c.from.y << " to " << c.target.x << ","
                                        << c.target.y);
        ScrollWorld s;
        s.world.Scene().SetScrollX(static_cast<float>(c.from.x));
        s.world.Scene().SetScrollY(static_cast<float>(c.from.y));
        s.ScrollTo(c.target);
        s.clock.Advance(20);
        EXPECT_EQ(c.moved, s.scrolling().UpdateScrolling());
        EXPECT_EQ(c.after, s.world.Scene().GetScrollPosition());
        EXPECT_EQ(c.moved, s.world.Game().GetBool(XN_GameScrollTo));
    }
}

// One frame of 20 ms after the character (view 320 x 200 on a scene 1000 x 400, scroll distances
// 50): a character near an edge and facing it starts the view moving that way; one walking the
// other way stops it; an axis that cannot move further stops.
TEST(TSceneScrolling, FollowingStartsMovesAndStopsOnEachAxis)
{
    using S = TSceneScrolling;
    // horizontal and vertical are the follow directions before the frame and the After fields are
    // the directions after it. frame is the character's rectangle, direction is in degrees, and
    // walking is its fWalking.
    struct FollowCase
    {
        const char* name;
        wxPoint view;
        int horizontal, vertical;
        wxPoint position;
        wxRect frame;
        int direction;
        bool walking;
        int horizontalAfter, verticalAfter;
        wxPoint viewAfter;
        bool moved;
    };
    // Right: the frame's right edge is 290 + 21 = 311, within 50 of the view's 320. Left: 410 is
    // within 50 of 400. Up: 110 is within 50 of 100. Down: 150 + 40 = 190 is within 50 of 200. In
    // these cases direction 0 goes with right, 180 with left, 90 with up and 270 with down.
    const FollowCase kCases[] = {
        {"right", {0, 0}, S::eScrollStill, S::eScrollStill, {300, 150}, {290, 100, 21, 50}, 0, true,
         S::eScrollRight, S::eScrollStill, {6, 0}, true},
        {"left", {400, 0}, S::eScrollStill, S::eScrollStill, {420, 150}, {410, 100, 21, 50}, 180, true,
         S::eScrollLeft, S::eScrollStill, {394, 0}, true},
        {"up", {0, 100}, S::eScrollStill, S::eScrollStill, {160, 150}, {150, 110, 21, 40}, 90, true,
         S::eScrollStill, S::eScrollUp, {0, 94}, true},
        {"down", {0, 0}, S::eScrollStill, S::eScrollStill, {160, 190}, {150, 150, 21, 40}, 270, true,
         S::eScrollStill, S::eScrollDown, {0, 6}, true},
        {"facing away", {0, 0}, S::eScrollStill, S::eScrollStill, {300, 100}, {290, 60, 21, 40}, 180, true,
         S::eScrollStill, S::eScrollStill, {0, 0}, false},
        {"left stopped by walking right", {400, 0}, S::eScrollLeft, S::eScrollStill, {420, 150},
         {410, 100, 21, 50}, 0, true, S::eScrollStill, S::eScrollStill, {400, 0}, false},
        {"left goes on while standing", {400, 0}, S::eScrollLeft, S::eScrollStill, {420, 150},
         {410, 100, 21, 50}, 0, false, S::eScrollLeft, S::eScrollStill, {394, 0}, true},
        {"up stopped by walking down", {0, 100}, S::eScrollStill, S::eScrollUp, {160, 150}, {150, 110, 21, 40},
         270, true, S::eScrollStill, S::eScrollStill, {0, 100}, false},
        {"down stopped by walking up", {0, 0}, S::eScrollStill, S::eScrollDown, {160, 190}, {150, 150, 21, 40},
         90, true, S::eScrollStill, S::eScrollStill, {0, 0}, false},
        {"right at the scene's end", {680, 0}, S::eScrollRight, S::eScrollStill, {990, 150}, {980, 100, 21, 50},
         0, true, S::eScrollStill, S::eScrollStill, {680, 0}, false},
        {"down once centred", {0, 100}, S::eScrollStill, S::eScrollDown, {160, 240}, {150, 180, 21, 40}, 270,
         true, S::eScrollStill, S::eScrollStill, {0, 100}, false},
    };
    // Each case gets a fresh world, with the directions and view set before the character is
    // placed.
    for (const FollowCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ScrollWorld s;
        s.world.Game().SetInt(XN_GameHorizontalScrollDistance, 50, false);
        s.world.Game().SetInt(XN_GameVerticalScrollDistance, 50, false);
        s.world.Game().SetInt(XN_GameScrollDirectionHorizontal, c.horizontal, false);
        s.world.Game().SetInt(XN_GameScrollDirectionVertical, c.vertical, false);
        s.world.Scene().SetScrollX(static_cast<float>(c.view.x));
        s.world.Scene().SetScrollY(static_cast<float>(c.view.y));
        s.hero.PlaceAt(c.position);
        s.hero.fFrame = c.frame;
        s.hero.SetInt(XN_CharacterDirection, c.direction, false);
        s.hero.fWalking = c.walking;
        s.clock.Advance(20);
        EXPECT_EQ(c.moved, s.scrolling().UpdateScrolling());
        EXPECT_EQ(c.viewAfter, s.world.Scene().GetScrollPosition());
        EXPECT_EQ(c.horizontalAfter, s.world.Game().GetInt(XN_GameScrollDirectionHorizontal));
        EXPECT_EQ(c.verticalAfter, s.world.Game().GetInt(XN_GameScrollDirectionVertical));
    }
}

// The first frame of 100 ms starts the scroll to the right. The loop then runs 20 ms frames until
// UpdateScrolling returns false, with at most 100 frames so that a stalled case still ends.
TEST(TSceneScrolling, TheViewFollowsACharacterWalkingRightUntilItIsCentred)
{
    ScrollWorld s;
    s.world.Game().SetInt(XN_GameHorizontalScrollDistance, 50, false);
    s.hero.PlaceAt({300, 150});
    s.hero.fFrame = wxRect(290, 100, 21, 50); // right edge 310, 10 pixels from the view's
    s.hero.SetInt(XN_CharacterDirection, 0, false);
    s.hero.fWalking = true;
    s.clock.Advance(100);
    EXPECT_TRUE(s.scrolling().UpdateScrolling());
    EXPECT_EQ(TSceneScrolling::eScrollRight, s.world.Game().GetInt(XN_GameScrollDirectionHorizontal));
    for (int frame = 0; frame < 100 && s.scrolling().UpdateScrolling(); ++frame)
        s.clock.Advance(20);
    // Centred: x 300 in the middle of a view 320 wide, passed by less than a step of 6.
    EXPECT_GE(s.world.Scene().GetScrollPosition().x, 140);
    EXPECT_LT(s.world.Scene().GetScrollPosition().x, 146);
    EXPECT_EQ(TSceneScrolling::eScrollStill, s.world.Game().GetInt(XN_GameScrollDirectionHorizontal));
}

// One frame starts the scroll right. Turning to 180 while walking stops it on the next update
// without any movement, and the direction goes back to still.
TEST(TSceneScrolling, TurningLeftStopsAScrollToTheRight)
{
    ScrollWorld s;
    s.world.Game().SetInt(XN_GameHorizontalScrollDistance, 50, false);
    s.hero.PlaceAt({300, 150});
    s.hero.fFrame = wxRect(290, 100, 21, 50);
    s.hero.SetInt(XN_CharacterDirection, 0, false);
    s.hero.fWalking = true;
    s.clock.Advance(20);
    EXPECT_TRUE(s.scrolling().UpdateScrolling());
    s.hero.SetInt(XN_CharacterDirection, 180, false);
    s.clock.Advance(20);
    const int before = s.world.Scene().GetScrollPosition().x;
    EXPECT_FALSE(s.scrolling().UpdateScrolling());
    EXPECT_EQ(before, s.world.Scene().GetScrollPosition().x);
    EXPECT_EQ(TSceneScrolling::eScrollStill, s.world.Game().GetInt(XN_GameScrollDirectionHorizontal));
}

// With the pointer resting at an edge, following is skipped even though the frame is within 50 of
// the right edge.
TEST(TSceneScrolling, NothingFollowsWhileThePointerRestsAtAnEdge)
{
    ScrollWorld s;
    s.world.Game().SetInt(XN_GameHorizontalScrollDistance, 50, false);
    s.hero.PlaceAt({300, 150});
    s.hero.fFrame = wxRect(290, 100, 21, 50);
    s.world.fMouseAtEdge = true;
    s.clock.Advance(20);
    EXPECT_FALSE(s.scrolling().UpdateScrolling());
    EXPECT_EQ(0, s.world.Scene().GetScrollPosition().x);
    // A scroll to a point still runs.
    s.ScrollTo({100, 0});
    s.clock.Advance(20);
    EXPECT_TRUE(s.scrolling().UpdateScrolling());
}

// The frame near the view's right edge is enough for KeepCharacterInView to start a scroll to the
// right. ScrollToPoint without centring jumps at once: 900 is clamped to 1000 - 320 = 680, y 100
// is kept, the game point is updated and the flag is cleared.
TEST(TSceneScrolling, KeepCharacterInViewStartsFollowingAndScrollToPointJumps)
{
    ScrollWorld s;
    s.world.Game().SetInt(XN_GameHorizontalScrollDistance, 50, false);
    s.hero.fFrame = wxRect(290, 100, 21, 50);
    s.scrolling().KeepCharacterInView(s.hero);
    EXPECT_EQ(TSceneScrolling::eScrollRight, s.world.Game().GetInt(XN_GameScrollDirectionHorizontal));

    s.world.Game().SetBool(XN_GameScrollCenterCharacter, false, false);
    s.ScrollTo({900, 100});
    s.scrolling().ScrollToPoint();
    EXPECT_EQ(wxPoint(680, 100), s.world.Scene().GetScrollPosition());
    EXPECT_EQ(wxPoint(680, 100), s.world.Game().GetPoint(XN_GameScrollPosition));
    EXPECT_FALSE(s.world.Game().GetBool(XN_GameScrollTo));
}

} // namespace
