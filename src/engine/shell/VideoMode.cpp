// VideoMode: SDL 1.2 video modes and the renderer's viewport.
#include "engine/shell/VideoMode.h"

#include "platform/TDisplayWatch.h"
#include "render/gl/TRenderer.h"

#include <SDL.h>
#include <wx/log.h>

#include <cstdlib>

namespace {

Uint32 gVideoModeFlags = SDL_HWSURFACE | SDL_OPENGL;
SDL_Surface* gScreen = nullptr;
wxPoint gWindowSize(0, 0);
wxPoint gDrawingSize(0, 0);

wxString SdlErrorText()
{
    return wxString::FromUTF8(SDL_GetError());
}

// An OpenGL surface has no pixels of its own; only a surface that has them is filled.
void FillBlack(SDL_Surface* surface)
{
    if (surface->pixels || !(surface->flags & SDL_OPENGL))
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 0));
}

} // namespace

bool IsWindowSize(int width, int height)
{
    return width >= 1 && width <= kMaxWindowSide && height >= 1 && height <= kMaxWindowSide;
}

void SetVideoModeFlags(bool fullScreen)
{
    gVideoModeFlags = SDL_HWSURFACE | SDL_OPENGL;
    if (fullScreen)
        gVideoModeFlags |= SDL_FULLSCREEN;
}

bool SetVideoMode(int width, int height)
{
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    CenterWindow(width, height);
    gScreen = SDL_SetVideoMode(width, height, 32, gVideoModeFlags);
    if (!gScreen)
    {
        wxLogError("problem with SDL_SetVideoMode: %d x %d: %s", width, height, SdlErrorText());
        return false;
    }
    // From now on a broken connection to the display ends the main loop instead of the process.
    TDisplayWatch::Start();
    FillBlack(gScreen);
    gDrawingSize = wxPoint(width, height);
    gWindowSize = gDrawingSize;
    TRenderer* renderer = TRenderer::GetRenderer();
    if (!renderer || !renderer->Init(gDrawingSize))
    {
        wxLogError("problem with graphics->Init(size): ");
        wxLogError("%s", SdlErrorText());
        return false;
    }
    return ResizeVideoMode(width, height);
}

bool ResizeVideoMode(int width, int height)
{
    CenterWindow(width, height);
    gScreen = SDL_SetVideoMode(width, height, 32, gVideoModeFlags);
    if (!gScreen)
        return false;
    FillBlack(gScreen);
    gWindowSize = wxPoint(width, height);
    if (TRenderer* renderer = TRenderer::GetRenderer())
    {
        renderer->SetWindowSize(gWindowSize);
        renderer->SetViewport(gDrawingSize);
    }
    return true;
}

void CenterWindow(int, int)
{
    // SDL places a window it opens; asked before the mode is set, it centres it on the desktop.
    setenv("SDL_VIDEO_CENTERED", "center", 1);
}

wxPoint GetVideoWindowSize()
{
    return gWindowSize;
}

wxPoint GetVideoDrawingSize()
{
    return gDrawingSize;
}

SDL_Surface* GetScreenSurface()
{
    return gScreen;
}
