// TRendererMovieScreen: forwards to the renderer and to SDL's event queue.
#include "render/movie/TRendererMovieScreen.h"

#include "platform/TSdlEvents.h"
#include "render/gl/TRenderer.h"

// Keeps a reference, so the renderer must outlive this screen.
TRendererMovieScreen::TRendererMovieScreen(TRenderer& renderer)
    : fRenderer(renderer)
{
}

bool TRendererMovieScreen::CreateVideoSurface(unsigned char*& bits, wxPoint& size, bool fit)
{
    return fRenderer.CreateVideoSurface(bits, size, fit);
}

void TRendererMovieScreen::DrawVideoFrame()
{
    fRenderer.DrawVideoFrame();
}

void TRendererMovieScreen::DestroyVideoSurface()
{
    fRenderer.DestroyVideoSurface();
}

void TRendererMovieScreen::ClearAndPresent()
{
    // Present shows what Clear left, so the order matters: presenting first would show the
    // previous frame.
    fRenderer.Clear();
    fRenderer.Present();
}

TMovieScreen::TInput TRendererMovieScreen::PollInput()
{
    TInput input;
    // Both flags start false from TInput's initializers, so a flag TakeMovieKeys does not set
    // stays false.
    TSdlEvents::TakeMovieKeys(input.escape, input.quit);
    return input;
}

void TRendererMovieScreen::RepostQuit()
{
    // Puts a quit request back on SDL's queue, where the main loop reads it after the movie.
    TSdlEvents::PostQuit();
}
