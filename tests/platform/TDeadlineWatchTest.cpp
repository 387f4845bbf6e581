// TDeadlineWatch: the callback comes from the watch's thread once the installed clock has reached
// the deadline, again while the watch stays armed, and never once Disarm has returned.
#include "ScopedClock.h"

#include "platform/TDeadlineWatch.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

struct TCalls
{
    std::mutex mutex;
    std::condition_variable called;
    int count = 0;
    // The clock's reading at the first call, the thread of the calls, and a call after Disarm.
    int64_t firstReading = -1;
    std::thread::id thread;
    bool disarmed = false;
    bool calledWhileDisarmed = false;

    static void Call(void* context)
    {
        auto* calls = static_cast<TCalls*>(context);
        std::lock_guard<std::mutex> lock(calls->mutex);
        if (calls->firstReading < 0)
            calls->firstReading = TClock::Get().GetCounter();
        calls->thread = std::this_thread::get_id();
        calls->calledWhileDisarmed = calls->calledWhileDisarmed || calls->disarmed;
        ++calls->count;
        calls->called.notify_all();
    }

    // Waits for the watch's thread to have called this many times; no time passes on the clock.
    void WaitFor(int calls)
    {
        std::unique_lock<std::mutex> lock(mutex);
        called.wait(lock, [&] { return count >= calls; });
    }
};

TEST(TDeadlineWatch, CallsFromItsThreadOnceTheClockReachesTheDeadlineUntilDisarmed)
{
    ScopedClock clock;
    TCalls calls;
    {
        TDeadlineWatch watch(&TCalls::Call, &calls);
        const int64_t deadline = clock.GetCounter() + 50 * TManualClock::kFrequency / 1000;
        watch.Arm(deadline);
        clock.Advance(49);
        clock.Advance(1);
        // The first call and one repeat.
        calls.WaitFor(2);
        watch.Disarm();
        {
            std::lock_guard<std::mutex> lock(calls.mutex);
            calls.disarmed = true;
            EXPECT_GE(calls.firstReading, deadline);
            EXPECT_NE(calls.thread, std::this_thread::get_id());
        }
        // Armed again on a deadline already passed, it calls again.
        {
            std::lock_guard<std::mutex> lock(calls.mutex);
            calls.disarmed = false;
        }
        watch.Arm(0);
        calls.WaitFor(3);
        watch.Disarm();
        std::lock_guard<std::mutex> lock(calls.mutex);
        calls.disarmed = true;
    }
    // The watch's thread has ended: it called nothing while disarmed.
    EXPECT_FALSE(calls.calledWhileDisarmed);
}

} // namespace
