// Tests of display objects: events turned into running actions, the comment, walk and command
// reset after an event, drawing, the visibility fade, animations of the object and its border.
#include "SceneFixtures.h"

#include "ScopedClock.h"
#include "ScopedLogCapture.h"

#include "engine/scene/EventTypes.h"

#include <gtest/gtest.h>

using namespace scenetest;

namespace {

TEST(TDisplayObject, ARightClickFarAwaySendsTheCharacterAndRunsOnArrival)
{
    TSceneWorld world;
    auto hero = world.MakeCharacter("Hero", {0, 0});
    TTestObject door(world.MakeObject("Door", {100, 100}));
    world.AddObjectAction(door, "look closely", eExecutionTypeRightMouseClick);
    world.fState.SetObjectUnderMouse(&door);
    world.fState.SendEvent(eEventRightClick);

    // The hero at (0,0) is far from the door at (100,100), so nothing starts yet. The click is
    // stored as a pending walk: the door goes on the hero, and the right-click event and the walk
    // command go on the game.
    EXPECT_TRUE(world.fActions.fStarted.empty());
    EXPECT_EQ(door, hero->GetLink(XN_CharacterDestinationObject));
    EXPECT_EQ(eEventRightClick, world.Game().GetInt(XN_GameDestinationEvent));
    EXPECT_EQ(world.fWalk, world.Game().GetLink(XN_GameDestinationCommand));

    // Moving the hero onto the door's position makes it near, so replaying the stored event for
    // the door now starts the action that the first click only queued.
    hero->PlaceAt(door.GetPosition());
    world.fState.ExecuteDestinationEvent(&door);
    EXPECT_EQ(std::vector<wxString>{"look closely"}, world.fActions.StartedNames());
}

TEST(TDisplayObject, AnImmediateRightClickActionRunsWithoutAWalk)
{
    TSceneWorld world;
    auto hero = world.MakeCharacter("Hero", {0, 0});
    TTestObject door(world.MakeObject("Door", {100, 100}));
    world.AddObjectAction(door, "look closely", eExecutionTypeRightMouseClick);
    world.AddObjectAction(door, "glance", eExecutionTypeRightMouseClickIm);
    world.fState.SetObjectUnderMouse(&door);
    world.fState.SendEvent(eEventRightClick);
    // With both kinds present, the eExecutionTypeRightMouseClickIm action starts at once and the
    // queued kind does not. The hero gets no destination even though the door is far away.
    EXPECT_EQ(std::vector<wxString>{"glance"}, world.fActions.StartedNames());
    EXPECT_TRUE(hero->GetLink(XN_CharacterDestinationObject).IsEmpty());
}

TEST(TDisplayObject, TheStandardCommandWalksAndEndsWithoutAComment)
{
    TSceneWorld world;
    auto hero = world.MakeCharacter("Hero", {0, 0});
    TTestObject door(world.MakeObject("Door", {100, 100}));
    world.fState.SetObjectUnderMouse(&door);
    world.fState.SendEvent(eEventLeftClick);
    EXPECT_EQ(door, hero->GetLink(XN_CharacterDestinationObject));

    // Clearing the destination first lets the check below tell whether replaying the event sends
    // the hero off a second time.
    hero->SetLink(XN_CharacterDestinationObject, TBrelloquinObject(), false);
    hero->PlaceAt(door.GetPosition());
    world.fState.ExecuteDestinationEvent(&door);
    // The walk command that brought the hero here has no action of its own, so arriving ends the
    // event with no comment, no walk and nothing started.
    EXPECT_TRUE(hero->fComments.empty());
    EXPECT_TRUE(hero->GetLink(XN_CharacterDestinationObject).IsEmpty()) << "no second walk";
    EXPECT_TRUE(world.fActions.fStarted.empty());
}

TEST(TDisplayObject, AnotherCommandWithoutMatchComments)
{
    TSceneWorld world;
    auto hero = world.MakeCharacter("Hero", {100, 100});
    TTestObject door(world.MakeObject("Door", {100, 100}));
    world.SetActiveCommand(world.fUse);
    world.fState.SetObjectUnderMouse(&door);
    world.fState.SendEvent(eEventLeftClick);
    // Hero and door share (100,100), so the click is handled without a walk. The door has no
    // action for Use, so the hero comments once, and that comment carries the Use command.
    ASSERT_EQ(1u, hero->fComments.size());
    EXPECT_EQ(world.fUse, hero->fComments[0]);
    EXPECT_TRUE(hero->GetLink(XN_CharacterDestinationObject).IsEmpty());
}

TEST(TDisplayObject, ACharacterGivenAPickedItemDecidesBeforeTheComment)
{
    // Runs once with a sister who takes items and once with one who refuses. She is offered the
    // picked key in both runs, and the hero comments only after a refusal.
    for (bool takes : {true, false}) {
        SCOPED_TRACE(takes);
        TSceneWorld world;
        auto hero = world.MakeCharacter("Hero", {100, 100});
        auto sister = world.MakeCharacter("Sister", {100, 100}, false);
        sister->fTakesItems = takes;
        world.SetActiveCommand(world.fGive);
        world.fState.SetItem(world.MakeItem("Key"), true);
        world.fState.SetObjectUnderMouse(sister.get());
        world.fState.SendEvent(eEventLeftClick);
        EXPECT_EQ(1, sister->fItemsOffered);
        EXPECT_EQ(takes ? 0u : 1u, hero->fComments.size());
    }
}

TEST(TDisplayObject, AChosenItemIsOfferedOnlyWithAButtonOfTypeTwo)
{
    TSceneWorld world;
    auto hero = world.MakeCharacter("Hero", {100, 100});
    auto sister = world.MakeCharacter("Sister", {100, 100}, false);
    sister->fTakesItems = true;
    world.SetActiveCommand(world.fGive);
    // Unlike the previous test, the key is set with false as the second argument. The sister is
    // then never offered it although she takes items, so the hero falls back to a comment.
    world.fState.SetItem(world.MakeItem("Key"), false);
    world.fState.SetObjectUnderMouse(sister.get());
    world.fState.SendEvent(eEventLeftClick);
    EXPECT_EQ(0, sister->fItemsOffered);
    EXPECT_EQ(1u, hero->fComments.size());
}

TEST(TDisplayObject, TheFirstMatchingActionOfTheObjectWins)
{
    TSceneWorld world;
    auto hero = world.MakeCharacter("Hero", {0, 0});
    TTestObject door(world.MakeObject("Door", {100, 100}));
    world.SetActiveCommand(world.fUse);
    // The type list of a far left click with "Use" is {7, 18}: the first action still wins.
    world.AddObjectAction(door, "use at once", eExecutionTypeActionCommandIm, world.fUse);
    // Both left-click actions also fit the far click, but the search stops at the first match in
    // the door's list, so neither of them starts.
    world.AddObjectAction(door, "click", eExecutionTypeLeftMouseClickIm);
    world.AddObjectAction(door, "click again", eExecutionTypeLeftMouseClickIm);
    world.fState.SetObjectUnderMouse(&door);
    world.fState.SendEvent(eEventLeftClick);
    EXPECT_EQ(std::vector<wxString>{"use at once"}, world.fActions.StartedNames());
}

TEST(TDisplayObject, EnterEventsRunTheirActionWithoutWalkOrReset)
{
    TSceneWorld world;
    auto hero = world.MakeCharacter("Hero", {0, 0});
    TTestObject door(world.MakeObject("Door", {100, 100}));
    world.AddObjectAction(door, "creak", eExecutionTypeMouseEntersArea);
    // An active Use command and a chosen key are set up so the checks below can show that entering
    // the area resets neither of them.
    world.SetActiveCommand(world.fUse);
    world.fInterface.SetLink(XN_InterfaceActiveCommand, world.fUse, false);
    const TBrelloquinObject key = world.MakeItem("Key");
    world.fState.SetItem(key, false);

    world.fState.SetObjectUnderMouse(&door);
    EXPECT_EQ(std::vector<wxString>{"creak"}, world.fActions.StartedNames());
    EXPECT_TRUE(hero->GetLink(XN_CharacterDestinationObject).IsEmpty());
    EXPECT_EQ(world.fUse, world.fInterface.GetLink(XN_InterfaceActiveCommand));
    EXPECT_EQ(key, world.fState.GetEvent().fItem);

    // Leaving with nullptr under the mouse starts nothing more, since the door has no leave
    // action, and it again sends the hero nowhere.
    world.fState.SetObjectUnderMouse(nullptr);
    EXPECT_EQ(1u, world.fActions.fStarted.size()) << "no leave action";
    EXPECT_TRUE(hero->GetLink(XN_CharacterDestinationObject).IsEmpty());
}

TEST(TDisplayObject, AUseActionStoredOnTheKeyStartsWhenTheKeyIsUsedOnTheDoor)
{
    TSceneWorld world;
    auto hero = world.MakeCharacter("Hero", {100, 100});
    TTestObject door(world.MakeObject("Door", {100, 100}));
    const TBrelloquinObject key = world.MakeItem("Key");
    // The action is stored on the key, with Use as its command and the door as its other object.
    // Clicking the door with the key and Use finds it there, starts it and leaves no comment.
    world.AddObjectAction(key, "unlock", eExecutionTypeActionCommandBoth, world.fUse, door);
    world.SetActiveCommand(world.fUse);
    world.fState.SetItem(key, false);
    world.fState.SetObjectUnderMouse(&door);
    world.fState.SendEvent(eEventLeftClick);
    EXPECT_EQ(std::vector<wxString>{"unlock"}, world.fActions.StartedNames());
    EXPECT_TRUE(hero->fComments.empty());
}

TEST(TDisplayObject, TheReversedSearchNeedsTheRetryFlag)
{
    TSceneWorld world;
    auto hero = world.MakeCharacter("Hero", {100, 100});
    TTestObject door(world.MakeObject("Door", {100, 100}));
    // With the flag off, the eExecutionTypeActionCommandOther action kept on the key is not found
    // when the key is used on the door.
    door.SetRetryWithItem(false);
    const TBrelloquinObject key = world.MakeItem("Key");
    world.AddObjectAction(key, "unlock", eExecutionTypeActionCommandOther, world.fUse, door);
    world.SetActiveCommand(world.fUse);
    world.fState.SetItem(key, false);
    world.fState.SetObjectUnderMouse(&door);
    world.fState.SendEvent(eEventLeftClick);
    EXPECT_TRUE(world.fActions.fStarted.empty());
    door.SetRetryWithItem(true);
    // The key is chosen again so that the second try does not depend on what the failed first
    // click did with it.
    world.fState.SetItem(key, false);
    world.fState.SendEvent(eEventLeftClick);
    EXPECT_EQ(std::vector<wxString>{"unlock"}, world.fActions.StartedNames());
}

TEST(TDisplayObject, ImmediateActionsTurnTheCharacterWhenTheGameAsks)
{
    for (bool align : {true, false}) {
        SCOPED_TRACE(align);
        TSceneWorld world;
        world.Game().SetBool(XN_GameAlignCharacterOnImExecution, align, false);
        auto hero = world.MakeCharacter("Hero", {0, 100});
        hero->SetInt(XN_CharacterDirection, 270, false);
        TTestObject door(world.MakeObject("Door", {100, 100}));
        world.AddObjectAction(door, "glance", eExecutionTypeRightMouseClickIm);
        world.fState.SetObjectUnderMouse(&door);
        world.fState.SendEvent(eEventRightClick);
        // The door lies straight along +x from the hero at (0,100), which the engine reports as
        // 360 rather than 0. Without the game flag, the starting 270 is kept.
        EXPECT_EQ(align ? 360 : 270, hero->GetInt(XN_CharacterDirection));
    }
}

TEST(TDisplayObject, AMenuSceneMatchesOnlyImmediateClicksAndSkipsTheAftermath)
{
    TSceneWorld world;
    world.fScene.SetBool(XN_SceneIsMenu, true, false);
    auto hero = world.MakeCharacter("Hero", {100, 100});
    TTestObject slot(world.MakeObject("Slot", {100, 100}));
    world.AddObjectAction(slot, "at object", eExecutionTypeCharacterAtObject);
    world.fState.SetObjectUnderMouse(&slot);
    world.fState.SendEvent(eEventLeftClick);
    // In a menu scene the eExecutionTypeCharacterAtObject action is not matched even though hero
    // and slot share a position, and the step after the event is skipped, so fPostEvents stays 0.
    EXPECT_TRUE(world.fActions.fStarted.empty());
    EXPECT_EQ(0, slot.fPostEvents);
    world.AddObjectAction(slot, "select", eExecutionTypeLeftMouseClickIm);
    world.fState.SendEvent(eEventLeftClick);
    EXPECT_EQ(std::vector<wxString>{"select"}, world.fActions.StartedNames());
}

// Changes the active command while an action starts, as an action part may do.
class TCommandChangingActions : public TFakeActionService
{
public:
    // Writes fNext into the game's active command before the base class records the start, so the
    // command changes while the click is still being handled.
    TBrelloquinObject* StartAction(const TBrelloquinObject& action) override
    {
        TBrelloquinObject game;
        TSceneHost::GetGameObject(game);
        game.SetLink(XN_GameActiveCommand, fNext, false);
        return TFakeActionService::StartAction(action);
    }
    TBrelloquinObject fNext;
};

TEST(TDisplayObject, ACommandChangedByTheActionIsKept)
{
    TSceneWorld world;
    // The started names are read from this service rather than from world.fActions, so this
    // service is the one that receives the click's StartAction.
    TCommandChangingActions actions;
    actions.fNext = world.fGive;
    auto hero = world.MakeCharacter("Hero", {100, 100});
    TTestObject door(world.MakeObject("Door", {100, 100}));
    world.AddObjectAction(door, "open", eExecutionTypeActionCommand, world.fUse);
    world.SetActiveCommand(world.fUse);
    world.fInterface.SetLink(XN_InterfaceActiveCommand, world.fUse, false);
    world.fState.SetObjectUnderMouse(&door);
    world.fState.SendEvent(eEventLeftClick);
    EXPECT_EQ(std::vector<wxString>{"open"}, actions.StartedNames());
    // Because the active command changed while the action ran, the reset after the event leaves
    // the interface on Use instead of putting it back to the walk command.
    EXPECT_EQ(world.fUse, world.fInterface.GetLink(XN_InterfaceActiveCommand)) << "no reset to the standard";
}

TEST(TDisplayObject, TheCommandResetAfterAnEvent)
{
    struct ResetCase
    {
        // Value for XN_GameCommandBehaviour. By the table, 0 returns to the standard whenever
        // anything resets, 2 only when an action was found, and 1 never in these cases.
        int behaviour;
        bool found;
        bool comment;
        bool enterOrLeave;
        // These are the expected outcomes when the command did not change: whether the event's
        // item is emptied, and whether the interface goes back to the walk command.
        bool itemReleased;
        bool toStandard;
    };
    const ResetCase kCases[] = {
        // Nothing found and no comment: no reset.
        {0, false, false, false, false, false},
        {0, false, false, true, false, false},
        {1, false, false, false, false, false},
        {2, false, false, true, false, false},
        // Nothing found with a comment: the item goes; only "always" goes back to the standard.
        {0, false, true, false, true, true},
        {0, false, true, true, true, true},
        {1, false, true, false, true, false},
        {1, false, true, true, true, false},
        {2, false, true, false, true, false},
        {2, false, true, true, true, false},
        // Found, not on enter or leave: "always" and "on success" go back to the standard.
        {0, true, false, false, true, true},
        {0, true, true, false, true, true},
        {1, true, false, false, true, false},
        {1, true, true, false, true, false},
        {2, true, false, false, true, true},
        {2, true, true, false, true, true},
        // Found on enter or leave: no reset.
        {0, true, false, true, false, false},
        {0, true, true, true, false, false},
        {1, true, true, true, false, false},
        {2, true, false, true, false, false},
        {2, true, true, true, false, false},
    };
    for (const auto& c : kCases) {
        // Each row also runs with fCommandChanged set, which must suppress both the release and
        // the return to the standard, whatever the row expects.
        for (bool changed : {false, true}) {
            SCOPED_TRACE(testing::Message() << "behaviour " << c.behaviour << " found " << c.found << " comment "
                                            << c.comment << " enter/leave " << c.enterOrLeave << " changed " << changed);
            TSceneWorld world;
            world.Game().SetInt(XN_GameCommandBehaviour, c.behaviour, false);
            world.fInterface.SetLink(XN_InterfaceActiveCommand, world.fUse, false);
            const TBrelloquinObject key = world.MakeItem("Key");
            // A picked coin in the state lets the last check see that a return to the standard
            // also drops the state's item, separately from the event's key.
            world.fState.SetItem(world.MakeItem("Coin"), true);
            TTestObject door(world.MakeObject("Door", {100, 100}));

            TEventRecord event;
            event.fKind = c.enterOrLeave ? eEventEnter : eEventLeftClick;
            event.fCommand = world.fUse;
            event.fItem = key;
            TEventResult result;
            result.fFound = c.found;
            result.fCommentOnFailure = c.comment;
            result.fEnterOrLeave = c.enterOrLeave;
            result.fNear = true;
            result.fCommandChanged = changed;
            door.PostEvent(event, result);

            // For example, row {0, true, false, false, true, true} with changed false expects the
            // key released, the interface on fWalk and the coin dropped. With changed true, all
            // three stay.
            const bool released = c.itemReleased && !changed, standard = c.toStandard && !changed;
            EXPECT_EQ(released, event.fItem.IsEmpty());
            EXPECT_EQ(standard ? world.fWalk : world.fUse, world.fInterface.GetLink(XN_InterfaceActiveCommand));
            EXPECT_EQ(standard, world.fState.GetEvent().fItem.IsEmpty()) << "the picked coin is dropped";
        }
    }
}

TEST(TDisplayObject, APickedItemStaysInTheEventThroughTheReset)
{
    TSceneWorld world;
    world.Game().SetInt(XN_GameCommandBehaviour, 1, false);
    TTestObject door(world.MakeObject("Door", {100, 100}));
    TEventRecord event;
    event.fKind = eEventLeftClick;
    event.fCommand = world.fUse;
    event.fItem = world.MakeItem("Key");
    // In the table above, behaviour 1 with a found action releases the event's item; marking the
    // item as picked keeps it.
    event.fItemPicked = true;
    TEventResult result;
    result.fFound = true;
    door.PostEvent(event, result);
    EXPECT_FALSE(event.fItem.IsEmpty());
}

TEST(TDisplayObject, AnInactiveObjectStillDrawsItsOtherAnimations)
{
    TSceneWorld world;
    world.fAnimations.fTellOwners = false;
    TTestObject door(world.MakeObject("Door", {100, 100}));
    TFakeAnimationInstance own, sparkle, snoop, ended;
    snoop.fSnoop = true;
    ended.fValidFrame = false;
    door.SetCurrent(&own);
    for (TFakeAnimationInstance* other : {&sparkle, &snoop, &ended})
        door.OnAnimationStarted(other);

    // Visibility 40 with no fade time gives alpha 0.4 to the door's own animation only. The other
    // animation still draws at full alpha with colour -1.
    door.SetVisibility(40, 0);
    door.Draw();
    ASSERT_EQ(1u, own.fDraws.size());
    EXPECT_FLOAT_EQ(0.4f, own.fDraws[0].alpha);
    ASSERT_EQ(1u, sparkle.fDraws.size());
    EXPECT_FLOAT_EQ(1.0f, sparkle.fDraws[0].alpha);
    EXPECT_EQ(-1, sparkle.fDraws[0].colour);

    // Deactivating hides the own animation through the service with notifyOwner set, and drops it
    // as the current one.
    door.SetActive(false);
    ASSERT_EQ(1u, world.fAnimations.fHidden.size());
    EXPECT_EQ(&own, world.fAnimations.fHidden[0].instance);
    EXPECT_TRUE(world.fAnimations.fHidden[0].notifyOwner);
    EXPECT_EQ(nullptr, door.GetCurrentAnimation());

    // The second draw reaches only sparkle. Own is gone, while snoop (marked fSnoop) and ended
    // (without a valid frame) are skipped here and were not drawn the first time either.
    door.Draw();
    EXPECT_EQ(1u, own.fDraws.size());
    EXPECT_EQ(2u, sparkle.fDraws.size());
    EXPECT_TRUE(snoop.fDraws.empty());
    EXPECT_TRUE(ended.fDraws.empty());
}

TEST(TDisplayObject, VisibilityAppliesAtOnceOrFades)
{
    ScopedClock clock;
    TSceneWorld world;
    TTestObject door(world.MakeObject("Door", {100, 100}));
    // Visibility is given in percent and clamped to 0..100, so 150 shows as 1.0 and -20 becomes
    // 0.0. A negative time applies at once, just as zero does.
    door.SetVisibility(150, 0);
    EXPECT_FLOAT_EQ(1.0f, door.GetVisibility());
    door.SetVisibility(-20, -5);
    EXPECT_FLOAT_EQ(0.0f, door.GetVisibility()) << "no time given applies at once";

    // A fade from 0 to 100 over 1000 clock units keeps its start value until Draw reads the clock.
    // After 500 the value is 0.5, after 750 it is 0.75, and past the end it stops at 1.0.
    door.SetVisibility(100, 1000);
    EXPECT_FLOAT_EQ(0.0f, door.GetVisibility());
    clock.Advance(500);
    door.Draw();
    EXPECT_FLOAT_EQ(0.5f, door.GetVisibility());
    clock.Advance(250);
    door.Draw();
    EXPECT_FLOAT_EQ(0.75f, door.GetVisibility());
    clock.Advance(5000);
    door.Draw();
    EXPECT_FLOAT_EQ(1.0f, door.GetVisibility());
}

TEST(TDisplayObject, TheObjectsOwnAnimationReplacesThePicture)
{
    TSceneWorld world;
    const TBrelloquinObject doorObject = world.MakeObject("Door", {100, 100});
    const TBrelloquinObject swing = world.fGame.Create(eAnimations, doorObject, XN_ObjectAnimations, "swing");
    const TBrelloquinObject glint = world.fGame.Create(eAnimations, doorObject, XN_ObjectAnimations, "glint");
    doorObject.SetLink(XN_ObjectAnimation, swing, false);
    TTestObject door(doorObject);
    TFakeAnimationInstance swinging(swing), glinting(glint);

    // The null start is ignored and glint goes to the other list. Swing becomes current because it
    // is the animation linked by XN_ObjectAnimation, and the repeated glint is not added twice.
    door.OnAnimationStarted(nullptr);
    door.OnAnimationStarted(&glinting);
    door.OnAnimationStarted(&swinging);
    door.OnAnimationStarted(&glinting);
    EXPECT_EQ(&swinging, door.GetCurrentAnimation());
    EXPECT_EQ(std::vector<TAnimationInstanceBase*>{&glinting}, door.GetOtherAnimations());

    // Removal takes the instance out of whichever place holds it, the other list or current, with
    // either value of the second argument.
    door.OnAnimationRemoved(&glinting, true);
    EXPECT_TRUE(door.GetOtherAnimations().empty());
    door.OnAnimationRemoved(&swinging, false);
    EXPECT_EQ(nullptr, door.GetCurrentAnimation());
}

TEST(TDisplayObject, ReleasingAnimationsEndsAlsoWhenTheListKeepsAnInstance)
{
    // Runs once with the service calling back into the door on each hide and once without. Both
    // ways the release finishes, hides current and then the others in start order with notifyOwner
    // set, and leaves the door with nothing.
    for (bool tellOwners : {true, false}) {
        SCOPED_TRACE(tellOwners);
        TSceneWorld world;
        TTestObject door(world.MakeObject("Door", {100, 100}));
        world.fAnimations.fOwner = &door;
        world.fAnimations.fTellOwners = tellOwners;
        TFakeAnimationInstance own, a, b;
        door.SetCurrent(&own);
        door.OnAnimationStarted(&a);
        door.OnAnimationStarted(&b);
        door.ReleaseAnimations();
        ASSERT_EQ(3u, world.fAnimations.fHidden.size());
        EXPECT_EQ(&own, world.fAnimations.fHidden[0].instance);
        EXPECT_EQ(&a, world.fAnimations.fHidden[1].instance);
        EXPECT_EQ(&b, world.fAnimations.fHidden[2].instance);
        for (const auto& hide : world.fAnimations.fHidden)
            EXPECT_TRUE(hide.notifyOwner);
        EXPECT_EQ(nullptr, door.GetCurrentAnimation());
        EXPECT_TRUE(door.GetOtherAnimations().empty());
    }
}

TEST(TDisplayObject, DeletingHidesTheCurrentAnimationWithoutTellingTheObject)
{
    TSceneWorld world;
    TFakeAnimationInstance own;
    {
        TTestObject door(world.MakeObject("Door", {100, 100}));
        door.SetCurrent(&own);
    }
    ASSERT_EQ(1u, world.fAnimations.fHidden.size());
    EXPECT_EQ(&own, world.fAnimations.fHidden[0].instance);
    EXPECT_FALSE(world.fAnimations.fHidden[0].notifyOwner);
}

TEST(TDisplayObject, TheSceneCountdownReachesEveryAnimation)
{
    TSceneWorld world;
    world.fAnimations.fTellOwners = false;
    TTestObject door(world.MakeObject("Door", {100, 100}));
    TFakeAnimationInstance own, other;
    own.fMove = true;
    door.SetCurrent(&own);
    door.OnAnimationStarted(&other);
    // Own has fMove set, so the door reports a moving animation. The countdown is then passed to
    // both the current animation and the other one.
    EXPECT_TRUE(door.HasMovingAnimation());
    door.SetSceneCountdown(2);
    EXPECT_EQ(2, own.fSceneCountdown);
    EXPECT_EQ(2, other.fSceneCountdown);
    // Decrementing from 2 gives 1, then 0, and then stays at 0 rather than going below.
    for (int expected : {1, 0, 0}) {
        door.DecrementSceneCountdown();
        EXPECT_EQ(expected, door.GetSceneCountdown());
    }
}

TEST(TDisplayObject, TheBorderDecidesHitsAndABrokenBorderIsLogged)
{
    TSceneWorld world;
    const TBrelloquinObject doorObject = world.MakeObject("Door", {100, 100});
    TTestObject door(doorObject);
    // Without a polygon, the bounds are a square of 21 on the position, covering 90 to 110 on each
    // axis. So 120 is outside, and an inactive object is not hit at all.
    EXPECT_EQ(wxRect(90, 90, 21, 21), door.GetBounds());
    EXPECT_TRUE(door.HitTest({100, 100}));
    EXPECT_FALSE(door.HitTest({120, 100}));
    door.SetActive(false);
    EXPECT_FALSE(door.HitTest({100, 100}));

    ScopedLogCapture log;
    // The point at (-10000, -10000) makes the border illegal. A warning names the object and its
    // id, and the bounds span (0,0) to (80,80), which covers the listed points without that one.
    door.SetPolygon({{0, 0}, {50, 0}, {50, 50}, {0, 50}, {-10000, -10000}, {70, 70}, {80, 80}});
    EXPECT_TRUE(log.Contains(wxString::Format("Illegal polygon border for object 'Door' (id: %d)",
                                              doorObject.GetId().fObjectId),
                             wxLOG_Warning));
    EXPECT_EQ(wxRect(0, 0, 81, 81), door.GetBounds()) << "the bounds of what was split";
}

TEST(TDisplayObject, DrawOrderSortsTheDrawList)
{
    TSceneWorld world;
    auto low = world.MakeCharacter("Low", {0, 300}, false), high = world.MakeCharacter("High", {0, 120}, false);
    // A character's draw order follows its y, so High at 120 sorts before Low at 300. The plain
    // door built here reports -1.
    EXPECT_TRUE(TDisplayObject::CompareDrawOrder(high.get(), low.get()));
    EXPECT_FALSE(TDisplayObject::CompareDrawOrder(low.get(), high.get()));
    TTestObject door(world.MakeObject("Door", {100, 100}));
    EXPECT_EQ(-1, door.GetDrawOrder());
}

} // namespace
