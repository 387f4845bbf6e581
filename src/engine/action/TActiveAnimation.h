// TActiveAnimation: a shown animation (not preloaded). It listens to its run-time object: setting
// AnimationActive restarts it, and its frame range is kept within its frame pictures.
#pragma once

#include "data/model/TFieldListener.h"
#include "engine/action/TAnimationInstance.h"

class TActiveAnimation : public TAnimationInstance
{
public:
    TActiveAnimation(TBrelloquinObject activeObject, const TBrelloquinObject& animation);
    ~TActiveAnimation() override;

private:
    struct TListener : TFieldListener
    {
        explicit TListener(TActiveAnimation& owner)
            : fOwner(owner)
        {
        }
        void OnFieldChanged(int eventKind, int fieldId, const TBrelloquinObject* extra) override;
        TActiveAnimation& fOwner;
    };

    void OnFieldChanged(int fieldId);

    TListener fListener{*this};
};
