// LuaScriptFile: reads a script file whole for the host (dofile, loadfile, TLuaHost::RunFile). Only a
// regular file is read: anything else (a FIFO, a device, a folder) is refused after a look at what
// the name is, and the file is opened without waiting, so that a FIFO put in its place meanwhile
// cannot hold the player. Never calls Lua.
#pragma once

#include <cstddef>
#include <string>

// Reads the file at the path (in the system's encoding) into content, at most maxBytes long. On
// failure the reason is "no such file", "not a regular file" or "the file cannot be read".
bool ReadLuaScriptFile(const char* path, size_t maxBytes, std::string& content, const char*& reason);
