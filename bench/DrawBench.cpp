// Drawing a scene through the OpenGL renderer: a 1920 x 1080 background and 200 sprites with alpha
// and tint drawn as texture sprites, against the strongest simple way to draw the same textured
// quads: textures of the renderer's page size, one vertex array of every quad on a texture and
// one draw call for it. Before timing, both sides' frames are read back and must be the same
// pixels. The two sides take turns at going first in each round, so a change of load on the
// machine falls on both alike. Needs an OpenGL context (run under xvfb-run). The time of a frame
// of each and their ratio (goal: at most 1.3) are printed last, one "name: value" a line.
#include "BenchFixtures.h"
#include "TAlternatingRounds.h"
#include "TBenchFigures.h"

#include "render/picture/TPicturePNG.h"
#include "render/gl/TRendererGL.h"
#include "render/picture/TScrollView.h"
#include "render/picture/TTexture.h"
#include "render/picture/TTexturePage.h"
#include "render/gl/TTextureSprite.h"

#include <GL/glew.h>
#include <SDL/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace
{
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kSprites = 200;
constexpr int kSpriteSize = 64;
constexpr int kRounds = 60;

// The pixels of the two pictures: a smooth background, and a ball whose alpha falls off at its rim.
std::vector<uint8_t> BackgroundPixels()
{
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 3];
            p[0] = static_cast<uint8_t>(x / 8);
            p[1] = static_cast<uint8_t>(y / 5);
            p[2] = static_cast<uint8_t>((x + y) / 12);
        }
    return pixels;
}

std::vector<uint8_t> SpritePixels()
{
    std::vector<uint8_t> pixels(static_cast<size_t>(kSpriteSize) * kSpriteSize * 4);
    for (int y = 0; y < kSpriteSize; ++y)
        for (int x = 0; x < kSpriteSize; ++x)
        {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * kSpriteSize + static_cast<size_t>(x)) * 4];
            const double d = std::hypot(x - 31.5, y - 31.5);
            p[0] = p[1] = p[2] = 230;
            p[3] = static_cast<uint8_t>(std::clamp((32.0 - d) * 32.0, 0.0, 255.0));
        }
    return pixels;
}

wxPoint SpritePosition(int i)
{
    return wxPoint((i * 197) % (kWidth - kSpriteSize), (i * 131) % (kHeight - kSpriteSize));
}

int SpriteTint(int i)
{
    static const int kTints[] = {-1, 0x0000FF, 0x00FF00, 0xFF0000, 0x80FFFF};
    return kTints[i % 5];
}

float SpriteAlpha(int i)
{
    return 0.4f + 0.6f * static_cast<float>(i % 7) / 6.0f;
}

// The window, the renderer and the scene's pictures as files, made once.
struct TScene
{
    std::unique_ptr<TRendererGL> renderer;
    std::filesystem::path folder;
    bool ready = false;

    TScene()
    {
        renderer = OpenBenchWindow(kWidth, kHeight);
        if (!renderer)
            return;
        folder = MakeBenchFolder("brq-drawbench");
        if (folder.empty())
            return;
        ready = WritePicture("background.png", kWidth, kHeight, false, BackgroundPixels()) &&
                WritePicture("ball.png", kSpriteSize, kSpriteSize, true, SpritePixels());
    }
    ~TScene()
    {
        renderer.reset();
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }

    bool WritePicture(const char* name, int width, int height, bool alpha, const std::vector<uint8_t>& pixels)
    {
        TImage image;
        image.Adopt(std::make_unique<uint8_t[]>(pixels.size()), width, height, alpha, true, false);
        std::copy(pixels.begin(), pixels.end(), image.GetRow(0));
        TPicturePNG writer;
        return writer.Write(Path(name), image, width, height, alpha ? 4 : 3, alpha);
    }
    wxString Path(const char* name) const { return wxString((folder / name).string()); }
};

TScene& Scene()
{
    static TScene scene;
    return scene;
}

// The renderer's side: the background and the sprites as texture sprites, drawn through a view
// of the whole window. The balls are sprites without a cutting of one picture: they share one
// texture through the key cache.
struct TRendererSide
{
    TScrollView view;
    std::unique_ptr<TTextureSprite> background;
    std::vector<std::unique_ptr<TTextureSprite>> sprites;

    explicit TRendererSide(const TScene& scene)
    {
        view.Reset(kWidth, kHeight);
        background = std::make_unique<TTextureSprite>(TSprite(wxFileName(scene.Path("background.png"))), false, true);
        for (int i = 0; i < kSprites; ++i)
        {
            TSprite sprite{wxFileName(scene.Path("ball.png"))};
            sprite.SetPosition(SpritePosition(i));
            sprites.push_back(std::make_unique<TTextureSprite>(sprite, false, true));
        }
    }

    void Frame(TRendererGL& renderer)
    {
        renderer.Clear();
        view.MakeCurrent();
        background->Draw(1.0f, -1);
        for (int i = 0; i < kSprites; ++i)
            sprites[static_cast<size_t>(i)]->Draw(SpriteAlpha(i), SpriteTint(i));
        glFinish();
    }
};

// The raw side: its own textures of the renderer's page size, the background in page-sized tiles
// and the ball on a page of its own, each with one vertex array of all its quads, drawn with one
// call in the drawing state the renderer set up (flat camera, modulated texels, alpha blending).
struct TRawSide
{
    struct TVertex
    {
        GLfloat x, y;
        GLfloat s, t;
        GLubyte colour[4];
    };
    struct TPage
    {
        GLuint texture = 0;
        std::vector<TVertex> vertices;
    };
    std::vector<TPage> pages;

    TRawSide()
    {
        const auto backgroundPixels = BackgroundPixels();
        const GLubyte opaque[4] = {255, 255, 255, 255};
        glPixelStorei(GL_UNPACK_ROW_LENGTH, kWidth);
        for (int y = 0; y < kHeight; y += TTexturePage::kPageSize)
            for (int x = 0; x < kWidth; x += TTexturePage::kPageSize)
            {
                const int width = std::min(TTexturePage::kPageSize, kWidth - x);
                const int height = std::min(TTexturePage::kPageSize, kHeight - y);
                TPage& page = AddPage(GL_RGB);
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE,
                                &backgroundPixels[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 3]);
                AddQuad(page, wxRect(x, y, width, height), opaque);
            }
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);

        const auto spritePixels = SpritePixels();
        TPage& balls = AddPage(GL_RGBA);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kSpriteSize, kSpriteSize, GL_RGBA, GL_UNSIGNED_BYTE,
                        spritePixels.data());
        for (int i = 0; i < kSprites; ++i)
        {
            // The colour bytes as the renderer makes them of the tint and the alpha.
            const int tint = SpriteTint(i);
            const GLubyte colour[4] = {static_cast<GLubyte>(tint & 0xFF), static_cast<GLubyte>((tint >> 8) & 0xFF),
                                       static_cast<GLubyte>((tint >> 16) & 0xFF),
                                       static_cast<GLubyte>(SpriteAlpha(i) * 255.0f)};
            const wxPoint p = SpritePosition(i);
            AddQuad(balls, wxRect(p.x, p.y, kSpriteSize, kSpriteSize), colour);
        }
    }
    ~TRawSide()
    {
        for (const TPage& page : pages)
            glDeleteTextures(1, &page.texture);
    }
    TRawSide(const TRawSide&) = delete;
    TRawSide& operator=(const TRawSide&) = delete;

    // A page texture with the renderer's page parameters (linear filters, edges clamped), bound.
    TPage& AddPage(GLenum format)
    {
        TPage& page = pages.emplace_back();
        glGenTextures(1, &page.texture);
        glBindTexture(GL_TEXTURE_2D, page.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), TTexturePage::kPageSize, TTexturePage::kPageSize, 0,
                     format, GL_UNSIGNED_BYTE, nullptr);
        return page;
    }

    // The quad of a picture held at the page's top left corner, drawn at place.
    static void AddQuad(TPage& page, const wxRect& place, const GLubyte (&colour)[4])
    {
        const float size = static_cast<float>(TTexturePage::kPageSize);
        const float x0 = static_cast<float>(place.x), y0 = static_cast<float>(place.y);
        const float x1 = static_cast<float>(place.x + place.width), y1 = static_cast<float>(place.y + place.height);
        const float s1 = static_cast<float>(place.width) / size, t1 = static_cast<float>(place.height) / size;
        const auto vertex = [&](float x, float y, float s, float t) {
            page.vertices.push_back({x, y, s, t, {colour[0], colour[1], colour[2], colour[3]}});
        };
        vertex(x0, y0, 0, 0);
        vertex(x1, y0, s1, 0);
        vertex(x1, y1, s1, t1);
        vertex(x0, y1, 0, t1);
    }

    void Frame()
    {
        glClear(GL_COLOR_BUFFER_BIT);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        for (const TPage& page : pages)
        {
            glBindTexture(GL_TEXTURE_2D, page.texture);
            glVertexPointer(2, GL_FLOAT, sizeof(TVertex), &page.vertices[0].x);
            glTexCoordPointer(2, GL_FLOAT, sizeof(TVertex), &page.vertices[0].s);
            glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(TVertex), page.vertices[0].colour);
            glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(page.vertices.size()));
        }
        // The renderer draws with the current colour and no arrays.
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glFinish();
    }
};

// The frame left in the back buffer, as RGBA rows.
std::vector<uint8_t> ReadFrame()
{
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

template <typename TFrame>
double TimeFrame(TFrame&& frame)
{
    const auto start = std::chrono::steady_clock::now();
    frame();
    return MillisecondsSince(start);
}

void DrawBench(benchmark::State& state)
{
    TScene& scene = Scene();
    if (!scene.ready)
    {
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
        return;
    }
    TRendererSide renderer(scene);
    TRawSide raw;
    // The first frames load and upload the pictures; then both must have drawn the same.
    renderer.Frame(*scene.renderer);
    const std::vector<uint8_t> rendererPixels = ReadFrame();
    raw.Frame();
    if (ReadFrame() != rendererPixels)
    {
        state.SkipWithError("the raw quads do not draw the pixels of the renderer's frame");
        return;
    }

    TAlternatingRounds rounds;
    for (auto _ : state)
        rounds.Run([&] { return TimeFrame([&] { renderer.Frame(*scene.renderer); }); },
                   [&] { return TimeFrame([&] { raw.Frame(); }); });
    TBenchFigures& figures = TBenchFigures::Get();
    figures.Add("draw_scene_ms", rounds.GetFirstMeanMs());
    figures.Add("draw_raw_quads_ms", rounds.GetSecondMeanMs());
    figures.Add("draw_scene_to_raw_quads_ratio", rounds.GetRatio());
}
BENCHMARK(DrawBench)->Iterations(kRounds)->Unit(benchmark::kMillisecond);
} // namespace
