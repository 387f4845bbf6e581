// TCommandButton: a verb of an interface (ButtonType 3, or 6 within a group): a click makes it the
// interface's active command, which highlights it and makes it the game's command, and then offers
// the click to its own actions.
#pragma once

#include "engine/interface/TConditionalButton.h"

class TCommandButton : public TConditionalButton
{
public:
    using TConditionalButton::TConditionalButton;

    // Left clicks, double clicks and releases after a hold choose this command; every event then
    // runs the button's matching action.
    void HandleEvent(TEventRecord& event) override;
    // The button is its interface's standard command.
    bool IsStandardCommand() const;
};
