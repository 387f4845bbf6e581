// TImage: a sprite that holds decoded pixels, RGB or RGBA rows without padding, in the channel and
// row order of the renderer. Pixel and row access, layout-converting copies, the colour key,
// mirroring, the 1-bit hit mask and B-spline resampling.
#pragma once

#include "data/files/TSprite.h"

#include <cstdint>
#include <memory>

class TImage : public TSprite
{
public:
    // Largest pixel buffer an image may hold; larger pictures are refused, not allocated.
    static constexpr int64_t kMaxByteSize = int64_t{256} << 20;
    static constexpr int kMaxSide = 100000;

    TImage();
    TImage(const TImage&) = delete;
    TImage& operator=(const TImage&) = delete;
    ~TImage();

    // Frees the pixels; width and height become 0.
    TImage& FreePixels();
    // Frees the pixel buffer only: the image still tells its size and layout.
    TImage& FreePixelBuffer();
    // Allocates zero-filled pixels at the cutting size, 4 bytes a pixel with alpha, else 3.
    bool Allocate(bool alpha);
    // Takes the buffer (stride = bytes per pixel x width, height rows) as the pixels.
    TImage& Adopt(std::unique_ptr<uint8_t[]> pixels, int width, int height, bool alpha, bool channelOrder, bool rowOrder);

    bool HasPixels() const { return fPixels != nullptr; }
    const uint8_t* GetPixels() const { return fPixels.get(); }
    int GetWidth() const { return fWidth; }
    int GetHeight() const { return fHeight; }
    int GetBytesPerPixel() const { return fBytesPerPixel; }
    int GetStride() const { return fStride; }
    bool GetChannelOrder() const { return fChannelOrder; }
    bool GetRowOrder() const { return fRowOrder; }
    int GetByteSize() const;

    // Visual row y (0 = top), or null outside the image.
    uint8_t* GetRow(int y);
    const uint8_t* GetRow(int y) const;
    // Colour 0x00BBGGRR, each channel scaled by factor when below 1; 0 outside the image.
    int GetPixelColour(const wxPoint& p, float factor) const;
    // One pixel in the image's channel order; alpha is only read and written with 4 bytes a pixel.
    const uint8_t* ReadPixel(const uint8_t* pixel, uint8_t& red, uint8_t& green, uint8_t& blue, uint8_t& alpha) const;
    uint8_t* WritePixel(uint8_t* pixel, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) const;

    void MirrorHorizontally();
    void ColourKeyToAlpha(int colour);
    // One bit a 4 x 4 cell, set where the cell's top-left pixel is transparent (kind 1 colour key,
    // kind 2 alpha below 128); rows of stride bytes, (height + 3) / 4 rows.
    bool MakeHitMask(int colour, int kind, std::unique_ptr<uint8_t[]>& mask, int& stride) const;

    // Allocates at the cutting size and copies part of source into it.
    bool CopyPartFrom(const TImage& source, const wxRect& part);
    // Copies part of source to at, clipped to both images; converts layouts and applies this
    // image's colour key.
    bool CopyRect(const TImage& source, const wxRect& part, const wxPoint& at);
    // Scales source to size with a cubic B-spline; flag set gives blue-green-red channels.
    bool ResampleFrom(const TImage& source, const wxPoint& size, bool flag, bool rowOrder);

private:
    std::unique_ptr<uint8_t[]> fPixels;
    int fWidth;
    int fHeight;
    uint8_t fBytesPerPixel;
    int fStride;
    bool fRowOrder;
    bool fChannelOrder;
};

// The cubic B-spline weight; the weights of four neighbouring taps sum to 1.
double BSplineWeight(double x);
