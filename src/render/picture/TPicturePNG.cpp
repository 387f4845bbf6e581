// TPicturePNG: libpng reading over TDataFile::Read with the library's transforms to 8-bit RGB(A),
// and the writer. Library errors jump back to the calling function and end in a failed call.
#include "render/picture/TPicturePNG.h"

#include "data/files/TDataFile.h"
#include "render/picture/TImage.h"

#include <wx/log.h>

#include <png.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace
{
// The library's last error message, kept for the log.
struct TErrorText
{
    // Empty until OnError fills it, so the log shows an empty reason if no message came.
    char text[256] = "";
};

void OnError(png_structp png, png_const_charp message)
{
    // The error pointer is the TErrorText given when the read or write struct was created.
    auto* error = static_cast<TErrorText*>(png_get_error_ptr(png));
    std::snprintf(error->text, sizeof(error->text), "%s", message);
    // Jumps back to the setjmp of the function running the library; this callback never returns.
    png_longjmp(png, 1);
}

// Warnings are dropped; only errors end a read or write.
void OnWarning(png_structp, png_const_charp)
{
}

void ReadFromDataFile(png_structp png, png_bytep data, png_size_t length)
{
    auto* file = static_cast<TDataFile*>(png_get_io_ptr(png));
    // A short read, or a request larger than an int can express, becomes a library error that ends
    // in OnError and the longjmp.
    if (length > static_cast<png_size_t>(INT_MAX) || file->Read(data, static_cast<int>(length)) != static_cast<int>(length))
        png_error(png, "unexpected end of file");
}

void WriteToDataFile(png_structp png, png_bytep data, png_size_t length)
{
    auto* file = static_cast<TDataFile*>(png_get_io_ptr(png));
    // Write failures are turned into library errors in the same way as read failures.
    if (length > static_cast<png_size_t>(INT_MAX) || !file->WriteBytes(data, static_cast<int>(length)))
        png_error(png, "write failed");
}

// The data file flushes once, when it closes.
void FlushDataFile(png_structp)
{
}

// Owns the write struct and its info struct for one Write call and frees both in its destructor.
struct TWriteState
{
    // The address of this member is the library's error pointer, so the struct must not move;
    // copying is deleted for that reason.
    TErrorText error;
    png_structp png = nullptr;
    png_infop info = nullptr;

    TWriteState()
    {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
        if (png)
            info = png_create_info_struct(png);
    }
    ~TWriteState() { png_destroy_write_struct(&png, &info); }
    TWriteState(const TWriteState&) = delete;
    TWriteState& operator=(const TWriteState&) = delete;
};

// Non-const arrays because png_text holds plain char pointers to key and text.
char kTitleKey[] = "Title";
char kAuthorKey[] = "Author";
char kDescriptionKey[] = "Description";
char kTitle[] = "Brelloquin Player picture";
char kAuthor[] = "Brelloquin Player";
char kDescription[] = "Picture saved by Brelloquin Player";

// Everything the writer needs once the library runs, prepared beforehand so that nothing is
// built or changed in the frame that a library error jumps back to.
struct TWriteJob
{
    // The image is only referenced; it must outlive the job.
    const TImage& image;
    int width;
    int height;
    bool withAlpha;
    bool colourKey;
    int key;
    TDataFile* file;
    // Colours in first-seen order, read in the image's channel order, and each pixel's index;
    // the palette form is used for at most 255 colours.
    std::unordered_map<uint32_t, int> colourIndex;
    std::vector<png_color> palette;
    std::vector<png_byte> indices;
    bool paletteForm;
    std::vector<png_byte> row;
    std::vector<png_byte> transparency;
    png_color_16 transparentColour{};
    png_text texts[3] = {};

    // All allocation and lookup happens here, before EmitPicture sets its jump point.
    TWriteJob(const TImage& source, int w, int h, bool alpha, TDataFile* stream)
        : image(source), width(w), height(h), withAlpha(alpha)
        , colourKey(source.GetTransparencyMode() == TSprite::eTransparencyColorKey)
        , key(source.GetTransparencyColor()), file(stream)
    {
        if (!withAlpha)
            CollectPalette();
        // CollectPalette stops at the 256th colour, so a size of 256 means too many colours and
        // the RGB form is used.
        paletteForm = !withAlpha && palette.size() <= 255;
        row.resize(static_cast<size_t>(width) * (withAlpha ? 4 : 3));
        // One alpha entry per palette colour, all opaque; only the key colour's entry is set to 0.
        transparency.assign(palette.size(), 255);
        if (paletteForm && colourKey)
        {
            // The key is masked to 24 bits to match colours packed as red | green << 8 | blue <<
            // 16.
            auto it = colourIndex.find(static_cast<uint32_t>(key) & 0xFFFFFF);
            if (it != colourIndex.end())
                transparency[static_cast<size_t>(it->second)] = 0;
        }
        // The RGB form's transparent colour takes red from the key's low byte, green from the
        // next, blue from the third.
        transparentColour.red = static_cast<png_uint_16>(key & 0xFF);
        transparentColour.green = static_cast<png_uint_16>((key >> 8) & 0xFF);
        transparentColour.blue = static_cast<png_uint_16>((key >> 16) & 0xFF);
        char* keys[] = {kTitleKey, kAuthorKey, kDescriptionKey};
        char* values[] = {kTitle, kAuthor, kDescription};
        for (int i = 0; i < 3; ++i)
        {
            texts[i].compression = PNG_TEXT_COMPRESSION_NONE;
            texts[i].key = keys[i];
            texts[i].text = values[i];
            texts[i].text_length = std::strlen(values[i]);
        }
    }

    // Gives each new colour the next index in first-seen order, e.g. pixels A, B, A get indices 0,
    // 1, 0. After an early return the indices are incomplete, but the palette form is then unused.
    void CollectPalette()
    {
        indices.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int y = 0; y < height; ++y)
        {
            const uint8_t* pixel = image.GetRow(y);
            for (int x = 0; x < width; ++x)
            {
                uint8_t red, green, blue, alpha;
                pixel = image.ReadPixel(pixel, red, green, blue, alpha);
                const uint32_t colour = red | (green << 8) | (blue << 16);
                // try_emplace inserts only colours not seen before; it returns the existing entry
                // for a repeat.
                auto [it, added] = colourIndex.try_emplace(colour, static_cast<int>(palette.size()));
                if (added)
                {
                    palette.push_back(png_color{red, green, blue});
                    // 256 colours already rule the palette form out.
                    if (palette.size() == 256)
                        return;
                }
                indices[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                    static_cast<png_byte>(it->second);
            }
        }
    }
};

// The library's part of writing; false when it reported an error.
bool EmitPicture(TWriteState& state, TWriteJob& job)
{
    // A library error in any call below jumps here and makes this return false. Nothing is
    // allocated in this frame, and Write's objects lie outside it.
    if (setjmp(png_jmpbuf(state.png)))
        return false;
    png_set_write_fn(state.png, job.file, WriteToDataFile, FlushDataFile);
    png_set_text(state.png, state.info, job.texts, 3);
    const auto width = static_cast<png_uint_32>(job.width);
    const auto height = static_cast<png_uint_32>(job.height);
    if (job.paletteForm)
    {
        png_set_IHDR(state.png, state.info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // The palette form has at most 255 entries here, always within the limit of a PNG palette.
        png_set_PLTE(state.png, state.info, job.palette.data(), static_cast<int>(job.palette.size()));
        if (job.colourKey)
            png_set_tRNS(state.png, state.info, job.transparency.data(), static_cast<int>(job.transparency.size()), nullptr);
        png_write_info(state.png, state.info);
        for (int y = 0; y < job.height; ++y)
            png_write_row(state.png, job.indices.data() + static_cast<size_t>(y) * static_cast<size_t>(job.width));
    }
    else
    {
        png_set_IHDR(state.png, state.info, width, height, 8, job.withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (job.colourKey && !job.withAlpha)
            png_set_tRNS(state.png, state.info, nullptr, 0, &job.transparentColour);
        png_write_info(state.png, state.info);
        const int channels = job.withAlpha ? 4 : 3;
        for (int y = 0; y < job.height; ++y)
        {
            const uint8_t* pixel = job.image.GetRow(y);
            png_byte* out = job.row.data();
            for (int x = 0; x < job.width; ++x, out += channels)
            {
                // An image without alpha is written opaque.
                uint8_t alpha = 255;
                // ReadPixel reads the pixel in the image's channel order and returns the address
                // of the next pixel.
                pixel = job.image.ReadPixel(pixel, out[0], out[1], out[2], alpha);
                if (job.withAlpha)
                    out[3] = alpha;
            }
            png_write_row(state.png, job.row.data());
        }
    }
    // Writes the chunks that follow the image data; the picture is complete only after this call.
    png_write_end(state.png, state.info);
    return true;
}
} // namespace

// Holds the read struct and its info struct from ReadHeader until ReadData finishes or Close runs;
// copying is deleted because the error member's address is given to the library.
struct TPicturePNG::TReadState
{
    TErrorText error;
    png_structp png = nullptr;
    png_infop info = nullptr;

    TReadState()
    {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
        if (png)
            info = png_create_info_struct(png);
    }
    ~TReadState() { png_destroy_read_struct(&png, &info, nullptr); }
    TReadState(const TReadState&) = delete;
    TReadState& operator=(const TReadState&) = delete;
};

TPicturePNG::TPicturePNG()
    : TPicture(eTypePNG), fBitDepth(0), fColorType(-1), fInterlaceType(0), fWidth(0), fHeight(0), fPasses(0), fChannels(0)
{
}

TPicturePNG::~TPicturePNG() = default;

bool TPicturePNG::ReadHeader(TDataFile& file, int& width, int& height)
{
    const wxString path = file.GetFileName().GetFullPath();
    file.Seek(0, 0);
    // A fresh state replaces any earlier one, whose destructor frees its library structs.
    fState = std::make_unique<TReadState>();
    if (!fState->png || !fState->info)
    {
        wxLogError("TPicturePNG::ReadHeader: no memory to read %s", path);
        fState.reset();
        return false;
    }
    png_structp png = fState->png;
    png_infop info = fState->info;
    // The file is passed as the I/O pointer; ReadData registers it again in case it is called with
    // another file object.
    png_set_read_fn(png, &file, ReadFromDataFile);
    // The library refuses pictures wider or taller than kMaxSide while reading the header.
    png_set_user_limits(png, TImage::kMaxSide, TImage::kMaxSide);
    // Errors in png_read_info or the transforms jump here; the state is discarded so the next
    // ReadData starts with a new header.
    if (setjmp(png_jmpbuf(png)))
    {
        wxLogError("TPicturePNG::ReadHeader: %s is not a readable PNG picture (%s)", path, fState->error.text);
        fState.reset();
        return false;
    }
    png_read_info(png, info);
    fWidth = static_cast<int>(png_get_image_width(png, info));
    fHeight = static_cast<int>(png_get_image_height(png, info));
    fBitDepth = png_get_bit_depth(png, info);
    fColorType = png_get_color_type(png, info);
    fInterlaceType = png_get_interlace_type(png, info);

    // Everything becomes 8-bit RGB, with alpha from an alpha channel or transparency entries.
    if (fColorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (fColorType == PNG_COLOR_TYPE_GRAY && fBitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    // Sixteen-bit samples are scaled down to 8 bits.
    if (fBitDepth == 16)
        png_set_scale_16(png);
    if (fColorType == PNG_COLOR_TYPE_GRAY || fColorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // For an interlaced picture the library reports 7 passes, otherwise 1; ReadData uses this to
    // choose whole-picture decoding.
    fPasses = png_set_interlace_handling(png);
    // Updating the info applies the transforms, so the channel count is the delivered one, e.g. a
    // palette picture with tRNS gives 4 and 16-bit grey gives 3.
    png_read_update_info(png, info);
    fChannels = png_get_channels(png, info);

    // The byte size is computed in 64 bits to avoid overflow; only 3 or 4 delivered channels are
    // accepted.
    if (int64_t{fWidth} * fHeight * fChannels > TImage::kMaxByteSize || (fChannels != 3 && fChannels != 4))
    {
        wxLogError("TPicturePNG::ReadHeader: %s is not a supported PNG picture (%d x %d, %d channels)", path, fWidth,
                   fHeight, fChannels);
        fState.reset();
        return false;
    }
    width = fWidth;
    height = fHeight;
    return true;
}

bool TPicturePNG::ReadData(TDataFile& file, TImage& image)
{
    int width = 0;
    int height = 0;
    // The header is read here only when no read state exists, e.g. after Close or after a failed
    // read.
    if (!fState && !ReadHeader(file, width, height))
        return false;
    const wxString path = file.GetFileName().GetFullPath();
    png_structp png = fState->png;
    png_set_read_fn(png, &file, ReadFromDataFile);

    const wxRect& cutting = image.GetCutting();
    // The last row is the bottom of the cutting rectangle, kept between 0 and the picture height.
    const int lastRow = static_cast<int>(std::clamp<int64_t>(int64_t{cutting.y} + cutting.height, 0, fHeight));
    const size_t rowBytes = static_cast<size_t>(fWidth) * static_cast<size_t>(fChannels);
    // An interlaced picture is combined pass by pass in a buffer of the whole picture; a plain
    // one goes row by row and stops below the cutting rectangle.
    const bool wholePicture = fPasses > 1;
    // An interlaced picture needs a buffer for every row; a plain one reuses a single row buffer.
    std::vector<png_byte> pixels(wholePicture ? rowBytes * static_cast<size_t>(fHeight) : rowBytes);
    std::vector<png_bytep> rows(wholePicture ? static_cast<size_t>(fHeight) : 1);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = pixels.data() + i * rowBytes;

    if (setjmp(png_jmpbuf(png)))
    {
        wxLogError("TPicturePNG::ReadData: %s could not be decoded (%s)", path, fState->error.text);
        fState.reset();
        return false;
    }
    if (wholePicture)
    {
        // png_read_image runs every pass over all rows, so the whole picture is decoded even when
        // the cutting rectangle is smaller.
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
        for (int y = 0; y < lastRow; ++y)
            StoreRow(image, y, rows[static_cast<size_t>(y)], fWidth, fChannels);
    }
    else
    {
        for (int y = 0; y < lastRow; ++y)
        {
            // Rows that land unchanged in the image are decoded straight into it.
            if (png_bytep direct = GetDirectRow(image, y, fWidth, fChannels))
            {
                png_read_row(png, direct, nullptr);
                continue;
            }
            png_read_row(png, rows[0], nullptr);
            StoreRow(image, y, rows[0], fWidth, fChannels);
        }
        // png_read_end is only called after every row has been read; stopping earlier leaves the
        // rest of the file unread.
        if (lastRow == fHeight)
            png_read_end(png, nullptr);
    }
    // The read state is freed after success, so another ReadData on this object reads the header
    // again.
    Close();
    return true;
}

bool TPicturePNG::Close()
{
    fState.reset();
    return true;
}

bool TPicturePNG::Write(const wxString& path, const TImage& image, int width, int height, int bytesPerPixel, bool withAlpha)
{
    // The picture is written beside the target and takes its place only when complete: a failed
    // write leaves an older picture (a savegame thumbnail) as it was.
    TDataFile file;
    // The file is opened before anything is checked, so it must be discarded on every failure path
    // below.
    if (!file.OpenWrite(wxFileName(path)))
    {
        wxLogWarning("Could not create png-file %s", path);
        return false;
    }
    // The size and layout asked for must be the image's own, or rows would be read past its pixels.
    TWriteState state;
    // All checks come before the job is built, since the job reads every pixel of width x height
    // while collecting the palette.
    bool written = state.png && state.info && image.HasPixels() && width >= 1 && height >= 1 &&
                   width <= image.GetWidth() && height <= image.GetHeight() && bytesPerPixel == image.GetBytesPerPixel();
    if (written)
    {
        TWriteJob job(image, width, height, withAlpha, &file);
        written = EmitPicture(state, job);
    }
    if (written)
    {
        // Closing commits the written file; a failed close also reports failure.
        written = file.Close();
    }
    else
    {
        // Discarding drops the partial file so the target is left untouched.
        file.Discard();
    }
    if (!written)
        wxLogWarning("Error writing png-file %s", path);
    return written;
}
