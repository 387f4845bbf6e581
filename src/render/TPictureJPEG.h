// TPictureJPEG: reader of JPEG pictures through libjpeg, fed from the data file or window so that
// entries inside containers decode within their bounds. Greyscale pictures come out as RGB.
#pragma once

#include "render/TPicture.h"

class TPictureJPEG : public TPicture
{
public:
    TPictureJPEG();

    bool ReadHeader(TDataFile& file, int& width, int& height) override;
    bool ReadData(TDataFile& file, TImage& image) override;
    bool Close() override;
};
