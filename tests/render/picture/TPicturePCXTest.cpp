// Tests of the PCX reader: paletted and 24-bit pictures, runs at line ends, and refused or short files.
#include "render/picture/PictureFixtures.h"

#include "render/picture/TPicturePCX.h"

namespace
{
std::vector<uint32_t> GreyPalette()
{
    std::vector<uint32_t> palette;
    for (uint32_t i = 0; i < 256; ++i)
        palette.push_back(i | ((255 - i) << 8) | ((i * 3 & 0xFF) << 16));
    return palette;
}
} // namespace

TEST(TPicturePCX, ReadsPalettedPicture)
{
    ScopedTempDir folder;
    // Width 5 in lines of 6 bytes: the padding byte is decoded and dropped.
    const std::vector<TBytes> lines = {{1, 2, 3, 200, 200, 9}, {7, 7, 7, 7, 7, 0}};
    const auto path = folder.Write("a.pcx", EncodePcx(5, 2, 1, 6, lines, GreyPalette()));
    TPicturePCX reader;
    EXPECT_EQ(reader.GetType(), TPicture::eTypePCX);
    TImage image;
    ASSERT_TRUE(DecodeFile(reader, path, image, false));
    EXPECT_EQ(image.GetWidth(), 5);
    EXPECT_EQ(PixelAt(image, 0, 0), (Rgba{1, 254, 3, 255}));
    EXPECT_EQ(PixelAt(image, 4, 0), (Rgba{200, 55, 200 * 3 & 0xFF, 255}));
    EXPECT_EQ(PixelAt(image, 2, 1), (Rgba{7, 248, 21, 255}));
}

TEST(TPicturePCX, RunEndsAtEndOfLine)
{
    ScopedTempDir folder;
    TBytes bytes = EncodePcx(8, 2, 1, 8, {}, GreyPalette());
    // Line 0: five single values, then a run of 10 copies of 9 that only has 3 bytes of room.
    const TBytes data = {1, 2, 3, 4, 5, 0xCA, 9, 6, 6, 6, 6, 6, 6, 6, 6};
    bytes.insert(bytes.begin() + 128, data.begin(), data.end());
    const auto path = folder.Write("run.pcx", bytes);
    TPicturePCX reader;
    TImage image;
    ASSERT_TRUE(DecodeFile(reader, path, image, false));
    EXPECT_EQ(PixelAt(image, 7, 0).r, 9);
    EXPECT_EQ(PixelAt(image, 0, 1).r, 6);
    EXPECT_EQ(PixelAt(image, 7, 1).r, 6);
}

TEST(TPicturePCX, ReadsThreePlanePicture)
{
    ScopedTempDir folder;
    // One line holds the red, green and blue planes; the run of 4 twos crosses from red to green.
    const std::vector<TBytes> lines = {{10, 11, 2, 2, 2, 2, 30, 31, 32}};
    const auto path = folder.Write("rgb.pcx", EncodePcx(3, 1, 3, 3, lines, {}));
    TPicturePCX reader;
    TImage image;
    ASSERT_TRUE(DecodeFile(reader, path, image, false));
    EXPECT_EQ(PixelAt(image, 0, 0), (Rgba{10, 2, 30, 255}));
    EXPECT_EQ(PixelAt(image, 2, 0), (Rgba{2, 2, 32, 255}));
}

TEST(TPicturePCX, RefusesUnsupportedHeaders)
{
    struct HeaderCase
    {
        const char* name;
        int offset;
        uint8_t value;
        const char* message;
    };
    const HeaderCase cases[] = {
        {"palette marker 11", -769, 11, "has no 256-colour palette"},
        {"bytes per line 0", 66, 0, "not a supported PCX picture"},
        {"bytes per line below width", 66, 3, "not a supported PCX picture"},
        {"two planes", 65, 2, "not a supported PCX picture"},
        {"four bits", 3, 4, "not a supported PCX picture"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedTempDir folder;
        TBytes bytes = EncodePcx(4, 1, 1, 4, {{1, 2, 3, 4}}, GreyPalette());
        bytes[c.offset < 0 ? bytes.size() + c.offset : static_cast<size_t>(c.offset)] = c.value;
        ScopedLogCapture log;
        TPicturePCX reader;
        TImage image;
        EXPECT_FALSE(DecodeFile(reader, folder.Write("bad.pcx", bytes), image, false));
        EXPECT_TRUE(log.Contains(c.message));
    }
    ScopedTempDir folder;
    ScopedLogCapture log;
    TPicturePCX reader;
    TImage image;
    EXPECT_FALSE(DecodeFile(reader, folder.Write("short.pcx", TBytes(100, 0)), image, false));
    EXPECT_TRUE(log.Contains("too short"));
}

TEST(TPicturePCX, ShortDataLeavesTheRestUntouched)
{
    ScopedTempDir folder;
    // Three-plane picture of 4 x 3 with data for one line and a half.
    TBytes bytes = EncodePcx(4, 3, 3, 4, {}, {});
    const TBytes data = {0xC4, 50, 0xC4, 60, 0xC4, 70, 0xC2, 80};
    bytes.insert(bytes.end(), data.begin(), data.end());
    TPicturePCX reader;
    TImage image;
    ASSERT_TRUE(DecodeFile(reader, folder.Write("short.pcx", bytes), image, false));
    EXPECT_EQ(PixelAt(image, 3, 0), (Rgba{50, 60, 70, 255}));
    EXPECT_EQ(PixelAt(image, 3, 1), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(PixelAt(image, 0, 2), (Rgba{0, 0, 0, 255}));
}
