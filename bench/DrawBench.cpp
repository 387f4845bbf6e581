// Drawing a scene through the OpenGL renderer: a 1920 x 1080 background and 200 sprites with alpha
// and tint drawn as texture sprites, against the same quads drawn by a bare OpenGL loop that sets
// the same drawing state itself. Needs an OpenGL context (run under xvfb-run). The time of a frame
// of each and their ratio are printed last, one "name: value" a line.
#include "BenchFixtures.h"
#include "TBenchFigures.h"

#include "render/picture/TPicturePNG.h"
#include "render/gl/TRendererGL.h"
#include "render/picture/TScrollView.h"
#include "render/picture/TTexture.h"
#include "render/gl/TTextureSprite.h"

#include <GL/glew.h>
#include <SDL/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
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

void DrawScene(benchmark::State& state)
{
    TScene& scene = Scene();
    if (!scene.ready)
    {
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
        return;
    }
    TScrollView view;
    view.Reset(kWidth, kHeight);
    view.MakeCurrent();
    TTextureSprite background(TSprite(wxFileName(scene.Path("background.png"))), false, true);
    std::vector<std::unique_ptr<TTextureSprite>> sprites;
    for (int i = 0; i < kSprites; ++i)
    {
        TSprite sprite{wxFileName(scene.Path("ball.png"))};
        sprite.SetPosition(SpritePosition(i));
        sprites.push_back(std::make_unique<TTextureSprite>(sprite, false, true));
    }

    auto frame = [&] {
        scene.renderer->Clear();
        background.Draw(1.0f, -1);
        for (int i = 0; i < kSprites; ++i)
            sprites[static_cast<size_t>(i)]->Draw(SpriteAlpha(i), SpriteTint(i));
        glFinish();
    };
    frame(); // loads and uploads the pictures
    for (auto _ : state)
        frame();
}
BENCHMARK(DrawScene)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// The state the bare loop draws in, set here and not taken from what the renderer left behind:
// the renderer's flat camera of one unit a pixel, texturing on unit 0 with the colour modulating
// the texels, alpha blending, no depth test or lighting, unpadded rows for the RGB upload.
void SetRawDrawingState()
{
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, kHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (GLEW_ARB_multitexture)
        glActiveTextureARB(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glShadeModel(GL_FLAT);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
    glClearColor(0, 0, 0, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

// A texture with the renderer's page parameters: linear filters, edges clamped.
GLuint MakeRawTexture()
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// The same quads (the background in 256-texel tiles, one quad a sprite) from bare textures.
void DrawRawQuads(benchmark::State& state)
{
    TScene& scene = Scene();
    if (!scene.ready)
    {
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
        return;
    }
    SetRawDrawingState();
    // The background in 256-texel tiles of their own, as the pages hold it; the sprite in one texture.
    const auto backgroundPixels = BackgroundPixels();
    const auto spritePixels = SpritePixels();
    struct TTile
    {
        GLuint texture;
        int x, y, width, height;
    };
    std::vector<TTile> tiles;
    glPixelStorei(GL_UNPACK_ROW_LENGTH, kWidth);
    for (int y = 0; y < kHeight; y += 256)
        for (int x = 0; x < kWidth; x += 256)
        {
            TTile tile{MakeRawTexture(), x, y, std::min(256, kWidth - x), std::min(256, kHeight - y)};
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, tile.width, tile.height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                         &backgroundPixels[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 3]);
            tiles.push_back(tile);
        }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    const GLuint spriteTexture = MakeRawTexture();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSpriteSize, kSpriteSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 spritePixels.data());

    auto quad = [](float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1) {
        glTexCoord2f(s0, t0);
        glVertex2f(x0, y0);
        glTexCoord2f(s1, t0);
        glVertex2f(x1, y0);
        glTexCoord2f(s1, t1);
        glVertex2f(x1, y1);
        glTexCoord2f(s0, t1);
        glVertex2f(x0, y1);
    };
    auto frame = [&] {
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4ub(255, 255, 255, 255);
        for (const TTile& tile : tiles)
        {
            glBindTexture(GL_TEXTURE_2D, tile.texture);
            glBegin(GL_QUADS);
            quad(float(tile.x), float(tile.y), float(tile.x + tile.width), float(tile.y + tile.height), 0, 0, 1, 1);
            glEnd();
        }
        glBindTexture(GL_TEXTURE_2D, spriteTexture);
        for (int i = 0; i < kSprites; ++i)
        {
            const int tint = SpriteTint(i);
            glColor4ub(GLubyte(tint & 0xFF), GLubyte((tint >> 8) & 0xFF), GLubyte((tint >> 16) & 0xFF),
                       GLubyte(SpriteAlpha(i) * 255.0f));
            const wxPoint p = SpritePosition(i);
            glBegin(GL_QUADS);
            quad(float(p.x), float(p.y), float(p.x + kSpriteSize), float(p.y + kSpriteSize), 0, 0, 1, 1);
            glEnd();
        }
        glFinish();
    };
    frame();
    for (auto _ : state)
        frame();
    for (const TTile& tile : tiles)
        glDeleteTextures(1, &tile.texture);
    glDeleteTextures(1, &spriteTexture);
}
BENCHMARK(DrawRawQuads)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

[[maybe_unused]] const bool kDrawRatio =
    (TBenchFigures::Get().AddTimeRatio("draw_scene_to_raw_quads_ratio", "DrawScene", "DrawRawQuads"), true);
} // namespace
