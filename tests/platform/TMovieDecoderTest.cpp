// Tests of TMovieDecoder on AVI movies made by ffmpeg at test time.
#include "platform/TMovieDecoder.h"

#include "MovieFixtures.h"
#include "ScopedTempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// The blue, green and red bytes a solid 0xRRGGBB frame decodes to.
std::vector<uint8_t> Bgr(unsigned colour)
{
    // The low byte of 0xRRGGBB is blue: 0x102030 gives {0x30, 0x20, 0x10}.
    return {static_cast<uint8_t>(colour & 0xFF), static_cast<uint8_t>((colour >> 8) & 0xFF),
            static_cast<uint8_t>(colour >> 16)};
}

std::vector<uint8_t> PixelAt(const std::vector<uint8_t>& pixels, int64_t stride, int x, int row)
{
    // Three bytes per pixel; rows begin stride bytes apart, so padding after a row's pixels is
    // skipped.
    const auto at = pixels.begin() + row * stride + 3 * x;
    return {at, at + 3};
}

bool Near(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance)
{
    // The bytes are promoted to int, so the difference can go negative before std::abs; only the
    // first a.size() bytes are compared.
    for (size_t i = 0; i < a.size(); i++)
        if (std::abs(a[i] - b[i]) > tolerance)
            return false;
    return true;
}

} // namespace

// The rate asked of the movie maker, as numerator over denominator, and the rate and scale the
// decoder must report for it.
struct RateCase
{
    int numerator, denominator;
    int rate, scale;
};

TEST(TMovieDecoder, ReadsTheFrameRateOfTheStream)
{
    // A whole rate, a fractional rate that must stay unreduced, and a rate below one frame per
    // second.
    const RateCase cases[] = {{5, 1, 5, 1}, {30000, 1001, 30000, 1001}, {1, 2, 1, 2}};
    ScopedTempDir dir;
    for (const RateCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.numerator << "/" << c.denominator);
        MovieRecipe recipe;
        recipe.rateNumerator = c.numerator;
        recipe.rateDenominator = c.denominator;
        // Each colour lasts two frames, so one colour gives a length of 2.
        recipe.colours = {0x102030};
        const wxString path = dir.File("rate.avi");
        ASSERT_TRUE(MakeMovie(path, recipe));
        auto video = TMovieDecoder::Open(path, TMovieDecoder::TKind::Video);
        ASSERT_TRUE(video);
        EXPECT_EQ(video->GetRate(), c.rate);
        EXPECT_EQ(video->GetScale(), c.scale);
        EXPECT_EQ(video->GetStart(), 0);
        EXPECT_EQ(video->GetLength(), 2);
    }
}

TEST(TMovieDecoder, DecodesEveryFrameBottomUpInBlueGreenRed)
{
    ScopedTempDir dir;
    MovieRecipe recipe;
    // Thirty pixels make 90 bytes per row, well below the 384-byte stride, so the decoder must
    // honour the stride rather than pack rows.
    recipe.width = 30; // rows of 90 bytes, below the stride used
    const wxString path = dir.File("colours.avi");
    ASSERT_TRUE(MakeMovie(path, recipe));
    auto video = TMovieDecoder::Open(path, TMovieDecoder::TKind::Video);
    ASSERT_TRUE(video);
    ASSERT_EQ(video->GetWidth(), 30);
    ASSERT_EQ(video->GetHeight(), 24);
    // The default recipe has three colours of two frames each, hence six frames.
    EXPECT_EQ(video->GetLength(), 6);

    const int64_t stride = 128 * 3;
    // The 0xAB fill marks every byte the decoder has not written.
    std::vector<uint8_t> pixels(stride * 24, 0xAB);
    for (int64_t expected = 0; expected < 6; expected++)
    {
        SCOPED_TRACE(expected);
        int64_t index = expected;
        // ReadFrame takes the index by reference and may change it; here it must come back
        // unchanged.
        ASSERT_TRUE(video->ReadFrame(index, pixels.data(), stride));
        EXPECT_EQ(index, expected);
        const std::vector<uint8_t> colour = Bgr(recipe.colours[expected / 2]);
        EXPECT_EQ(PixelAt(pixels, stride, 0, 0), colour);
        EXPECT_EQ(PixelAt(pixels, stride, 29, 23), colour);
        // Nothing is written beyond the frame's width.
        EXPECT_EQ(pixels[stride - 1], 0xAB);
    }
    int64_t index = 6;
    // Index 6 is one past the last frame, so the read fails.
    EXPECT_FALSE(video->ReadFrame(index, pixels.data(), stride));
}

TEST(TMovieDecoder, SkipsForwardAndSeeksBack)
{
    ScopedTempDir dir;
    MovieRecipe recipe;
    const wxString path = dir.File("seek.avi");
    ASSERT_TRUE(MakeMovie(path, recipe));
    auto video = TMovieDecoder::Open(path, TMovieDecoder::TKind::Video);
    ASSERT_TRUE(video);
    // The stride equals the default frame's row of 32 pixels.
    const int64_t stride = 32 * 3;
    std::vector<uint8_t> pixels(stride * 24);

    // Frame 4 belongs to the third colour; reading frame 1 afterwards needs a seek back to the
    // first colour.
    int64_t index = 4;
    ASSERT_TRUE(video->ReadFrame(index, pixels.data(), stride));
    EXPECT_EQ(index, 4);
    EXPECT_EQ(PixelAt(pixels, stride, 5, 5), Bgr(0x0000FF));
    index = 1;
    ASSERT_TRUE(video->ReadFrame(index, pixels.data(), stride));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(PixelAt(pixels, stride, 5, 5), Bgr(0xFF0000));
}

TEST(TMovieDecoder, DecodesCompressedCodecs)
{
    ScopedTempDir dir;
    MovieRecipe recipe;
    // A lossy codec: colours are compared with a tolerance of 12 per channel at the centre of the
    // 32 by 24 frame.
    recipe.videoCodec = "mpeg4";
    const wxString path = dir.File("mpeg4.avi");
    ASSERT_TRUE(MakeMovie(path, recipe));
    auto video = TMovieDecoder::Open(path, TMovieDecoder::TKind::Video);
    ASSERT_TRUE(video);
    const int64_t stride = 32 * 3;
    std::vector<uint8_t> pixels(stride * 24);
    for (int64_t expected = 0; expected < 6; expected++)
    {
        SCOPED_TRACE(expected);
        int64_t index = expected;
        ASSERT_TRUE(video->ReadFrame(index, pixels.data(), stride));
        EXPECT_EQ(index, expected);
        EXPECT_TRUE(Near(PixelAt(pixels, stride, 16, 12), Bgr(recipe.colours[expected / 2]), 12));
    }
}

TEST(TMovieDecoder, ReadsTheSoundTrackAsFloatFrames)
{
    ScopedTempDir dir;
    MovieRecipe recipe;
    // One second of stereo sound at 22050 frames per second must total 22050 frames.
    recipe.soundSeconds = 1.0;
    const wxString path = dir.File("sound.avi");
    ASSERT_TRUE(MakeMovie(path, recipe));
    auto sound = TMovieDecoder::Open(path, TMovieDecoder::TKind::Audio);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->GetChannels(), 2);
    EXPECT_EQ(sound->GetSampleRate(), 22050);

    // ReadSound counts frames, each a left and a right float, so 4000 frames need 8000 floats.
    std::vector<float> frames(2 * 4000);
    int64_t total = 0;
    int wrong = 0;
    // Each call returns the number of frames it wrote; 0 ends the loop.
    for (int got; (got = sound->ReadSound(frames.data(), 4000)) > 0;)
    {
        for (int i = 0; i < got; i++)
            wrong += frames[2 * i] != 0.5f || frames[2 * i + 1] != -0.25f;
        total += got;
    }
    EXPECT_EQ(total, 22050);
    EXPECT_EQ(wrong, 0);
    // Once the sound track is exhausted, further reads keep returning 0.
    EXPECT_EQ(sound->ReadSound(frames.data(), 4000), 0);
}

TEST(TMovieDecoder, RefusesWhatItCannotPlay)
{
    ScopedTempDir dir;
    MovieRecipe recipe;
    const wxString silent = dir.File("silent.avi");
    ASSERT_TRUE(MakeMovie(silent, recipe));
    // A movie without a sound track cannot be opened for audio.
    EXPECT_FALSE(TMovieDecoder::Open(silent, TMovieDecoder::TKind::Audio));
    EXPECT_FALSE(TMovieDecoder::Open(dir.File("missing.avi"), TMovieDecoder::TKind::Video));
    // A file that starts with the RIFF tag but ends after seven bytes.
    EXPECT_FALSE(TMovieDecoder::Open(dir.Write("text.avi", std::vector<uint8_t>{'R', 'I', 'F', 'F', 1, 2, 3}), TMovieDecoder::TKind::Video));
    // Another container format is not probed, even with a movie inside.
    const wxString other = dir.File("other.mkv");
    MovieRecipe matroska;
    matroska.videoCodec = "mpeg4";
    ASSERT_TRUE(MakeMovie(other, matroska));
    EXPECT_FALSE(TMovieDecoder::Open(other, TMovieDecoder::TKind::Video));

    auto video = TMovieDecoder::Open(silent, TMovieDecoder::TKind::Video);
    ASSERT_TRUE(video);
    std::vector<uint8_t> pixels(32 * 3 * 24);
    int64_t index = 0;
    // A stride one byte shorter than a 32-pixel row is refused rather than overrun.
    EXPECT_FALSE(video->ReadFrame(index, pixels.data(), 32 * 3 - 1));
}

TEST(TMovieDecoder, ReadsTheFramesOfATruncatedFileThatRemain)
{
    ScopedTempDir dir;
    MovieRecipe recipe;
    recipe.soundSeconds = 1.0;
    const wxString path = dir.File("whole.avi");
    ASSERT_TRUE(MakeMovie(path, recipe));
    std::vector<uint8_t> bytes = ScopedTempDir::Read(path);
    // Only the first half of the file is kept, so the later frames are gone.
    bytes.resize(bytes.size() / 2);
    const wxString cut = dir.Write("cut.avi", bytes);

    auto video = TMovieDecoder::Open(cut, TMovieDecoder::TKind::Video);
    ASSERT_TRUE(video);
    std::vector<uint8_t> pixels(32 * 3 * 24);
    int frames = 0;
    // Frames are counted up to the first read that fails; some but not all six must remain.
    for (int64_t index = 0; video->ReadFrame(index, pixels.data(), 32 * 3); index++)
        frames++;
    EXPECT_GT(frames, 0);
    EXPECT_LT(frames, 6);
}

TEST(TMovieDecoder, SurvivesDamagedHeadersAndData)
{
    ScopedTempDir dir;
    MovieRecipe recipe;
    recipe.soundSeconds = 0.5;
    recipe.videoCodec = "mpeg4";
    const wxString path = dir.File("good.avi");
    ASSERT_TRUE(MakeMovie(path, recipe));
    const std::vector<uint8_t> good = ScopedTempDir::Read(path);
    // The last overwrite starts at offset 1191 and ends at 1195, inside any file longer than 1200
    // bytes.
    ASSERT_GT(good.size(), 1200u);

    // Each damaged copy has a run of bytes overwritten somewhere in the headers or the first chunks.
    for (size_t at = 8; at < 1200; at += 13)
        for (const uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}})
        {
            SCOPED_TRACE(testing::Message() << "offset " << at << " value " << int{value});
            std::vector<uint8_t> bytes = good;
            std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), 4, value);
            const wxString damaged = dir.Write("damaged.avi", bytes);
            // Opening may fail or succeed on a damaged copy; only what follows a success is
            // exercised.
            if (auto video = TMovieDecoder::Open(damaged, TMovieDecoder::TKind::Video))
            {
                // Damaged headers must never report sides above kMaxFrameSide, which bounds the
                // buffer made below.
                ASSERT_LE(video->GetWidth(), TMovieDecoder::kMaxFrameSide);
                ASSERT_LE(video->GetHeight(), TMovieDecoder::kMaxFrameSide);
                const int64_t stride = int64_t{video->GetWidth()} * 3;
                std::vector<uint8_t> pixels(static_cast<size_t>(stride * video->GetHeight()));
                int frames = 0;
                // At most 50 frames are read; the reads only have to return, whatever their
                // outcome.
                for (int64_t index = 0; frames < 50 && video->ReadFrame(index, pixels.data(), stride); index++)
                    frames++;
            }
            if (auto sound = TMovieDecoder::Open(damaged, TMovieDecoder::TKind::Audio))
            {
                // The buffer is sized by the channel count that the damaged header reports.
                std::vector<float> frames(static_cast<size_t>(4096) * sound->GetChannels());
                for (int reads = 0; reads < 50 && sound->ReadSound(frames.data(), 4096) > 0; reads++)
                {
                }
            }
        }
}
