// TClock: the monotonic high-resolution counter and the sleep call behind every timed behaviour.
// One process-wide clock; tests install a fake one so nothing has to wait for real time to pass.
// A clock may be read from any thread (a deadline is watched from a thread of its own).
#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>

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
    TManualClock() = default;
    TManualClock(const TManualClock& other)
        : fTicks(other.fTicks.load(std::memory_order_relaxed))
    {
    }
    TManualClock& operator=(const TManualClock& other)
    {
        fTicks.store(other.fTicks.load(std::memory_order_relaxed), std::memory_order_relaxed);
        return *this;
    }

    int64_t GetCounter() const override { return fTicks.load(std::memory_order_relaxed); }
    int64_t GetFrequency() const override { return kFrequency; }
    // Sleeping on a manual clock moves it forward by the time slept.
    void Sleep(int milliseconds) override { Advance(milliseconds); }

    void Advance(int64_t milliseconds) { AdvanceTicks(milliseconds * (kFrequency / 1000)); }
    void AdvanceTicks(int64_t ticks) { fTicks.fetch_add(ticks, std::memory_order_relaxed); }

    static constexpr int64_t kFrequency = 1'000'000;

private:
    std::atomic<int64_t> fTicks{0};
};

// The processor time of the thread that made the clock, read from whichever thread asks: a budget
// on it is spent by that thread's own work alone, however busy the machine is with other work.
// Sleeping does not move it. For tests and fuzzing of budgets.
class TThreadTimeClock : public TClock
{
public:
    TThreadTimeClock();

    int64_t GetCounter() const override;
    int64_t GetFrequency() const override { return kFrequency; }
    void Sleep(int) override {}

    static constexpr int64_t kFrequency = 1'000'000'000;

private:
    clockid_t fClock;
};
