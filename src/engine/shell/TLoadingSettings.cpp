// TLoadingSettings: reading the settings from a game's Loadings object.
#include "engine/shell/TLoadingSettings.h"

#include "data/files/GameXMLNames.h"
#include "data/model/TBrelloquinObject.h"

void FillLoadingSettings(TLoadingSettings& settings, const TBrelloquinObject& loading)
{
    settings.statusSprite = loading.GetSprite(XN_LoadingStatusSprite);
    wxRect status = settings.statusSprite.GetCutting();
    status.Offset(settings.statusSprite.GetPosition());
    settings.statusRect = status;
    settings.background = loading.GetSprite(XN_LoadingSprite);
    settings.growMode = !loading.GetBool(XN_LoadingStatusCover);
    settings.music = loading.GetPath(XN_LoadingMusic);
}
