// TMainLoop: the player's loop on the main thread. Each pass drains the window events, follows
// the application's activation and focus, hands the mouse to the engine and paces the passes:
// at least 5 ms a pass with input focus, 50 ms without; while the application is inactive it
// waits for the next event. It ends on a quit request or when the engine asks to quit.
#pragma once

#include "engine/shell/TMouseInput.h"

#include <wx/gdicmn.h>

class TEventSource;
class TPlayerEngineBase;

class TMainLoop
{
public:
    static constexpr int kPassMs = 5;
    static constexpr int kUnfocusedPassMs = 50;

    // gameSize is the engine's drawing size, windowSize the window's: mouse positions are scaled
    // from the one to the other (halved in a doubled window).
    TMainLoop(TEventSource& events, TPlayerEngineBase& engine, const wxPoint& gameSize, const wxPoint& windowSize);

    // One pass; false once the loop has ended.
    bool RunPass();
    void Run();

    bool IsApplicationActive() const { return fApplicationActive; }
    bool HasInputFocus() const { return fInputFocus; }
    bool HasMouseFocus() const { return fMouseFocus; }

private:
    void HandleEvent(const TSdlEvents::TEvent& event);
    wxPoint ToGame(int x, int y) const;

    TEventSource& fEvents;
    TPlayerEngineBase& fEngine;
    wxPoint fGameSize;
    wxPoint fWindowSize;
    TMouseInput fMouse;
    TPerfTimer fFrameTimer;
    bool fRunning;
    bool fApplicationActive;
    bool fInputFocus;
    bool fMouseFocus;
};
