// TRendererGL: the renderer on OpenGL 1.x with extensions through GLEW. Draws the frame as a flat
// 2-D scene with y downwards and one unit a pixel; texture pages are assembled in a ring of staging
// buffers and uploaded just before they are drawn. Also grabs the back buffer and shows video
// frames from a pixel buffer it owns.
#pragma once

#include "render/particles/TParticleSystem.h"
#include "render/particles/TParticleVertexArray.h"
#include "render/gl/TRenderer.h"
#include "render/gl/TTextureSprite.h"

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
    void SetWindowSize(const wxPoint& size) override;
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

    // Particle drawing (TRendererGLParticles.cpp).
    enum
    {
        eNoProjection = 0,       // no camera recorded
        eFlatProjection = 1,     // the frame's 2-D camera
        eParticleProjection = 2, // the particles' perspective camera
    };
    bool DrawParticleSystem(TParticleSystem& system) override;
    bool DrawParticles(TParticleEmitter& emitter, TTexture* texture) override;
    // Loads the camera of the mode and records it; an unknown mode changes nothing.
    void SetProjection(int mode);
    int GetProjectionMode() const { return fProjectionMode; }

private:
    struct TVideoSurface;

    // Uploads the buffer's pixels as the whole image of its page texture.
    void Flush(TStagingBuffer& buffer);
    // The staging buffer that collects new pieces of the page; readBack tells whether the page's
    // uploaded pixels must be fetched into it first.
    TStagingBuffer& StagingBufferFor(TPageTexture& page, bool& readBack);
    // Strips (or loops) through the points, a new one after each dividing point.
    void DrawLineRuns(const TPointList& points, unsigned mode, int colour, float alpha);
    // Uploads the page's staging buffer when it holds newer pixels, then binds the page texture.
    void BindPageTexture(TPageTexture& page);
    // Texture, texture environment and blending for one emitter; false when it needs the
    // multitexture extension and there is none.
    bool SetupParticleState(const TParticleEmitter& emitter, TTexture* texture, bool& textured);
    // Back to the frame's blending and texturing.
    void RestoreParticleState();
    void DrawParticleVertices(TParticleEmitter& emitter, const TTexture* texture, bool textured);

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
    int fProjectionMode = eNoProjection;
    // The camera of the particle system being drawn; emitters drawn on their own use the default.
    TVector3 fParticleCamera{0, 0, TParticleSystem::kDefaultCameraZ};
    float fParticleZoom = TParticleSystem::kDefaultCameraZoom;
    // Kept between emitters and frames, so that drawing particles does not allocate.
    TParticleVertexArray fParticleVertices;
};
