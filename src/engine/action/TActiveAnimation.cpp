// TActiveAnimation: a shown animation's reactions to its run-time object.
#include "engine/action/TActiveAnimation.h"

#include "data/files/GameXMLNames.h"
#include "engine/scene/TraceFlags.h"

#include <wx/log.h>

TActiveAnimation::TActiveAnimation(TBrelloquinObject activeObject, const TBrelloquinObject& animation)
    : TAnimationInstance(std::move(activeObject), animation)
{
    AddObserver(&fListener, 1);
}

TActiveAnimation::~TActiveAnimation()
{
    RemoveObserver(&fListener);
}

void TActiveAnimation::TListener::OnFieldChanged(int, int fieldId, const TBrelloquinObject*)
{
    fOwner.OnFieldChanged(fieldId);
}

void TActiveAnimation::OnFieldChanged(int fieldId)
{
    const int frames = GetFrameCount();
    switch (fieldId) {
    case XN_AnimationActive:
        if (!GetBool(XN_AnimationActive))
            return;
        if (IsTraceOn(eTraceAnimation))
            wxLogMessage("Activating preloaded animation: \"%s\" (Id: %d)", GetName(), GetAnimation().GetId().fObjectId);
        Start(false, 100);
        Update();
        SetSceneCountdown(0);
        return;
    case XN_AnimationFirstFrame: {
        const int value = GetInt(XN_AnimationFirstFrame);
        const int clamped = value < 1 ? 1 : (value > frames ? frames : value);
        if (clamped != value)
            SetInt(XN_AnimationFirstFrame, clamped, false);
        return;
    }
    case XN_AnimationLastFrame: {
        const int value = GetInt(XN_AnimationLastFrame);
        const int clamped = value > frames ? frames : (value < 1 ? 1 : value);
        if (clamped != value)
            SetInt(XN_AnimationLastFrame, clamped, false);
        return;
    }
    default:
        return;
    }
}
