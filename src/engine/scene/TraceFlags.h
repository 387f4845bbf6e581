// TraceFlags: the process-wide trace switches that the debug console sets; the running actions and
// the animation list log their trace messages only while their switch is on.
#pragma once

enum ETraceFlag : int
{
    eTraceAnimation = 1,
    eTraceAction = 2,
    eTracePicture = 4,
};

// The switches, 0 at start.
extern int TraceFlags;

inline bool IsTraceOn(int flag)
{
    return (TraceFlags & flag) != 0;
}
