// PlayerStartup: the player's start-up and shutdown: the message log, the settings from the
// command line or "config.ini", the renderer and the engine, the game file, the window and the
// intro; and at exit the same objects torn down in a fixed order.
#pragma once

#include <wx/filename.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdio>

// windowSize receives the game's resolution; drawScale 0.5 for a doubled window (else unchanged).
// False when the command line is invalid or the game cannot be loaded or initialised (logged).
bool InitPlayer(const wxString& programPath, wxPoint& windowSize, float& drawScale, int argc, char** argv);
// Releases everything InitPlayer created; safe after a failed start-up.
void ShutdownPlayer();
// The path of "messages.log".
const wxFileName& GetLogFileName();
// Empties "messages.log" through the stream the log writes, so that the next line starts at the top
// of the file; false when the log has no file.
bool ClearMessageLog();
// Empties a log file through the stream that writes it (flushed, truncated, rewound).
bool ClearLogStream(FILE* file);
