// ScopedClock: installs a manual clock for the lifetime of a test.
#pragma once

#include "platform/TClock.h"

class ScopedClock : public TManualClock
{
public:
    ScopedClock() { TClock::Install(this); }
    ~ScopedClock() override { TClock::Install(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};
