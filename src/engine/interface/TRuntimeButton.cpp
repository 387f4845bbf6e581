// TRuntimeButton: pictures, animation, showing and hiding of interface buttons.
#include "engine/interface/TRuntimeButton.h"

#include "data/files/GameXMLNames.h"
#include "data/game/kinds/display/TButton.h"
#include "data/model/TObjectList.h"
#include "engine/scene/TAnimationInstanceBase.h"
#include "engine/scene/TAnimationService.h"

#include <algorithm>
#include <utility>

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
    TAnimationService* animations = TAnimationService::Get();
    if (active) {
        fCurrentAnimation = nullptr;
        const TBrelloquinObject& animation = GetLink(XN_ButtonAnimation);
        if (!animation.IsEmpty() && animations)
            fCurrentAnimation = animations->ShowAnimation(animation, false, 100, false);
    } else {
        if (TAnimationInstanceBase* current = std::exchange(fCurrentAnimation, nullptr))
            if (animations)
                animations->HideAnimationInstance(current, true);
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

void TRuntimeButton::OnAnimationStarted(TAnimationInstanceBase* instance)
{
    if (!instance)
        return;
    const TBrelloquinObject& own = GetLink(XN_ButtonAnimation);
    if (!own.IsEmpty() && instance->GetAnimationObject() == own) {
        fCurrentAnimation = instance;
        return;
    }
    if (std::find(fOtherAnimations.begin(), fOtherAnimations.end(), instance) == fOtherAnimations.end())
        fOtherAnimations.push_back(instance);
}

void TRuntimeButton::GetActions(TObjectList& actions)
{
    GetSortedLinks(XN_ButtonActions, actions);
}
