// TMouseInput: turns the mouse events of one main-loop pass into the engine's mouse event kinds:
// presses, clicks, double clicks (a left release within 450 ms of the last counted one), the hold
// of the left button and the release after it. The last button event of a pass wins, at its own
// place.
#pragma once

#include "data/files/TPerfTimer.h"
#include "platform/TSdlEvents.h"

#include <wx/gdicmn.h>

#include <functional>

class TMouseInput
{
public:
    static constexpr int kDoubleClickMs = 450;

    // The kinds handed to the engine.
    enum
    {
        eNone = 0,
        eMove = 1,
        eDoubleClick = 2,
        eLeftDown = 3,
        eLeftUp = 4,
        eReleaseAfterHold = 5,
        eHold = 6,
        eRightDown = 8,
        eRightUp = 9,
    };

    using TDispatch = std::function<void(int kind, const wxPoint& point)>;
    using TTakeDrop = std::function<bool()>;

    // The stopwatches start now; the first left release already counts as a click.
    TMouseInput();

    // Positions are in game pixels. A hold time of 0 or less means the button is never held.
    void OnMotion(const wxPoint& point);
    void OnButtonDown(TSdlEvents::TEvent::TButton button, const wxPoint& point);
    void OnButtonUp(TSdlEvents::TEvent::TButton button, const wxPoint& point, int holdTime);

    // The pass's mouse events in order: the move, the hold when it is due, then the pending kind
    // unless takeDrop (asked once a pass) says the engine drops it. The pending kind is cleared.
    // With a pending button event these come at the place of that event, and a second move
    // follows when the pointer has moved on since.
    void Dispatch(int holdTime, const TTakeDrop& takeDrop, const TDispatch& dispatch);

    const wxPoint& GetPoint() const { return fPoint; }

private:
    bool HoldReached(int holdTime) const;

    wxPoint fPoint;
    // Where the pending button event happened.
    wxPoint fPendingPoint;
    int fPendingKind;
    bool fHolding;
    TPerfTimer fHoldTimer;
    TPerfTimer fClickTimer;
};
