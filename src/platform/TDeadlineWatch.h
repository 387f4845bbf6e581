// TDeadlineWatch: a thread of its own that watches the player's clock (TClock) for a deadline and,
// once the clock has reached it, calls a function from that thread, and again every so often until
// it is disarmed: work that cannot look at the clock itself (one long instruction, one long call)
// is told from outside that its time is up.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class TDeadlineWatch
{
public:
    // Called on the watch's thread once the deadline has passed, then every kRepeatMilliseconds
    // while the watch stays armed; while it runs the watch's lock is held, so Disarm waits for it.
    using TCallback = void (*)(void* context);

    // How long the watch waits at most before it reads the clock again: an installed clock need
    // not keep pace with real time (a thread's processor time runs slower, a test's clock jumps).
    static constexpr int64_t kLongestWaitMilliseconds = 10;
    static constexpr int64_t kRepeatMilliseconds = 10;

    TDeadlineWatch(TCallback callback, void* context);
    // Ends and joins the thread.
    ~TDeadlineWatch();
    TDeadlineWatch(const TDeadlineWatch&) = delete;
    TDeadlineWatch& operator=(const TDeadlineWatch&) = delete;

    // Watches for the deadline, a reading of TClock::Get(); replaces one armed before.
    void Arm(int64_t deadline);
    // Stops watching: once it returns, the callback is not running and is not called again until
    // the next Arm, and the watch no longer reads the clock (which may then be replaced or go).
    void Disarm();

private:
    void Run();

    const TCallback fCallback;
    void* const fContext;
    std::mutex fMutex;
    std::condition_variable fWake;
    bool fArmed = false;
    // Whether the thread waits for an Arm with no time limit; an Arm then wakes it.
    bool fIdle = false;
    bool fQuit = false;
    int64_t fDeadline = 0;
    std::thread fThread;
};
