// TPicture: the shared row store of the readers, which maps picture rows into the cutting rectangle.
#include "render/picture/TPicture.h"

#include "render/picture/TImage.h"

#include <algorithm>
#include <cstring>

TPicture::TPicture(int type)
    : fType(type)
{
}

TPicture::~TPicture() = default;

bool TPicture::Write(const wxString&, const TImage&, int, int, int, bool)
{
    return false;
}

// Maps picture row y to image row y - cutting.y and drops rows outside the image. Within the row,
// picture column x goes to image column x - cutting.x. For example, with cutting.x 10, image width
// 20 and count 25, first is 10 and end is min(30, 25) = 25, so picture columns 10 to 24 fill image
// columns 0 to 14. A negative cutting.x moves the output start right instead.
void TPicture::StoreRow(TImage& image, int64_t y, const uint8_t* pixels, int count, int channels)
{
    const wxRect& cutting = image.GetCutting();
    const int64_t row = y - cutting.y;
    if (row < 0 || row >= image.GetHeight())
        return;
    uint8_t* out = image.GetRow(static_cast<int>(row));
    // Picture columns that land inside both the picture row and the image.
    const int64_t first = std::max<int64_t>(cutting.x, 0);
    const int64_t end = std::min<int64_t>({int64_t{cutting.x} + image.GetWidth(), int64_t{count}});
    if (!out || first >= end)
        return;
    const int bytesPerPixel = image.GetBytesPerPixel();
    out += (first - cutting.x) * bytesPerPixel;
    const uint8_t* in = pixels + first * channels;
    // A block copy works only when both layouts match byte for byte. Otherwise WritePixel converts
    // each pixel to the image's layout, and a 3-channel source gets alpha 255.
    if (image.GetChannelOrder() && bytesPerPixel == channels)
    {
        std::memcpy(out, in, static_cast<size_t>((end - first) * channels));
        return;
    }
    for (int64_t x = first; x < end; ++x, in += channels)
        out = image.WritePixel(out, in[0], in[1], in[2], channels == 4 ? in[3] : 255);
}

uint8_t* TPicture::GetDirectRow(TImage& image, int64_t y, int count, int channels)
{
    const wxRect& cutting = image.GetCutting();
    const int64_t row = y - cutting.y;
    // A direct row needs a one-to-one byte match: no column offset, the exact width, the same
    // bytes per pixel and red-green-blue order. Anything else must go through StoreRow.
    if (cutting.x != 0 || image.GetWidth() != count || image.GetBytesPerPixel() != channels || !image.GetChannelOrder() ||
        row < 0 || row >= image.GetHeight())
        return nullptr;
    return image.GetRow(static_cast<int>(row));
}
