// TPicturePNG: reader of PNG pictures through libpng, fed from the data file or window, and the
// PNG writer (palette form up to 255 colours, else RGB or RGBA) with three text chunks.
#pragma once

#include "render/picture/TPicture.h"

#include <memory>

class TPicturePNG : public TPicture
{
public:
    TPicturePNG();
    ~TPicturePNG() override;

    // The colour type of RGB pictures with an alpha channel, the only pictures shown with alpha.
    static constexpr int kColorTypeRgba = 6;

    // Every colour type and depth is delivered as 8-bit RGB, or RGBA when the picture has an
    // alpha channel or transparency entries.
    bool ReadHeader(TDataFile& file, int& width, int& height) override;
    bool ReadData(TDataFile& file, TImage& image) override;
    bool Close() override;
    bool Write(const wxString& path, const TImage& image, int width, int height, int bytesPerPixel, bool withAlpha) override;

    // The file's colour type (6: RGB with alpha); -1 before a header was read.
    int GetColorType() const { return fColorType; }
    // Whether the delivered pixels carry alpha (alpha channel or transparency entries); an image
    // without alpha takes them opaque.
    bool DeliversAlpha() const { return fChannels == 4; }

private:
    struct TReadState;

    std::unique_ptr<TReadState> fState;
    int fBitDepth;
    int fColorType;
    int fInterlaceType;
    int fWidth;
    int fHeight;
    int fPasses;
    int fChannels;
};
