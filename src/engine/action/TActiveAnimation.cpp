// TActiveAnimation: a shown animation's reactions to its run-time object.
#include "engine/action/TActiveAnimation.h"

#include "data/files/GameXMLNames.h"
#include "engine/scene/TraceFlags.h"

#include <wx/log.h>

TActiveAnimation::TActiveAnimation(TBrelloquinObject activeObject, const TBrelloquinObject& animation)
    : TAnimationInstance(std::move(activeObject), animation)
{
}

// Fields other than AnimationActive go to the base, which keeps the frame range. Setting
// AnimationActive to true restarts the animation forward at size 100, steps it once so a frame is
// current, and resets the scene countdown. Clearing it does nothing here.
void TActiveAnimation::OnFieldChanged(int fieldId)
{
    if (fieldId != XN_AnimationActive) {
        TAnimationInstance::OnFieldChanged(fieldId);
        return;
    }
    if (!GetBool(XN_AnimationActive))
        return;
    if (IsTraceOn(eTraceAnimation))
        wxLogMessage("Activating preloaded animation: \"%s\" (Id: %d)", GetName(), GetAnimation().GetId().fObjectId);
    Start(false, 100);
    Update();
    SetSceneCountdown(0);
}
