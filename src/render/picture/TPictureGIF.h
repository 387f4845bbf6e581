// TPictureGIF: reader of the first image of a GIF picture: colour tables, extension blocks and
// variable-length LZW data of at most 12-bit codes, plain or interlaced.
#pragma once

#include "render/picture/TPicture.h"

#include <cstdint>

class TPictureGIF : public TPicture
{
public:
    TPictureGIF();

    bool ReadHeader(TDataFile& file, int& width, int& height) override;
    bool ReadData(TDataFile& file, TImage& image) override;
    bool Close() override;

private:
    int fHeight;
    int fWidth;
    bool fInterlaced;
    uint8_t fMinimumCodeSize;
    // Position of the image data (after the minimum code size) in the file or window.
    int fDataPosition;
    uint32_t fPalette[256];
};
