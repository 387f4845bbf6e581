// ReadConfigIni: the start-up settings from "config.ini" in the current folder, read when the
// command line has no arguments.
#pragma once

#include <wx/string.h>

// Settings whose key is absent keep their values. False when the file cannot be opened; otherwise
// true when some line was malformed or had an unknown key. The savegame number is never written.
bool ReadConfigIni(int& renderer, wxString& gameFile, int& saveGame, wxString& tempPath, wxString& language,
                   bool& fullScreen, bool& intro, bool& debugWriteFile);
