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
    ScrollWorld()
        : hall(world.MakeScene("Hall", 1000, 400))
        , hero(world.MakeCharacter("Hero", hall, {100, 300}))
    {
        world.MakeCurrent(hero);
        world.Scene().EnterScene(hall, false);
        world.Scene().SetScrollX(0);
        world.Scene().SetScrollY(0);
        scrolling().UpdateScrolling(); // starts the stopwatch
    }
    TSceneScrolling& scrolling() { return world.Scene().GetScrolling(); }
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

struct StepCase
{
    int elapsed;
    float speed;
    double moved;
};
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
        EXPECT_EQ(wxPoint(static_cast<int>(c.moved), 0), s.world.Game().GetPoint(XN_GameScrollPosition));
    }
}

TEST(TSceneScrolling, AScrollBeyondTheScrollAreaStopsAtItsEdge)
{
    ScrollWorld s;
    s.hall.SetRect(XN_SceneScrollableArea, wxRect(0, 0, 600, 400), true);
    s.ScrollTo({900, 0});
    int frames = 0;
    while (s.scrolling().UpdateScrolling() && frames < 1000) {
        s.clock.Advance(100);
        ++frames;
    }
    EXPECT_LT(frames, 1000);
    EXPECT_EQ(280, s.world.Scene().GetScrollPosition().x);
    EXPECT_FALSE(s.world.Game().GetBool(XN_GameScrollTo));
}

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
