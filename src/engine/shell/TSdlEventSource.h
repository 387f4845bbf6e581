// TSdlEventSource: the main loop's events from SDL's queue.
#pragma once

#include "engine/shell/TEventSource.h"

class TSdlEventSource : public TEventSource
{
public:
    bool Poll(TSdlEvents::TEvent& event) override;
    void Wait() override;
};
