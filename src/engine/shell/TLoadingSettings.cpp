// TLoadingSettings: reading the settings from a game's Loadings object.
#include "engine/shell/TLoadingSettings.h"

#include "data/files/GameXMLNames.h"
#include "data/model/TBrelloquinObject.h"
#include "engine/scene/ClampToInt.h"

void FillLoadingSettings(TLoadingSettings& settings, const TBrelloquinObject& loading)
{
    settings.statusSprite = loading.GetSprite(XN_LoadingStatusSprite);
    const wxRect& cutting = settings.statusSprite.GetCutting();
    const wxPoint& position = settings.statusSprite.GetPosition();
    // The sum is formed in 64 bits and clamped, and width and height are kept; a cutting x of 10
    // at position x 30 gives 40, and Setup later adds the centring offset.
    settings.statusRect = wxRect(ClampToInt(int64_t{cutting.x} + position.x), ClampToInt(int64_t{cutting.y} + position.y),
                                 cutting.width, cutting.height);
    settings.background = loading.GetSprite(XN_LoadingSprite);
    // A set StatusCover flag selects cover mode.
    settings.growMode = !loading.GetBool(XN_LoadingStatusCover);
    settings.music = loading.GetPath(XN_LoadingMusic);
}
