// TMainLoop: event handling, the pass and its pacing.
#include "engine/shell/TMainLoop.h"

#include "engine/shell/TEventSource.h"
#include "engine/shell/TPlayerEngineBase.h"
#include "render/gl/TRenderer.h"

#include <cstdint>

TMainLoop::TMainLoop(TEventSource& events, TPlayerEngineBase& engine, const wxPoint& gameSize,
                     const wxPoint& windowSize)
    : fEvents(events)
    , fEngine(engine)
    , fGameSize(gameSize)
    , fWindowSize(windowSize)
    , fRunning(true)
    , fApplicationActive(true)
    , fInputFocus(true)
    , fMouseFocus(true)
{
}

void TMainLoop::Run()
{
    while (RunPass())
    {
    }
}

wxPoint TMainLoop::ToGame(int x, int y) const
{
    // With any size at zero or less, positions pass through unchanged instead of dividing by zero.
    if (fWindowSize.x <= 0 || fWindowSize.y <= 0 || fGameSize.x <= 0 || fGameSize.y <= 0)
        return wxPoint(x, y);
    // The products are formed in 64 bits; for example, a 1280x960 window showing a 640x480 game
    // maps (300, 200) to (150, 100).
    return wxPoint(static_cast<int>(int64_t{x} * fGameSize.x / fWindowSize.x),
                   static_cast<int>(int64_t{y} * fGameSize.y / fWindowSize.y));
}

void TMainLoop::HandleEvent(const TSdlEvents::TEvent& event)
{
    using TEvent = TSdlEvents::TEvent;
    switch (event.type)
    {
    case TEvent::eActivation:
        // One activation event may carry several flags; each flag that is set takes the event's
        // gain, and the others keep their state.
        if (event.applicationActive)
            fApplicationActive = event.gain;
        if (event.mouseFocus)
            fMouseFocus = event.gain;
        if (event.inputFocus)
            fInputFocus = event.gain;
        break;
    case TEvent::eKeyDown:
        // Keys reach the engine at once, in the order they came; SDL's characters are 16-bit.
        fEngine.OnKey(static_cast<uint16_t>(event.character), event.keyCode, event.modifiers);
        break;
    case TEvent::eKeyUp:
        fEngine.OnKeyUp(static_cast<uint16_t>(event.character), event.keyCode, event.modifiers);
        break;
    case TEvent::eMotion:
        fMouse.OnMotion(ToGame(event.x, event.y));
        break;
    case TEvent::eButtonDown:
        fMouse.OnButtonDown(event.button, ToGame(event.x, event.y));
        break;
    case TEvent::eButtonUp:
        // The hold time is read at release, so it decides whether this release counts as a release
        // after a hold.
        fMouse.OnButtonUp(event.button, ToGame(event.x, event.y), fEngine.GetHoldTime());
        break;
    case TEvent::eQuit:
        // The rest of this pass still runs.
        fRunning = false;
        break;
    case TEvent::eResize:
        // The window's pixels change; the game keeps its resolution.
        if (event.width > 0 && event.height > 0)
        {
            fWindowSize = wxPoint(event.width, event.height);
            if (TRenderer* renderer = TRenderer::GetRenderer())
                renderer->SetWindowSize(fWindowSize);
        }
        break;
    default:
        break;
    }
}

bool TMainLoop::RunPass()
{
    if (!fRunning)
        return false;
    TSdlEvents::TEvent event;
    // Every pending event is handled before the engine runs, so the whole pass sees the latest
    // focus and mouse state.
    while (fEvents.Poll(event))
        HandleEvent(event);
    // While inactive, the engine is neither updated nor drawn; the pass only blocks until
    // something happens.
    if (!fApplicationActive)
    {
        // A quit request taken in this pass ends the loop without waiting for another event.
        if (fRunning)
            fEvents.Wait();
        return fRunning;
    }

    // The timer restarts before the mouse, update and draw, so the pacing sleep subtracts their
    // time.
    fFrameTimer.Restart();
    fMouse.Dispatch(
        fEngine.GetHoldTime(), [this] { return fEngine.TakeDropMouseEvent(); },
        [this](int kind, const wxPoint& point) { fEngine.DispatchMouse(kind, point); });

    // Updating after the mouse dispatch lets this pass's input take effect in this frame.
    fEngine.Update();
    // The frame draw is the engine's base view's draw.
    fEngine.Draw();

    if (fEngine.IsQuitRequested())
    {
        fRunning = false;
        return false;
    }
    // Without input focus the sleep is a fixed 50 ms, whatever the pass cost.
    if (!fInputFocus)
        TPerfTimer::Sleep(kUnfocusedPassMs);
    else
    {
        int elapsed = fFrameTimer.GetElapsed();
        // A negative reading is treated as zero; a pass that took 2 ms then sleeps 3 ms, and one
        // that took 7 ms does not sleep.
        if (elapsed < 0)
            elapsed = 0;
        if (elapsed < kPassMs)
            TPerfTimer::Sleep(kPassMs - elapsed);
    }
    return fRunning;
}
