// TDeadlineWatch: the watch's thread, waiting on a condition variable between its looks at the
// clock.
#include "platform/TDeadlineWatch.h"

#include "platform/TClock.h"

#include <algorithm>
#include <chrono>

TDeadlineWatch::TDeadlineWatch(TCallback callback, void* context)
    : fCallback(callback)
    , fContext(context)
    , fThread([this] { Run(); })
{
}

TDeadlineWatch::~TDeadlineWatch()
{
    {
        std::lock_guard<std::mutex> lock(fMutex);
        fQuit = true;
    }
    fWake.notify_one();
    fThread.join();
}

void TDeadlineWatch::Arm(int64_t deadline)
{
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(fMutex);
        fDeadline = deadline;
        fArmed = true;
        wake = fIdle;
    }
    // A thread in a timed wait looks again within kLongestWaitMilliseconds: only an idle one needs
    // waking, which spares the runs that follow one another closely a call into the system.
    if (wake)
        fWake.notify_one();
}

void TDeadlineWatch::Disarm()
{
    std::lock_guard<std::mutex> lock(fMutex);
    fArmed = false;
}

void TDeadlineWatch::Run()
{
    using std::chrono::nanoseconds;
    constexpr int64_t kNanosecondsPerMillisecond = 1'000'000;
    std::unique_lock<std::mutex> lock(fMutex);
    while (!fQuit) {
        if (!fArmed) {
            fIdle = true;
            fWake.wait(lock);
            fIdle = false;
            continue;
        }
        const TClock& clock = TClock::Get();
        const int64_t now = clock.GetCounter();
        int64_t waitNanoseconds = kLongestWaitMilliseconds * kNanosecondsPerMillisecond;
        if (now >= fDeadline) {
            fCallback(fContext);
            waitNanoseconds = kRepeatMilliseconds * kNanosecondsPerMillisecond;
        } else if (const int64_t frequency = clock.GetFrequency(); frequency > 0) {
            // The time left, were the clock to keep pace with real time.
            const double left = static_cast<double>(fDeadline - now) * 1e9 / static_cast<double>(frequency);
            waitNanoseconds = static_cast<int64_t>(std::clamp(left, 1.0, static_cast<double>(waitNanoseconds)));
        }
        fWake.wait_for(lock, nanoseconds(waitNanoseconds));
    }
}
