// Picture decoding and texture packing: our PNG and JPEG readers against the libraries' bare
// decode of the same files at typical game sizes, both from the file to the pixels, and how close
// the page packer comes to the area bound. Every figure is printed last, one "name: value" a line.
#include "TBenchFigures.h"

#include "data/files/TDataFile.h"
#include "render/picture/TImage.h"
#include "render/picture/TPictureJPEG.h"
#include "render/picture/TPicturePNG.h"
#include "render/gl/TRenderer.h"
#include "render/picture/TTexture.h"
#include "render/picture/TTexturePage.h"

#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>
#include <wx/filename.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace
{
using TBytes = std::vector<unsigned char>;

// A photo-like picture: smooth gradients with a little noise, so that it compresses as game art does.
TBytes MakeSamples(int width, int height, int channels)
{
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> noise(-6, 6);
    TBytes samples(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels));
    size_t i = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
            {
                const double wave = std::sin(x * 0.01 * (c + 1)) * 60 + std::cos(y * 0.013 * (c + 2)) * 60;
                const int alpha = (x * 7 + y * 3) % 256;
                const int value = c == 3 ? alpha : 128 + static_cast<int>(wave) + noise(random);
                samples[i++] = static_cast<unsigned char>(std::clamp(value, 0, 255));
            }
    return samples;
}

std::string TempPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("brq-bench-" + name)).string();
}

// Writes the picture with our own PNG writer and returns the file's path.
std::string MakePng(int width, int height, bool alpha)
{
    const std::string path = TempPath("picture-" + std::to_string(width) + "x" + std::to_string(height) + ".png");
    TImage image;
    image.SetCutting(wxRect(0, 0, width, height));
    image.Allocate(alpha);
    const TBytes samples = MakeSamples(width, height, alpha ? 4 : 3);
    std::copy(samples.begin(), samples.end(), image.GetRow(0));
    TPicturePNG writer;
    writer.Write(path, image, width, height, image.GetBytesPerPixel(), alpha);
    return path;
}

std::string MakeJpeg(int width, int height)
{
    const TBytes samples = MakeSamples(width, height, 3);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + info.next_scanline * static_cast<size_t>(width) * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const std::string path = TempPath("picture-" + std::to_string(width) + "x" + std::to_string(height) + ".jpg");
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(buffer, 1, size, file);
    std::fclose(file);
    std::free(buffer);
    return path;
}

// Our reader as the loader drives it: open the file, read the header, allocate, decode.
bool DecodeWithReader(TPicture& reader, const std::string& path, bool alpha)
{
    TDataFile file;
    int width = 0, height = 0;
    if (!file.OpenRead(wxFileName(path)) || !reader.ReadHeader(file, width, height))
        return false;
    TImage image;
    image.SetCutting(wxRect(0, 0, width, height));
    const bool ok = image.Allocate(alpha) && reader.ReadData(file, image);
    reader.Close();
    benchmark::DoNotOptimize(image.GetRow(0));
    return ok;
}

// libpng alone, from the file to 8-bit RGB(A) rows.
void BarePngDecode(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_read_info(png, info);
    png_set_expand(png);
    png_read_update_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    TBytes pixels(rowBytes * height);
    for (png_uint_32 y = 0; y < height; ++y)
        png_read_row(png, pixels.data() + y * rowBytes, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    benchmark::DoNotOptimize(pixels.data());
}

// libjpeg alone, from the file to RGB rows.
void BareJpegDecode(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    const size_t rowBytes = static_cast<size_t>(info.output_width) * static_cast<size_t>(info.output_components);
    TBytes pixels(rowBytes * info.output_height);
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = pixels.data() + info.output_scanline * rowBytes;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    benchmark::DoNotOptimize(pixels.data());
}

struct TPictureSize
{
    const char* name;
    int width, height;
    bool alpha;
};
const TPictureSize kBackground{"background_1920x1080", 1920, 1080, false};
const TPictureSize kSprite{"sprite_256x256", 256, 256, true};

void PngOurs(benchmark::State& state, const TPictureSize& size)
{
    const std::string path = MakePng(size.width, size.height, size.alpha);
    for (auto _ : state)
    {
        TPicturePNG reader;
        if (!DecodeWithReader(reader, path, size.alpha))
            state.SkipWithError("decode failed");
    }
    std::filesystem::remove(path);
}

void PngBare(benchmark::State& state, const TPictureSize& size)
{
    const std::string path = MakePng(size.width, size.height, size.alpha);
    for (auto _ : state)
        BarePngDecode(path);
    std::filesystem::remove(path);
}

void JpegOurs(benchmark::State& state, const TPictureSize& size)
{
    const std::string path = MakeJpeg(size.width, size.height);
    for (auto _ : state)
    {
        TPictureJPEG reader;
        if (!DecodeWithReader(reader, path, false))
            state.SkipWithError("decode failed");
    }
    std::filesystem::remove(path);
}

void JpegBare(benchmark::State& state, const TPictureSize& size)
{
    const std::string path = MakeJpeg(size.width, size.height);
    for (auto _ : state)
        BareJpegDecode(path);
    std::filesystem::remove(path);
}

BENCHMARK_CAPTURE(PngOurs, background, kBackground)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PngBare, background, kBackground)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PngOurs, sprite, kSprite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PngBare, sprite, kSprite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(JpegOurs, background, kBackground)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(JpegBare, background, kBackground)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(JpegOurs, sprite, kSprite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(JpegBare, sprite, kSprite)->Unit(benchmark::kMillisecond);

// Ours against the bare decode of the same file: what the reader's layer costs.
[[maybe_unused]] const bool kDecodeRatios = [] {
    TBenchFigures& figures = TBenchFigures::Get();
    figures.AddTimeRatio("png_background_1920x1080_ratio", "PngOurs_background", "PngBare_background");
    figures.AddTimeRatio("png_sprite_256x256_ratio", "PngOurs_sprite", "PngBare_sprite");
    figures.AddTimeRatio("jpeg_background_1920x1080_ratio", "JpegOurs_background", "JpegBare_background");
    figures.AddTimeRatio("jpeg_sprite_256x256_ratio", "JpegOurs_sprite", "JpegBare_sprite");
    return true;
}();

// A renderer that only counts page textures: the packer's bookkeeping without a drawing library.
class TCountingRenderer : public TRenderer
{
public:
    TCountingRenderer() { SetRenderer(this); }
    ~TCountingRenderer() override { ReleasePageTextures(); }
    bool CreateTexture(TTexture*& texture, const unsigned char*, int width, int height, int bytesPerPixel, int,
                       bool edgeBorders, bool ownPage) override
    {
        texture = new TTexture;
        if (LayoutTexture(width, height, bytesPerPixel, *texture, edgeBorders, ownPage))
            return true;
        DeleteTexture(texture);
        return false;
    }
    bool CreatePageTexture(int, int, int, TPageTexture*& pageTexture) override
    {
        pageTexture = reinterpret_cast<TPageTexture*>(&fPageTextureTag);
        return true;
    }
    void DeletePageTexture(TPageTexture*& pageTexture) override { pageTexture = nullptr; }

    // Nothing is drawn while packing.
    void SetTarget(TPresentFunction, const wxPoint&) override {}
    bool Init(const wxPoint&) override { return true; }
    void SetClearColour(int) override {}
    void SetViewport(const wxPoint&) override {}
    void Clear() override {}
    void Present() override {}
    void DrawTexture(TTexture*, const wxRect&, const wxRect&, float, const int&) override {}
    bool GrabScreenToTexture(TTexture*&) override { return false; }
    void SetLineStyle(bool, bool, float, int, int) override {}
    void FillRect(const wxRect&, int, float) override {}
    void DrawRect(const wxRect&, int, float) override {}
    void DrawLine(const wxPoint&, const wxPoint&, int, float) override {}
    void DrawPolyline(const TPointList&, int, float) override {}
    void DrawPolygon(const TPointList&, int, float) override {}
    TImage* GrabScreenToImage() override { return nullptr; }
    TImage* GetScreenImage() override { return nullptr; }
    void ClearScreenImage() override {}
    void DrawVideoFrame() override {}
    bool CreateVideoSurface(unsigned char*&, wxPoint&, bool) override { return false; }
    void DestroyVideoSurface() override {}
    bool DrawParticles(TParticleEmitter&, TTexture*) override { return true; }

private:
    char fPageTextureTag = 0;
};

// Packs a few thousand sprite rectangles of mixed sizes with edge borders, as a scene's frames are.
void PackSprites(benchmark::State& state)
{
    constexpr int kSprites = 3000;
    std::mt19937 random(99);
    std::uniform_int_distribution<int> small(8, 64);
    std::uniform_int_distribution<int> large(32, 254);
    std::vector<std::pair<int, int>> sizes;
    for (int i = 0; i < kSprites; ++i)
        sizes.emplace_back(i % 4 == 0 ? large(random) : small(random), i % 4 == 0 ? large(random) : small(random));

    double pagesUsed = 0, lowerBound = 0;
    for (auto _ : state)
    {
        TCountingRenderer renderer;
        std::vector<TTexture*> textures;
        int64_t area = 0;
        for (const auto& [width, height] : sizes)
        {
            TTexture* texture = nullptr;
            renderer.CreateTexture(texture, nullptr, width, height, 4, width * 4, true, false);
            for (const TTexturePiece& piece : texture->GetPieces())
                area += int64_t{piece.place.GetWidth()} * piece.place.GetHeight();
            textures.push_back(texture);
        }
        pagesUsed = TRenderer::GetTexturePageCount();
        const int64_t pageArea = int64_t{TTexturePage::kPageSize} * TTexturePage::kPageSize;
        lowerBound = static_cast<double>((area + pageArea - 1) / pageArea);
        for (TTexture* texture : textures)
            renderer.ReleaseTexture(texture);
    }
    TBenchFigures::Get().Add("packing_pages_used", pagesUsed);
    TBenchFigures::Get().Add("packing_pages_lower_bound", lowerBound);
    TBenchFigures::Get().Add("packing_pages_ratio", pagesUsed / lowerBound);
}
BENCHMARK(PackSprites)->Unit(benchmark::kMillisecond);
} // namespace
