// TPictureJPEG: reader of JPEG pictures through libjpeg, fed from the data file or window so that
// entries inside containers decode within their bounds. Greyscale pictures come out as RGB.
#pragma once

#include "render/picture/TPicture.h"

#include <memory>

class TPictureJPEG : public TPicture
{
public:
    TPictureJPEG();
    ~TPictureJPEG() override;

    // The decompressor that read the header stays for ReadData, so the header is parsed once.
    bool ReadHeader(TDataFile& file, int& width, int& height) override;
    bool ReadData(TDataFile& file, TImage& image) override;
    bool Close() override;

private:
    struct TDecoder;

    bool StartDecoder(TDataFile& file);

    std::unique_ptr<TDecoder> fDecoder;
};
