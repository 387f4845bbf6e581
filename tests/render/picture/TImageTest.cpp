// Tests of image allocation limits, row order, pixel access, mirroring, colour keys, hit masks,
// clipped copies and B-spline resampling.
#include "render/gl/FakeRenderer.h"
#include "ScopedLogCapture.h"

#include "render/picture/TImage.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// An image of width x height whose pixel (x, y) has red x, green y, blue 7 and alpha x + y.
void MakeGradient(TImage& image, int width, int height, bool alpha)
{
    // Values are cast to uint8_t, so they wrap above 255. WritePixel returns the address of the
    // next pixel, which walks the row.
    image.SetCutting(wxRect(0, 0, width, height));
    ASSERT_TRUE(image.Allocate(alpha));
    for (int y = 0; y < height; ++y)
    {
        uint8_t* pixel = image.GetRow(y);
        for (int x = 0; x < width; ++x)
            pixel = image.WritePixel(pixel, static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7, static_cast<uint8_t>(x + y));
    }
}

int RedAt(const TImage& image, int x, int y)
{
    // GetPixelColour packs red in the low byte whatever the storage order, so masking with 0xFF
    // gives red.
    return image.GetPixelColour(wxPoint(x, y), 1.0f) & 0xFF;
}
} // namespace

TEST(TImage, AllocationChecksSize)
{
    struct SizeCase
    {
        int width, height;
        bool ok;
        const char* message;
    };
    // A zero dimension and a width of 100001 are invalid, while 100000 is accepted. A valid width
    // with a huge area fails with a different "too large" message that quotes both dimensions.
    const SizeCase cases[] = {
        {0, 10, false, "Image size of pic.png is invalid"},
        {100001, 1, false, "Image size of pic.png is invalid"},
        {100000, 1, true, nullptr},
        {100000, 100000, false, "Image pic.png is too large (100000 x 100000 pixels)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // Each case captures its own log, so a message from one case cannot satisfy another.
        ScopedLogCapture log;
        TImage image;
        image.SetPath(wxFileName("pic.png"));
        image.SetCutting(wxRect(0, 0, c.width, c.height));
        EXPECT_EQ(image.Allocate(false), c.ok);
        EXPECT_EQ(image.HasPixels(), c.ok);
        if (c.ok)
        {
            EXPECT_TRUE(log.Entries().empty());
            // Without alpha a pixel takes 3 bytes: 100000 x 1 gives 300000.
            EXPECT_EQ(image.GetByteSize(), c.width * c.height * 3);
            // Fresh pixels are zero.
            EXPECT_EQ(image.GetPixelColour(wxPoint(c.width - 1, c.height - 1), 1.0f), 0);
        }
        else
        {
            EXPECT_TRUE(log.Contains(c.message));
        }
    }
}

TEST(TImage, AdoptsRendererPixelFormat)
{
    FakeRenderer renderer;
    // The renderer's format, blue-green-red channels with bottom-up rows, becomes the image's
    // layout when MakeGradient allocates it.
    renderer.SetFormat(false, true);
    TImage image;
    MakeGradient(image, 4, 10, false);
    EXPECT_FALSE(image.GetChannelOrder());
    EXPECT_TRUE(image.GetRowOrder());
    // Bottom-up rows: visual row 0 is the last stored row.
    EXPECT_EQ(image.GetRow(0), image.GetPixels() + 9 * image.GetStride());
    // Rows outside 0 to height - 1 give null rather than an address.
    EXPECT_EQ(image.GetRow(10), nullptr);
    EXPECT_EQ(image.GetRow(-1), nullptr);
    // Blue-green-red storage: the stored first byte is blue.
    EXPECT_EQ(image.GetRow(2)[3 * 1], 7);
    EXPECT_EQ(image.GetPixelColour(wxPoint(1, 2), 1.0f), 1 | (2 << 8) | (7 << 16));
}

TEST(TImage, PixelColourScalesDownOnly)
{
    TImage image;
    image.SetCutting(wxRect(0, 0, 1, 1));
    ASSERT_TRUE(image.Allocate(false));
    image.WritePixel(image.GetRow(0), 200, 100, 50, 255);
    // A factor of 0.5 halves each channel: 200, 100 and 50 become 100, 50 and 25. A factor of 2.0
    // leaves them as they are, and a point outside the 1 x 1 image reads as 0.
    EXPECT_EQ(image.GetPixelColour(wxPoint(0, 0), 0.5f), 100 | (50 << 8) | (25 << 16));
    EXPECT_EQ(image.GetPixelColour(wxPoint(0, 0), 2.0f), 200 | (100 << 8) | (50 << 16));
    EXPECT_EQ(image.GetPixelColour(wxPoint(1, 0), 1.0f), 0);
    EXPECT_EQ(image.WritePixel(nullptr, 1, 2, 3, 4), nullptr);
}

TEST(TImage, MirrorsRowsKeepingPixelsWhole)
{
    TImage image;
    MakeGradient(image, 3, 2, true);
    // In this 3 x 2 RGBA image, pixel x of row 1 must afterwards hold the four bytes of former
    // pixel 2 - x: red 2 - x, green 1, alpha (2 - x) + 1.
    image.MirrorHorizontally();
    for (int x = 0; x < 3; ++x)
    {
        uint8_t red, green, blue, alpha;
        image.ReadPixel(image.GetRow(1) + 4 * x, red, green, blue, alpha);
        EXPECT_EQ(red, 2 - x);
        EXPECT_EQ(green, 1);
        EXPECT_EQ(alpha, 2 - x + 1);
    }
}

TEST(TImage, ColourKeyBecomesAlpha)
{
    TImage image;
    MakeGradient(image, 4, 1, true);
    // The key (red 2, green 0, blue 7) matches pixel (2, 0), whose alpha becomes 0. Pixel 1 had
    // alpha 1 and becomes 255, so every pixel that does not match ends up opaque.
    image.ColourKeyToAlpha(2 | (0 << 8) | (7 << 16));
    EXPECT_EQ(image.GetRow(0)[4 * 2 + 3], 0);
    EXPECT_EQ(image.GetRow(0)[4 * 1 + 3], 255);
}

TEST(TImage, HitMaskSamplesCellCorners)
{
    TImage image;
    MakeGradient(image, 10, 5, true);
    // Alpha x + y: below 128 everywhere but where the sample is made opaque.
    image.GetRow(4)[4 * 8 + 3] = 200;
    // With a cell of 2, row 1 is not sampled, so this opaque pixel must not change the mask.
    image.GetRow(1)[4 * 8 + 3] = 200; // not a sample point
    std::unique_ptr<uint8_t[]> mask;
    int stride = 0;
    ASSERT_TRUE(image.MakeHitMask(0, 2, mask, stride));
    EXPECT_EQ(stride, 1);
    EXPECT_EQ(mask[0], 0b111);
    EXPECT_EQ(mask[1], 0b011);

    // Colour key: red x, green y, blue 7 matches only pixel (4, 0).
    ASSERT_TRUE(image.MakeHitMask(4 | (0 << 8) | (7 << 16), 1, mask, stride));
    EXPECT_EQ(mask[0], 0b010);
    EXPECT_EQ(mask[1], 0);

    TImage rgb;
    MakeGradient(rgb, 10, 5, false);
    // An image without alpha and with colour key 0 cannot give a mask.
    EXPECT_FALSE(rgb.MakeHitMask(0, 2, mask, stride));
}

TEST(TImage, CopyRectClipsSourceAndDestination)
{
    TImage source;
    MakeGradient(source, 20, 10, false);
    struct CopyCase
    {
        wxRect part;
        wxPoint at;
        int firstRed, lastRed; // red of the destination's first and last written column in row 0
        int firstColumn, lastColumn;
    };
    // Each case clips differently. A part from x -5 with width 20 keeps source columns 0 to 14. An
    // empty part means the whole source. A part from x 5 with width 100 keeps columns 5 to 19. At
    // -3, columns 3 to 19 land at 0 to 16. At 15, columns 0 to 4 land at 15 to 19.
    const CopyCase cases[] = {
        {{-5, 0, 20, 10}, {0, 0}, 0, 14, 0, 14},
        {{0, 0, 0, 0}, {0, 0}, 0, 19, 0, 19},
        {{5, 0, 100, 10}, {0, 0}, 5, 19, 0, 14},
        {{0, 0, 20, 10}, {-3, 0}, 3, 19, 0, 16},
        {{0, 0, 20, 10}, {15, 0}, 0, 4, 15, 19},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.part.x << "," << c.part.width << " at " << c.at.x);
        TImage target;
        target.SetCutting(wxRect(0, 0, 20, 10));
        ASSERT_TRUE(target.Allocate(true));
        // Fills the target with 0xEE so that any pixel the copy skips still reads 0xEE.
        std::memset(target.GetRow(0), 0xEE, static_cast<size_t>(target.GetByteSize()));
        ASSERT_TRUE(target.CopyRect(source, c.part, c.at));
        EXPECT_EQ(RedAt(target, c.firstColumn, 0), c.firstRed);
        EXPECT_EQ(RedAt(target, c.lastColumn, 0), c.lastRed);
        // The RGB source has no alpha, so the copied pixels must arrive opaque in the RGBA target.
        EXPECT_EQ(target.GetRow(0)[4 * c.firstColumn + 3], 255);
        if (c.lastColumn < 19)
        {
            EXPECT_EQ(RedAt(target, c.lastColumn + 1, 0), 0xEE);
        }
        if (c.firstColumn > 0)
        {
            EXPECT_EQ(RedAt(target, c.firstColumn - 1, 0), 0xEE);
        }
    }
    // A destination entirely outside copies nothing and writes nothing.
    TImage target;
    target.SetCutting(wxRect(0, 0, 4, 4));
    ASSERT_TRUE(target.Allocate(false));
    // A copy that clips to nothing still reports success.
    EXPECT_TRUE(target.CopyRect(source, wxRect(0, 0, 20, 10), wxPoint(-100, -100)));
    EXPECT_TRUE(target.CopyRect(source, wxRect(0, 0, 20, 10), wxPoint(100, 2)));
    EXPECT_EQ(target.GetPixelColour(wxPoint(0, 0), 1.0f), 0);
}

TEST(TImage, CopyPartConvertsLayoutAndAppliesColourKey)
{
    FakeRenderer renderer;
    renderer.SetFormat(false, true);
    TImage source;
    MakeGradient(source, 8, 8, false);
    source.SetHasAlpha(false);
    // The source is built in blue-green-red, bottom-up layout before the renderer switches to the
    // other channel order with top-down rows, so CopyPartFrom has to convert between layouts.
    renderer.SetFormat(true, false);

    TImage part;
    part.SetColorKey(3 | (2 << 8) | (7 << 16));
    part.SetCutting(wxRect(0, 0, 4, 4));
    ASSERT_TRUE(part.CopyPartFrom(source, wxRect(2, 1, 4, 4)));
    EXPECT_EQ(part.GetBytesPerPixel(), 4);
    EXPECT_TRUE(part.GetChannelOrder());
    // Part pixel (0, 0) is source pixel (2, 1): red 2, green 1, blue 7.
    EXPECT_EQ(part.GetPixelColour(wxPoint(0, 0), 1.0f), 2 | (1 << 8) | (7 << 16));
    // Source pixel (3, 2) is the key colour; it lands at (1, 1).
    EXPECT_EQ(part.GetRow(1)[4 * 1 + 3], 0);
    EXPECT_EQ(part.GetRow(1)[4 * 2 + 3], 255);
}

TEST(TImage, BSplineWeightsSumToOne)
{
    // Cubic B-spline weights are 4/6 at 0, 1/6 at ±1 and 0 at ±2. For any fraction f, the four
    // taps at distances f+1, f, f-1 and f-2 sum to 1.
    EXPECT_DOUBLE_EQ(BSplineWeight(0.0), 4.0 / 6.0);
    EXPECT_DOUBLE_EQ(BSplineWeight(1.0), 1.0 / 6.0);
    EXPECT_DOUBLE_EQ(BSplineWeight(-2.0), 0.0);
    EXPECT_DOUBLE_EQ(BSplineWeight(2.0), 0.0);
    for (double f : {0.0, 0.25, 0.5, 0.9})
        EXPECT_NEAR(BSplineWeight(f + 1) + BSplineWeight(f) + BSplineWeight(f - 1) + BSplineWeight(f - 2), 1.0, 1e-12);
}

TEST(TImage, ResampleSmoothsInteriorAndCopiesEdges)
{
    TImage source;
    source.SetCutting(wxRect(0, 0, 10, 10));
    ASSERT_TRUE(source.Allocate(false));
    source.WritePixel(source.GetRow(5) + 3 * 5, 240, 0, 0, 255);
    source.WritePixel(source.GetRow(0) + 3 * 9, 90, 0, 0, 255);

    TImage out;
    ASSERT_TRUE(out.ResampleFrom(source, wxPoint(10, 10), false, false));
    EXPECT_EQ(out.GetWidth(), 10);
    EXPECT_EQ(RedAt(out, 9, 0), 90); // edge: copied
    // The output is truncated, not rounded: 240 x 4/6 x 4/6 = 106.67 gives 106, 240 x 1/6 x 4/6 =
    // 26.67 gives 26, and 240 / 36 = 6.67 gives 6.
    EXPECT_EQ(RedAt(out, 5, 5), 106); // 240 x 4/6 x 4/6
    EXPECT_EQ(RedAt(out, 4, 5), 26);  // 240 x 1/6 x 4/6
    EXPECT_EQ(RedAt(out, 4, 4), 6);   // 240 x 1/6 x 1/6

    // Where not all 16 taps lie inside, the source pixel is copied: the first row and column and
    // the last two rows and columns.
    TImage gradient;
    MakeGradient(gradient, 10, 10, false);
    TImage same;
    ASSERT_TRUE(same.ResampleFrom(gradient, wxPoint(10, 10), false, false));
    // The taps reach one pixel back and two ahead, so column and row 0 lack a tap before them and
    // 8 and 9 lack taps after them.
    for (int i = 0; i < 10; ++i)
        for (int edge : {0, 8, 9})
        {
            EXPECT_EQ(same.GetPixelColour(wxPoint(i, edge), 1.0f), gradient.GetPixelColour(wxPoint(i, edge), 1.0f));
            EXPECT_EQ(same.GetPixelColour(wxPoint(edge, i), 1.0f), gradient.GetPixelColour(wxPoint(edge, i), 1.0f));
        }

    // With a colour key taken from the source, a key centre tap is copied exactly.
    source.SetColorKey(240);
    TImage keyed;
    keyed.SetColorKey(0);
    ASSERT_TRUE(keyed.ResampleFrom(source, wxPoint(10, 10), true, false));
    EXPECT_FALSE(keyed.GetChannelOrder());
    EXPECT_EQ(RedAt(keyed, 5, 5), 240);
    // Next to the key pixel the result is 0, not the 26 of the unkeyed resample.
    EXPECT_EQ(RedAt(keyed, 4, 5), 0);
}
