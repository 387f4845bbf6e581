// Tests of the GIF reader: LZW data, interlacing, colour tables, extensions, and malformed data.
#include "render/picture/PictureFixtures.h"

#include "render/picture/TPictureGIF.h"

namespace
{
// Entry i packs red i*9%256 in the low byte, green 255-i above it and blue 17 above that, so entry
// 3 is red 27, green 252, blue 17. The greens differ for every i below 256, so no two indices
// share a colour and a wrong index shows up as a wrong pixel.
std::vector<uint32_t> Palette(int entries)
{
    std::vector<uint32_t> palette;
    for (int i = 0; i < entries; ++i)
        palette.push_back(static_cast<uint32_t>(i * 9 % 256) | (static_cast<uint32_t>(255 - i) << 8) | (17u << 16));
    return palette;
}

// Unpacks one palette entry in the same byte order Palette uses and sets alpha to 255. The index
// must be below the palette's size.
Rgba Colour(const std::vector<uint32_t>& palette, uint8_t index)
{
    const uint32_t c = palette[index];
    return {static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>((c >> 8) & 0xFF), static_cast<uint8_t>(c >> 16), 255};
}

// Indices with long repeats (table codes, including the code defined by its own use) and noise.
TBytes Pattern(int width, int height, int colours)
{
    // Rows with y%3 == 0 hold runs of seven equal indices: x = 0..6 gives 0 and x = 7..13 gives 1.
    // The other rows use (x*y + y) % colours, so every index stays below colours.
    TBytes indices;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            indices.push_back(static_cast<uint8_t>(y % 3 == 0 ? (x / 7) % colours : (x * y + y) % colours));
    return indices;
}

// Indices are row-major, so pixel (x, y) reads indices[y*width + x]. ASSERT_EQ leaves this helper
// at the first wrong pixel, which keeps a broken decode to one message.
void ExpectPixels(const TImage& image, const TBytes& indices, const std::vector<uint32_t>& palette)
{
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            ASSERT_EQ(PixelAt(image, x, y), Colour(palette, indices[static_cast<size_t>(y * image.GetWidth() + x)]))
                << x << "," << y;
}
} // namespace

TEST(TPictureGIF, DecodesLzwData)
{
    struct GifCase
    {
        const char* name;
        int width, height, colours;
        GifOptions options;
    };
    // With three rows, the GIF interlace passes visit row 0, then no row, then row 2, then row 1,
    // so one pass is empty. The 300 x 300 case gives 90000 indices.
    const GifCase cases[] = {
        {"plain", 61, 45, 256, {}},
        {"interlaced", 20, 19, 256, {.interlaced = true}},
        {"interlaced, 3 rows", 5, 3, 4, {.interlaced = true, .minimumCodeSize = 2}},
        {"16-entry local table", 40, 30, 16, {.localTable = true, .minimumCodeSize = 4}},
        {"wide enough to fill the table", 300, 300, 256, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedTempDir folder;
        const auto palette = Palette(c.colours);
        const TBytes indices = Pattern(c.width, c.height, c.colours);
        const auto path = folder.Write("a.gif", EncodeGif(c.width, c.height, indices, palette, c.options));
        TPictureGIF reader;
        EXPECT_EQ(reader.GetType(), TPicture::eTypeGIF);
        TImage image;
        ASSERT_TRUE(DecodeFile(reader, path, image, false));
        EXPECT_EQ(image.GetWidth(), c.width);
        EXPECT_EQ(image.GetHeight(), c.height);
        ExpectPixels(image, indices, palette);
    }
}

TEST(TPictureGIF, TransparentIndexIsShownOpaque)
{
    ScopedTempDir folder;
    const auto palette = Palette(4);
    const TBytes indices = {0, 1, 1, 2};
    const auto path = folder.Write("t.gif", EncodeGif(2, 2, indices, palette, {.controlExtension = true, .minimumCodeSize = 2}));
    TPictureGIF reader;
    TImage image;
    ASSERT_TRUE(DecodeFile(reader, path, image, true));
    EXPECT_EQ(PixelAt(image, 1, 0), Colour(palette, 1));
}

TEST(TPictureGIF, RefusesBadHeaders)
{
    const auto palette = Palette(4);
    const TBytes good = EncodeGif(2, 2, {0, 1, 2, 3}, palette, {.minimumCodeSize = 2});
    // The check below pins this offset to the minimum code size byte, which is 2 in the good file.
    // A different layout from EncodeGif then fails here instead of the test altering some other
    // byte.
    const size_t codeSizeOffset = 13 + 12 + 7 + 10;
    ASSERT_EQ(good[codeSizeOffset], 2);
    struct HeaderCase
    {
        const char* name;
        TBytes bytes;
        const char* message;
    };
    // "no image" and "stray block" share a 13-byte header for a 1 x 1 picture with flags 0. They
    // differ only in the byte that follows, 0x3B or 0x99.
    std::vector<HeaderCase> cases = {
        {"short", {'G', 'I', 'F', '8'}, "not a GIF picture"},
        {"not GIF", {'P', 'N', 'G', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0}, "not a GIF picture"},
        {"no image", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B}, "holds no image"},
        {"stray block", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x99}, "broken block"},
    };
    // Code sizes 1, 9 and 12 are each refused with the same message, while the good file uses 2.
    for (uint8_t size : {1, 9, 12})
    {
        TBytes bytes = good;
        bytes[codeSizeOffset] = size;
        cases.push_back({"code size", bytes, "not a supported GIF picture"});
    }
    // Only the first 20 bytes are kept, so the file stops before any image starts, inside what the
    // reader counts as its header.
    TBytes truncatedTable(good.begin(), good.begin() + 20);
    cases.push_back({"truncated table", truncatedTable, "ends in its header"});
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedTempDir folder;
        // ScopedLogCapture gathers the reader's log lines for the Contains check, so each case
        // checks the reason for refusal and not only the false result.
        ScopedLogCapture log;
        TPictureGIF reader;
        TImage image;
        EXPECT_FALSE(DecodeFile(reader, folder.Write("bad.gif", c.bytes), image, false));
        EXPECT_TRUE(log.Contains(c.message));
    }
}

TEST(TPictureGIF, MalformedDataEndsDecodingCleanly)
{
    const auto palette = Palette(256);
    const TBytes indices = Pattern(64, 64, 256);
    const TBytes good = EncodeGif(64, 64, indices, palette);
    // 768 is the 256-entry colour table at 3 bytes per entry.
    const size_t dataStart = 13 + 768 + 7 + 10 + 1; // first sub-block length
    struct DataCase
    {
        const char* name;
        TBytes bytes;
    };
    std::vector<DataCase> cases;
    cases.push_back({"truncated", TBytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2))});
    TBytes zeroBlock = good;
    // A full first sub-block holds 255 bytes after its length byte, so the next length byte sits
    // 256 bytes on. Setting it to 0 ends the data early.
    zeroBlock[dataStart + 256] = 0; // the second sub-block's length
    cases.push_back({"zero-length sub-block", zeroBlock});
    TBytes wildCodes = good;
    // Bytes 3 to 39 of the first sub-block become all ones, so the codes read there are all-ones
    // values.
    for (size_t i = dataStart + 3; i < dataStart + 40; ++i)
        wildCodes[i] = 0xFF;
    cases.push_back({"codes beyond the table", wildCodes});
    TBytes noClear = good;
    // The first two data bytes are set to all ones.
    noClear[dataStart + 1] = 0xFF; // the first code is no literal
    noClear[dataStart + 2] = 0xFF;
    cases.push_back({"first code not a literal", noClear});
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedTempDir folder;
        TPictureGIF reader;
        TImage image;
        // Every malformed case still decodes to true. Pixel (63, 63) is the last in row order and
        // none of these cases reach it, so it stays black with alpha 255.
        ASSERT_TRUE(DecodeFile(reader, folder.Write("m.gif", c.bytes), image, false));
        // What was decoded is right; the rest is left zero.
        EXPECT_EQ(PixelAt(image, 63, 63), (Rgba{0, 0, 0, 255}));
    }
    ScopedTempDir folder;
    TPictureGIF reader;
    TImage image;
    // The file cut at half its size still holds the start of the data, so pixel (5, 3), early in
    // row order, decodes to its own palette colour.
    ASSERT_TRUE(DecodeFile(reader, folder.Write("t.gif", cases[0].bytes), image, false));
    EXPECT_EQ(PixelAt(image, 5, 3), Colour(palette, indices[3 * 64 + 5]));
}
