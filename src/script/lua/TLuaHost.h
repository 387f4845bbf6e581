// TLuaHost: the one Lua 5.1 state of the player. Creates it with the library set games use, routes
// print into the log, runs script text and files with error reporting and limits, defines the
// script globals (field ids, table ids, enumeration constants, emptyObject, game, DIVIDING_POINT)
// and converts the data model's compound values to and from Lua tables.
//
// Lua is C: an error unwinds with longjmp and runs no C++ destructor. Every entry from C++ into Lua
// is therefore protected, and code running inside Lua (bindings, readers) raises or calls what may
// raise only while no C++ object lives on its part of the stack; values that must live across such
// calls are kept in boxes (LuaBox). The readers below may raise (a metamethod, an element Lua
// cannot index, a userdata of the wrong kind): call them only from such frames.
#pragma once

#include "data/model/TObjectList.h"
#include "data/files/TPointList.h"
#include "data/files/ValueLists.h"

#include <lua.hpp>
#include <wx/filename.h>
#include <wx/string.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

class TBrelloquin;
class TBrelloquinObject;
class TSprite;

class TLuaHost
{
public:
    // A run ends with "script stopped: instruction limit reached" after this many VM instructions.
    // The instruction hook counts them a step at a time; a look the allocator asks for once large
    // blocks are due (LuaCollector) cuts a step short, and the instructions of that step before it
    // go uncounted.
    static constexpr int64_t kInstructionLimit = 100'000'000;
    // The state's allocator refuses to grow it beyond this; the script then gets Lua's memory error.
    // Past half of it the instruction hook paces the collector against it (PaceLuaCollector), and
    // the collector is paid for large blocks at the next instruction once they pass a share of the
    // room left.
    static constexpr size_t kMemoryLimit = size_t{256} << 20;
    // A run ends with "script stopped: time limit reached" once this many milliseconds of the
    // player's clock have passed since it started: seen by a watch on a thread of its own, which
    // stops the thread that runs (the main one or a coroutine) at its next instruction, and
    // checked by the instruction hook, the allocator, the host's own functions, the loaders and
    // the library functions that loop in C (LuaLibraries).
    static constexpr int64_t kTimeLimitMilliseconds = 5'000;
    // The host's functions count their work (CountWork) and look at the clock at every this many
    // units. A unit is a method call or kTextPerWorkUnit bytes of text a script hands over, each
    // at most some tens of microseconds of the player's work (a failed lookup with its error
    // message about 10 us, a 4 KB name about 35 us): a run goes at most 64 x 50 us, about 3 ms,
    // past its limit between two looks, under a thousandth of the budget, also where no
    // instruction hook runs between the calls (methods called from C by table.foreach or
    // table.sort). A look costs about 20 ns and a method call about 30 ns: one look in 64 calls
    // adds about 1% to a call.
    static constexpr int64_t kWorkPerTimeCheck = 64;
    // A step of a loop in C (a move, a look-up or a call in a table, a step of a match) is some tens
    // of nanoseconds: this many make a unit.
    static constexpr int64_t kStepsPerWorkUnit = 64;
    static constexpr int64_t kStepsPerTimeCheck = kWorkPerTimeCheck * kStepsPerWorkUnit;
    static constexpr size_t kTextPerWorkUnit = size_t{4} << 10;
    // Messages of the same text and level logged during one run are logged once, with their count
    // when the run ends; past this many different ones the rest are only counted.
    static constexpr size_t kMaxRunMessages = 100;

    // Builds the state and all globals over the database (kept, not owned); with installPrintHooks,
    // print goes to the log. An existing state is closed first. False when the state cannot be built.
    static bool Init(TBrelloquin* database, bool installPrintHooks);
    // Closes the state, finalising every userdata. Runs before the database is deleted.
    static void Close();
    static TBrelloquin* GetDatabase();
    // The state (null before Init and after Close), for the bindings and the script commands.
    static lua_State* GetState();

    // Runs script text as one chunk; errors are logged with a traceback. True when it ran to its end.
    static bool RunString(const wxString& text);
    // The same for text that is already UTF-8, passed to Lua unchanged.
    static bool RunString(const char* text, size_t length);
    // Loads and runs a Lua file. True when it ran to its end.
    static bool RunFile(const wxFileName& path);
    static bool RunFile(const char* path);
    // Runs script text as RunString does, but hands the error (with its traceback) back instead of
    // logging it. True when it ran to its end.
    static bool RunString(const wxString& text, wxString& error);
    // Sets a global of the state to an object userdata for a copy of the handle, raw (past any
    // metamethod a script put on the globals) and protected; a failure (no memory left) is logged.
    // True when it was set.
    static bool SetObjectGlobal(const char* name, const TBrelloquinObject& handle);
    // The same as RunString with the error handed back, for script text typed by a developer.
    static bool RunConsoleText(const wxString& text, wxString& error);

    // Pushes an object userdata for a copy of the handle on the state; false (nothing pushed) when
    // Lua has no memory left for it.
    static bool PushObject(const TBrelloquinObject& handle);
    // Reads the object userdata at the stack index of the state into the handle; false, without
    // raising, when the value is no object userdata.
    static bool ToObject(TBrelloquinObject& handle, int index);

    // The print hooks of the host: PrintWrite appends to the line (false, dropping the line, when
    // it would pass kMaxScriptText bytes), PrintEndLine logs the line as one message.
    static bool PrintWrite(const char* text, size_t length);
    static void PrintEndLine();

    // Limits of the following runs (the fuzzer runs with smaller ones).
    static void SetLimits(int64_t instructions, size_t memoryBytes,
                          int64_t milliseconds = kTimeLimitMilliseconds);
    // Inside a run: raises "script stopped: time limit reached" on L when the run's time is up, and
    // from then on stops every thread at its next instruction. Called by the host's functions
    // before they do their work, and by long loops in C. Outside a run it does nothing.
    static void CheckTime(lua_State* L);
    // Counts work of the host's functions (a method call, a long text) and, once kWorkPerTimeCheck
    // units have come together with the steps counted (at every call once the time is up), does
    // CheckTime.
    static void CountWork(lua_State* L, int64_t units = 1) { CountSteps(L, units * kStepsPerWorkUnit); }
    // Counts steps of the host's loops in C (the table functions, the pattern matcher) towards the
    // same look at the clock. The count is the run's, not the loop's: loops that call one another
    // without an instruction between (table.sort calling table.maxn) add up. Once the run's watch
    // has seen the time up the next step looks, however long each step is.
    static void CountSteps(lua_State* L, int64_t steps = 1)
    {
        const int64_t left = sStepsBeforeTimeCheck.load(std::memory_order_relaxed) - steps;
        sStepsBeforeTimeCheck.store(left, std::memory_order_relaxed);
        if (left <= 0)
            CheckTime(L);
    }
    // Resumes the coroutine thread from L, with the arguments on the thread's stack, as
    // lua_resume does, and gives back its status; meanwhile the thread is the one the run's watch
    // stops. Never raises.
    static int Resume(lua_State* L, lua_State* thread, int arguments);
    // Whether the run has been stopped by its time or its instructions: nothing of it may go on,
    // not even a message handler of the script.
    static bool IsStopped();
    // When the run has been stopped, raises the stop again on L and stops L's thread at its next
    // instruction: for the functions through which a script catches errors (pcall, xpcall,
    // coroutine.resume, load), so that none of them ends the stop.
    static void RaiseIfStopped(lua_State* L);
    // Bytes the state holds now.
    static size_t GetMemoryInUse();

    // Value conversion. A reader reads the table at the stack index of L (absolute or relative),
    // leaves the stack as it was and returns whether the read succeeded; list readers append to the
    // list. A pusher pushes exactly one new table. Numbers that are NaN, infinite or out of range
    // fail a read.
    static bool ReadPoint(lua_State* L, wxPoint& point, int index);
    static bool ReadRect(lua_State* L, wxRect& rect, int index);
    static bool ReadSprite(lua_State* L, TSprite& sprite, int index);
    static bool ReadIntList(lua_State* L, TIntList& list, int index);
    static bool ReadFloatList(lua_State* L, TFloatList& list, int index);
    static bool ReadPointList(lua_State* L, TPointList& list, int index);
    static bool ReadRectList(lua_State* L, TRectList& list, int index);
    static bool ReadStringList(lua_State* L, TStringList& list, int index);
    static bool ReadPathList(lua_State* L, TPathList& list, int index);
    static bool ReadSpriteList(lua_State* L, TSpriteList& list, int index);
    static bool ReadObjectList(lua_State* L, TObjectList& list, int index);

    static void PushPoint(lua_State* L, const wxPoint& point);
    static void PushRect(lua_State* L, const wxRect& rect);
    static void PushSprite(lua_State* L, const TSprite& sprite);
    static void PushIntList(lua_State* L, const TIntList& list);
    static void PushFloatList(lua_State* L, const TFloatList& list);
    static void PushPointList(lua_State* L, const TPointList& list);
    static void PushRectList(lua_State* L, const TRectList& list);
    static void PushStringList(lua_State* L, const TStringList& list);
    static void PushPathList(lua_State* L, const TPathList& list);
    static void PushSpriteList(lua_State* L, const TSpriteList& list);
    static void PushObjectList(lua_State* L, const TObjectList& list);

private:
    // Steps left before the next look at the clock. The watch sets it to 0 from its thread once the
    // time is up; a step counted at that moment may write over it, and the watch's next call sets
    // it again.
    static inline std::atomic<int64_t> sStepsBeforeTimeCheck{kStepsPerTimeCheck};

    // The call of the run's watch, on its thread, once the deadline has passed.
    static void OnDeadline(void* context);

    // The protected build of Init.
    static int BuildState(lua_State* L);
    // The globals, in their order; called inside the protected build.
    static void DefineFieldConstant(lua_State* L, int fieldId);
    static void DefineTableConstant(lua_State* L, int tableId);
    static void DefineEnumerations(lua_State* L);
    static void DefineEmptyObject(lua_State* L);
    static void DefineGameObject(lua_State* L);
    static void DefineDividingPoint(lua_State* L);

    // Calls the function protected as one run (the budgets of an outermost run start with it and
    // repeated messages are gathered); false with the error message.
    static bool CallProtected(lua_CFunction function, void* context, wxString& error);
    static bool RunChunk(const char* text, size_t length, const char* chunkName, const wxString& shownText,
                         bool isFile);
    // The run of RunChunk without its logging: false with the error message.
    static bool RunChunkQuietly(const char* text, size_t length, const char* chunkName, wxString& error);
};
