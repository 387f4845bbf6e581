#include "platform/TSdlAudioOutput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

TEST(TSdlAudioOutput, DummyDriverPullsFramesUntilClosed)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::mutex lock;
    std::condition_variable called;
    int frames = 0;
    TSdlAudioOutput output;
    ASSERT_TRUE(output.Open(22050, [&](float* out, int n) {
        std::fill(out, out + 2 * n, 0.25f);
        std::lock_guard guard(lock);
        frames += n;
        called.notify_all();
    }));
    {
        std::unique_lock guard(lock);
        // Waits for the audio thread, not for time: the limit only keeps a broken driver from hanging the test.
        EXPECT_TRUE(called.wait_for(guard, std::chrono::seconds(10), [&] { return frames > 0; }));
    }
    output.Close();
    // Closed, the output no longer pulls; closing twice is harmless.
    int after;
    {
        std::lock_guard guard(lock);
        after = frames;
    }
    output.Close();
    std::lock_guard guard(lock);
    EXPECT_EQ(after, frames);
}
