// TPicturePCX: the PCX header, the trailing 256-colour palette and the run-length decoder.
#include "render/picture/TPicturePCX.h"

#include "data/files/TDataFile.h"
#include "render/picture/TBufferedReader.h"
#include "render/picture/TImage.h"

#include <wx/log.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// The fixed PCX header length; pixel data starts right after it, and ReadData seeks back here
// before decoding.
constexpr int kHeaderSize = 128;
// The byte that must come just before the trailing palette, or the picture is refused as having no
// 256-colour palette.
constexpr int kPaletteMarker = 12;
// The trailer is the marker byte plus 256 colours of 3 bytes each: 1 + 768 = 769.
constexpr int kPaletteTrailer = 769;

int ReadInt16(const uint8_t* bytes)
{
    // Little-endian: bytes[0] is the low byte. The cast to int16_t makes the pair signed, so 0xFF
    // 0xFF reads as -1.
    return static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
}
} // namespace

TPicturePCX::TPicturePCX()
    : TPicture(eTypePCX), fPalette{}, fPaletted(false), fHeader{}, fWidth(0), fHeight(0), fBytesPerLine(0)
{
}

bool TPicturePCX::ReadHeader(TDataFile& file, int& width, int& height)
{
    const wxString path = file.GetFileName().GetFullPath();
    file.Seek(0, 0);
    if (file.Read(fHeader, kHeaderSize) != kHeaderSize)
    {
        wxLogError("TPicturePCX::ReadHeader: %s is too short for a PCX picture", path);
        return false;
    }
    // Width is xmax - xmin + 1 from offsets 8 and 4, e.g. 0 and 319 give 320; the uint16_t cast
    // wraps a negative difference, e.g. -1 becomes 65535.
    fWidth = static_cast<uint16_t>(ReadInt16(fHeader + 8) - ReadInt16(fHeader + 4) + 1);
    fHeight = static_cast<uint16_t>(ReadInt16(fHeader + 10) - ReadInt16(fHeader + 6) + 1);
    const int bitsPerPixel = fHeader[3];
    const int planes = fHeader[65];
    // Bytes per scan line of one plane; it can exceed the width by padding, which decoding
    // ignores.
    fBytesPerLine = fHeader[66] | (fHeader[67] << 8);
    // A plane line shorter than the width is refused because the conversion below reads line[x]
    // for every x below fWidth.
    if (bitsPerPixel != 8 || (planes != 1 && planes != 3) || fWidth == 0 || fHeight == 0 || fBytesPerLine < fWidth)
    {
        wxLogError("TPicturePCX::ReadHeader: %s is not a supported PCX picture (%d x %d, %d bits, %d planes, %d bytes a line)",
                   path, fWidth, fHeight, bitsPerPixel, planes, fBytesPerLine);
        return false;
    }
    width = fWidth;
    height = fHeight;

    // One plane means palette indices; three planes mean red, green and blue lines stored one
    // after another.
    fPaletted = planes == 1;
    if (!fPaletted)
        return file.Seek(kHeaderSize, 0);

    uint8_t trailer[kPaletteTrailer];
    // The file must hold a header plus the trailer; the trailer is read 769 bytes back from the
    // end, and its first byte must be the marker.
    if (file.GetLength() < kHeaderSize + kPaletteTrailer || !file.Seek(-kPaletteTrailer, 2) ||
        file.Read(trailer, kPaletteTrailer) != kPaletteTrailer || trailer[0] != kPaletteMarker)
    {
        wxLogError("TPicturePCX::ReadHeader: %s has no 256-colour palette", path);
        return false;
    }
    for (int i = 0; i < 256; ++i)
    {
        const uint8_t* rgb = trailer + 1 + 3 * i;
        // Packed with red in the low byte, e.g. bytes 0x10, 0x20, 0x30 give 0x302010; the
        // conversion below unpacks it in the same order.
        fPalette[i] = rgb[0] | (rgb[1] << 8) | (rgb[2] << 16);
    }
    return true;
}

bool TPicturePCX::ReadData(TDataFile& file, TImage& image)
{
    int width = 0;
    int height = 0;
    // A header is read here only if none has yet set the line length; the width and height it
    // returns are not used.
    if (fBytesPerLine <= 0 && !ReadHeader(file, width, height))
        return false;
    // Reading the palette left the file at its end, so decoding restarts right after the header.
    file.Seek(kHeaderSize, 0);
    TBufferedReader input(file);

    const int planes = fPaletted ? 1 : 3;
    // Decoding stops at the bottom of the cutting rectangle or of the picture, whichever comes
    // first; the sum is taken in 64 bits so it cannot overflow.
    const int64_t lastRow = std::min<int64_t>(int64_t{image.GetCutting().y} + image.GetCutting().height, fHeight);
    // One buffer holds all planes of a scan line back to back, each fBytesPerLine long.
    std::vector<uint8_t> line(static_cast<size_t>(fBytesPerLine) * planes);
    std::vector<uint8_t> rgb(static_cast<size_t>(fWidth) * 3);
    size_t filled = 0;
    const size_t lineLength = line.size();
    const size_t planeLength = static_cast<size_t>(fBytesPerLine);

    for (int64_t y = 0; y < lastRow;)
    {
        uint8_t value = 0;
        if (!input.ReadByte(value))
            break;
        size_t count = 1;
        // A byte with both top bits set starts a run: its low six bits are the count and the next
        // byte the value, e.g. 0xC5 0x07 gives five bytes of 7. Any other byte is one literal
        // pixel byte.
        if ((value & 0xC0) == 0xC0)
        {
            count = value & 0x3F;
            if (!input.ReadByte(value))
                break;
        }
        // A paletted run ends at the end of its line; a 24-bit run may go on into the next plane
        // of the same line but never into the next line.
        const size_t limit = fPaletted ? planeLength : lineLength;
        // Clamping keeps a run from writing past the buffer; bytes of the run beyond the limit are
        // dropped, not carried over.
        count = std::min(count, limit - filled);
        std::memset(line.data() + filled, value, count);
        filled += count;
        if (filled < limit)
            continue;

        // Only the first fWidth bytes of each plane become pixels; padding up to fBytesPerLine is
        // skipped.
        for (int x = 0; x < fWidth; ++x)
        {
            uint8_t* out = rgb.data() + 3 * x;
            if (fPaletted)
            {
                const uint32_t colour = fPalette[line[x]];
                out[0] = colour & 0xFF;
                out[1] = (colour >> 8) & 0xFF;
                out[2] = (colour >> 16) & 0xFF;
            }
            else
            {
                // Plane 0 is red, plane 1 green, plane 2 blue, each starting planeLength bytes
                // after the last.
                out[0] = line[x];
                out[1] = line[planeLength + x];
                out[2] = line[2 * planeLength + x];
            }
        }
        // Each finished row goes to StoreRow as RGB, 3 bytes a pixel.
        StoreRow(image, y, rgb.data(), fWidth, 3);
        filled = 0;
        ++y;
    }
    // A file that ends early leaves the loop with the remaining rows unstored, and the call still
    // reports success.
    return true;
}

bool TPicturePCX::Close()
{
    // The reader keeps no open resources between calls, so there is nothing to release.
    return true;
}
