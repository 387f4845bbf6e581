// TImage: pixel storage, copies between layouts, colour keys, hit masks and resampling.
#include "render/picture/TImage.h"

#include "render/picture/TTextureDevice.h"

#include <wx/log.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace
{
// Packed colours keep red in the low byte, then green and blue; higher bits are ignored, so
// 0x00FF8040 splits into red 0x40, green 0x80, blue 0xFF.
void SplitColour(int colour, uint8_t& red, uint8_t& green, uint8_t& blue)
{
    red = static_cast<uint8_t>(colour & 0xFF);
    green = static_cast<uint8_t>((colour >> 8) & 0xFF);
    blue = static_cast<uint8_t>((colour >> 16) & 0xFF);
}

double Cube(double t)
{
    // Negative arguments give zero, which makes the B-spline formula below piecewise.
    return t > 0 ? t * t * t : 0.0;
}
} // namespace

// An empty image defaults to three bytes per pixel, red first and top row first.
TImage::TImage()
    : fWidth(0), fHeight(0), fBytesPerPixel(3), fStride(0), fRowOrder(false), fChannelOrder(true)
{
}

TImage::~TImage()
{
    FreePixels();
}

TImage& TImage::FreePixels()
{
    fPixels.reset();
    fWidth = 0;
    fHeight = 0;
    return *this;
}

TImage& TImage::FreePixelBuffer()
{
    // Unlike FreePixels, this keeps width and height; GetByteSize and GetRow still see no pixels.
    fPixels.reset();
    return *this;
}

bool TImage::Allocate(bool alpha)
{
    // Freeing first means any failure below leaves the image with no pixels and zero size.
    FreePixels();
    // The size comes from the cutting rectangle, not from earlier pixels.
    const int width = GetCutWidth();
    const int height = GetCutHeight();
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide)
    {
        wxLogWarning("Image size of %s is invalid", GetPath().GetFullPath());
        return false;
    }
    const int bytesPerPixel = alpha ? 4 : 3;
    // Computed in 64 bits so the product of two large sides cannot overflow an int before the
    // limit check.
    const int64_t byteSize = int64_t{bytesPerPixel} * width * height;
    if (byteSize > kMaxByteSize)
    {
        wxLogError("Image %s is too large (%d x %d pixels)", GetPath().GetFullPath(), width, height);
        return false;
    }
    // Zero-filled so that pixels a short or broken file never reaches are defined.
    fPixels.reset(new (std::nothrow) uint8_t[static_cast<size_t>(byteSize)]());
    if (!fPixels)
        return false;
    fWidth = width;
    fHeight = height;
    fBytesPerPixel = static_cast<uint8_t>(bytesPerPixel);
    fStride = bytesPerPixel * width;
    // The layout defaults to red first and top row first; a texture device, when present, gets
    // both flags through GetPixelFormat.
    fChannelOrder = true;
    fRowOrder = false;
    if (const TTextureDevice* device = TTextureDevice::GetDevice())
        device->GetPixelFormat(fChannelOrder, fRowOrder);
    return true;
}

TImage& TImage::Adopt(std::unique_ptr<uint8_t[]> pixels, int width, int height, bool alpha, bool channelOrder, bool rowOrder)
{
    FreePixels();
    fPixels = std::move(pixels);
    // The cutting becomes the whole adopted size, and the transparency mode becomes 2 with alpha
    // or 0 without, keeping the current key colour.
    SetCutting(wxRect(0, 0, width, height));
    SetTransparency(alpha ? 2 : 0, GetTransparencyColor());
    // A null buffer leaves the size at zero, while bytes per pixel and stride still follow the
    // arguments.
    fWidth = fPixels ? width : 0;
    fHeight = fPixels ? height : 0;
    fBytesPerPixel = alpha ? 4 : 3;
    fStride = fBytesPerPixel * width;
    fChannelOrder = channelOrder;
    fRowOrder = rowOrder;
    return *this;
}

int TImage::GetByteSize() const
{
    return fPixels ? fStride * fHeight : 0;
}

const uint8_t* TImage::GetRow(int y) const
{
    if (!fPixels || y < 0 || y >= fHeight)
        return nullptr;
    // With bottom-up storage the row index is mirrored: in a 10-row image, row 0 is the tenth
    // stored row.
    if (fRowOrder)
        y = fHeight - 1 - y;
    return fPixels.get() + static_cast<size_t>(y) * static_cast<size_t>(fStride);
}

uint8_t* TImage::GetRow(int y)
{
    return const_cast<uint8_t*>(std::as_const(*this).GetRow(y));
}

int TImage::GetPixelColour(const wxPoint& p, float factor) const
{
    const uint8_t* row = GetRow(p.y);
    if (!row || p.x < 0 || p.x >= fWidth)
        return 0;
    uint8_t red, green, blue, alpha;
    ReadPixel(row + static_cast<size_t>(p.x) * fBytesPerPixel, red, green, blue, alpha);
    int r = red, g = green, b = blue;
    // Factors of 1 or more leave the colour unchanged; lower ones are clamped at 0 and scale each
    // channel with truncation, so red 200 at 0.5 gives 100.
    if (factor < 1.0f)
    {
        factor = std::max(factor, 0.0f);
        r = static_cast<int>(static_cast<float>(r) * factor);
        g = static_cast<int>(static_cast<float>(g) * factor);
        b = static_cast<int>(static_cast<float>(b) * factor);
    }
    return r | (g << 8) | (b << 16);
}

const uint8_t* TImage::ReadPixel(const uint8_t* pixel, uint8_t& red, uint8_t& green, uint8_t& blue, uint8_t& alpha) const
{
    // Without channel order, blue sits in byte 0; alpha is read only from 4-byte pixels, so for
    // 3-byte pixels the caller's value stays, which is why callers preset 255.
    red = pixel[fChannelOrder ? 0 : 2];
    green = pixel[1];
    blue = pixel[fChannelOrder ? 2 : 0];
    if (fBytesPerPixel == 4)
        alpha = pixel[3];
    return pixel + fBytesPerPixel;
}

uint8_t* TImage::WritePixel(uint8_t* pixel, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) const
{
    if (!pixel)
        return nullptr;
    pixel[fChannelOrder ? 0 : 2] = red;
    pixel[1] = green;
    pixel[fChannelOrder ? 2 : 0] = blue;
    if (fBytesPerPixel == 4)
        pixel[3] = alpha;
    return pixel + fBytesPerPixel;
}

void TImage::MirrorHorizontally()
{
    if (!fPixels || fStride <= 0 || fWidth <= 0)
        return;
    // The row is copied aside because pixels are swapped across its middle and would otherwise be
    // read after being overwritten.
    std::vector<uint8_t> scratch(static_cast<size_t>(fStride));
    for (int y = 0; y < fHeight; ++y)
    {
        uint8_t* row = GetRow(y);
        std::memcpy(scratch.data(), row, scratch.size());
        for (int x = 0; x < fWidth; ++x)
            std::memcpy(row + static_cast<size_t>(x) * fBytesPerPixel,
                        scratch.data() + static_cast<size_t>(fWidth - 1 - x) * fBytesPerPixel, fBytesPerPixel);
    }
}

void TImage::ColourKeyToAlpha(int colour)
{
    if (!fPixels || fBytesPerPixel != 4)
        return;
    uint8_t keyRed, keyGreen, keyBlue;
    SplitColour(colour, keyRed, keyGreen, keyBlue);
    for (int y = 0; y < fHeight; ++y)
    {
        uint8_t* pixel = GetRow(y);
        for (int x = 0; x < fWidth; ++x, pixel += 4)
        {
            uint8_t red, green, blue, alpha;
            ReadPixel(pixel, red, green, blue, alpha);
            // Any earlier alpha is replaced: the key colour gives 0 and every other colour gives
            // 255.
            pixel[3] = (red == keyRed && green == keyGreen && blue == keyBlue) ? 0 : 255;
        }
    }
}

bool TImage::MakeHitMask(int colour, int kind, std::unique_ptr<uint8_t[]>& mask, int& stride) const
{
    if (!fPixels)
        return false;
    // One mask bit covers a 4 by 4 block and samples its top-left pixel; width 70 gives 18 columns
    // packed into 3 bytes per mask row.
    const int columns = (fWidth + 3) / 4;
    const int rows = (fHeight + 3) / 4;
    // The stride is set even when the call then fails.
    stride = (columns + 7) / 8;
    if (kind == 2 && fBytesPerPixel != 4)
        return false;
    mask.reset(new (std::nothrow) uint8_t[static_cast<size_t>(stride) * static_cast<size_t>(rows)]());
    if (!mask)
        return false;
    uint8_t keyRed, keyGreen, keyBlue;
    SplitColour(colour, keyRed, keyGreen, keyBlue);
    for (int r = 0; r < rows; ++r)
    {
        const uint8_t* row = GetRow(4 * r);
        uint8_t* maskRow = mask.get() + static_cast<size_t>(r) * static_cast<size_t>(stride);
        for (int c = 0; c < columns; ++c)
        {
            // Alpha starts opaque, so 3-byte pixels never count as transparent through the alpha
            // test.
            uint8_t red, green, blue, alpha = 255;
            ReadPixel(row + static_cast<size_t>(4 * c) * fBytesPerPixel, red, green, blue, alpha);
            const bool transparent = kind == 2 ? alpha < 128
                                   : kind == 1 ? (red == keyRed && green == keyGreen && blue == keyBlue)
                                               : false;
            // Bit c % 8 of byte c / 8 is set, least significant first; kinds other than 1 and 2
            // leave every bit clear.
            if (transparent)
                maskRow[c / 8] |= static_cast<uint8_t>(1 << (c % 8));
        }
    }
    return true;
}

bool TImage::CopyPartFrom(const TImage& source, const wxRect& part)
{
    const int mode = GetTransparencyMode();
    // A 4-byte destination is made for colour keying (mode 1), or for mode 2 when the source has
    // alpha.
    const bool alpha = (source.GetHasAlpha() && mode == 2) || mode == 1;
    if (!Allocate(alpha))
        return false;
    SetHasAlpha(source.GetHasAlpha());
    return CopyRect(source, part, wxPoint(0, 0));
}

bool TImage::CopyRect(const TImage& source, const wxRect& part, const wxPoint& at)
{
    // Edges are kept in 64 bits: parts come from game data and may lie anywhere.
    int64_t sx = part.x, sy = part.y, sw = part.width, sh = part.height;
    // Both the (-1,-1,0,0) rectangle and the empty one at the origin select the whole source
    // cutting.
    if (part == wxRect(-1, -1, 0, 0) || part == wxRect(0, 0, 0, 0))
    {
        sx = sy = 0;
        sw = source.GetCutWidth();
        sh = source.GetCutHeight();
    }
    // A negative origin trims the width: x -3 with width 10 becomes x 0 with width 7.
    if (sx < 0)
    {
        sw += sx;
        sx = 0;
    }
    if (sy < 0)
    {
        sh += sy;
        sy = 0;
    }
    if (source.fWidth < sx + sw)
        sw = source.fWidth - sx;
    if (source.fHeight < sy + sh)
        sh = source.fHeight - sy;
    // Checked only after clipping; if either image has no pixels, the copy fails.
    if (!fPixels || !source.fPixels)
        return false;

    int64_t ax = at.x, ay = at.y;
    // A destination left of or above this image drops the source columns and rows that would
    // land there instead of writing before the buffer.
    if (ax < 0)
    {
        // At.x -2 with source x 5 and width 10 starts at source x 7, copies 8 columns and writes
        // from column 0.
        sx -= ax;
        sw += ax;
        ax = 0;
    }
    if (ay < 0)
    {
        sy -= ay;
        sh += ay;
        ay = 0;
    }
    if (fWidth < sw + ax)
        sw = fWidth - ax;
    if (fHeight < sh + ay)
        sh = fHeight - ay;
    // A part that clips away entirely counts as success with nothing copied.
    if (sw <= 0 || sh <= 0)
        return true;

    const bool colourKey = GetTransparencyMode() == 1;
    uint8_t keyRed, keyGreen, keyBlue;
    SplitColour(GetTransparencyColor(), keyRed, keyGreen, keyBlue);
    const bool sameLayout = fChannelOrder == source.fChannelOrder && fBytesPerPixel == source.fBytesPerPixel;

    for (int64_t row = 0; row < sh; ++row)
    {
        const uint8_t* from = source.GetRow(static_cast<int>(sy + row)) + sx * source.fBytesPerPixel;
        uint8_t* to = GetRow(static_cast<int>(ay + row)) + ax * fBytesPerPixel;
        // Whole rows are copied raw only when channel order and pixel size match and no key
        // applies; differences in row order are already handled by GetRow.
        if (sameLayout && !colourKey)
        {
            std::memcpy(to, from, static_cast<size_t>(sw * fBytesPerPixel));
            continue;
        }
        for (int64_t column = 0; column < sw; ++column)
        {
            uint8_t red, green, blue, alpha = 255;
            from = source.ReadPixel(from, red, green, blue, alpha);
            if (colourKey)
                alpha = (fBytesPerPixel == 4 && red == keyRed && green == keyGreen && blue == keyBlue) ? 0 : 255;
            to = WritePixel(to, red, green, blue, alpha);
        }
    }
    return true;
}

bool TImage::ResampleFrom(const TImage& source, const wxPoint& size, bool flag, bool rowOrder)
{
    // The target size goes through the cutting because Allocate sizes the pixels from it; the
    // result always has three bytes per pixel.
    SetCutting(wxRect(0, 0, size.x, size.y));
    if (!source.fPixels || !Allocate(false))
        return false;
    // Set after Allocate so they override the device's layout; a true flag stores blue first.
    fChannelOrder = !flag;
    fRowOrder = rowOrder;

    // The cutting size may exceed the pixels a source holds; taps never leave the pixels.
    const int sw = std::min(source.GetCutWidth(), source.fWidth);
    const int sh = std::min(source.GetCutHeight(), source.fHeight);
    if (sw < 1 || sh < 1)
        return false;
    // Source pixels per target pixel: shrinking 100 columns to 50 gives 2, so target column 7
    // samples source column 14 with fraction 0.
    const double scaleX = static_cast<double>(sw) / size.x;
    const double scaleY = static_cast<double>(sh) / size.y;
    const bool colourKey = GetTransparencyMode() == 1;
    uint8_t keyRed, keyGreen, keyBlue;
    SplitColour(source.GetTransparencyColor(), keyRed, keyGreen, keyBlue);

    // Each tap presets alpha to 255 and reports whether key mode is on and the pixel equals the
    // source's key colour.
    auto tap = [&](int x, int y, uint8_t& red, uint8_t& green, uint8_t& blue, uint8_t& alpha) {
        alpha = 255;
        source.ReadPixel(source.GetRow(y) + static_cast<size_t>(x) * source.fBytesPerPixel, red, green, blue, alpha);
        return colourKey && red == keyRed && green == keyGreen && blue == keyBlue;
    };

    for (int i = 0; i < fHeight; ++i)
    {
        const double syf = i * scaleY;
        const int iy = static_cast<int>(syf);
        const double fy = syf - iy;
        uint8_t* out = GetRow(i);
        for (int j = 0; j < fWidth; ++j)
        {
            const double sxf = j * scaleX;
            const int ix = static_cast<int>(sxf);
            const double fx = sxf - ix;
            uint8_t red, green, blue, alpha;
            // The 4 by 4 neighbourhood reaches from ix-1 to ix+2, so it fits only for ix 1 to
            // sw-3; with sw 100 that is 1 to 97, touching columns 0 to 99.
            if (ix >= 1 && ix <= sw - 3 && iy >= 1 && iy <= sh - 3)
            {
                // A key-coloured centre is written unchanged, so the exact key colour survives
                // into the result.
                if (tap(ix, iy, red, green, blue, alpha))
                {
                    out = WritePixel(out, red, green, blue, alpha);
                    continue;
                }
                double sums[4] = {0, 0, 0, 0};
                for (int m = -1; m <= 2; ++m)
                    for (int n = -1; n <= 2; ++n)
                    {
                        // Key-coloured neighbours add no weight, so the key colour is not mixed
                        // into the filtered value.
                        if (tap(ix + n, iy + m, red, green, blue, alpha))
                            continue;
                        // Cubic B-spline weights in both axes; at fraction 0 the four taps get
                        // 1/6, 4/6, 1/6 and 0.
                        const double weight = BSplineWeight(fy - m) * BSplineWeight(n - fx);
                        sums[0] += weight * red;
                        sums[1] += weight * green;
                        sums[2] += weight * blue;
                        sums[3] += weight * alpha;
                    }
                // Sums are truncated and clamped to 0 to 255.
                auto channel = [](double sum) { return static_cast<uint8_t>(std::clamp(static_cast<int>(sum), 0, 255)); };
                out = WritePixel(out, channel(sums[0]), channel(sums[1]), channel(sums[2]), channel(sums[3]));
            }
            else
            {
                // Pixels near the border copy the nearest source pixel, clamped to the last row
                // and column, without filtering.
                tap(std::min(ix, sw - 1), std::min(iy, sh - 1), red, green, blue, alpha);
                out = WritePixel(out, red, green, blue, alpha);
            }
        }
    }
    return true;
}

double BSplineWeight(double x)
{
    // Zero at -2 and below; the resampler's arguments stay within -2 to 2, where B(0) = (8 - 4)/6
    // = 4/6 and B(1) = (27 - 32 + 6)/6 = 1/6.
    if (x + 2 <= 0)
        return 0.0;
    return (Cube(x + 2) - 4 * Cube(x + 1) + 6 * Cube(x) - 4 * Cube(x - 1)) / 6.0;
}
