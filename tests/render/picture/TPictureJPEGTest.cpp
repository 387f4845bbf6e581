// Tests of the JPEG reader: colour and greyscale pictures, refused CMYK, corrupt data, windows.
#include "render/picture/PictureFixtures.h"

#include "render/picture/TPictureJPEG.h"

#include <cstdlib>

namespace
{
// Flat 8 x 8 blocks, which quality 100 keeps within a step or two.
TBytes Blocks(int width, int height, int components)
{
    // Every sample in an 8 x 8 block of one component is ((x/8)*40 + (y/8)*90 + c*70) % 256. For
    // example, the block at x 8..15, y 0..7 holds 40, 110 and 180 for its three components.
    TBytes samples;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c)
                samples.push_back(static_cast<uint8_t>(((x / 8) * 40 + (y / 8) * 90 + c * 70) % 256));
    return samples;
}

// Alpha is not compared here; tests that need it check alpha on their own.
void ExpectNear(const Rgba& actual, const Rgba& expected)
{
    EXPECT_NEAR(actual.r, expected.r, 3) << actual << " " << expected;
    EXPECT_NEAR(actual.g, expected.g, 3) << actual << " " << expected;
    EXPECT_NEAR(actual.b, expected.b, 3) << actual << " " << expected;
}

// Recomputes the value Blocks stores for one pixel, so the expectations need no copy of the sample
// buffer.
uint8_t Sample(int x, int y, int c)
{
    return static_cast<uint8_t>(((x / 8) * 40 + (y / 8) * 90 + c * 70) % 256);
}
} // namespace

TEST(TPictureJPEG, ReadsColourPicture)
{
    ScopedTempDir folder;
    const auto path = folder.Write("a.jpg", EncodeJpeg(32, 24, 3, JCS_RGB, Blocks(32, 24, 3)));
    TPictureJPEG reader;
    EXPECT_EQ(reader.GetType(), TPicture::eTypeJPEG);
    TImage image;
    ASSERT_TRUE(DecodeFile(reader, path, image, false));
    EXPECT_EQ(image.GetWidth(), 32);
    EXPECT_EQ(image.GetHeight(), 24);
    // Checks the centre pixel of each 8 x 8 block: x 4, 12, 20, 28 and y 4, 12, 20, twelve blocks
    // in all.
    for (int y = 4; y < 24; y += 8)
        for (int x = 4; x < 32; x += 8)
            ExpectNear(PixelAt(image, x, y), {Sample(x, y, 0), Sample(x, y, 1), Sample(x, y, 2), 255});
}

TEST(TPictureJPEG, GreyscaleBecomesRgb)
{
    ScopedTempDir folder;
    const auto path = folder.Write("g.jpg", EncodeJpeg(16, 16, 1, JCS_GRAYSCALE, Blocks(16, 16, 1)));
    TPictureJPEG reader;
    TImage image;
    ASSERT_TRUE(DecodeFile(reader, path, image, true));
    // Pixel (12, 12) lies in block (1, 1), so the level is (40 + 90) % 256 = 130, expected equally
    // in red, green and blue.
    const uint8_t level = Sample(12, 12, 0);
    ExpectNear(PixelAt(image, 12, 12), {level, level, level, 255});
    // ExpectNear skips alpha, so the opaque alpha is checked exactly here.
    EXPECT_EQ(PixelAt(image, 12, 12).a, 255);
}

TEST(TPictureJPEG, RefusesCmykAndBrokenFiles)
{
    const TBytes good = EncodeJpeg(16, 16, 3, JCS_RGB, Blocks(16, 16, 3));
    struct BadCase
    {
        const char* name;
        TBytes bytes;
        const char* message;
    };
    // The header-only case keeps just the first 20 bytes of a valid picture.
    std::vector<BadCase> cases = {
        {"CMYK", EncodeJpeg(8, 8, 4, JCS_CMYK, Blocks(8, 8, 4)), "CMYK picture"},
        {"not JPEG", {'n', 'o', 't', ' ', 'j', 'p', 'e', 'g'}, "not a readable JPEG picture"},
        {"empty", {}, "not a readable JPEG picture"},
        {"header only", TBytes(good.begin(), good.begin() + 20), "not a readable JPEG picture"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedTempDir folder;
        ScopedLogCapture log;
        TPictureJPEG reader;
        TImage image;
        EXPECT_FALSE(DecodeFile(reader, folder.Write("bad.jpg", c.bytes), image, false));
        EXPECT_TRUE(log.Contains(c.message));
    }
}

TEST(TPictureJPEG, CorruptDataFailsOrWarnsWithoutEndingTheProcess)
{
    const TBytes good = EncodeJpeg(64, 64, 3, JCS_RGB, Blocks(64, 64, 3));
    ScopedTempDir folder;
    // Cut in the middle of the scan: decodes what is there with a warning.
    {
        ScopedLogCapture log;
        TPictureJPEG reader;
        TImage image;
        // Dropping the last third of the file cuts the scan. Pixel (4, 4) belongs to the first
        // block in the scan's order, which is still present.
        EXPECT_TRUE(DecodeFile(reader, folder.Write("cut.jpg", TBytes(good.begin(), good.end() - static_cast<long>(good.size() / 3))), image, false));
        EXPECT_TRUE(log.Contains("corrupt data"));
        ExpectNear(PixelAt(image, 4, 4), {Sample(4, 4, 0), Sample(4, 4, 1), Sample(4, 4, 2), 255});
    }
    // Random bytes over the tables and scan: every outcome is a clean result.
    std::srand(7);
    // The fixed seed makes the 30 noisy files the same on every run, so a crash can be repeated.
    for (int round = 0; round < 30; ++round)
    {
        TBytes bytes = good;
        // Positions start at 2, so the first two bytes of the file are never overwritten. Each
        // round changes 20 bytes.
        for (int i = 0; i < 20; ++i)
            bytes[2 + static_cast<size_t>(std::rand()) % (bytes.size() - 2)] = static_cast<uint8_t>(std::rand());
        ScopedLogCapture log;
        TPictureJPEG reader;
        TImage image;
        // The result is not checked; the test only needs every call to return.
        DecodeFile(reader, folder.Write("noise.jpg", bytes), image, false);
    }
}

TEST(TPictureJPEG, ReadsInsideAWindowOnly)
{
    ScopedTempDir folder;
    const TBytes picture = EncodeJpeg(16, 8, 3, JCS_RGB, Blocks(16, 8, 3));
    // The picture sits between other bytes, as an entry in a container does; the bytes after it
    // are a second picture that must not be read.
    TBytes container(100, 0xAB);
    // The 100 filler bytes of 0xAB come first, which is why the window starts at offset 100.
    container.insert(container.end(), picture.begin(), picture.end() - 2);
    container.insert(container.end(), {0xFF, 0xD9});
    const TBytes other = EncodeJpeg(8, 8, 3, JCS_RGB, TBytes(8 * 8 * 3, 0));
    container.insert(container.end(), other.begin(), other.end());
    const auto path = folder.Write("container.bin", container);

    TDataFile file;
    // The window starts at byte 100 and spans exactly the first picture, ending where the second
    // picture begins.
    ASSERT_TRUE(file.OpenWindow(wxFileName(path), "", 100, static_cast<int>(picture.size())));
    TPictureJPEG reader;
    TImage image;
    ASSERT_TRUE(DecodePicture(reader, file, image, false));
    // A width of 16 shows the reader stopped at the window's end, since the picture after it is 8
    // wide.
    EXPECT_EQ(image.GetWidth(), 16);
    ExpectNear(PixelAt(image, 12, 4), {Sample(12, 4, 0), Sample(12, 4, 1), Sample(12, 4, 2), 255});
}
