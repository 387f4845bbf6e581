// TSnoopFade: starting, turning and stepping the hotspot highlight's fade.
#include "engine/scene/TSnoopFade.h"

#include <algorithm>

// Progress is the elapsed time over the running fade's duration: 100 ms into a 400 ms fade gives
// 0.25, so a requested 800 ms becomes 200 ms. A fade that has reached its full time counts as not
// running, and the new fade then gets its whole time.
float TSnoopFade::TurnRunningFade(int runningState, int& milliseconds) const
{
    if (fState != runningState || fDuration <= 0)
        return -1.0f;
    const float f = static_cast<float>(fTimer.GetElapsed()) / static_cast<float>(fDuration);
    if (f >= 1.0f)
        return -1.0f;
    milliseconds = static_cast<int>(static_cast<float>(milliseconds) * f);
    return f;
}

void TSnoopFade::Start(int state, float start, float target, int milliseconds)
{
    fStart = start;
    fTarget = target;
    fDuration = milliseconds;
    fState = state;
    // fAlpha is left as it is; Update moves it from fStart, so the alpha jumps to fStart on the
    // next step.
    fTimer.Restart();
}

bool TSnoopFade::FadeIn(int milliseconds)
{
    if (fState != eSnoopIdle && fState != eSnoopFadingOut)
        return false;
    float start = 0.0f;
    if (const float f = TurnRunningFade(eSnoopFadingOut, milliseconds); f >= 0.0f)
        start = 1.0f - f;
    Start(eSnoopFadingIn, start, 1.0f, milliseconds);
    return true;
}

void TSnoopFade::FadeOut(int milliseconds)
{
    if (fState != eSnoopShown && fState != eSnoopFadingIn)
        return;
    float start = 1.0f;
    if (const float f = TurnRunningFade(eSnoopFadingIn, milliseconds); f >= 0.0f)
        start = f;
    Start(eSnoopFadingOut, start, 0.0f, milliseconds);
}

bool TSnoopFade::Update()
{
    // The state changes one call after the alpha reaches its target. A fade out therefore reports
    // its end on the step after its last alpha change.
    if (fAlpha != fTarget) {
        const int elapsed = fTimer.GetElapsed();
        if (fDuration != 0 && elapsed < fDuration)
            fAlpha = fStart + (fTarget - fStart) * static_cast<float>(std::max(elapsed, 0)) / static_cast<float>(fDuration);
        else
            fAlpha = fTarget;
        return false;
    }
    if (fState == eSnoopFadingOut) {
        fState = eSnoopIdle;
        return true;
    }
    if (fState == eSnoopFadingIn)
        fState = eSnoopShown;
    return false;
}
