// LuaLibraries: what game scripts get of Lua's standard libraries. Base (with coroutines), string,
// table, math and os.time, os.clock, os.date and os.difftime; no io, debug or package library and
// no way to run programs, touch files or the environment. print goes to the print hooks,
// math.random runs over TRandom, os.clock reads TClock, dofile and loadfile read only regular files
// of the game's folder (links followed), every loader refuses precompiled (binary) chunks, and the
// pattern functions (LuaPatterns) and the table functions with unpack (LuaTableFunctions) are the
// host's own. A run stopped by its budget stays stopped: pcall, xpcall, coroutine.resume and
// coroutine.wrap and the loaders pass the stop on, and a script's message handler is not run once
// it is raised. After a memory error they catch, the first four collect what the failed call
// left. print, collectgarbage (LuaCollector), string.rep and the loaders do not go on for long
// without a look at the run's clock; coroutines are resumed through the host, whose watch of the
// run's time stops them too.
#pragma once

#include <lua.hpp>

#include <cstddef>
#include <string>

// The two hooks of print: the text of each argument (and the separating tab), then the line end.
// The write hook refuses (false) a text that would make the line too long; print then raises.
using TLuaPrintWrite = bool (*)(const char* text, size_t length);
using TLuaPrintEndLine = void (*)();

// Process-wide; either may be null (print then writes to standard output).
void SetLuaPrintHooks(TLuaPrintWrite write, TLuaPrintEndLine endLine);

// Opens the library set on a new state; os.clock counts from now. Call inside a protected call.
void OpenLuaLibraries(lua_State* L);

// The error of a refused binary chunk.
inline constexpr const char* kBinaryChunkRefused = "attempt to load a binary chunk (only script text is accepted)";
// A precompiled chunk starts with the escape character.
bool IsBinaryChunk(const char* text, size_t length);
// Loads script text as luaL_loadbuffer does, but hands the parser the text in pieces and looks at
// the run's clock between them: a long text ends with the run's time (the chunk or the message is
// left on the stack, and the status given back). Callers pass a stop on (TLuaHost::RaiseIfStopped)
// once nothing of theirs is left to undo.
int LoadScriptText(lua_State* L, const char* text, size_t length, const char* chunkName);

// A script file of the game's folder, for dofile and loadfile: the name is relative to the folder
// of the game file; absolute names and names that leave the folder, also through a symbolic link,
// are refused without being opened, and so is anything that is not a regular file (a FIFO would
// wait for a writer). On failure the content is the reason. Never calls Lua.
bool ReadGameScript(const char* name, size_t length, std::string& content);
// The text of a file for Lua: the first line is blanked when it starts with "#" (line numbers stay).
void BlankShebangLine(std::string& content);
