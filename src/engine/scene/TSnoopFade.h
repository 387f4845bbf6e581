// TSnoopFade: the fade of the hotspot (snoop) highlight of a scene's objects: it fades in when the
// player asks for the hotspots and out when they go, over a time the game gives. A fade turned
// half way starts from where the other one had come and takes that share of its time.
#pragma once

#include "data/files/TPerfTimer.h"

class TSnoopFade
{
public:
    enum EState
    {
        eSnoopIdle = 0,
        eSnoopFadingIn = 1,
        eSnoopShown = 2,
        eSnoopFadingOut = 3,
    };

    // Starts fading in unless the highlight is already fading in or shown; whether it started.
    bool FadeIn(int milliseconds);
    // Starts fading out unless the highlight is idle or already fading out.
    void FadeOut(int milliseconds);
    // One step: the alpha moves towards its target; once there, a fade ends. True when a fade out
    // has just ended (the highlighted animations go then).
    bool Update();

    float GetAlpha() const { return fAlpha; }
    int GetState() const { return fState; }

private:
    // How far the fade in runningState has come (0 to 1), or -1 when none runs: the fade the other
    // way starts from there and takes that share of its time (milliseconds is scaled).
    float TurnRunningFade(int runningState, int& milliseconds) const;
    void Start(int state, float start, float target, int milliseconds);

    int fState = eSnoopIdle;
    int fDuration = 0;
    TPerfTimer fTimer;
    float fAlpha = 0.0f;
    float fStart = 0.0f;
    float fTarget = 0.0f;
};
