// TActionAreaButton: a plain area of an interface (ButtonType 4) that runs its actions when
// clicked; it shows its inactive picture unless an action highlights it.
#pragma once

#include "engine/interface/TConditionalButton.h"

class TActionAreaButton : public TConditionalButton
{
public:
    using TConditionalButton::TConditionalButton;
};
