// TLoadingScreen: the view shown while the game's tables are read: the loading picture centred in
// the window and a progress picture that grows with the progress or, as a cover, slides away.
#pragma once

#include "render/picture/TRect.h"
#include "render/picture/TScrollView.h"
#include "render/gl/TTextureSprite.h"

#include <wx/filename.h>
#include <wx/gdicmn.h>

class TLoadingSettings;
class TSoundSystem;

class TLoadingScreen : public TScrollView
{
public:
    TLoadingScreen();
    virtual ~TLoadingScreen();

    void Draw() override;

    // Centres and loads the pictures and starts the loading music (when sounds is given and the
    // music file exists).
    void Setup(const TLoadingSettings& settings, TSoundSystem* sounds);
    // current of total: the share of the status rectangle's width that is shown (grow mode) or
    // uncovered (cover mode). current is taken within 0..total; a total of 0 or less shows nothing.
    void SetProgress(int current, int total);
    void StopMusic(TSoundSystem* sounds);

    const TRect& GetProgressClip() const { return fProgressClip; }

private:
    wxRect fStatusRect;
    TRect fProgressClip;
    wxPoint fStatusPosition;
    bool fGrowMode;
    TTextureSprite fStatus;
    TTextureSprite fBackground;
    wxFileName fMusic;
};
