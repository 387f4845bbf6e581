/*
 * Tests TAudioMixer with TAudioStream. Each test decodes generated WAV bytes into a stream bound
 * to a mixer, sets volume, pan, repeat or position, and renders interleaved stereo frames. Most
 * behaviour is checked both for streamed sounds and for wholly decoded ones (kModes). Render
 * prefills its buffer with 99, so any sample the mixer leaves unwritten shows up in the
 * comparisons.
 */
#include "SoundFixtures.h"
#include "platform/TAudioMixer.h"
#include "platform/TAudioStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 8000;

// Sample values that are exact in float: n / 32768.
constexpr float Value(int n)
{
    // Dividing by a power of two is exact, so Value(n) matches the mixer's output bit for bit
    // whenever no other scaling is applied.
    return static_cast<float>(n) / 32768.0f;
}

// Holds the WAV bytes in the same object as the stream made from them. Members are destroyed in
// reverse order, so the stream goes before the bytes.
struct TOpenSound
{
    std::vector<uint8_t> bytes;
    std::unique_ptr<TAudioStream> stream;
};

// The stream is null if either the decoder or the stream fails to open; callers assert on it.
TOpenSound OpenWav(TAudioMixer& mixer, int channels, const std::vector<int16_t>& samples, bool streaming)
{
    TOpenSound sound;
    sound.bytes = SoundFixtures::MakeWav(kRate, channels, samples);
    sound.stream = TAudioStream::Open(mixer,
        TAudioDecoder::Open(sound.bytes.data(), static_cast<int64_t>(sound.bytes.size()), kAudioFormatWav, kRate),
        streaming);
    return sound;
}

std::vector<float> Render(TAudioMixer& mixer, int frames)
{
    // 99 cannot come from a sound here, so a frame the mixer did not write fails the test.
    std::vector<float> out(2 * frames, 99.0f);
    mixer.Render(out.data(), frames);
    return out;
}

// The left (or right) channel of rendered frames.
std::vector<float> Side(const std::vector<float>& frames, int side)
{
    std::vector<float> out;
    // Side 0 takes the even (left) entries, side 1 the odd (right) ones: {L0, R0, L1, R1} with
    // side 1 gives {R0, R1}.
    for (size_t i = side; i < frames.size(); i += 2)
        out.push_back(frames[i]);
    return out;
}

// True opens the sound as a stream, false as a whole sound; tests loop over both.
const bool kModes[] = {true, false};

} // namespace

TEST(TAudioMixer, VolumeAndPanScaleEachSideExactly)
{
    struct Case
    {
        float volume, pan, left, right;
    };
    // The source sample 16384 is 0.5. Volume scales both sides. A pan toward one side scales the
    // other side by 1 - |pan| and leaves the near side whole: pan 0.5 gives left 8192 and right
    // 16384. Out-of-range values are clamped, so volume -2 gives silence.
    const Case cases[] = {
        {1.0f, 0.0f, Value(16384), Value(16384)},
        {0.5f, 0.0f, Value(8192), Value(8192)},
        {1.0f, 0.5f, Value(8192), Value(16384)},
        {1.0f, -0.5f, Value(16384), Value(8192)},
        {0.5f, -1.0f, Value(8192), 0.0f},
        {0.25f, 1.0f, 0.0f, Value(4096)},
        // Out of range: volume clamped to 1, pan to 1.
        {1.5f, 3.0f, 0.0f, Value(16384)},
        {-2.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
        TAudioMixer mixer(kRate);
        // Sixteen frames while only four are rendered, so the sound cannot end during the check.
        TOpenSound sound = OpenWav(mixer, 1, std::vector<int16_t>(16, 16384), true);
        ASSERT_TRUE(sound.stream);
        sound.stream->SetVolume(c.volume);
        sound.stream->SetPan(c.pan);
        sound.stream->Play();
        const std::vector<float> out = Render(mixer, 4);
        for (int i = 0; i < 4; i++)
        {
            EXPECT_EQ(c.left, out[2 * i]);
            EXPECT_EQ(c.right, out[2 * i + 1]);
        }
    }
}

TEST(TAudioMixer, StereoSidesStayApartAndStreamsAdd)
{
    TAudioMixer mixer(kRate);
    TOpenSound stereo = OpenWav(mixer, 2, {1000, -2000, 3000, -4000}, true);
    TOpenSound mono = OpenWav(mixer, 1, {100, 200}, false);
    ASSERT_TRUE(stereo.stream && mono.stream);
    stereo.stream->Play();
    mono.stream->SetVolume(0.5f);
    mono.stream->Play();
    const std::vector<float> out = Render(mixer, 3);
    // The mono sound at volume 0.5 adds 50 and 100 to both sides. In the third frame both sounds
    // have ended, and the mixer writes 0 rather than leaving 99.
    const std::vector<float> expected = {
        Value(1000) + Value(50), Value(-2000) + Value(50),
        Value(3000) + Value(100), Value(-4000) + Value(100),
        0.0f, 0.0f};
    EXPECT_EQ(expected, out);
}

TEST(TAudioMixer, RepeatLoopsAndEndStopsRewindsAndReports)
{
    const std::vector<int16_t> samples = {1000, 2000, 3000, 4000};
    for (const bool streaming : kModes)
    {
        SCOPED_TRACE(streaming ? "streamed" : "whole");
        TAudioMixer mixer(kRate);
        TOpenSound looped = OpenWav(mixer, 1, samples, streaming);
        ASSERT_TRUE(looped.stream);
        looped.stream->SetRepeat(true);
        looped.stream->Play();
        // Ten frames from a four-frame loop wrap twice and stop at position 2.
        const std::vector<float> loops = {Value(1000), Value(2000), Value(3000), Value(4000), Value(1000),
            Value(2000), Value(3000), Value(4000), Value(1000), Value(2000)};
        EXPECT_EQ(loops, Side(Render(mixer, 10), 0));
        EXPECT_TRUE(looped.stream->IsPlaying());
        EXPECT_TRUE(mixer.TakeEndedStreams().empty());

        looped.stream->SetRepeat(false);
        // With repeat off, the remaining two frames play and then silence follows. A mono sound
        // feeds both sides, so the right side shows the same values.
        const std::vector<float> end = {Value(3000), Value(4000), 0.0f, 0.0f};
        EXPECT_EQ(end, Side(Render(mixer, 4), 1));
        EXPECT_FALSE(looped.stream->IsPlaying());
        // A sound that ends without repeat is rewound to 0.
        EXPECT_EQ(0, looped.stream->GetPosition());
        // Ended stream ids are handed out once; a second call finds the list empty.
        EXPECT_EQ(std::vector<uint64_t>{looped.stream->GetId()}, mixer.TakeEndedStreams());
        EXPECT_TRUE(mixer.TakeEndedStreams().empty());

        // Played again, it starts from the beginning.
        looped.stream->Play();
        EXPECT_EQ(Value(1000), Render(mixer, 1)[0]);
    }
}

TEST(TAudioMixer, StopKeepsThePositionAndReportsNoEnd)
{
    for (const bool streaming : kModes)
    {
        SCOPED_TRACE(streaming ? "streamed" : "whole");
        TAudioMixer mixer(kRate);
        TOpenSound sound = OpenWav(mixer, 1, {1000, 2000, 3000, 4000, 5000}, streaming);
        ASSERT_TRUE(sound.stream);
        sound.stream->Play();
        EXPECT_EQ((std::vector<float>{Value(1000), Value(2000)}), Side(Render(mixer, 2), 0));
        sound.stream->Stop();
        EXPECT_FALSE(sound.stream->IsPlaying());
        EXPECT_EQ((std::vector<float>{0.0f, 0.0f}), Side(Render(mixer, 2), 0));
        // Unlike an end, Stop leaves the position at the two frames already played and reports
        // nothing.
        EXPECT_EQ(2, sound.stream->GetPosition());
        sound.stream->Play();
        EXPECT_EQ((std::vector<float>{Value(3000), Value(4000)}), Side(Render(mixer, 2), 0));
        EXPECT_TRUE(mixer.TakeEndedStreams().empty());
    }
}

TEST(TAudioMixer, SetPositionJumpsWithinTheSound)
{
    for (const bool streaming : kModes)
    {
        SCOPED_TRACE(streaming ? "streamed" : "whole");
        TAudioMixer mixer(kRate);
        TOpenSound sound = OpenWav(mixer, 1, {1000, 2000, 3000, 4000}, streaming);
        ASSERT_TRUE(sound.stream);
        EXPECT_TRUE(sound.stream->IsSeekable());
        EXPECT_EQ(4, sound.stream->GetLength());
        // Positions are frames; setting 2 before Play starts at the third sample.
        sound.stream->SetPosition(2);
        EXPECT_EQ(2, sound.stream->GetPosition());
        sound.stream->Play();
        EXPECT_EQ((std::vector<float>{Value(3000), Value(4000), 0.0f}), Side(Render(mixer, 3), 0));
        // Beyond the end: the sound ends at once.
        sound.stream->SetPosition(1000);
        sound.stream->Play();
        EXPECT_EQ((std::vector<float>{0.0f}), Side(Render(mixer, 1), 0));
        EXPECT_FALSE(sound.stream->IsPlaying());
    }
}

TEST(TAudioMixer, ConvertsOtherRatesToTheOutputRate)
{
    for (const bool streaming : kModes)
    {
        SCOPED_TRACE(streaming ? "streamed" : "whole");
        // Output runs at 16000 while the source runs at 8000, so every source frame becomes about
        // two output frames.
        TAudioMixer mixer(2 * kRate);
        TOpenSound sound = OpenWav(mixer, 1, SoundFixtures::Sine(kRate, 500.0, 0.25), streaming);
        ASSERT_TRUE(sound.stream);
        sound.stream->Play();
        const std::vector<float> left = Side(Render(mixer, 2 * kRate), 0);
        // A quarter second at the source rate lasts a quarter second at twice the rate.
        int last = -1;
        float peak = 0.0f;
        for (int i = 0; i < static_cast<int>(left.size()); i++)
        {
            if (left[i] != 0.0f)
                last = i;
            peak = std::max(peak, left[i]);
        }
        // A quarter second at 16000 ends near frame 4000 (kRate / 2). The 64-frame margin allows
        // for the conversion filter's tail.
        EXPECT_NEAR(kRate / 2, last, 64);
        EXPECT_NEAR(0.5f, peak, 0.05f);
        EXPECT_FALSE(sound.stream->IsPlaying());
    }
}

TEST(TAudioMixer, DestroyedStreamLeavesTheMix)
{
    TAudioMixer mixer(kRate);
    TOpenSound sound = OpenWav(mixer, 1, {1000, 2000}, true);
    ASSERT_TRUE(sound.stream);
    sound.stream->Play();
    sound.stream.reset();
    EXPECT_EQ((std::vector<float>{0.0f, 0.0f}), Render(mixer, 1));
}

TEST(TAudioMixer, ToInt16ScalesAndClips)
{
    // Value(123) must come back as exactly 123, so the conversion scales by 32768.
    const float in[] = {0.5f, -0.5f, 1.5f, -1.5f, 0.0f, Value(123)};
    int16_t out[6];
    TAudioMixer::ToInt16(in, out, 6);
    // Scaling by 32768 and clipping to [-32768, 32767]: 0.5 gives 16384, 1.5 clips to 32767 and
    // -1.5 to -32768.
    EXPECT_EQ((std::vector<int16_t>{16384, -16384, 32767, -32768, 0, 123}), std::vector<int16_t>(out, out + 6));
}

TEST(TAudioMixer, DownmixesMoreThanTwoChannelsToStereo)
{
    TAudioMixer mixer(kRate);
    std::vector<int16_t> quad;
    // Channel one is +0.5 and channel two is -0.5, with the other two silent, for 2000 frames. The
    // sound outlasts the 1500 frames rendered.
    for (int i = 0; i < 2000; i++)
        quad.insert(quad.end(), {16384, -16384, 0, 0});
    TOpenSound sound = OpenWav(mixer, 4, quad, true);
    ASSERT_TRUE(sound.stream);
    sound.stream->Play();
    const std::vector<float> out = Render(mixer, 1500);
    // Past the filter's start-up, the front sides come out on their own sides.
    EXPECT_GT(out[2 * 1000], 0.2f);
    EXPECT_LT(out[2 * 1000 + 1], -0.2f);
}

TEST(TAudioMixer, RefusesSoundsAtUnusableRates)
{
    // These rates are refused, while 8000 and 22050 open in the other tests. The null may come
    // from either TAudioDecoder::Open or TAudioStream::Open.
    for (const int rate : {1, 999, 400000})
    {
        SCOPED_TRACE(rate);
        TAudioMixer mixer(kRate);
        const std::vector<uint8_t> bytes = SoundFixtures::MakeWav(rate, 1, {1000, 2000});
        EXPECT_FALSE(TAudioStream::Open(mixer,
            TAudioDecoder::Open(bytes.data(), static_cast<int64_t>(bytes.size()), kAudioFormatWav, kRate), true));
    }
}
