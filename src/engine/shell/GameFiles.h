// GameFiles: whether a path of the game names something that can be opened: a plain file or an
// entry of one of the game's packed containers (music and movies may live in either).
#pragma once

#include <wx/filename.h>

bool GameFileExists(const wxFileName& path);
