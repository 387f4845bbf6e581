// Picture decoding and texture packing: our PNG and JPEG readers against the libraries' bare
// decode of the same files at typical game sizes, both from the file to the pixels, and how close
// the page packer comes to the area bound. Each size's two decodes take turns at going first in
// rounds of one run, timed alike, so that what ran before falls on both; the files are written to
// a folder of the run's own. Every figure is printed last, one "name: value" a line.
#include "BenchFixtures.h"
#include "TAlternatingRounds.h"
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

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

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

// Writes the picture with our own PNG writer.
bool MakePng(const std::string& path, int width, int height, bool alpha)
{
    TImage image;
    image.SetCutting(wxRect(0, 0, width, height));
    if (!image.Allocate(alpha))
        return false;
    const TBytes samples = MakeSamples(width, height, alpha ? 4 : 3);
    std::copy(samples.begin(), samples.end(), image.GetRow(0));
    TPicturePNG writer;
    return writer.Write(path, image, width, height, image.GetBytesPerPixel(), alpha);
}

bool MakeJpeg(const std::string& path, int width, int height)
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
    const std::unique_ptr<unsigned char, decltype(&std::free)> bytes(buffer, &std::free);
    const std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file)
    {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    return std::fwrite(bytes.get(), 1, size, file.get()) == size && std::fflush(file.get()) == 0;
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

using TFile = std::unique_ptr<FILE, decltype(&std::fclose)>;

TFile OpenToRead(const std::string& path)
{
    TFile file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        std::fprintf(stderr, "cannot read %s: %s\n", path.c_str(), std::strerror(errno));
    return file;
}

// libpng alone, from the file to 8-bit RGB(A) rows.
bool BarePngDecode(const std::string& path)
{
    const TFile file = OpenToRead(path);
    if (!file)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    png_init_io(png, file.get());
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
    benchmark::DoNotOptimize(pixels.data());
    return true;
}

// libjpeg alone, from the file to RGB rows.
bool BareJpegDecode(const std::string& path)
{
    const TFile file = OpenToRead(path);
    if (!file)
        return false;
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file.get());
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
    benchmark::DoNotOptimize(pixels.data());
    return true;
}

struct TPictureKind
{
    const char* name; // the figures' names start with it
    const char* benchmark; // the name of its benchmark, Decode/<this>
    bool jpeg;
    int width, height;
    bool alpha;
    int decodesPerSide; // in a round, enough for a few milliseconds a side
};
const TPictureKind kPngBackground{"png_background_1920x1080", "png_background", false, 1920, 1080, false, 2};
const TPictureKind kPngSprite{"png_sprite_256x256", "png_sprite", false, 256, 256, true, 10};
const TPictureKind kJpegBackground{"jpeg_background_1920x1080", "jpeg_background", true, 1920, 1080, false, 4};
const TPictureKind kJpegSprite{"jpeg_sprite_256x256", "jpeg_sprite", true, 256, 256, false, 40};
constexpr int kRounds = 20;

// The run's own folder with a file of each kind, made once and removed at the end.
struct TPictureFiles
{
    std::filesystem::path folder;
    bool ready = false;

    TPictureFiles()
    {
        folder = MakeBenchFolder("brq-picturesbench");
        if (folder.empty())
        {
            std::fprintf(stderr, "cannot make a folder under /tmp: %s\n", std::strerror(errno));
            return;
        }
        ready = true;
        for (const TPictureKind* kind : {&kPngBackground, &kPngSprite, &kJpegBackground, &kJpegSprite})
        {
            const std::string path = PathOf(*kind);
            const bool made = kind->jpeg ? MakeJpeg(path, kind->width, kind->height)
                                         : MakePng(path, kind->width, kind->height, kind->alpha);
            ready = ready && made;
        }
    }
    ~TPictureFiles()
    {
        if (!folder.empty())
        {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }
    std::string PathOf(const TPictureKind& kind) const
    {
        return (folder / (std::string(kind.name) + (kind.jpeg ? ".jpg" : ".png"))).string();
    }
};

const TPictureFiles& Files()
{
    static const TPictureFiles files;
    return files;
}

bool DecodeOurs(const TPictureKind& kind, const std::string& path)
{
    if (kind.jpeg)
    {
        TPictureJPEG reader;
        return DecodeWithReader(reader, path, false);
    }
    TPicturePNG reader;
    return DecodeWithReader(reader, path, kind.alpha);
}

bool DecodeBare(const TPictureKind& kind, const std::string& path)
{
    return kind.jpeg ? BareJpegDecode(path) : BarePngDecode(path);
}

// Set in the environment of the process that times one kind of picture.
constexpr const char* kKindProcess = "BRQ_PICTURESBENCH_KIND";

// Ours against the bare decode of the same file, in alternating rounds: what the reader's layer costs.
void TimeKind(benchmark::State& state, const TPictureKind& kind)
{
    const TPictureFiles& files = Files();
    if (!files.ready)
    {
        state.SkipWithError("the pictures could not be written");
        return;
    }
    const std::string path = files.PathOf(kind);
    // One untimed decode of each first: the file is in the page cache and both sides have run.
    if (!DecodeOurs(kind, path) || !DecodeBare(kind, path))
    {
        state.SkipWithError("decode failed");
        return;
    }
    bool ok = true;
    double roundMs = 0;
    const auto side = [&](bool (*decode)(const TPictureKind&, const std::string&)) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kind.decodesPerSide; ++i)
            ok = decode(kind, path) && ok;
        const double ms = MillisecondsSince(start);
        roundMs += ms;
        return ms;
    };
    TAlternatingRounds rounds;
    for (auto _ : state)
    {
        roundMs = 0;
        rounds.Run([&] { return side(DecodeOurs); }, [&] { return side(DecodeBare); });
        state.SetIterationTime(roundMs / 1000);
    }
    if (!ok)
    {
        state.SkipWithError("decode failed");
        return;
    }
    TBenchFigures& figures = TBenchFigures::Get();
    const std::string name = kind.name;
    figures.Add(name + "_ours_ms", rounds.GetFirstMeanMs() / kind.decodesPerSide);
    figures.Add(name + "_bare_ms", rounds.GetSecondMeanMs() / kind.decodesPerSide);
    figures.Add(name + "_ratio", rounds.GetRatio());
}

// Runs this program again for the one kind and reads the figures it prints: "name: value" lines.
bool TimeKindInItsOwnProcess(const TPictureKind& kind, std::vector<std::pair<std::string, double>>& figures)
{
    int output[2];
    if (pipe(output) != 0)
    {
        std::fprintf(stderr, "cannot make a pipe: %s\n", std::strerror(errno));
        return false;
    }
    const std::string filter = std::string("--benchmark_filter=^Decode/") + kind.benchmark + "/";
    const pid_t child = fork();
    if (child < 0)
    {
        std::fprintf(stderr, "cannot start a process: %s\n", std::strerror(errno));
        close(output[0]);
        close(output[1]);
        return false;
    }
    if (child == 0)
    {
        // Its table and messages too: they are shown only when it fails.
        dup2(output[1], STDOUT_FILENO);
        dup2(output[1], STDERR_FILENO);
        close(output[0]);
        close(output[1]);
        setenv(kKindProcess, kind.benchmark, 1);
        execl("/proc/self/exe", "PicturesBench", filter.c_str(), static_cast<char*>(nullptr));
        std::fprintf(stderr, "cannot run /proc/self/exe: %s\n", std::strerror(errno));
        _exit(127);
    }
    close(output[1]);
    std::string text;
    char buffer[4096];
    ssize_t count = 0;
    while ((count = read(output[0], buffer, sizeof buffer)) > 0 || (count < 0 && errno == EINTR))
        if (count > 0)
            text.append(buffer, static_cast<size_t>(count));
    close(output[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        std::fprintf(stderr, "%s\ntiming %s in its own process failed\n", text.c_str(), kind.name);
        return false;
    }
    const std::string prefix = std::string(kind.name) + "_";
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        const size_t colon = line.find(": ");
        if (line.compare(0, prefix.size(), prefix) == 0 && colon != std::string::npos)
            figures.emplace_back(line.substr(0, colon), std::strtod(line.c_str() + colon + 2, nullptr));
        start = end + 1;
    }
    return figures.size() == 3;
}

// Each kind is timed in a process of its own, started afresh: the decoders' speed moves by a third
// with where their buffers land in the heap, and a heap shaped by the kinds timed before would
// decide the figure.
void Decode(benchmark::State& state, const TPictureKind& kind)
{
    if (std::getenv(kKindProcess) != nullptr)
    {
        TimeKind(state, kind);
        return;
    }
    std::vector<std::pair<std::string, double>> figures;
    if (!TimeKindInItsOwnProcess(kind, figures))
    {
        state.SkipWithError("the process timing the kind failed");
        return;
    }
    double roundMs = 0;
    for (const auto& [name, value] : figures)
    {
        TBenchFigures::Get().Add(name, value);
        if (name.size() > 3 && name.compare(name.size() - 3, 3, "_ms") == 0)
            roundMs += value * kind.decodesPerSide;
    }
    for (auto _ : state)
        state.SetIterationTime(roundMs / 1000);
}

BENCHMARK_CAPTURE(Decode, png_background, kPngBackground)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, png_sprite, kPngSprite)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, jpeg_background, kJpegBackground)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, jpeg_sprite, kJpegSprite)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);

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
