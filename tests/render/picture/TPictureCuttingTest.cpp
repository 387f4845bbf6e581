// Every reader fills a cutting rectangle's image with exactly that part of the picture.
#include "render/gl/FakeRenderer.h"
#include "render/picture/PictureFixtures.h"

#include "render/picture/TPictureGIF.h"
#include "render/picture/TPictureJPEG.h"
#include "render/picture/TPicturePCX.h"
#include "render/picture/TPicturePNG.h"

#include <functional>
#include <memory>

namespace
{
constexpr int kSize = 100;

std::vector<uint32_t> Palette()
{
    std::vector<uint32_t> palette;
    for (uint32_t i = 0; i < 256; ++i)
        palette.push_back(i | ((255 - i) << 8) | ((i / 2) << 16));
    return palette;
}

uint8_t IndexAt(int x, int y)
{
    // The index shifts by 2 per row: (10, 20) gives 50 and (99, 99) gives 297 % 256 = 41.
    return static_cast<uint8_t>((x + 2 * y) % 256);
}

TBytes Indices()
{
    TBytes indices;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            indices.push_back(IndexAt(x, y));
    return indices;
}

TBytes Samples()
{
    TBytes samples;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            samples.insert(samples.end(), {IndexAt(x, y), static_cast<uint8_t>(255 - IndexAt(x, y)), static_cast<uint8_t>(IndexAt(x, y) / 2)});
    return samples;
}

struct ReaderCase
{
    const char* name;
    // Makes a fresh reader for each decode, since DecodePicture closes the reader it uses.
    std::function<std::unique_ptr<TPicture>()> make;
    TBytes file;
    // False for JPEG: its pixels are then only compared with its own full decode, never with the
    // exact palette colours.
    bool lossless;
};

std::vector<ReaderCase> Readers()
{
    const TBytes indices = Indices();
    std::vector<TBytes> lines;
    for (int y = 0; y < kSize; ++y)
        lines.emplace_back(indices.begin() + y * kSize, indices.begin() + (y + 1) * kSize);
    std::vector<TBytes> rows;
    const TBytes samples = Samples();
    for (int y = 0; y < kSize; ++y)
        rows.emplace_back(samples.begin() + y * kSize * 3, samples.begin() + (y + 1) * kSize * 3);
    return {
        {"PCX", [] { return std::make_unique<TPicturePCX>(); }, EncodePcx(kSize, kSize, 1, kSize, lines, Palette()), true},
        {"GIF", [] { return std::make_unique<TPictureGIF>(); }, EncodeGif(kSize, kSize, indices, Palette()), true},
        {"PNG", [] { return std::make_unique<TPicturePNG>(); }, EncodePng(kSize, kSize, PNG_COLOR_TYPE_RGB, 8, rows), true},
        {"JPEG", [] { return std::make_unique<TPictureJPEG>(); }, EncodeJpeg(kSize, kSize, 3, JCS_RGB, samples), false},
    };
}
} // namespace

TEST(TPicture, ReadersFillTheCuttingRectangle)
{
    for (const auto& c : Readers())
    {
        SCOPED_TRACE(c.name);
        ScopedTempDir folder;
        const auto path = folder.Write("picture", c.file);
        TImage whole;
        ASSERT_TRUE(DecodeFile(*c.make(), path, whole, false));
        if (c.lossless)
        {
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                {
                    const uint8_t i = IndexAt(x, y);
                    ASSERT_EQ(PixelAt(whole, x, y), (Rgba{i, static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2), 255}))
                        << x << "," << y;
                }
        }
        TImage part;
        // This cut is decoded with alpha and the whole picture without. Because Rgba equality
        // includes alpha, the cut must read opaque, the same as the preset alpha of the RGB read.
        ASSERT_TRUE(DecodeFile(*c.make(), path, part, true, wxRect(10, 20, 30, 40)));
        ASSERT_EQ(part.GetWidth(), 30);
        ASSERT_EQ(part.GetHeight(), 40);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 30; ++x)
                ASSERT_EQ(PixelAt(part, x, y), PixelAt(whole, x + 10, y + 20)) << x << "," << y;
    }
}

TEST(TPicture, CuttingBeyondThePictureLeavesZeros)
{
    for (const auto& c : Readers())
    {
        SCOPED_TRACE(c.name);
        ScopedTempDir folder;
        const auto path = folder.Write("picture", c.file);
        TImage whole;
        ASSERT_TRUE(DecodeFile(*c.make(), path, whole, false));
        TImage part;
        // The cut covers columns -5 to 14 and rows 90 to 109. Part columns 0 to 4 and rows 10
        // onwards fall outside the picture and must stay zero. Part (5, 0) is picture (0, 90), and
        // part (19, 9) is picture (14, 99).
        ASSERT_TRUE(DecodeFile(*c.make(), path, part, false, wxRect(-5, 90, 20, 20)));
        EXPECT_EQ(PixelAt(part, 4, 0), (Rgba{0, 0, 0, 255}));
        EXPECT_EQ(PixelAt(part, 5, 0), PixelAt(whole, 0, 90));
        EXPECT_EQ(PixelAt(part, 19, 9), PixelAt(whole, 14, 99));
        EXPECT_EQ(PixelAt(part, 19, 10), (Rgba{0, 0, 0, 255}));
    }
}

TEST(TPicture, ReadDataAloneAndInAnyLayoutGivesTheSamePixels)
{
    for (const auto& c : Readers())
    {
        SCOPED_TRACE(c.name);
        ScopedTempDir folder;
        const auto path = folder.Write("picture", c.file);
        TImage whole;
        ASSERT_TRUE(DecodeFile(*c.make(), path, whole, false));

        // Blue-green-red rows stored bottom-up, filled without a header read first.
        FakeRenderer renderer;
        // Blue-green-red channels with bottom-up rows, the same layout as in the TImage layout
        // test.
        renderer.SetFormat(false, true);
        TImage image;
        image.SetCutting(wxRect(0, 0, kSize, kSize));
        ASSERT_TRUE(image.Allocate(true));
        TDataFile file;
        ASSERT_TRUE(file.OpenRead(wxFileName(path)));
        // A fresh reader reads the pixels with no ReadHeader call first, into an image allocated
        // in the renderer's layout.
        ASSERT_TRUE(c.make()->ReadData(file, image));
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                ASSERT_EQ(PixelAt(image, x, y), PixelAt(whole, x, y)) << x << "," << y;
    }
}
