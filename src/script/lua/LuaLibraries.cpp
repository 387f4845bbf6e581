// LuaLibraries: the sandboxed library set and the functions that replace Lua's own.
#include "script/lua/LuaLibraries.h"

#include "data/model/TBrelloquin.h"
#include "data/files/TPathResolver.h"
#include "platform/TClock.h"
#include "platform/TRandom.h"
#include "script/lua/LuaBox.h"
#include "script/lua/LuaCollector.h"
#include "script/lua/LuaPatterns.h"
#include "script/lua/LuaScriptFile.h"
#include "script/lua/LuaTableFunctions.h"
#include "script/lua/LuaText.h"
#include "script/lua/TLuaHost.h"

#include <wx/tokenzr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <system_error>

namespace {

// The parser gets script text in pieces of this many bytes, a few milliseconds of its work each,
// and between two pieces the run's clock is looked at.
constexpr size_t kParsePiece = size_t{64} << 10;

TLuaPrintWrite gPrintWrite = nullptr;
TLuaPrintEndLine gPrintEndLine = nullptr;
int64_t gClockStart = 0;

bool Write(const char* text, size_t length)
{
    if (gPrintWrite)
        return gPrintWrite(text, length);
    std::fwrite(text, 1, length, stdout);
    return true;
}

// print: each argument through the global tostring, separated by tabs, as one line. A line of up
// to a megabyte costs the player milliseconds to convert and log: each print looks at the clock.
int Print(lua_State* L)
{
    TLuaHost::CheckTime(L);
    const int count = lua_gettop(L);
    lua_getglobal(L, "tostring");
    for (int i = 1; i <= count; ++i) {
        lua_pushvalue(L, -1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        if (lua_type(L, -1) != LUA_TSTRING)
            return luaL_error(L, "'tostring' must return a string to 'print'");
        size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        if ((i > 1 && !Write("\t", 1)) || !Write(text, length))
            return luaL_error(L, "print: the line is too long for the player (at most %d bytes)",
                              static_cast<int>(kMaxScriptText));
        lua_pop(L, 1);
    }
    if (gPrintEndLine)
        gPrintEndLine();
    else
        Write("\n", 1);
    return 0;
}

// The result of a load as Lua's own loaders give it: the function, or nil and the message.
int LoadResult(lua_State* L, int status)
{
    if (status == 0)
        return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

// What of a text the parser has not had yet.
struct TTextLeft
{
    const char* text;
    size_t length;
};

// Hands the parser the next piece of the text.
const char* NextPiece(TTextLeft& left, size_t* size)
{
    const char* piece = left.text;
    *size = std::min(left.length, kParsePiece);
    left.text += *size;
    left.length -= *size;
    return piece;
}

// The reader of LoadScriptText: the text in pieces, the clock looked at before each but the first.
struct TTextReader
{
    TTextLeft left;
    bool started;
};

const char* ReadText(lua_State* L, void* data, size_t* size)
{
    auto* reader = static_cast<TTextReader*>(data);
    if (reader->started && reader->left.length > 0)
        TLuaHost::CheckTime(L);
    reader->started = true;
    return NextPiece(reader->left, size);
}

int LoadString(lua_State* L)
{
    size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    const char* chunkName = luaL_optstring(L, 2, text);
    if (IsBinaryChunk(text, length)) {
        lua_pushstring(L, kBinaryChunkRefused);
        return LoadResult(L, LUA_ERRSYNTAX);
    }
    const int status = LoadScriptText(L, text, length, chunkName);
    TLuaHost::RaiseIfStopped(L);
    return LoadResult(L, status);
}

// The pieces of load(function), each string the function returns handed on in pieces of the
// parser's size; the first piece with text must not start a binary chunk. A binary piece ends the
// reading (Lua then sees an empty chunk) and is reported by load.
struct TPieceReader
{
    bool sawText;
    bool refused;
    // What is left of the function's last string (kept at stack index 3).
    TTextLeft left;
};

const char* ReadPiece(lua_State* L, void* data, size_t* size)
{
    auto* reader = static_cast<TPieceReader*>(data);
    if (reader->left.length > 0) {
        TLuaHost::CheckTime(L);
        return NextPiece(reader->left, size);
    }
    luaL_checkstack(L, 2, "too many nested functions");
    lua_pushvalue(L, 1);
    lua_call(L, 0, 1);
    if (lua_isnil(L, -1)) {
        *size = 0;
        return nullptr;
    }
    if (lua_type(L, -1) != LUA_TSTRING && lua_type(L, -1) != LUA_TNUMBER)
        luaL_error(L, "reader function must return a string");
    lua_replace(L, 3);
    reader->left.text = lua_tolstring(L, 3, &reader->left.length);
    if (!reader->sawText && reader->left.length > 0) {
        reader->sawText = true;
        if (IsBinaryChunk(reader->left.text, reader->left.length)) {
            reader->refused = true;
            reader->left.length = 0;
            *size = 0;
            return nullptr;
        }
    }
    return NextPiece(reader->left, size);
}

int Load(lua_State* L)
{
    const char* chunkName = luaL_optstring(L, 2, "=(load)");
    luaL_checktype(L, 1, LUA_TFUNCTION);
    lua_settop(L, 3);
    TPieceReader reader{false, false, {nullptr, 0}};
    const int status = lua_load(L, &ReadPiece, &reader, chunkName);
    // The pieces come from a script function, which Lua calls in protection.
    TLuaHost::RaiseIfStopped(L);
    if (status == 0 && reader.refused) {
        lua_pop(L, 1);
        lua_pushstring(L, kBinaryChunkRefused);
        return LoadResult(L, LUA_ERRSYNTAX);
    }
    return LoadResult(L, status);
}

// Loads a game script; the chunk or the message is left on the stack. The content is boxed while
// Lua parses it.
int LoadGameScript(lua_State* L, int nameIndex)
{
    size_t length = 0;
    const char* name = lua_tolstring(L, nameIndex, &length);
    std::string* content = LuaBox::New<std::string>(L);
    const int box = lua_gettop(L);
    int status = 0;
    if (!ReadGameScript(name, length, *content)) {
        lua_pushlstring(L, content->data(), content->size());
        status = LUA_ERRFILE;
    } else if (IsBinaryChunk(content->data(), content->size())) {
        lua_pushstring(L, kBinaryChunkRefused);
        status = LUA_ERRSYNTAX;
    } else {
        BlankShebangLine(*content);
        lua_pushfstring(L, "@%s", name);
        status = LoadScriptText(L, content->data(), content->size(), lua_tostring(L, -1));
        lua_remove(L, -2);
    }
    LuaBox::Destroy<std::string>(L, box);
    lua_remove(L, box);
    TLuaHost::RaiseIfStopped(L);
    return status;
}

int LoadFile(lua_State* L)
{
    luaL_checkstring(L, 1);
    return LoadResult(L, LoadGameScript(L, 1));
}

int DoFile(lua_State* L)
{
    luaL_checkstring(L, 1);
    lua_settop(L, 1);
    if (LoadGameScript(L, 1) != 0)
        return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - 1;
}

// An integer argument of math.random, truncated as Lua does.
int RandomBound(lua_State* L, int index)
{
    const double value = std::trunc(luaL_checknumber(L, index));
    if (!std::isfinite(value) || value < INT32_MIN || value > INT32_MAX)
        luaL_argerror(L, index, "number out of range");
    return static_cast<int>(value);
}

// math.random with Lua's ranges over the game's generator: [0,1), [1,m] or [m,n].
int Random(lua_State* L)
{
    const double r = static_cast<double>(TRandom::Next()) / (static_cast<double>(TRandom::kMax) + 1.0);
    switch (lua_gettop(L)) {
    case 0:
        lua_pushnumber(L, r);
        break;
    case 1: {
        const int upper = RandomBound(L, 1);
        luaL_argcheck(L, 1 <= upper, 1, "interval is empty");
        lua_pushnumber(L, std::floor(r * upper) + 1);
        break;
    }
    case 2: {
        const int lower = RandomBound(L, 1);
        const int upper = RandomBound(L, 2);
        luaL_argcheck(L, lower <= upper, 2, "interval is empty");
        lua_pushnumber(L, std::floor(r * (static_cast<double>(upper) - lower + 1)) + lower);
        break;
    }
    default:
        return luaL_error(L, "wrong number of arguments");
    }
    return 1;
}

int RandomSeed(lua_State* L)
{
    const double value = std::trunc(luaL_checknumber(L, 1));
    if (!std::isfinite(value))
        luaL_argerror(L, 1, "number out of range");
    // Every finite seed counts, taken modulo 2^32 as the generator's state.
    double wrapped = std::fmod(value, 4294967296.0);
    if (wrapped < 0)
        wrapped += 4294967296.0;
    TRandom::Seed(static_cast<uint32_t>(wrapped));
    return 0;
}

// os.clock: seconds since the script host started, on the player's clock.
int Clock(lua_State* L)
{
    const TClock& clock = TClock::Get();
    lua_pushnumber(L, static_cast<double>(clock.GetCounter() - gClockStart) / static_cast<double>(clock.GetFrequency()));
    return 1;
}

// ---- The functions through which a script catches errors. A run stopped by its time or its
// instructions is not theirs to catch: once the protected call is back, the stop goes on to the
// caller. Lua's own for the rest.

// Lua 5.1 does not collect when an allocation fails: what the failed call left behind is collected
// before the script handles the error, which it could not even format otherwise.
void CollectAfterMemoryError(lua_State* L, int status)
{
    if (status == LUA_ERRMEM)
        CollectAllGarbage(L);
}

int ProtectedCall(lua_State* L)
{
    luaL_checkany(L, 1);
    const int status = lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0);
    TLuaHost::RaiseIfStopped(L);
    CollectAfterMemoryError(L, status);
    lua_pushboolean(L, status == 0);
    lua_insert(L, 1);
    return lua_gettop(L);
}

// The script's message handler (upvalue 1). Lua runs a handler where the error is raised, and for
// a stop that is inside the instruction hook, with hooks switched off: there no limit could end a
// handler. So once the run is stopped the handler is not run and the error passes unchanged.
int GuardedHandler(lua_State* L)
{
    if (TLuaHost::IsStopped()) {
        lua_settop(L, 1);
        return 1;
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

int ProtectedCallWithHandler(lua_State* L)
{
    luaL_checkany(L, 2);
    lua_settop(L, 2);
    // A handler that is no function stays as it is: Lua answers "error in error handling".
    if (lua_isfunction(L, 2))
        lua_pushcclosure(L, &GuardedHandler, 1);
    lua_insert(L, 1);
    const int status = lua_pcall(L, 0, LUA_MULTRET, 1);
    TLuaHost::RaiseIfStopped(L);
    CollectAfterMemoryError(L, status);
    lua_pushboolean(L, status == 0);
    lua_replace(L, 1);
    return lua_gettop(L);
}

// ---- Coroutines, resumed through the host (TLuaHost::Resume) so that the run's watch stops the
// coroutine that runs. Once the run is stopped no coroutine is resumed: the resume passes the stop
// on at once. The rest as Lua's own.

enum class TCoroutineStatus
{
    running,
    suspended,
    normal,
    dead
};
constexpr const char* kCoroutineStatusNames[] = {"running", "suspended", "normal", "dead"};

TCoroutineStatus StatusOf(lua_State* L, lua_State* co)
{
    if (L == co)
        return TCoroutineStatus::running;
    switch (lua_status(co)) {
    case LUA_YIELD:
        return TCoroutineStatus::suspended;
    case 0: {
        lua_Debug frame;
        if (lua_getstack(co, 0, &frame) > 0)
            return TCoroutineStatus::normal;
        return lua_gettop(co) == 0 ? TCoroutineStatus::dead : TCoroutineStatus::suspended;
    }
    default:
        return TCoroutineStatus::dead;
    }
}

// Resumes co with the top count values of L; moves its results to L and gives their number, or
// leaves the error message on L and gives -1.
int ResumeCoroutine(lua_State* L, lua_State* co, int count)
{
    const TCoroutineStatus status = StatusOf(L, co);
    if (!lua_checkstack(co, count))
        return luaL_error(L, "too many arguments to resume");
    if (status != TCoroutineStatus::suspended) {
        lua_pushfstring(L, "cannot resume %s coroutine", kCoroutineStatusNames[static_cast<int>(status)]);
        return -1;
    }
    TLuaHost::RaiseIfStopped(L);
    lua_xmove(L, co, count);
    lua_setlevel(L, co);
    const int result = TLuaHost::Resume(L, co, count);
    if (result != 0 && result != LUA_YIELD) {
        lua_xmove(co, L, 1);
        TLuaHost::RaiseIfStopped(L);
        CollectAfterMemoryError(L, result);
        return -1;
    }
    const int results = lua_gettop(co);
    if (!lua_checkstack(L, results + 1))
        return luaL_error(L, "too many results to resume");
    lua_xmove(co, L, results);
    return results;
}

int Resume(lua_State* L)
{
    lua_State* co = lua_tothread(L, 1);
    luaL_argcheck(L, co, 1, "coroutine expected");
    const int results = ResumeCoroutine(L, co, lua_gettop(L) - 1);
    TLuaHost::RaiseIfStopped(L);
    if (results < 0) {
        lua_pushboolean(L, 0);
        lua_insert(L, -2);
        return 2;
    }
    lua_pushboolean(L, 1);
    lua_insert(L, -(results + 1));
    return results + 1;
}

// The function coroutine.wrap gives: resumes its coroutine (upvalue 1), raising its error.
int ResumeWrapped(lua_State* L)
{
    lua_State* co = lua_tothread(L, lua_upvalueindex(1));
    const int results = ResumeCoroutine(L, co, lua_gettop(L));
    TLuaHost::RaiseIfStopped(L);
    if (results >= 0)
        return results;
    if (lua_isstring(L, -1)) {
        luaL_where(L, 1);
        lua_insert(L, -2);
        lua_concat(L, 2);
    }
    return lua_error(L);
}

int Wrap(lua_State* L)
{
    luaL_argcheck(L, lua_isfunction(L, 1) && !lua_iscfunction(L, 1), 1, "Lua function expected");
    lua_State* co = lua_newthread(L);
    lua_pushvalue(L, 1);
    lua_xmove(L, co, 1);
    lua_pushcclosure(L, &ResumeWrapped, 1);
    return 1;
}

// Lua's own string.rep, which the host's calls for a short result.
lua_CFunction gLuaRepeat = nullptr;

// Lua's own string.rep builds a result of up to this many bytes in some microseconds.
constexpr uint64_t kShortRepeat = uint64_t{64} << 10;
// A longer one is copied in pieces of this many bytes, some tens of microseconds each, with a look
// at the clock between two.
constexpr size_t kRepeatPiece = size_t{1} << 20;

// string.rep, with Lua's results. Lua's own counts to the number given (up to 2^31) for the empty
// text, and builds a long result in pieces it keeps in the string table, where a piece made before
// is found without an allocation: such work never met a look at the clock. A long result is built
// here in a block of the state (which the memory limit refuses at once when it cannot fit) by
// doubling what is copied, looking at the clock between two pieces.
int Repeat(lua_State* L)
{
    size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    const int count = luaL_checkint(L, 2);
    if (length == 0 || count <= 0) {
        lua_pushliteral(L, "");
        return 1;
    }
    const uint64_t total = uint64_t{length} * static_cast<uint64_t>(count);
    if (total <= kShortRepeat)
        return gLuaRepeat(L);
    auto* block = static_cast<char*>(lua_newuserdata(L, total));
    std::memcpy(block, text, length);
    // What is copied starts at a repeat of the text: a piece is a whole number of texts.
    const uint64_t mostPiece = std::max<uint64_t>(kRepeatPiece / length, 1) * length;
    for (uint64_t made = length; made < total;) {
        TLuaHost::CheckTime(L);
        const uint64_t piece = std::min({made, total - made, mostPiece});
        std::memcpy(block + made, block, piece);
        made += piece;
    }
    TLuaHost::CheckTime(L);
    lua_pushlstring(L, block, total);
    return 1;
}

// Puts the host's function in the place of Lua's own in the table on top of the stack, and gives
// back Lua's own.
lua_CFunction Replace(lua_State* L, const char* name, lua_CFunction function)
{
    lua_getfield(L, -1, name);
    const lua_CFunction original = lua_tocfunction(L, -1);
    lua_pop(L, 1);
    lua_pushcfunction(L, function);
    lua_setfield(L, -2, name);
    return original;
}

void OpenLibrary(lua_State* L, lua_CFunction open, const char* name)
{
    lua_pushcfunction(L, open);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}

struct TReplacement
{
    const char* name;
    lua_CFunction function;
};

// Base functions replaced by the host's own; newproxy is removed because a userdata with a
// script-defined finaliser would run script code where no error or limit may stop it.
constexpr TReplacement kBaseFunctions[] = {
    {"print", &Print},
    {"load", &Load},
    {"loadstring", &LoadString},
    {"loadfile", &LoadFile},
    {"dofile", &DoFile},
    {"pcall", &ProtectedCall},
    {"xpcall", &ProtectedCallWithHandler},
    {"newproxy", nullptr},
};
constexpr const char* kOsFunctions[] = {"time", "date", "difftime"};

} // namespace

void SetLuaPrintHooks(TLuaPrintWrite write, TLuaPrintEndLine endLine)
{
    gPrintWrite = write;
    gPrintEndLine = endLine;
}

void OpenLuaLibraries(lua_State* L)
{
    OpenLibrary(L, luaopen_base, "");
    OpenLibrary(L, luaopen_table, LUA_TABLIBNAME);
    OpenLibrary(L, luaopen_string, LUA_STRLIBNAME);
    OpenLuaPatterns(L);
    OpenLibrary(L, luaopen_math, LUA_MATHLIBNAME);
    OpenLibrary(L, luaopen_os, LUA_OSLIBNAME);
    OpenLuaTableFunctions(L);

    OpenLuaCollector(L);
    lua_getglobal(L, LUA_COLIBNAME);
    Replace(L, "resume", &Resume);
    Replace(L, "wrap", &Wrap);
    lua_pop(L, 1);
    lua_getglobal(L, LUA_STRLIBNAME);
    gLuaRepeat = Replace(L, "rep", &Repeat);
    lua_pop(L, 1);

    for (const TReplacement& replacement : kBaseFunctions) {
        if (replacement.function)
            lua_pushcfunction(L, replacement.function);
        else
            lua_pushnil(L);
        lua_setglobal(L, replacement.name);
    }

    lua_getglobal(L, LUA_MATHLIBNAME);
    lua_pushcfunction(L, &Random);
    lua_setfield(L, -2, "random");
    lua_pushcfunction(L, &RandomSeed);
    lua_setfield(L, -2, "randomseed");
    lua_pop(L, 1);

    // A new os table with the time functions only.
    lua_getglobal(L, LUA_OSLIBNAME);
    lua_createtable(L, 0, static_cast<int>(std::size(kOsFunctions)) + 1);
    for (const char* name : kOsFunctions) {
        lua_getfield(L, -2, name);
        lua_setfield(L, -2, name);
    }
    lua_pushcfunction(L, &Clock);
    lua_setfield(L, -2, "clock");
    lua_setglobal(L, LUA_OSLIBNAME);
    lua_pop(L, 1);

    gClockStart = TClock::Get().GetCounter();
}

bool IsBinaryChunk(const char* text, size_t length)
{
    return length > 0 && text[0] == LUA_SIGNATURE[0];
}

void BlankShebangLine(std::string& content)
{
    if (content.empty() || content[0] != '#')
        return;
    const size_t end = content.find('\n');
    content.erase(0, end == std::string::npos ? content.size() : end);
}

bool ReadGameScript(const char* name, size_t length, std::string& content)
{
    const wxString text = LuaToText(name, length);
    auto fail = [&](const wxString& reason) {
        content = wxString::Format("cannot open %s: %s", text, reason).utf8_string();
        return false;
    };
    wxString relative(text);
    relative.Replace("\\", "/");
    if (relative.empty() || relative.StartsWith("/") || (relative.length() > 1 && relative[1] == ':'))
        return fail("only files inside the game's folder can be read");
    wxString normalised;
    int depth = 0;
    wxStringTokenizer components(relative, "/", wxTOKEN_STRTOK);
    while (components.HasMoreTokens()) {
        const wxString component = components.GetNextToken();
        if (component == ".")
            continue;
        if (component == "..") {
            if (--depth < 0)
                return fail("only files inside the game's folder can be read");
            normalised = normalised.BeforeLast('/');
            continue;
        }
        ++depth;
        normalised = normalised.empty() ? component : normalised + "/" + component;
    }
    const TBrelloquin* database = TLuaHost::GetDatabase();
    if (!database || !database->GetFilePath().IsOk())
        return fail("no game is loaded");
    if (normalised.empty())
        return fail("no file name");
    const wxString folder = database->GetFilePath().GetPath(wxPATH_GET_VOLUME, wxPATH_UNIX);
    const wxString found = TPathResolver::Resolve((folder.empty() ? wxString(".") : folder) + "/" + normalised);
    // The real path, symbolic links followed, must still lie inside the real game folder; what
    // lies outside is never opened, so no message can quote it.
    std::error_code error;
    const std::filesystem::path realFolder =
        std::filesystem::canonical(std::filesystem::path((folder.empty() ? wxString(".") : folder).fn_str().data()), error);
    if (error)
        return fail("no such file");
    const std::filesystem::path realPath = std::filesystem::canonical(std::filesystem::path(found.fn_str().data()), error);
    if (error)
        return fail("no such file");
    const auto [folderEnd, pathAt] = std::mismatch(realFolder.begin(), realFolder.end(), realPath.begin(), realPath.end());
    if (folderEnd != realFolder.end() || pathAt == realPath.end())
        return fail("only files inside the game's folder can be read");

    const char* reason = nullptr;
    if (!ReadLuaScriptFile(realPath.c_str(), TLuaHost::kMemoryLimit, content, reason))
        return fail(reason);
    return true;
}

int LoadScriptText(lua_State* L, const char* text, size_t length, const char* chunkName)
{
    TTextReader reader{{text, length}, false};
    return lua_load(L, &ReadText, &reader, chunkName);
}
