// TRuntimeButton: pictures, animation, showing and hiding of interface buttons.
#include "engine/interface/TRuntimeButton.h"

#include "data/files/GameXMLNames.h"
#include "data/game/kinds/display/TButton.h"
#include "data/model/TObjectList.h"

TRuntimeButton::TRuntimeButton(const TBrelloquinObject& button)
    : TDisplayObject(button)
{
    TPointList points;
    button.GetPoints(XN_ButtonPolygon, points);
    SetPolygon(points);
    fNoApproach = true;
    fNoPostEvent = true;
    fRetryWithItem = false;
    fActivePicture.Assign(button.GetLink(XN_ButtonActiveSprite).GetSprite(XN_SpriteSprite));
    fInactivePicture.Assign(button.GetLink(XN_ButtonInactiveSprite).GetSprite(XN_SpriteSprite));
    fSprite = &fInactivePicture;
    fActive = false;
    SetActive(TButton(button).IsConditionMet());
}

TRuntimeButton::~TRuntimeButton()
{
    fSprite = nullptr;
}

void TRuntimeButton::SetActive(bool active)
{
    if (active == fActive)
        return;
    if (active) {
        StartOwnAnimation(GetOwnAnimation());
    } else {
        HideCurrentAnimation();
        fActivePicture.ReleaseTexture();
        fInactivePicture.ReleaseTexture();
    }
    fActive = active;
}

void TRuntimeButton::SetHighlighted(bool highlighted)
{
    fSprite = highlighted ? &fActivePicture : &fInactivePicture;
}

void TRuntimeButton::ReleaseGraphics()
{
    fActivePicture.ReleaseTexture();
    fInactivePicture.ReleaseTexture();
    // Walks a copy of the further animations and empties the list after it, so an instance that
    // the animation list no longer hides cannot keep the walk going.
    ReleaseAnimations();
    fActive = false;
}

TBrelloquinObject TRuntimeButton::GetOwnAnimation() const
{
    return GetLink(XN_ButtonAnimation);
}

void TRuntimeButton::GetActions(TObjectList& actions)
{
    GetSortedLinks(XN_ButtonActions, actions);
}
