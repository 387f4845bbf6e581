// DemoGame: builds the demo game through the object model and writes OUT/demo.brq (pictures,
// the font picture and sounds as entries, the game document last) and OUT/demo-layout.sh.
//
// The game: a Garden with a way system, a door, a key, a sparkling chest and a well whose use
// runs a function of the game's definition script; a Hall behind the door with a first-entry
// cutscene and a keeper to talk to; a command bar (Look, Use, Take), an inventory and a cursor;
// music in both scenes; a menu scene with one savegame area (key M) and quitting with Q.
#pragma once

#include <wx/string.h>

namespace demo {

// The name of the container and of the layout script in the output folder.
constexpr const char* kContainerName = "demo.brq";
constexpr const char* kLayoutScriptName = "demo-layout.sh";

// Writes both files into the folder (made when missing); false when something could not be
// written (logged).
bool WriteDemo(const wxString& folder);

} // namespace demo
