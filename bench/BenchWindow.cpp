/*
 * Opens the SDL window, installs its OpenGL renderer through TRenderer, and makes a unique /tmp
 * folder for the files that drawing benchmarks write.
 */
#include "BenchWindow.h"

#include <SDL/SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

std::unique_ptr<TRendererGL> OpenBenchWindow(int width, int height)
{
    setenv("SDL_VIDEODRIVER", "x11", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return nullptr;
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (!SDL_SetVideoMode(width, height, 32, SDL_OPENGL))
        return nullptr;
    auto renderer = std::make_unique<TRendererGL>([] { SDL_GL_SwapBuffers(); });
    TRenderer::SetRenderer(renderer.get());
    if (!renderer->Init(wxPoint(width, height))) {
        TRenderer::SetRenderer(nullptr);
        // Uninstalling before the renderer is destroyed on return keeps TRenderer from holding a
        // freed renderer.
        return nullptr;
    }
    return renderer;
}

std::filesystem::path MakeBenchFolder(const char* stem)
{
    std::string pattern = std::string("/tmp/") + stem + "-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data()))
        return {};
    // On failure, mkdtemp's empty path tells callers that no folder exists.
    return std::filesystem::path(name.data());
}
