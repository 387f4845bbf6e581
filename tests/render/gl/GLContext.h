// GLRendererTest: a fixture that makes an OpenGL context in an SDL window (once per test program,
// under Xvfb in CI; MakeGLWindow for other fixtures) and an OpenGL renderer on it with nearest
// filtering, and reads pixels back from the back buffer. A missing context fails the test; it is
// never skipped.
#pragma once

#include "render/gl/TRendererGL.h"

#include <GL/glew.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>

struct GLPixel
{
    int r, g, b;
    bool operator==(const GLPixel&) const = default;
    bool Near(const GLPixel& other, int tolerance) const
    {
        return std::abs(r - other.r) <= tolerance && std::abs(g - other.g) <= tolerance &&
               std::abs(b - other.b) <= tolerance;
    }
};

inline std::ostream& operator<<(std::ostream& out, const GLPixel& p)
{
    return out << "(" << p.r << "," << p.g << "," << p.b << ")";
}

// The window is made once and kept for the program's life (SDL 1.2 has one video surface), as
// large as the largest game a test runs: a renderer draws into its bottom-left corner, where the
// pixels are read back.
constexpr int kGLWindowWidth = 640;
constexpr int kGLWindowHeight = 480;

inline bool MakeGLWindow()
{
    static const bool made = [] {
        // Only X11 gives an OpenGL context; no fallback to a text-mode driver.
        setenv("SDL_VIDEODRIVER", "x11", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            return false;
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        return SDL_SetVideoMode(kGLWindowWidth, kGLWindowHeight, 32, SDL_OPENGL) != nullptr;
    }();
    return made;
}

// The pixel at (x, y) with y downwards in a viewport of that height.
inline GLPixel ReadGLPixel(int x, int y, int viewportHeight)
{
    uint8_t rgba[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(x, viewportHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}

class GLRendererTest : public ::testing::Test
{
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override
    {
        ASSERT_TRUE(MakeGLWindow()) << "no OpenGL context could be made: " << SDL_GetError()
                                    << " (run under xvfb-run with Mesa's llvmpipe)";
        // Presenting would leave the back buffer undefined; the tests read it instead.
        renderer = std::make_unique<TRendererGL>([this] { ++presented; });
        TRenderer::SetRenderer(renderer.get());
        renderer->SetTextureFilters(1, 1);
        ASSERT_TRUE(renderer->Init(wxPoint(kWidth, kHeight)));
        renderer->Clear();
    }

    void TearDown() override { renderer.reset(); }

    // The pixel at (x, y) with y downwards, as the renderer draws.
    static GLPixel PixelAt(int x, int y) { return ReadGLPixel(x, y, kHeight); }

    std::unique_ptr<TRendererGL> renderer;
    int presented = 0;
};
