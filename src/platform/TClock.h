// TClock: the monotonic high-resolution counter and the sleep call behind every timed behaviour.
// One process-wide clock; tests install a fake one so nothing has to wait for real time to pass.
#pragma once

#include <cstdint>

class TClock
{
public:
    virtual ~TClock() = default;

    // Counter ticks since an arbitrary fixed instant, and ticks per second.
    virtual int64_t GetCounter() const = 0;
    virtual int64_t GetFrequency() const = 0;
    virtual void Sleep(int milliseconds) = 0;

    // The clock in use: the system's steady clock unless another one is installed.
    static TClock& Get();
    // Installs a clock (not owned); nullptr goes back to the system clock.
    static void Install(TClock* clock);
};

// A clock that moves only when told to: for tests and for replaying recorded timings.
class TManualClock : public TClock
{
public:
    int64_t GetCounter() const override { return fTicks; }
    int64_t GetFrequency() const override { return kFrequency; }
    // Sleeping on a manual clock moves it forward by the time slept.
    void Sleep(int milliseconds) override { Advance(milliseconds); }

    void Advance(int64_t milliseconds) { fTicks += milliseconds * (kFrequency / 1000); }
    void AdvanceTicks(int64_t ticks) { fTicks += ticks; }

    static constexpr int64_t kFrequency = 1'000'000;

private:
    int64_t fTicks = 0;
};
