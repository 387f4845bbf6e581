// TScrollButton: pages through the items an interface shows (ButtonType 1 up, 2 down) by the
// interface's scroll step, then runs its actions. The interface shows it only while there is
// something to scroll to.
#pragma once

#include "engine/interface/TConditionalButton.h"

class TScrollButton : public TConditionalButton
{
public:
    TScrollButton(const TBrelloquinObject& button, TInterfaceBase* owner);

    // Left clicks, double clicks and releases after a hold move the interface's first item shown.
    void HandleEvent(TEventRecord& event) override;
    void PostEvent(TEventRecord& event, const TEventResult& result) override;

    bool ScrollsUp() const { return fScrollUp; }

private:
    bool fScrollUp;
};
