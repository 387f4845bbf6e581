// TConditionalButton: observing a button's condition tree.
#include "engine/interface/TConditionalButton.h"

#include "data/files/GameXMLNames.h"
#include "engine/interface/TInterfaceBase.h"
#include "engine/scene/ConditionLeaves.h"

// Only the field id is passed on; the event kind and the extra object are ignored.
void TConditionalButton::TListener::OnFieldChanged(int, int fieldId, const TBrelloquinObject*)
{
    fButton.OnFieldChanged(fieldId);
}

TConditionalButton::TConditionalButton(const TBrelloquinObject& button, TInterfaceBase* owner)
    : TRuntimeButton(button)
    , fListener(*this)
    , fOwner(owner)
{
    // The button's own record is observed so that a new ButtonCondition link is noticed; an empty
    // handle has nothing to observe.
    if (!IsEmpty())
        AddObserver(&fListener, TFieldListener::kFieldChanged);
    ListenToCondition();
}

TConditionalButton::~TConditionalButton()
{
    // Undoes the constructor's observation, so that no change reaches a destroyed button.
    if (!IsEmpty())
        RemoveObserver(&fListener);
    StopListening();
}

void TConditionalButton::ListenToCondition()
{
    const TBrelloquinObject& condition = GetLink(XN_ButtonCondition);
    if (condition.IsEmpty())
        return;
    std::vector<TBrelloquinObject> stack;
    CollectLeafConditions(condition, fListener, fLeaves, stack);
}

void TConditionalButton::StopListening()
{
    ReleaseLeafConditions(fListener, fLeaves);
}

void TConditionalButton::OnFieldChanged(int fieldId)
{
    switch (fieldId) {
    case XN_ConditionValue:
        // Without an owner interface a changed condition value reaches nothing.
        if (fOwner)
            fOwner->UpdateButtonConditions(true);
        break;
    case XN_ButtonCondition:
        // Whether the button shows is decided by the interface's next check of its buttons.
        StopListening();
        ListenToCondition();
        break;
    default:
        break;
    }
}
