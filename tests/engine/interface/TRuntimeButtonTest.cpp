// Tests of the button base: its animation while shown (on the real animation list and a manual
// clock), releasing its graphics, the animations it takes, its pictures and its hit area.
#include "ButtonFixtures.h"

#include "ScopedClock.h"
#include "ScopedTempDir.h"
#include "engine/action/ActionFixtures.h"
#include "engine/action/TAnimationInstance.h"
#include "engine/action/TAnimationList.h"
#include "engine/interface/TActionAreaButton.h"
#include "render/gl/FakeRenderer.h"
#include "render/picture/SpriteFixtures.h"

#include "data/game/kinds/story/TCondition.h"

#include <gtest/gtest.h>

using namespace buttontest;

namespace {

// The process-wide animation list as the engine's animation service while a test runs.
struct ScopedAnimationList
{
    // Installing the process-wide list as the animation service means any animation a button
    // starts in the test is registered there, where the test can update and find it.
    ScopedAnimationList() { TAnimationService::Install(&TAnimationList::Get()); }
    ~ScopedAnimationList()
    {
        // The list outlives the test because it is process-wide, so every instance is deleted
        // before the service is uninstalled; otherwise a later test would find this test's
        // instances still listed.
        TAnimationList::Get().DeleteAllAnimations();
        TAnimationService::Install(nullptr);
    }
    TAnimationList& list = TAnimationList::Get();
};

// Returns -1 when the button has no current animation or when it is not a TAnimationInstance, so a
// test can tell "no animation" apart from frame 0.
int CurrentFrame(const TDisplayObject& button)
{
    const auto* instance = dynamic_cast<const TAnimationInstance*>(button.GetCurrentAnimation());
    return instance ? instance->GetCurrentIndex() : -1;
}

TEST(TRuntimeButton, HidingStopsItsAnimationAndShowingRestartsItFromTheFirstFrame)
{
    TButtonWorld world;
    ScopedClock clock;
    FakeRenderer renderer;
    ScopedTempDir dir;
    WriteSolidPng(dir.File("frame.png"), 8, 8, {200, 10, 10, 255});
    // Declared after the clock, renderer and temporary directory, so its destructor runs first and
    // the animations are deleted while those still exist.
    ScopedAnimationList animations;
    TFakeInterface interface;

    const TBrelloquinObject shown = world.MakeLeaf("shown", true);
    const TBrelloquinObject data = world.MakeButton("Lamp", TButton::eButtonActionArea);
    const TBrelloquinObject blink =
        actiontest::MakeFrameAnimation(world.fGame, data, XN_ButtonAnimations, "Blink", 4, 0, dir.File("frame.png"));
    // Linking "Blink" as the button's own animation and the "shown" leaf as its condition makes
    // the button's visibility, and so its animation, follow that leaf.
    data.SetLink(XN_ButtonAnimation, blink, false);
    data.SetLink(XN_ButtonCondition, shown, false);
    TActionAreaButton button(data, &interface);
    world.fDisplays.push_back(&button);
    interface.fButtons.push_back(&button);

    // The animation is already running at frame 0 right after construction, because the condition
    // holds from the start.
    ASSERT_EQ(0, CurrentFrame(button));
    for (int i = 0; i < 2; ++i) {
        clock.Advance(100);
        // The list is stepped by hand after each clock advance, so frames move only here: two
        // steps bring the animation from frame 0 to frame 2.
        animations.list.UpdateAnimations();
    }
    EXPECT_EQ(2, CurrentFrame(button));

    // Hiding the button drops its animation both from the button and from the list, so nothing is
    // left to step while it is hidden.
    TCondition(shown).SetValue(false);
    EXPECT_FALSE(button.IsActive());
    EXPECT_EQ(nullptr, button.GetCurrentAnimation());
    EXPECT_EQ(nullptr, animations.list.FindInstance(blink));

    // Time passes while the button is hidden, but showing it again starts at frame 0 rather than
    // picking up where it stopped, and the new instance is the one the list holds.
    clock.Advance(100);
    TCondition(shown).SetValue(true);
    EXPECT_TRUE(button.IsActive());
    EXPECT_EQ(0, CurrentFrame(button));
    EXPECT_EQ(button.GetCurrentAnimation(), animations.list.FindInstance(blink));
}

// Runs once with a fake list that reports each removal back to the button and once with one that
// does not; in both cases the button must end up with no other animations after ReleaseGraphics.
TEST(TRuntimeButton, ReleasingGraphicsEndsEvenWhenHidingLeavesAnInstanceListed)
{
    for (const bool listRemoves : {true, false}) {
        SCOPED_TRACE(listRemoves);
        TButtonWorld world;
        const TBrelloquinObject data = world.MakeButton("Lamp", TButton::eButtonActionArea);
        TActionAreaButton button(data, nullptr);
        world.fAnimations.fOwner = &button;
        world.fAnimations.fTellOwners = listRemoves;
        TFakeAnimationInstance glow, spark;
        button.OnAnimationStarted(&glow);
        button.OnAnimationStarted(&spark);
        // Starting "glow" a second time adds no entry, so the button holds two other animations,
        // not three.
        button.OnAnimationStarted(&glow);
        ASSERT_EQ(2u, button.GetOtherAnimations().size());

        button.ReleaseGraphics();
        EXPECT_FALSE(button.IsActive());
        EXPECT_TRUE(button.GetOtherAnimations().empty());
        // Each held instance is hidden once, in the order it was started, and the owner is asked
        // to be told about it.
        ASSERT_EQ(2u, world.fAnimations.fHidden.size());
        EXPECT_EQ(&glow, world.fAnimations.fHidden[0].instance);
        EXPECT_EQ(&spark, world.fAnimations.fHidden[1].instance);
        EXPECT_TRUE(world.fAnimations.fHidden[1].notifyOwner);
    }
}

TEST(TRuntimeButton, ItsOwnAnimationIsDrawnInsteadOfThePictureAndOthersOnTop)
{
    TButtonWorld world;
    const TBrelloquinObject data = world.MakeButton("Lamp", TButton::eButtonActionArea);
    const TBrelloquinObject blink = world.fGame.Create(eAnimations, data, XN_ButtonAnimations, "Blink");
    const TBrelloquinObject smoke = world.fGame.Create(eAnimations, data, XN_ButtonAnimations, "Smoke");
    data.SetLink(XN_ButtonAnimation, blink, false);
    TActionAreaButton button(data, nullptr);
    TFakeAnimationInstance own(blink), other(smoke);
    // A null start is ignored, and the instance of the button's own animation becomes the current
    // one instead of joining the others.
    button.OnAnimationStarted(nullptr);
    button.OnAnimationStarted(&other);
    button.OnAnimationStarted(&own);
    EXPECT_EQ(&own, button.GetCurrentAnimation());
    EXPECT_EQ(std::vector<TAnimationInstanceBase*>{&other}, button.GetOtherAnimations());

    // While shown, the button draws its own animation once at full alpha in place of its picture,
    // and the other animation once on top of it.
    button.Draw();
    ASSERT_EQ(1u, own.fDraws.size());
    EXPECT_FLOAT_EQ(1.0f, own.fDraws[0].alpha);
    EXPECT_EQ(1u, other.fDraws.size());
    world.fAnimations.fOwner = &button;
    // Once the button is hidden, its own animation is no longer drawn, but the other animation
    // still is: its draw count goes from 1 to 2.
    button.SetActive(false);
    button.Draw();
    EXPECT_EQ(1u, own.fDraws.size());
    EXPECT_EQ(2u, other.fDraws.size());
}

TEST(TRuntimeButton, IsHitInsideItsPolygonWhileShownAndSwitchesPictureWhenHighlighted)
{
    TButtonWorld world;
    const TBrelloquinObject data = world.MakeButton("Look", TButton::eButtonCommand);
    // The hit area is the triangle (10,10), (50,10), (10,50), whose long side is x + y = 60. The
    // point (15,15) gives 30 and is inside; (45,45) gives 90 and is outside.
    data.SetPoints(XN_ButtonPolygon, {{10, 10}, {50, 10}, {10, 50}}, false);
    TActionAreaButton button(data, nullptr);
    EXPECT_TRUE(button.HitTest({15, 15}));
    EXPECT_FALSE(button.HitTest({45, 45}));
    EXPECT_EQ(&button.GetInactivePicture(), button.GetCurrentPicture());
    button.SetHighlighted(true);
    EXPECT_EQ(&button.GetActivePicture(), button.GetCurrentPicture());
    button.SetHighlighted(false);
    EXPECT_EQ(&button.GetInactivePicture(), button.GetCurrentPicture());
    button.SetActive(false);
    // A hidden button is not hit even inside its polygon.
    EXPECT_FALSE(button.HitTest({15, 15}));
}

} // namespace
