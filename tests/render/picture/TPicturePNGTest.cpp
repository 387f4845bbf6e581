// Tests of the PNG reader over every colour type and depth, and of the PNG writer read back.
#include "render/picture/PictureFixtures.h"

#include "render/gl/FakeRenderer.h"
#include "render/picture/TPicturePNG.h"

#include <wx/filefn.h>

namespace
{
// Expected outcome for one encoded PNG: whether the reader reports alpha, and the RGBA value of
// each pixel.
struct ReadCase
{
    const char* name;
    TBytes png;
    bool alpha;              // delivered with alpha
    std::vector<Rgba> pixels; // row by row
};

std::vector<ReadCase> ReadCases()
{
    std::vector<ReadCase> cases;
    // 8-bit grey levels keep their value in each of red, green and blue.
    cases.push_back({"grey levels kept", EncodePng(3, 1, PNG_COLOR_TYPE_GRAY, 8, {{0, 1, 200}}), false,
                     {{0, 0, 0, 255}, {1, 1, 1, 255}, {200, 200, 200, 255}}});
    // At one bit per pixel, the first three bits 1, 0, 1 give white, black and white. The five low
    // bits of the byte are row padding.
    cases.push_back({"grey 1 bit", EncodePng(3, 1, PNG_COLOR_TYPE_GRAY, 1, {{0b10100000}}), false,
                     {{255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}}});
    // The 16-bit samples 0x1212 and 0xFFFF reduce to 0x12 and 255.
    cases.push_back({"grey 16 bit", EncodePng(2, 1, PNG_COLOR_TYPE_GRAY, 16, {{0x12, 0x12, 0xFF, 0xFF}}), false,
                     {{0x12, 0x12, 0x12, 255}, {255, 255, 255, 255}}});
    // In each grey-alpha pair, such as (10, 20), the grey goes to red, green and blue and the
    // second value becomes alpha.
    cases.push_back({"grey and alpha", EncodePng(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {{10, 20, 30, 40}}), true,
                     {{10, 10, 10, 20}, {30, 30, 30, 40}}});
    cases.push_back({"RGB 16 bit", EncodePng(1, 2, PNG_COLOR_TYPE_RGB, 16, {{1, 1, 2, 2, 3, 3}, {0xAA, 0xAA, 0xBB, 0xBB, 0xCC, 0xCC}}),
                     false, {{1, 2, 3, 255}, {0xAA, 0xBB, 0xCC, 255}}});
    cases.push_back({"RGBA", EncodePng(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {{1, 2, 3, 4, 5, 6, 7, 8}}), true,
                     {{1, 2, 3, 4}, {5, 6, 7, 8}}});
    // Indices 2, 0, 1 pick the third, first and second palette entries.
    cases.push_back({"palette", EncodePng(3, 1, PNG_COLOR_TYPE_PALETTE, 8, {{2, 0, 1}}, false, {{9, 8, 7}, {6, 5, 4}, {3, 2, 1}}),
                     false, {{3, 2, 1, 255}, {9, 8, 7, 255}, {6, 5, 4, 255}}});
    // The bytes 0x20 and 0x10 hold indices 2, 0, 1 at four bits each, and the last half byte is
    // padding. The transparency list gives entry 0 alpha 0 and entry 1 alpha 128; entry 2 has no
    // value listed and stays at 255.
    cases.push_back({"palette 4 bit with transparency",
                     EncodePng(3, 1, PNG_COLOR_TYPE_PALETTE, 4, {{0x20, 0x10}}, false, {{9, 8, 7}, {6, 5, 4}, {3, 2, 1}}, {0, 128}),
                     true, {{3, 2, 1, 255}, {9, 8, 7, 0}, {6, 5, 4, 128}}});
    // Nine rows and columns touch every interlace pass.
    std::vector<TBytes> rows;
    std::vector<Rgba> pixels;
    // Pixel (x, y) is red x*20, green y*20, blue x*y, so every position has its own colour and a
    // pixel put in the wrong place by deinterlacing shows up.
    for (int y = 0; y < 9; ++y)
    {
        TBytes row;
        for (int x = 0; x < 9; ++x)
        {
            const Rgba c{static_cast<uint8_t>(x * 20), static_cast<uint8_t>(y * 20), static_cast<uint8_t>(x * y), 255};
            row.insert(row.end(), {c.r, c.g, c.b});
            pixels.push_back(c);
        }
        rows.push_back(row);
    }
    cases.push_back({"interlaced", EncodePng(9, 9, PNG_COLOR_TYPE_RGB, 8, rows, true), false, pixels});
    return cases;
}
} // namespace

TEST(TPicturePNG, ReadsEveryColourTypeAsRgb)
{
    for (const auto& c : ReadCases())
    {
        SCOPED_TRACE(c.name);
        ScopedTempDir folder;
        TPicturePNG reader;
        EXPECT_EQ(reader.GetType(), TPicture::eTypePNG);
        TImage image;
        // DecodeFile is given true for every case. DeliversAlpha is expected true only for the
        // grey-alpha, RGBA and transparent palette pictures.
        ASSERT_TRUE(DecodeFile(reader, folder.Write("a.png", c.png), image, true));
        EXPECT_EQ(reader.DeliversAlpha(), c.alpha);
        const int width = image.GetWidth();
        // The size check comes first so the loop below never reads past c.pixels when the decoded
        // size is wrong. Pixel i sits at (i % width, i / width).
        ASSERT_EQ(static_cast<size_t>(width * image.GetHeight()), c.pixels.size());
        for (size_t i = 0; i < c.pixels.size(); ++i)
            EXPECT_EQ(PixelAt(image, static_cast<int>(i) % width, static_cast<int>(i) / width), c.pixels[i]) << i;
    }
}

TEST(TPicturePNG, BrokenFilesFailWithMessage)
{
    // A 4 x 4 RGB picture with every sample 77 is the base the broken cases start from.
    const TBytes good = EncodePng(4, 4, PNG_COLOR_TYPE_RGB, 8, std::vector<TBytes>(4, TBytes(12, 77)));
    struct BadCase
    {
        const char* name;
        TBytes bytes;
        bool headerFails;
    };
    TBytes badCrc = good;
    badCrc[29] ^= 0xFF; // inside the header chunk's CRC
    TBytes badData = good;
    badData[good.size() - 20] ^= 0x55; // compressed data or its CRC
    TBytes huge = EncodePng(1, 1, PNG_COLOR_TYPE_RGB, 8, {{1, 2, 3}});
    // Byte 16 is the top byte of the big-endian width, so the width becomes 0x7F000001.
    huge[16] = 0x7F; // width far above the limit
    const BadCase cases[] = {
        {"not PNG", {'h', 'e', 'l', 'l', 'o'}, true},
        {"header CRC", badCrc, true},
        {"too large", huge, true},
        {"truncated", TBytes(good.begin(), good.end() - 30), false},
        {"corrupt data", badData, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedTempDir folder;
        ScopedLogCapture log;
        TPicturePNG reader;
        TImage image;
        EXPECT_FALSE(DecodeFile(reader, folder.Write("bad.png", c.bytes), image, false));
        // Failures found while reading the header log a different message from failures found
        // while decoding the data. headerFails picks the message each case expects.
        EXPECT_TRUE(log.Contains(c.headerFails ? "is not a readable PNG picture" : "could not be decoded"));
    }
}

TEST(TPicturePNG, ReadsInsideAWindowOnly)
{
    ScopedTempDir folder;
    const TBytes picture = EncodePng(2, 1, PNG_COLOR_TYPE_RGB, 8, {{1, 2, 3, 4, 5, 6}});
    // 37 zero bytes precede the picture and 50 bytes of 0xEE follow it, so the file does not begin
    // with the PNG signature; only the window does.
    TBytes container(37, 0);
    container.insert(container.end(), picture.begin(), picture.end());
    container.insert(container.end(), 50, 0xEE);
    TDataFile file;
    ASSERT_TRUE(file.OpenWindow(wxFileName(folder.Write("c.bin", container)), "", 37, static_cast<int>(picture.size())));
    TPicturePNG reader;
    TImage image;
    ASSERT_TRUE(DecodePicture(reader, file, image, false));
    // Pixel (1, 0) is the second RGB triple of the row: 4, 5, 6.
    EXPECT_EQ(PixelAt(image, 1, 0), (Rgba{4, 5, 6, 255}));

    // A window that ends before the picture does is a truncated picture.
    TDataFile cut;
    // Opens the same file, which folder.File names, with a window 20 bytes short of the picture's
    // end.
    ASSERT_TRUE(cut.OpenWindow(wxFileName(folder.File("c.bin")), "", 37, static_cast<int>(picture.size()) - 20));
    ScopedLogCapture log;
    TPicturePNG again;
    EXPECT_FALSE(DecodePicture(again, cut, image, false));
}

namespace
{
// An image of width x height with `colours` distinct colours, in the given channel order.
void MakeImage(TImage& image, int width, int height, int colours, bool alpha, bool channelOrder)
{
    // Pixel i gets colour index c = i % colours, written as c & 0xFF, c >> 8, 50 and c*3 & 0xFF;
    // for example, c = 300 gives 44, 1, 50, 132. The image holds `colours` distinct colours only
    // when width*height is at least that many.
    FakeRenderer renderer;
    renderer.SetFormat(channelOrder, false);
    image.SetCutting(wxRect(0, 0, width, height));
    ASSERT_TRUE(image.Allocate(alpha));
    for (int i = 0; i < width * height; ++i)
    {
        const int c = i % colours;
        image.WritePixel(image.GetRow(i / width) + (i % width) * image.GetBytesPerPixel(), static_cast<uint8_t>(c),
                         static_cast<uint8_t>(c >> 8), 50, static_cast<uint8_t>(c * 3));
    }
}

// Opens the file and reads only its header to learn which PNG colour type the writer chose. The
// results of OpenRead and ReadHeader are not checked.
int ColourTypeOf(const wxString& path)
{
    TDataFile file;
    file.OpenRead(wxFileName(path));
    TPicturePNG reader;
    int width, height;
    reader.ReadHeader(file, width, height);
    return reader.GetColorType();
}
} // namespace

TEST(TPicturePNG, WriterOutputReadsBackEqual)
{
    struct WriteCase
    {
        const char* name;
        int colours;
        bool imageAlpha, withAlpha, channelOrder;
        int colourType;
    };
    // On the 20 x 16 image of 320 pixels, 255 distinct colours are expected to give a palette and
    // 256 to give RGB. Asking for alpha gives RGB_ALPHA even when the image has no alpha of its
    // own.
    const WriteCase cases[] = {
        {"255 colours: palette", 255, false, false, true, PNG_COLOR_TYPE_PALETTE},
        {"256 colours: RGB", 256, false, false, true, PNG_COLOR_TYPE_RGB},
        {"blue-green-red palette", 10, false, false, false, PNG_COLOR_TYPE_PALETTE},
        {"blue-green-red RGB", 300, false, false, false, PNG_COLOR_TYPE_RGB},
        {"RGBA", 300, true, true, true, PNG_COLOR_TYPE_RGB_ALPHA},
        {"alpha asked of an RGB image", 5, false, true, true, PNG_COLOR_TYPE_RGB_ALPHA},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedTempDir folder;
        TImage image;
        MakeImage(image, 20, 16, c.colours, c.imageAlpha, c.channelOrder);
        const auto path = folder.File("w.png");
        TPicturePNG writer;
        // The width, height and bytes per pixel passed describe the image; WriterReportsFailures
        // shows mismatched values being refused.
        ASSERT_TRUE(writer.Write(path, image, 20, 16, image.GetBytesPerPixel(), c.withAlpha));
        EXPECT_EQ(ColourTypeOf(path), c.colourType);

        TPicturePNG reader;
        TImage back;
        ASSERT_TRUE(DecodeFile(reader, path, back, c.withAlpha));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 20; ++x)
            {
                Rgba expected = PixelAt(image, x, y);
                // For an image without alpha, the read-back pixel is expected opaque, so the
                // expected alpha is set to 255 before comparing.
                if (!c.imageAlpha)
                    expected.a = 255;
                ASSERT_EQ(PixelAt(back, x, y), expected) << x << "," << y;
            }
    }
}

TEST(TPicturePNG, WriterStoresColourKeyAndTexts)
{
    ScopedTempDir folder;
    TImage image;
    MakeImage(image, 4, 4, 3, false, true);
    // The key packs red 1, green 0, blue 50, the colour MakeImage gives index 1, which is pixel
    // (1, 0). Index 2 at (2, 0) is not keyed.
    image.SetColorKey(1 | (0 << 8) | (50 << 16));
    // Three colours are expected to be written as a palette, and 400 colours on 30 x 30 as RGB. In
    // both rounds the keyed pixel must come back with alpha 0.
    for (int colours : {3, 400})
    {
        SCOPED_TRACE(colours);
        if (colours == 400)
            MakeImage(image, 30, 30, colours, false, true);
        const auto path = folder.File("k.png");
        TPicturePNG writer;
        ASSERT_TRUE(writer.Write(path, image, image.GetWidth(), image.GetHeight(), 3, false));

        TPicturePNG reader;
        TImage back;
        ASSERT_TRUE(DecodeFile(reader, path, back, true));
        // The image has no alpha of its own, so the alpha the reader delivers comes from the
        // colour key alone.
        EXPECT_TRUE(reader.DeliversAlpha());
        EXPECT_EQ(PixelAt(back, 1, 0), (Rgba{1, 0, 50, 0}));
        EXPECT_EQ(PixelAt(back, 2, 0), (Rgba{2, 0, 50, 255}));

        const TBytes file = ScopedTempDir::Read(path);
        const std::string bytes(file.begin(), file.end());
        // Each text chunk appears as its type tEXt, followed by its keyword and the zero byte that
        // ends a PNG text keyword.
        for (const char* key : {"tEXtTitle", "tEXtAuthor", "tEXtDescription"})
            EXPECT_NE(bytes.find(std::string(key) + '\0'), std::string::npos) << key;
    }
}

TEST(TPicturePNG, WriterReportsFailures)
{
    TImage image;
    MakeImage(image, 4, 4, 3, false, true);
    TPicturePNG writer;
    {
        ScopedLogCapture log;
        // A folder that does not exist makes file creation fail, and the log names the full path.
        EXPECT_FALSE(writer.Write("/nonexistent-folder/x.png", image, 4, 4, 3, false));
        EXPECT_TRUE(log.Contains("Could not create png-file /nonexistent-folder/x.png"));
    }
    ScopedTempDir folder;
    ScopedLogCapture log;
    // Width 5 is wider than the 4-pixel image, and 4 bytes per pixel differs from the 3 this image
    // is written with elsewhere; both calls fail.
    EXPECT_FALSE(writer.Write(folder.File("big.png"), image, 5, 4, 3, false));
    EXPECT_FALSE(writer.Write(folder.File("bpp.png"), image, 4, 4, 4, false));
    EXPECT_TRUE(log.Contains("Error writing png-file"));
    // No broken file is left where a picture was expected.
    EXPECT_FALSE(wxFileExists(folder.File("big.png")));
    EXPECT_FALSE(wxFileExists(folder.File("bpp.png")));
}

TEST(TPicturePNG, AFailedWriteKeepsTheOldPicture)
{
    TImage image;
    MakeImage(image, 4, 4, 3, false, true);
    TPicturePNG writer;
    ScopedTempDir folder;
    const wxString path = folder.File("thumbnail.png");
    ASSERT_TRUE(writer.Write(path, image, 4, 4, 3, false));
    const std::vector<uint8_t> old = ScopedTempDir::Read(path);
    ScopedLogCapture log;
    // After a good write to the same path, this second write fails on width 5, and the file must
    // keep its earlier bytes.
    EXPECT_FALSE(writer.Write(path, image, 5, 4, 3, false));
    EXPECT_TRUE(log.Contains("Error writing png-file"));
    EXPECT_EQ(old, ScopedTempDir::Read(path));
    wxArrayString left;
    // Exactly one file, counting hidden ones, shows the failed write left no extra file beside the
    // picture.
    EXPECT_EQ(1u, wxDir::GetAllFiles(folder.Path(), &left, "", wxDIR_FILES | wxDIR_HIDDEN));
}
