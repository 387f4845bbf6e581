// Tests of the OpenGL renderer, read back from the frame: clear colour, filled rectangles, exact
// 1:1 textured draws across the 256-texel seam, scaled seams, border texels on pages, tints and
// alpha, the staging ring with read-back, shapes, screen grabs and the video surface.
#include "render/gl/GLContext.h"

#include "render/picture/TImage.h"
#include "render/picture/TTexture.h"
#include "render/picture/TTexturePage.h"

#include "ScopedLogCapture.h"

#include <functional>
#include <vector>

namespace
{
// A picture whose pixel (x, y) is colourAt(x, y), as rows of 3 or 4 bytes.
std::vector<uint8_t> MakePixels(int width, int height, int bytesPerPixel,
                                const std::function<GLPixel(int x, int y)>& colourAt)
{
    // The buffer has no row padding, so its stride is width × bytesPerPixel, which is the stride
    // each test passes to CreateTexture (for example 300 × 3 = 900).
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * bytesPerPixel));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const GLPixel c = colourAt(x, y);
            // Rows are packed top row first, so pixel (x, y) starts at byte (y × width + x) ×
            // bytesPerPixel.
            uint8_t* p = &pixels[static_cast<size_t>((y * width + x) * bytesPerPixel)];
            // The int channels are narrowed to one byte each; the colours used here stay within
            // 0..255.
            p[0] = static_cast<uint8_t>(c.r);
            p[1] = static_cast<uint8_t>(c.g);
            p[2] = static_cast<uint8_t>(c.b);
            // Four-byte pictures are always fully opaque, so no expected colour depends on
            // blending with the background.
            if (bytesPerPixel == 4)
                p[3] = 255;
        }
    return pixels;
}

// Every column and row tells itself apart.
GLPixel Gradient(int x, int y)
{
    // Red is the column's low byte, green names its 256-column block (7 below x = 256, 107 from
    // 256 to 511) and blue is the row's low byte. For example x = 255 gives (255, 7, y) and x =
    // 256 gives (0, 107, y), so a texel taken from the wrong side of the seam shows up at once.
    return {x & 0xFF, (x >> 8) * 100 + 7, y & 0xFF};
}
} // namespace

TEST_F(GLRendererTest, ClearUsesTheClearColour)
{
    // Colour ints put red in the low byte: 0x336699 reads back as r 0x99, g 0x66, b 0x33, and
    // FillRect's 0x0000FF is red.
    renderer->SetClearColour(0x00336699);
    renderer->Clear();
    EXPECT_EQ(PixelAt(0, 0), (GLPixel{0x99, 0x66, 0x33}));
    // Probing opposite corners shows that the whole frame was cleared.
    EXPECT_EQ(PixelAt(kWidth - 1, kHeight - 1), (GLPixel{0x99, 0x66, 0x33}));
}

TEST_F(GLRendererTest, FillRectCoversExactlyItsPixels)
{
    // wxRect(10, 20, 5, 3) covers x 10..14 and y 20..22; the probes check both inside corners and
    // the first pixel outside on each of the four sides.
    renderer->FillRect(wxRect(10, 20, 5, 3), 0x0000FF, 1.0f);
    const GLPixel red{255, 0, 0}, black{0, 0, 0};
    EXPECT_EQ(PixelAt(10, 20), red);
    EXPECT_EQ(PixelAt(14, 22), red);
    EXPECT_EQ(PixelAt(15, 22), black);
    EXPECT_EQ(PixelAt(9, 20), black);
    EXPECT_EQ(PixelAt(10, 23), black);
    EXPECT_EQ(PixelAt(10, 19), black);
    // Green at half alpha over black comes out near 127; the tolerance of 2 allows for rounding.
    renderer->FillRect(wxRect(50, 50, 4, 4), 0x00FF00, 0.5f);
    EXPECT_TRUE(PixelAt(51, 51).Near({0, 127, 0}, 2)) << PixelAt(51, 51);
}

TEST_F(GLRendererTest, OneToOneDrawIsExactAcrossTheSeam)
{
    for (int bytesPerPixel : {3, 4})
    {
        SCOPED_TRACE(bytesPerPixel);
        // Clearing matters because the previous pass's drawing would otherwise still be on screen.
        renderer->Clear();
        const auto pixels = MakePixels(300, 20, bytesPerPixel, Gradient);
        TTexture* texture = nullptr;
        ASSERT_TRUE(renderer->CreateTexture(texture, pixels.data(), 300, 20, bytesPerPixel, 300 * bytesPerPixel,
                                            false, false));
        // The 300-column picture is split into two pieces, so the draw below crosses the seam
        // between columns 255 and 256.
        ASSERT_EQ(texture->GetPieces().size(), 2u);
        // Source and destination are the same size, so every texel lands on exactly one pixel,
        // shifted by (5, 7); colour -1 leaves the texture untinted.
        renderer->DrawTexture(texture, wxRect(0, 0, 300, 20), wxRect(5, 7, 300, 20), 1.0f, -1);
        for (int y : {0, 9, 19})
            for (int x : {0, 1, 254, 255, 256, 257, 299})
            {
                SCOPED_TRACE(testing::Message() << x << "," << y);
                EXPECT_EQ(PixelAt(5 + x, 7 + y), Gradient(x, y));
            }
        // The pixel just left of the destination and the one just below its last row (7 + 20 = 27)
        // must stay black: nothing spills outside the rectangle.
        EXPECT_EQ(PixelAt(4, 7), (GLPixel{0, 0, 0}));
        EXPECT_EQ(PixelAt(5, 27), (GLPixel{0, 0, 0}));
        renderer->ReleaseTexture(texture);
    }
}

TEST_F(GLRendererTest, ScaledPiecesMeetAtTheSeam)
{
    const auto pixels = MakePixels(300, 100, 3, Gradient);
    TTexture* texture = nullptr;
    ASSERT_TRUE(renderer->CreateTexture(texture, pixels.data(), 300, 100, 3, 900, false, false));
    // Columns 200..299 doubled from x = 10: the pieces meet at 10 + (256 - 200) x 2 = 122.
    renderer->DrawTexture(texture, wxRect(200, 0, 100, 100), wxRect(10, 10, 200, 200), 1.0f, -1);
    // Destination column 121 maps to source 200 + (121 - 10) / 2 = 255.5, so texel 255; row 50
    // maps to (50 - 10) / 2 = 20.
    EXPECT_EQ(PixelAt(121, 50), Gradient(255, 20));
    // Column 122 maps to exactly 256, the first texel of the second piece.
    EXPECT_EQ(PixelAt(122, 50), Gradient(256, 20));
    EXPECT_EQ(PixelAt(10, 10), Gradient(200, 0));
    // The last destination pixel (10 + 199, 10 + 199) shows the last source texel (299, 99).
    EXPECT_EQ(PixelAt(209, 209), Gradient(299, 99));
    EXPECT_EQ(PixelAt(210, 209), (GLPixel{0, 0, 0}));
    renderer->ReleaseTexture(texture);
}

TEST_F(GLRendererTest, EdgeBordersRepeatTheEdgePixelsOnThePage)
{
    const auto pixels = MakePixels(100, 60, 4, Gradient);
    TTexture* texture = nullptr;
    // With the first flag set, the piece's place grows by one texel on every side: 100 × 60
    // becomes 102 × 62.
    ASSERT_TRUE(renderer->CreateTexture(texture, pixels.data(), 100, 60, 4, 400, true, false));
    const TTexturePiece piece = texture->GetPieces()[0];
    ASSERT_EQ(piece.place.GetWidth(), 102);
    ASSERT_EQ(piece.place.GetHeight(), 62);
    ASSERT_EQ(piece.place.GetLeft(), 0);
    ASSERT_EQ(piece.place.GetTop(), 0);
    // The page itself, drawn 1:1 through the debug view at (0, 0).
    wxPoint at(0, 0);
    wxString text;
    // Alpha 0 makes the frame fill invisible, so only the page itself lands on the black screen at
    // (0, 0).
    ASSERT_TRUE(renderer->DrawTexturePage(piece.pageIndex, at, 0x000000, 0.0f, text));
    const struct
    {
        int pageX, pageY, sourceX, sourceY;
    } cases[] = {{0, 0, 0, 0},   {1, 1, 0, 0},   {101, 1, 99, 0},  {0, 61, 0, 59},
                 {101, 61, 99, 59}, {50, 0, 49, 0}, {50, 30, 49, 29}, {101, 30, 99, 29}};
    // Border texels copy the nearest edge pixel and corner texels copy the corner pixel: page
    // (101, 61) shows source (99, 59), while page (50, 30) is interior source (49, 29).
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pageX << "," << c.pageY);
        EXPECT_EQ(PixelAt(c.pageX, c.pageY), Gradient(c.sourceX, c.sourceY));
    }

    // The sprite itself starts one texel in and shows no border.
    renderer->Clear();
    // The source rectangle addresses the picture rather than the page, so the draw skips the
    // border texels.
    renderer->DrawTexture(texture, wxRect(0, 0, 100, 60), wxRect(20, 20, 100, 60), 1.0f, -1);
    EXPECT_EQ(PixelAt(20, 20), Gradient(0, 0));
    // The last pixel is (20 + 99, 20 + 59), and it shows source (99, 59).
    EXPECT_EQ(PixelAt(119, 79), Gradient(99, 59));
    renderer->ReleaseTexture(texture);

    // A 255-wide tile takes 256 columns: one left border column, then all 255 pixels.
    const auto wide = MakePixels(255, 10, 3, Gradient);
    ASSERT_TRUE(renderer->CreateTexture(texture, wide.data(), 255, 10, 3, 765, true, false));
    renderer->Clear();
    // DrawTexturePage moves the point it is given, so it is reset before the second page view.
    at = wxPoint(0, 0);
    ASSERT_TRUE(renderer->DrawTexturePage(texture->GetPieces()[0].pageIndex, at, 0, 0.0f, text));
    // The piece's place need not start at row 0, so the probe row is its top plus the one border
    // row.
    const int top = texture->GetPieces()[0].place.GetTop() + 1;
    EXPECT_EQ(PixelAt(0, top), Gradient(0, 0));
    // Page column 0 is the border copy of source column 0, and column 1 is the real column 0; 1 +
    // 254 = 255 is the last real column.
    EXPECT_EQ(PixelAt(1, top), Gradient(0, 0));
    EXPECT_EQ(PixelAt(255, top), Gradient(254, 0));
    renderer->ReleaseTexture(texture);
}

TEST_F(GLRendererTest, TintAndAlphaModulateTheTexture)
{
    // A uniform picture makes the single probe pixel at (3, 3) representative.
    const auto pixels = MakePixels(8, 8, 3, [](int, int) { return GLPixel{200, 100, 50}; });
    TTexture* texture = nullptr;
    ASSERT_TRUE(renderer->CreateTexture(texture, pixels.data(), 8, 8, 3, 24, false, false));
    // Tint multiplies each channel and alpha blends over black. 0x808080 halves to (100, 50, 25);
    // 0x0000FF keeps only red; alpha 0.5 also halves; 0xFF0000 keeps blue 50, and a quarter of
    // that is 12.5, read as about 12.
    const struct
    {
        int colour;
        float alpha;
        GLPixel expected;
    } cases[] = {{-1, 1.0f, {200, 100, 50}},
                 {0x808080, 1.0f, {100, 50, 25}},
                 {0x0000FF, 1.0f, {200, 0, 0}},
                 {-1, 0.5f, {100, 50, 25}},
                 {0xFF0000, 0.25f, {0, 0, 12}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.colour);
        // Each case starts from black so that blended results do not pile up.
        renderer->Clear();
        renderer->DrawTexture(texture, wxRect(0, 0, 8, 8), wxRect(0, 0, 8, 8), c.alpha, c.colour);
        EXPECT_TRUE(PixelAt(3, 3).Near(c.expected, 2)) << PixelAt(3, 3);
    }
    // Nothing to draw: no texture, or an empty source (which would divide by zero).
    renderer->Clear();
    renderer->DrawTexture(nullptr, wxRect(0, 0, 8, 8), wxRect(0, 0, 8, 8), 1.0f, -1);
    // A zero-width source must draw nothing; the following check finds the pixel still black.
    renderer->DrawTexture(texture, wxRect(0, 0, 0, 8), wxRect(0, 0, 8, 8), 1.0f, -1);
    EXPECT_EQ(PixelAt(3, 3), (GLPixel{0, 0, 0}));
    renderer->ReleaseTexture(texture);
}

TEST_F(GLRendererTest, PagesWaitingInTheRingAreUploadedAndReadBack)
{
    // 25 pictures of 200 x 200 take a page each: more pages than the ring has buffers, so the
    // first pages are uploaded when their buffers go to later pages.
    std::vector<TTexture*> textures;
    for (int i = 0; i < 25; ++i)
    {
        // Each picture's colour is unique: red runs 0..240 and green 255..15 in steps of 10.
        const auto pixels = MakePixels(200, 200, 3, [i](int, int) { return GLPixel{i * 10, 255 - i * 10, 77}; });
        TTexture* texture = nullptr;
        ASSERT_TRUE(renderer->CreateTexture(texture, pixels.data(), 200, 200, 3, 600, false, false));
        textures.push_back(texture);
    }
    // A second picture joins the first page, whose buffer has gone: its pixels are read back first.
    const auto small = MakePixels(40, 40, 3, [](int, int) { return GLPixel{1, 2, 3}; });
    TTexture* joiner = nullptr;
    ASSERT_TRUE(renderer->CreateTexture(joiner, small.data(), 40, 40, 3, 120, false, false));
    // Sharing the first page forces that page's pixels to be read back before the joiner is added.
    ASSERT_EQ(joiner->GetPieces()[0].pageIndex, textures[0]->GetPieces()[0].pageIndex);

    for (int i = 0; i < 25; ++i)
    {
        SCOPED_TRACE(i);
        // Every picture is drawn at the same place, so each probe sees only the latest draw.
        renderer->DrawTexture(textures[static_cast<size_t>(i)], wxRect(0, 0, 200, 200), wxRect(0, 0, 200, 200), 1.0f, -1);
        // A page that missed its upload or its read-back would show another picture's colour or
        // black.
        EXPECT_EQ(PixelAt(199, 199), (GLPixel{i * 10, 255 - i * 10, 77}));
    }
    renderer->DrawTexture(joiner, wxRect(0, 0, 40, 40), wxRect(0, 0, 40, 40), 1.0f, -1);
    EXPECT_EQ(PixelAt(39, 39), (GLPixel{1, 2, 3}));
    // The joiner is still alive, so its page stays in use after these releases.
    for (TTexture* texture : textures)
        renderer->ReleaseTexture(texture);

    // A page deleted while its buffer was dirty never receives that buffer's pixels later.
    const auto green = MakePixels(30, 30, 3, [](int, int) { return GLPixel{0, 255, 0}; });
    TTexture* next = nullptr;
    // The new picture may reuse a freed page; it must show green, not stale pixels from that
    // page's old buffer.
    ASSERT_TRUE(renderer->CreateTexture(next, green.data(), 30, 30, 3, 90, false, false));
    renderer->DrawTexture(next, wxRect(0, 0, 30, 30), wxRect(0, 0, 30, 30), 1.0f, -1);
    renderer->DrawTexture(joiner, wxRect(0, 0, 40, 40), wxRect(100, 100, 40, 40), 1.0f, -1);
    EXPECT_EQ(PixelAt(15, 15), (GLPixel{0, 255, 0}));
    // The joiner, drawn at (100, 100), still shows its own pixels after the other pages were
    // released.
    EXPECT_EQ(PixelAt(120, 120), (GLPixel{1, 2, 3}));
    renderer->ReleaseTexture(next);
    renderer->ReleaseTexture(joiner);
}

TEST_F(GLRendererTest, OutlinesLinesAndPolylines)
{
    // The 5 × 4 outline covers x 20..24 and y 20..23; (22, 21) is inside the outline and (25, 21)
    // is just past it, and both must stay black.
    renderer->DrawRect(wxRect(20, 20, 5, 4), 0xFFFFFF, 1.0f);
    const GLPixel white{255, 255, 255}, black{0, 0, 0};
    EXPECT_EQ(PixelAt(20, 20), white);
    EXPECT_EQ(PixelAt(24, 21), white);
    EXPECT_EQ(PixelAt(22, 23), white);
    EXPECT_EQ(PixelAt(22, 21), black);
    EXPECT_EQ(PixelAt(25, 21), black);

    renderer->Clear();
    renderer->DrawLine(wxPoint(10, 100), wxPoint(30, 100), 0xFFFFFF, 1.0f);
    EXPECT_EQ(PixelAt(20, 100), white);
    // The line is one pixel thick: the row below it stays black.
    EXPECT_EQ(PixelAt(20, 101), black);

    renderer->Clear();
    // kDividingPoint splits the list into two separate strips.
    const TPointList points = {{50, 50}, {90, 50}, kDividingPoint, {50, 80}, {90, 80}};
    renderer->DrawPolyline(points, 0xFFFFFF, 1.0f);
    EXPECT_EQ(PixelAt(70, 50), white);
    EXPECT_EQ(PixelAt(70, 80), white);
    // No line from the end of the first strip to the start of the second.
    EXPECT_EQ(PixelAt(70, 65), black);
    // (70, 65) is the midpoint of the joining diagonal from (90, 50) to (50, 80); neither probe
    // may be lit.
    EXPECT_EQ(PixelAt(90, 65), black);

    renderer->Clear();
    // (120, 120) lies only on the closing edge from (140, 140) back to (100, 100).
    renderer->DrawPolygon({{100, 100}, {140, 100}, {140, 140}}, 0x00FF00, 1.0f);
    EXPECT_EQ(PixelAt(120, 120), (GLPixel{0, 255, 0})) << "the loop closes along the diagonal";
}

TEST_F(GLRendererTest, GrabsKeepTheRowOrder)
{
    // A red top row and a green bottom row show whether a grab flips the frame.
    renderer->FillRect(wxRect(0, 0, kWidth, 1), 0x0000FF, 1.0f);
    renderer->FillRect(wxRect(0, kHeight - 1, kWidth, 1), 0x00FF00, 1.0f);

    TImage* image = renderer->GrabScreenToImage();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->GetWidth(), kWidth);
    // Row 0 of the grabbed image is the top of the screen, and its colour reads back in the same
    // int layout that FillRect uses.
    EXPECT_TRUE(image->GetRowOrder());
    EXPECT_EQ(image->GetPixelColour(wxPoint(5, 0), 1.0f), 0x0000FF);
    EXPECT_EQ(image->GetPixelColour(wxPoint(5, kHeight - 1), 1.0f), 0x00FF00);
    // The renderer keeps the grabbed image; ClearScreenImage empties that same object's pixels but
    // leaves the object in place.
    EXPECT_EQ(renderer->GetScreenImage(), image);
    renderer->ClearScreenImage();
    EXPECT_FALSE(image->HasPixels());

    TTexture* grab = nullptr;
    ASSERT_TRUE(renderer->GrabScreenToTexture(grab));
    renderer->Clear();
    // A full-screen redraw of the grabbed texture must put red back on top and green at the
    // bottom, with black between.
    renderer->DrawTexture(grab, wxRect(0, 0, kWidth, kHeight), wxRect(0, 0, kWidth, kHeight), 1.0f, -1);
    EXPECT_EQ(PixelAt(300, 0), (GLPixel{255, 0, 0}));
    EXPECT_EQ(PixelAt(300, kHeight - 1), (GLPixel{0, 255, 0}));
    EXPECT_EQ(PixelAt(300, 100), (GLPixel{0, 0, 0}));
    renderer->ReleaseTexture(grab);
}

TEST_F(GLRendererTest, VideoFramesAreShownFromTheRenderersBuffer)
{
    unsigned char* bits = nullptr;
    wxPoint size(100, 50);
    ASSERT_TRUE(renderer->CreateVideoSurface(bits, size, false));
    // In both cases here the size comes back square, at the next power of two above the larger
    // side: 100 × 50 gives 128 and 160 × 60 gives 256.
    EXPECT_EQ(size, wxPoint(128, 128));
    ASSERT_NE(bits, nullptr);
    // Blue-green-red rows bottom-up: the frame's top row is the buffer's last row.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
        {
            // The buffer is 128 texels wide with 3 bytes each, and frame row y goes to buffer row
            // 127 - y.
            uint8_t* p = bits + (static_cast<size_t>(127 - y) * 128 + static_cast<size_t>(x)) * 3;
            p[0] = 30;                         // blue
            p[1] = static_cast<uint8_t>(y * 4); // green grows downwards
            p[2] = 200;                        // red
        }
    renderer->SetTextureFilters(1, 1);
    renderer->DrawVideoFrame();
    // Drawing one video frame presents the screen once.
    EXPECT_EQ(presented, 1);
    // Centred at its own size: (160 - 50, 120 - 25).
    EXPECT_TRUE(PixelAt(112, 96).Near({200, 4, 30}, 6)) << PixelAt(112, 96);
    EXPECT_TRUE(PixelAt(150, 140).Near({200, 180, 30}, 6)) << PixelAt(150, 140);
    // Column 108 lies left of the frame and row 146 below it.
    EXPECT_EQ(PixelAt(108, 96), (GLPixel{0, 0, 0}));
    EXPECT_EQ(PixelAt(150, 146), (GLPixel{0, 0, 0}));

    // A new surface replaces the old one; the fitted frame fills the width.
    size = wxPoint(160, 60);
    // With the flag set the frame is fitted: 160 × 60 scaled to the 320-pixel width becomes 320 ×
    // 120.
    ASSERT_TRUE(renderer->CreateVideoSurface(bits, size, true));
    EXPECT_EQ(size, wxPoint(256, 256));
    // The whole 256 × 256 buffer is filled white, so any part of the frame that shows must be
    // white.
    std::fill(bits, bits + 256 * 256 * 3, 255);
    renderer->DrawVideoFrame();
    EXPECT_EQ(PixelAt(0, 120), (GLPixel{255, 255, 255}));
    EXPECT_EQ(PixelAt(kWidth - 1, 120), (GLPixel{255, 255, 255}));
    EXPECT_EQ(PixelAt(160, 2), (GLPixel{0, 0, 0})) << "320 x 120 centred: rows 60 to 179";
    renderer->DestroyVideoSurface();

    ScopedLogCapture log;
    size = wxPoint(renderer->GetMaxTextureSize() + 1, 10);
    // A surface wider than the largest texture fails, leaves bits null and logs an error.
    EXPECT_FALSE(renderer->CreateVideoSurface(bits, size, true));
    EXPECT_EQ(bits, nullptr);
    EXPECT_TRUE(log.HasErrors());
}

TEST_F(GLRendererTest, PageTexturesNeedThreeOrFourBytesPerTexel)
{
    ScopedLogCapture log;
    TPageTexture* page = nullptr;
    // Two bytes per texel is refused: the page stays null and an error naming the count is logged.
    EXPECT_FALSE(renderer->CreatePageTexture(256, 256, 2, page));
    EXPECT_EQ(page, nullptr);
    EXPECT_TRUE(log.Contains("Unsupported texture format. Bytes per texel: 2", wxLOG_Error));
    TTexture* texture = nullptr;
    // Creation fails here, and DeleteTexture is then handed the unset pointer.
    EXPECT_FALSE(renderer->CreateTexture(texture, nullptr, 10, 10, 3, 30, false, false));
    renderer->DeleteTexture(texture);
}
