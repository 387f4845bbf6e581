// The debug console driven through the engine's keys in a running generated game: keys and history,
// the command language, completion and help, and the pixels it draws.
#include "ScopedLogCapture.h"
#include "ScopedTempDir.h"
#include "engine/shell/EngineHarness.h"

#include "data/files/GameXMLNames.h"
#include "data/files/TComposedFileRegistry.h"
#include "data/files/TMemoryBuffer.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/model/TFieldListener.h"
#include "data/model/TObjectList.h"
#include "engine/action/TActionList.h"
#include "engine/scene/TSceneRuntime.h"
#include "engine/scene/TraceFlags.h"
#include "engine/shell/PlayerStartup.h"
#include "script/console/TDebugConsole.h"
#include "script/lua/TLuaHost.h"

#include <wx/ffile.h>
#include <wx/log.h>

#include <cstdio>

using enginetest::EngineHarness;

namespace {

// Key codes sent through the harness. kLeftCtrl and kLeftAlt are modifier bits, passed as the
// second argument of Key.
constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kReturn = 13;
constexpr int kEscape = 27;
constexpr int kDelete = 127;
constexpr int kUp = 273;
constexpr int kDown = 274;
constexpr int kRight = 275;
constexpr int kLeft = 276;
constexpr int kHome = 278;
constexpr int kEnd = 279;
constexpr int kPageUp = 280;
constexpr int kLeftCtrl = 0x40;
constexpr int kLeftAlt = 0x100;

// The generated game plus what the console works on: a value, a condition, an item, a character
// with a blank in its name and a third scene whose name sorts first only without regard to case.
enginetest::EngineGameRecipe ConsoleRecipe(bool withFonts = true)
{
    enginetest::EngineGameRecipe recipe;
    // object is reused: each CreateObject or FindObjectByName call rebinds it to the next object
    // being built or changed.
    recipe.extend = [withFonts](TBrelloquinGame& game, const TBrelloquinObject& gameObject) {
        TBrelloquinObject object;
        TBrelloquinObject hall;
        game.FindObjectByName("Hall", eScenes, hall);
        // The value Money and the condition Lit are created under the scene Hall.
        game.CreateObject(object, eValues, hall, XN_SceneValues);
        object.SetName("Money");
        game.CreateObject(object, eConditions, hall, XN_SceneConditions);
        object.SetName("Lit");
        object.SetBool(XN_ConditionIsVariable, true, false);
        game.FindObjectByName("Chest", eObjects, object);
        // Chest becomes an item, which is why ADD ITEM offers it and accepts it.
        object.SetBool(XN_ObjectIsItem, true, false);
        game.FindObjectByName("Sidekick", eCharacters, object);
        // Renaming Sidekick to "Old Man" puts a blank in a name, so quoting can be tested.
        object.SetName("Old Man");
        TBrelloquinObject attic;
        game.CreateObject(attic, eScenes, gameObject, XN_GameSceneLinks);
        // The lowercase name is why scene completion lists attic before Cellar and Hall.
        attic.SetName("attic");
        // Window lies in attic, not in Hall, so "SET CHARACTERTOSCENEOBJECT Hero Hall Window"
        // finds no object.
        game.CreateObject(object, eObjects, attic, XN_SceneObjects);
        object.SetName("Window");
        // The game without fonts drops the Main font when it is present.
        if (!withFonts && game.FindObjectByName("Main", eFonts, object))
            game.DeleteObject(object);
    };
    return recipe;
}

class DebugConsoleTest : public ::testing::Test
{
protected:
    void Start(bool withFonts = true)
    {
        ASSERT_TRUE(fHarness.Start(ConsoleRecipe(withFonts)));
        fHarness.StartNewGame();
        // The console is installed as the service the harness keys reach. UpdateLayout runs after
        // the game starts, and the row and page counts checked in the tests come from the window
        // the game opened.
        TConsoleService::Install(&fConsole);
        fConsole.UpdateLayout();
    }
    // TraceFlags is a global that the TRACE commands change, so each test starts from 0 and leaves
    // 0 behind.
    void SetUp() override { TraceFlags = 0; }
    void TearDown() override
    {
        // fConsole dies with the fixture, so it is uninstalled first.
        TConsoleService::Install(nullptr);
        TraceFlags = 0;
    }

    void Key(int keyCode, int modifiers = 0) { fHarness.Key(0, keyCode, modifiers); }
    void Type(const wxString& text)
    {
        for (wxUniChar c : text)
        {
            // Each character goes as both character and key code. Characters at 128 and above are
            // sent with key code 0, so only the character carries them.
            const int code = static_cast<int>(c.GetValue());
            fHarness.Key(static_cast<uint16_t>(code), code < 128 ? code : 0);
        }
    }
    // Closes the console and opens it again: a fresh line and the verb list.
    void Reopen()
    {
        // Escape hides the list and Tab then closes the console, because Tab with a list shown
        // would accept the selected entry instead.
        if (fConsole.IsOpen())
        {
            Key(kEscape);
            Key(kTab);
        }
        Key(kTab);
        ASSERT_TRUE(fConsole.IsOpen());
    }
    void Open()
    {
        // An open console is left as it is, so the current line is kept.
        if (!fConsole.IsOpen())
            Key(kTab);
        ASSERT_TRUE(fConsole.IsOpen());
    }
    // Types the line and runs it (a list still shown is hidden first, so Return runs the line).
    wxArrayString Run(const wxString& line)
    {
        Open();
        Type(line);
        if (!fConsole.GetShownCandidates().empty())
            Key(kEscape);
        Key(kReturn);
        // The lines the command wrote to the output area.
        return fConsole.GetOutputLines();
    }
    wxString Reply(const wxString& line)
    {
        const wxArrayString lines = Run(line);
        // "(none)" stands for a command that wrote nothing. Lines are joined with '|', and '\0' as
        // wxJoin's escape character turns escaping off.
        return lines.empty() ? wxString("(none)") : wxJoin(lines, '|', '\0');
    }
    wxArrayString Shown() const { return fConsole.GetShownCandidates(); }

    EngineHarness fHarness;
    TDebugConsole fConsole;
};

wxArrayString Words(std::initializer_list<const char*> words)
{
    wxArrayString out;
    for (const char* word : words)
        out.Add(word);
    return out;
}

} // namespace

// --- The parser -------------------------------------------------------------------------------

struct ParseCase
{
    // Expected verb, object, switch word, trace-kind bits, three arguments, value text, and
    // whether words were left over.
    const char* line;
    int verb, object, switchWord, trace;
    const char* arg0;
    const char* arg1;
    const char* arg2;
    const char* value;
    bool extra;
};
// Verbs and objects match without regard to case, and runs of blanks are skipped. A quote inside a
// quoted argument stays in it, and an unclosed quote takes the rest of the line. TRUE is a switch
// but ON is not after CONDITION. The trace bits are ALL 7, PICTURE 4 and ACTION 2. EXEC keeps the
// rest verbatim, trailing blanks included. Words beyond what an object takes set the extra flag.
const ParseCase kParseCases[] = {
    {"", TDebugConsole::eNoVerb, 0, 0, 0, "", "", "", "", false},
    {"help me", TDebugConsole::eHelp, 0, 0, 0, "", "", "", "", true},
    {"FOO", TDebugConsole::eNoVerb, 0, 0, 0, "", "", "", "", false},
    {"FOO bar", TDebugConsole::eNoVerb, 0, 0, 0, "", "", "", "", true},
    {"  set   value  Money   5 ", TDebugConsole::eSet, TDebugConsole::eValue, 0, 0, "Money", "", "", "5", false},
    {"SET CHARACTERTOSCENE \"Old Man\" Cellar", TDebugConsole::eSet, TDebugConsole::eCharacterToScene, 0, 0,
     "Old Man", "Cellar", "", "", false},
    {"SET CHARACTERTOSCENEOBJECT \"A \"B\"C\" Hall Door", TDebugConsole::eSet,
     TDebugConsole::eCharacterToSceneObject, 0, 0, "A \"B\"C", "Hall", "Door", "", false},
    {"SET OUTFIT \"no end", TDebugConsole::eSet, TDebugConsole::eOutfit, 0, 0, "no end", "", "", "", false},
    {"SET CONDITION Lit true", TDebugConsole::eSet, TDebugConsole::eCondition, TDebugConsole::eSwitchOn, 0, "Lit",
     "", "", "", false},
    {"SET CONDITION Lit on", TDebugConsole::eSet, TDebugConsole::eCondition, 0, 0, "Lit", "", "", "", false},
    {"SET TRACE all OFF", TDebugConsole::eSet, TDebugConsole::eTrace, TDebugConsole::eSwitchOff, 7, "", "", "", "",
     false},
    {"SET TRACE PICTURE ON x", TDebugConsole::eSet, TDebugConsole::eTrace, TDebugConsole::eSwitchOn, 4, "", "", "",
     "", true},
    {"CLEAR TRACE ACTION", TDebugConsole::eClear, TDebugConsole::eTrace, 0, 2, "", "", "", "", false},
    {"CHANGE SCENE Hall Door", TDebugConsole::eChange, TDebugConsole::eScene, 0, 0, "Hall", "Door", "", "", false},
    {"SHOW SCENE Hall Door", TDebugConsole::eShow, TDebugConsole::eScene, 0, 0, "Hall", "", "", "", true},
    {"SHOW TEXTURES ON", TDebugConsole::eShow, TDebugConsole::eTextures, TDebugConsole::eSwitchOn, 0, "", "", "", "",
     false},
    {"PRINT TEXTURES ON", TDebugConsole::ePrint, TDebugConsole::eTextures, 0, 0, "", "", "", "", true},
    {"SET CONSOLEBGCOLOR 00ff00", TDebugConsole::eSet, TDebugConsole::eConsoleBgColor, 0, 0, "", "", "", "00ff00",
     false},
    {"EXEC  x = \"a b\"  ", TDebugConsole::eExec, 0, 0, 0, "", "", "", "x = \"a b\"  ", false},
    {"SET NOTHING a b", TDebugConsole::eSet, 0, 0, 0, "", "", "", "", true},
    {"REMOVE ACTION 12", TDebugConsole::eRemove, TDebugConsole::eAction, 0, 0, "12", "", "", "", false},
};

TEST_F(DebugConsoleTest, ParsesLinesIntoVerbObjectSwitchesAndArguments)
{
    Start();
    Open();
    for (const ParseCase& c : kParseCases)
    {
        SCOPED_TRACE(c.line);
        // As the editing cases show, the first Escape hides the list and the second clears the
        // line.
        Key(kEscape);
        Key(kEscape);
        Type(c.line);
        const wxString typed = fConsole.GetInputLine();
        fConsole.ParseVerb();
        // ParseVerb must leave the typed line unchanged.
        EXPECT_EQ(fConsole.GetInputLine(), typed);
        EXPECT_EQ(fConsole.GetVerb(), c.verb);
        EXPECT_EQ(fConsole.GetObject(), c.object);
        EXPECT_EQ(fConsole.GetSwitch(), c.switchWord);
        EXPECT_EQ(fConsole.GetTraceKind(), c.trace);
        EXPECT_EQ(fConsole.GetArgument(0), c.arg0);
        EXPECT_EQ(fConsole.GetArgument(1), c.arg1);
        EXPECT_EQ(fConsole.GetArgument(2), c.arg2);
        EXPECT_EQ(fConsole.GetValueText(), c.value);
        EXPECT_EQ(fConsole.HasExtraWords(), c.extra);
    }
}

// --- Keys ---------------------------------------------------------------------------------------

TEST_F(DebugConsoleTest, TabOpensWithTheVerbsAndClosesWithoutAList)
{
    Start();
    Key(kTab);
    ASSERT_TRUE(fConsole.IsOpen());
    // The verbs appear in alphabetical order.
    EXPECT_EQ(Shown(), Words({"ADD", "CHANGE", "CLEAR", "EXEC", "HELP", "PRINT", "REMOVE", "SET", "SHOW"}));
    // Tab with the list shown takes the selected verb.
    Key(kTab);
    EXPECT_EQ(fConsole.GetInputLine(), "ADD");
    EXPECT_TRUE(Shown().empty());
    // With no list shown, Tab closes the console.
    Key(kTab);
    EXPECT_FALSE(fConsole.IsOpen());
    // Closed, other keys go on to the game.
    Type("a");
    EXPECT_FALSE(fConsole.IsOpen());
}

TEST_F(DebugConsoleTest, TabPassesThroughInAPackedGame)
{
    Start();
    ScopedTempDir dir;
    TComposedFile container;
    // A container with one one-byte entry is written and opened as the main composed file.
    container.Reset(-1, kComposedMain);
    TMemoryBuffer buffer;
    buffer.Append("x", 1);
    wxString entry;
    container.AddBuffer(buffer, wxFileName("x.txt"), entry, 0);
    ASSERT_TRUE(container.Write(dir.File("Game.brq"), "KEY"));
    ASSERT_TRUE(TComposedFileRegistry::OpenMainComposedFile(dir.File("Game.brq"), "KEY"));
    // While a main composed file is open, HandleKey does not take Tab and the console stays shut.
    // Once all composed files are closed, Tab opens it again.
    EXPECT_FALSE(fConsole.HandleKey(0, kTab, 0));
    EXPECT_FALSE(fConsole.IsOpen());
    TComposedFileRegistry::CloseAllComposedFiles();
    EXPECT_TRUE(fConsole.HandleKey(0, kTab, 0));
    EXPECT_TRUE(fConsole.IsOpen());
}

TEST_F(DebugConsoleTest, KeyReleaseIsTakenWithoutEffect)
{
    Start();
    Open();
    Type("SE");
    // Key releases, whether of a character or of Tab, leave the line, the open state and the list
    // unchanged.
    fHarness.KeyUp('x', 'x');
    fHarness.KeyUp(0, kTab);
    EXPECT_TRUE(fConsole.IsOpen());
    EXPECT_EQ(fConsole.GetInputLine(), "SE");
    EXPECT_EQ(Shown(), Words({"SET"}));
}

// Editing and list keys after a typed line: the line, the cursor, how many entries the list shows
// and which row is selected.
struct EditKeysCase
{
    // Typed text, the keys pressed after it, the expected line, the cursor, the number of entries
    // shown, and the selected row.
    const char* typed;
    std::initializer_list<int> keys;
    const char* line;
    int cursor, shown, selected;
};
// Backspace at position 0 and Delete at the end change nothing. Left stops at 0 and Right at the
// end. Emptying the line shows all nine verbs. With SET and SHOW shown, a second Down stays on row
// 1 and Up stays on row 0. One Escape hides the list; a second clears the line.
const EditKeysCase kEditKeys[] = {
    {"SET", {kLeft, kLeft, kBackspace}, "ET", 0, 0, 0},
    {"SET", {kHome, kDelete}, "ET", 0, 9, 0},
    {"SET", {kHome, kBackspace}, "SET", 0, 0, 0},
    {"SET", {kDelete}, "SET", 3, 0, 0},
    {"SET", {kLeft, kLeft, kLeft, kLeft}, "SET", 0, 0, 0},
    {"SET", {kLeft, kRight, kRight}, "SET", 3, 0, 0},
    {"SET", {kHome, kEnd}, "SET", 3, 0, 0},
    {"SH", {kBackspace}, "S", 1, 2, 0},
    {"S", {kBackspace}, "", 0, 9, 0},
    {"S", {kDown}, "S", 1, 2, 1},
    {"S", {kDown, kDown}, "S", 1, 2, 1},
    {"S", {kDown, kUp}, "S", 1, 2, 0},
    {"S", {kUp}, "S", 1, 2, 0},
    {"S", {kEscape}, "S", 1, 0, 0},
    {"S", {kEscape, kEscape}, "", 0, 0, 0},
};

TEST_F(DebugConsoleTest, EditingKeysMoveTheCursorAndTheListFollows)
{
    Start();
    for (const EditKeysCase& c : kEditKeys)
    {
        SCOPED_TRACE(c.typed + wxString::Format(" after %zu keys", c.keys.size()));
        // Each case starts on a fresh line with the verb list shown.
        Reopen();
        Type(c.typed);
        for (int key : c.keys)
            Key(key);
        EXPECT_EQ(fConsole.GetInputLine(), c.line);
        EXPECT_EQ(fConsole.GetCursor(), c.cursor);
        EXPECT_EQ(static_cast<int>(Shown().size()), c.shown);
        EXPECT_EQ(fConsole.GetSelectedRow(), c.selected);
    }
}

TEST_F(DebugConsoleTest, HistoryKeepsTwentyFiveLines)
{
    Start();
    // Twenty-six lines are run, so the oldest, "HELP 0", is dropped: 25 remain, from "HELP 1" to
    // "HELP 25".
    for (int i = 0; i < 26; ++i)
        Run(wxString::Format("HELP %d", i));
    ASSERT_EQ(fConsole.GetHistory().size(), 25u);
    EXPECT_EQ(fConsole.GetHistory()[0], "HELP 1");
    EXPECT_EQ(fConsole.GetHistory()[24], "HELP 25");
}

TEST_F(DebugConsoleTest, HistoryRecallsFromTheOldestEntryOn)
{
    Start();
    for (const char* line : {"A", "B", "C"})
        Run(line);
    wxArrayString recalled;
    for (int i = 0; i < 4; ++i)
    {
        // Alt+Up recalls the newest line first: C, B, A, then C again. The cursor sits after the
        // one letter each time.
        Key(kUp, kLeftAlt);
        recalled.Add(fConsole.GetInputLine());
        EXPECT_EQ(fConsole.GetCursor(), 1);
    }
    EXPECT_EQ(recalled, Words({"C", "B", "A", "C"}));
    Key(kReturn);
    // After Return runs the recalled C, Alt+Down gives B.
    Key(kDown, kLeftAlt);
    EXPECT_EQ(fConsole.GetInputLine(), "B");
}

TEST_F(DebugConsoleTest, CtrlEndShowsTheLastPageAndPageUpTheOneBefore)
{
    Start();
    Run("HELP");
    fHarness.Frame();
    // 480 - 10 - 20 leaves 22 lines a page: 48 lines are three pages.
    Key(kEnd, kLeftCtrl);
    fHarness.Frame();
    // Pages count from 0, so the last of three pages is 2.
    EXPECT_EQ(fConsole.GetOutputPage(), 2);
    Key(kPageUp);
    fHarness.Frame();
    EXPECT_EQ(fConsole.GetOutputPage(), 1);
}

TEST_F(DebugConsoleTest, TinyWindowStillPagesOneLineAndListsOneRow)
{
    enginetest::EngineGameRecipe recipe = ConsoleRecipe();
    // A window 25 pixels high.
    recipe.resolution = wxPoint(640, 25);
    ASSERT_TRUE(fHarness.Start(recipe));
    fHarness.StartNewGame();
    TConsoleService::Install(&fConsole);
    fConsole.UpdateLayout();
    // The list still gets one row.
    EXPECT_EQ(fConsole.GetMaxRows(), 1);
    Run("HELP");
    Key(kEnd, kLeftCtrl);
    fHarness.Frame();
    // One line per page turns the 48 help lines into pages 0 to 47.
    EXPECT_EQ(fConsole.GetOutputPage(), 47);
    Key(kEscape);
    Type("S");
    ASSERT_EQ(Shown().size(), 2u);
    Key(kDown);
    // With a single row, Down leaves the selected row at 0 although two entries are shown.
    EXPECT_EQ(fConsole.GetSelectedRow(), 0);
}

// --- Commands -----------------------------------------------------------------------------------

struct CommandCase
{
    const char* line;
    const char* reply;
};
// Rows run in order on one game, so later rows see the changes made by earlier ones; the second
// ADD ITEM Chest finds it already present. Object names match with case, so "money" is not found.
// Values must be whole numbers within range. Repeating a value replies "Not Changed". CONSOLEALPHA
// takes 10 but not 5 or 101. REMOVE NOTHING writes nothing, while CLEAR NOTHING replies with an
// error.
const CommandCase kCommandCases[] = {
    {"", "Invalid Command"},
    {"FOO", "Invalid Command"},
    {"FOO bar", "Too Many Arguments"},
    {"HELP ME", "Too Many Arguments"},
    {"SET VALUE money 5", "Object money Not Found"},
    {"SET VALUE Money 5x", "Invalid Command Value"},
    {"SET VALUE Money 99999999999", "Invalid Command Value"},
    {"SET VALUE Money 7", "Value Changed"},
    {"SET VALUE Money 7", "Value Not Changed"},
    {"SET CONDITION Lit", "Invalid Command Argument"},
    {"SET CONDITION Dark TRUE", "Object Dark Not Found"},
    {"SET CONDITION Lit TRUE", "Condition Changed"},
    {"SET CONDITION Lit true", "Condition Not Changed"},
    {"SET CONSOLEALPHA 5", "Invalid Command Value"},
    {"SET CONSOLEALPHA 101", "Invalid Command Value"},
    {"SET CONSOLEALPHA 10", "(none)"},
    {"SET CONSOLEFONT 2", "Invalid Command Value"},
    {"SET CONSOLEFONT 1", "(none)"},
    {"SET CONSOLEBGCOLOR nocolour", "Invalid Command Value"},
    {"SET CONSOLETEXTWRAP", "Invalid Command Argument"},
    {"SET TRACE ACTION", "Invalid Command Argument"},
    {"SET TRACE NOTHING ON", "Invalid Command Argument"},
    {"SET NOTHING", "Invalid Command Argument"},
    {"SHOW TEXTURES", "Invalid Command Value"},
    {"SHOW NOTHING", "Invalid Command Argument"},
    {"SHOW SCENE Nowhere", "Object Nowhere Not Found"},
    {"CHANGE SCENE attic Door", "Object Door Not Found"},
    {"CHANGE SCENE Nowhere", "Object Nowhere Not Found"},
    {"CHANGE NOTHING", "Invalid Command Argument"},
    {"CHANGE CHARACTER Nobody", "Object Nobody Not Found"},
    {"SET CHARACTERTOSCENE \"Old Man\" Nowhere", "Object Nowhere Not Found"},
    {"SET CHARACTERTOSCENE \"Old Man\" Cellar", "Character Set To Object"},
    {"SET CHARACTERTOSCENEOBJECT Hero Hall Window", "Object Window Not Found"},
    {"SET CHARACTERTOOBJECT Hero Chest", "Character Set To Object"},
    {"SET CHARACTERTOOBJECT Nobody Nothing", "Object Nobody Not Found"},
    {"SET CHARACTERTOOBJECT Hero Nothing", "Object Nothing Not Found"},
    {"SET CHARACTERTOSCENEOBJECT Nobody Hall Door", "Object Nobody Not Found"},
    {"SET CHARACTERTOSCENEOBJECT Hero Nowhere Door", "Object Nowhere Not Found"},
    {"SET CHARACTERTOSCENEOBJECT Hero Hall Door", "Character Set To Object"},
    {"SET OUTFIT Hero Nothing", "Object Nothing Not Found"},
    {"ADD ITEM Door", "Object Door Not Found"},
    {"ADD ITEM Chest", "Item Added"},
    {"ADD ITEM Chest", "Item Already Exists"},
    {"REMOVE ITEM Chest", "Item Removed"},
    {"REMOVE ITEM Chest", "Item Does Not Exist"},
    {"REMOVE ACTION Nothing", "Object Nothing Not Found"},
    {"REMOVE ANIMATION 99999", "Object 99999 Not Found"},
    {"REMOVE NOTHING", "(none)"},
    {"CLEAR NOTHING", "Invalid Command Argument"},
    {"CLEAR TRACE", "Invalid Command Argument"},
    {"PRINT NOTHING", "Invalid Command Argument"},
    {"EXEC x = 1", "Success Executing Script"},
};

TEST_F(DebugConsoleTest, CommandsAnswerWithTheirReplies)
{
    Start();
    // EXEC needs the Lua host, which is started on the harness game and closed at the end.
    ASSERT_TRUE(TLuaHost::Init(&fHarness.Game(), false));
    for (const CommandCase& c : kCommandCases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Reply(c.line), c.reply);
    }
    // After all rows, Money holds 7, alpha 10 reads back as 0.1, and Lit is true.
    EXPECT_EQ(fHarness.Find(eValues, "Money").GetInt(XN_ValueInt), 7);
    EXPECT_FLOAT_EQ(fConsole.GetConsoleAlpha(), 0.1f);
    EXPECT_TRUE(fHarness.Find(eConditions, "Lit").GetBool(XN_ConditionValue));
    TLuaHost::Close();
}

TEST_F(DebugConsoleTest, ExecReportsScriptErrorsInTheOutput)
{
    Start();
    ASSERT_TRUE(TLuaHost::Init(&fHarness.Game(), false));
    // A Lua error is reported in the output: the first line starts with the failure text, and the
    // error message appears somewhere in the lines.
    const wxArrayString lines = Run("EXEC error('broken')");
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines[0].StartsWith("Script Execution Failed:")) << lines[0];
    EXPECT_NE(wxJoin(lines, ' ').Find("broken"), wxNOT_FOUND);
    TLuaHost::Close();
    // Without a Lua state the command fails the same way.
    EXPECT_TRUE(Reply("EXEC x = 1").StartsWith("Script Execution Failed:"));
}

TEST_F(DebugConsoleTest, ColoursByNameOrRgbHexadecimal)
{
    Start();
    // Names and six-digit RGB hex give a value with red in the lowest byte, so BLUE and 0000FF
    // both give 0xFF0000. "0x123456" is read with its prefix and its bytes come out reversed as
    // 0x563412. "-1" gives 0xFFFFFF.
    const std::pair<const char*, int> cases[] = {
        {"green", 0x00FF00}, {"00FF00", 0x00FF00}, {"BLUE", 0xFF0000}, {"0000FF", 0xFF0000},
        {"0x123456", 0x563412}, {"-1", 0xFFFFFF},
    };
    for (const auto& [word, colour] : cases)
    {
        SCOPED_TRACE(word);
        // The background of the output area and that of the command strip take the same colour
        // words.
        EXPECT_EQ(Reply(wxString("SET CONSOLEBGCOLOR ") + word), "(none)");
        EXPECT_EQ(fConsole.GetBackgroundColour(), colour);
        EXPECT_EQ(Reply(wxString("SET CONSOLECOMMANDBGCOLOR ") + word), "(none)");
        EXPECT_EQ(fConsole.GetCommandBackgroundColour(), colour);
    }
}

TEST_F(DebugConsoleTest, ValueChangeTellsObserversOnlyWhenItChanges)
{
    Start();
    struct TCounter : TFieldListener
    {
        void OnFieldChanged(int, int, const TBrelloquinObject*) override { ++count; }
        int count = 0;
    } counter;
    const TBrelloquinObject money = fHarness.Find(eValues, "Money");
    // The observer counts field changes on Money. Setting 5 twice notifies it only once.
    money.AddObserver(&counter, 1);
    EXPECT_EQ(Reply("SET VALUE Money 5"), "Value Changed");
    EXPECT_EQ(Reply("SET VALUE Money 5"), "Value Not Changed");
    EXPECT_EQ(counter.count, 1);
    money.RemoveObserver(&counter);
}

TEST_F(DebugConsoleTest, TraceBitsFollowSetAndClear)
{
    Start();
    // ALL sets 7. Clearing ACTION leaves 5, and SET with OFF clears ANIMATION, leaving 4; both
    // clears reply "Trace Cleared".
    EXPECT_EQ(Reply("SET TRACE ALL ON"), "Trace Added");
    EXPECT_EQ(TraceFlags, 7);
    EXPECT_EQ(Reply("CLEAR TRACE ACTION"), "Trace Cleared");
    EXPECT_EQ(TraceFlags, 5);
    EXPECT_EQ(Reply("SET TRACE ANIMATION OFF"), "Trace Cleared");
    EXPECT_EQ(TraceFlags, 4);
}

TEST_F(DebugConsoleTest, CharactersAndScenesChangeThroughTheEngine)
{
    Start();
    // SET CURRENTCHARACTER and CHANGE CHARACTER both change the engine's current character. The
    // quotes make "Old Man" one argument.
    EXPECT_EQ(Reply("SET CURRENTCHARACTER \"Old Man\""), "Current Character Changed");
    ASSERT_NE(fHarness.Engine().GetCurrentCharacter(), nullptr);
    EXPECT_TRUE(*fHarness.Engine().GetCurrentCharacter() == fHarness.Find(eCharacters, "Old Man"));
    EXPECT_EQ(Reply("CHANGE CHARACTER Hero"), "Current Character Changed");
    EXPECT_TRUE(*fHarness.Engine().GetCurrentCharacter() == fHarness.Find(eCharacters, "Hero"));
    // SHOW SCENE and CHANGE SCENE switch the engine's scene without writing any output.
    EXPECT_EQ(Reply("SHOW SCENE Cellar"), "(none)");
    EXPECT_EQ(fHarness.Engine().GetScene()->GetSceneObject().GetName(), "Cellar");
    EXPECT_EQ(Reply("CHANGE SCENE Hall Chest"), "(none)");
    EXPECT_EQ(fHarness.Engine().GetScene()->GetSceneObject().GetName(), "Hall");
}

TEST_F(DebugConsoleTest, RemoveActionByIdStopsThatRunningAction)
{
    Start();
    const TBrelloquinObject action = fHarness.Find(eActions, "Open Door");
    TActiveAction* running = TActionList::Get().StartAction(action);
    ASSERT_NE(running, nullptr);
    // The running action's fObjectId is given as the number, and the console stops that action.
    EXPECT_EQ(Reply(wxString::Format("REMOVE ACTION %d", running->GetId().fObjectId)), "Action Removed");
    EXPECT_TRUE(running->IsStopped());
}

TEST_F(DebugConsoleTest, PrintAndClearLogWorkThroughTheLogStream)
{
    Start();
    ScopedTempDir dir;
    const wxFileName path(dir.Path(), "messages.log");
    FILE* file = std::fopen(path.GetFullPath().fn_str(), "w");
    ASSERT_NE(file, nullptr);
    // Warnings go through wxLogStderr into the temporary file. SetMessageLog gives the console the
    // file's path and a function that clears the stream.
    wxLogStderr fileLog(file);
    fConsole.SetMessageLog(path, [file] { return ClearLogStream(file); });
    wxLog* previous = wxLog::SetActiveTarget(&fileLog);
    wxLogWarning("first warning");
    wxLogWarning("second warning");
    // The flush puts both warnings into the file before PRINT LOG reads it by path.
    std::fflush(file);
    // The verb works in lowercase too.
    const wxArrayString printed = Run("print log");
    EXPECT_EQ(Reply("CLEAR LOG"), "Log Cleared");
    wxLogWarning("after clearing");
    std::fflush(file);
    // The earlier log target is restored before the checks, so assertion failures do not end up in
    // the file.
    wxLog::SetActiveTarget(previous);

    // Header, the two warnings, then the closing line.
    ASSERT_EQ(printed.size(), 4u);
    EXPECT_EQ(printed[0], "Log Output:");
    EXPECT_NE(printed[1].Find("first warning"), wxNOT_FOUND);
    EXPECT_EQ(printed[3], "End Of Log");
    wxString text;
    {
        wxFFile read(path.GetFullPath(), "rb");
        ASSERT_TRUE(read.ReadAll(&text, wxConvUTF8));
    }
    // After clearing, the file holds no zero characters and none of the old warnings, while a
    // warning logged later is there.
    EXPECT_EQ(text.Find(wxUniChar(0)), wxNOT_FOUND);
    EXPECT_EQ(text.Find("first warning"), wxNOT_FOUND);
    EXPECT_NE(text.Find("after clearing"), wxNOT_FOUND);
    std::fclose(file);

    // A path inside a folder that does not exist, and a clear function that always fails.
    fConsole.SetMessageLog(wxFileName(dir.Path() + "/missing/messages.log"), [] { return false; });
    EXPECT_EQ(Reply("PRINT LOG"), "Failed To Open Log");
    EXPECT_EQ(Reply("CLEAR LOG"), "Failed To Clear Log");
}

// --- Completion and help ------------------------------------------------------------------------

struct CompletionCase
{
    const char* typed;
    std::initializer_list<const char*> shown;
};

TEST_F(DebugConsoleTest, CompletionOffersTheWordsOfEachToken)
{
    Start();
    // Candidates are the words that can stand at the token being typed. An exact verb such as SET
    // gets none, and leading blanks are skipped. Scenes sort without regard to case. Hall's
    // objects follow a Hall argument. Colours match by prefix. Only Chest is offered as an item.
    // After the quoted "Old Man" and Cellar, Cellar's object is offered. HELP and CONSOLEFONT
    // offer nothing.
    const CompletionCase cases[] = {
        {"S", {"SET", "SHOW"}},
        {"SE", {"SET"}},
        {"SET", {}},
        {"  CH", {"CHANGE"}},
        {"X", {}},
        {"CHANGE SCENE ", {"attic", "Cellar", "Hall"}},
        {"CHANGE SCENE Hall ", {"Chest", "Door", "HeroStart"}},
        {"CHANGE CHARACTER ", {"Hero", "Old Man"}},
        {"SET CONSOLEFONT ", {}},
        {"SET CONSOLEALPHA ", {"0", "20", "40", "60", "80", "100"}},
        {"SET CONSOLEBGCOLOR DARK", {"DARKBLUE", "DARKGREEN", "DARKRED"}},
        {"SET TRACE ", {"ACTION", "ANIMATION"}},
        {"CLEAR TRACE ", {"ACTION", "ANIMATION"}},
        {"SET CONDITION Lit ", {"FALSE", "TRUE"}},
        {"ADD ITEM ", {"Chest"}},
        {"SET CHARACTERTOSCENEOBJECT \"Old Man\" Cellar ", {"SidekickStart"}},
        {"CLEAR ", {"LOG", "TRACE"}},
        {"HELP ", {}},
    };
    for (const CompletionCase& c : cases)
    {
        SCOPED_TRACE(c.typed);
        Reopen();
        Type(c.typed);
        EXPECT_EQ(Shown(), Words(c.shown));
    }
}

TEST_F(DebugConsoleTest, AcceptingQuotesNamesWithBlanksAndKeepsTheRest)
{
    Start();
    Reopen();
    Type("CHANGE CHARACTER O");
    ASSERT_EQ(Shown(), Words({"Old Man"}));
    // Return with one candidate accepts it, quoting the name because it holds a blank, and moves
    // the cursor to the end of the line.
    Key(kReturn);
    EXPECT_EQ(fConsole.GetInputLine(), "CHANGE CHARACTER \"Old Man\"");
    EXPECT_EQ(fConsole.GetCursor(), static_cast<int>(fConsole.GetInputLine().length()));
    // With no list shown, Escape clears the line.
    Key(kEscape);
    Type("SET OUTFIT \"Old Man\" ");
    // The quoted name is read as one argument, so the outfit token still gets its single
    // candidate.
    EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(DebugConsoleTest, ViewerLimitsTheVerbsAndObjects)
{
    Start();
    Run("SHOW TEXTURES ON");
    // With the texture viewer shown, only SHOW is offered, and after SHOW only the two viewers.
    EXPECT_EQ(fConsole.GetViewer(), TDebugConsole::eTextureViewer);
    Reopen();
    EXPECT_EQ(Shown(), Words({"SHOW"}));
    Type("SHOW ");
    EXPECT_EQ(Shown(), Words({"ANIMATIONDETAILS", "TEXTURES"}));
    fHarness.Frame();
    Reopen();
    Run("SHOW TEXTURES OFF");
    EXPECT_EQ(fConsole.GetViewer(), TDebugConsole::eOutputViewer);
}

TEST_F(DebugConsoleTest, HelpHasFortyEightLines)
{
    Start();
    const wxArrayString help = Run("HELP");
    // The first help line is followed by a blank line, and the last line is blank as well.
    ASSERT_EQ(help.size(), 48u);
    EXPECT_EQ(help[0], "ADD ITEM item");
    EXPECT_EQ(help[1], "");
    EXPECT_EQ(help[47], "");
}

// --- Drawing ------------------------------------------------------------------------------------

GLPixel Blend(const GLPixel& over, float alpha, const GLPixel& under)
{
    // Each channel is mixed by alpha and rounded by adding 0.5 before truncating: 255 at 0.6 over
    // 100 is 153 + 40 = 193.
    const auto mix = [alpha](int a, int b) { return static_cast<int>(a * alpha + b * (1.0f - alpha) + 0.5f); };
    return GLPixel{mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b)};
}

TEST_F(DebugConsoleTest, DrawsTheCommandStripAndTheOutputAreaOverTheScene)
{
    Start();
    fHarness.Frame();
    // The same two points are sampled before the console draws and after.
    const GLPixel scene = fHarness.PixelAt(300, 15);
    const GLPixel sceneBelow = fHarness.PixelAt(600, 100);
    Run("HELP");
    fHarness.Frame();
    const GLPixel strip = fHarness.PixelAt(300, 15);
    const GLPixel output = fHarness.PixelAt(600, 100);
    // The command strip at y 15 is 0xA0 blue at 0.7 over the scene. The output area is full blue
    // at 0.6, each channel within 2.
    EXPECT_TRUE(strip.Near(Blend(GLPixel{0, 0, 0xA0}, 0.7f, scene), 2))
        << strip.r << "," << strip.g << "," << strip.b;
    EXPECT_TRUE(output.Near(Blend(GLPixel{0, 0, 0xFF}, 0.6f, sceneBelow), 2))
        << output.r << "," << output.g << "," << output.b;
    // The texture and animation viewers draw in place of the output.
    Run("SHOW ANIMATIONDETAILS ON");
    fHarness.Frame();
    Run("SHOW TEXTURES ON");
    fHarness.Frame();
    Key(kTab);
    fHarness.Frame();
    // After Tab, the top pixel equals the bare scene again: nothing of the console is drawn over
    // it.
    EXPECT_EQ(fHarness.PixelAt(300, 15), scene);
}

TEST_F(DebugConsoleTest, GameWithoutFontsOpensTheConsole)
{
    Start(false);
    Run("HELP");
    fHarness.Frame();
    Key(kEnd, kLeftCtrl);
    fHarness.Frame();
    // A line is one pixel high: every line fits the first page.
    EXPECT_EQ(fConsole.GetOutputPage(), 0);
    // Without fonts, font 1 is rejected, although the game with fonts accepts it.
    EXPECT_EQ(Reply("SET CONSOLEFONT 1"), "Invalid Command Value");
}
