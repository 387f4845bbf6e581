// TItemDisplay: an inventory item shown in an interface, or hanging at the pointer. Clicked with a
// combining or giving command (or picked up where items are draggable) it becomes the command's
// item instead of starting anything. Shown by an interface, it hands each event to the item slot
// that shows it before its own handling.
#pragma once

#include "engine/scene/TObjectDisplay.h"

class TInterfaceBase;

class TItemDisplay : public TObjectDisplay
{
public:
    // Active from the start; no approach is needed to use an item. owner (not owned, may be null)
    // is the interface that shows the item.
    explicit TItemDisplay(const TBrelloquinObject& item, TInterfaceBase* owner = nullptr);

    // Centres the picture (or the current frame) in the rectangle.
    void PlaceInRect(const wxRect& rect);
    // Centres the picture (or the current frame) on the point.
    void CenterAt(const wxPoint& point);
    // Starts the own animation again when it has gone.
    void RestartAnimation();
    // The item slot that shows the item gets the event first.
    void PreEvent(TEventRecord& event) override;
    void PostEvent(TEventRecord& event, const TEventResult& result) override;

    TInterfaceBase* GetOwnerInterface() const { return fOwner; }

private:
    // Puts the picture's or the current frame's top-left corner at the point computed from its size.
    template <typename TPlace>
    void Place(TPlace place);

    TInterfaceBase* fOwner;
};
