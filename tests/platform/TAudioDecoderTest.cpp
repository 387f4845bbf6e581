/*
 * Tests TAudioDecoder::Open and reading for WAV, Ogg Vorbis, MP3 and tracker module data, each
 * with an explicit format hint and with autodetection. Each test builds its sound bytes with
 * SoundFixtures, or converts a generated WAV with external tools. It opens a decoder through the
 * local Open helper, drains it with DecodeAll, and checks channels, rate, length, sample values
 * and seeking. The last test checks that Open returns null for truncated, random, mismatched,
 * empty and over-wide input.
 */
#include "ScopedTempDir.h"
#include "SoundFixtures.h"
#include "platform/TAudioDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The source rate of the generated WAV files. It differs from the 44100 passed to Open, so the
// tests show which formats keep the file's rate (WAV, Ogg, MP3 report 22050) and which render at
// the asked rate (modules report 44100).
constexpr int kRate = 22050;

// Reads from the decoder's current position until Read returns 0 frames. Read counts frames, while
// the buffer holds interleaved samples, so n frames are n * channels floats: a stereo read of 2
// frames appends 4 floats. Because it starts where the decoder stands, a call after SetPosition
// returns only the rest.
std::vector<float> DecodeAll(TAudioDecoder& decoder)
{
    std::vector<float> all;
    std::vector<float> chunk(512 * decoder.GetChannels());
    while (const int n = decoder.Read(chunk.data(), 512))
        all.insert(all.end(), chunk.begin(), chunk.begin() + n * decoder.GetChannels());
    return all;
}

// The largest absolute sample value, or 0 for an empty vector.
float Peak(const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (const float s : samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

// Every test asks for 44100 output through this helper; only the module cases report that rate
// back.
std::unique_ptr<TAudioDecoder> Open(const std::vector<uint8_t>& bytes, TAudioFormat hint)
{
    return TAudioDecoder::Open(bytes.data(), static_cast<int64_t>(bytes.size()), hint, 44100);
}

} // namespace

// Four samples in two channels make two frames. Dividing by 32768 gives 0.5, -0.25, 0.125 and 0
// exactly in float, so plain equality holds.
TEST(TAudioDecoder, DecodesWavSamplesExactly)
{
    const std::vector<uint8_t> wav = SoundFixtures::MakeWav(kRate, 2, {16384, -8192, 4096, 0});
    for (const TAudioFormat hint : {kAudioFormatWav, kAudioFormatAutodetect})
    {
        std::unique_ptr<TAudioDecoder> decoder = Open(wav, hint);
        ASSERT_TRUE(decoder);
        EXPECT_EQ(2, decoder->GetChannels());
        EXPECT_EQ(kRate, decoder->GetSampleRate());
        EXPECT_EQ(2, decoder->GetLength());
        EXPECT_EQ((std::vector<float>{0.5f, -0.25f, 0.125f, 0.0f}), DecodeAll(*decoder));
        // Positions count frames: position 1 skips the first frame's two samples and leaves 0.125
        // and 0.
        ASSERT_TRUE(decoder->SetPosition(1));
        EXPECT_EQ((std::vector<float>{0.125f, 0.0f}), DecodeAll(*decoder));
    }
}

TEST(TAudioDecoder, DecodesOggAndMp3MadeByTools)
{
    if (!SoundFixtures::HasTool("sox") || !SoundFixtures::HasTool("ffmpeg"))
        GTEST_SKIP() << "sox and ffmpeg are needed (scripts/setup installs them)";
    ScopedTempDir dir;
    const wxString wav = dir.Write("sine.wav", SoundFixtures::MakeWav(kRate, 1, SoundFixtures::Sine(kRate, 440.0, 0.5)));
    const wxString ogg = dir.File("sine.ogg");
    const wxString mp3 = dir.File("sine.mp3");
    ASSERT_TRUE(SoundFixtures::ConvertWithSox(wav, ogg));
    ASSERT_TRUE(SoundFixtures::ConvertToMp3(wav, mp3));
    struct Case
    {
        wxString path;
        TAudioFormat hint;
    };
    // Each file is opened once with its own format's hint and once with autodetection.
    for (const Case& c : {Case{ogg, kAudioFormatOggVorbis}, Case{mp3, kAudioFormatMp3}, Case{ogg, kAudioFormatAutodetect},
             Case{mp3, kAudioFormatAutodetect}})
    {
        SCOPED_TRACE(c.path.ToStdString());
        const std::vector<uint8_t> bytes = ScopedTempDir::Read(c.path);
        // The MP3 has no ID3 tag: it must be found from its frames alone.
        ASSERT_GT(bytes.size(), 3u);
        // The string is built from the first three bytes, which the size check before it
        // guarantees exist.
        EXPECT_NE(0, std::string(bytes.begin(), bytes.begin() + 3).compare("ID3"));
        std::unique_ptr<TAudioDecoder> decoder = Open(bytes, c.hint);
        ASSERT_TRUE(decoder);
        EXPECT_EQ(1, decoder->GetChannels());
        EXPECT_EQ(kRate, decoder->GetSampleRate());
        const std::vector<float> samples = DecodeAll(*decoder);
        // The sine lasts half a second, so at least 11025 mono samples. GE rather than EQ leaves
        // room for frames a lossy encoder adds.
        EXPECT_GE(samples.size(), kRate / 2u);
        EXPECT_NEAR(0.5f, Peak(samples), 0.06f);
    }
}

// Modules have no fixed rate, so they come out stereo at the 44100 passed to Open.
TEST(TAudioDecoder, RendersTrackerModulesAtTheAskedRate)
{
    struct Case
    {
        const char* format;
        std::vector<uint8_t> bytes;
        TAudioFormat hint;
    };
    // MOD and IT are also found by autodetection; S3M and XM only with the module hint.
    const Case cases[] = {
        {"mod", SoundFixtures::MakeMod(), kAudioFormatModule},
        {"mod", SoundFixtures::MakeMod(), kAudioFormatAutodetect},
        {"s3m", SoundFixtures::MakeS3m(), kAudioFormatModule},
        {"xm", SoundFixtures::MakeXm(), kAudioFormatModule},
        {"it", SoundFixtures::MakeIt(), kAudioFormatModule},
        {"it", SoundFixtures::MakeIt(), kAudioFormatAutodetect},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        std::unique_ptr<TAudioDecoder> decoder = Open(c.bytes, c.hint);
        ASSERT_TRUE(decoder);
        EXPECT_EQ(2, decoder->GetChannels());
        EXPECT_EQ(44100, decoder->GetSampleRate());
        EXPECT_TRUE(decoder->IsSeekable());
        const std::vector<float> samples = DecodeAll(*decoder);
        EXPECT_GT(Peak(samples), 0.05f);
        // Four rows at speed 6 and 125 beats a minute last 0.48 s.
        EXPECT_NEAR(0.48 * 44100, static_cast<double>(decoder->GetLength()), 44100 * 0.01);
        // Dividing the stereo sample count by 2 gives frames, which must cover at least the
        // reported length of about 21168 frames (0.48 * 44100).
        EXPECT_GE(samples.size() / 2, static_cast<size_t>(decoder->GetLength()));
        // Back at the start it plays again, as a repeating stream needs.
        ASSERT_TRUE(decoder->SetPosition(0));
        // Rendering again from position 0 must give identical samples, so module playback must not
        // keep state across a seek to the start.
        EXPECT_EQ(samples, DecodeAll(*decoder));
    }
}

TEST(TAudioDecoder, RefusesDataItCannotDecode)
{
    const std::vector<uint8_t> wav = SoundFixtures::MakeWav(kRate, 1, {1, 2, 3});
    // Twenty bytes end inside the WAV header.
    std::vector<uint8_t> truncated(wav.begin(), wav.begin() + 20);
    std::vector<uint8_t> noise(4000);
    for (size_t i = 0; i < noise.size(); i++)
        noise[i] = static_cast<uint8_t>(i * 7919 >> 3);
    EXPECT_FALSE(Open(truncated, kAudioFormatWav));
    EXPECT_FALSE(Open(noise, kAudioFormatAutodetect));
    // A valid WAV is refused under the module hint: the hint restricts which decoder is tried.
    EXPECT_FALSE(Open(wav, kAudioFormatModule));
    EXPECT_FALSE(TAudioDecoder::Open(nullptr, 0, kAudioFormatAutodetect, 44100));
    // A WAV header claiming 300 channels.
    std::vector<uint8_t> wide = wav;
    // The channel count is a little-endian 16-bit field at byte 22: 0x2C + 0x01 * 256 = 300.
    wide[22] = 0x2C;
    wide[23] = 0x01;
    EXPECT_FALSE(Open(wide, kAudioFormatWav));
}
