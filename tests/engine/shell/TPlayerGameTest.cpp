// Tests of TPlayerGame on a generated game: what a write to each game-object field it follows
// changes in the engine, the change of the current character, the saved object reloaded from
// the game object, and the item that hangs at the cursor.
#include "EngineHarness.h"

#include "ScopedLogCapture.h"
#include "data/game/kinds/core/TText.h"
#include "data/model/RetargetedLink.h"
#include "engine/scene/EventTypes.h"
#include "engine/scene/TItemDisplay.h"
#include "engine/scene/TSceneRuntime.h"
#include "engine/shell/TCursorManager.h"
#include "render/gl/FakeRenderer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace enginetest;

namespace {

// Adds an object named name to table tableId, linked from the game object through fieldId; the
// GameStandardLanguage case later finds its "de" language again through harness.Find.
TBrelloquinObject NewObject(EngineHarness& harness, int tableId, int fieldId, const wxString& name)
{
    return harness.Game().CreateNamedObject(tableId, harness.GameObject(), fieldId, name);
}

// One followed field of the game object: write changes it, then check reads what the engine made
// of it, both on the same fresh harness and game object.
struct ListenerCase
{
    const char* name;
    // Writes the field with notification.
    std::function<void(EngineHarness&, const TBrelloquinObject& game)> write;
    // Runs right after write; some checks write further fields themselves to show a follow-up
    // change, such as clearing the text or stopping the quake.
    std::function<void(EngineHarness&, const TBrelloquinObject& game)> check;
};

// Each case writes one followed field and reads back what the engine made of it; most values pass
// straight through, but a scroll speed of 500 reaches the engine as 0.5 and a quake speed of 0 as
// 1.
const ListenerCase kListenerCases[] = {
    {"GameScrollSpeed",
     [](EngineHarness&, const TBrelloquinObject& game) { game.SetInt(XN_GameScrollSpeed, 500, true); },
     [](EngineHarness& h, const TBrelloquinObject&) { EXPECT_FLOAT_EQ(h.Engine().GetScrollSpeed(), 0.5f); }},
    {"GameStandardLanguage",
     [](EngineHarness& h, const TBrelloquinObject& game) {
         game.SetLink(XN_GameStandardLanguage, NewObject(h, eLanguages, XN_GameLanguages, "de"), true);
     },
     [](EngineHarness& h, const TBrelloquinObject&) {
         // The engine takes the language over as TText's current language, compared by the object
         // id of the "de" object created in write.
         EXPECT_EQ(TText::GetCurrentLanguageId(), h.Find(eLanguages, "de").GetId().fObjectId);
     }},
    {"GameHoldTime", [](EngineHarness&, const TBrelloquinObject& game) { game.SetInt(XN_GameHoldTime, 250, true); },
     [](EngineHarness& h, const TBrelloquinObject&) { EXPECT_EQ(h.Engine().GetHoldTime(), 250); }},
    {"GameCurrentCharacter",
     [](EngineHarness& h, const TBrelloquinObject& game) {
         // The check expects the view to move to the Cellar, so Sidekick stands there and not in
         // the Hall where a new game starts.
         game.SetLink(XN_GameCurrentCharacter, h.Find(eCharacters, "Sidekick"), true);
     },
     [](EngineHarness& h, const TBrelloquinObject& game) {
         EXPECT_EQ(h.Engine().GetCurrentCharacter(), h.Character("Sidekick"));
         EXPECT_EQ(h.Engine().GetScene()->GetSceneObject(), h.Find(eScenes, "Cellar"));
         // The scroll character follows the current character, and the engine writes that back
         // onto the game object.
         EXPECT_EQ(game.GetLink(XN_GameScrollCharacter), h.Find(eCharacters, "Sidekick"));
     }},
    {"GameCurrentScene",
     [](EngineHarness& h, const TBrelloquinObject& game) {
         game.SetLink(XN_GameCurrentScene, h.Find(eScenes, "Cellar"), true);
     },
     [](EngineHarness& h, const TBrelloquinObject&) {
         EXPECT_EQ(h.Engine().GetScene()->GetSceneObject(), h.Find(eScenes, "Cellar"));
         // SidekickStart gets a display object only once its scene is shown, so this proves the
         // Cellar was built and not just named.
         EXPECT_NE(h.Engine().FindDisplayObject(h.Find(eObjects, "SidekickStart")), nullptr);
     }},
    {"GameScrollPosition",
     [](EngineHarness&, const TBrelloquinObject& game) { game.SetPoint(XN_GameScrollPosition, {40, 0}, true); },
     [](EngineHarness& h, const TBrelloquinObject&) {
         EXPECT_EQ(h.Engine().GetScene()->GetScrollPosition(), wxPoint(40, 0));
     }},
    {"GameScrollToPoint",
     [](EngineHarness&, const TBrelloquinObject& game) { game.SetPoint(XN_GameScrollToPoint, {600, 0}, true); },
     [](EngineHarness& h, const TBrelloquinObject& game) {
         // The recipe turns edge scrolling on, so finding it off shows that scrolling to a point
         // switches it off; the write also sets GameScrollTo.
         EXPECT_TRUE(game.GetBool(XN_GameScrollTo));
         EXPECT_FALSE(h.Engine().GetView()->GetScrollOnEdges());
     }},
    {"GameCurrentText",
     [](EngineHarness& h, const TBrelloquinObject& game) {
         // Only whether a text is shown counts: any object stands for it.
         game.SetLink(XN_GameCurrentText, h.Find(eObjects, "Door"), true);
     },
     [](EngineHarness& h, const TBrelloquinObject& game) {
         // A current text hides the cursor and clearing it shows the cursor again, as long as
         // GameHideCursor is not set (compare the next case).
         EXPECT_FALSE(h.Engine().GetCursorManager()->IsVisible());
         game.ClearLink(XN_GameCurrentText, true);
         EXPECT_TRUE(h.Engine().GetCursorManager()->IsVisible());
     }},
    {"GameHideCursor",
     [](EngineHarness&, const TBrelloquinObject& game) { game.SetBool(XN_GameHideCursor, true, true); },
     [](EngineHarness& h, const TBrelloquinObject& game) {
         // Setting the flag with notification hides the cursor at once.
         EXPECT_FALSE(h.Engine().GetCursorManager()->IsVisible());
         // Clearing a text leaves the cursor hidden while GameHideCursor is set.
         game.SetLink(XN_GameCurrentText, h.Find(eObjects, "Door"), true);
         game.ClearLink(XN_GameCurrentText, true);
         EXPECT_FALSE(h.Engine().GetCursorManager()->IsVisible());
     }},
    {"GameSavedObject",
     [](EngineHarness& h, const TBrelloquinObject& game) {
         game.SetLink(XN_GameSavedObject, h.Find(eObjects, "Chest"), true);
     },
     [](EngineHarness& h, const TBrelloquinObject&) {
         // The command state turns the linked object into Chest's display object; the second check
         // keeps both sides being null from passing.
         EXPECT_EQ(h.Engine().GetCommandState()->GetSavedObjectPointer(),
                   h.Engine().FindDisplayObject(h.Find(eObjects, "Chest")));
         EXPECT_NE(h.Engine().GetCommandState()->GetSavedObjectPointer(), nullptr);
     }},
    {"GameActiveCommand",
     [](EngineHarness& h, const TBrelloquinObject& game) {
         game.SetLink(XN_GameActiveCommand, h.Find(eButtons, "Look"), true);
     },
     [](EngineHarness& h, const TBrelloquinObject&) {
         // The engine passes the active command on to the active-command field of the Verbs
         // interface.
         EXPECT_EQ(h.Find(eInterfaces, "Verbs").GetLink(XN_InterfaceActiveCommand), h.Find(eButtons, "Look"));
     }},
    {"GameScrollCharacter",
     [](EngineHarness& h, const TBrelloquinObject& game) {
         game.SetLink(XN_GameScrollCharacter, h.Find(eCharacters, "Sidekick"), true);
     },
     [](EngineHarness& h, const TBrelloquinObject&) {
         EXPECT_EQ(h.Engine().GetScrollCharacter(), h.Character("Sidekick"));
         // Only the scroll character moves: the current character stays Hero, unlike the
         // GameCurrentCharacter case where both change.
         EXPECT_EQ(h.Engine().GetCurrentCharacter(), h.Character("Hero"));
     }},
    {"GameQuake",
     [](EngineHarness&, const TBrelloquinObject& game) {
         // Force and speed are written without notification and only the quake switch notifies, so
         // the engine picks up all three when the quake starts.
         game.SetInt(XN_GameQuakeForce, 4, false);
         game.SetInt(XN_GameQuakeSpeed, 0, false);
         game.SetBool(XN_GameQuake, true, true);
     },
     [](EngineHarness& h, const TBrelloquinObject& game) {
         EXPECT_TRUE(h.Engine().IsQuakeOn());
         EXPECT_EQ(h.Engine().GetQuakeForce(), 4);
         EXPECT_EQ(h.Engine().GetQuakeSpeed(), 1) << "speed 0 shakes in every frame";
         // A force written while the quake runs is followed at once.
         game.SetInt(XN_GameQuakeForce, 2, true);
         EXPECT_EQ(h.Engine().GetQuakeForce(), 2);
         game.SetBool(XN_GameQuake, false, true);
         EXPECT_FALSE(h.Engine().IsQuakeOn());
     }},
};

// Each case gets its own harness and new game, so no case sees another's writes; ASSERT_TRUE ends
// the whole loop if a harness fails to start.
TEST(PlayerGame, EachFollowedFieldOfTheGameObjectChangesTheEngine)
{
    for (const ListenerCase& c : kListenerCases) {
        SCOPED_TRACE(c.name);
        EngineGameRecipe recipe;
        // The hall is 1280 wide with edge scrolling on, which the GameScrollToPoint case needs in
        // order to see edge scrolling switched off.
        recipe.hallSize = wxSize(1280, 480);
        recipe.hallScrollsOnEdges = true;
        EngineHarness harness;
        ASSERT_TRUE(harness.Start(recipe));
        harness.StartNewGame();
        const TBrelloquinObject game = harness.GameObject();
        c.write(harness, game);
        c.check(harness, game);
    }
}

// A running new game with a chosen (unpicked) item "Key" and a right click as the event, so that
// a command reset shows: it forgets both.
class CurrentCharacterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fHarness.Start());
        fHarness.StartNewGame();
        // The harness character counts its delays in fDelays, which the tests read through this
        // cast.
        fHero = static_cast<THarnessCharacter*>(fHarness.Character("Hero"));
        // false chooses Key without picking it up, so it does not hang at the cursor.
        State().SetItem(NewObject(fHarness, eObjects, XN_GameItems, "Key"), false);
        State().SendEvent(eEventRightClick);
        // Hero's delay count after setup, so each test can compare the delays a character change
        // adds.
        fDelays = fHero->fDelays;
    }
    TCommandState& State() { return *fHarness.Engine().GetCommandState(); }
    // A reset both clears the event kind to eEventNone and forgets the item; either one left over
    // means the command was kept.
    bool CommandWasReset() { return State().GetEvent().fKind == eEventNone && State().GetEvent().fItem.IsEmpty(); }

    EngineHarness fHarness;
    THarnessCharacter* fHero = nullptr;
    int fDelays = 0;
};

// Selecting the character that is already current changes nothing: no reset and no added delay.
TEST_F(CurrentCharacterTest, TheCurrentCharacterAgainKeepsTheCommand)
{
    TPlayerGame& engine = fHarness.Engine();
    engine.SetCurrentCharacter(*fHero, false, TBrelloquinObject());
    EXPECT_EQ(engine.GetCurrentCharacter(), fHero);
    EXPECT_FALSE(CommandWasReset());
    EXPECT_EQ(fHero->fDelays, fDelays);

    // Standing in another scene, it takes the view there.
    const TBrelloquinObject cellar = fHarness.Find(eScenes, "Cellar");
    // The scene is changed without notification, so only the second SetCurrentCharacter can move
    // the view to the Cellar.
    fHero->SetLink(XN_CharacterScene, cellar, false);
    engine.SetCurrentCharacter(*fHero, false, TBrelloquinObject());
    EXPECT_EQ(engine.GetScene()->GetSceneObject(), cellar);
    EXPECT_EQ(engine.GetCurrentCharacter(), fHero);
}

TEST_F(CurrentCharacterTest, AnUnknownCharacterSelectsTheCurrentOneAgain)
{
    TPlayerGame& engine = fHarness.Engine();
    // Stranger exists only as a new object in the characters table; the engine keeps Hero current
    // but still resets the command and treats Hero as both leaving and arriving.
    const TBrelloquinObject stranger = NewObject(fHarness, eCharacters, XN_GameCharacterLinks, "Stranger");
    engine.SetCurrentCharacter(stranger, false, TBrelloquinObject());
    EXPECT_EQ(engine.GetCurrentCharacter(), fHero);
    EXPECT_TRUE(CommandWasReset());
    // As the old and as the new current character.
    EXPECT_EQ(fHero->fDelays, fDelays + 2);
    EXPECT_EQ(engine.GetScene()->GetSceneObject(), fHarness.Find(eScenes, "Hall"));
}

// Giving the Hall as scene keeps the view there, while both current and scroll character move to
// Sidekick, on the engine and on the game object alike.
TEST_F(CurrentCharacterTest, AnotherCharacterTakesOverInTheSceneGiven)
{
    TPlayerGame& engine = fHarness.Engine();
    TRuntimeCharacterBase* sidekick = fHarness.Character("Sidekick");
    const TBrelloquinObject hall = fHarness.Find(eScenes, "Hall");
    engine.SetCurrentCharacter(*sidekick, false, hall);
    EXPECT_EQ(engine.GetCurrentCharacter(), sidekick);
    EXPECT_EQ(engine.GetScrollCharacter(), sidekick);
    EXPECT_EQ(fHarness.GameObject().GetLink(XN_GameCurrentCharacter), *sidekick);
    EXPECT_EQ(fHarness.GameObject().GetLink(XN_GameScrollCharacter), *sidekick);
    EXPECT_TRUE(CommandWasReset());
    // Hero is delayed once, only as the old current character.
    EXPECT_EQ(fHero->fDelays, fDelays + 1);
    EXPECT_EQ(engine.GetScene()->GetSceneObject(), hall);
}

// Each case sets the saved-object link without notification and reloads it by hand, so the result
// comes from LoadSavedObject alone; the cases run in turn on one game.
TEST(PlayerGame, TheSavedObjectIsReloadedFromTheGameObject)
{
    EngineHarness harness;
    ASSERT_TRUE(harness.Start());
    harness.StartNewGame();
    TPlayerGame& engine = harness.Engine();
    struct Case { const char* name; int table; bool found; };
    const Case cases[] = {
        {"Door", eObjects, true},
        {"Hero", eCharacters, true},
        // Objects of a scene not shown have no display object.
        {"SidekickStart", eObjects, false},
        {"", eObjects, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TBrelloquinObject object = harness.Find(c.table, c.name);
        harness.GameObject().SetLink(XN_GameSavedObject, object, false);
        engine.GetCommandState()->LoadSavedObject();
        TDisplayObject* saved = engine.GetCommandState()->GetSavedObjectPointer();
        EXPECT_EQ(saved, c.found ? engine.FindDisplayObject(object) : nullptr);
        // Checked on its own because, for the found cases, a null FindDisplayObject would let the
        // line above pass.
        EXPECT_EQ(saved != nullptr, c.found);
    }
}

// Steps run in order on one command state, each starting from what the last left. DropItemIf drops
// only the item held: dropping Rope while Key hangs keeps Key, dropping Rope while Rope hangs
// clears it. ClearItem and choosing without picking also take the item from the cursor.
TEST(PlayerGame, APickedItemHangsAtTheCursor)
{
    EngineHarness harness;
    ASSERT_TRUE(harness.Start());
    const TBrelloquinObject key = NewObject(harness, eObjects, XN_GameItems, "Key");
    const TBrelloquinObject rope = NewObject(harness, eObjects, XN_GameItems, "Rope");
    TCommandState& state = *harness.Engine().GetCommandState();
    TCursorManager& cursor = *harness.Engine().GetCursorManager();
    struct Step { const char* name; std::function<void()> run; bool atCursor; };
    const Step steps[] = {
        {"pick up", [&] { state.SetItem(key, true); }, true},
        {"drop another", [&] { state.DropItemIf(rope); }, true},
        {"clear the picked one", [&] { state.ClearItem(true); }, false},
        {"choose without picking", [&] { state.SetItem(key, true); state.SetItem(key, false); }, false},
        {"pick up again", [&] { state.SetItem(rope, true); }, true},
        {"drop it", [&] { state.DropItemIf(rope); }, false},
        {"pick up and clear", [&] { state.SetItem(key, true); state.ClearItem(false); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        EXPECT_EQ(cursor.HasItem(), step.atCursor);
        // The event's picked flag must agree with the cursor after every step.
        EXPECT_EQ(state.GetEvent().fItemPicked, step.atCursor);
    }
}

TEST(PlayerGame, ADraggedItemHangsAtTheCursorTillARightClickPutsItAway)
{
    EngineHarness harness;
    ASSERT_TRUE(harness.Start());
    harness.StartNewGame();
    const TBrelloquinObject key = NewObject(harness, eObjects, XN_GameItems, "Key");
    const TBrelloquinObject walk = harness.Find(eButtons, "Walk");
    // Walk is made draggable, draggable items are turned on for the game and Walk becomes the
    // active command, all without notification and before the event reset.
    walk.SetBool(XN_ButtonDraggable, true, false);
    harness.GameObject().SetBool(XN_GameDraggableItems, true, false);
    harness.GameObject().SetLink(XN_GameActiveCommand, walk, false);
    TCommandState& state = *harness.Engine().GetCommandState();
    TCursorManager& cursor = *harness.Engine().GetCursorManager();
    state.ResetEvent();

    // A display of Key under the mouse gives the left click something to take; with dragging on,
    // the click picks the item up rather than just choosing it.
    TItemDisplay shown(key);
    state.SetObjectUnderMouse(&shown);
    state.SendEvent(eEventLeftClick);
    state.SetObjectUnderMouse(nullptr);
    EXPECT_TRUE(cursor.HasItem());
    EXPECT_EQ(state.GetEvent().fItem, key);
    EXPECT_TRUE(state.GetEvent().fItemPicked);

    // The click at (600, 20) puts the item away: it leaves the cursor and the event forgets it.
    harness.Click({600, 20}, 1);
    EXPECT_FALSE(cursor.HasItem());
    EXPECT_TRUE(state.GetEvent().fItem.IsEmpty());
}

// Each case links a game-object field to an object from a table that field does not accept, on a
// fresh game, and checks that nothing moved.
TEST(PlayerGame, ALinkOfTheWrongTableIsRefused)
{
    struct Case
    {
        int field;
        int table;
        const char* name;
    };
    const Case cases[] = {
        {XN_GameCurrentScene, eCharacters, "Sidekick"}, {XN_GameActiveCommand, eScenes, "Cellar"},
        {XN_GameCurrentCharacter, eScenes, "Cellar"},   {XN_GameScrollCharacter, eObjects, "Door"},
        {XN_GameStandardLanguage, eObjects, "Door"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness harness;
        ASSERT_TRUE(harness.Start());
        harness.StartNewGame();
        const TBrelloquinObject game = harness.GameObject();
        const TBrelloquinObject hall = harness.Find(eScenes, "Hall");
        // Recorded before the write, so the checks below can show that the refused link left the
        // field and the language as they were.
        const TBrelloquinObject before = game.GetLink(c.field);
        const int language = TText::GetCurrentLanguageId();
        ScopedLogCapture log;
        const TBrelloquinObject wrong = harness.Find(c.table, c.name);
        EXPECT_FALSE(game.SetLink(c.field, wrong, true));
        // A single entry carries both the wrong-table text and the refusal note.
        EXPECT_EQ(log.Entries().size(), 1u);
        EXPECT_TRUE(log.Contains(WrongTableLinkText(game, c.field, wrong), wxLOG_Warning));
        EXPECT_TRUE(log.Contains("; it is refused", wxLOG_Warning));
        EXPECT_EQ(game.GetLink(c.field), before);
        // Neither the scene nor the current or scroll character changed, whichever field was
        // written.
        EXPECT_EQ(harness.Engine().GetScene()->GetSceneObject(), hall);
        EXPECT_EQ(harness.Engine().GetCurrentCharacter(), harness.Character("Hero"));
        EXPECT_EQ(harness.Engine().GetScrollCharacter(), harness.Character("Hero"));
        EXPECT_EQ(TText::GetCurrentLanguageId(), language);
    }
}

// Registers the engine as listener on its game database, destroys the engine, then writes with
// notification; the test deletes the game itself afterwards.
TEST(PlayerGame, StopsListeningWhenItGoes)
{
    FakeRenderer renderer;
    auto engine = std::make_unique<TPlayerGame>();
    TBrelloquinGame* game = engine->GetGameDatabase();
    engine->RegisterGameListener();
    engine.reset();
    // The game outlives the engine at shutdown: a write must reach no listener (the sanitizer
    // reports a use after free otherwise).
    TBrelloquinObject gameObject;
    game->GetGameObject(gameObject);
    gameObject.SetInt(XN_GameScrollSpeed, 200, true);
    delete game;
}

} // namespace
