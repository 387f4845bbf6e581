// The Lua host: globals, print, error reports, the library set, limits, files and random numbers.
#include "LuaTestGame.h"

#include "../../ScopedTempDir.h"

#include "data/model/TObjectList.h"
#include "platform/TRandom.h"
#include "script/lua/LuaObjectBinding.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace luatest {
namespace {

// Each case pairs a Lua expression with the text that Eval, through tostring, must give for it. An
// expected "nil" means the name is not defined.
struct TExpressionCase
{
    const char* expression;
    const char* expected;
};

const TExpressionCase kGlobals[] = {
    {"VScenes", "53"},
    {"VInterfaces", "54"},
    {"VGameGameComposedFiles", "634"},
    {"VGameGameComposedFile", "635"},
    {"VBrelloquinAdventure", "nil"},
    {"VBrelloquinAdventureMax", "nil"},
    // The game's older field and the scenes' field share a name; the later definition stays.
    {"VSceneBrightness", "546"},
    {"eGame", "-1"},
    {"eCharacters", "0"},
    {"eScenes", "4"},
    {"eAreaActions", "33"},
    {"eExecutionTypeFixtureDroppedImOther", "28"},
    {"eButtonGive", "2"},
    {"eButtonCommandInGroup", "6"},
    {"eSandardActionWithIndividual", "4"},
    {"eTransparencyUndefined", "-1"},
    {"eTunnelEffect", "7"},
    {"eAlignCenteredWithLeftPos", "5"},
    {"DIVIDING_POINT.x", "-10000"},
    {"DIVIDING_POINT.y", "-10000"},
    {"emptyObject:isEmpty()", "true"},
    {"game:getId().tableId", "-1"},
};

TEST_F(LuaTest, DefinesTheScriptGlobals)
{
    for (const auto& c : kGlobals) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(Eval(c.expression), c.expected);
    }
}

TEST_F(LuaTest, DefinesEveryFieldTableAndEnumerationConstant)
{
    // Only number globals are counted: names starting with V, and names with e followed by an
    // uppercase letter. A function or table named the same way does not add to either count.
    ASSERT_TRUE(Run("fields, constants = 0, 0\n"
                    "for name, value in pairs(_G) do\n"
                    "  if type(value) == 'number' and name:match('^V') then fields = fields + 1 end\n"
                    "  if type(value) == 'number' and name:match('^e%u') then constants = constants + 1 end\n"
                    "end"));
    // 583 field definitions under 582 names; 35 table ids and 95 enumeration definitions under
    // 35 + 92 names.
    EXPECT_EQ(Eval("fields"), "582");
    EXPECT_EQ(Eval("constants"), "127");
}

const TExpressionCase kPrints[] = {
    {"print()", ""},
    {"print('a', 1, nil)", "a\t1\tnil"},
    {"print('%s%d')", "%s%d"},
    {"print('two\\nlines')", "two\nlines"},
    {"print('Grüße')", "Grüße"},
    {"print(setmetatable({}, {__tostring = function() return 'custom' end}))", "custom"},
};

TEST_F(LuaTest, PrintLogsOneMessagePerCall)
{
    for (const auto& c : kPrints) {
        SCOPED_TRACE(c.expression);
        log.Clear();
        ASSERT_TRUE(Run(c.expression));
        // Messages keeps only entries at exactly wxLOG_Message. Each print must therefore log
        // exactly one message, even print() with its empty text. Arguments are joined by tabs, and
        // the text is passed on verbatim, so '%s%d' is not treated as a format.
        const auto messages = Messages(wxLOG_Message);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], wxString::FromUTF8(c.expected));
    }
}

TEST_F(LuaTest, PrintRefusesANonStringFromTostringAndKeepsTheTextWritten)
{
    // The run fails on the second argument. 'before' was already written but is not logged as a
    // message; it is kept and put in front of the next print's text, giving "beforeafter".
    EXPECT_FALSE(Run("print('before', setmetatable({}, {__tostring = function() return 1 end}))"));
    EXPECT_TRUE(log.Contains("'tostring' must return a string to 'print'", wxLOG_Error));
    EXPECT_TRUE(Messages(wxLOG_Message).empty());
    log.Clear();
    ASSERT_TRUE(Run("print('after')"));
    EXPECT_EQ(Messages(wxLOG_Message), std::vector<wxString>{"beforeafter"});
}

TEST_F(LuaTest, ASyntaxErrorLogsBothErrorsAndChangesNothing)
{
    // The second line does not parse, so the chunk never runs and the assignment on the first line
    // does not take effect, as the nil at the end shows.
    EXPECT_FALSE(Run("changed = 1\nchanged = changed +"));
    const auto errors = Messages(wxLOG_Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[0].StartsWith("Failed to run string in Lua: ")) << errors[0];
    EXPECT_EQ(errors[1], "String content: changed = 1\nchanged = changed +");
    EXPECT_EQ(Eval("changed"), "nil");
}

TEST_F(LuaTest, ARunTimeErrorIsLoggedWithATracebackAndKeepsEarlierGlobals)
{
    // A run-time error comes after the earlier statements have run, so 'before' keeps its value.
    // ":2:" is the line of the error call inside fail.
    EXPECT_FALSE(Run("before = 5\nlocal function fail() error('boom') end\nfail()"));
    const auto errors = Messages(wxLOG_Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[0].Contains(":2: boom")) << errors[0];
    EXPECT_TRUE(errors[0].Contains("stack traceback:")) << errors[0];
    EXPECT_TRUE(errors[0].Contains("in function 'fail'")) << errors[0];
    EXPECT_EQ(Eval("before"), "5");
}

TEST_F(LuaTest, AnErrorValueThatIsNoTextIsNamed)
{
    // An error value that is a table has no text, so the logged message names its type.
    EXPECT_FALSE(Run("error({})"));
    EXPECT_TRUE(log.Contains("Failed to run string in Lua: (error object is a table value)", wxLOG_Error));
}

TEST_F(LuaTest, GlobalsLastBetweenRuns)
{
    // The state persists from one Run to the next within a test. Removing game here affects only
    // this test, because TearDown closes the host and SetUp starts it again.
    ASSERT_TRUE(Run("game = nil"));
    EXPECT_EQ(Eval("game"), "nil");
}

// getmetatable gives the metatable's __metatable field when it has one, so false means the
// metatables of both userdata kinds are hidden. Indexing a handle does not reach its metamethods
// either. Binary chunks are refused by loadstring and by load with a reader function alike, while
// text chunks still load through both.
const TExpressionCase kLibrarySet[] = {
    {"io", "nil"},
    {"debug", "nil"},
    {"package", "nil"},
    {"require", "nil"},
    {"module", "nil"},
    {"newproxy", "nil"},
    {"os.execute", "nil"},
    {"os.remove", "nil"},
    {"os.rename", "nil"},
    {"os.exit", "nil"},
    {"os.getenv", "nil"},
    {"os.tmpname", "nil"},
    {"os.setlocale", "nil"},
    {"type(os.time)", "function"},
    {"type(os.date)", "function"},
    {"type(os.difftime)", "function"},
    {"type(os.clock)", "function"},
    {"type(coroutine.wrap)", "function"},
    {"type(string.format)", "function"},
    {"type(table.concat)", "function"},
    {"type(math.floor)", "function"},
    {"type(pcall)", "function"},
    {"getmetatable(game)", "false"},
    {"getmetatable(createSprite('p'))", "false"},
    {"game.__gc", "nil"},
    {"game.__index", "nil"},
    {"type(game.getInt)", "function"},
    {"select(2, loadstring(string.dump(function() end)))",
     "attempt to load a binary chunk (only script text is accepted)"},
    {"select(2, load(function() if not done then done = true return string.dump(function() end) end end))",
     "attempt to load a binary chunk (only script text is accepted)"},
    {"loadstring('return 1 + 2')()", "3"},
    {"load(function() if not again then again = true return 'return 4' end end)()", "4"},
};

TEST_F(LuaTest, ScriptsGetOnlyTheLibrariesGamesNeed)
{
    for (const auto& c : kLibrarySet) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(Eval(c.expression), c.expected);
    }
}

TEST_F(LuaTest, TheHostRefusesBinaryChunks)
{
    // The dumped function would set a global when run, so a nil afterwards shows the chunk never
    // ran.
    ASSERT_TRUE(Run("dumped = string.dump(function() leaked = true end)"));
    lua_State* L = TLuaHost::GetState();
    lua_getglobal(L, "dumped");
    size_t length = 0;
    // The length comes from lua_tolstring, so the binary dump is copied and passed whole, even if
    // it holds zero bytes.
    const char* dumped = lua_tolstring(L, -1, &length);
    const std::string chunk(dumped, length);
    lua_pop(L, 1);
    EXPECT_FALSE(TLuaHost::RunString(chunk.data(), chunk.size()));
    EXPECT_TRUE(log.Contains("attempt to load a binary chunk", wxLOG_Error));
    EXPECT_EQ(Eval("leaked"), "nil");
}

TEST_F(LuaTest, TheInstructionLimitEndsARunawayScript)
{
    // answer is defined before any limit has tripped and is called at the end from outside any
    // run.
    ASSERT_TRUE(Run("function answer() return 42 end"));
    EXPECT_FALSE(Run("while true do end"));
    EXPECT_TRUE(log.Contains("script stopped: instruction limit reached", wxLOG_Error));
    // After a stopped run the state still works, and the next run gets a fresh count.
    EXPECT_TRUE(Run("afterwards = 1"));
    EXPECT_EQ(Eval("afterwards"), "1");
    // Nor does the stopped run's trap catch a function called afterwards from outside a run.
    EXPECT_FALSE(Run("while true do end"));
    lua_State* L = TLuaHost::GetState();
    lua_getglobal(L, "answer");
    // After a second stopped run, a direct lua_pcall of answer must still return 42. This shows
    // the stopped run's count does not fire outside a run.
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
    EXPECT_EQ(lua_tointeger(L, -1), 42);
    lua_pop(L, 1);
}

// Each script tries a different way past the count: catching the limit's error with pcall and
// looping again, running in coroutines, a proper tail call that loops without growing the stack,
// looping inside message handlers, and a load reader that never returns.
const char* const kRunaways[] = {
    "while true do pcall(function() while true do end end) end",
    "local co = coroutine.wrap(function() while true do end end) co()",
    "while true do coroutine.resume(coroutine.create(function() for i = 1, 1e6 do end end)) end",
    "local function deep(n) return deep(n + 1) end deep(1)",
    // Lua calls a message handler where the error is raised: for the limit's error that is inside
    // the instruction hook, where hooks are switched off.
    "xpcall(function() while true do end end, function() while true do end end)",
    "xpcall(function() error('a') end, function() while true do end end)",
    "coroutine.wrap(function() xpcall(function() error('a') end, function() while true do end end) end)()",
    ("while true do coroutine.resume(coroutine.create(function() "
     "xpcall(function() error('a') end, function() while true do end end) end)) end"),
    "while true do load(function() while true do end end) end",
};

TEST_F(LuaTest, NoProtectedCallOrCoroutineEscapesTheLimit)
{
    // The limit is lowered to a million instructions so that each runaway stops quickly.
    TLuaHost::SetLimits(1'000'000, TLuaHost::kMemoryLimit);
    for (const char* script : kRunaways) {
        SCOPED_TRACE(script);
        log.Clear();
        EXPECT_FALSE(Run(script));
        EXPECT_TRUE(log.Contains("script stopped: instruction limit reached", wxLOG_Error));
        // After every runaway the state must still accept a run.
        EXPECT_TRUE(Run("afterwards = 2"));
    }
}

TEST_F(LuaTest, TheMemoryLimitEndsARunawayAllocation)
{
    // The limit here is 32 MB (32 << 20 bytes).
    constexpr size_t kLimit = size_t{32} << 20;
    TLuaHost::SetLimits(TLuaHost::kInstructionLimit, kLimit);
    // Doubling s runs into the limit after a few dozen rounds, so the run fails with Lua's memory
    // error.
    EXPECT_FALSE(Run("local s = 'x' while true do s = s .. s end"));
    EXPECT_TRUE(log.Contains("not enough memory", wxLOG_Error));
    // After the failure, at most 16 MB (half the limit) may still be in use, which shows the
    // doubled strings were given back.
    EXPECT_LE(TLuaHost::GetMemoryInUse(), kLimit / 2);
    // The failed run's strings are gone: the next run can take a third of the limit again.
    EXPECT_TRUE(Run("afterwards = string.rep('y', 10 * 2^20)"));
    // 10 << 20 is 10485760, the same as 10 * 2^20 in the script.
    EXPECT_EQ(Eval("#afterwards"), std::to_string(10 << 20));
}

// name labels the case in the trace. data must run without error before script runs, and script
// must then run without a memory error.
struct TNearTheLimitCase
{
    const char* name;
    // Run first, in a run of its own.
    const char* data;
    const char* script;
};

// Strings held up to about two thirds of the limit, with one collection after them: the collector's
// next cycle would then start only past the limit.
constexpr const char* kTwoThirdsHeld =
    "held = {} local i = 0 while collectgarbage('count') < 11 * 1024 do i = i + 1 held[i] = tostring(i) end "
    "collectgarbage()";

// Strings held up to about a megabyte, with one collection after them.
constexpr const char* kLittleHeld =
    "held = {} local i = 0 while collectgarbage('count') < 1024 do i = i + 1 held[i] = tostring(i) end "
    "collectgarbage()";

// kTwoThirdsHeld holds about 11 MB of the 16 MB limit, and kLittleHeld about 1 MB. The last case
// catches a memory error with pcall, requires its message to be exactly 'not enough memory', and
// then keeps allocating. The handler's own work must fit once the failed allocation is gone.
const TNearTheLimitCase kNearTheLimit[] = {
    {"garbage over live data", kTwoThirdsHeld, "for i = 1, 3e5 do local t = {} end"},
    // Garbage in large blocks: Lua steps its collector once per table made or string joined, and
    // not at all while a table's part grows.
    {"tables of a 1 MB part over little data", kLittleHeld,
     "for k = 1, 30 do local t = {} for j = 1, 2^16 do t[j] = j end end"},
    {"strings of 256 KB over little data", kLittleHeld,
     "local big = string.rep('z', 2^18) for i = 1, 50 do for k = 1, 4 do local s = big .. k .. i end end"},
    {"tables of a 512 KB part over live data", kTwoThirdsHeld,
     "for k = 1, 30 do local t = {} for j = 1, 2^15 do t[j] = j end end"},
    {"strings of 128 KB over live data, a step of the collector after each four", kTwoThirdsHeld,
     "local big = string.rep('z', 2^17) for i = 1, 100 do for k = 1, 4 do local s = big .. k .. i end "
     "collectgarbage('step', 1) end"},
    {"live data built among garbage", "",
     "held = {} for i = 1, 1.6e5 do held[i] = tostring(i) for j = 1, 8 do local t = {} end end collectgarbage() "
     "assert(collectgarbage('count') > 10 * 1024)"},
    {"the message of a memory error formatted by the script's handler", kTwoThirdsHeld,
     "local ok, message = pcall(function() local t = {} for i = 1, 1e7 do t[i] = {} end end) "
     "assert(not ok and message == 'not enough memory') "
     "local text = 'caught: ' .. message .. string.rep('!', 1000) for i = 1, 1e4 do local t = {} end"},
};

TEST_F(LuaTest, AScriptRunsOutOfMemoryOnlyWhenItsLiveDataNearsTheLimit)
{
    constexpr size_t kLimit = size_t{16} << 20;
    for (const auto& c : kNearTheLimit) {
        SCOPED_TRACE(c.name);
        // The host is started again for each case, and the limit is set after each Init.
        ASSERT_TRUE(TLuaHost::Init(&fGame, true));
        TLuaHost::SetLimits(TLuaHost::kInstructionLimit, kLimit);
        ASSERT_TRUE(Run(c.data));
        // The log is cleared after the data has run, so only errors logged by the case's script
        // are checked.
        log.Clear();
        EXPECT_TRUE(Run(c.script));
        EXPECT_FALSE(log.Contains("not enough memory", wxLOG_Error));
    }
}

// About 8 MB of strings held, then strings of a megabyte made four at a time, with a step of the
// collector of the size given after each four; the script keeps the most the state held after a
// step.
constexpr const char* kStepsAfterLongStrings =
    "held = {} for i = 1, 1e5 do held[i] = tostring(i) end collectgarbage() "
    "local big, step, count = string.rep('z', 2^20), collectgarbage, collectgarbage heldKb = count('count') "
    "mostKb = heldKb for i = 1, 40 do for k = 1, 4 do local s = big .. k .. i end step('step', %d) "
    "mostKb = math.max(mostKb, count('count')) end";

TEST_F(LuaTest, AStepOfTheCollectorKeepsTheHeapNearWhatTheScriptHolds)
{
    // The two passes differ only in the size given to collectgarbage('step', size), 0 or 1.
    for (const int size : {0, 1}) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(TLuaHost::Init(&fGame, true));
        // This pass sets no limit, so the host's default limits apply.
        ASSERT_TRUE(Run(wxString::Format(kStepsAfterLongStrings, size).utf8_string().c_str()));
        // What a step owes is the four strings made since the one before: a cycle comes every
        // few steps, as it does in Lua's own.
        EXPECT_EQ(Eval("mostKb < heldKb + 24 * 1024"), "true") << Eval("heldKb") << " KB held, at most " << Eval("mostKb");
    }
}

// A run of a short loop that makes a table at each turn, and counts the collector's cycles: a weak
// table's key is gone once a cycle has ended since it was put there.
constexpr const char* kCountCycles =
    "cycles = cycles or 0 sentinel = sentinel or setmetatable({}, {__mode = 'k'}) "
    "for r = 1, %d do local s = 0 for i = 1, 500 do s = s + i local t = {} end "
    "if not next(sentinel) then cycles = cycles + 1 sentinel[{}] = true end end";

// The test counts collector cycles over the same 3000 loops, once in a single run and once as 3000
// runs of one loop each.
TEST_F(LuaTest, ShortRunsOverALargeHeapDoTheCollectorsWorkOfOneRun)
{
    constexpr size_t kLimit = size_t{16} << 20;
    constexpr int kRuns = 3000;
    std::string cycles[2];
    for (const bool shortRuns : {false, true}) {
        SCOPED_TRACE(shortRuns);
        ASSERT_TRUE(TLuaHost::Init(&fGame, true));
        // The limit is set to 16 MB, so the 9 MB held next is past half of it.
        TLuaHost::SetLimits(TLuaHost::kInstructionLimit, kLimit);
        // Past half the limit: the collector is paced against it.
        ASSERT_TRUE(Run("held = {} local i = 0 while collectgarbage('count') < 9 * 1024 do i = i + 1 "
                        "held[i] = tostring(i) end collectgarbage()"));
        // shortRuns is true for the pass that runs one loop per Run. The script's globals keep
        // cycles and sentinel counting across those runs.
        if (shortRuns)
            for (int run = 0; run < kRuns; ++run)
                ASSERT_TRUE(Run(wxString::Format(kCountCycles, 1).utf8_string().c_str()));
        else
            ASSERT_TRUE(Run(wxString::Format(kCountCycles, kRuns).utf8_string().c_str()));
        // cycles is indexed by the bool, so false stores at 0 and true at 1.
        cycles[shortRuns] = Eval("cycles");
    }
    // The loops allocate about 84 MB, a cycle's worth every few megabytes.
    EXPECT_LE(std::stoi(cycles[true]), std::stoi(cycles[false]) * 3 / 2 + 1)
        << cycles[true] << " cycles in short runs, " << cycles[false] << " in one run";
}

TEST_F(LuaTest, OsClockReadsThePlayersClock)
{
    // clock.Advance(1500) must read as 1.5 in os.clock.
    clock.Advance(1500);
    EXPECT_EQ(Eval("os.clock()"), "1.5");
}

TEST_F(LuaTest, MathRandomRunsOverTheGamesGenerator)
{
    // The game's generator is seeded with 7, and the three draws it gives are scaled by 32768 to
    // predict what the script will get. math.randomseed(7) in the script seeds the same generator
    // again, so it sees the same three draws.
    TRandom::Seed(7);
    const double r1 = TRandom::Next() / 32768.0;
    const double r2 = TRandom::Next() / 32768.0;
    const double r3 = TRandom::Next() / 32768.0;
    ASSERT_TRUE(Run("math.randomseed(7) a, b, c = math.random(), math.random(6), math.random(-3, 3)"));
    lua_State* L = TLuaHost::GetState();
    lua_getglobal(L, "a");
    // a is compared as a number rather than through tostring, so no rounding of its text can hide
    // a difference.
    EXPECT_EQ(lua_tonumber(L, -1), r1);
    lua_pop(L, 1);
    // With no bounds, math.random(6) gives floor(r * 6) + 1; for example r = 0.5 gives 4.
    // math.random(-3, 3) spans 7 values, floor(r * 7) - 3.
    EXPECT_EQ(Eval("b"), std::to_string(static_cast<int>(std::floor(r2 * 6)) + 1));
    EXPECT_EQ(Eval("c"), std::to_string(static_cast<int>(std::floor(r3 * 7)) - 3));
}

const TExpressionCase kRandomErrors[] = {
    {"math.random(0)", "interval is empty"},
    {"math.random(3, 1)", "interval is empty"},
    {"math.random(1, 2, 3)", "wrong number of arguments"},
    {"math.random(0/0)", "number out of range"},
    {"math.random(2^40)", "number out of range"},
    {"math.randomseed(1/0)", "number out of range"},
};

TEST_F(LuaTest, MathRandomChecksItsRanges)
{
    for (const auto& c : kRandomErrors) {
        SCOPED_TRACE(c.expression);
        log.Clear();
        EXPECT_FALSE(Run(c.expression));
        EXPECT_TRUE(log.Contains(c.expected, wxLOG_Error));
    }
}

void WriteFile(const wxString& path, const std::string& content)
{
    // The file is opened in binary mode and truncated, so the content is written byte for byte
    // over any earlier file.
    std::ofstream out(path.fn_str().data(), std::ios::binary | std::ios::trunc);
    out << content;
}

struct TFileCase
{
    // ok is the result Run must give. When ok is false, message must appear in the error log.
    const char* script;
    bool ok;
    const char* message;
};

// Paths that pass through .. but end inside the folder are read, a backslash works as a separator,
// and a shebang first line is skipped. The refusal is reported both by dofile and by loadfile's
// nil and message.
const TFileCase kGameScripts[] = {
    {"assert(dofile('lib.lua') == 7 and libValue == 42)", true, ""},
    {"assert(dofile('sub/../sub/inner.lua') == 'inner')", true, ""},
    {"assert(dofile('sub\\\\inner.lua') == 'inner')", true, ""},
    {"assert(loadfile('lib.lua')() == 7)", true, ""},
    {"assert(dofile('shebang.lua') == 3)", true, ""},
    {"dofile('../outside.lua')", false, "cannot open ../outside.lua: only files inside the game's folder can be read"},
    {"dofile('sub/../../outside.lua')", false, "only files inside the game's folder can be read"},
    {"dofile('/etc/passwd')", false, "only files inside the game's folder can be read"},
    {"dofile('missing.lua')", false, "cannot open missing.lua: no such file"},
    {"dofile()", false, "bad argument #1 to 'dofile' (string expected, got no value)"},
    {"dofile('binary.luac')", false, "attempt to load a binary chunk"},
    {"local f, message = loadfile('../outside.lua') assert(f == nil) error(message)", false,
     "only files inside the game's folder can be read"},
    {"dofile('broken.lua')", false, "broken.lua:2:"},
    // Links are followed to where they lead: out of the folder is refused, inside is read.
    {"dofile('linked.lua')", false, "cannot open linked.lua: only files inside the game's folder can be read"},
    {"dofile('sub/linked-folder/outside.lua')", false, "only files inside the game's folder can be read"},
    {"assert(dofile('inner-link.lua') == 'inner')", true, ""},
};

TEST_F(LuaTest, DofileAndLoadfileReadOnlyTheGamesFolder)
{
    // game holds the game's files. outside.lua sits beside game in the temporary folder, so it is
    // outside the game's folder.
    ScopedTempDir dir;
    wxFileName::Mkdir(dir.File("game"));
    wxFileName::Mkdir(dir.File("game/sub"));
    WriteFile(dir.File("game/lib.lua"), "libValue = 42 return 7");
    WriteFile(dir.File("game/sub/inner.lua"), "return 'inner'");
    WriteFile(dir.File("game/shebang.lua"), "#!/usr/bin/lua\nreturn 3");
    WriteFile(dir.File("game/binary.luac"), "\033Lua\x51");
    WriteFile(dir.File("game/broken.lua"), "x = 1\nx = x +");
    WriteFile(dir.File("outside.lua"), "escaped = true hunter2 +");
    namespace fs = std::filesystem;
    // linked.lua leads to outside.lua. linked-folder leads to the temporary root, which holds
    // outside.lua. inner-link.lua is a relative link that leads back into the game's folder.
    fs::create_symlink(dir.File("outside.lua").fn_str().data(), dir.File("game/linked.lua").fn_str().data());
    fs::create_directory_symlink(dir.File("").fn_str().data(), dir.File("game/sub/linked-folder").fn_str().data());
    fs::create_symlink("sub/inner.lua", dir.File("game/inner-link.lua").fn_str().data());
    // game.bqd is never written. Only its path is set, which fixes the folder the scripts read
    // from.
    fGame.SetGameFile(dir.File("game/game.bqd"));
    for (const auto& c : kGameScripts) {
        SCOPED_TRACE(c.script);
        log.Clear();
        EXPECT_EQ(Run(c.script), c.ok);
        if (!c.ok) {
            EXPECT_TRUE(log.Contains(c.message, wxLOG_Error));
        }
        // A refused file is never read, so no message quotes it.
        EXPECT_FALSE(log.Contains("hunter2"));
    }
    EXPECT_EQ(Eval("escaped"), "nil");
}

TEST_F(LuaTest, RunFileRunsAFileAndReportsWhatFails)
{
    ScopedTempDir dir;
    // The shebang line must be skipped here too, or the file would not parse.
    WriteFile(dir.File("good.lua"), "#!/usr/bin/lua\nfromFile = 'yes'");
    WriteFile(dir.File("bad.lua"), "fromBad = 1\nerror('bad file')");
    EXPECT_TRUE(TLuaHost::RunFile(wxFileName(dir.File("good.lua"))));
    EXPECT_EQ(Eval("fromFile"), "yes");

    EXPECT_FALSE(TLuaHost::RunFile(wxFileName(dir.File("bad.lua"))));
    // The logged failure names the file path and then Lua's message, with the line of the error.
    EXPECT_TRUE(log.Contains("Failed to load and run file '" + dir.File("bad.lua") + "' in Lua: ", wxLOG_Error));
    EXPECT_TRUE(log.Contains("bad.lua:2: bad file", wxLOG_Error));

    log.Clear();
    EXPECT_FALSE(TLuaHost::RunFile(wxFileName(dir.File("none.lua"))));
    EXPECT_TRUE(log.Contains("Failed to load and run file '" + dir.File("none.lua") + "' in Lua: cannot open ",
                             wxLOG_Error));

    // A FIFO is refused without waiting for a writer.
    ASSERT_EQ(mkfifo(dir.File("pipe.lua").fn_str(), 0600), 0);
    log.Clear();
    EXPECT_FALSE(TLuaHost::RunFile(wxFileName(dir.File("pipe.lua"))));
    EXPECT_TRUE(log.Contains(dir.File("pipe.lua") + ": not a regular file", wxLOG_Error));
}

TEST_F(LuaTest, PushObjectAndToObjectHandObjectsAcrossTheBorder)
{
    lua_State* L = TLuaHost::GetState();
    // PushObject leaves the handle on the stack, and lua_setglobal pops it into a global.
    ASSERT_TRUE(TLuaHost::PushObject(hall));
    lua_setglobal(L, "pushed");
    EXPECT_EQ(Eval("pushed:getName()"), "Hall");

    lua_getglobal(L, "door");
    TBrelloquinObject read;
    EXPECT_TRUE(TLuaHost::ToObject(read, -1));
    EXPECT_TRUE(read == door);
    lua_pushnumber(L, 3);
    TBrelloquinObject untouched(hall);
    // When ToObject fails on a non-handle, it returns false and leaves its target as it was.
    EXPECT_FALSE(TLuaHost::ToObject(untouched, -1));
    EXPECT_TRUE(untouched == hall);
    // This pops the door handle and the number 3.
    lua_pop(L, 2);
}

TEST_F(LuaTest, ScriptHandlesOfDeletedObjectsBecomeEmpty)
{
    ASSERT_TRUE(Run("held = kitchen:getObject('.SceneObjects[Door]')"));
    // The object is deleted on the C++ side while the script still holds a handle to it.
    ASSERT_TRUE(door.Delete());
    EXPECT_EQ(Eval("held:isEmpty()"), "true");
    // An empty handle shows as "---Empty---" through tostring.
    EXPECT_EQ(Eval("held"), "---Empty---");
}

TEST_F(LuaTest, TextsCrossTheBorderAsUtf8)
{
    kitchen.SetName(wxString::FromUTF8("Küche"));
    EXPECT_EQ(Eval("kitchen:getName()"), "Küche");
    ASSERT_TRUE(Run("hall:setName('Flur ☂')"));
    EXPECT_EQ(hall.GetName(), wxString::FromUTF8("Flur ☂"));
    // Names in an object path are also read as UTF-8, so the lookup by 'Küche' finds the scene.
    ASSERT_TRUE(Run("found = game:getObject('.GameSceneLinks[Küche]')"));
    EXPECT_EQ(Eval("found:getName()"), "Küche");
    // Bytes that are no UTF-8 keep a character each instead of emptying the text.
    ASSERT_TRUE(Run("hall:setName('a\\255b')"));
    // 'a', the byte 255 kept as one character, and 'b' make a length of 3.
    EXPECT_EQ(hall.GetName().length(), 3u);
}

TEST_F(LuaTest, ClosingEndsTheState)
{
    TLuaHost::Close();
    // After Close the state is gone, and both Run and PushObject fail; Run logs that Lua is not
    // running.
    EXPECT_EQ(TLuaHost::GetState(), nullptr);
    EXPECT_FALSE(Run("x = 1"));
    EXPECT_TRUE(log.Contains("Failed to run string in Lua: Lua is not running", wxLOG_Error));
    EXPECT_FALSE(TLuaHost::PushObject(game));
    // A new Init defines the globals again, so eScenes is back.
    ASSERT_TRUE(TLuaHost::Init(&fGame, false));
    EXPECT_EQ(Eval("eScenes"), "4");
}

} // namespace
} // namespace luatest
