// TStartupSettings: what start-up takes from "config.ini" or the command line, with its defaults.
#pragma once

#include <wx/string.h>

class TStartupSettings
{
public:
    // Only the OpenGL renderer (1) exists; the setting is read and not used.
    int renderer = 1;
    wxString gameFile;
    // -1 (and any negative number): a new game.
    int saveGame = -1;
    wxString tempPath;
    wxString language;
    bool fullScreen = true;
    bool intro = true;
    // Read and not used.
    bool debugWriteFile = false;
    bool noSounds = false;
    bool noVideos = false;
};
