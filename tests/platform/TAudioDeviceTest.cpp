/*
 * Tests TAudioDevice over a PullAudioOutput, whose mixed frames the test pulls by hand. Open must
 * refuse no output, or an output built with false. With a working output, the device reports its
 * rate, opens sounds as streaming or whole, and mixes them when the output pulls. It keeps stop
 * events until DispatchStopEvents runs, and closes the output when destroyed.
 */
#include "PullAudioOutput.h"
#include "SoundFixtures.h"
#include "platform/TAudioDevice.h"

#include <gtest/gtest.h>

#include <vector>

TEST(TAudioDevice, NoOutputNoDevice)
{
    EXPECT_FALSE(TAudioDevice::Open(std::make_unique<PullAudioOutput>(false)));
    EXPECT_FALSE(TAudioDevice::Open(nullptr));
}

TEST(TAudioDevice, OutputPullsTheMixAndStopEventsReachTheMainThread)
{
    bool closed = false;
    // The output sets closed when it is closed; the flag is read only after the device's scope
    // ends.
    auto output = std::make_unique<PullAudioOutput>(true, &closed);
    // The reference is taken before ownership moves into the device, and is used only inside the
    // scope where the device lives.
    PullAudioOutput& pull = *output;
    {
        std::unique_ptr<TAudioDevice> device = TAudioDevice::Open(std::move(output), 8000);
        ASSERT_TRUE(device);
        EXPECT_EQ(8000, device->GetSampleRate());
        std::vector<uint64_t> stopped;
        device->SetStopCallback([&stopped](uint64_t id) { stopped.push_back(id); });

        const std::vector<uint8_t> wav = SoundFixtures::MakeWav(8000, 1, {16384, 16384});
        std::unique_ptr<TAudioStream> a = device->OpenSound(wav.data(), static_cast<int64_t>(wav.size()), kAudioFormatWav, true);
        std::unique_ptr<TAudioStream> b = device->OpenSound(wav.data(), static_cast<int64_t>(wav.size()), kAudioFormatWav, false);
        ASSERT_TRUE(a && b);
        EXPECT_TRUE(a->IsStreaming());
        EXPECT_FALSE(b->IsStreaming());
        EXPECT_NE(a->GetId(), b->GetId());
        a->Play();
        b->Play();
        b->SetRepeat(true);
        // Three stereo frames are six floats. Both sounds are 0.5 on both sides, so the first two
        // frames sum to 1.0. Then a ends, having no repeat, while the repeating b starts over at
        // 0.5.
        EXPECT_EQ((std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0.5f}), pull.Pull(3));
        // Nothing is called back until the main thread asks.
        EXPECT_TRUE(stopped.empty());
        device->DispatchStopEvents();
        EXPECT_EQ(std::vector<uint64_t>{a->GetId()}, stopped);
        // A second dispatch delivers nothing, so each stop event is handed out once.
        device->DispatchStopEvents();
        EXPECT_EQ(1u, stopped.size());
        // Ten bytes are too short for a WAV, so OpenSound returns null.
        EXPECT_FALSE(device->OpenSound(wav.data(), 10, kAudioFormatWav, true));
    }
    EXPECT_TRUE(closed);
}
