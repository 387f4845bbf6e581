// TActiveAnimation: a shown animation (not preloaded). Besides the frame range every instance
// keeps, it reacts to its run-time object's AnimationActive: setting it restarts the animation.
#pragma once

#include "engine/action/TAnimationInstance.h"

class TActiveAnimation : public TAnimationInstance
{
public:
    TActiveAnimation(TBrelloquinObject activeObject, const TBrelloquinObject& animation);

protected:
    void OnFieldChanged(int fieldId) override;
};
