// Tests of the animation list on a manual clock: showing, preloading, snooping, play-once ends and
// their owners, animation and frame actions, frame sounds by scene, scene-change countdowns,
// unloading, the console listing and memory texts, changes to the list from inside the update,
// and the animation commands of actions.
#include "engine/action/TAnimationList.h"

#include "ActionFixtures.h"
#include "ScopedLogCapture.h"
#include "ScopedTempDir.h"
#include "render/gl/FakeRenderer.h"
#include "render/picture/SpriteFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace actiontest;

struct AnimationListTest : ::testing::Test
{
    // Every frame in these tests reads the one 8 x 8 file written here; lamp is an object in the
    // fixture world's scene.
    AnimationListTest()
    {
        WriteTestPng(dir.File("frame.png"), 8, 8, true, [](int, int) { return PixelRgba{10, 20, 30, 255}; });
        lamp = world.fGame.Create(eObjects, world.fScene, XN_SceneObjects, "Lamp");
    }

    // An animation under the owner's ObjectAnimations (MakeFrameAnimation).
    TBrelloquinObject MakeAnimation(const TBrelloquinObject& owner, const wxString& name, int count, int loops)
    {
        return MakeFrameAnimation(world.fGame, owner, XN_ObjectAnimations, name, count, loops, dir.File("frame.png"));
    }
    // Updates n times, 100 ms apart.
    void Step(int n)
    {
        for (int i = 0; i < n; ++i) {
            world.fClock.Advance(100);
            list.UpdateAnimations();
        }
    }

    TActionWorld world;
    FakeRenderer renderer;
    ScopedTempDir dir;
    TAnimationList& list = TAnimationList::Get();
    TBrelloquinObject lamp;
};

TEST_F(AnimationListTest, ShowingAShownAnimationGivesNull)
{
    const TBrelloquinObject flicker = MakeAnimation(lamp, "Flicker", 3, 0);
    EXPECT_NE(list.ShowAnimation(flicker, false, 100, false), nullptr);
    // A second show of an animation that is already shown gives null and adds no instance.
    EXPECT_EQ(list.ShowAnimation(flicker, false, 100, false), nullptr);
    EXPECT_EQ(list.GetAnimationCount(), 1);
    // An empty animation gives null too.
    EXPECT_EQ(list.ShowAnimation(TBrelloquinObject(), false, 100, false), nullptr);
}

TEST_F(AnimationListTest, PreloadedAnimationRestartsWithDirectionAndSize)
{
    const TBrelloquinObject flicker = MakeAnimation(lamp, "Flicker", 3, 1);
    // Preloading makes the instance without activating it.
    list.PreloadAnimation(flicker, false);
    TAnimationInstance* preloaded = list.FindAnimationInstance(flicker);
    ASSERT_NE(preloaded, nullptr);
    EXPECT_FALSE(list.IsAnimationActive(flicker));
    // Showing the preloaded animation returns the same instance, now active, with the new
    // direction and size.
    EXPECT_EQ(list.ShowAnimation(flicker, true, 50, false), preloaded);
    EXPECT_TRUE(list.IsAnimationActive(flicker));
    EXPECT_EQ(preloaded->GetInt(XN_AnimationSize), 50);
    EXPECT_TRUE(preloaded->GetBool(XN_PlayOppositeDirection));
    // Played in the opposite direction, three frames start at the last index, 2.
    EXPECT_EQ(preloaded->GetCurrentIndex(), 2);
}

TEST_F(AnimationListTest, SnoopTwiceGivesTheSameInstance)
{
    const TBrelloquinObject glow = MakeAnimation(lamp, "Glow", 2, 0);
    // With the last argument true the instance has no owner, and a second such call returns the
    // same instance.
    TAnimationInstance* first = list.ShowAnimation(glow, false, 100, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(list.ShowAnimation(glow, false, 100, true), first);
    EXPECT_TRUE(first->GetOwner().IsEmpty());
}

TEST_F(AnimationListTest, PlayOnceEndsByKind)
{
    // Records what lamp's owner is told about removed instances.
    TRecordingOwner owner(lamp, world.fDisplays);
    const TBrelloquinObject kept = MakeAnimation(lamp, "Kept", 2, 1);
    const TBrelloquinObject shown = MakeAnimation(lamp, "Shown", 2, 1);
    list.PreloadAnimation(kept, false);
    TAnimationInstance* keptInstance = list.ShowAnimation(kept, false, 100, false);
    TAnimationInstance* shownInstance = list.ShowAnimation(shown, false, 100, false);
    // Two steps play both animations' single loop to its end.
    Step(2);
    // The preloaded instance stays in the list and in the game table; the shown one is removed
    // from both.
    EXPECT_EQ(list.GetAnimationCount(), 1);
    EXPECT_EQ(list.FindAnimationInstance(kept), keptInstance);
    EXPECT_EQ(list.FindAnimationInstance(shown), nullptr);
    EXPECT_EQ(world.CountObjects(eActiveAnimations), 1);
    // The owner hears of both removals in list order, and the shown one's removal is marked as an
    // end.
    ASSERT_EQ(owner.fRemoved.size(), 2u);
    EXPECT_EQ(owner.fRemoved[0].instance, keptInstance);
    EXPECT_EQ(owner.fRemoved[1].instance, shownInstance);
    EXPECT_TRUE(owner.fRemoved[1].ended);
}

TEST_F(AnimationListTest, AnimationActionStartsOnceAtTheEnd)
{
    const TBrelloquinObject done = world.MakeAction("Done");
    const TBrelloquinObject once = MakeAnimation(lamp, "Once", 2, 1);
    once.SetLink(XN_AnimationAction, done, false);
    const TBrelloquinObject endless = MakeAnimation(lamp, "Endless", 2, 0);
    endless.SetLink(XN_AnimationAction, world.MakeAction("Never"), false);
    list.ShowAnimation(once, false, 100, false);
    list.ShowAnimation(endless, false, 100, false);
    // Ten steps go well past the one loop. The play-once animation's action starts a single time,
    // while the endless animation never reaches an end to start its own.
    Step(10);
    ASSERT_EQ(TActionList::Get().GetCount(), 1u);
    EXPECT_EQ(TActionList::Get().GetAt(0)->GetSourceAction(), done);
}

TEST_F(AnimationListTest, FrameSoundOnlyInTheShownSceneButFrameActionAlways)
{
    const TBrelloquinObject cellar = world.fGame.Create(eScenes, world.Game(), XN_GameSceneLinks, "Cellar");
    const TBrelloquinObject barrel = world.fGame.Create(eObjects, cellar, XN_SceneObjects, "Barrel");
    const struct
    {
        TBrelloquinObject owner;
        bool heard;
    } cases[] = {{lamp, true}, {barrel, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owner.GetName());
        world.fSounds.fPlayed.clear();
        // Clears the actions started by the previous case's frame action, so the count below
        // covers this case alone.
        TActionList::Get().DeleteAllActions();
        const TBrelloquinObject animation = MakeAnimation(c.owner, "Knock", 2, 0);
        const TBrelloquinObject frame =
            world.fGame.Create(eAnimationFrames, animation, XN_AnimationPropertyFrames, "Hit");
        frame.SetInt(XN_AnimationFrameIndex, 1, false);
        frame.SetPath(XN_AnimationFrameSound, wxFileName("knock.ogg"), false);
        frame.SetLink(XN_AnimationFrameAction, world.MakeAction("Shake"), false);
        list.ShowAnimation(animation, false, 100, false);
        Step(1);
        // The sound plays only for lamp, whose scene is the shown one. The barrel's frame in the
        // cellar is silent, but its action still starts.
        EXPECT_EQ(world.fSounds.fPlayed.size(), c.heard ? 1u : 0u);
        EXPECT_EQ(TActionList::Get().GetCount(), 1u);
        list.DeleteAllAnimations();
    }
}

TEST_F(AnimationListTest, CountdownKeepsAnAnimationForTwoSceneChanges)
{
    const TBrelloquinObject flicker = MakeAnimation(lamp, "Flicker", 2, 0);
    // The countdown lets this instance outlive scene changes.
    list.ShowAnimation(flicker, false, 100, false)->SetSceneCountdown(2);
    const TBrelloquinObject item = world.fGame.Create(eObjects, world.fScene, XN_SceneObjects, "Key");
    // The item's animation is not removed by the purges below, so it is the one instance left at
    // the end.
    item.SetBool(XN_ObjectIsItem, true, false);
    list.ShowAnimation(MakeAnimation(item, "Shine", 2, 0), false, 100, false);
    // A countdown of 2 survives two purges; the instance is gone after the third.
    list.PurgeSceneAnimations();
    list.PurgeSceneAnimations();
    EXPECT_NE(list.FindAnimationInstance(flicker), nullptr);
    list.PurgeSceneAnimations();
    EXPECT_EQ(list.FindAnimationInstance(flicker), nullptr);
    EXPECT_EQ(list.GetAnimationCount(), 1);
}

TEST_F(AnimationListTest, UnloadingAShownAnimationDoesNothing)
{
    // Turns on animation tracing, so any unload work would show in the log.
    TraceFlags = eTraceAnimation;
    ScopedLogCapture log;
    const TBrelloquinObject flicker = MakeAnimation(lamp, "Flicker", 2, 0);
    list.ShowAnimation(flicker, false, 100, false);
    // Drops the lines the show wrote, leaving only what the unload writes.
    log.Clear();
    list.UnloadAnimation(flicker);
    // Nothing is logged and the instance is kept: a shown animation is not unloaded.
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(list.GetAnimationCount(), 1);
}

TEST_F(AnimationListTest, ListingGivesSevenLinesAnInstance)
{
    list.ShowAnimation(MakeAnimation(lamp, "Flicker", 2, 0), false, 100, false);
    list.PreloadAnimation(MakeAnimation(lamp, "Glow", 3, 2), false);
    wxArrayString lines;
    list.PrintAnimations(lines);
    // A header, then seven lines for each of the two instances.
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0], "Running Animations:");
    // The sprite index counts from 1, and a loop count of 0 is listed as an endless loop.
    EXPECT_EQ(lines[2], "Sprite-Index: 1/2, Endless Loop");
    EXPECT_TRUE(lines[3].StartsWith("Owner: Lamp (Id: "));
    EXPECT_EQ(lines[4], "Active: True, Stopped: False, Preloaded: False, Lifetime: 0");
    EXPECT_EQ(lines[6], "Animation Type: Object Animation");
    // The preloaded instance was never shown, so it has no valid sprite index.
    EXPECT_TRUE(lines[9].StartsWith("Sprite-Index: Invalid, Loop: "));
    EXPECT_EQ(lines[11], "Active: False, Stopped: False, Preloaded: True, Lifetime: 0");
}

TEST(AnimationMemory, FormsOfTheFigure)
{
    const struct
    {
        int64_t bytes;
        const char* text;
    } cases[] = {{9999, "9999 Bytes"}, {10000, "9 KB"}, {9999999, "9765 KB"}, {10000000, "9 MB"}};
    for (const auto& c : cases)
        EXPECT_EQ(TAnimationList::FormatMemory(c.bytes), c.text);
}

TEST_F(AnimationListTest, OwnerChangingTheListDuringTheUpdate)
{
    TRecordingOwner owner(lamp, world.fDisplays);
    const TBrelloquinObject ending = MakeAnimation(lamp, "Ending", 1, 1);
    const TBrelloquinObject other = MakeAnimation(lamp, "Other", 2, 0);
    const TBrelloquinObject next = MakeAnimation(lamp, "Next", 2, 0);
    list.PreloadAnimation(ending, false);
    // ending is preloaded and then shown, so when its one frame ends it stays in the list and its
    // owner is told.
    list.ShowAnimation(ending, false, 100, false);
    TAnimationInstance* otherInstance = list.ShowAnimation(other, false, 100, false);
    // Told that the preloaded one ended, the owner hides the other one and shows a third.
    owner.fOnRemoved = [&](TAnimationInstanceBase* instance) {
        if (instance == otherInstance || !otherInstance)
            return;
        list.HideAnimationInstance(std::exchange(otherInstance, nullptr), true);
        list.ShowAnimation(next, false, 100, false);
    };
    Step(1);
    EXPECT_EQ(list.FindAnimationInstance(other), nullptr);
    ASSERT_NE(list.FindAnimationInstance(next), nullptr);
    EXPECT_TRUE(list.IsAnimationActive(next));
    // What remains is ending, kept as preloaded, and next.
    EXPECT_EQ(list.GetAnimationCount(), 2);
}

TEST_F(AnimationListTest, ActionsPreloadClampAndMoveAnimations)
{
    const TBrelloquinObject flicker = MakeAnimation(lamp, "Flicker", 3, 0);
    const TBrelloquinObject action = world.MakeAction("Animate");
    world.AddPart(action, 149, flicker, 0);
    world.AddPart(action, 134, flicker, 0);
    world.AddPart(action, 135, flicker, 9);
    // The two position parts give (5, 6) and then (1, 1), ending at (6, 7).
    world.AddPart(action, 152, flicker, 5, 6, {}, 0);
    world.AddPart(action, 152, flicker, 1, 1, {}, 1);
    TActionList::Get().StartAction(action);
    TActionList::Get().RunAllActions();
    TAnimationInstance* instance = list.FindAnimationInstance(flicker);
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->IsPreloaded());
    EXPECT_EQ(instance->GetInt(XN_AnimationFirstFrame), 1);
    // The frame range ends as 1 to 3 for the three frames, although the parts gave 0 and 9.
    EXPECT_EQ(instance->GetInt(XN_AnimationLastFrame), 3);
    EXPECT_EQ(instance->GetPoint(XN_AnimationCurrentPosition), wxPoint(6, 7));
    list.HideAnimation(flicker, false);
    list.UnloadAnimation(flicker);
    // Hiding and unloading leave no instance.
    ASSERT_EQ(list.GetAnimationCount(), 0);

    // The same parts, run on a shown instance that was not preloaded, give the same clamped range
    // and position.
    TAnimationInstance* shown = list.ShowAnimation(flicker, false, 100, false);
    TActionList::Get().PurgeStoppedActions();
    const TBrelloquinObject again = world.MakeAction("Again");
    world.AddPart(again, 134, flicker, 0);
    world.AddPart(again, 135, flicker, 9);
    world.AddPart(again, 152, flicker, 5, 6, {}, 0);
    world.AddPart(again, 152, flicker, 1, 1, {}, 1);
    TActionList::Get().StartAction(again);
    TActionList::Get().RunAllActions();
    EXPECT_EQ(shown->GetInt(XN_AnimationFirstFrame), 1);
    EXPECT_EQ(shown->GetInt(XN_AnimationLastFrame), 3);
    EXPECT_EQ(shown->GetPoint(XN_AnimationCurrentPosition), wxPoint(6, 7));
}

TEST_F(AnimationListTest, AnEmptyFrameRangeOnAShownPreloadedAnimationIsClampedSoItEnds)
{
    const TBrelloquinObject flicker = MakeAnimation(lamp, "Flicker", 3, 2);
    list.PreloadAnimation(flicker, false);
    TAnimationInstance* shown = list.ShowAnimation(flicker, false, 100, false);
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->IsPreloaded());
    const TBrelloquinObject marks = world.MakeValue("Marks", 0);
    const TBrelloquinObject action = world.MakeAction("Shorten");
    // A last frame of 0 is clamped to 1, so the range holds one frame and the play-once loops can
    // still end.
    world.AddPart(action, 135, flicker, 0);
    // This part waits for the animation; the add after it runs only once the wait is left.
    world.AddPart(action, 22, flicker);
    world.AddPart(action, 70, marks, 1, 1);
    TActionList::Get().StartAction(action);
    TActionList::Get().RunAllActions();
    EXPECT_EQ(shown->GetInt(XN_AnimationLastFrame), 1);
    // Up to 20 steps of 100 ms, each followed by an action pass, stopping as soon as marks is set.
    for (int i = 0; i < 20 && marks.GetInt(XN_ValueInt) == 0; ++i) {
        Step(1);
        TActionList::Get().RunAllActions();
    }
    EXPECT_FALSE(list.IsAnimationActive(flicker));
    EXPECT_EQ(marks.GetInt(XN_ValueInt), 1) << "the part waiting for the animation was left";
}

} // namespace
