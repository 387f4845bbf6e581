// LuaText: texts and paths at the border to Lua. Every text crosses as UTF-8 in both directions;
// a path goes out in the Unix form. The push operations convert into one process-wide scratch
// text first, so that no C++ temporary is alive while Lua allocates (and may raise).
#pragma once

#include <lua.hpp>
#include <wx/filename.h>
#include <wx/string.h>

#include <cstddef>
#include <string>

// The longest text a script may hand to the player in one piece (a name, a value, a path, a printed
// line, the texts of one list): the host's copies of longer texts would escape the state's memory
// limit.
inline constexpr size_t kMaxScriptText = size_t{1} << 20;
// The longest path a script may hand to the player (the system's own limit on a path).
inline constexpr size_t kMaxScriptPath = 4096;
// Raise Lua's error "text too long for the player" ("path too long for the player") when the
// length passes the limit; a text counts as work of the run (TLuaHost::CountWork), which may end
// it. Call from a Lua frame before any C++ object lives on it.
void CheckScriptText(lua_State* L, size_t length);
void CheckScriptPath(lua_State* L, size_t length);
// The string at the stack index with its length, after the check of its length (which may raise);
// null when the value there is no string.
const char* CheckedStringArgument(lua_State* L, int index, size_t& length,
                                  void (*check)(lua_State*, size_t) = &CheckScriptText);

// A text read from Lua. Bytes that are not valid UTF-8 are kept as private-use characters rather
// than dropping the whole text.
wxString LuaToText(const char* text, size_t length);
// The string at the stack index (the caller has checked that it is a string).
wxString LuaStringToText(lua_State* L, int index);

// The UTF-8 form of the text in the scratch text; valid until the next conversion.
const std::string& TextToLuaScratch(const wxString& text);
// The full path in the Unix form, UTF-8, in the scratch text.
const std::string& PathToLuaScratch(const wxFileName& path);

void PushLuaText(lua_State* L, const wxString& text);
void PushLuaPath(lua_State* L, const wxFileName& path);

// A path from a text in which only "/" separates (a backslash stays part of a name).
wxFileName LuaUnixPath(const wxString& text);
// A path from a text in which either slash separates.
wxFileName LuaNativePath(const wxString& text);
