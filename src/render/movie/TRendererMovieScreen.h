// TRendererMovieScreen: the screen movies play on in the player: the renderer's video surface,
// presented by the renderer on the thread owning its OpenGL context, and the keys from SDL.
#pragma once

#include "render/movie/TMovieScreen.h"

class TRenderer;

class TRendererMovieScreen : public TMovieScreen
{
public:
    explicit TRendererMovieScreen(TRenderer& renderer);

    bool CreateVideoSurface(unsigned char*& bits, wxPoint& size, bool fit) override;
    void DrawVideoFrame() override;
    void DestroyVideoSurface() override;
    void ClearAndPresent() override;
    TInput PollInput() override;
    void RepostQuit() override;

private:
    TRenderer& fRenderer;
};
