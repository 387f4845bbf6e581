// TPictureJPEG: libjpeg decompression with a source manager over TDataFile::Read and an error
// manager that turns the library's fatal errors into a failed read instead of ending the process.
#include "render/picture/TPictureJPEG.h"

#include "data/files/TDataFile.h"
#include "render/picture/TImage.h"

#include <wx/log.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>

#include <jpeglib.h>
#include <jerror.h>

namespace
{
constexpr size_t kInputChunk = 0x10000;
// A progressive picture of more scans than this is taken as hostile: each scan costs a full pass.
constexpr int kMaxScans = 500;
const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

// Error manager: a fatal error jumps back to the decoding function with the library's message.
struct TErrorManager
{
    jpeg_error_mgr base;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    int warnings;
};

void ExitWithError(j_common_ptr info)
{
    auto* errors = reinterpret_cast<TErrorManager*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings (corrupt data, premature end) are counted and reported once after the read.
void CountWarning(j_common_ptr info)
{
    auto* errors = reinterpret_cast<TErrorManager*>(info->err);
    if (errors->warnings++ == 0)
        info->err->format_message(info, errors->message);
}

void LimitScans(j_common_ptr info)
{
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxScans)
        ERREXIT(info, JERR_NOTIMPL);
}

// Source manager reading the data file in chunks; the end of the data supplies an end-of-image
// marker, so a truncated picture decodes as far as it goes.
struct TSource
{
    jpeg_source_mgr base;
    TDataFile* file;
    JOCTET buffer[kInputChunk];
};

void InitSource(j_decompress_ptr)
{
}

boolean FillInput(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<TSource*>(info->src);
    const int count = source->file->Read(source->buffer, static_cast<int>(kInputChunk));
    if (count <= 0)
    {
        WARNMS(info, JWRN_JPEG_EOF);
        source->base.next_input_byte = kEndOfImage;
        source->base.bytes_in_buffer = 2;
        return TRUE;
    }
    source->base.next_input_byte = source->buffer;
    source->base.bytes_in_buffer = static_cast<size_t>(count);
    return TRUE;
}

void SkipInput(j_decompress_ptr info, long count)
{
    auto* source = reinterpret_cast<TSource*>(info->src);
    while (count > 0)
    {
        if (source->base.bytes_in_buffer == 0)
            FillInput(info);
        const size_t step = std::min(static_cast<size_t>(count), source->base.bytes_in_buffer);
        source->base.next_input_byte += step;
        source->base.bytes_in_buffer -= step;
        count -= static_cast<long>(step);
    }
}

void TermSource(j_decompress_ptr)
{
}

} // namespace

// The decompressor with its managers. Everything touched after setjmp lives here, outside the
// decoding functions' own frames.
struct TPictureJPEG::TDecoder
{
    jpeg_decompress_struct info;
    TErrorManager errors;
    TSource source;
    jpeg_progress_mgr progress;
    bool created = false;

    explicit TDecoder(TDataFile& file)
    {
        info.err = jpeg_std_error(&errors.base);
        errors.base.error_exit = ExitWithError;
        errors.base.output_message = CountWarning;
        errors.message[0] = 0;
        errors.warnings = 0;
        source.file = &file;
        source.base.init_source = InitSource;
        source.base.fill_input_buffer = FillInput;
        source.base.skip_input_data = SkipInput;
        source.base.resync_to_restart = jpeg_resync_to_restart;
        source.base.term_source = TermSource;
        source.base.next_input_byte = nullptr;
        source.base.bytes_in_buffer = 0;
        progress.progress_monitor = LimitScans;
    }
    ~TDecoder()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }
    TDecoder(const TDecoder&) = delete;
    TDecoder& operator=(const TDecoder&) = delete;

    bool StartHeader(const wxString& path);
};

// Creates the decompressor and reads the header; false (logged) for a broken or unsupported
// picture. Must be called after setjmp on errors.jump.
bool TPictureJPEG::TDecoder::StartHeader(const wxString& path)
{
    jpeg_create_decompress(&info);
    created = true;
    info.src = &source.base;
    info.progress = &progress;
    jpeg_read_header(&info, TRUE);
    const J_COLOR_SPACE space = info.jpeg_color_space;
    if (space == JCS_CMYK || space == JCS_YCCK)
    {
        wxLogError("TPictureJPEG: %s is a CMYK picture, which is not supported", path);
        return false;
    }
    // The decoder's own buffers grow with the picture: one larger than an image may be is refused
    // before any of them is made.
    if (info.image_width > static_cast<JDIMENSION>(TImage::kMaxSide) ||
        info.image_height > static_cast<JDIMENSION>(TImage::kMaxSide) ||
        int64_t{info.image_width} * info.image_height * 3 > TImage::kMaxByteSize)
    {
        wxLogError("TPictureJPEG: %s is too large (%u x %u pixels)", path, info.image_width, info.image_height);
        return false;
    }
    info.out_color_space = JCS_RGB;
    return true;
}

TPictureJPEG::TPictureJPEG()
    : TPicture(eTypeJPEG)
{
}

TPictureJPEG::~TPictureJPEG() = default;

bool TPictureJPEG::StartDecoder(TDataFile& file)
{
    const wxString path = file.GetFileName().GetFullPath();
    file.Seek(0, 0);
    fDecoder = std::make_unique<TDecoder>(file);
    if (setjmp(fDecoder->errors.jump))
    {
        wxLogError("TPictureJPEG::ReadHeader: %s is not a readable JPEG picture (%s)", path, fDecoder->errors.message);
        fDecoder.reset();
        return false;
    }
    if (fDecoder->StartHeader(path))
        return true;
    fDecoder.reset();
    return false;
}

bool TPictureJPEG::ReadHeader(TDataFile& file, int& width, int& height)
{
    if (!StartDecoder(file))
        return false;
    width = static_cast<int>(fDecoder->info.image_width);
    height = static_cast<int>(fDecoder->info.image_height);
    return true;
}

bool TPictureJPEG::ReadData(TDataFile& file, TImage& image)
{
    if ((!fDecoder || fDecoder->source.file != &file) && !StartDecoder(file))
        return false;
    const wxString path = file.GetFileName().GetFullPath();
    jpeg_decompress_struct& info = fDecoder->info;
    const wxRect& cutting = image.GetCutting();
    const int64_t lastRow = std::min<int64_t>(int64_t{cutting.y} + cutting.height, info.image_height);
    if (setjmp(fDecoder->errors.jump))
    {
        wxLogError("TPictureJPEG::ReadData: %s could not be decoded (%s)", path, fDecoder->errors.message);
        Close();
        return false;
    }
    jpeg_start_decompress(&info);
    JSAMPARRAY scratch = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                    info.output_width * static_cast<JDIMENSION>(info.output_components), 1);
    const int width = static_cast<int>(info.output_width);
    while (info.output_scanline < info.output_height && static_cast<int64_t>(info.output_scanline) < lastRow)
    {
        const int64_t y = info.output_scanline;
        // Rows that land unchanged in the image are decoded straight into it.
        JSAMPROW direct = GetDirectRow(image, y, width, 3);
        jpeg_read_scanlines(&info, direct ? &direct : scratch, 1);
        if (!direct)
            StoreRow(image, y, scratch[0], width, 3);
    }
    // The rows below the cutting rectangle are not needed; abort skips them.
    if (info.output_scanline < info.output_height)
        jpeg_abort_decompress(&info);
    else
        jpeg_finish_decompress(&info);
    if (fDecoder->errors.warnings > 0)
        wxLogWarning("TPictureJPEG::ReadData: %s has corrupt data (%s)", path, fDecoder->errors.message);
    Close();
    return true;
}

bool TPictureJPEG::Close()
{
    fDecoder.reset();
    return true;
}
