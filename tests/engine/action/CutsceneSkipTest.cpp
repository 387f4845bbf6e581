// Tests of cutscenes in a running game: Escape skips the rest of a cutscene at once, walks end at
// their targets, scene and character changes are applied once at the end, actions started by the
// cutscene are skipped too (without recursion), and a cutscene left open is closed.
#include "CommandFixtures.h"
#include "ScopedLogCapture.h"
#include "engine/scene/TSceneRuntime.h"

namespace {

using namespace commandtest;

constexpr int kEscape = 27;

struct CutsceneSkip : CommandWorld
{
    void Escape() { harness.Key(kEscape, kEscape); }
    bool InCutscene() { return !game.GetLink(XN_GameCutsceneAction).IsEmpty(); }
    wxPoint ScrolledTo() { return game.GetPoint(XN_GameScrollToPoint); }
    // Links the action's part at the position to a target made at run time.
    void LinkPart(const TBrelloquinObject& action, size_t position, const TBrelloquinObject& target)
    {
        TObjectList parts;
        action.GetSortedLinks(XN_ActionActionParts, parts);
        parts.At(position)->SetLink(XN_ActionPartLink, target, false);
    }
};

TEST_F(CutsceneSkip, EscapeEndsWalksAndWaitsAndTheActionGoesOnInTheNextFrame)
{
    TActiveAction* running = Start(MakeAction(
        "Intro", {{144}, {31, kHero, kChest, 1}, {30, {}, {}, 10, 1}, {144, {}, {}, 1}, {49, {}, {}, 7, 7}}));
    Walker("Hero").fWalking = true;
    harness.Frame();
    ASSERT_TRUE(InCutscene());
    EXPECT_TRUE(game.GetBool(XN_GameHideCursor));
    EXPECT_TRUE(game.GetBool(XN_GameHideInterfaces));
    harness.Frame();
    EXPECT_EQ(Index(*running), 1) << "waits for the walk";

    Escape();
    EXPECT_FALSE(InCutscene());
    EXPECT_FALSE(game.GetBool(XN_GameHideCursor));
    EXPECT_FALSE(game.GetBool(XN_GameHideInterfaces));
    EXPECT_EQ(hero.GetPoint(XN_CharacterPosition), wxPoint(300, 200)) << "the walk ended at its target";
    EXPECT_EQ(Index(*running), 4);
    EXPECT_NE(ScrolledTo(), wxPoint(7, 7)) << "the part after the cutscene runs in the next frame";
    harness.Frame();
    EXPECT_EQ(ScrolledTo(), wxPoint(7, 7));
}

TEST_F(CutsceneSkip, AWaitCutShortLeavesNoTimerForTheNextWait)
{
    Start(MakeAction("Pause", {{144}, {30, {}, {}, 10, 1}, {144, {}, {}, 1}, {30, {}, {}, 1, 1}, {49, {}, {}, 7, 7}}));
    harness.Frame();
    harness.Frame(2000);
    Escape();
    harness.Frame();
    EXPECT_NE(ScrolledTo(), wxPoint(7, 7)) << "the wait after the cutscene begins afresh";
    harness.Frame(900);
    EXPECT_NE(ScrolledTo(), wxPoint(7, 7));
    harness.Frame(200);
    EXPECT_EQ(ScrolledTo(), wxPoint(7, 7));
}

TEST_F(CutsceneSkip, AWalkAfterAnAwaitedAnimationIsDoneInTheSkip)
{
    // The hero plays an animation of the game, which the second part waits for.
    hero.SetInt(XN_CharacterAnimState, TRuntimeCharacterBase::eGameAnimation, false);
    TActiveAction* running =
        Start(MakeAction("Gesture", {{144}, {19, kHero, {}, 0, 0, 1}, {31, kHero, kChest, 1}, {144, {}, {}, 1}}));
    harness.Frame();
    harness.Frame();
    ASSERT_EQ(Index(*running), 1) << "waits for the animation";

    Escape();
    EXPECT_EQ(hero.GetPoint(XN_CharacterPosition), wxPoint(300, 200)) << "the walk was done";
    EXPECT_FALSE(running->GetBool(XN_ActionActionPartStarted));
}

TEST_F(CutsceneSkip, SceneAndCharacterChangesAreAppliedOnceTheLastOnes)
{
    Start(MakeAction("Travel", {{144},
                                {30, {}, {}, 5, 1},
                                {46, kCellar},
                                {12, kSidekick},
                                {46, kHall},
                                {144, {}, {}, 1}}));
    harness.Frame();
    const int sidekickPlacings = Walker("Sidekick").fSceneSets;
    Escape();
    EXPECT_EQ(game.GetLink(XN_GameCurrentCharacter), sidekick);
    EXPECT_EQ(harness.Engine().GetScene()->GetSceneObject(), hall) << "the last scene, not the character's";
    EXPECT_EQ(Walker("Sidekick").fSceneSets, sidekickPlacings) << "the cellar was never entered";
}

TEST_F(CutsceneSkip, AnItemIsNoSceneToGoTo)
{
    Make(eObjects, game, XN_GameItems, "Ring");
    Start(MakeAction("Ring", {{144}, {30, {}, {}, 5, 1}, {10, {eObjects, "Ring"}, kHero}, {144, {}, {}, 1}}));
    harness.Frame();
    Escape();
    EXPECT_EQ(harness.Engine().GetScene()->GetSceneObject(), hall);
    EXPECT_EQ(game.GetLink(XN_GameCurrentScene), hall);
}

TEST_F(CutsceneSkip, ActionsStartedByTheCutsceneAreSkippedToo)
{
    const TBrelloquinObject helper = MakeAction("Helper", {{30, {}, {}, 10, 1}, {49, {}, {}, 6, 6}});
    const TBrelloquinObject main = MakeAction("Main", {{144}, {148}, {30, {}, {}, 10, 1}, {144, {}, {}, 1}});
    LinkPart(main, 1, helper);
    Start(main);
    harness.Frame();
    ASSERT_TRUE(TActionList::Get().IsActionRunning(helper));
    Escape();
    EXPECT_EQ(ScrolledTo(), wxPoint(6, 6)) << "the helper's wait was skipped";
}

TEST_F(CutsceneSkip, ActionsStartingThemselvesOrEachOtherAreSkippedWithoutRecursion)
{
    const TBrelloquinObject a = MakeAction("A", {{144}, {30, {}, {}, 10, 1}, {148}, {49, {}, {}, 7, 7}, {144, {}, {}, 1}});
    const TBrelloquinObject b = MakeAction("B", {{30, {}, {}, 10, 1}, {148}, {148}, {49, {}, {}, 8, 8}});
    LinkPart(a, 2, b);
    LinkPart(b, 1, a);
    LinkPart(b, 2, b);
    Start(a);
    harness.Frame();
    Escape();
    EXPECT_FALSE(InCutscene());
    EXPECT_EQ(ScrolledTo(), wxPoint(7, 7));
    EXPECT_FALSE(TActionList::Get().IsActionRunning(b)) << "B was run to its end once";
}

TEST_F(CutsceneSkip, EscapeWithoutACutsceneSkipsNothing)
{
    TActiveAction* running = Start(MakeAction("Wait", {{30, {}, {}, 10, 1}, {49, {}, {}, 7, 7}}));
    harness.Frame();
    Escape();
    harness.Frame();
    EXPECT_EQ(Index(*running), 0);
    EXPECT_NE(ScrolledTo(), wxPoint(7, 7));
}

TEST_F(CutsceneSkip, ACutsceneLeftOpenShowsCursorAndInterfacesAgain)
{
    ScopedLogCapture log;
    Start(MakeAction("Open", {{144}, {49, {}, {}, 7, 7}}));
    harness.Frame();
    EXPECT_FALSE(InCutscene());
    EXPECT_FALSE(game.GetBool(XN_GameHideCursor));
    EXPECT_FALSE(game.GetBool(XN_GameHideInterfaces));
    EXPECT_TRUE(log.Contains("A cutscene was started in action \"Open\"", wxLOG_Warning));
}

} // namespace
