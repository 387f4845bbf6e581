// Picture files made by the tests: PCX and GIF encoded here byte by byte (with a real LZW
// encoder), PNG and JPEG through the libraries' own encoders, written into a temporary folder.
#pragma once

#include "ScopedLogCapture.h"
#include "ScopedTempDir.h"
#include "data/files/TDataFile.h"
#include "render/picture/TImage.h"
#include "render/picture/TPicture.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <wx/filename.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using TBytes = std::vector<uint8_t>;

// The defaulted equality compares all four channels, alpha included.
struct Rgba
{
    uint8_t r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

// Prints the channels as numbers, so gtest failure messages do not show them as characters.
inline std::ostream& operator<<(std::ostream& out, const Rgba& c)
{
    return out << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

// The colour starts as opaque black. The pixel address is the row start plus x times the bytes per
// pixel, so the same call works for 3- and 4-byte layouts.
inline Rgba PixelAt(const TImage& image, int x, int y)
{
    Rgba c{0, 0, 0, 255};
    image.ReadPixel(image.GetRow(y) + x * image.GetBytesPerPixel(), c.r, c.g, c.b, c.a);
    return c;
}

// Reads a picture file through a reader: the header, then the pixels of cutting (the whole
// picture when its width is 0) into image.
inline bool DecodePicture(TPicture& reader, TDataFile& file, TImage& image, bool alpha, wxRect cutting = wxRect())
{
    int width = 0, height = 0;
    if (!reader.ReadHeader(file, width, height))
        return false;
    // A default wxRect has width 0 and selects the whole picture as read from the header.
    image.SetCutting(cutting.width ? cutting : wxRect(0, 0, width, height));
    if (!image.Allocate(alpha))
        return false;
    const bool ok = reader.ReadData(file, image);
    // Close is reached only after the header and the allocation both succeed, and it runs whether
    // ReadData succeeded or not.
    reader.Close();
    return ok;
}

inline bool DecodeFile(TPicture& reader, const wxString& path, TImage& image, bool alpha, wxRect cutting = wxRect())
{
    TDataFile file;
    if (!file.OpenRead(wxFileName(path)))
        return false;
    return DecodePicture(reader, file, image, alpha, cutting);
}

// Writes the low byte first (little-endian), as both the PCX and the GIF headers store 16-bit
// fields.
inline void Put16(TBytes& out, int value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// PCX: run-length encodes each line; planes is 1 (indices, with the palette appended) or 3.
inline TBytes EncodePcx(int width, int height, int planes, int bytesPerLine, const std::vector<TBytes>& lines,
                        const std::vector<uint32_t>& palette, uint8_t marker = 12)
{
    // This is the 128-byte PCX header, zeroed: manufacturer 10, version 5, encoding 1 (run-length)
    // and 8 bits per pixel. The minimum corner stays 0, so the stored maximum is width - 1 and
    // height - 1.
    TBytes out(128, 0);
    out[0] = 10;
    out[1] = 5;
    out[2] = 1;
    out[3] = 8;
    out[8] = static_cast<uint8_t>((width - 1) & 0xFF);
    out[9] = static_cast<uint8_t>((width - 1) >> 8);
    out[10] = static_cast<uint8_t>((height - 1) & 0xFF);
    out[11] = static_cast<uint8_t>((height - 1) >> 8);
    out[65] = static_cast<uint8_t>(planes);
    out[66] = static_cast<uint8_t>(bytesPerLine & 0xFF);
    out[67] = static_cast<uint8_t>(bytesPerLine >> 8);
    // Lines are encoded one after another, so a run never crosses from one line into the next.
    for (const TBytes& line : lines)
    {
        for (size_t i = 0; i < line.size();)
        {
            size_t run = 1;
            // A run is capped at 63 because its count must fit in the six low bits of the 0xC0
            // count byte.
            while (i + run < line.size() && line[i + run] == line[i] && run < 63)
                ++run;
            // A lone byte with both top bits set would be read as a count, so it gets an explicit
            // count of 1: for example, 0xC5 becomes 0xC1, 0xC5.
            if (run > 1 || (line[i] & 0xC0) == 0xC0)
                out.push_back(static_cast<uint8_t>(0xC0 | run));
            out.push_back(line[i]);
            i += run;
        }
    }
    // Indexed pictures end with the marker byte and 256 palette entries. Each entry is packed with
    // red in the low byte, and missing entries are written as black.
    if (planes == 1)
    {
        out.push_back(marker);
        for (int i = 0; i < 256; ++i)
        {
            const uint32_t c = i < static_cast<int>(palette.size()) ? palette[static_cast<size_t>(i)] : 0;
            out.push_back(c & 0xFF);
            out.push_back((c >> 8) & 0xFF);
            out.push_back((c >> 16) & 0xFF);
        }
    }
    return out;
}

// LZW data of a GIF image, codes packed least significant bit first into sub-blocks.
inline TBytes EncodeLzw(const TBytes& indices, int minimumCodeSize)
{
    // The clear code is 2^minimumCodeSize and the end code follows it, so the first free table
    // code is clear + 2 (258 for a minimum of 8).
    const int clear = 1 << minimumCodeSize;
    int codeSize = minimumCodeSize + 1;
    int next = clear + 2;
    // Maps a pair (code of the current string, next index) to the code of the longer string.
    std::map<std::pair<int, int>, int> table;
    TBytes packed;
    uint32_t bits = 0;
    int count = 0;
    // Packs codes least significant bit first. After each call fewer than 8 bits wait in bits, so
    // a 12-bit code plus those bits always fits in 32 bits.
    auto emit = [&](int code) {
        bits |= static_cast<uint32_t>(code) << count;
        count += codeSize;
        while (count >= 8)
        {
            packed.push_back(static_cast<uint8_t>(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    emit(clear);
    // -1 means no string has started yet. An empty input therefore yields only a clear code and an
    // end code.
    int prefix = -1;
    for (uint8_t index : indices)
    {
        if (prefix < 0)
        {
            prefix = index;
            continue;
        }
        // If the string extended by this index is known, the encoder keeps growing it instead of
        // emitting a code.
        auto found = table.find({prefix, index});
        if (found != table.end())
        {
            prefix = found->second;
            continue;
        }
        emit(prefix);
        // The width grows once next passes 2^codeSize. With a minimum of 8, codes are 9 bits until
        // entry 512 is assigned, and 10 bits after that.
        if (next < 4096)
        {
            table[{prefix, index}] = next++;
            if (next > (1 << codeSize) && codeSize < 12)
                ++codeSize;
        }
        else
        {
            // The table is full at 4096 entries. The encoder emits a clear code at the current
            // width and starts over with the initial width and an empty table.
            emit(clear);
            table.clear();
            codeSize = minimumCodeSize + 1;
            next = clear + 2;
        }
        prefix = index;
    }
    // Flushes the string still pending after the last index.
    if (prefix >= 0)
        emit(prefix);
    emit(clear + 1);
    // The last partial byte is padded with zero bits.
    if (count > 0)
        packed.push_back(static_cast<uint8_t>(bits & 0xFF));
    TBytes out;
    // Splits the data into sub-blocks of at most 255 bytes, each preceded by its length. A
    // zero-length block ends the data.
    for (size_t i = 0; i < packed.size(); i += 255)
    {
        const size_t n = std::min<size_t>(255, packed.size() - i);
        out.push_back(static_cast<uint8_t>(n));
        out.insert(out.end(), packed.begin() + static_cast<long>(i), packed.begin() + static_cast<long>(i + n));
    }
    out.push_back(0);
    return out;
}

struct GifOptions
{
    bool interlaced = false;
    bool localTable = false;    // the palette as a local table instead of a global one
    bool controlExtension = false; // a graphic control extension marking index 1 transparent
    int minimumCodeSize = 8;
};

// A GIF of one image; indices are in display order (interlaced files store them by pass).
inline TBytes EncodeGif(int width, int height, const TBytes& indices, const std::vector<uint32_t>& palette,
                        const GifOptions& options = {})
{
    // Finds the smallest table holding the palette. 256 colours give tableBits 7 and 256 entries;
    // 3 colours give 1 and 4 entries; an empty palette still gives 2 entries. The header field
    // stores the size as 2^(tableBits+1).
    int tableBits = 0;
    while ((2 << tableBits) < static_cast<int>(palette.size()))
        ++tableBits;
    const int entries = 2 << tableBits;
    auto table = [&](TBytes& out) {
        for (int i = 0; i < entries; ++i)
        {
            const uint32_t c = i < static_cast<int>(palette.size()) ? palette[static_cast<size_t>(i)] : 0;
            out.push_back(c & 0xFF);
            out.push_back((c >> 8) & 0xFF);
            out.push_back((c >> 16) & 0xFF);
        }
    };
    TBytes out = {'G', 'I', 'F', '8', '9', 'a'};
    Put16(out, width);
    Put16(out, height);
    // 0x80 flags a global colour table. The background index and the aspect byte stay 0.
    out.push_back(options.localTable ? 0 : static_cast<uint8_t>(0x80 | tableBits));
    out.push_back(0);
    out.push_back(0);
    if (!options.localTable)
        table(out);
    if (options.controlExtension)
        out.insert(out.end(), {0x21, 0xF9, 4, 0x01, 0, 0, 1, 0});
    out.insert(out.end(), {0x21, 0xFE, 3, 'h', 'i', '!', 0}); // a comment
    // The image descriptor places the single image at (0, 0) with the full screen size.
    out.push_back(0x2C);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, width);
    Put16(out, height);
    // 0x80 flags a local colour table and 0x40 an interlaced image.
    out.push_back(static_cast<uint8_t>((options.localTable ? 0x80 | tableBits : 0) | (options.interlaced ? 0x40 : 0)));
    if (options.localTable)
        table(out);
    TBytes stored;
    if (options.interlaced)
    {
        // The four interlace passes store rows 0, 8, 16 and so on, then 4, 12 and so on, then 2, 6
        // and so on, then every odd row. For height 5 the stored order is 0, 4, 2, 1, 3.
        const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = starts[pass]; y < height; y += steps[pass])
                stored.insert(stored.end(), indices.begin() + y * width, indices.begin() + (y + 1) * width);
    }
    else
        stored = indices;
    // The minimum code size byte comes right before the LZW sub-blocks.
    out.push_back(static_cast<uint8_t>(options.minimumCodeSize));
    const TBytes data = EncodeLzw(stored, options.minimumCodeSize);
    out.insert(out.end(), data.begin(), data.end());
    // The GIF trailer.
    out.push_back(0x3B);
    return out;
}

// A PNG of raw samples (rows of bitDepth-bit samples, packed as PNG stores them) through libpng.
inline TBytes EncodePng(int width, int height, int colourType, int bitDepth, const std::vector<TBytes>& rows,
                        bool interlaced = false, const std::vector<png_color>& palette = {},
                        const TBytes& transparency = {})
{
    TBytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // The write callback appends each chunk to out through the io pointer, and no flush callback
    // is given.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t length) {
            auto* bytes = static_cast<TBytes*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + length);
        },
        nullptr);
    // The rows must already be packed for this bit depth and colour type, since they are handed to
    // libpng unchanged.
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), bitDepth, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!transparency.empty())
        png_set_tRNS(png, info, transparency.data(), static_cast<int>(transparency.size()), nullptr);
    png_write_info(png, info);
    std::vector<png_bytep> pointers;
    for (const TBytes& row : rows)
        pointers.push_back(const_cast<png_bytep>(row.data()));
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A JPEG of interleaved samples with the given components and colour space, at quality 100.
inline TBytes EncodeJpeg(int width, int height, int components, J_COLOR_SPACE space, const TBytes& samples)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // Uses libjpeg's standard error manager.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The library grows buffer as it writes. The bytes are copied into out before the buffer is
    // released with free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = space;
    // The defaults depend on in_color_space, so they must be set after it.
    jpeg_set_defaults(&info);
    // Even at quality 100 the result is lossy, which is why the cutting tests do not compare JPEG
    // pixels with exact values.
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        // Each scanline starts width * components bytes after the one before it in the interleaved
        // samples.
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + info.next_scanline * static_cast<size_t>(width * components));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    TBytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}
