// Tests of TAudioPushStream on samples rendered by the mixer.
#include "platform/TAudioPushStream.h"

#include "platform/TAudioMixer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Both the mixer rate and most pushed buffers' rate, so those tests involve no rate conversion.
constexpr int kRate = 44100;

// A stereo buffer of frames frames, every left sample left and every right one right.
std::vector<float> Constant(int frames, float left, float right)
{
    std::vector<float> samples;
    for (int i = 0; i < frames; i++)
    {
        samples.push_back(left);
        samples.push_back(right);
    }
    return samples;
}

std::vector<float> Render(TAudioMixer& mixer, int frames)
{
    // Zero-filled, unlike the mixer test's 99, so silence compares equal to Constant(n, 0, 0).
    std::vector<float> out(2 * static_cast<size_t>(frames));
    mixer.Render(out.data(), frames);
    return out;
}

} // namespace

TEST(TAudioPushStream, PlaysPushedBuffersInOrderAndHandsThemBack)
{
    TAudioMixer mixer(kRate);
    auto stream = TAudioPushStream::Open(mixer, kRate, 2);
    ASSERT_TRUE(stream);
    stream->Push(Constant(300, 0.5f, -0.5f));
    stream->Push(Constant(200, 0.25f, 0.125f));

    // Paused: nothing plays and nothing is handed back.
    EXPECT_EQ(Render(mixer, 100), Constant(100, 0, 0));
    // Nothing is counted as played while the stream is paused.
    EXPECT_EQ(stream->WaitForPlayed(0), 0);

    stream->Resume();
    std::vector<float> expected = Constant(300, 0.5f, -0.5f);
    const std::vector<float> second = Constant(200, 0.25f, 0.125f);
    expected.insert(expected.end(), second.begin(), second.end());
    // The queue runs dry before the producer finished: silence follows.
    const std::vector<float> silence = Constant(100, 0, 0);
    expected.insert(expected.end(), silence.begin(), silence.end());
    EXPECT_EQ(Render(mixer, 600), expected);
    // Both pushed buffers finished during the render. The next call returns 0, so each finished
    // buffer is counted once.
    EXPECT_EQ(stream->WaitForPlayed(0), 2);
    EXPECT_EQ(stream->WaitForPlayed(0), 0);
    // No end is reported, because Finish was never called; an empty queue alone only yields
    // silence.
    EXPECT_TRUE(mixer.TakeEndedStreams().empty());
}

TEST(TAudioPushStream, ResetSilencesAtOnceAndDropsTheQueue)
{
    TAudioMixer mixer(kRate);
    auto stream = TAudioPushStream::Open(mixer, kRate, 2);
    ASSERT_TRUE(stream);
    stream->Push(Constant(5000, 0.5f, 0.5f));
    stream->Push(Constant(5000, 0.5f, 0.5f));
    stream->Resume();
    EXPECT_EQ(Render(mixer, 100), Constant(100, 0.5f, 0.5f));
    // Reset drops the 9900 frames left in the first buffer and all of the second. After Resume
    // there is silence, and no buffer counts as played.
    stream->Reset();
    EXPECT_EQ(Render(mixer, 100), Constant(100, 0, 0));
    stream->Resume();
    EXPECT_EQ(Render(mixer, 100), Constant(100, 0, 0));
    EXPECT_EQ(stream->WaitForPlayed(0), 0);
}

TEST(TAudioPushStream, EndsOnceFinishedAndPlayed)
{
    TAudioMixer mixer(kRate);
    auto stream = TAudioPushStream::Open(mixer, kRate, 1);
    ASSERT_TRUE(stream);
    // Mono feeds both sides; a partial frame is never queued (mono has none).
    stream->Push(std::vector<float>(50, 0.75f));
    stream->Finish();
    stream->Resume();
    EXPECT_FALSE(stream->HasPlayedOut());
    std::vector<float> expected = Constant(50, 0.75f, 0.75f);
    const std::vector<float> after = Constant(50, 0, 0);
    expected.insert(expected.end(), after.begin(), after.end());
    EXPECT_EQ(Render(mixer, 100), expected);
    EXPECT_EQ(stream->WaitForPlayed(0), 1);
    EXPECT_TRUE(stream->HasPlayedOut());
    // After Finish and a drained queue, the mixer reports the stream as ended once.
    EXPECT_EQ(mixer.TakeEndedStreams().size(), 1u);
}

TEST(TAudioPushStream, DropsPartialFramesAndRefusesBadFormats)
{
    TAudioMixer mixer(kRate);
    // A rate of 0 or zero channels is refused.
    EXPECT_FALSE(TAudioPushStream::Open(mixer, 0, 2));
    EXPECT_FALSE(TAudioPushStream::Open(mixer, kRate, 0));
    auto stream = TAudioPushStream::Open(mixer, kRate, 2);
    ASSERT_TRUE(stream);
    // For stereo, a lone float is half a frame and is dropped. Of three floats, only the first
    // pair is queued, so two rendered frames give {0.5, 0.25, 0, 0}.
    stream->Push({0.5f});
    stream->Push({});
    stream->Push({0.5f, 0.25f, 0.125f});
    stream->Resume();
    EXPECT_EQ(Render(mixer, 2), (std::vector<float>{0.5f, 0.25f, 0, 0}));
}

TEST(TAudioPushStream, ConvertsOtherRates)
{
    TAudioMixer mixer(kRate);
    auto stream = TAudioPushStream::Open(mixer, 22050, 2);
    ASSERT_TRUE(stream);
    // 22050 frames at 22050 Hz are one second, about 44100 output frames.
    stream->Push(Constant(22050, 0.5f, -0.25f));
    stream->Finish();
    stream->Resume();
    const std::vector<float> out = Render(mixer, 2 * kRate);
    // The middle of the second is the pushed level on both sides.
    EXPECT_NEAR(out[2 * 20000], 0.5f, 1e-3);
    EXPECT_NEAR(out[2 * 20000 + 1], -0.25f, 1e-3);
    EXPECT_EQ(stream->WaitForPlayed(0), 1);
    // Frame 49100, 5000 frames past the second's end, must be silent.
    EXPECT_FLOAT_EQ(out[2 * (kRate + 5000)], 0.0f);
}
