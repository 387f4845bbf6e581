// Tests of the action-part commands for the cursor, what the game hides, the command state, items,
// sounds and scripts, on the actions' small game with a recording sound system and script service.
#include "ActionFixtures.h"
#include "ScopedLogCapture.h"
#include "data/game/kinds/world/TCharacter.h"
#include "engine/action/TCutsceneContext.h"
#include "engine/shell/TScriptService.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

namespace {

using namespace actiontest;

// Records each sound call as a line of text, so a test can compare the exact sequence; IsPlaying
// is true only for the name held in fPlaying.
class TSounds : public TRecordingSoundSystem
{
public:
    // The two unnamed flags are ignored; only name, volume, pan and repeat go into the line.
    bool Play(const wxString& name, int volume, int pan, bool repeat, bool, bool) override
    {
        fCalls.push_back("Play " + name.ToStdString() + " " + std::to_string(volume) + " " + std::to_string(pan) +
                         (repeat ? " repeat" : ""));
        return true;
    }
    void Stop(const wxString& name) override { fCalls.push_back("Stop " + name.ToStdString()); }
    void MarkKeep(const wxString& name) override { fCalls.push_back("Keep " + name.ToStdString()); }
    bool IsPlaying(const wxString& name) override { return name == fPlaying; }
    void SetVolumeAndPan(const wxString& name, int volume, int pan) override
    {
        fCalls.push_back("Volume " + name.ToStdString() + " " + std::to_string(volume) + " " + std::to_string(pan));
    }
    std::vector<std::string> fCalls;
    wxString fPlaying;
};

// Records each script run with the object that was set as currentAction at that moment; fSucceeds
// decides what every run returns.
class TScripts : public TScriptService
{
public:
    void InitPlayerCommands(TBrelloquinGame&) override {}
    void ShutdownPlayerCommands() override {}
    bool RunString(const wxString& script) override
    {
        fRuns.push_back({script.ToStdString(), fCurrentAction});
        return fSucceeds;
    }
    void SetObjectGlobal(const char* name, const TBrelloquinObject& object) override
    {
        // The only global the action parts may set is currentAction.
        EXPECT_STREQ(name, "currentAction");
        fCurrentAction = object;
    }
    struct TRun
    {
        std::string text;
        TBrelloquinObject currentAction;
    };
    std::vector<TRun> fRuns;
    TBrelloquinObject fCurrentAction;
    bool fSucceeds = true;
};

// Hands out the recorder as the sound system and records each cursor call with its id and whether
// that id names a cursor.
class TStateWorld : public TActionWorld
{
public:
    TSoundSystem* GetSoundSystem() const override { return const_cast<TSounds*>(&fRecorder); }
    void SetCursor(int id, bool byCursorId) override { fCursors.push_back({id, byCursorId}); }
    TSounds fRecorder;
    std::vector<std::pair<int, bool>> fCursors;
};

struct StateCommands : ::testing::Test
{
    StateCommands()
    {
        // Hero is made the current character, and Key becomes a scene object marked as an item, so
        // the item commands have something to give and take.
        hero = world.fGame.Create(eCharacters, world.Game(), XN_GameCharacterLinks, "Hero");
        world.Game().SetLink(XN_GameCurrentCharacter, hero, false);
        key = world.fGame.Create(eObjects, world.fScene, XN_SceneObjects, "Key");
        key.SetBool(XN_ObjectIsItem, true, false);
    }
    // A part with a path, appended to the action.
    TBrelloquinObject AddSoundPart(const TBrelloquinObject& action, int command, const char* path, int i = 0,
                                   int i2 = 0, int i3 = 0)
    {
        // i and i2 go to the part's first two numbers and i3 to the place after the empty
        // argument, the same places world.AddPart uses below.
        const TBrelloquinObject part = world.AddPart(action, command, {}, i, i2, {}, i3);
        part.SetPath(XN_ActionPartPath, wxFileName(path), false);
        return part;
    }
    // Starts the action and runs it once, with no cutscene context even in skip mode; an action
    // that waits is left running.
    TActiveAction* Run(const TBrelloquinObject& action, bool skip = false)
    {
        TActiveAction* running = TActionList::Get().StartAction(action);
        running->Run(skip, nullptr);
        return running;
    }

    TStateWorld world;
    TBrelloquinObject hero, key;
};

TEST_F(StateCommands, GameSettingsAndSavedObject)
{
    const TBrelloquinObject action = world.MakeAction("Settings");
    // 141 with 1 hides the cursor, 142 with 2 hides no interfaces, 110 sets fade effect 3 with
    // delay 250, and 106 clears the saved object.
    world.AddPart(action, 141, {}, 1);
    world.AddPart(action, 142, {}, 2);
    world.AddPart(action, 110, {}, 3, 250);
    world.AddPart(action, 106);
    world.Game().SetLink(XN_GameSavedObject, key, false);
    Run(action);
    const TBrelloquinObject game = world.Game();
    EXPECT_TRUE(game.GetBool(XN_GameHideCursor));
    EXPECT_FALSE(game.GetBool(XN_GameHideInterfaces)) << "only 1 hides";
    EXPECT_EQ(game.GetInt(XN_GameFadeEffect), 3);
    EXPECT_EQ(game.GetInt(XN_GameFadeDelay), 250);
    EXPECT_TRUE(game.GetLink(XN_GameSavedObject).IsEmpty());
}

TEST_F(StateCommands, CursorOfACursorOrOfTheActiveCommand)
{
    const TBrelloquinObject cursor = world.fGame.Create(eCursors, world.Game(), XN_GameCursors, "Arrow");
    const TBrelloquinObject button = world.fGame.Create(eButtons, TBrelloquinObject(), -1, "Look");
    const TBrelloquinObject action = world.MakeAction("Cursor");
    // 94 with a cursor passes the cursor's object id as a cursor id; 94 with no link passes the id
    // of the game's active command button with the flag false.
    world.AddPart(action, 94, cursor);
    world.AddPart(action, 94);
    world.Game().SetLink(XN_GameActiveCommand, button, false);
    Run(action);
    const std::vector<std::pair<int, bool>> expected{{cursor.GetId().fObjectId, true}, {button.GetId().fObjectId, false}};
    EXPECT_EQ(world.fCursors, expected);
}

TEST_F(StateCommands, ItemsGivenTakenAndCleared)
{
    const TBrelloquinObject give = world.MakeAction("Give");
    // Giving the same item twice leaves one entry.
    world.AddPart(give, 150, key);
    world.AddPart(give, 150, key);
    Run(give);
    EXPECT_EQ(hero.GetListLength(XN_CharacterItems), 1) << "an item already held changes nothing";

    // Key is set as the item at the pointer, so 150 with 1 must both take it from Hero and drop it
    // from the pointer.
    world.fState.SetItem(key, true);
    const TBrelloquinObject take = world.MakeAction("Take");
    world.AddPart(take, 150, key, 1);
    Run(take);
    EXPECT_EQ(hero.GetListLength(XN_CharacterItems), 0);
    EXPECT_TRUE(world.fState.GetEvent().fItem.IsEmpty()) << "the item at the pointer is dropped";

    TCharacter(hero).AddItem(key, false);
    const TBrelloquinObject pick = world.MakeAction("Pick");
    // 117 with 1 puts a held item at the pointer and marks it as picked.
    world.AddPart(pick, 117, key, 1);
    Run(pick);
    EXPECT_EQ(world.fState.GetEvent().fItem, key);
    EXPECT_TRUE(world.fState.GetEvent().fItemPicked);

    const TBrelloquinObject clear = world.MakeAction("Clear");
    // 80 empties Hero's items and the pointer.
    world.AddPart(clear, 80);
    Run(clear);
    EXPECT_EQ(hero.GetListLength(XN_CharacterItems), 0);
    EXPECT_TRUE(world.fState.GetEvent().fItem.IsEmpty());
}

// One sound part, run once in normal or skip mode, with the calls it must record.
struct SoundCase
{
    const char* name;
    int command;
    const char* path;
    int i, i2, i3;
    bool skip;
    std::vector<std::string> calls;
};

// Sound volume is 80, so a given 80 plays at 80 * 80 / 100 = 64 and 50 at 40. With INT_MAX the
// product is taken without overflow: 2147483647 * 80 / 100 = 1717986917.6, cut to 1717986917.
const SoundCase kSoundCases[] = {
    {"24 plays and keeps", 24, "door.wav", 80, 10, 0, false, {"Play door.wav 64 10", "Keep door.wav"}},
    {"24 with I3 is not kept", 24, "door.wav", 80, 10, 1, false, {"Play door.wav 64 10"}},
    {"24 in skip mode plays nothing", 24, "door.wav", 80, 10, 0, true, {}},
    {"72 repeats", 72, "rain.wav", 50, 0, 1, false, {"Play rain.wav 40 0 repeat"}},
    {"73 stops, also skipped", 73, "rain.wav", 0, 0, 0, true, {"Stop rain.wav"}},
    {"77 of an effect by the sound volume", 77, "rain.wav", 50, -20, 0, false, {"Volume rain.wav 40 -20"}},
    {"77 with the largest volume does not overflow", 77, "rain.wav", INT_MAX, 0, 0, false,
     {"Volume rain.wav 1717986917 0"}},
};

TEST_F(StateCommands, SoundCommands)
{
    for (const SoundCase& c : kSoundCases) {
        SCOPED_TRACE(c.name);
        // Volumes and calls are reset in each case, so a case sees none of the earlier cases'
        // calls.
        world.fRecorder.SetVolumes(60, 80, 100);
        world.fRecorder.fCalls.clear();
        const TBrelloquinObject action = world.MakeAction(c.name);
        AddSoundPart(action, c.command, c.path, c.i, c.i2, c.i3);
        EXPECT_TRUE(Run(action, c.skip)->IsStopped());
        EXPECT_EQ(world.fRecorder.fCalls, c.calls);
        TActionList::Get().PurgeStoppedActions();
    }
}

TEST_F(StateCommands, SoundWithTheSoundSystemDisabledPlaysAndKeepsNothing)
{
    // With the system disabled, 24 records neither a play nor a keep.
    world.fRecorder.SetDisabled(true);
    const TBrelloquinObject action = world.MakeAction("Play");
    AddSoundPart(action, 24, "door.wav", 80);
    Run(action);
    EXPECT_TRUE(world.fRecorder.fCalls.empty());
}

TEST_F(StateCommands, WaitForSound)
{
    // 125 waits while IsPlaying reports the part's file; once fPlaying is cleared, the next call
    // ends the action.
    world.fRecorder.fPlaying = "door.wav";
    const TBrelloquinObject action = world.MakeAction("Wait");
    AddSoundPart(action, 125, "door.wav");
    TActiveAction* running = Run(action);
    EXPECT_FALSE(running->IsStopped());
    world.fRecorder.fPlaying.clear();
    running->Run(false, nullptr);
    EXPECT_TRUE(running->IsStopped());
}

// One volume part, with the three volumes expected after it.
struct VolumeCase
{
    int kind, operation, amount;
    int music, sound, speech;
};

// Kind 0 is the sound volume, 1 the music and 2 the speech; operation 0 sets, 1 adds and 2
// subtracts. Results are clamped to 0..100, so 50 + INT_MAX still gives 100.
const VolumeCase kVolumeCases[] = {
    {1, 1, 30, 100, 50, 70},   // 90 + 30 is clamped
    {0, 2, 60, 90, 0, 70},     // 50 - 60 is clamped
    {2, 0, 33, 90, 50, 33},
    {2, 7, 33, 90, 50, 70},    // an unknown operation stores the value unchanged
    {5, 0, 33, 90, 50, 70},    // an unknown kind stores nothing
    {0, 1, INT_MAX, 90, 100, 70},
};

TEST_F(StateCommands, VolumeSettings)
{
    for (const VolumeCase& c : kVolumeCases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.operation << " " << c.amount);
        world.fRecorder.SetVolumes(90, 50, 70);
        const TBrelloquinObject action = world.MakeAction("Volume");
        world.AddPart(action, 147, {}, c.kind, c.operation, {}, c.amount);
        Run(action);
        EXPECT_EQ(world.fRecorder.GetMusicVolume(), c.music);
        EXPECT_EQ(world.fRecorder.GetSoundVolume(), c.sound);
        EXPECT_EQ(world.fRecorder.GetSpeechVolume(), c.speech);
    }
}

TEST_F(StateCommands, SceneMusic)
{
    const TBrelloquinObject action = world.MakeAction("Music");
    const TBrelloquinObject part = AddSoundPart(action, 59, "other.ogg", 70, -10);
    // 59 writes the path, volume 70 and balance -10 to the scene its link names.
    part.SetLink(XN_ActionPartLink, world.fScene, false);
    Run(action);
    EXPECT_EQ(world.fScene.GetPath(XN_SceneBackgroundMusic).GetFullName(), "other.ogg");
    EXPECT_EQ(world.fScene.GetInt(XN_SceneMusicVolume), 70);
    EXPECT_EQ(world.fScene.GetInt(XN_SceneMusicBalance), -10);
}

TEST_F(StateCommands, SkippedSceneMusicIsCollectedOnce)
{
    world.fScene.SetPath(XN_SceneBackgroundMusic, wxFileName("old.ogg"), false);
    const TBrelloquinObject action = world.MakeAction("Music");
    // In skip mode the first part repeats the current music and the next two set "new.ogg" twice;
    // the context collects the scene once, not once per part.
    for (const char* music : {"old.ogg", "new.ogg", "new.ogg"})
        AddSoundPart(action, 59, music).SetLink(XN_ActionPartLink, world.fScene, false);
    TCutsceneContext context;
    TActionList::Get().StartAction(action)->Run(true, &context);
    EXPECT_EQ(world.fScene.GetPath(XN_SceneBackgroundMusic).GetFullName(), "new.ogg");
    ASSERT_EQ(context.musicScenes.size(), 1u);
    EXPECT_EQ(context.musicScenes[0], world.fScene);
}

TEST_F(StateCommands, ASkipStopsTheSoundsStartedSinceTheCutsceneBegan)
{
    const TBrelloquinObject action = world.MakeAction("Cutscene");
    // before.wav starts before part 144 begins the cutscene and door.wav inside it; the wait at
    // part 30 holds the action inside the cutscene.
    AddSoundPart(action, 24, "before.wav", 80);
    world.AddPart(action, 144);
    AddSoundPart(action, 24, "door.wav", 80);
    world.AddPart(action, 30, {}, 10, 1);
    world.AddPart(action, 144, {}, 1);
    TActiveAction* running = Run(action);
    ASSERT_FALSE(running->IsStopped());
    world.fRecorder.fCalls.clear();
    // Only door.wav is reported as playing; the skip stops it alone, ends the action and clears
    // the game's cutscene action.
    world.fRecorder.fPlaying = "door.wav";
    TCutsceneContext context;
    running->Run(true, &context);
    EXPECT_EQ(world.fRecorder.fCalls, std::vector<std::string>{"Stop door.wav"});
    EXPECT_TRUE(running->IsStopped());
    EXPECT_TRUE(world.Game().GetLink(XN_GameCutsceneAction).IsEmpty());
}

TEST_F(StateCommands, ScriptsRunWithTheCurrentAction)
{
    TScripts scripts;
    TScriptService::Install(&scripts);
    const TBrelloquinObject script = world.fGame.Create(eScripts, world.Game(), XN_GameScriptLinks, "Greet");
    // The "<br/>" in the stored script becomes a newline before the text runs.
    script.SetString(XN_ScriptScript, "a = 1<br/>b = 2", false);
    const TBrelloquinObject action = world.MakeAction("Scripts");
    world.AddPart(action, 137, script);
    // Every run fails here, yet the action goes on to its end and currentAction is reset
    // afterwards.
    world.AddPart(action, 138).SetString(XN_ActionPartString, "fail()", false);
    world.AddPart(action, 138);
    world.AddPart(action, 137);
    scripts.fSucceeds = false;
    TActiveAction* running = Run(action);
    // The local service is uninstalled before the assertions, so a failing ASSERT cannot leave a
    // pointer to it installed.
    TScriptService::Install(nullptr);
    ASSERT_EQ(scripts.fRuns.size(), 3u) << "an empty script object runs nothing; an empty text runs";
    EXPECT_EQ(scripts.fRuns[0].text, "a = 1\nb = 2");
    EXPECT_EQ(scripts.fRuns[1].text, "fail()");
    EXPECT_EQ(scripts.fRuns[2].text, "");
    EXPECT_EQ(scripts.fRuns[1].currentAction, *running);
    EXPECT_TRUE(scripts.fCurrentAction.IsEmpty()) << "reset after a failed script too";
    EXPECT_TRUE(running->IsStopped()) << "a failed script does not stop the action";
}

// The pointer's state, the part's two numbers and whether the condition must pass.
struct MouseCase
{
    const char* name;
    bool overKey;  // the pointer is over the item object; otherwise over nothing
    int presence, kind;
    bool passes;
};

// Presence 1 needs an object under the pointer and 2 needs none; kind 1 needs a plain object, 2 an
// item and 3 a character. Key is an item, so kind 2 passes, kinds 1 and 3 fail, and the "any kind"
// row with 9 passes.
const MouseCase kMouseCases[] = {
    {"nothing, must be something", false, 1, 0, false},
    {"nothing, must be nothing", false, 2, 0, true},
    {"something, must be nothing", true, 2, 0, false},
    {"item, must be an item", true, 1, 2, true},
    {"item, must be a plain object", true, 1, 1, false},
    {"item, must be a character", true, 0, 3, false},
    {"item, any kind", true, 0, 9, true},
};

TEST_F(StateCommands, ObjectUnderTheMouse)
{
    std::vector<TDisplayObject*> registry;
    // The recording owner gives Key a display object, so the pointer can be set over it.
    TRecordingOwner display(key, registry);
    for (const MouseCase& c : kMouseCases) {
        SCOPED_TRACE(c.name);
        world.fState.SetObjectUnderMouse(c.overKey ? &display : nullptr);
        const TBrelloquinObject action = world.MakeAction("Mouse");
        world.AddPart(action, 103, {}, c.presence, c.kind);
        TActiveAction* running = Run(action);
        EXPECT_EQ(running->GetInt(XN_ActionContinueWaitForEndIfElse), c.passes ? 0 : 1);
        TActionList::Get().PurgeStoppedActions();
    }
    // The pointer is cleared so that it no longer refers to the local display object once the test
    // ends.
    world.fState.SetObjectUnderMouse(nullptr);
}

} // namespace
