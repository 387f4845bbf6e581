// TItemSlotButton: a place of an interface (ButtonType 0) where one of the current character's
// items is shown. Over a shown item the item display is hit and hands each event to its slot
// first; an empty slot runs its own actions.
#pragma once

#include "engine/interface/TConditionalButton.h"

class TItemSlotButton : public TConditionalButton
{
public:
    using TConditionalButton::TConditionalButton;
};
