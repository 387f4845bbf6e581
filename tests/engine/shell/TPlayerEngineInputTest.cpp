// Tests of the engine's input operations on a game made in the test: clicks by the game's mouse
// fields, the right-click command switch, walking to a clicked point, the object under the
// pointer, holds, key bindings, the console's first look at keys and cutscene skipping.
#include "engine/shell/TPlayerEngine.h"

#include "ScopedClock.h"
#include "data/files/GameXMLNames.h"
#include "data/files/TSprite.h"
#include "data/game/TBrelloquinGame.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/game/kinds/core/TText.h"
#include "data/game/kinds/display/TButton.h"
#include "data/model/TFieldListener.h"
#include "data/model/TObjectList.h"
#include "engine/scene/SceneFixtures.h"
#include "engine/scene/TActionService.h"
#include "engine/scene/TEventRecord.h"
#include "engine/scene/TSceneRuntime.h"
#include "engine/shell/TConsoleService.h"
#include "engine/shell/TCursorManager.h"
#include "render/gl/FakeRenderer.h"

#include <gtest/gtest.h>
#include <wx/string.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records started actions by name ("-" for an empty one) and skipped cutscenes; puts the service
// it replaced back when it goes.
class RecordingActions : public TActionService
{
public:
    // Installs itself and remembers the service it replaced.
    RecordingActions()
        : fPrevious(Get())
    {
        Install(this);
    }
    // Puts the previous service back, unlike RecordingConsole, which clears its slot.
    ~RecordingActions() override { Install(fPrevious); }

    TBrelloquinObject* StartAction(const TBrelloquinObject& action) override
    {
        // Names are joined by commas, so the string shows how many actions started and in what
        // order, for example "Skip,Jump".
        fStarted += (fStarted.empty() ? "" : ",") + (action.IsEmpty() ? std::string("-") : action.GetName().ToStdString());
        // Returns no running instance.
        return nullptr;
    }
    // No action ever counts as running.
    bool IsActionRunning(const TBrelloquinObject&) const override { return false; }
    void RunAllActions() override {}
    void PurgeStoppedActions() override {}
    void PauseAllActions() override {}
    void ResumeAllActions() override {}
    void SaveActiveActions(const TAssembledActions*) override {}
    void EndSaveActiveActions() override {}
    void LoadActiveActions(TAssembledActions*) override {}
    void DeleteAllActions() override {}
    void SkipCutscene() override { ++fCutscenesSkipped; }

    TActionService* fPrevious;
    std::string fStarted;
    int fCutscenesSkipped = 0;
};

// Writes down every key it is offered and takes them while told to.
class RecordingConsole : public TConsoleService
{
public:
    RecordingConsole() { Install(this); }
    ~RecordingConsole() override { Install(nullptr); }

    bool HandleKey(uint16_t character, int keyCode, int) override
    {
        // Records the character and the key code as the engine offers them, for example "10013
        // 10013" for a released return.
        fLastKey = std::to_string(character) + " " + std::to_string(keyCode);
        // Returning true takes the key; the key test then expects no binding to start and no
        // cutscene skip.
        return fTakesKeys;
    }
    void Draw() override {}
    void UpdateLayout() override {}

    std::string fLastKey;
    bool fTakesKeys = false;
};

// The fields of a data object that changed with notification.
class ChangedFields : public TFieldListener
{
public:
    // Keeps only the field ids, in the order their changes were told.
    void OnFieldChanged(int, int fieldId, const TBrelloquinObject*) override { fFields.push_back(fieldId); }
    std::vector<int> fFields;
};

// Records the events it is given instead of reacting to them.
class ClickedObject : public TDisplayObject
{
public:
    using TDisplayObject::TDisplayObject;
    // Keeps each event's kind instead of acting on it, so the click test can see what reached the
    // object.
    void HandleEvent(TEventRecord& event) override { fKinds.push_back(event.fKind); }
    // The click table sets this for its walkable-object rows.
    bool IsWalkable() override { return fWalkable; }

    std::vector<int> fKinds;
    bool fWalkable = false;
};

// The engine with a current character of the test's own.
class InputEngine : public TPlayerEngine
{
public:
    // The test's hero is returned as the current character.
    TRuntimeCharacterBase* GetCurrentCharacter() const override { return fPlayer; }
    void SetWindowSize(int width, int height) { fWindowSize = wxPoint(width, height); }

    TRuntimeCharacterBase* fPlayer = nullptr;
};

// A destination no click here produces: it stays (-1, -1) unless a click sends the hero walking.
const wxPoint kNowhere(-1, -1);

// A shown scene "Hall" 640 pixels wide in a 320 x 200 window, scrolled by 100, with the object
// "Door" at (200, 100); the current character "Hero" in it; an interface "Verbs" with the commands
// "Walk" (its standard command), "Look" and "Use"; the actions the game's mouse fields start.
class PlayerEngineInputTest : public ::testing::Test
{
protected:
    PlayerEngineInputTest()
        : fEngine(std::make_unique<InputEngine>())
        , fActions(std::make_unique<RecordingActions>())
    {
        // The raw database pointer is freed by the destructor, after the engine is gone.
        fGame = fEngine->GetGameDatabase();
        fGame->GetGameObject(fGameObject);
        TObjectList languages;
        fGame->GetObjects(eLanguages, languages, true);
        // Names are read in the game's first language.
        TText::SetCurrentLanguage(*languages.Front());
        fGameObject.SetInt(XN_GameFadeEffect, 0, false);
        fGameObject.SetInt(XN_GameFadeDelay, 0, false);
        // A 320 x 200 window over scenes 640 wide, so a horizontal scroll of 100 is possible.
        fEngine->SetWindowSize(320, 200);

        fHall = MakeScene("Hall", false);
        fMenu = MakeScene("Menu", true);
        fYard = MakeScene("Yard", false);
        fDoor = Create(eObjects, fHall, XN_SceneObjects, "Door");
        fDoor.SetPoint(XN_ObjectPosition, wxPoint(200, 100), false);
        // A 20 x 20 square around the door's position; window point (100, 100) lands inside it
        // when the view is scrolled by 100.
        fDoor.SetPoints(XN_ObjectPolygon, {{190, 90}, {210, 90}, {210, 110}, {190, 110}}, false);

        fVerbs = Create(eInterfaces, fGameObject, XN_GameInterfaces, "Verbs");
        fWalk = MakeCommand("Walk");
        fLook = MakeCommand("Look");
        fUse = MakeCommand("Use");
        // Walk is the interface's standard command, the one the right-click switch and the
        // walkable-object clicks rely on.
        fVerbs.SetLink(XN_InterfaceStandardCommand, fWalk, false);
        // Look starts active, so a switch away from it shows as a change.
        SetActiveCommand(fLook);

        // Each mouse field's action is named after the field, so fStarted tells which field fired.
        fGameObject.SetLink(XN_GameLeftClickAction, MakeAction("LeftClick"), false);
        fGameObject.SetLink(XN_GameLeftDblClickAction, MakeAction("DoubleClick"), false);
        fGameObject.SetLink(XN_GameLeftHoldAction, MakeAction("Hold"), false);
        fGameObject.SetLink(XN_GameLeftHoldingAction, MakeAction("Holding"), false);
        fGameObject.SetLink(XN_GameRightClickAction, MakeAction("RightClick"), false);

        const TBrelloquinObject heroData = Create(eCharacters, fGameObject, XN_GameCharacterLinks, "Hero");
        heroData.SetLink(XN_CharacterScene, fHall, false);
        // The destination starts at kNowhere, so an order to walk shows as a change.
        heroData.SetPoint(XN_CharacterDestination, kNowhere, false);
        fHero = std::make_unique<scenetest::TFakeCharacter>(heroData);
        fEngine->fPlayer = fHero.get();
        // The observer sees only the notified changes to the hero's data.
        fHero->AddObserver(&fHeroChanges, 1);

        Enter(fHall);
    }
    // The observer comes off first, the action service is put back before the engine goes, the
    // engine goes before the hero it points at, and the database goes last of all.
    ~PlayerEngineInputTest() override
    {
        fHero->RemoveObserver(&fHeroChanges);
        fActions.reset();
        fEngine.reset();
        fHero.reset();
        delete fGame;
    }

    TBrelloquinObject Create(int tableId, const TBrelloquinObject& parent, int fieldId, const wxString& name)
    {
        return fGame->CreateNamedObject(tableId, parent, fieldId, name);
    }
    TBrelloquinObject MakeScene(const wxString& name, bool menu)
    {
        const TBrelloquinObject scene = Create(eScenes, fGameObject, XN_GameSceneLinks, name);
        TSprite background;
        background.SetCutting(wxRect(0, 0, 640, 200));
        scene.SetSprite(XN_SceneSprite, background, false);
        scene.SetRect(XN_SceneScrollableArea, wxRect(0, 0, 640, 200), false);
        scene.SetInt(XN_SceneBrightness, 100, false);
        scene.SetBool(XN_SceneIsMenu, menu, false);
        return scene;
    }
    TBrelloquinObject MakeCommand(const wxString& name)
    {
        const TBrelloquinObject command = Create(eButtons, fVerbs, XN_InterfaceButtons, name);
        command.SetInt(XN_ButtonType, TButton::eButtonCommand, false);
        command.SetInt(XN_ButtonUse, TButton::eUseOnAll, false);
        return command;
    }
    TBrelloquinObject MakeAction(const wxString& name, int key = -1)
    {
        // Parent field -1 keeps the action out of the game's action list, so it never becomes a
        // key binding; the bindings test counts only the three made by Bind.
        const TBrelloquinObject action = Create(eActions, TBrelloquinObject(), -1, name);
        action.SetInt(XN_ActionExecutionType, key, false);
        return action;
    }
    // A key binding of the game: an action of GameActions with the key and parts of the commands.
    TBrelloquinObject Bind(const wxString& name, int key, const std::vector<int>& commands = {})
    {
        const TBrelloquinObject action = Create(eActions, fGameObject, XN_GameActions, name);
        action.SetInt(XN_ActionExecutionType, key, false);
        for (int command : commands)
            Create(eActionParts, action, XN_ActionActionParts, "").SetInt(XN_ActionPartCommand, command, false);
        return action;
    }
    void SetActiveCommand(const TBrelloquinObject& command)
    {
        fGameObject.SetLink(XN_GameActiveCommand, command, false);
        // The game and the interface are both told, so the two active commands agree.
        fVerbs.SetLink(XN_InterfaceActiveCommand, command, false);
    }
    void Enter(const TBrelloquinObject& scene)
    {
        fEngine->GetScene()->EnterScene(scene, false);
        // Every test sees the scene scrolled by 100, so a window x maps to scene x plus 100.
        fEngine->GetScene()->SetScrollX(100);
    }
    TCursorManager& Cursor() { return *fEngine->GetCursorManager(); }
    TCommandState& State() { return *fEngine->GetCommandState(); }
    wxPoint HeroDestination() const { return fHero->GetPoint(XN_CharacterDestination); }

    ScopedClock fClock;
    FakeRenderer fRenderer;
    std::unique_ptr<InputEngine> fEngine;
    std::unique_ptr<RecordingActions> fActions;
    TBrelloquinGame* fGame = nullptr;
    TBrelloquinObject fGameObject;
    TBrelloquinObject fHall, fMenu, fYard, fDoor;
    TBrelloquinObject fVerbs, fWalk, fLook, fUse;
    std::unique_ptr<scenetest::TFakeCharacter> fHero;
    ChangedFields fHeroChanges;
};

// Kinds: 0 left, 1 right, 3 double, 4 after a hold; events: 1 left click, 2 right, 3 double, 4
// hold.
struct ClickCase
{
    const char* name;
    int kind;
    bool cursorHidden;
    int disableMode;
    // Disable mode 1 blocks at state 4 but not at 5; mode 2 blocks at 4 and 5 but not at 1,
    // walking; mode 0 blocks none.
    int animState;
    // GameLeftMouseClick, GameLeftMouseDblClick, GameLeftMouseHold, GameRightMouseClick.
    int leftMode, doubleMode, holdMode, rightMode;
    bool holdAction;
    // Under the pointer: 0 nothing, 1 an object, 2 a walkable object with the standard command.
    int under;
    bool heroInOtherScene;
    const char* started;
    // The event sent (to the object under the pointer when there is one); 0 when none was sent.
    int event;
    // Whether the hero's destination becomes the clicked point in the scene.
    bool walks;
};

// For the double, hold and right kinds, mode 3 starts the game's action and sends no event, mode 4
// starts it and still sends the event, and mode 0 sends the event alone; without its action the
// hold field starts nothing; a left click in mode 3 starts nothing; empty ground and walkable
// objects walk only while the hero is in the shown scene.
const ClickCase kClicks[] = {
    {"hidden cursor", 0, true, 0, 0, 4, 0, 0, 0, true, 0, false, "", 0, false},
    {"mode 1, game animation", 0, false, 1, 4, 4, 0, 0, 0, true, 1, false, "", 0, false},
    {"mode 1, idle animation", 0, false, 1, 5, 0, 0, 0, 0, true, 1, false, "", 1, false},
    {"mode 2, idle animation", 0, false, 2, 5, 4, 0, 0, 0, true, 1, false, "", 0, false},
    {"mode 2, game animation", 3, false, 2, 4, 0, 4, 0, 0, true, 1, false, "", 0, false},
    {"mode 2, walking", 0, false, 2, 1, 0, 0, 0, 0, true, 1, false, "", 1, false},
    {"no mode, game animation", 0, false, 0, 4, 0, 0, 0, 0, true, 1, false, "", 1, false},
    {"left, mode 4", 0, false, 0, 0, 4, 0, 0, 0, true, 1, false, "LeftClick", 1, false},
    {"left, mode 3", 0, false, 0, 0, 3, 0, 0, 0, true, 1, false, "", 1, false},
    {"double, mode 3", 3, false, 0, 0, 4, 3, 0, 0, true, 1, false, "DoubleClick", 0, false},
    {"double, mode 4", 3, false, 0, 0, 4, 4, 0, 0, true, 1, false, "DoubleClick", 3, false},
    {"double, mode 0", 3, false, 0, 0, 0, 0, 0, 0, true, 1, false, "", 3, false},
    {"after hold, mode 3", 4, false, 0, 0, 4, 0, 3, 0, true, 1, false, "Hold", 0, false},
    {"after hold, mode 4", 4, false, 0, 0, 0, 0, 4, 0, true, 1, false, "Hold", 4, false},
    {"after hold, mode 3 without action", 4, false, 0, 0, 0, 0, 3, 0, false, 1, false, "", 0, false},
    {"after hold, mode 4 without action", 4, false, 0, 0, 0, 0, 4, 0, false, 1, false, "", 4, false},
    {"right, mode 3", 1, false, 0, 0, 0, 0, 0, 3, true, 1, false, "RightClick", 0, false},
    {"right, mode 4", 1, false, 0, 0, 0, 0, 0, 4, true, 1, false, "RightClick", 2, false},
    {"right, mode 0", 1, false, 0, 0, 4, 0, 0, 0, true, 1, false, "", 2, false},
    {"empty ground", 0, false, 0, 0, 0, 0, 0, 0, true, 0, false, "", 1, true},
    {"empty ground, right", 1, false, 0, 0, 0, 0, 0, 4, true, 0, false, "RightClick", 2, true},
    {"empty ground, hero elsewhere", 0, false, 0, 0, 0, 0, 0, 0, true, 0, true, "", 1, false},
    {"walkable object", 0, false, 0, 0, 0, 0, 0, 0, true, 2, false, "", 0, true},
    {"walkable object, hero elsewhere", 0, false, 0, 0, 0, 0, 0, 0, true, 2, true, "", 0, false},
};

TEST_F(PlayerEngineInputTest, AClickFollowsTheGamesMouseFields)
{
    // Kept so that the cases without a hold action can put it back afterwards.
    const TBrelloquinObject hold = fGameObject.GetLink(XN_GameLeftHoldAction);
    ClickedObject door(fDoor);
    // Window point (30, 40) is scene point (130, 40) with the view scrolled by 100.
    const wxPoint clicked(30, 40);
    for (const ClickCase& c : kClicks)
    {
        SCOPED_TRACE(c.name);
        Cursor().SetVisible(!c.cursorHidden);
        fGameObject.SetInt(XN_GameDisableInteractionDuringAnim, c.disableMode, false);
        fHero->SetInt(XN_CharacterAnimState, c.animState, false);
        fHero->SetLink(XN_CharacterScene, c.heroInOtherScene ? fYard : fHall, false);
        // Reset in every case, so a walk in one case does not show in the next.
        fHero->SetPoint(XN_CharacterDestination, kNowhere, false);
        fGameObject.SetInt(XN_GameLeftMouseClick, c.leftMode, false);
        fGameObject.SetInt(XN_GameLeftMouseDblClick, c.doubleMode, false);
        fGameObject.SetInt(XN_GameLeftMouseHold, c.holdMode, false);
        fGameObject.SetInt(XN_GameRightMouseClick, c.rightMode, false);
        if (c.holdAction)
            fGameObject.SetLink(XN_GameLeftHoldAction, hold, false);
        else
            fGameObject.ClearLink(XN_GameLeftHoldAction, false);
        // The walkable-object rows need Walk, the standard command, to be active.
        SetActiveCommand(c.under == 2 ? fWalk : fLook);
        fEngine->ResetCommand();
        door.fWalkable = c.under == 2;
        // Rows with nothing under the pointer set no object here after the command reset.
        if (c.under != 0)
            State().SetObjectUnderMouse(&door);
        door.fKinds.clear();
        fHeroChanges.fFields.clear();
        fActions->fStarted.clear();

        fEngine->OnClick(clicked, c.kind);

        EXPECT_EQ(c.started, fActions->fStarted);
        EXPECT_EQ(c.event, State().GetEvent().fKind);
        // The event reaches the door only when it is under the pointer; on empty ground it is
        // still recorded in the command state.
        const std::vector<int> delivered = c.under != 0 && c.event != 0 ? std::vector<int>{c.event} : std::vector<int>{};
        EXPECT_EQ(delivered, door.fKinds);
        if (c.walks)
        {
            // The clicked point in the scene scrolled by 100, told to the character.
            EXPECT_EQ(wxPoint(130, 40), HeroDestination());
            // Exactly one notified change, the destination, reaches the hero's observer.
            EXPECT_EQ(std::vector<int>{XN_CharacterDestination}, fHeroChanges.fFields);
        }
        else
        {
            EXPECT_EQ(kNowhere, HeroDestination());
            EXPECT_TRUE(fHeroChanges.fFields.empty());
        }
    }
}

TEST_F(PlayerEngineInputTest, ARightClickWithAnItemAtThePointerOnlyDropsIt)
{
    const TBrelloquinObject key = Create(eObjects, fGameObject, XN_GameItems, "Key");
    fGameObject.SetInt(XN_GameRightMouseClick, 3, false);
    ClickedObject door(fDoor);
    State().SetObjectUnderMouse(&door);
    door.fKinds.clear();
    // The key is both held in the command state and shown at the cursor.
    State().SetItem(key, true);
    Cursor().ShowItem(key);

    // In mode 3 a right click would start RightClick, as in the click table; with an item at the
    // pointer it only drops the item: no action starts, no event is sent and no walk is ordered.
    fEngine->OnClick(wxPoint(30, 40), 1);
    EXPECT_TRUE(State().GetEvent().fItem.IsEmpty());
    EXPECT_FALSE(State().GetEvent().fItemPicked);
    EXPECT_TRUE(fActions->fStarted.empty());
    EXPECT_TRUE(door.fKinds.empty());
    EXPECT_EQ(kNowhere, HeroDestination());
}

TEST_F(PlayerEngineInputTest, TheRightClickSwitchesCommandsOutsideMenus)
{
    struct RightCase
    {
        int mode;
        bool menu;
        bool command;
        bool handled;
        const char* active;
        const char* started;
    };
    // Mode 1 switches to the standard command, Walk, and mode 2 to the command after Look, Use; in
    // a menu nothing changes, nor for mode 1 without an active command, yet these still count as
    // handled; modes 3 and 4 start RightClick, and only 3 counts as handled; mode 0 does nothing.
    const RightCase cases[] = {
        {1, false, true, true, "Walk", ""},  {1, true, true, true, "Look", ""},
        {1, false, false, true, "Look", ""}, {2, false, true, true, "Use", ""},
        {2, true, true, true, "Look", ""},   {3, false, true, true, "Look", "RightClick"},
        {4, false, true, false, "Look", "RightClick"}, {4, true, true, false, "Look", "RightClick"},
        {0, false, true, false, "Look", ""},
    };
    ChangedFields interfaceChanges;
    fVerbs.AddObserver(&interfaceChanges, 1);
    for (const RightCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.menu ? " in a menu" : "")
                                        << (c.command ? "" : " without a command"));
        // The scene is entered again only when the menu state has to change.
        if (c.menu != fEngine->GetScene()->IsMenuActive())
            Enter(c.menu ? fMenu : fHall);
        fGameObject.SetInt(XN_GameRightMouseClick, c.mode, false);
        SetActiveCommand(fLook);
        // Only the game's link is cleared; the interface still names Look.
        if (!c.command)
            fGameObject.ClearLink(XN_GameActiveCommand, false);
        interfaceChanges.fFields.clear();
        fActions->fStarted.clear();

        EXPECT_EQ(c.handled, fEngine->HandleRightClick());
        EXPECT_EQ(c.active, fVerbs.GetLink(XN_InterfaceActiveCommand).GetName().ToStdString());
        EXPECT_EQ(c.started, fActions->fStarted);
        // The interface follows its field: the change is told.
        const bool changed = std::string(c.active) != "Look";
        EXPECT_EQ(changed ? std::vector<int>{XN_InterfaceActiveCommand} : std::vector<int>{}, interfaceChanges.fFields);
    }
    fVerbs.RemoveObserver(&interfaceChanges);
}

TEST_F(PlayerEngineInputTest, AHoldStartsTheHoldingActionOnlyInItsModeWithTheCursorShown)
{
    struct HoldCase
    {
        int mode;
        bool cursorHidden;
        const char* started;
    };
    for (const HoldCase& c : {HoldCase{4, false, "Holding"}, HoldCase{3, false, ""}, HoldCase{4, true, ""}})
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.cursorHidden ? " hidden" : ""));
        fGameObject.SetInt(XN_GameLeftMouseHolding, c.mode, false);
        Cursor().SetVisible(!c.cursorHidden);
        fActions->fStarted.clear();
        fEngine->OnHold(wxPoint(5, 5));
        EXPECT_EQ(c.started, fActions->fStarted);
        // A hold never orders a walk.
        EXPECT_EQ(kNowhere, HeroDestination());
    }
}

TEST_F(PlayerEngineInputTest, ThePointerFindsTheObjectUnderItAndRefreshingRepeatsTheLastPoint)
{
    // The door at scene x 200 is at window x 100 in the view scrolled by 100.
    const wxPoint overDoor(100, 100);
    // Before any move there is no point to repeat: the cursor stays at (0, 0) and the last hovered
    // point at (-1, -1).
    fEngine->RefreshHover();
    EXPECT_EQ(wxPoint(0, 0), Cursor().GetMousePosition());
    EXPECT_EQ(kNowhere, fEngine->GetLastHoveredPoint());

    fEngine->OnMouseMove(overDoor);
    EXPECT_EQ(overDoor, Cursor().GetMousePosition());
    ASSERT_NE(nullptr, State().GetCurrentObjectPointer());
    EXPECT_EQ(fDoor, *State().GetCurrentObjectPointer());

    // A hidden cursor still follows the pointer, but nothing under it counts.
    Cursor().SetVisible(false);
    fEngine->OnMouseMove(wxPoint(20, 20));
    EXPECT_EQ(wxPoint(20, 20), Cursor().GetMousePosition());
    // With the cursor hidden the lookup is skipped, so the last hovered point and the current
    // object both stay the door's.
    EXPECT_EQ(overDoor, fEngine->GetLastHoveredPoint());
    EXPECT_EQ(fDoor, *State().GetCurrentObjectPointer());

    Cursor().SetVisible(true);
    State().ClearCurrentObject();
    // Refreshing repeats the lookup at the last hovered point, moving the cursor back to (100,
    // 100) and finding the door again.
    fEngine->RefreshHover();
    EXPECT_EQ(overDoor, Cursor().GetMousePosition());
    ASSERT_NE(nullptr, State().GetCurrentObjectPointer());
    EXPECT_EQ(fDoor, *State().GetCurrentObjectPointer());

    fEngine->OnMouseMove(wxPoint(20, 20));
    // Window point (20, 20) is scene point (120, 20), outside the door's square from 190 to 210.
    EXPECT_EQ(nullptr, State().GetCurrentObjectPointer());
}

TEST_F(PlayerEngineInputTest, KeyBindingsComeFromTheGamesActionsInOrder)
{
    // The command 107 among its parts makes this binding skip text; Jump, with 5 alone, does not.
    const TBrelloquinObject skip = Bind("Skip", 32, {5, 107});
    Bind("Jump", 32, {5});
    Bind("Enter", 10013);
    fEngine->BuildKeyBindings();
    const std::vector<TKeyBinding>& bindings = fEngine->GetKeyBindings();
    ASSERT_EQ(3u, bindings.size());
    // The bindings keep the order of the game's actions list.
    EXPECT_EQ(32, bindings[0].key);
    EXPECT_TRUE(bindings[0].skipsText);
    EXPECT_EQ(skip, bindings[0].action);
    EXPECT_FALSE(bindings[1].skipsText);
    EXPECT_EQ(10013, bindings[2].key);
    EXPECT_FALSE(bindings[2].skipsText);

    // Without a console the key goes straight to the bindings; only the first of a key starts.
    fEngine->OnKey(32, 32, 0);
    // Jump shares key 32 but comes second, so only Skip starts.
    EXPECT_EQ("Skip", fActions->fStarted);
}

TEST_F(PlayerEngineInputTest, KeysStartTheFirstBindingOfTheirValueUnlessSomethingComesFirst)
{
    Bind("Space", 32);
    // A second binding of 32 that never starts, since the first binding of a key wins.
    Bind("Space again", 32);
    Bind("Enter", 13);
    Bind("Enter released", 10013);
    Bind("Escape", 27);
    // A character near the top of 16 bits: its release is 70000, not 70000 - 65536.
    Bind("Wide released", 70000);
    Bind("Wrapped", 70000 - 65536);
    fEngine->BuildKeyBindings();
    RecordingConsole console;

    struct KeyCase
    {
        const char* name;
        bool release;
        uint16_t character;
        int keyCode;
        bool cutscene, hideCursor, consoleTakes;
        const char* consoleSees;
        const char* started;
        int skipped;
    };
    // A release adds 10000 to the character when there is one, and otherwise to the key code:
    // 60000 gives 70000, and a return without a character gives "0 10013"; a press without a
    // character falls back to its key code; a cutscene lets only escape through, to skip it; a
    // hidden cursor or a console that takes the key starts nothing.
    const KeyCase cases[] = {
        {"space", false, 32, 32, false, false, false, "32 32", "Space", 0},
        {"space released", true, 32, 32, false, false, false, "10032 10032", "", 0},
        {"return without character", false, 0, 13, false, false, false, "0 13", "Enter", 0},
        {"return released", true, 13, 13, false, false, false, "10013 10013", "Enter released", 0},
        {"return released without character", true, 0, 13, false, false, false, "0 10013", "Enter released", 0},
        {"wide character released", true, 60000, 0, false, false, false, "0 70000", "Wide released", 0},
        {"escape", false, 27, 27, false, false, false, "27 27", "Escape", 0},
        {"escape in a cutscene", false, 27, 27, true, false, false, "27 27", "", 1},
        {"escape in a cutscene, console", false, 27, 27, true, false, true, "27 27", "", 0},
        {"space in a cutscene", false, 32, 32, true, false, false, "32 32", "", 0},
        {"space with the cursor hidden", false, 32, 32, false, true, false, "32 32", "", 0},
        {"escape with the cursor hidden", false, 27, 27, false, true, false, "27 27", "", 0},
        {"space, console", false, 32, 32, false, false, true, "32 32", "", 0},
    };
    const TBrelloquinObject cutscene = MakeAction("Cutscene");
    for (const KeyCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.cutscene)
            fGameObject.SetLink(XN_GameCutsceneAction, cutscene, false);
        else
            fGameObject.ClearLink(XN_GameCutsceneAction, false);
        fGameObject.SetBool(XN_GameHideCursor, c.hideCursor, false);
        console.fTakesKeys = c.consoleTakes;
        console.fLastKey.clear();
        fActions->fStarted.clear();
        fActions->fCutscenesSkipped = 0;

        if (c.release)
            fEngine->OnKeyUp(c.character, c.keyCode, 0);
        else
            fEngine->OnKey(c.character, c.keyCode, 0);
        // The console is offered every key first, even the ones it lets pass.
        EXPECT_EQ(c.consoleSees, console.fLastKey);
        EXPECT_EQ(c.started, fActions->fStarted);
        EXPECT_EQ(c.skipped, fActions->fCutscenesSkipped);
    }
}

} // namespace
