// TEventSource: where the main loop takes its window events from; the player reads SDL's queue,
// tests hand events over directly.
#pragma once

#include "platform/TSdlEvents.h"

class TEventSource
{
public:
    virtual ~TEventSource() = default;
    // Takes the next pending event; false when there is none.
    virtual bool Poll(TSdlEvents::TEvent& event) = 0;
    // Blocks until an event is pending, without taking it.
    virtual void Wait() = 0;
};
