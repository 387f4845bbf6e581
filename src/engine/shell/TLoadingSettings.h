// TLoadingSettings: what the loading screen shows while the game's tables are read: the loading
// picture, the progress picture and how it fills, the music, and the window it is centred in.
#pragma once

#include "data/files/TSprite.h"

#include <wx/filename.h>
#include <wx/gdicmn.h>

class TBrelloquinObject;

class TLoadingSettings
{
public:
    TSprite background;
    TSprite statusSprite;
    // The status picture grows with the progress; otherwise it is a cover that slides away.
    bool growMode = true;
    wxFileName music;
    // The status picture's cutting rectangle moved by the status sprite's position.
    wxRect statusRect;
    int screenWidth = 0;
    int screenHeight = 0;
};

// Fills the settings from a Loadings object; an empty object gives the empty defaults.
void FillLoadingSettings(TLoadingSettings& settings, const TBrelloquinObject& loading);
