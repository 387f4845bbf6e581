// Hostile scripts run through the script service as an action part runs them (the running action
// as "currentAction" around the text): each ends within its budget with a logged error, and the
// next script runs normally. The run's time comes from a clock that moves on at every reading of
// the script's thread, or, for scripts whose instructions and calls are long, from the thread's
// processor time, which the run's watch reads from its own thread.
#include "LuaTestGame.h"

#include "../../ScopedTempDir.h"

#include "script/commands/TPlayerScriptService.h"
#include "data/model/TObjectList.h"
#include "script/lua/LuaText.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <sys/stat.h>

namespace luatest {
namespace {

// A clock one millisecond further on at every reading of the thread that made it, the script's: a
// loop that looks at the time sees it pass, without anything waiting. The run's watch, on a thread
// of its own, reads it as it is: what a script meets depends on its own looks alone.
class TTickingClock : public TClock
{
public:
    int64_t GetCounter() const override
    {
        if (std::this_thread::get_id() != fOwner)
            return fMilliseconds.load();
        return ++fMilliseconds;
    }
    int64_t GetFrequency() const override { return 1000; }
    void Sleep(int milliseconds) override { fMilliseconds += milliseconds; }

private:
    const std::thread::id fOwner = std::this_thread::get_id();
    mutable std::atomic<int64_t> fMilliseconds{0};
};

constexpr const char* kTimeUp = "script stopped: time limit reached";

class HostileScriptTest : public LuaTest
{
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        action = fGame.Create(eActions, TBrelloquinObject(), -1, "Greet");
        fGame.Create(eObjects, hall, XN_SceneObjects, "Sign");
        fGame.Create(eAnimations, door, XN_ObjectAnimations, "Swing");
        fGame.SetGameFile(dir.File("game/game.bqd"));
        wxFileName::Mkdir(dir.File("game"));
        std::ofstream(dir.File("outside.lua").fn_str().data()) << "secret = 1 hunter2 +";
        std::filesystem::create_symlink(dir.File("outside.lua").fn_str().data(),
                                        dir.File("game/linked.lua").fn_str().data());
        wxFileName::Mkdir(dir.File("game/sub"));
        // Opened for reading, a FIFO waits for a writer that never comes.
        ASSERT_EQ(mkfifo(dir.File("game/pipe.lua").fn_str(), 0600), 0);
    }

    void TearDown() override
    {
        TClock::Install(&clock);
        LuaTest::TearDown();
    }

    // What an action part that runs script text does.
    bool RunAsActionPart(const TBrelloquinObject& running, const char* script)
    {
        service.SetObjectGlobal("currentAction", running);
        const bool ok = service.RunString(wxString::FromUTF8(script));
        service.SetObjectGlobal("currentAction", TBrelloquinObject());
        return ok;
    }

    // Runs the script with a budget on the script thread's processor time: it ends with the time
    // limit, less than half a second past the budget.
    void ExpectStoppedSoonAfterTheBudget(const char* script, int64_t budgetMilliseconds,
                                         size_t memoryBytes = TLuaHost::kMemoryLimit)
    {
        constexpr int64_t kMostPastTheBudget = TThreadTimeClock::kFrequency / 2;
        TThreadTimeClock threadTime;
        log.Clear();
        TLuaHost::SetLimits(TLuaHost::kInstructionLimit, memoryBytes, budgetMilliseconds);
        TClock::Install(&threadTime);
        const int64_t start = threadTime.GetCounter();
        const bool ok = RunAsActionPart(action, script);
        const int64_t spent = threadTime.GetCounter() - start;
        TClock::Install(&clock);
        TLuaHost::SetLimits(TLuaHost::kInstructionLimit, TLuaHost::kMemoryLimit);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(log.Contains(kTimeUp, wxLOG_Error));
        EXPECT_LT(spent - budgetMilliseconds * TThreadTimeClock::kFrequency / 1000, kMostPastTheBudget)
            << "spent " << spent / 1'000'000 << " ms";
    }

    size_t ErrorCount() const
    {
        size_t count = 0;
        for (const auto& entry : log.Entries())
            count += entry.level <= wxLOG_Warning;
        return count;
    }

    TPlayerScriptService service;
    ScopedTempDir dir;
    TBrelloquinObject action;
};

struct THostileCase
{
    const char* name;
    const char* script;
    // The error the run ends with; null for a run that ends normally.
    const char* error;
};

const THostileCase kHostileScripts[] = {
    {"a trap on the globals where currentAction was",
     "currentAction = nil setmetatable(_G, {__newindex = function() error('trapped') end}) newGlobal = 1",
     "trapped"},
    {"a pattern deeper than the C stack", "string.find(string.rep('a', 3e5), string.rep('a?', 3e5))",
     "pattern too complex"},
    {"a backtracking pattern", "string.find(string.rep('a', 40), string.rep('a*', 40) .. 'b')", kTimeUp},
    {"a backtracking plain search", "string.find(string.rep('a', 2^20), string.rep('a', 2^19) .. 'b', 1, true)",
     kTimeUp},
    {"a string.rep loop", "while true do local s = string.rep('x', 1e5) end", kTimeUp},
    {"a protected string.rep loop", "while true do pcall(string.rep, 'x', 1e5) end", kTimeUp},
    {"100,000 failing getObject calls", "for i = 1, 100000 do getObject('Scenes[Nowhere]') end", kTimeUp},
    {"100,000 failing object methods", "for i = 1, 100000 do game:getObject('.GameSceneLinks[Nowhere]') end",
     kTimeUp},
    {"a print of 100 MB",
     "local s, t = string.rep('x', 2^20), {} for i = 1, 100 do t[i] = s end print(unpack(t))",
     "print: the line is too long for the player"},
    {"growing names",
     "local s, sign = 'x', getObject('Scenes[Hall].SceneObjects[Sign]') for i = 1, 30 do s = s .. s sign:setName(s) end",
     "text too long for the player"},
    {"a long path", "getObject(string.rep('x', 2^21))", "text too long for the player"},
    {"a long sprite path", "createSprite('p'):setPath(string.rep('x', 5000))", "path too long for the player"},
    {"a list of one long text many times",
     "local t, s = {}, string.rep('x', 4000) for i = 1, 1000 do t[i] = {path = s} end "
     "getObject('Scenes[Kitchen].SceneObjects[Door].ObjectAnimations[Swing]'):setValue(VAnimationSprites, t)",
     "text too long for the player"},
    {"coroutines resumed inside each other without end", "local function f() coroutine.wrap(f)() end f()",
     "stack overflow"},
    {"dofile through a link out of the game's folder", "dofile('linked.lua')",
     "cannot open linked.lua: only files inside the game's folder can be read"},
    {"a message handler without end, after a body without end",
     "xpcall(function() while true do end end, function() while true do end end)", kTimeUp},
    {"a message handler without end, after an error",
     "xpcall(function() error('a') end, function() while true do end end)", kTimeUp},
    {"a message handler that hands the stop back to a loop",
     "while true do xpcall(function() while true do end end, function(m) return m end) end", kTimeUp},
    {"a message handler without end inside a wrapped coroutine",
     "coroutine.wrap(function() xpcall(function() error('a') end, function() while true do end end) end)()", kTimeUp},
    {"resumed coroutines, each with a message handler without end",
     "while true do coroutine.resume(coroutine.create(function() "
     "xpcall(function() error('a') end, function() while true do end end) end)) end",
     kTimeUp},
    {"a load whose reader runs without end", "while true do load(function() while true do end end) end", kTimeUp},
    {"unpack from 0 to the largest int", "unpack({}, 0, 2^31 - 1)", "too many results to unpack"},
    {"unpack over every int", "unpack({}, -2^31, 2^31 - 1)", "too many results to unpack"},
    {"table.insert 2^31 below the first element", "table.insert({}, -2^31 + 2, 1)", kTimeUp},
    {"table.insert 2e8 below the first element", "table.insert({}, -2e8, 1)", kTimeUp},
    // Each print looks at the clock, which moves on by a millisecond at each look: 100 prints are
    // past the 50 ms budget.
    {"prints of long lines", "local s = string.rep('y', 2^10) for i = 1, 100 do print(s) end", kTimeUp},
    {"the empty text repeated 2^31 times", "for i = 1, 1e9 do string.rep('', 2^31 - 1) end", kTimeUp},
    // A table of 30 elements whose length is 2^29: Lua finds a border by doubling from 1.
    {"table.foreachi over a table of length 2^29 with a C function",
     "local t = {} for k = 29, 0, -1 do t[2^k] = k end table.foreachi(t, math.randomseed)", kTimeUp},
    // About 230,000 comparisons, more than 50 looks at the clock apart.
    {"a sort of 2^14 numbers", "table.sort(loadstring('return {' .. string.rep('0,', 2^14) .. '}')())", kTimeUp},
    // Each collection looks at the clock, which moves on by a millisecond at each look: 100 are
    // past the 50 ms budget.
    {"full collections", "for i = 1, 100 do collectgarbage() end", kTimeUp},
    {"dofile of a FIFO", "dofile('pipe.lua')", "cannot open pipe.lua: not a regular file"},
    {"loadfile of a FIFO", "assert(loadfile('pipe.lua'))", "cannot open pipe.lua: not a regular file"},
    {"dofile of a folder", "dofile('sub')", "cannot open sub: not a regular file"},
    {"commands inside a coroutine",
     "local outside = {getObject('Scenes[Kitchen]'):getName(), getTime()} "
     "local inside = {coroutine.wrap(function() "
     "  local k = getObject('Scenes[Kitchen]') k:setValue(VSceneMusicVolume, 41) "
     "  return k:getName(), getTime() end)()} "
     "assert(inside[1] == outside[1] and type(inside[2]) == 'number' and inside[2] >= outside[2]) "
     "assert(getObject('(4,' .. getObject('Scenes[Kitchen]'):getId().id .. ')'):getInt(VSceneMusicVolume) == 41)",
     nullptr},
};

TEST_F(HostileScriptTest, EachEndsWithinItsBudgetAndTheNextScriptRunsNormally)
{
    TTickingClock ticking;
    TLuaHost::SetLimits(TLuaHost::kInstructionLimit, TLuaHost::kMemoryLimit, 50);
    for (const auto& c : kHostileScripts) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TLuaHost::Init(&fGame, true));
        log.Clear();
        TClock::Install(&ticking);
        const bool ok = RunAsActionPart(action, c.script);
        TClock::Install(&clock);
        EXPECT_EQ(ok, c.error == nullptr);
        if (c.error) {
            EXPECT_TRUE(log.Contains("Failed to run string in Lua: ", wxLOG_Error));
            EXPECT_TRUE(log.Contains(c.error, wxLOG_Error));
        }
        EXPECT_LE(ErrorCount(), 6u);
        EXPECT_FALSE(log.Contains("hunter2"));

        log.Clear();
        EXPECT_TRUE(RunAsActionPart(action, "print('normal', currentAction:getName(), getObject('Scenes[Hall]'):getId().id)"));
        EXPECT_EQ(Messages(wxLOG_Message),
                  std::vector<wxString>{wxString::Format("normal\tGreet\t%d", hall.GetId().fObjectId)});
        EXPECT_EQ(ErrorCount(), 0u);
    }
    // No name grew past the limit.
    TObjectList objects;
    fGame.GetObjects(eObjects, objects, false);
    for (const auto& object : objects)
        EXPECT_LE(object->GetName().utf8_string().size(), kMaxScriptText);
}

TEST_F(HostileScriptTest, ALongRepeatLooksAtTheClockWhateverItAllocates)
{
    // Lua's own string.rep keeps its pieces in the string table: with the collector stopped, a
    // repeat made before is made again without an allocation, where the allocator would look. A
    // repeat of 32 MB is some tens of looks at the clock, each a millisecond: six of them pass the
    // budget.
    TTickingClock ticking;
    TLuaHost::SetLimits(TLuaHost::kInstructionLimit, TLuaHost::kMemoryLimit, 200);
    TClock::Install(&ticking);
    EXPECT_FALSE(RunAsActionPart(action, "collectgarbage('stop') for i = 1, 6 do local b = string.rep('x', 2^25) end"));
    TClock::Install(&clock);
    EXPECT_TRUE(log.Contains(kTimeUp, wxLOG_Error));
    EXPECT_TRUE(RunAsActionPart(action, "assert(#string.rep('x', 2^25) == 2^25)"));
}

struct THeavyCase
{
    const char* name;
    // Makes the data, in a run of its own that no time limit stops.
    const char* data;
    // Runs on the data until the time is up: its instructions or calls are milliseconds of work.
    const char* loop;
    // A loop that makes data of its own first has the time to make it.
    int64_t budgetMilliseconds = 20;
};

// Defined before each case's data: compares a string with itself without end, ten comparisons in
// twenty instructions.
constexpr const char* kCompareForever =
    "function compareForever(a) while true do local _ = a <= a and a <= a and a <= a and a <= a and a <= a and "
    "a <= a and a <= a and a <= a and a <= a and a <= a end end";

// A chunk of 32 MB whose additions the parser folds as it reads them: seconds of its work.
constexpr const char* kLongChunk = "chunk = 'return ' .. string.rep('1+', 2^24) .. '1'";

const THeavyCase kHeavyInstructions[] = {
    {"comparisons of a 64 MB string", "a = 'a' for i = 1, 26 do a = a .. a end",
     "local a = a while true do local _ = a <= a and a <= a and a <= a and a <= a and a <= a and "
     "a <= a and a <= a and a <= a and a <= a and a <= a end"},
    {"next over an emptied table of 2^21 slots",
     "t = {} for i = 1, 2^21 do t[-i] = true end for i = 1, 2^21 do t[-i] = nil end",
     "local t, next = t, next while true do next(t) next(t) next(t) next(t) end"},
    // Four times 25 MB in one concatenation, which fits the memory limit.
    {"plain finds in 100 MB",
     "local s = 'a' for i = 1, 24 do s = s .. s end local x = s .. s:sub(1, 2^23) .. s:sub(1, 2^20) "
     "s = nil collectgarbage() a = x .. x .. x .. x",
     "while true do string.find(a, 'b', 1, true) end"},
    // The capture is compared with what follows it at each shorter length in turn, megabytes each.
    {"a back-reference compared over megabytes", "a = string.rep('a', 2^25)", "string.find(a, '^(.*)%1x')"},
    // The class is read at each of the 8192 places the search starts from.
    {"a class of a megabyte", "a, class = string.rep('b', 2^13), '[' .. string.rep('a', 2^20) .. ']'",
     "string.find(a, class)"},
    // From each place on, the balance is looked for to the end.
    {"a balance that never closes", "a = string.rep('(', 2^20)", "string.find(a, '%b()')"},
    // table.sort calls table.maxn from C at each comparison, and no instruction runs: each call is
    // a loop shorter than the steps between two looks at the clock, or one step that is Lua's next
    // going over 2^21 emptied slots.
    {"table.maxn of 4095 keys called by table.sort",
     "inner = {} for i = 1, 4095 do inner[-i] = i end t = {} for i = 1, 2^16 do t[i] = inner end",
     "table.sort(t, table.maxn)"},
    {"table.maxn of one key after emptied slots called by table.sort",
     "inner = {} for i = 1, 2^21 do inner[i] = true end for i = 2, 2^21 do inner[i] = nil end "
     "t = {} for i = 1, 2^16 do t[i] = inner end",
     "table.sort(t, table.maxn)"},
    // A comparison of strings of zero bytes goes from zero to zero: 4 MB take milliseconds. A
    // coroutine is stopped as the main thread is, however it came to run, and so are slow
    // instructions after a stretch of quick ones.
    {"a coroutine comparing zero bytes it made", "",
     "coroutine.wrap(function() local a = '\\0' for i = 1, 22 do a = a .. a end compareForever(a) end)()", 300},
    {"a coroutine made before its data and resumed with it", "",
     "local co = coroutine.create(compareForever) local a = '\\0' for i = 1, 22 do a = a .. a end "
     "coroutine.resume(co, a)",
     300},
    {"a coroutine made in an earlier run", "co = coroutine.create(compareForever) a = string.rep('\\0', 2^22)",
     "coroutine.resume(co, a)"},
    {"a wrapped coroutine made in an earlier run", "f = coroutine.wrap(compareForever) a = string.rep('\\0', 2^22)",
     "f(a)"},
    {"comparisons of zero bytes after quick instructions", "a = string.rep('\\0', 2^22)",
     "local a, clock = a, os.clock local t = clock() while clock() - t < 0.018 do end compareForever(a)"},
    // Each call parses 8 MB, a fifth of a second.
    {"loadstring of a long chunk in a loop after quick instructions",
     "chunk = 'return ' .. string.rep('1+', 2^22) .. '1'",
     "local chunk, clock = chunk, os.clock local t = clock() while clock() - t < 0.018 do end "
     "while true do loadstring(chunk) end"},
    {"loadstring of a very long chunk", kLongChunk, "loadstring(chunk)"},
    {"load of a very long chunk in one piece", kLongChunk,
     "local c = chunk chunk = nil load(function() local piece = c c = nil return piece end)"},
};

TEST_F(HostileScriptTest, HeavyInstructionsEndSoonAfterTheBudget)
{
    for (const auto& c : kHeavyInstructions) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TLuaHost::Init(&fGame, true));
        TLuaHost::SetLimits(TLuaHost::kInstructionLimit, TLuaHost::kMemoryLimit);
        ASSERT_TRUE(RunAsActionPart(action, kCompareForever));
        ASSERT_TRUE(RunAsActionPart(action, c.data));
        // Lua halves the buffer of its concatenations at each collection, a copy of tens of
        // megabytes: the garbage of making the data and that buffer go before the timed run, which
        // then times the loop alone.
        ASSERT_TRUE(RunAsActionPart(action, "for i = 1, 30 do collectgarbage() end"));
        ExpectStoppedSoonAfterTheBudget(c.loop, c.budgetMilliseconds);
    }
}

// Many short strings held: one full collection of them is about a second of the collector's work,
// which runs no instruction for the hook to stop.
constexpr const char* kManyStrings = "held = {} for i = 1, 3e6 do held[i] = tostring(i) end";

struct TCollectionCase
{
    const char* name;
    const char* loop;
    // The run gets this much memory over what the state holds; 0 for the host's limit.
    size_t memoryLeft = 0;
};

const TCollectionCase kLargeHeapCollections[] = {
    // The host collects what a run that ran out of memory left behind.
    {"a run out of memory", "local t = {} for i = 1, 1e7 do t[i] = {} end", size_t{1} << 20},
    {"full collections", "while true do collectgarbage() end"},
    {"steps of a large size", "while true do collectgarbage('step', 2^30) end"},
    // With Lua's own settings one step of the collector is a whole collection at every allocation.
    {"a pause of 0 and a step multiplier of 2^30",
     "collectgarbage('setpause', 0) collectgarbage('setstepmul', 2^30) local t while true do t = {} end"},
};

TEST_F(HostileScriptTest, CollectionsOfALargeHeapEndSoonAfterTheBudget)
{
    constexpr int64_t kBudgetMilliseconds = 20;
    // The strings are made once: after each case the state holds them again, with the collector's
    // own settings (the check below sets them).
    TLuaHost::SetLimits(TLuaHost::kInstructionLimit, TLuaHost::kMemoryLimit);
    ASSERT_TRUE(RunAsActionPart(action, kManyStrings));
    for (const auto& c : kLargeHeapCollections) {
        SCOPED_TRACE(c.name);
        ExpectStoppedSoonAfterTheBudget(c.loop, kBudgetMilliseconds,
                                        c.memoryLeft > 0 ? TLuaHost::GetMemoryInUse() + c.memoryLeft
                                                         : TLuaHost::kMemoryLimit);
        // The next run has the collector's own settings: each gives back Lua's default.
        EXPECT_TRUE(RunAsActionPart(action, "assert(collectgarbage('setpause', 200) == 200) "
                                            "assert(collectgarbage('setstepmul', 200) == 200)"));
    }
}

struct TDebtCase
{
    const char* name;
    // Ends a cycle of the collector and puts it in debt at the first allocation of the next.
    const char* debt;
    // Takes one step of the collector; true when it ended a cycle.
    const char* step = "collectgarbage('step', 0)";
};

// A pause below 100 sets the next cycle's threshold below the heap, and the next cycle's first
// allocation puts the collector in debt of the difference; so does an allocation larger than the
// heap. Lua's own lua_gc(LUA_GCSTEP) steps until its debt is paid, the rest of the cycle.
constexpr const char* kDebtOfAPauseOf0 = "collectgarbage('setpause', 0) repeat until collectgarbage('step', 0) local t = {}";
const TDebtCase kDebts[] = {
    {"a pause of 0", kDebtOfAPauseOf0},
    {"a pause of 50", "collectgarbage('setpause', 50) repeat until collectgarbage('step', 0) local t = {}"},
    {"a pause of 0, a step inside coroutine.wrap", kDebtOfAPauseOf0,
     "coroutine.wrap(function() return collectgarbage('step', 0) end)()"},
    {"a pause of 0, a step inside xpcall", kDebtOfAPauseOf0,
     "select(2, xpcall(function() return collectgarbage('step', 0) end, print))"},
    {"an allocation larger than the heap",
     "part = held[1]:rep(2^23) repeat until collectgarbage('step', 0) big = part .. part .. part"},
};

TEST_F(HostileScriptTest, AStepOfTheCollectorStaysAPieceWhateverItOwes)
{
    // About 8 MB of strings: a cycle of a hundred thousand steps of the smallest size.
    ASSERT_TRUE(RunAsActionPart(action, "held = {} for i = 1, 1e5 do held[i] = tostring(i) end"));
    for (const auto& c : kDebts) {
        SCOPED_TRACE(c.name);
        const std::string script = std::string(c.debt) + " assert(not " + c.step + ", 'one step ended the cycle')";
        EXPECT_TRUE(RunAsActionPart(action, script.c_str()));
        EXPECT_FALSE(log.Contains("one step ended the cycle"));
        log.Clear();
        ASSERT_TRUE(RunAsActionPart(action, "part, big = nil, nil collectgarbage()"));
    }
}

// Spends the run's whole budget on the manual clock, then asks for a large block: the allocator
// refuses it, and the run ends with a memory error at its budget.
int AllocateAfterTheBudget(lua_State* L)
{
    static_cast<TManualClock&>(TClock::Get()).Advance(TLuaHost::kTimeLimitMilliseconds);
    lua_newuserdata(L, size_t{1} << 20);
    return 0;
}

TEST_F(HostileScriptTest, AMemoryErrorAtTheBudgetLeavesTheGarbageToTheNextRun)
{
    lua_register(TLuaHost::GetState(), "allocateAfterTheBudget", &AllocateAfterTheBudget);
    // A heap under a megabyte, which the host would collect in one call of Lua's own.
    ASSERT_TRUE(RunAsActionPart(action, "collectgarbage() garbage = {} for i = 1, 4000 do garbage[i] = {} end garbage = nil"));
    const size_t held = TLuaHost::GetMemoryInUse();
    ASSERT_LT(held, size_t{1} << 20);
    EXPECT_FALSE(RunAsActionPart(action, "allocateAfterTheBudget()"));
    EXPECT_TRUE(log.Contains(kTimeUp, wxLOG_Error));
    // Nothing was collected past the budget: the 4000 tables are still there.
    EXPECT_GT(TLuaHost::GetMemoryInUse() + 4000 * 40, held);
    EXPECT_TRUE(RunAsActionPart(action, "collectgarbage()"));
    EXPECT_LT(TLuaHost::GetMemoryInUse() + 4000 * 40, held);
}

// Runs its argument as script text, in a run inside the one that calls it.
int RunInside(lua_State* L)
{
    TLuaHost::RunString(wxString::FromUTF8(luaL_checkstring(L, 1)));
    return 0;
}

TEST_F(HostileScriptTest, CollectorSettingsLastUntilTheOutermostRunEnds)
{
    lua_register(TLuaHost::GetState(), "runInside", &RunInside);
    // Within a run, and across a run inside it, a setting stays; its previous value is the one set.
    EXPECT_TRUE(RunAsActionPart(action, "assert(collectgarbage('setpause', 0) == 200) "
                                        "runInside(\"collectgarbage('setstepmul', 2^30)\") "
                                        "assert(collectgarbage('setpause', 300) == 0) "
                                        "assert(collectgarbage('setstepmul', 400) == 2^30)"));
    // The next run has the collector's own settings, also after one that stopped the collector.
    EXPECT_TRUE(RunAsActionPart(action, "assert(collectgarbage('setpause', 200) == 200) "
                                        "assert(collectgarbage('setstepmul', 200) == 200) collectgarbage('stop')"));
    EXPECT_TRUE(RunAsActionPart(action, "local before = collectgarbage('count') "
                                        "for i = 1, 1e5 do local t = {} end "
                                        "assert(collectgarbage('count') < before + 1000, 'the collector is stopped')"));
    EXPECT_EQ(ErrorCount(), 0u);
}

struct TLongTextCase
{
    const char* name;
    // A script that loads the long text, the file long.lua or the global chunk; null for the host's
    // run of the file.
    const char* script;
};

const TLongTextCase kLongTexts[] = {
    {"the host's run of a file", nullptr},
    {"dofile", "dofile('long.lua')"},
    {"loadfile", "loadfile('long.lua')"},
    {"loadstring", "loadstring(chunk)"},
    {"load of one piece", "local c = chunk load(function() local piece = c c = nil return piece end)"},
};

TEST_F(HostileScriptTest, EveryLoaderLooksAtTheClockAsTheParserGoesThroughALongText)
{
    // 4 MB of additions that the parser folds as it reads them, allocating nothing: were the clock
    // not looked at between the pieces of the text, the loads would end within the budget.
    std::string additions = "1+";
    while (additions.size() < (size_t{1} << 22))
        additions += additions;
    std::ofstream(dir.File("game/long.lua").fn_str().data(), std::ios::binary) << "return " << additions << "1";
    TTickingClock ticking;
    for (const auto& c : kLongTexts) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TLuaHost::Init(&fGame, true));
        TLuaHost::SetLimits(TLuaHost::kInstructionLimit, TLuaHost::kMemoryLimit);
        ASSERT_TRUE(RunAsActionPart(action, "chunk = 'return ' .. string.rep('1+', 2^21) .. '1'"));
        log.Clear();
        TLuaHost::SetLimits(TLuaHost::kInstructionLimit, TLuaHost::kMemoryLimit, 50);
        TClock::Install(&ticking);
        const bool ok =
            c.script ? RunAsActionPart(action, c.script) : TLuaHost::RunFile(wxFileName(dir.File("game/long.lua")));
        TClock::Install(&clock);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(log.Contains(kTimeUp, wxLOG_Error));
    }
}

// Host code that catches the stop and goes on, as a C function of the test: spends the run's whole
// budget on the manual clock, sees the stop in a protected call of its own, then calls its first
// argument with the others.
int SpendTheBudgetThenCall(lua_State* L)
{
    static_cast<TManualClock&>(TClock::Get()).Advance(TLuaHost::kTimeLimitMilliseconds);
    lua_pushcfunction(L, [](lua_State* state) {
        TLuaHost::CheckTime(state);
        return 0;
    });
    if (lua_pcall(L, 0, 0, 0) != 0)
        lua_pop(L, 1);
    lua_call(L, lua_gettop(L) - 1, 0);
    return 0;
}

struct TLateResumeCase
{
    const char* name;
    // Run before, with the whole budget.
    const char* setup;
    const char* script;
};

const TLateResumeCase kLateResumes[] = {
    {"coroutine.resume", "", "local co = coroutine.create(function() ran = true end) spendTheBudgetThenCall(coroutine.resume, co)"},
    {"coroutine.wrap", "", "local f = coroutine.wrap(function() ran = true end) spendTheBudgetThenCall(f)"},
    {"a coroutine made in an earlier run", "co = coroutine.create(function() ran = true end)",
     "spendTheBudgetThenCall(coroutine.resume, co)"},
    {"a coroutine that yielded in an earlier run", "f = coroutine.wrap(function() coroutine.yield() ran = true end) f()",
     "spendTheBudgetThenCall(f)"},
};

TEST_F(HostileScriptTest, ACoroutineResumedOnceTheTimeIsUpDoesNotRun)
{
    for (const auto& c : kLateResumes) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TLuaHost::Init(&fGame, true));
        lua_register(TLuaHost::GetState(), "spendTheBudgetThenCall", &SpendTheBudgetThenCall);
        ASSERT_TRUE(RunAsActionPart(action, c.setup));
        log.Clear();
        EXPECT_FALSE(RunAsActionPart(action, c.script));
        EXPECT_TRUE(log.Contains(kTimeUp, wxLOG_Error));
        EXPECT_TRUE(RunAsActionPart(action, "assert(ran == nil, 'the coroutine ran')"));
    }
}

TEST_F(HostileScriptTest, RepeatedErrorsOfARunAreLoggedOnceWithACount)
{
    EXPECT_TRUE(RunAsActionPart(action, "for i = 1, 1000 do getObject('Scenes[Nowhere]') end "
                                        "for i = 1, 3 do getObject('Scenes[Elsewhere]') end "
                                        "print('done')"));
    const std::vector<wxString> expected = {
        "Can't find object \"Nowhere\" in table \"Scenes\".",
        "Can't find object \"Elsewhere\" in table \"Scenes\".",
        "Repeated 999 more times in this script run: Can't find object \"Nowhere\" in table \"Scenes\".",
        "Repeated 2 more times in this script run: Can't find object \"Elsewhere\" in table \"Scenes\".",
    };
    EXPECT_EQ(Messages(wxLOG_Error), expected);
    EXPECT_EQ(Messages(wxLOG_Message), std::vector<wxString>{"done"});
    // The next run counts afresh.
    log.Clear();
    EXPECT_TRUE(RunAsActionPart(action, "getObject('Scenes[Nowhere]')"));
    EXPECT_EQ(Messages(wxLOG_Error), std::vector<wxString>{"Can't find object \"Nowhere\" in table \"Scenes\"."});
}

TEST_F(HostileScriptTest, PastSoManyDifferentErrorsTheRestAreOnlyCounted)
{
    EXPECT_TRUE(RunAsActionPart(action, "for i = 1, 1000 do getObject('Scenes[Nowhere' .. i .. ']') end"));
    const auto errors = Messages(wxLOG_Error);
    ASSERT_EQ(errors.size(), TLuaHost::kMaxRunMessages + 1);
    EXPECT_EQ(errors.back(), wxString::Format("%d more different script errors and warnings of this run were not logged.",
                                              1000 - static_cast<int>(TLuaHost::kMaxRunMessages)));
}

TEST_F(HostileScriptTest, ABudgetOfNoTimeStopsAtTheFirstLook)
{
    TLuaHost::SetLimits(TLuaHost::kInstructionLimit, TLuaHost::kMemoryLimit, 0);
    EXPECT_FALSE(RunAsActionPart(action, "getObject('Scenes[Hall]')"));
    EXPECT_TRUE(log.Contains("Failed to run string in Lua: script stopped: time limit reached", wxLOG_Error));
    // Outside a run nothing is timed: the host's own writes still go through.
    TLuaHost::SetLimits(TLuaHost::kInstructionLimit, TLuaHost::kMemoryLimit);
    log.Clear();
    EXPECT_TRUE(RunAsActionPart(action, "assert(currentAction:getName() == 'Greet')"));
}

TEST_F(HostileScriptTest, TheBudgetIsThePlayersClockTime)
{
    // The default leaves a script that takes almost the whole of it alone.
    EXPECT_TRUE(RunAsActionPart(action, "getObject('Scenes[Hall]')"));
    lua_State* L = TLuaHost::GetState();
    lua_pushcfunction(L, [](lua_State* state) {
        static_cast<TManualClock&>(TClock::Get()).Advance(TLuaHost::kTimeLimitMilliseconds - 1);
        (void)state;
        return 0;
    });
    lua_setglobal(L, "almostAll");
    lua_pushcfunction(L, [](lua_State*) {
        static_cast<TManualClock&>(TClock::Get()).Advance(1);
        return 0;
    });
    lua_setglobal(L, "oneMore");
    EXPECT_TRUE(RunAsActionPart(action, "almostAll() getObject('Scenes[Hall]')"));
    EXPECT_FALSE(RunAsActionPart(action, "almostAll() oneMore() getObject('Scenes[Hall]')"));
    EXPECT_TRUE(log.Contains("script stopped: time limit reached", wxLOG_Error));
}

} // namespace
} // namespace luatest
