// TPicturePCX: reader of PCX pictures, 256-colour paletted (one plane) or 24-bit (three planes),
// 8 bits a sample, run-length encoded.
#pragma once

#include "render/picture/TPicture.h"

#include <cstdint>

class TPicturePCX : public TPicture
{
public:
    TPicturePCX();

    bool ReadHeader(TDataFile& file, int& width, int& height) override;
    bool ReadData(TDataFile& file, TImage& image) override;
    bool Close() override;

private:
    uint32_t fPalette[256];
    bool fPaletted;
    uint8_t fHeader[128];
    int fWidth;
    int fHeight;
    int fBytesPerLine;
};
