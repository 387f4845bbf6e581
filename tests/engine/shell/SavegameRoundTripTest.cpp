// Savegames bring the running game back whole: for each running state of the table, the game is
// saved, changed, restored, and what the player shows and runs equals what was saved (without a
// warning or an error logged), and the game goes on from there as it would have.
#include "EngineHarness.h"
#include "../action/ActionPartBuilder.h"
#include "ShellFixtures.h"
#include "SoundFixtures.h"
#include "ScopedLogCapture.h"

#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/model/TObjectList.h"
#include "engine/action/TActionList.h"
#include "engine/action/TAnimationList.h"
#include "engine/character/TRuntimeCharacter.h"
#include "engine/interface/TTextDisplay.h"
#include "engine/scene/TSceneRuntime.h"
#include "engine/shell/TCursorManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

using namespace enginetest;

namespace {

// The savegame slot used by every case. WriteSaveGame and LoadSaveGame use it, and so do the
// Bookmark and Load actions, which pass it to their parts.
constexpr int kBookmark = 3;
// The speech of "Speech": one second.
constexpr int kSpeechFrames = 44100;
// The speech of "Story": three seconds, each at its own level, so what plays tells where it is.
constexpr int16_t kStoryLevels[] = {1000, 2000, 3000};
// Where Say, Talk and Tell place their text.
const wxPoint kTextPoint(200, 150);

// Besides the harness's game (with Hero's dialog "Chat"): the value "Done" of Hall, which the
// actions below count up when they end; the texts "Line" ab<p>c, "Speech" a<pa>b with a second
// of speech and "Story" a<p1>b<pa>c with three seconds (kStoryLevels); the endless animation
// "Torch" of the Door; and the game actions
// - "Say", "Talk", "Tell": the text at a point, waited for;
// - "Cutscene": a cutscene (the cursor hidden) around a wait of 10 s;
// - "Wait": a wait of 5 s; "Light": starts "Torch";
// - "Bookmark": writes the bookmark, leaving itself out of it, then waits a second;
// - "Load": loads the bookmark; "Knock" (the key k) waits a second.
EngineGameRecipe RoundTripGame(const wxString& folder)
{
    EngineGameRecipe recipe;
    recipe.dialog = true;
    recipe.pulledAudio = true;
    // Hall is 1280 wide, twice the window, so its view can scroll sideways to x = 300 in the
    // scrolled-scene case.
    recipe.hallSize = wxSize(1280, 480);
    recipe.extend = [folder](TBrelloquinGame& game, const TBrelloquinObject& gameObject) {
        // Writes the samples as a mono 44100 Hz WAV file into the test folder and returns its
        // path. Each sample level comes back through PlaySound as level / 32768.
        auto writeSpeech = [&folder](const wxString& name, const std::vector<int16_t>& samples) {
            const wxString path = folder + "/" + name;
            const std::vector<uint8_t> wav = SoundFixtures::MakeWav(44100, 1, samples);
            std::ofstream out(path.fn_str(), std::ios::binary);
            out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
            return path;
        };
        const wxString speech = writeSpeech("speech.wav", std::vector<int16_t>(kSpeechFrames, 8000));
        std::vector<int16_t> storySamples;
        // Story has three blocks of 44100 frames at 1000, 2000 and 3000. Frame 44100, the start of
        // its second segment, therefore plays at 2000.
        for (const int16_t level : kStoryLevels)
            storySamples.insert(storySamples.end(), kSpeechFrames, level);
        const wxString story = writeSpeech("story.wav", storySamples);
        const TBrelloquinObject hall = EngineHarness::FindIn(game, eScenes, "Hall");
        const TBrelloquinObject door = EngineHarness::FindIn(game, eObjects, "Door");
        // Done starts at 0. Each counted action's last part adds 1, so a case reads Done == 1 as
        // "that action finished once".
        const TBrelloquinObject done = game.CreateNamedObject(eValues, hall, XN_SceneValues, "Done");
        done.SetInt(XN_ValueInt, 0, false);
        const TBrelloquinObject font = EngineHarness::FindIn(game, eFonts, "Main");

        TBrelloquinObject texts[3];
        const struct
        {
            const char* name;
            const char* wording;
            wxString speech;
        } wordings[] = {{"Line", "ab<p>c", {}}, {"Speech", "a<pa>b", speech}, {"Story", "a<p1>b<pa>c", story}};
        for (int i = 0; i < 3; ++i)
        {
            // Texts belong to game objects: each is the name of an item.
            TBrelloquinObject item;
            game.CreateObject(item, eObjects, gameObject, XN_GameItems);
            texts[i] = item.GetLink(XN_ObjectName);
            texts[i].SetName(wordings[i].name);
            SetWording(texts[i], wordings[i].wording, wordings[i].speech);
        }

        const TBrelloquinObject torch = game.CreateNamedObject(eAnimations, door, XN_ObjectAnimations, "Torch");
        // Three 8 x 8 frames with a pause of 100 and no loop count. The looping-animation case can
        // then check, after ten frames of 100 ms, that it still runs.
        torch.SetSprites(XN_AnimationSprites, TSpriteList(3, ShellSprite(folder + "/active.png", wxRect(0, 0, 8, 8))),
                         false);
        torch.SetInt(XN_AnimationPause, 100, false);
        torch.SetInt(XN_AnimationNumberOfLoops, 0, false);

        // These lambdas capture game and gameObject by reference, so they are valid only while
        // extend runs.
        auto action = [&](const wxString& name) {
            return game.CreateNamedObject(eActions, gameObject, XN_GameActions, name);
        };
        auto countDone = [&](const TBrelloquinObject& counting) { AddActionPart(game, counting, 70, done, 1, 1); };
        for (int i = 0; i < 3; ++i)
        {
            // i chooses both the action and its text: Say shows Line, Talk shows Speech, Tell
            // shows Story.
            const TBrelloquinObject says = action(i == 0 ? "Say" : i == 1 ? "Talk" : "Tell");
            AddActionPart(game, says, 71, texts[i], kTextPoint.x, kTextPoint.y, font);
            countDone(says);
        }
        const TBrelloquinObject cutscene = action("Cutscene");
        // The same part is used twice, with 0 before the wait and 1 after it. Together they
        // bracket the 10 s wait during which the cursor is hidden.
        AddActionPart(game, cutscene, 144, {}, 0);
        AddActionPart(game, cutscene, 30, {}, 10, 1);
        AddActionPart(game, cutscene, 144, {}, 1);
        countDone(cutscene);
        const TBrelloquinObject wait = action("Wait");
        AddActionPart(game, wait, 30, {}, 5, 1);
        countDone(wait);
        AddActionPart(game, action("Light"), 19, torch);
        const TBrelloquinObject bookmark = action("Bookmark");
        // The bookmark is written first and the one-second wait follows. The restored game would
        // therefore see this action unfinished, had it not left itself out of the savegame.
        AddActionPart(game, bookmark, 145, {}, 1, kBookmark, {}, 0);
        AddActionPart(game, bookmark, 30, {}, 1, 1);
        countDone(bookmark);
        AddActionPart(game, action("Load"), 145, {}, 0, kBookmark);
        // Hall's floor: a way system whose border holds the lower half of the scene.
        const TBrelloquinObject floor = game.CreateNamedObject(eWaySystems, hall, XN_SceneWaySystems, "Floor");
        // The border covers y from 240 to 479. The walk target (1000, 400) in the mid-walk case
        // lies inside it.
        floor.SetPoints(XN_WaySystemBorder, {{0, 240}, {1279, 240}, {1279, 479}, {0, 479}}, false);
        const TBrelloquinObject point = game.CreateNamedObject(ePoints, floor, XN_WaySystemPoints, "Middle");
        point.SetPoint(XN_PointPosition, wxPoint(640, 400), false);
        point.SetInt(XN_PointSize, -1, false);
        hall.SetLink(XN_SceneCurrentWaySystem, floor, false);

        const TBrelloquinObject knock = action("Knock");
        // The execution type is the key character 'k'. This is the key that the load case presses
        // through harness.Key.
        knock.SetInt(XN_ActionExecutionType, 'k', false);
        AddActionPart(game, knock, 30, {}, 1, 1);
        countDone(knock);
    };
    return recipe;
}

// RoundTrip makes characters as TRuntimeCharacter objects and starts the harness with the
// round-trip game in the harness's own folder. It keeps the result in started, which the test
// asserts before it uses anything else. The harness is declared before started, so it is fully
// built when the constructor body runs.
class RoundTrip
{
public:
    RoundTrip()
        : harness([](const TBrelloquinObject& character, const TBrelloquinObject& scene) {
            return std::make_unique<TRuntimeCharacter>(character, scene);
        })
    {
        started = harness.Start(RoundTripGame(harness.Folder().Path()));
    }

    TPlayerGame& Engine() { return harness.Engine(); }
    TBrelloquinObject Find(int tableId, const wxString& name) { return harness.Find(tableId, name); }
    // Looks the action up by name and starts it on the global TActionList, the same list that
    // Describe reads.
    void Start(const wxString& action) { TActionList::Get().StartAction(Find(eActions, action)); }
    // Reads Hall's value "Done" afresh on each call, so it sees what a restore wrote back.
    int Done() { return Find(eValues, "Done").GetInt(XN_ValueInt); }
    wxString Shown()
    {
        const TTextDisplay* text = Engine().GetCurrentText();
        // "(none)" is the string the cases expect once no text is current.
        return text ? text->GetString(XN_TextCurrentText) : wxString("(none)");
    }

    // What the player shows and runs, as far as a savegame holds it.
    std::string Describe()
    {
        std::ostringstream out;
        // Each line below covers one part of the running state. Two descriptions are equal only
        // when the scene, scroll, cursor, hold time, text, dialog, actions, torch frame, scroll
        // character, hero and Done all match.
        TSceneRuntime& scene = *Engine().GetScene();
        const wxPoint scroll = scene.GetScrollPosition();
        out << "scene " << scene.GetSceneObject().GetName() << " scrolled " << scroll.x << "," << scroll.y << "\n";
        out << "cursor " << (Engine().GetCursorManager()->IsVisible() ? "shown" : "hidden") << ", hold time "
            << Engine().GetHoldTime() << "\n";
        const TBrelloquinObject gameObject = harness.GameObject();
        if (const TTextDisplay* text = Engine().GetCurrentText())
            out << "text '" << text->GetString(XN_TextCurrentText) << "' active " << text->IsActive() << " waits "
                << text->GetInt(XN_TextTimeToWait) << " for speech " << text->GetBool(XN_TextWaitForAudio)
                << " speech " << (text->GetSpeechFile().empty() ? "none" : "known") << " speaker "
                << (text->GetSpeaker() ? text->GetSpeaker()->GetName() : wxString("none")) << " current "
                << (gameObject.GetLink(XN_GameCurrentText) == *text) << "\n";
        else
            out << "no text, current " << gameObject.GetLink(XN_GameCurrentText).IsEmpty() << "\n";
        out << "dialog " << (Engine().GetDialogDisplay().IsShown() ? Engine().GetDialogDisplay().GetName() : wxString("none"))
            << "\n";
        const TActionList& actions = TActionList::Get();
        for (size_t i = 0; i < actions.GetCount(); ++i)
        {
            const TActiveAction& running = *actions.GetAt(i);
            // Stopped actions are left out, so an action that ended before the save must stay
            // absent after the restore.
            if (running.IsStopped())
                continue;
            TObjectList parts;
            running.GetSourceAction().GetSortedLinks(XN_ActionActionParts, parts);
            // Each running action is described by its part index out of its part count, and by
            // whether its current part and its timer have started. A restore that restarted the
            // action from its first part would therefore show a different line.
            out << "action '" << running.GetSourceAction().GetName() << "' at " << running.GetInt(XN_ActionActionPartIndex)
                << " of " << parts.Size() << " started " << running.GetBool(XN_ActionActionPartStarted) << " timer "
                << running.GetBool(XN_ActionTimerStarted) << "\n";
        }
        // The torch line appears only when Torch has an instance. Cases that never run Light
        // describe no torch, before or after.
        if (const TAnimationInstance* torch = TAnimationList::Get().FindAnimationInstance(Find(eAnimations, "Torch")))
            out << "torch at " << torch->GetCurrentIndex() << "\n";
        // This assumes the harness game has a character named Hero; the pointer is used without a
        // check.
        TRuntimeCharacterBase* hero = harness.Character("Hero");
        out << "view follows " << (Engine().GetScrollCharacter() ? Engine().GetScrollCharacter()->GetName() : "-")
            << "\n";
        out << "hero at " << hero->GetPosition().x << "," << hero->GetPosition().y << " walking "
            << hero->IsWalking() << " to " << hero->GetPoint(XN_CharacterDestination).x << ","
            << hero->GetPoint(XN_CharacterDestination).y << "\n";
        out << "done " << Done() << "\n";
        return out.str();
    }

    // What a player may do meanwhile: the texts go, the cutscene's cursor comes back, the hold time
    // changes, another scene is entered and time passes.
    void Change()
    {
        // Each change touches something that Describe reports. A restore that left any of it in
        // place would make the two descriptions differ.
        Engine().PurgeTexts();
        const TBrelloquinObject gameObject = harness.GameObject();
        gameObject.SetBool(XN_GameHideCursor, false, true);
        gameObject.SetInt(XN_GameHoldTime, 1234, true);
        gameObject.SetLink(XN_GameCurrentScene, Find(eScenes, "Cellar"), true);
        // Three seconds pass before the restore. In the wait case, setUp runs 2016 ms of the 5 s
        // wait and goesOn runs 2900 ms more with Done still 0. If these 3000 ms had counted, the
        // wait would already have ended.
        harness.Frame(3000);
    }

    EngineHarness harness;
    ::testing::AssertionResult started = ::testing::AssertionFailure();
};

// One running state to save and restore. name labels the SCOPED_TRACE, and setUp runs before the
// description is taken.
struct RoundTripCase
{
    const char* name;
    // Brings the game into the running state.
    std::function<void(RoundTrip&)> setUp;
    // After the restore: the game goes on from there.
    std::function<void(RoundTrip&)> goesOn;
    // Writes the bookmark in its own way (empty: the engine writes it).
    std::function<void(RoundTrip&)> save;
    // Restores the bookmark in its own way (empty: the engine loads it).
    std::function<void(RoundTrip&)> restore;
};

// The cases run in this order, each on a RoundTrip of its own, so no case sees another's game.
const RoundTripCase kCases[] = {
    {"a line on screen waiting for a click",
     [](RoundTrip& t) {
         t.Start("Say");
         t.harness.Frame();
         ASSERT_EQ(t.Shown(), "ab");
     },
     [](RoundTrip& t) {
         t.harness.Frame();
         EXPECT_EQ(t.Shown(), "ab");
         // "ab<p>c" shows "ab" and then "c" after a click. The second click ends the text, and the
         // waiting action then reaches its count part.
         t.harness.Click({400, 400});
         EXPECT_EQ(t.Shown(), "c");
         t.harness.Click({400, 400});
         t.harness.Frame();
         EXPECT_EQ(t.Shown(), "(none)");
         EXPECT_EQ(t.Done(), 1) << "the action waiting for the line goes on";
     }, {}, {}},

    {"a <pa> speech wait",
     [](RoundTrip& t) {
         t.Start("Talk");
         t.harness.Frame();
         ASSERT_EQ(t.Shown(), "a");
     },
     [](RoundTrip& t) {
         t.harness.Frame(5000);
         // Five seconds go by without the text moving on, so the segment is held by its speech and
         // not by time.
         EXPECT_EQ(t.Shown(), "a") << "the segment waits for the speech";
         // Plays the one second of speech.wav plus 4096 frames, so the sound has surely ended
         // before the next frame.
         t.harness.PlaySound(kSpeechFrames + 4096);
         t.harness.Frame();
         EXPECT_EQ(t.Shown(), "b");
     }, {}, {}},

    {"the second segment of a text while it is spoken",
     [](RoundTrip& t) {
         t.Start("Tell");
         t.harness.Frame();
         t.harness.PlaySound(kSpeechFrames);
         t.harness.Frame(1000);
         ASSERT_EQ(t.Shown(), "b");
         // The save comes halfway through the second segment, 22050 frames into it.
         t.harness.PlaySound(kSpeechFrames / 2);
     },
     [](RoundTrip& t) {
         const std::vector<float> first = t.harness.PlaySound(1);
         ASSERT_FALSE(first.empty());
         // A first sample of 2000 / 32768 shows that the sound restarts at frame 44100, where
         // segment "b" began, and not at the point where it was saved.
         EXPECT_FLOAT_EQ(first[0], kStoryLevels[1] / 32768.0f) << "the speech starts again where the segment began";
         // This call and the one before play 1 + 88200 - 4096 frames, which stops just before the
         // end of the 88200 frames that remain. The call that follows plays past it.
         t.harness.PlaySound(2 * kSpeechFrames - 4096);
         t.harness.Frame();
         EXPECT_EQ(t.Shown(), "b") << "the segment waits for the rest of the speech";
         t.harness.PlaySound(8192);
         t.harness.Frame();
         EXPECT_EQ(t.Shown(), "c");
     }, {}, {}},

    {"a speech-only line",
     [](RoundTrip& t) {
         // With this text output setting, Talk's line must last as long as its speech, as the
         // expectation below checks.
         t.harness.GameObject().SetInt(XN_GameTextOutput, 1, true);
         t.Start("Talk");
         t.harness.Frame();
         ASSERT_NE(t.Engine().GetCurrentText(), nullptr);
     },
     [](RoundTrip& t) {
         t.harness.Frame(5000);
         EXPECT_NE(t.Engine().GetCurrentText(), nullptr) << "the line lasts as long as its speech";
         t.harness.PlaySound(kSpeechFrames + 4096);
         t.harness.Frame();
         t.harness.Frame();
         EXPECT_EQ(t.Engine().GetCurrentText(), nullptr);
         EXPECT_EQ(t.Done(), 1);
     }, {}, {}},

    {"a dialog whose chosen line is being spoken",
     [](RoundTrip& t) {
         t.Engine().ShowDialog(t.Find(eDialogs, "Chat"));
         // The pointer moves and then clicks just inside the top left of kDialogArea, choosing the
         // choice drawn there. The harness's dialog then shows "ab".
         t.harness.Move(kDialogArea.GetTopLeft() + wxPoint(5, 5));
         t.harness.Click(kDialogArea.GetTopLeft() + wxPoint(5, 5));
         t.harness.Frame();
         ASSERT_EQ(t.Shown(), "ab");
     },
     [](RoundTrip& t) {
         t.harness.Click({400, 400});
         t.harness.Frame();
         t.harness.Frame();
         EXPECT_EQ(t.Shown(), "(none)");
         EXPECT_TRUE(t.Engine().GetDialogDisplay().IsShown()) << "the dialog's choices come back";
     }, {}, {}},

    {"a cutscene that hid the cursor and set a hold time",
     [](RoundTrip& t) {
         t.harness.GameObject().SetInt(XN_GameHoldTime, 900, true);
         t.Start("Cutscene");
         t.harness.Frame();
         // 2000 ms of the 10 s wait run before the save.
         t.harness.Frame(2000);
         ASSERT_FALSE(t.Engine().GetCursorManager()->IsVisible());
     },
     [](RoundTrip& t) {
         // 2000 + 7900 = 9900 ms is still short of the wait, so the cursor stays hidden. 200 ms
         // more brings the total to 10100 and ends the cutscene.
         t.harness.Frame(7900);
         EXPECT_FALSE(t.Engine().GetCursorManager()->IsVisible());
         t.harness.Frame(200);
         EXPECT_TRUE(t.Engine().GetCursorManager()->IsVisible()) << "the cutscene ends after the rest of its wait";
         EXPECT_EQ(t.Done(), 1);
     }, {}, {}},

    {"a character mid-walk",
     [](RoundTrip& t) {
         // The destination lies on Hall's floor. After 500 ms the hero must still be walking for
         // the case to hold anything.
         t.harness.Character("Hero")->SetPoint(XN_CharacterDestination, wxPoint(1000, 400), true);
         t.harness.Frame(500);
         ASSERT_TRUE(t.harness.Character("Hero")->IsWalking());
     },
     [](RoundTrip& t) {
         TRuntimeCharacterBase& hero = *t.harness.Character("Hero");
         const int x = hero.GetPosition().x;
         t.harness.Frame(100);
         EXPECT_GT(hero.GetPosition().x, x) << "the walk goes on";
         // At most 200 steps of 100 ms, 20 s in all, so a walk that never ends fails instead of
         // hanging.
         for (int i = 0; i < 200 && hero.IsWalking(); ++i)
             t.harness.Frame(100);
         EXPECT_EQ(hero.GetPosition(), wxPoint(1000, 400)) << "to where it was going";
     }, {}, {}},

    {"a scrolled scene",
     [](RoundTrip& t) {
         // The view stays where the game puts it: it does not follow the character.
         t.harness.GameObject().SetBool(XN_GameScrollCenterCharacter, false, true);
         // Together with the line above, this keeps the view at x = 300, within Hall's 1280 width.
         t.harness.GameObject().SetPoint(XN_GameScrollPosition, wxPoint(300, 0), true);
         t.harness.Frame();
         ASSERT_EQ(t.Engine().GetScene()->GetScrollPosition(), wxPoint(300, 0));
     },
     [](RoundTrip& t) {
         t.harness.Frame();
         EXPECT_EQ(t.Engine().GetScene()->GetScrollPosition(), wxPoint(300, 0));
     }, {}, {}},

    {"a looping animation",
     [](RoundTrip& t) {
         t.Start("Light");
         t.harness.Frame(150);
         // After 150 ms with a pause of 100, the torch is past its first frame, so the restored
         // frame index matters.
         ASSERT_NE(TAnimationList::Get().FindAnimationInstance(t.Find(eAnimations, "Torch")), nullptr);
     },
     [](RoundTrip& t) {
         for (int i = 0; i < 10; ++i)
             t.harness.Frame(100);
         EXPECT_TRUE(TAnimationList::Get().IsAnimationActive(t.Find(eAnimations, "Torch"))) << "it loops on";
     }, {}, {}},

    {"an action in a wait part",
     [](RoundTrip& t) {
         t.Start("Wait");
         // The first frame starts the wait; the following 2000 ms are counted toward its 5 s.
         t.harness.Frame(16);
         t.harness.Frame(2000);
     },
     [](RoundTrip& t) {
         t.harness.Frame(2900);
         EXPECT_EQ(t.Done(), 0);
         t.harness.Frame(200);
         EXPECT_EQ(t.Done(), 1) << "the wait goes on from where it was saved";
     }, {}, {}},

    {"an action saved as not saved",
     [](RoundTrip& t) {
         t.Start("Wait");
         t.harness.Frame();
     },
     [](RoundTrip& t) {
         t.harness.Frame(1500);
         // Wait needs 5 s, so it cannot count Done within 1500 ms. The Bookmark action's
         // one-second wait would have counted it by then. Done == 0 therefore shows that Bookmark
         // did not come back.
         EXPECT_EQ(t.Done(), 0) << "the action that saved itself out does not come back";
     },
     [](RoundTrip& t) {
         t.Start("Bookmark");
         t.harness.Frame();
         ASSERT_TRUE(t.Engine().SaveGameExists(kBookmark));
     }, {}},
    {"an action started in the frame of a load",
     [](RoundTrip&) {},
     [](RoundTrip& t) {
         // The key is pressed again after the load. 1100 ms covers Knock's one-second wait, so
         // Done reaches 1 only if the key still starts the action.
         t.harness.Key('k', 0);
         t.harness.Frame();
         t.harness.Frame(1100);
         EXPECT_EQ(t.Done(), 1) << "the key's action, started before the next frame, runs";
     },
     {},
     [](RoundTrip& t) {
         // The key's action runs when the game asks for the load; the load stops it.
         t.harness.Key('k', 0);
         t.Start("Load");
         t.harness.Frame();
         // The key starts Knock in the same frame as the load, and the load must leave Knock
         // stopped.
         ASSERT_FALSE(TActionList::Get().IsActionRunning(t.Find(eActions, "Knock")));
     }},
};

// Each case starts a new game and runs one frame before the log capture starts, so the log holds
// only what the case, the save, the change and the restore write.
TEST(SavegameRoundTrip, WhatIsRestoredShowsAndRunsAsSaved)
{
    for (const RoundTripCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        RoundTrip t;
        ASSERT_TRUE(t.started);
        t.harness.StartNewGame();
        t.harness.Frame();
        ScopedLogCapture log;
        c.setUp(t);
        // An ASSERT inside setUp returns only from the lambda. The test therefore checks for a
        // fatal failure itself and stops before it describes a broken state.
        if (::testing::Test::HasFatalFailure())
            return;
        const std::string saved = t.Describe();
        if (c.save)
            c.save(t);
        else
            ASSERT_TRUE(t.Engine().WriteSaveGame(kBookmark));
        t.Change();
        if (c.restore)
            c.restore(t);
        else
            ASSERT_TRUE(t.Engine().LoadSaveGame(kBookmark));
        EXPECT_EQ(t.Describe(), saved);
        c.goesOn(t);
        for (const auto& entry : log.Entries())
            EXPECT_GT(entry.level, wxLOG_Warning) << entry.text;
    }
}

} // namespace
