// TConditionalButton: a button that follows its condition tree: a change of any variable condition
// of the tree makes its interface check all its buttons again, and a new condition is observed in
// place of the old one. Every run-time button of an interface is one.
#pragma once

#include "data/model/TFieldListener.h"
#include "engine/interface/TRuntimeButton.h"

#include <vector>

class TInterfaceBase;

class TConditionalButton : public TRuntimeButton
{
public:
    // owner (not owned, may be null) is the run-time interface of the button's Interfaces object.
    TConditionalButton(const TBrelloquinObject& button, TInterfaceBase* owner);
    ~TConditionalButton() override;

    TInterfaceBase* GetOwnerInterface() const { return fOwner; }
    // The variable conditions observed, in tree order.
    const std::vector<TBrelloquinObject>& GetLeafConditions() const { return fLeaves; }

private:
    class TListener : public TFieldListener
    {
    public:
        explicit TListener(TConditionalButton& button)
            : fButton(button)
        {
        }
        void OnFieldChanged(int eventKind, int fieldId, const TBrelloquinObject* extra) override;

    private:
        TConditionalButton& fButton;
    };

    void OnFieldChanged(int fieldId);
    void ListenToCondition();
    void StopListening();

    TListener fListener;
    std::vector<TBrelloquinObject> fLeaves;
    TInterfaceBase* fOwner;
};
