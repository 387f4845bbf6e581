// Tests of the action-part commands for savegames, texts, dialogs, interfaces and buttons in a
// running game: bookmarks written, tested, deleted and loaded (the load after the action pass),
// numbers that name no savegame, spoken and background texts in normal and skip mode, dialogs,
// and the current character's interfaces shown, hidden, faded and replaced.
#include "CommandFixtures.h"
#include "ScopedLogCapture.h"
#include "data/game/TBrelloquinGame.h"
#include "engine/action/TCutsceneContext.h"
#include "engine/interface/TRuntimeInterface.h"
#include "engine/interface/TTextDisplay.h"
#include "engine/interface/TRuntimeButton.h"
#include "engine/scene/TraceFlags.h"

#include <wx/filefn.h>

namespace {

using namespace commandtest;

// The parts below name these objects by table and name, so each must match a name that the
// recipe's extend hook sets.
constexpr TRef kSpeech{eTexts, "Speech"};
constexpr TRef kChat{eDialogs, "Chat"};
constexpr TRef kVerbsClass{eInterfaceClasses, "VerbsClass"};
constexpr TRef kTools{eInterfaces, "Tools"};
constexpr TRef kOther{eInterfaces, "Other"};
constexpr TRef kLook{eButtons, "Look"};

// Hero has the interfaces "Verbs" (class "VerbsClass") and "Tools" (class "ToolsClass"); the game
// holds "Other" of the class "VerbsClass", a text "Speech" and Hero's dialog "Chat".
struct GameCommands : CommandWorld
{
    GameCommands()
    {
        recipe.dialog = true;
        // The hook adds to the recipe's game an item whose name-link text becomes "Speech" with
        // the wording "ab", so kSpeech finds a text that has wording.
        recipe.extend = [](TBrelloquinGame& data, const TBrelloquinObject& gameObject) {
            TBrelloquinObject item;
            data.CreateObject(item, eObjects, gameObject, XN_GameItems);
            const TBrelloquinObject text = item.GetLink(XN_ObjectName);
            text.SetName("Speech");
            enginetest::SetWording(text, "ab");

            TObjectList interfaces;
            gameObject.GetLinks(XN_GameInterfaces, false, interfaces);
            // Verbs is taken as the game's first interface, so the base game must already hold at
            // least one interface for At(0) to read.
            const TBrelloquinObject verbs = *interfaces.At(0);
            // make creates an object of the given table under the given game field and names it.
            const auto make = [&](int table, int field, const char* name) {
                TBrelloquinObject object;
                data.CreateObject(object, table, gameObject, field);
                object.SetName(name);
                return object;
            };
            const TBrelloquinObject verbsClass = make(eInterfaceClasses, XN_GameInterfaceClasses, "VerbsClass");
            const TBrelloquinObject toolsClass = make(eInterfaceClasses, XN_GameInterfaceClasses, "ToolsClass");
            // Verbs and Other share VerbsClass, so a command given by that class can be checked to
            // touch only the interface Hero holds.
            verbs.SetLink(XN_InterfaceInterfaceClass, verbsClass, false);
            const TBrelloquinObject tools = make(eInterfaces, XN_GameInterfaces, "Tools");
            tools.SetLink(XN_InterfaceInterfaceClass, toolsClass, false);
            const TBrelloquinObject other = make(eInterfaces, XN_GameInterfaces, "Other");
            other.SetLink(XN_InterfaceInterfaceClass, verbsClass, false);
            // Tools and Other start shown at full visibility, so a hide or a fade has a visible
            // change to make.
            for (const TBrelloquinObject& interface : {tools, other}) {
                interface.SetBool(XN_InterfaceVisible, true, false);
                interface.SetInt(XN_InterfaceVisibility, 100, false);
                interface.SetInt(XN_InterfaceDestVisibility, 100, false);
            }
            // Hero's list is set whole to Verbs then Tools; the replace test depends on this
            // order.
            TObjectList heroInterfaces;
            heroInterfaces.PushBack(verbs);
            heroInterfaces.PushBack(tools);
            TObjectList characters;
            data.GetObjects(eCharacters, characters, false);
            // Every character named "Hero" gets the list; the other characters keep theirs.
            for (const auto& character : characters)
                if (character->GetName() == "Hero")
                    character->SetLinks(XN_CharacterInterfaces, heroInterfaces, false);
        };
    }
    TPlayerGame& Engine() { return harness.Engine(); }
    TBrelloquinObject Speech() { return harness.Find(eTexts, "Speech"); }
    // The slot is zero-padded to two digits, so 3 gives bookmark03.dat and -1 gives
    // bookmark-1.dat.
    wxString Bookmark(int number)
    {
        return harness.Folder().Path() + wxString::Format("/savegames/bookmark%02d.dat", number);
    }
    // The names of Hero's interfaces, in order.
    std::vector<wxString> HeroInterfaces()
    {
        TObjectList list;
        hero.GetLinks(XN_CharacterInterfaces, false, list);
        std::vector<wxString> names;
        for (const auto& object : list)
            names.push_back(object->GetName());
        return names;
    }
    // A condition part that passes leaves this field at 0; the tests count any other value as
    // failed.
    bool Passed(const TActiveAction& running) { return running.GetInt(XN_ActionContinueWaitForEndIfElse) == 0; }
};

TEST_F(GameCommands, BookmarksAreWrittenTestedAndDeleted)
{
    // 145 with 1 writes bookmark 3; its last number 1 lets the action go on, so part 49 still runs
    // and sets the scroll point to (4, 4). The menu save below with 0 ends the action instead.
    TActiveAction* save = RunOnce({{145, {}, {}, 1, 3, 1}, {49, {}, {}, 4, 4}});
    EXPECT_TRUE(wxFileExists(Bookmark(3)));
    EXPECT_TRUE(save->IsStopped()) << "the action went on to its end after the save";
    EXPECT_EQ(game.GetPoint(XN_GameScrollToPoint), wxPoint(4, 4));

    // 123 passes for slot 3, written above, and fails for slot 4, never written; 121 with 1 then
    // deletes slot 3.
    EXPECT_TRUE(Passed(*RunOnce({{123, {}, {}, 3}})));
    EXPECT_FALSE(Passed(*RunOnce({{123, {}, {}, 4}})));
    RunOnce({{121, {}, {}, 1, 3}});
    EXPECT_FALSE(wxFileExists(Bookmark(3)));
}

TEST_F(GameCommands, NumbersThatNameNoSavegameTouchNothing)
{
    // A real savegame 50 exists first, so the test can show that a number out of range deletes no
    // other file.
    ASSERT_TRUE(Engine().WriteSaveGame(50));
    ScopedLogCapture log;
    RunOnce({{121, {}, {}, 1, 150}});
    EXPECT_TRUE(wxFileExists(Bookmark(50))) << "121 with 150 deletes nothing";
    EXPECT_FALSE(Passed(*RunOnce({{123, {}, {}, -5}}))) << "123 with -5 is false";
    // 145 with 0 is the load branch; 150 names no savegame, so no load is requested, yet the
    // action still stops and part 49 does not run.
    TActiveAction* load = RunOnce({{145, {}, {}, 0, 150}, {49, {}, {}, 4, 4}});
    EXPECT_TRUE(load->IsStopped()) << "the load branch stops the action";
    EXPECT_FALSE(Engine().HasRequestedSaveGameLoad());
    // The save to -1 writes nothing, but the action goes on to the wait at index 1, as a save with
    // last number 1 does.
    TActiveAction* save = RunOnce({{145, {}, {}, 1, -1, 1}, {30, {}, {}, 10, 1}});
    EXPECT_FALSE(save->IsStopped());
    EXPECT_EQ(Index(*save), 1);
    EXPECT_FALSE(wxDirExists(harness.Folder().Path() + "/savegames/bookmark-1.dat"));
    // Each number out of range logs its own warning.
    EXPECT_TRUE(log.Contains("names savegame 150", wxLOG_Warning));
    EXPECT_TRUE(log.Contains("names savegame -5", wxLOG_Warning));
    EXPECT_TRUE(log.Contains("names savegame -1", wxLOG_Warning));
}

TEST_F(GameCommands, ALoadFromARunningActionIsRestoredAfterTheActionPass)
{
    // The action sets ten to 1, saves bookmark 8 and goes on, sets ten to 2, loads bookmark 8, and
    // would set ten to 3.
    const TBrelloquinObject action = MakeAction("Bookmark", {{70, kTen, {}, 0, 1},
                                                             {145, {}, {}, 1, 8, 1},
                                                             {70, kTen, {}, 0, 2},
                                                             {145, {}, {}, 0, 8},
                                                             {70, kTen, {}, 0, 3}});
    Start(action);
    // One frame runs the action pass and then the load that part 3 requested, so the request is
    // gone and ten is back at its saved value 1.
    harness.Frame();
    EXPECT_FALSE(Engine().HasRequestedSaveGameLoad());
    EXPECT_EQ(ten.GetInt(XN_ValueInt), 1) << "the value as saved";
    TActionList& list = TActionList::Get();
    std::vector<int> indices;
    // Only running actions made from this action are counted: after the load exactly one is left,
    // at index 2, the part right after the save.
    for (size_t k = 0; k < list.GetCount(); ++k)
        if (list.GetAt(k)->GetSourceAction() == action)
            indices.push_back(Index(*list.GetAt(k)));
    EXPECT_EQ(indices, std::vector<int>{2}) << "the saved action goes on after its save";
}

TEST_F(GameCommands, SpokenTextIsLeftInTheFirstCallAfterItEnded)
{
    // 23 shows Speech as the current text of the current character, Hero; the part waits at index
    // 0 and sets its started flag while the text is shown.
    TActiveAction* running = RunOnce({{23, kSpeech}, {49, {}, {}, 4, 4}});
    EXPECT_TRUE(Engine().IsTextActive(Speech()));
    EXPECT_EQ(Engine().GetCurrentText()->GetSpeaker(), harness.Character("Hero"));
    running->Run(false, nullptr);
    EXPECT_EQ(Index(*running), 0) << "waits while the text is shown";
    EXPECT_TRUE(running->GetBool(XN_ActionActionPartStarted));
    // Once the text is stopped, the next call leaves the part, clears the flag and runs through to
    // part 49.
    Engine().StopText(Speech());
    running->Run(false, nullptr);
    EXPECT_TRUE(running->IsStopped());
    EXPECT_FALSE(running->GetBool(XN_ActionActionPartStarted));
    EXPECT_EQ(game.GetPoint(XN_GameScrollToPoint), wxPoint(4, 4));
}

// One text part run once, with what must be shown after that call.
struct TextCase
{
    const char* name;
    TPart part;
    bool skip;
    bool current;      // a current text is shown afterwards
    size_t background; // background texts shown afterwards
};

// In skip mode a spoken 23 is never started and no background text is left. A last number 1 makes
// either command a background text, and 71 also places its text at (30, 40) with kFont.
const TextCase kTextCases[] = {
    {"23 spoken", {23, kSpeech}, false, true, 0},
    {"23 spoken, skipped before it started", {23, kSpeech}, true, false, 0},
    {"23 background", {23, kSpeech, {}, 1}, false, false, 1},
    {"23 background, skipped", {23, kSpeech, {}, 1}, true, false, 0},
    {"71 at a point", {71, kSpeech, kFont, 30, 40}, false, true, 0},
    {"71 background", {71, kSpeech, kFont, 30, 40, 1}, false, false, 1},
    {"71 background, skipped", {71, kSpeech, kFont, 30, 40, 1}, true, false, 0},
};

TEST_F(GameCommands, TextsInNormalAndSkipMode)
{
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.name);
        // Texts and stopped actions are purged in each case, so nothing shown or running carries
        // into the next case's counts.
        Engine().PurgeTexts();
        RunOnce({c.part}, c.skip);
        EXPECT_EQ(Engine().GetCurrentText() != nullptr, c.current);
        EXPECT_EQ(Engine().GetBackgroundTexts().size(), c.background);
        TActionList::Get().PurgeStoppedActions();
    }
}

TEST_F(GameCommands, ASkipTakesTheStartedSpokenTextAway)
{
    TActiveAction* running = RunOnce({{23, kSpeech}});
    ASSERT_TRUE(Engine().IsTextActive(Speech()));
    // A skip with a cutscene context while the started spoken text waits removes the text, clears
    // the started flag and ends the action.
    TCutsceneContext context;
    running->Run(true, &context);
    EXPECT_EQ(Engine().GetCurrentText(), nullptr);
    EXPECT_FALSE(running->GetBool(XN_ActionActionPartStarted));
    EXPECT_TRUE(running->IsStopped());
}

TEST_F(GameCommands, ABackgroundTextStartedInASkippedCutsceneIsRemoved)
{
    // 144 with no number begins a cutscene and 144 with 1 ends it; the wait at part 30 holds the
    // action inside it, so after one frame the background text is still shown.
    Start(MakeAction("Cut", {{144}, {23, kSpeech, {}, 1}, {30, {}, {}, 10, 1}, {144, {}, {}, 1}}));
    harness.Frame();
    ASSERT_EQ(Engine().GetBackgroundTexts().size(), 1u);
    // The key press skips the cutscene, and the background text started inside it is removed with
    // it.
    harness.Key(27, 27);
    EXPECT_TRUE(Engine().GetBackgroundTexts().empty());
}

TEST_F(GameCommands, DialogsAndGameTextSettings)
{
    const TBrelloquinObject english = Make(eLanguages, TBrelloquinObject(), -1, "English");
    // Here 13 follows 14 in the same call, and no dialog is shown afterwards.
    RunOnce({{14}, {13, kChat}});
    TBrelloquinObject dialog;
    Engine().GetDialog(dialog);
    EXPECT_TRUE(dialog.IsEmpty()) << "13 after 14 in one call shows no dialog";
    // 131 keeps 2 and rejects 3 as text output, 136 with kTen stores ten's value 10 rather than
    // its own 99, and 53 sets English as the standard language.
    RunOnce({{13, kChat}, {131, {}, {}, 2}, {131, {}, {}, 3}, {136, kTen, {}, 99}, {53, {eLanguages, "English"}}});
    Engine().GetDialog(dialog);
    EXPECT_EQ(dialog, harness.Find(eDialogs, "Chat"));
    EXPECT_EQ(game.GetInt(XN_GameTextOutput), 2) << "3 is no text output";
    EXPECT_EQ(game.GetInt(XN_GameTextSpeed), 10) << "the value, not I";
    EXPECT_EQ(game.GetLink(XN_GameStandardLanguage), english);
    // 14 alone clears the dialog, and 136 with no link stores its own number 99.
    RunOnce({{14}, {136, {}, {}, 99}});
    Engine().GetDialog(dialog);
    EXPECT_TRUE(dialog.IsEmpty());
    EXPECT_EQ(game.GetInt(XN_GameTextSpeed), 99);
}

TEST_F(GameCommands, InterfacesShownHiddenAndFadedByClass)
{
    const TBrelloquinObject tools = harness.Find(eInterfaces, "Tools");
    const TBrelloquinObject verbs = harness.Find(eInterfaces, "Verbs");
    const bool before = verbs.GetBool(XN_InterfaceVisible);
    // 56 with 2 toggles, so two calls in a row bring Verbs back to where it started.
    RunOnce({{56, kVerbsClass, {}, 2}, {56, kVerbsClass, {}, 2}});
    EXPECT_EQ(verbs.GetBool(XN_InterfaceVisible), before) << "56 with I 2 twice leaves it as it was";
    RunOnce({{56, kVerbsClass, {}, 1}});
    EXPECT_FALSE(verbs.GetBool(XN_InterfaceVisible));
    EXPECT_TRUE(harness.Find(eInterfaces, "Other").GetBool(XN_InterfaceVisible)) << "not Hero's";
    // 56 with 0 shows Verbs again; 112 finds Tools through ToolsClass and sets only the target
    // visibility 40 and the time 500 to reach it.
    RunOnce({{56, kVerbsClass, {}, 0}, {112, {eInterfaceClasses, "ToolsClass"}, {}, 40, 500}});
    EXPECT_TRUE(verbs.GetBool(XN_InterfaceVisible));
    EXPECT_EQ(tools.GetInt(XN_InterfaceDestVisibility), 40);
    EXPECT_EQ(tools.GetInt(XN_InterfaceTimeToDestVisibility), 500);
}

TEST_F(GameCommands, MissingInterfaceClassesAreTracedWithTheActionTrace)
{
    const TBrelloquinObject tools = harness.Find(eInterfaces, "Tools");
    // The action trace is switched on so that the lookup failures are logged, and it is reset to 0
    // before the checks so that later tests run without it.
    TraceFlags = eTraceAction;
    ScopedLogCapture log;
    RunOnce({{56, {}, {}, 1}, {112, {eInterfaceClasses, "Nothing"}, {}, 40}});
    TraceFlags = 0;
    // The part with no class link is reported as class 'Empty', and the action as 'Act'.
    EXPECT_TRUE(log.Contains("Could not find interface with class 'Empty' for action part SHOW_HIDE_INTERFACE in "
                             "action 'Act'",
                             wxLOG_Message));
    EXPECT_TRUE(log.Contains("Current character is 'Hero'", wxLOG_Message));
    EXPECT_TRUE(log.Contains("for action part FADE_INTERFACE in action 'Act'", wxLOG_Message));
}

TEST_F(GameCommands, AnInterfaceIsReplacedByOneOfItsClass)
{
    // Replacing removes Hero's interface of the same class and appends the new one: Other takes
    // the place of Verbs at the end, and then Tools, of its own class, moves behind Other.
    RunOnce({{90, kOther}});
    EXPECT_EQ(HeroInterfaces(), (std::vector<wxString>{"Tools", "Other"}));
    RunOnce({{90, kTools}});
    EXPECT_EQ(HeroInterfaces(), (std::vector<wxString>{"Other", "Tools"}));
}

TEST_F(GameCommands, ActiveCommandAndHighlightedButtons)
{
    const TBrelloquinObject verbs = harness.Find(eInterfaces, "Verbs");
    const TBrelloquinObject look = harness.Find(eButtons, "Look");
    // 45 makes Look the active command of Verbs, the interface that holds it.
    RunOnce({{45, kLook}});
    EXPECT_EQ(verbs.GetLink(XN_InterfaceActiveCommand), look);
    auto* button = dynamic_cast<TRuntimeButton*>(TSceneHost::FindDisplayObjectOf(look));
    ASSERT_NE(button, nullptr);
    // A button counts as highlighted while its current picture is its active picture.
    const auto highlighted = [&] { return button->GetCurrentPicture() == &button->GetActivePicture(); };
    RunOnce({{105, kLook, {}, 1}});
    EXPECT_TRUE(highlighted());
    // 105 with 0 keeps the highlight on the active command; only after 45 makes Walk active does
    // it remove Look's highlight.
    RunOnce({{105, kLook, {}, 0}});
    EXPECT_TRUE(highlighted()) << "the active command keeps its highlight";
    RunOnce({{45, {eButtons, "Walk"}}, {105, kLook, {}, 0}});
    EXPECT_FALSE(highlighted());
}

} // namespace

namespace {

TEST_F(GameCommands, MenuSavegamePartsEndOrGoOnAsTheySay)
{
    ScopedLogCapture log;  // no menu slot is selected: nothing is written or loaded
    // 146 with 1 and last number 0 ends the action before part 49, with its index put back to 0.
    TActiveAction* ends = RunOnce({{146, {}, {}, 1, 0}, {49, {}, {}, 4, 4}});
    EXPECT_TRUE(ends->IsStopped());
    EXPECT_EQ(Index(*ends), 0) << "the index is restored";
    EXPECT_NE(game.GetPoint(XN_GameScrollToPoint), wxPoint(4, 4)) << "an action saved without itself ends";
    // With last number 1 the action goes on to the wait at index 1.
    TActiveAction* goesOn = RunOnce({{146, {}, {}, 1, 1}, {30, {}, {}, 10, 1}});
    EXPECT_FALSE(goesOn->IsStopped());
    EXPECT_EQ(Index(*goesOn), 1);
    // 146 with no numbers requests a load and stops the action before part 49; the request stays
    // pending until the next frame carries it out.
    TActiveAction* loads = RunOnce({{146}, {49, {}, {}, 5, 5}});
    EXPECT_TRUE(loads->IsStopped());
    EXPECT_TRUE(Engine().HasRequestedSaveGameLoad()) << "carried out after the action pass";
    EXPECT_NE(game.GetPoint(XN_GameScrollToPoint), wxPoint(5, 5));
    harness.Frame();
    EXPECT_FALSE(Engine().HasRequestedSaveGameLoad());
}

TEST_F(GameCommands, SkipTextMovesTheCurrentTextOn)
{
    RunOnce({{23, kSpeech}});
    ASSERT_TRUE(Engine().IsTextActive(Speech()));
    // 107 moves the current spoken text on in one call, so Speech is no longer active.
    RunOnce({{107}});
    EXPECT_FALSE(Engine().IsTextActive(Speech()));
}

} // namespace
