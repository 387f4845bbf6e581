// TSdlEventSource: forwards to the platform's SDL event layer.
#include "engine/shell/TSdlEventSource.h"

bool TSdlEventSource::Poll(TSdlEvents::TEvent& event)
{
    return TSdlEvents::Poll(event);
}

void TSdlEventSource::Wait()
{
    TSdlEvents::Wait();
}
