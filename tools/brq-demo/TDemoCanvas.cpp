// TDemoCanvas: shapes drawn into an RGBA buffer and the PNG written from it.
#include "TDemoCanvas.h"

#include "render/picture/TImage.h"
#include "render/picture/TPicturePNG.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace demo {

// Four bytes per pixel in R, G, B, A order, all zero, so a new canvas is fully transparent.
TDemoCanvas::TDemoCanvas(int width, int height)
    : fWidth(width), fHeight(height), fPixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0)
{
}

void TDemoCanvas::SetPixel(int x, int y, uint32_t rgb)
{
    // Points outside the canvas are ignored, so shapes may reach past the edges.
    if (x < 0 || y < 0 || x >= fWidth || y >= fHeight)
        return;
    uint8_t* p = &fPixels[(static_cast<size_t>(y) * static_cast<size_t>(fWidth) + static_cast<size_t>(x)) * 4];
    p[0] = static_cast<uint8_t>(rgb >> 16);
    p[1] = static_cast<uint8_t>(rgb >> 8);
    p[2] = static_cast<uint8_t>(rgb);
    p[3] = 0xFF;
}

void TDemoCanvas::Clear(int x, int y)
{
    if (x < 0 || y < 0 || x >= fWidth || y >= fHeight)
        return;
    // Zeroes all four bytes, so the pixel is transparent again.
    std::memset(&fPixels[(static_cast<size_t>(y) * static_cast<size_t>(fWidth) + static_cast<size_t>(x)) * 4], 0, 4);
}

uint32_t TDemoCanvas::GetPixel(int x, int y, bool* opaque) const
{
    if (x < 0 || y < 0 || x >= fWidth || y >= fHeight)
    {
        // Outside the canvas the result is 0 and reported as not opaque.
        if (opaque)
            *opaque = false;
        return 0;
    }
    const uint8_t* p = &fPixels[(static_cast<size_t>(y) * static_cast<size_t>(fWidth) + static_cast<size_t>(x)) * 4];
    if (opaque)
        *opaque = p[3] != 0;
    return (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
}

void TDemoCanvas::Fill(uint32_t rgb)
{
    FillRect(wxRect(0, 0, fWidth, fHeight), rgb);
}

void TDemoCanvas::FillRect(const wxRect& rect, uint32_t rgb)
{
    for (int y = rect.y; y < rect.y + rect.height; ++y)
        for (int x = rect.x; x < rect.x + rect.width; ++x)
            SetPixel(x, y, rgb);
}

void TDemoCanvas::FrameRect(const wxRect& rect, int thickness, uint32_t rgb)
{
    // Four bands grow inward from the rectangle's edges, and the corners are painted twice.
    FillRect(wxRect(rect.x, rect.y, rect.width, thickness), rgb);
    FillRect(wxRect(rect.x, rect.y + rect.height - thickness, rect.width, thickness), rgb);
    FillRect(wxRect(rect.x, rect.y, thickness, rect.height), rgb);
    FillRect(wxRect(rect.x + rect.width - thickness, rect.y, thickness, rect.height), rgb);
}

void TDemoCanvas::FillEllipse(const wxRect& bounds, uint32_t rgb)
{
    // Pixel centres inside the ellipse, in integers scaled by 4 to stay exact.
    const int64_t rx = bounds.width, ry = bounds.height;
    for (int y = bounds.y; y < bounds.y + bounds.height; ++y)
        for (int x = bounds.x; x < bounds.x + bounds.width; ++x)
        {
            // dx and dy are doubled offsets of the pixel's centre from the ellipse's centre. The
            // test is (dx/rx)² + (dy/ry)² ≤ 1 multiplied out, and 64-bit values hold products of
            // four sizes.
            const int64_t dx = 2 * (x - bounds.x) + 1 - rx, dy = 2 * (y - bounds.y) + 1 - ry;
            if (dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry)
                SetPixel(x, y, rgb);
        }
}

bool TDemoCanvas::WritePng(const wxString& path) const
{
    // Copies the pixels into a new array whose ownership moves into the image, leaving the const
    // canvas untouched.
    auto pixels = std::make_unique<uint8_t[]>(fPixels.size());
    std::copy(fPixels.begin(), fPixels.end(), pixels.get());
    TImage image;
    image.Adopt(std::move(pixels), fWidth, fHeight, true, true, false);
    TPicturePNG writer;
    return writer.Write(path, image, fWidth, fHeight, 4, true);
}

} // namespace demo
