// Tests of game start on a generated game: the run-time state of a new game (first scene, the
// characters and the current one, cursors, fonts, the console's layout), definition scripts, the
// first scene entered and the start action.
#include "EngineHarness.h"

#include "data/game/kinds/story/TScript.h"
#include "engine/scene/TSceneRuntime.h"
#include "engine/shell/TConsoleService.h"
#include "engine/shell/TCursorManager.h"
#include "engine/shell/TScriptService.h"
#include "render/gl/TRuntimeFontList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace enginetest;

namespace {

// Records the scripts run; a script "fail" fails as a broken script would.
class TRecordingScripts : public TScriptService
{
public:
    // Installs itself as the script service while it lives; the destructor installs nullptr, so
    // the recorder must live as long as the engine may run scripts.
    TRecordingScripts() { Install(this); }
    ~TRecordingScripts() override { Install(nullptr); }
    void InitPlayerCommands(TBrelloquinGame&) override {}
    void ShutdownPlayerCommands() override {}
    // Every script is recorded before the result is decided. Only the exact text "fail" returns
    // false, which lets a test place a failing script among good ones.
    bool RunString(const wxString& script) override
    {
        fScripts.push_back(script.ToStdString());
        return script != "fail";
    }
    void SetObjectGlobal(const char*, const TBrelloquinObject&) override {}
    std::vector<std::string> fScripts;
};

// Console stub that counts layout updates; its key handling and drawing do nothing.
class TRecordingConsole : public TConsoleService
{
public:
    TRecordingConsole() { Install(this); }
    ~TRecordingConsole() override { Install(nullptr); }
    bool HandleKey(uint16_t, int, int) override { return false; }
    void Draw() override {}
    void UpdateLayout() override { ++fLayouts; }
    int fLayouts = 0;
};

// Records starts and runs in their order.
class TRecordingActions : public scenetest::TFakeActionService
{
public:
    // The action's name is recorded, then the call is forwarded to the fake, so the engine still
    // gets a started action back.
    TBrelloquinObject* StartAction(const TBrelloquinObject& action) override
    {
        fCalls.push_back("start " + action.GetName().ToStdString());
        return TFakeActionService::StartAction(action);
    }
    // Records "run" without calling the fake's version.
    void RunAllActions() override { fCalls.push_back("run"); }
    std::vector<std::string> fCalls;
};

// Start alone, before StartNewGame, already sets the first scene, makes the first character both
// current and scroll character, and mirrors all three in the game object's links.
TEST(PlayerEngineStart, ANewGameShowsTheFirstSceneWithTheFirstCharacter)
{
    // The console is installed before the harness starts, so the layout made during Start is
    // counted; the test expects exactly one.
    TRecordingConsole console;
    EngineHarness harness;
    ASSERT_TRUE(harness.Start());
    TPlayerGame& engine = harness.Engine();
    const TBrelloquinObject hall = harness.Find(eScenes, "Hall");
    const TBrelloquinObject cellar = harness.Find(eScenes, "Cellar");
    TRuntimeCharacterBase* hero = harness.Character("Hero");
    TRuntimeCharacterBase* sidekick = harness.Character("Sidekick");
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(sidekick, nullptr);

    EXPECT_EQ(engine.GetScene()->GetSceneObject(), hall);
    // At start the view is the scene object itself, not a separate view.
    EXPECT_EQ(engine.GetView(), engine.GetScene());
    EXPECT_EQ(engine.GetCurrentCharacter(), hero);
    EXPECT_EQ(engine.GetScrollCharacter(), hero);
    const TBrelloquinObject game = harness.GameObject();
    EXPECT_EQ(game.GetLink(XN_GameCurrentScene), hall);
    EXPECT_EQ(game.GetLink(XN_GameCurrentCharacter), *hero);
    EXPECT_EQ(game.GetLink(XN_GameScrollCharacter), *hero);
    EXPECT_TRUE(game.GetBool(XN_GameScrollCenterCharacter));

    // Each character stands on its start object; a direction of -1 faces down.
    EXPECT_EQ(hero->GetLink(XN_CharacterScene), hall);
    EXPECT_EQ(hero->GetPosition(), wxPoint(320, 400));
    // The hero's start direction is stored as 270, while the sidekick's stays 90.
    EXPECT_EQ(hero->GetInt(XN_CharacterDirection), 270);
    EXPECT_EQ(sidekick->GetLink(XN_CharacterScene), cellar);
    EXPECT_EQ(sidekick->GetPosition(), wxPoint(200, 300));
    EXPECT_EQ(sidekick->GetInt(XN_CharacterDirection), 90);

    // Start loads one cursor and one font for this game and lays out the console exactly once.
    EXPECT_EQ(engine.GetCursorManager()->GetCursorCount(), 1);
    EXPECT_EQ(engine.GetFontList()->GetCount(), 1);
    EXPECT_EQ(console.fLayouts, 1);

    // The scene is shown only once the new game starts.
    const TBrelloquinObject door = harness.Find(eObjects, "Door");
    // Before StartNewGame the scene has no display objects, so even the door is not found.
    EXPECT_EQ(engine.FindDisplayObject(door), nullptr);
    harness.StartNewGame();
    ASSERT_NE(engine.FindDisplayObject(door), nullptr);
    EXPECT_EQ(engine.FindDisplayObject(*hero), hero);
    // Display lookup covers every character, including the sidekick, who stands in the Cellar
    // while the Hall is shown.
    EXPECT_EQ(engine.FindDisplayObject(*sidekick), sidekick) << "a character in another scene is found too";
    harness.Frame();
    engine.GetScene()->Draw();
    // A frame followed by an explicit draw paints the Hall's background colour at (10, 10).
    EXPECT_EQ(harness.PixelAt(10, 10), (GLPixel{0x20, 0x40, 0x60}));
}

TEST(PlayerEngineStart, AGameWithoutRuntimeCharactersStartsWithNone)
{
    // The factory returns an empty pointer for every character, so no character gets a run-time
    // object.
    EngineHarness harness([](const TBrelloquinObject&, const TBrelloquinObject&) {
        return std::unique_ptr<TRuntimeCharacterBase>();
    });
    ASSERT_TRUE(harness.Start());
    TPlayerGame& engine = harness.Engine();
    EXPECT_TRUE(engine.GetCharacters().empty());
    EXPECT_EQ(engine.GetCurrentCharacter(), nullptr);
    harness.StartNewGame();
    // No current character and no scene given: nothing to enter, nothing to select.
    engine.SetCurrentCharacter(harness.Find(eCharacters, "Hero"), false, TBrelloquinObject());
    EXPECT_EQ(engine.GetCurrentCharacter(), nullptr);
    EXPECT_EQ(engine.GetScene()->GetSceneObject(), harness.Find(eScenes, "Hall"));
}

// Only definition scripts run, sorted by order: 0 "fail", then 2, then 3. The execution script at
// order 1 is skipped, and each "<br/>" becomes "\n" before the text reaches RunString.
TEST(PlayerEngineStart, DefinitionScriptsRunInOrderWithLineBreaks)
{
    TRecordingScripts scripts;
    EngineGameRecipe recipe;
    recipe.extend = [](TBrelloquinGame& game, const TBrelloquinObject& gameObject) {
        struct Script { int order; int type; const char* text; };
        const Script list[] = {
            {2, TScript::eScriptTypeDefinition, "a = 1<br/>b = 2<br/>"},
            {1, TScript::eScriptTypeExecution, "never()"},
            {0, TScript::eScriptTypeDefinition, "fail"},
            {3, TScript::eScriptTypeDefinition, "c = 3"},
        };
        for (const Script& s : list) {
            TBrelloquinObject script;
            // Each script hangs off the game object's script links; SetOrder sets its place in the
            // run sequence, independent of the list order here.
            game.CreateObject(script, eScripts, gameObject, XN_GameScriptLinks);
            script.SetOrder(s.order);
            script.SetInt(XN_ScriptType, s.type, false);
            script.SetString(XN_ScriptScript, s.text, false);
        }
    };
    EngineHarness harness;
    // A failing script does not stop the game.
    ASSERT_TRUE(harness.Start(recipe));
    // The order 0, 2, 3 holds although the list gives them as 2, 0, 3.
    EXPECT_EQ(scripts.fScripts, (std::vector<std::string>{"fail", "a = 1\nb = 2\n", "c = 3"}));
}

TEST(PlayerEngineStart, TheStartActionStartsAndEveryActionRunsOnce)
{
    // The same check runs with the start action link kept and with it cleared. Without a start
    // action, nothing is started or run.
    for (const bool withStartAction : {true, false}) {
        SCOPED_TRACE(withStartAction);
        EngineHarness harness;
        ASSERT_TRUE(harness.Start());
        if (!withStartAction)
            harness.GameObject().ClearLink(XN_GameStartAction, false);
        // The recorder is created after Start, so it sees only the calls made by RunStartAction.
        TRecordingActions actions;
        harness.Engine().RunStartAction();
        const std::vector<std::string> expected =
            withStartAction ? std::vector<std::string>{"start Start", "run"} : std::vector<std::string>{};
        EXPECT_EQ(actions.fCalls, expected);
    }
}

} // namespace
