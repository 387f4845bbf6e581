// TMouseInput: the mouse kinds of a pass.
#include "engine/shell/TMouseInput.h"

TMouseInput::TMouseInput()
    : fPoint(0, 0)
    , fPendingPoint(0, 0)
    , fPendingKind(eNone)
    , fHolding(false)
{
    // Started expired: a first release right after start is a click, not a double click.
    fClickTimer.ShiftStart(-kDoubleClickMs);
}

void TMouseInput::OnMotion(const wxPoint& point)
{
    fPoint = point;
}

void TMouseInput::OnButtonDown(TSdlEvents::TEvent::TButton button, const wxPoint& point)
{
    if (button == TSdlEvents::TEvent::eLeftButton)
    {
        fPoint = point;
        fPendingPoint = point;
        fHolding = true;
        fHoldTimer.Restart();
        fPendingKind = eLeftDown;
    }
    else if (button == TSdlEvents::TEvent::eRightButton)
    {
        fPoint = point;
        fPendingPoint = point;
        fPendingKind = eRightDown;
    }
}

void TMouseInput::OnButtonUp(TSdlEvents::TEvent::TButton button, const wxPoint& point, int holdTime)
{
    if (button == TSdlEvents::TEvent::eLeftButton)
    {
        fPoint = point;
        fPendingPoint = point;
        fHolding = false;
        fPendingKind = eLeftUp;
        if (HoldReached(holdTime))
        {
            // A release after a hold leaves the click stopwatch running.
            fPendingKind = eReleaseAfterHold;
            return;
        }
        if (fClickTimer.GetElapsed() < kDoubleClickMs)
            fPendingKind = eDoubleClick;
        fClickTimer.Restart();
    }
    else if (button == TSdlEvents::TEvent::eRightButton)
    {
        fPoint = point;
        fPendingPoint = point;
        fPendingKind = eRightUp;
    }
}

void TMouseInput::Dispatch(int holdTime, const TTakeDrop& takeDrop, const TDispatch& dispatch)
{
    // A button event keeps the place where it happened: a pointer that moved on within the same
    // pass (a quick player, a slow frame) must not carry the click to another object. The pointer
    // follows to where it is now once the button event is handled.
    const int pending = fPendingKind;
    fPendingKind = eNone;
    const wxPoint at = pending != eNone ? fPendingPoint : fPoint;
    dispatch(eMove, at);
    if (fHolding && HoldReached(holdTime))
    {
        fHolding = false;
        dispatch(eHold, at);
    }
    if (!takeDrop() && pending != eNone)
        dispatch(pending, at);
    if (at != fPoint)
        dispatch(eMove, fPoint);
}

bool TMouseInput::HoldReached(int holdTime) const
{
    return holdTime > 0 && fHoldTimer.GetElapsed() >= holdTime;
}
