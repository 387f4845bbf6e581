// Tests of the command state: enter and leave events, sending events, items, the parked event,
// the saved object, the action text and the hit filter.
#include "SceneFixtures.h"

#include "engine/scene/THitFilter.h"

#include <gtest/gtest.h>

using namespace scenetest;

namespace {

// Each pair is (engine click kind, event kind): 0 gives 1, 1 gives 2, 3 and 4 keep their values,
// and 2, 5 and values outside 0 to 5 all give 0.
TEST(ClickKindToEventKind, MapsTheEngineClicks)
{
    const int kCases[][2] = {{0, 1}, {1, 2}, {2, 0}, {3, 3}, {4, 4}, {5, 0}, {-1, 0}, {1000, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(c[1], ClickKindToEventKind(c[0]));
    }
}

// Pointing at the object already current sends no second enter event.
TEST(TCommandState, TheSameObjectTwiceIsEnteredOnce)
{
    TSceneWorld world;
    TTestObject door(world.MakeObject("Door", {50, 50}));
    world.fState.SetObjectUnderMouse(&door);
    world.fState.SetObjectUnderMouse(&door);
    ASSERT_EQ(1u, door.fEvents.size());
    EXPECT_EQ(eEventEnter, door.fEvents[0].fKind);
    EXPECT_EQ(eEventNone, world.fState.GetEvent().fKind) << "enter events leave the state's kind alone";
}

// With the Use command and a picked key, moving from A to B must send A its leave before B its
// enter. Both events carry the command, the item, the picked flag and the current character.
TEST(TCommandState, LeavingOneObjectComesBeforeEnteringTheNext)
{
    TSceneWorld world;
    auto hero = world.MakeCharacter("Hero", {0, 0});
    const TBrelloquinObject key = world.MakeItem("Key");
    world.SetActiveCommand(world.fUse);
    world.fState.SetItem(key, true);

    // Both objects write what they receive into one log.
    std::vector<std::pair<wxString, TEventRecord>> log;
    // Both objects append their name and the event to one shared log, which shows the order across
    // objects.
    struct TLoggingObject : TTestObject
    {
        TLoggingObject(const TBrelloquinObject& object, std::vector<std::pair<wxString, TEventRecord>>& log)
            : TTestObject(object), fLog(log)
        {
        }
        void HandleEvent(TEventRecord& event) override { fLog.push_back({TBrelloquinObject::GetName(), event}); }
        std::vector<std::pair<wxString, TEventRecord>>& fLog;
    };
    TLoggingObject a(world.MakeObject("A", {10, 10}), log), b(world.MakeObject("B", {80, 10}), log);
    world.fState.SetObjectUnderMouse(&a);
    // Dropping A's enter event leaves only the events caused by the move to B.
    log.clear();
    world.fState.SetObjectUnderMouse(&b);

    ASSERT_EQ(2u, log.size());
    EXPECT_EQ("A", log[0].first);
    EXPECT_EQ(eEventLeave, log[0].second.fKind);
    EXPECT_EQ("B", log[1].first);
    EXPECT_EQ(eEventEnter, log[1].second.fKind);
    for (const auto& [name, event] : log) {
        SCOPED_TRACE(name);
        EXPECT_EQ(world.fUse, event.fCommand);
        EXPECT_EQ(key, event.fItem);
        EXPECT_TRUE(event.fItemPicked);
        EXPECT_EQ(hero.get(), event.fCharacter);
    }
    EXPECT_EQ(&b, world.fState.GetCurrentObjectPointer());
}

// With nothing under the pointer, the kind is stored in the state, but no object gets the event
// and no action starts.
TEST(TCommandState, SendingWithoutAnObjectOnlyStoresTheKind)
{
    TSceneWorld world;
    world.fState.SendEvent(eEventRightClick);
    EXPECT_EQ(eEventRightClick, world.fState.GetEvent().fKind);
    EXPECT_TRUE(world.fState.HasNoObject());
    EXPECT_TRUE(world.fActions.fStarted.empty());
}

TEST(TCommandState, SendingHandsTheStatesOwnEventToTheObject)
{
    TSceneWorld world;
    TTestObject door(world.MakeObject("Door", {50, 50}), true);
    world.AddObjectAction(door, "look", 7);
    world.fState.SetObjectUnderMouse(&door);
    world.fState.SendEvent(eEventLeftClick);
    // The first event is the enter from SetObjectUnderMouse and the second is the click; the click
    // starts the door's "look" action.
    ASSERT_EQ(2u, door.fEvents.size());
    EXPECT_EQ(eEventLeftClick, door.fEvents[1].fKind);
    EXPECT_EQ(std::vector<wxString>{"look"}, world.fActions.StartedNames());
}

TEST(TCommandState, RestoringTheSavedObject)
{
    struct RestoreCase
    {
        const char* name;
        bool saveFirst;     // the door was saved
        bool currentIsDoor; // the pointer is over the door when restoring (else over the chest)
        int chestEvents;    // leave events the chest receives
        int doorClicks;     // left clicks the door receives
        bool doorIsCurrent;
    };
    const RestoreCase kCases[] = {
        {"saved object is current", true, true, 0, 1, true},
        {"another object is current", true, false, 1, 1, true},
        {"nothing saved", false, false, 1, 0, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        TSceneWorld world;
        TTestObject door(world.MakeObject("Door", {50, 50})), chest(world.MakeObject("Chest", {150, 50}));
        if (c.saveFirst) {
            world.fState.SetObjectUnderMouse(&door);
            world.fState.SaveObject();
            EXPECT_EQ(door, world.Game().GetLink(XN_GameSavedObject));
        }
        world.fState.SetObjectUnderMouse(c.currentIsDoor ? &door : &chest);
        // Events from the setup are cleared, so only those caused by RestoreObject are counted.
        door.fEvents.clear();
        chest.fEvents.clear();

        world.fState.RestoreObject();
        const auto count = [](const TTestObject& o, int kind) {
            return std::count_if(o.fEvents.begin(), o.fEvents.end(), [&](const auto& e) { return e.fKind == kind; });
        };
        EXPECT_EQ(c.chestEvents, count(chest, eEventLeave));
        EXPECT_EQ(0, count(door, eEventLeave));
        EXPECT_EQ(c.doorClicks, count(door, eEventLeftClick));
        EXPECT_EQ(c.doorIsCurrent ? &door : nullptr, world.fState.GetCurrentObjectPointer());
    }
}

// Saving while nothing is under the pointer removes the earlier saved link from the game and
// clears the saved pointer.
TEST(TCommandState, SavingWithoutAnObjectRemovesTheLink)
{
    TSceneWorld world;
    TTestObject door(world.MakeObject("Door", {50, 50}));
    world.fState.SetObjectUnderMouse(&door);
    world.fState.SaveObject();
    world.fState.SetObjectUnderMouse(nullptr);
    world.fState.SaveObject();
    EXPECT_TRUE(world.Game().GetLink(XN_GameSavedObject).IsEmpty());
    EXPECT_EQ(nullptr, world.fState.GetSavedObjectPointer());
}

// Once the display object is destroyed, neither the current nor the saved pointer refers to it.
// The action text then holds "Walk " followed by no object name.
TEST(TCommandState, ADeletedDisplayObjectIsNeitherCurrentNorSaved)
{
    TSceneWorld world;
    auto door = std::make_unique<TTestObject>(world.MakeObject("Door", {50, 50}));
    world.fState.SetObjectUnderMouse(door.get());
    world.fState.SaveObject();
    door.reset();
    EXPECT_EQ(nullptr, world.fState.GetCurrentObjectPointer());
    EXPECT_EQ(nullptr, world.fState.GetSavedObjectPointer());
    wxString text;
    world.fState.GetActionText(text);
    EXPECT_EQ("Walk ", text);
}

// ResetEvent sets the kind back to none but keeps a picked item together with the command and the
// current character.
TEST(TCommandState, ResetEventKeepsAPickedItemAndForgetsAChosenOne)
{
    TSceneWorld world;
    auto hero = world.MakeCharacter("Hero", {0, 0});
    const TBrelloquinObject key = world.MakeItem("Key");
    world.Game().SetLink(XN_GameActiveCommand, world.fUse, false);

    world.fState.SetItem(key, true);
    world.fState.SendEvent(eEventLeftClick);
    world.fState.ResetEvent();
    EXPECT_EQ(eEventNone, world.fState.GetEvent().fKind);
    EXPECT_EQ(key, world.fState.GetEvent().fItem);
    EXPECT_TRUE(world.fState.GetEvent().fItemPicked);
    EXPECT_EQ(world.fUse, world.fState.GetEvent().fCommand);
    EXPECT_EQ(hero.get(), world.fState.GetEvent().fCharacter);

    // An item that is only chosen, not picked, is dropped by ResetEvent.
    world.fState.SetItem(key, false);
    world.fState.ResetEvent();
    EXPECT_TRUE(world.fState.GetEvent().fItem.IsEmpty());
}

// After a reset, a current character whose scene differs from the scene shown gives no character
// in the event.
TEST(TCommandState, ACharacterInAnotherSceneDoesNotAct)
{
    TSceneWorld world;
    auto hero = world.MakeCharacter("Hero", {0, 0});
    const TBrelloquinObject cellar = world.fGame.Create(eScenes, world.Game(), XN_GameSceneLinks, "Cellar");
    hero->SetLink(XN_CharacterScene, cellar, false);
    world.fState.ResetEvent();
    EXPECT_EQ(nullptr, world.fState.GetEvent().fCharacter);
}

TEST(TCommandState, ClearItemOnlyIfPicked)
{
    struct ClearCase
    {
        bool picked;
        bool onlyIfPicked;
        bool itemLeft;
    };
    // Traced: not picked and onlyIfPicked keeps the key; not picked without onlyIfPicked clears
    // it; a picked key is cleared either way. The picked flag stays true only when the item itself
    // stays and was picked.
    const ClearCase kCases[] = {{false, true, true}, {false, false, false}, {true, true, false}, {true, false, false}};
    TSceneWorld world;
    const TBrelloquinObject key = world.MakeItem("Key");
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "picked " << c.picked << " onlyIfPicked " << c.onlyIfPicked);
        world.fState.SetItem(key, c.picked);
        world.fState.ClearItem(c.onlyIfPicked);
        EXPECT_EQ(c.itemLeft, !world.fState.GetEvent().fItem.IsEmpty());
        EXPECT_EQ(c.itemLeft && c.picked, world.fState.GetEvent().fItemPicked);
    }
}

TEST(TCommandState, ItemsAreSetAndDropped)
{
    TSceneWorld world;
    const TBrelloquinObject key = world.MakeItem("Key"), coin = world.MakeItem("Coin");
    // An empty item cannot be picked, so the picked flag stays false even though true was passed.
    world.fState.SetItem(TBrelloquinObject(), true);
    EXPECT_FALSE(world.fState.GetEvent().fItemPicked) << "nothing to pick up";
    world.fState.SetItem(key, true);
    // DropItemIf drops only the item it names; the coin leaves the key in place.
    world.fState.DropItemIf(coin);
    EXPECT_EQ(key, world.fState.GetEvent().fItem);
    world.fState.DropItemIf(key);
    EXPECT_TRUE(world.fState.GetEvent().fItem.IsEmpty());
    EXPECT_FALSE(world.fState.GetEvent().fItemPicked);
}

TEST(TCommandState, TheObjectUnderThePointerIsForgottenByItsDataObject)
{
    TSceneWorld world;
    const TBrelloquinObject doorObject = world.MakeObject("Door", {50, 50});
    TTestObject door(doorObject);
    world.fState.SetObjectUnderMouse(&door);
    TBrelloquinObject current;
    world.fState.GetCurrentObject(current);
    EXPECT_EQ(doorObject, current);
    // Forgetting a different data object keeps the door current; forgetting the door's own data
    // clears it.
    world.fState.ForgetObject(world.MakeObject("Chest", {0, 0}));
    EXPECT_EQ(&door, world.fState.GetCurrentObjectPointer());
    world.fState.ForgetObject(doorObject);
    EXPECT_TRUE(world.fState.HasNoObject());
    world.fState.GetCurrentObject(current);
    EXPECT_TRUE(current.IsEmpty());
}

TEST(TCommandState, EmptyItemSlotsAreNotActive)
{
    TSceneWorld world;
    EXPECT_FALSE(world.fState.IsOverActiveObject());
    TTestObject door(world.MakeObject("Door", {50, 50}));
    world.fState.SetObjectUnderMouse(&door);
    EXPECT_TRUE(world.fState.IsOverActiveObject());
    // A button on the interface with no type set is an empty slot and does not count as active;
    // setting the command type makes it active.
    const TBrelloquinObject slot = world.fGame.Create(eButtons, world.fInterface, XN_InterfaceButtons, "slot");
    TTestObject slotDisplay(slot);
    world.fState.SetObjectUnderMouse(&slotDisplay);
    EXPECT_FALSE(world.fState.IsOverActiveObject());
    slot.SetInt(XN_ButtonType, TButton::eButtonCommand, false);
    EXPECT_TRUE(world.fState.IsOverActiveObject());
}

TEST(TCommandState, ClicksWalkOnWalkableObjectsWithTheStandardCommand)
{
    struct TWalkable : TTestObject
    {
        using TTestObject::TTestObject;
        bool IsWalkable() override { return true; }
    };
    TSceneWorld world;
    // Floor and door share a position; only the type of object under the pointer differs.
    TWalkable floor(world.MakeObject("Floor", {50, 50}));
    TTestObject door(world.MakeObject("Door", {50, 50}));
    EXPECT_FALSE(world.fState.ClickWalks()) << "no object";
    world.fState.SetObjectUnderMouse(&door);
    EXPECT_FALSE(world.fState.ClickWalks()) << "not walkable";
    world.fState.SetObjectUnderMouse(&floor);
    EXPECT_TRUE(world.fState.ClickWalks());
    // An item at the pointer stops clicks from walking, even on the floor.
    world.fState.SetItem(world.MakeItem("Key"), true);
    EXPECT_FALSE(world.fState.ClickWalks()) << "an item at the pointer";
    // ClearItem(false) clears the item whether or not it was picked.
    world.fState.ClearItem(false);
    world.SetActiveCommand(world.fUse);
    EXPECT_FALSE(world.fState.ClickWalks()) << "not the standard command";
}

TEST(TCommandState, TheParkedEventWaitsForItsTarget)
{
    TSceneWorld world;
    auto hero = world.MakeCharacter("Hero", {0, 0});
    const TBrelloquinObject key = world.MakeItem("Key");
    world.SetActiveCommand(world.fUse);
    world.fState.SetItem(key, true);
    world.fState.SendEvent(eEventDoubleClick);
    // StoreDestinationEvent copies the command, item, picked flag and event kind into the game's
    // destination fields.
    world.fState.StoreDestinationEvent();
    const TBrelloquinObject game = world.Game();
    EXPECT_EQ(world.fUse, game.GetLink(XN_GameDestinationCommand));
    EXPECT_EQ(key, game.GetLink(XN_GameDestinationItem));
    EXPECT_TRUE(game.GetBool(XN_GameDestinationItemPicked));
    EXPECT_EQ(eEventDoubleClick, game.GetInt(XN_GameDestinationEvent));

    world.fState.ClearItem(false);
    world.fState.ResetEvent();
    // With no target, the state is left as reset and the parked kind stays in the game data.
    world.fState.ExecuteDestinationEvent(nullptr);
    EXPECT_EQ(eEventNone, world.fState.GetEvent().fKind) << "no target leaves the state alone";
    EXPECT_TRUE(world.fState.GetEvent().fItem.IsEmpty());
    EXPECT_EQ(eEventDoubleClick, game.GetInt(XN_GameDestinationEvent)) << "and the event parked";

    // The door was never under the pointer, so the only event it receives is the parked one.
    TTestObject door(world.MakeObject("Door", {0, 0}), true, true);
    world.fState.ExecuteDestinationEvent(&door);
    ASSERT_EQ(1u, door.fEvents.size());
    EXPECT_EQ(eEventDoubleClick, door.fEvents[0].fKind);
    EXPECT_EQ(world.fUse, door.fEvents[0].fCommand);
    EXPECT_EQ(key, door.fEvents[0].fItem);
    EXPECT_TRUE(door.fEvents[0].fItemPicked);
    EXPECT_EQ(eEventNone, world.fState.GetEvent().fKind) << "the event is reset afterwards";
}

TEST(TCommandState, ActionTexts)
{
    struct TextCase
    {
        const char* name;
        bool withItem;
        bool picked;
        bool emptyCommandName;
        const char* text;
    };
    const TextCase kCases[] = {
        {"chosen item", true, false, false, "Use Key with Door"},
        {"picked item", true, true, false, "Door"},
        {"no item", false, false, false, "Use Door"},
        {"empty command name", false, false, true, "Door"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        TSceneWorld world;
        TTestObject door(world.MakeObject("Door", {50, 50}));
        world.SetActiveCommand(world.fUse);
        if (c.emptyCommandName)
            TSceneWorld::SetText(world.fUse, XN_ButtonName, "");
        if (c.withItem)
            world.fState.SetItem(world.MakeItem("Key"), c.picked);
        world.fState.SetObjectUnderMouse(&door);
        wxString text;
        world.fState.GetActionText(text);
        EXPECT_EQ(c.text, text);
    }
}

// With the door saved and the chest under the pointer, the text names the saved door. With no
// command set, the text begins with "Walk".
TEST(TCommandState, TheSavedObjectNamesTheActionText)
{
    TSceneWorld world;
    TTestObject door(world.MakeObject("Door", {50, 50})), chest(world.MakeObject("Chest", {150, 50}));
    world.fState.SetObjectUnderMouse(&door);
    world.fState.SaveObject();
    world.fState.SetObjectUnderMouse(&chest);
    wxString text;
    world.fState.GetActionText(text);
    EXPECT_EQ("Walk Door", text);
}

TEST(TCommandState, HitFilters)
{
    struct FilterCase
    {
        bool command;
        int use;
        bool onCurrentCharacter;
        bool objects;
        bool characters;
        bool excludesHero;
    };
    const FilterCase kCases[] = {
        {false, 0, false, true, false, false},
        {true, 0, false, true, true, true},
        {true, 0, true, true, true, false},
        {true, 1, false, false, true, true},
        {true, 1, true, false, true, false},
        {true, 2, false, true, false, false},
        {true, 3, false, true, false, false},
        {true, -7, false, true, false, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "command " << c.command << " use " << c.use << " on current "
                                        << c.onCurrentCharacter);
        TSceneWorld world;
        auto hero = world.MakeCharacter("Hero", {0, 0});
        world.fUse.SetInt(XN_ButtonUse, c.use, false);
        world.fUse.SetBool(XN_ButtonUseOnCurrentCharacter, c.onCurrentCharacter, false);
        world.SetActiveCommand(c.command ? world.fUse : TBrelloquinObject());
        THitFilter filter;
        world.fState.GetHitFilter(filter);
        EXPECT_EQ(c.objects, filter.fObjectsAllowed);
        EXPECT_EQ(c.characters, filter.fCharactersAllowed);
        // The excluded character is exactly the hero when the hero is excluded, and empty
        // otherwise.
        EXPECT_EQ(c.excludesHero, filter.fExcludedCharacter == *hero);
        EXPECT_EQ(c.excludesHero, !filter.fExcludedCharacter.IsEmpty());
    }
}

TEST(TCommandState, CharactersAreHitOnlyWhereTheCommandAllows)
{
    TSceneWorld world;
    auto hero = world.MakeCharacter("Hero", {100, 100});
    auto friendly = world.MakeCharacter("Friend", {200, 100}, false);
    for (TFakeCharacter* c : {hero.get(), friendly.get()})
        c->fFrame = wxRect(c->GetPosition().x - 10, c->GetPosition().y - 40, 20, 40);
    const wxPoint onHero(100, 90), onFriend(200, 90);

    struct HitCase
    {
        int use;
        bool hero;
        bool friendly;
    };
    // With uses 0 and 1 the hero, as current character, is excluded while the friend is hit; use 2
    // allows no characters, so neither is hit.
    const HitCase kCases[] = {{0, false, true}, {1, false, true}, {2, false, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.use);
        world.fUse.SetInt(XN_ButtonUse, c.use, false);
        world.SetActiveCommand(world.fUse);
        THitFilter filter;
        world.fState.GetHitFilter(filter);
        EXPECT_EQ(c.hero, hero->HitTestFiltered(onHero, filter));
        EXPECT_EQ(c.friendly, friendly->HitTestFiltered(onFriend, filter));
    }
}

} // namespace
