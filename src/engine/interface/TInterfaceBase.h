// TInterfaceBase: a run-time interface as the buttons and item displays it owns see it: a change
// of a button's condition makes it check every button again, and an item display clicked asks it
// for the item slot that shows the item.
#pragma once

class TDisplayObject;
class TItemDisplay;

class TInterfaceBase
{
public:
    virtual ~TInterfaceBase() = default;

    // Shows or hides every button by its condition; with refreshHover the pointer's last position
    // is handled again, so what lies under it follows.
    virtual void UpdateButtonConditions(bool refreshHover) = 0;
    // The item-slot button that shows the item display now, or null.
    virtual TDisplayObject* FindItemSlotOf(const TItemDisplay& display) = 0;
};
