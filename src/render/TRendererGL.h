// TRendererGL: the renderer on OpenGL 1.x with extensions through GLEW. Draws the frame as a flat
// 2-D scene with y downwards and one unit a pixel; texture pages are assembled in a ring of staging
// buffers and uploaded just before they are drawn. Also grabs the back buffer and shows video
// frames from a pixel buffer it owns.
#pragma once

#include "render/TRenderer.h"
#include "render/TTextureSprite.h"

#include <memory>
#include <vector>

struct TStagingBuffer;

class TRendererGL : public TRenderer
{
public:
    static constexpr int kRingSize = 20;

    // swap presents the frame when no other target is set (the player passes SDL_GL_SwapBuffers).
    explicit TRendererGL(TPresentFunction swap);
    // Needs the drawing context still current: the page textures are deleted here.
    ~TRendererGL() override;

    void SetTarget(TPresentFunction present, const wxPoint& clientSize) override;
    bool Init(const wxPoint& size) override;
    void SetClearColour(int colour) override;
    void SetViewport(const wxPoint& size) override;
    void Clear() override;
    void Present() override;

    bool CreateTexture(TTexture*& texture, const unsigned char* pixels, int width, int height, int bytesPerPixel,
                       int stride, bool edgeBorders, bool ownPage) override;
    void DrawTexture(TTexture* texture, const wxRect& source, const wxRect& destination, float alpha,
                     const int& colour) override;
    bool CreatePageTexture(int width, int height, int bytesPerTexel, TPageTexture*& pageTexture) override;
    void DeletePageTexture(TPageTexture*& pageTexture) override;
    bool GrabScreenToTexture(TTexture*& texture) override;

    void SetLineStyle(bool stipple, bool smooth, float width, int stippleFactor, int stipplePattern) override;
    void FillRect(const wxRect& rect, int colour, float alpha) override;
    void DrawRect(const wxRect& rect, int colour, float alpha) override;
    void DrawLine(const wxPoint& from, const wxPoint& to, int colour, float alpha) override;
    void DrawPolyline(const TPointList& points, int colour, float alpha) override;
    void DrawPolygon(const TPointList& points, int colour, float alpha) override;

    TImage* GrabScreenToImage() override;
    TImage* GetScreenImage() override;
    void ClearScreenImage() override;

    void DrawVideoFrame() override;
    bool CreateVideoSurface(unsigned char*& bits, wxPoint& size, bool fit) override;
    void DestroyVideoSurface() override;

    int GetMaxTextureSize() const { return fMaxTextureSize; }

private:
    struct TVideoSurface;

    // Uploads the buffer's pixels as the whole image of its page texture.
    void Flush(TStagingBuffer& buffer);
    // The staging buffer that collects new pieces of the page; readBack tells whether the page's
    // uploaded pixels must be fetched into it first.
    TStagingBuffer& StagingBufferFor(TPageTexture& page, bool& readBack);
    // Strips (or loops) through the points, a new one after each dividing point.
    void DrawLineRuns(const TPointList& points, unsigned mode, int colour, float alpha);

    TPresentFunction fSwap;
    std::unique_ptr<TStagingBuffer[]> fRing;
    std::unique_ptr<TStagingBuffer> fSpare;
    int fRingIndex;
    TPresentFunction fTargetPresent;
    int fMaxTextureSize;
    TTextureSprite fScreenImage;
    float fClearRed;
    float fClearGreen;
    float fClearBlue;
    std::unique_ptr<TVideoSurface> fVideo;
};
