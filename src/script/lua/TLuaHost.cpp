// TLuaHost: the state and its limits, the protected runs with their error reports, the print
// hooks and the script globals.
#include "script/lua/TLuaHost.h"

#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/model/TBrelloquin.h"
#include "data/game/kinds/display/TButton.h"
#include "data/game/kinds/story/TScript.h"
#include "data/files/TSprite.h"
#include "data/files/XMLNames.h"
#include "script/commands/PlayerCommands.h"
#include "script/lua/LuaCollector.h"
#include "script/lua/LuaLibraries.h"
#include "script/lua/LuaObjectBinding.h"
#include "script/lua/LuaScriptFile.h"
#include "script/lua/LuaSpriteBinding.h"
#include "script/lua/LuaText.h"
#include "script/lua/TObjectPath.h"
#include "platform/TClock.h"
#include "platform/TDeadlineWatch.h"

#include <wx/log.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// The instruction count hook runs every this many instructions of a thread: the hook with its look
// at the clock costs some tens of nanoseconds, under 1% of an ordinary script's time, whatever the
// state holds. One instruction may take long (a comparison of two long strings, next over the
// emptied slots of a large table) and so may one library call: the run's time is watched from a
// thread of its own (TDeadlineWatch), which stops the thread that runs at its next instruction.
constexpr int kHookStep = 1'000;
// The allocator reads the clock at every this many allocations of a run, and at every large one.
constexpr unsigned kAllocationsPerTimeCheck = 256;
constexpr size_t kLargeAllocation = size_t{64} << 10;
// An error text is kept up to this many bytes.
constexpr size_t kMaxErrorText = size_t{1} << 20;

constexpr const char* kTimeLimitReached = "script stopped: time limit reached";
constexpr const char* kInstructionLimitReached = "script stopped: instruction limit reached";

struct TEnumeration
{
    const char* name;
    int value;
};

constexpr TEnumeration kEnumerations[] = {
#define LUA_ENUMERATION(name, value) {#name, value},
#include "script/lua/LuaEnumerations.def"
#undef LUA_ENUMERATION
};
static_assert(std::size(kEnumerations) == 95);

lua_State* gState = nullptr;
TBrelloquin* gDatabase = nullptr;
wxString gPrintLine;
// The bytes of script text in the print line.
size_t gPrintLineBytes = 0;
// The error text of the last failed run, taken off the Lua stack before Lua can collect it.
std::string gError;
// A registry slot through which PushObject hands a value out of its protected call.
int gTransferRef = LUA_NOREF;

size_t gMemoryInUse = 0;
size_t gMemoryLimit = TLuaHost::kMemoryLimit;

int64_t gInstructionLimit = TLuaHost::kInstructionLimit;
int64_t gInstructions = 0;
int gRunDepth = 0;

int64_t gTimeLimit = TLuaHost::kTimeLimitMilliseconds;
// The clock reading at which the outermost run's time is up, and whether it has been seen: by the
// run's own looks or by the watch, from its thread.
int64_t gDeadline = 0;
std::atomic<bool> gTimeUp{false};
unsigned gAllocations = 0;

// The watch of the outermost run's deadline, and the thread of the state that runs now (the main
// thread, or the coroutine resumed last and not yet back), which it stops. A coroutine is freed
// only once it no longer runs: the lock keeps the watch from reaching one that has been left.
std::unique_ptr<TDeadlineWatch> gWatch;
std::mutex gRunningLock;
lua_State* gRunning = nullptr;

// Whether the running run's time is up; remembers it once seen.
bool TimeUp()
{
    if (gRunDepth == 0)
        return false;
    if (gTimeUp.load(std::memory_order_relaxed))
        return true;
    if (TClock::Get().GetCounter() < gDeadline)
        return false;
    gTimeUp.store(true);
    return true;
}

// Whether the run has been stopped: its time is up (seen) or its instructions are used.
bool Stopped()
{
    return gTimeUp.load(std::memory_order_relaxed) || gInstructions >= gInstructionLimit;
}

void CountInstructions(lua_State* L, lua_Debug*);

// Makes the thread the one that runs, and gives back the one before. Once the time is up the thread
// stops at its next instruction.
lua_State* SetRunning(lua_State* thread)
{
    std::lock_guard<std::mutex> lock(gRunningLock);
    lua_State* previous = gRunning;
    gRunning = thread;
    if (thread && gTimeUp.load())
        lua_sethook(thread, &CountInstructions, LUA_MASKCOUNT, 1);
    return previous;
}

// Has the thread that runs call the instruction hook at its next instruction (outside a run, the
// hook's next look comes at its step). The instructions counted towards the limit then lose those
// of the step cut short: such a look comes only after a share of the room left has been allocated
// in large blocks.
void LookAtTheNextInstruction()
{
    std::lock_guard<std::mutex> lock(gRunningLock);
    if (gRunning)
        lua_sethook(gRunning, &CountInstructions, LUA_MASKCOUNT, 1);
}

// Raises the run's stop on L; from then on L's thread stops at its next instruction, so that no
// pcall in the script can keep it going. Lua runs a message handler at the raise; the script's
// own handlers are not run once the run is stopped (LuaLibraries).
int RaiseStop(lua_State* L)
{
    lua_sethook(L, &CountInstructions, LUA_MASKCOUNT, 1);
    return luaL_error(L, "%s", gTimeUp.load() ? kTimeLimitReached : kInstructionLimitReached);
}

// Gathers the warnings and errors logged during one outermost run: each text once, the rest
// counted and reported when the run ends. Other messages (print) pass unchanged.
class TRunLog : public wxLog
{
public:
    TRunLog()
        : fPrevious(wxLog::SetActiveTarget(this))
    {
    }

    // Puts the previous target back and logs the counts.
    void Finish()
    {
        wxLog::SetActiveTarget(fPrevious);
        for (const TEntry& entry : fEntries)
            if (entry.repeats > 0)
                wxLogGeneric(entry.level, "Repeated %lu more times in this script run: %s",
                             static_cast<unsigned long>(entry.repeats), entry.text);
        if (fDropped > 0)
            wxLogError("%lu more different script errors and warnings of this run were not logged.",
                       static_cast<unsigned long>(fDropped));
    }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo& info) override
    {
        if (level <= wxLOG_Warning) {
            const size_t key = std::hash<wxString>()(text) ^ static_cast<size_t>(level);
            const auto [found, added] = fIndex.try_emplace(key, fEntries.size());
            if (!added) {
                ++fEntries[found->second].repeats;
                return;
            }
            if (fEntries.size() >= TLuaHost::kMaxRunMessages) {
                fIndex.erase(found);
                ++fDropped;
                return;
            }
            fEntries.push_back({level, text.Left(200), 0});
        }
        if (fPrevious)
            fPrevious->LogRecord(level, text, info);
    }

private:
    struct TEntry
    {
        wxLogLevel level;
        // The start of the text, for the count.
        wxString text;
        size_t repeats;
    };

    wxLog* fPrevious;
    std::unordered_map<size_t, size_t> fIndex;
    std::vector<TEntry> fEntries;
    size_t fDropped = 0;
};

TRunLog* gRunLog = nullptr;

// The allocator of the state: refuses to grow it beyond the limit, so a runaway script gets
// Lua's memory error and the state stays usable.
void* Allocate(void*, void* block, size_t oldSize, size_t newSize)
{
    if (!block)
        oldSize = 0;
    if (newSize == 0) {
        std::free(block);
        gMemoryInUse -= oldSize;
        return nullptr;
    }
    if (newSize > oldSize && gMemoryInUse - oldSize + newSize > gMemoryLimit)
        return nullptr;
    // Work inside a library function allocates as it goes: past the run's time it gets no more.
    if (newSize > oldSize && gRunDepth > 0
        && (++gAllocations % kAllocationsPerTimeCheck == 0 || newSize >= kLargeAllocation
            || gTimeUp.load(std::memory_order_relaxed))
        && TimeUp())
        return nullptr;
    void* grown = std::realloc(block, newSize);
    if (!grown)
        return nullptr;
    gMemoryInUse = gMemoryInUse - oldSize + newSize;
    // The collector cannot run inside the allocator: once the large blocks it is owed are due, the
    // thread that runs looks at its next instruction, a safe point, and pays it there.
    if (newSize - std::min(oldSize, newSize) >= kLargeLuaBlock
        && OweLuaCollector(newSize - oldSize, gMemoryInUse, gMemoryLimit))
        LookAtTheNextInstruction();
    return grown;
}

// Counts the instructions of every thread of a run and watches its time; past a limit the
// thread stops. At every look the collector is paced against the memory limit and paid for the
// large blocks it is owed. Lua runs hooks, and a message handler called from one, with hooks
// switched off.
void CountInstructions(lua_State* L, lua_Debug*)
{
    const int step = lua_gethookcount(L);
    gInstructions += step;
    if (gInstructions < gInstructionLimit && !TimeUp()) {
        PaceLuaCollector(L, gMemoryInUse, gMemoryLimit);
        if (step == kHookStep)
            return;
        lua_sethook(L, &CountInstructions, LUA_MASKCOUNT, kHookStep);
        // The watch may have set the trap since the look above; it must stay.
        if (!gTimeUp.load())
            return;
    }
    RaiseStop(L);
}

// A whole budget for what runs next; also takes the trap off a thread stopped at the limit.
void ResetInstructionBudget(lua_State* L)
{
    gInstructions = 0;
    lua_sethook(L, &CountInstructions, LUA_MASKCOUNT, kHookStep);
}

// The budgets of an outermost run: instructions, time from now (watched), and the gathering of
// messages.
void StartRun(lua_State* L)
{
    ResetInstructionBudget(L);
    const TClock& clock = TClock::Get();
    gDeadline = clock.GetCounter() + gTimeLimit * clock.GetFrequency() / 1000;
    gTimeUp.store(false);
    gAllocations = 0;
    SetRunning(L);
    gWatch->Arm(gDeadline);
    gRunLog = new TRunLog();
}

// Lua called outside a run (a C++ caller's pcall) starts with a whole budget and no trap, and the
// collector with the state's own settings. The watch is disarmed first: no trap is set after this.
void EndRun(lua_State* L)
{
    gWatch->Disarm();
    SetRunning(nullptr);
    EndRunCollectorSettings(L);
    ResetInstructionBudget(L);
    gTimeUp.store(false);
    TRunLog* runLog = gRunLog;
    gRunLog = nullptr;
    runLog->Finish();
    delete runLog;
}

int Panic(lua_State* L)
{
    wxLogError("Lua failed outside a protected call: %s",
               lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "(no message)");
    return 0;
}

// Copies the error value at the index into gError (a very long one cut short). Never calls Lua in
// a way that raises.
void KeepError(lua_State* L, int index)
{
    if (lua_type(L, index) == LUA_TSTRING) {
        size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        gError.assign(text, std::min(length, kMaxErrorText));
        if (length > kMaxErrorText)
            gError += "...";
    } else
        gError = std::string("(error object is a ") + luaL_typename(L, index) + " value)";
    // What ends a run whose time is up is the time, whatever error unwound it.
    if (gTimeUp.load())
        gError = kTimeLimitReached;
}

// The message handler of every run: the message with the stack's traceback.
int Traceback(lua_State* L)
{
    if (lua_type(L, 1) != LUA_TSTRING && lua_type(L, 1) != LUA_TNUMBER) {
        lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
        lua_replace(L, 1);
    }
    lua_settop(L, 1);
    lua_pushliteral(L, "\nstack traceback:");
    constexpr int kMaxLevels = 22;
    lua_Debug frame;
    for (int level = 1; lua_getstack(L, level, &frame); ++level) {
        if (level > kMaxLevels) {
            lua_pushliteral(L, "\n\t...");
            break;
        }
        lua_getinfo(L, "Snl", &frame);
        lua_pushfstring(L, "\n\t%s:", frame.short_src);
        if (frame.currentline > 0)
            lua_pushfstring(L, "%d:", frame.currentline);
        if (*frame.namewhat != '\0')
            lua_pushfstring(L, " in function '%s'", frame.name);
        else if (*frame.what == 'm')
            lua_pushliteral(L, " in main chunk");
        else if (*frame.what == 'C' || *frame.what == 't')
            lua_pushliteral(L, " ?");
        else
            lua_pushfstring(L, " in function <%s:%d>", frame.short_src, frame.linedefined);
        lua_concat(L, lua_gettop(L));
    }
    lua_concat(L, lua_gettop(L));
    return 1;
}

struct TRun
{
    const char* text;
    size_t length;
    const char* chunkName;
    int status;
};

// Loads and calls the chunk under the message handler; the outcome goes to the run and gError.
int RunProtected(lua_State* L)
{
    auto* run = static_cast<TRun*>(lua_touserdata(L, 1));
    lua_pushcfunction(L, &Traceback);
    const int handler = lua_gettop(L);
    if (IsBinaryChunk(run->text, run->length)) {
        lua_pushstring(L, kBinaryChunkRefused);
        run->status = LUA_ERRSYNTAX;
    } else {
        run->status = LoadScriptText(L, run->text, run->length, run->chunkName);
        if (run->status == 0)
            run->status = lua_pcall(L, 0, 0, handler);
    }
    if (run->status != 0) {
        KeepError(L, -1);
        lua_settop(L, 0);
        // What the failed allocation left behind is garbage now; the next run starts clean, unless
        // the run's time is up or ends first: then the garbage is left to the next run.
        if (run->status == LUA_ERRMEM)
            CollectAllGarbage(L);
    }
    return 0;
}

int PushProtected(lua_State* L)
{
    const auto* handle = static_cast<const TBrelloquinObject*>(lua_touserdata(L, 1));
    PushObjectUserdata(L, *handle);
    lua_rawseti(L, LUA_REGISTRYINDEX, gTransferRef);
    return 0;
}

struct TGlobalJob
{
    const char* name;
    const TBrelloquinObject* handle;
};

// The host's own globals are set raw: a metamethod a script put on the globals neither sees nor
// stops the write.
int SetGlobalProtected(lua_State* L)
{
    const auto* job = static_cast<const TGlobalJob*>(lua_touserdata(L, 1));
    lua_pushstring(L, job->name);
    PushObjectUserdata(L, *job->handle);
    lua_rawset(L, LUA_GLOBALSINDEX);
    return 0;
}

} // namespace

bool TLuaHost::Init(TBrelloquin* database, bool installPrintHooks)
{
    Close();
    if (installPrintHooks)
        SetLuaPrintHooks(&TLuaHost::PrintWrite, &TLuaHost::PrintEndLine);
    gMemoryInUse = 0;
    lua_State* L = lua_newstate(&Allocate, nullptr);
    if (!L) {
        wxLogError("Lua could not be started: %s", "not enough memory");
        return false;
    }
    lua_atpanic(L, &Panic);
    gState = L;
    gWatch = std::make_unique<TDeadlineWatch>(&OnDeadline, nullptr);
    gDatabase = database;
    TObjectPath::SetDatabase(database);
    if (lua_cpcall(L, &TLuaHost::BuildState, nullptr) != 0) {
        KeepError(L, -1);
        wxLogError("Lua could not be started: %s", LuaToText(gError.data(), gError.size()));
        Close();
        return false;
    }
    ResetInstructionBudget(L);
    return true;
}

int TLuaHost::BuildState(lua_State* L)
{
    OpenLuaLibraries(L);
    RegisterObjectMetatable(L);
    RegisterSpriteBinding(L);

    lua_pushboolean(L, 0);
    gTransferRef = luaL_ref(L, LUA_REGISTRYINDEX);

    for (int fieldId = kFirstGameXMLName + 1; fieldId < kLastGameXMLName; ++fieldId)
        DefineFieldConstant(L, fieldId);
    for (int tableId = -1; tableId < kGameTableCount; ++tableId)
        DefineTableConstant(L, tableId);
    DefineEnumerations(L);
    DefineEmptyObject(L);
    DefineGameObject(L);
    DefineDividingPoint(L);
    // The commands scripts of every kind may call (the player adds its own at start-up).
    RegisterObjectCommands(L);
    return 0;
}

void TLuaHost::Close()
{
    if (gState)
        lua_close(gState);
    gState = nullptr;
    gWatch.reset();
    gDatabase = nullptr;
    gTransferRef = LUA_NOREF;
    gPrintLine.clear();
    gPrintLineBytes = 0;
}

TBrelloquin* TLuaHost::GetDatabase()
{
    return gDatabase;
}

lua_State* TLuaHost::GetState()
{
    return gState;
}

void TLuaHost::SetLimits(int64_t instructions, size_t memoryBytes, int64_t milliseconds)
{
    gInstructionLimit = instructions;
    gMemoryLimit = memoryBytes;
    gTimeLimit = milliseconds;
}

void TLuaHost::CheckTime(lua_State* L)
{
    if (!TimeUp()) {
        sStepsBeforeTimeCheck.store(kStepsPerTimeCheck, std::memory_order_relaxed);
        return;
    }
    // Every later call looks again, at the remembered answer.
    sStepsBeforeTimeCheck.store(0, std::memory_order_relaxed);
    RaiseStop(L);
}

// Called again while the run goes on: the time is up, and the thread that runs stops at its next
// instruction or step of a host's loop, whatever it does now. lua_sethook only sets the thread's
// hook fields, which is why Lua's own interpreter may call it from a signal handler to stop a
// script; the repeats set the step again should the interpreter have written back the count it was
// counting down, or a step the count of steps.
void TLuaHost::OnDeadline(void*)
{
    std::lock_guard<std::mutex> lock(gRunningLock);
    gTimeUp.store(true);
    sStepsBeforeTimeCheck.store(0, std::memory_order_relaxed);
    if (gRunning)
        lua_sethook(gRunning, &CountInstructions, LUA_MASKCOUNT, 1);
}

int TLuaHost::Resume(lua_State* L, lua_State* thread, int arguments)
{
    SetRunning(thread);
    const int status = lua_resume(thread, arguments);
    // Outside a run no thread runs as far as the watch is concerned.
    SetRunning(gRunDepth > 0 ? L : nullptr);
    return status;
}

bool TLuaHost::IsStopped()
{
    return Stopped();
}

void TLuaHost::RaiseIfStopped(lua_State* L)
{
    if (Stopped())
        RaiseStop(L);
}

size_t TLuaHost::GetMemoryInUse()
{
    return gMemoryInUse;
}

void TLuaHost::DefineFieldConstant(lua_State* L, int fieldId)
{
    const std::string& name = GetXMLNameUTF8(fieldId);
    lua_pushfstring(L, "V%s", name.c_str());
    lua_pushinteger(L, fieldId);
    lua_settable(L, LUA_GLOBALSINDEX);
}

void TLuaHost::DefineTableConstant(lua_State* L, int tableId)
{
    if (!gDatabase)
        return;
    PushLuaText(L, gDatabase->GetTableEnumName(tableId, true));
    lua_pushinteger(L, tableId);
    lua_settable(L, LUA_GLOBALSINDEX);
}

void TLuaHost::DefineEnumerations(lua_State* L)
{
    for (const TEnumeration& enumeration : kEnumerations) {
        lua_pushinteger(L, enumeration.value);
        lua_setglobal(L, enumeration.name);
    }
}

void TLuaHost::DefineEmptyObject(lua_State* L)
{
    NewObjectUserdata(L);
    lua_setglobal(L, "emptyObject");
}

void TLuaHost::DefineGameObject(lua_State* L)
{
    TBrelloquinObject* game = NewObjectUserdata(L);
    if (gDatabase)
        gDatabase->GetGameObject(*game);
    lua_setglobal(L, "game");
}

void TLuaHost::DefineDividingPoint(lua_State* L)
{
    PushPoint(L, kDividingPoint);
    lua_setglobal(L, "DIVIDING_POINT");
}

bool TLuaHost::CallProtected(lua_CFunction function, void* context, wxString& error)
{
    lua_State* L = gState;
    int status = LUA_ERRRUN;
    if (!L)
        gError = "Lua is not running";
    else {
        const int top = lua_gettop(L);
        // A run inside a run (a command of a coroutine that runs script text) runs on the main
        // thread, and the coroutine again after it.
        lua_State* outer = nullptr;
        if (gRunDepth++ == 0)
            StartRun(L);
        else
            outer = SetRunning(L);
        status = lua_cpcall(L, function, context);
        if (status != 0)
            KeepError(L, -1);
        lua_settop(L, top);
        if (--gRunDepth == 0)
            EndRun(L);
        else
            SetRunning(outer);
    }
    if (status == 0)
        return true;
    error = LuaToText(gError.data(), gError.size());
    return false;
}

bool TLuaHost::RunChunkQuietly(const char* text, size_t length, const char* chunkName, wxString& error)
{
    TRun run{text, length, chunkName, 0};
    wxString callError;
    if (!CallProtected(&RunProtected, &run, callError)) {
        error = callError;
        return false;
    }
    if (run.status == 0)
        return true;
    error = LuaToText(gError.data(), gError.size());
    return false;
}

bool TLuaHost::SetObjectGlobal(const char* name, const TBrelloquinObject& handle)
{
    TGlobalJob job{name, &handle};
    wxString error;
    if (CallProtected(&SetGlobalProtected, &job, error))
        return true;
    wxLogError("Failed to set the Lua global '%s': %s", name, error);
    return false;
}

bool TLuaHost::RunChunk(const char* text, size_t length, const char* chunkName, const wxString& shownText,
                        bool isFile)
{
    wxString message;
    if (RunChunkQuietly(text, length, chunkName, message))
        return true;
    if (isFile)
        wxLogError("Failed to load and run file '%s' in Lua: %s", shownText, message);
    else {
        wxLogError("Failed to run string in Lua: %s", message);
        wxLogError("String content: %s", shownText);
    }
    return false;
}

bool TLuaHost::RunConsoleText(const wxString& text, wxString& error)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return RunChunkQuietly(utf8.data(), utf8.length(), "=console", error);
}

bool TLuaHost::RunString(const wxString& text, wxString& error)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return RunChunkQuietly(utf8.data(), utf8.length(), utf8.data(), error);
}

bool TLuaHost::RunString(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return RunChunk(utf8.data(), utf8.length(), utf8.data(), text, false);
}

bool TLuaHost::RunString(const char* text, size_t length)
{
    const std::string chunkName(text, length);
    return RunChunk(text, length, chunkName.c_str(), LuaToText(text, length), false);
}

bool TLuaHost::RunFile(const wxFileName& path)
{
    const wxString fullPath = path.GetFullPath();
    std::string content;
    const char* reason = nullptr;
    if (!ReadLuaScriptFile(fullPath.fn_str(), kMemoryLimit, content, reason)) {
        wxLogError("Failed to load and run file '%s' in Lua: cannot open %s: %s", fullPath, fullPath, reason);
        return false;
    }
    // A binary chunk must be seen before the first line is blanked.
    if (!IsBinaryChunk(content.data(), content.size()))
        BlankShebangLine(content);
    std::string chunkName("@");
    chunkName += fullPath.utf8_string();
    return RunChunk(content.data(), content.size(), chunkName.c_str(), fullPath, true);
}

bool TLuaHost::RunFile(const char* path)
{
    return RunFile(wxFileName(LuaToText(path, std::strlen(path))));
}

bool TLuaHost::PushObject(const TBrelloquinObject& handle)
{
    lua_State* L = gState;
    if (!L)
        return false;
    if (lua_cpcall(L, &PushProtected, const_cast<TBrelloquinObject*>(&handle)) != 0) {
        lua_pop(L, 1);
        return false;
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, gTransferRef);
    lua_pushboolean(L, 0);
    lua_rawseti(L, LUA_REGISTRYINDEX, gTransferRef);
    return true;
}

bool TLuaHost::ToObject(TBrelloquinObject& handle, int index)
{
    if (!gState)
        return false;
    const TBrelloquinObject* object = TestObjectUserdata(gState, index);
    if (!object)
        return false;
    handle = *object;
    return true;
}

bool TLuaHost::PrintWrite(const char* text, size_t length)
{
    // A line that would pass the limit is dropped whole.
    if (length > kMaxScriptText - std::min(gPrintLineBytes, kMaxScriptText)) {
        gPrintLine.clear();
        gPrintLineBytes = 0;
        return false;
    }
    gPrintLineBytes += length;
    gPrintLine += LuaToText(text, length);
    return true;
}

void TLuaHost::PrintEndLine()
{
    const wxString line = gPrintLine;
    gPrintLine.clear();
    gPrintLineBytes = 0;
    wxLogMessage("%s", line);
}
