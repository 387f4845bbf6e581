// A renderer without a drawing library for the tests: it records the page textures it is asked to
// make and delete, hands out distinct page-texture handles and can be told to refuse pages after a
// number of them, and records the drawing calls it receives.
#pragma once

#include "render/gl/TRenderer.h"
#include "render/picture/TTexture.h"
#include "render/picture/TTexturePage.h"

#include <wx/gdicmn.h>

#include <string>
#include <utility>
#include <vector>

// One recorded draw; for a fill the texture is null and both rectangles are the filled rectangle.
struct FakeDraw
{
    TTexture* texture;
    wxRect source;
    wxRect destination;
    float alpha;
    int colour;
};

class FakeRenderer : public TRenderer
{
public:
    // Constructing the fake makes it the renderer that TRenderer::SetRenderer installs.
    FakeRenderer() { SetRenderer(this); }
    // Releasing here, and not in the base destructor, lets the release still reach this class's
    // overrides and counters.
    ~FakeRenderer() override { ReleasePageTextures(); }

    // The pixel data is ignored; only the base class's LayoutTexture decides success, and a
    // texture it cannot lay out is deleted before returning false.
    bool CreateTexture(TTexture*& texture, const unsigned char*, int width, int height, int bytesPerPixel, int,
                       bool edgeBorders, bool ownPage) override
    {
        calls.push_back("CreateTexture " + std::to_string(width) + "x" + std::to_string(height));
        texture = new TTexture;
        if (LayoutTexture(width, height, bytesPerPixel, *texture, edgeBorders, ownPage))
            return true;
        DeleteTexture(texture);
        return false;
    }

    bool CreatePageTexture(int width, int height, int bytesPerTexel, TPageTexture*& pageTexture) override
    {
        calls.push_back("CreatePageTexture " + std::to_string(width) + "x" + std::to_string(height) + "x" +
                        std::to_string(bytesPerTexel));
        // Refused requests are still recorded; with pagesLeft at 2, two pages are granted and the
        // third is refused, while -1 never counts down.
        if (pagesLeft == 0)
            return false;
        if (pagesLeft > 0)
            --pagesLeft;
        // The handle is opaque to everything but its renderer: any distinct address serves.
        pageTexture = reinterpret_cast<TPageTexture*>(new char);
        ++livePages;
        return true;
    }

    void DeletePageTexture(TPageTexture*& pageTexture) override
    {
        calls.push_back("DeletePageTexture");
        // Frees the char made for the handle and nulls the caller's pointer; livePages returns to
        // 0 once every page is deleted.
        delete reinterpret_cast<char*>(pageTexture);
        pageTexture = nullptr;
        --livePages;
    }

    // The present function is ignored; only the screen size is kept.
    void SetTarget(TPresentFunction, const wxPoint& size) override { SetScreenSize(size.x, size.y); }
    // Init always succeeds and only sets the screen size.
    bool Init(const wxPoint& size) override
    {
        SetViewport(size);
        return true;
    }
    void SetClearColour(int) override {}
    void SetViewport(const wxPoint& size) override { SetScreenSize(size.x, size.y); }
    void Clear() override { calls.push_back("Clear"); }
    void Present() override { calls.push_back("Present"); }
    void DrawTexture(TTexture* texture, const wxRect& source, const wxRect& destination, float alpha,
                     const int& colour) override
    {
        calls.push_back("DrawTexture");
        draws.push_back({texture, source, destination, alpha, colour});
    }
    // Screen grabs always fail in the fake.
    bool GrabScreenToTexture(TTexture*&) override { return false; }
    void SetLineStyle(bool, bool, float, int, int) override {}
    void FillRect(const wxRect& rect, int colour, float alpha) override
    {
        calls.push_back("FillRect");
        // Fills are kept apart from draws, with no texture.
        fills.push_back({nullptr, rect, rect, alpha, colour});
    }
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
    bool DrawParticles(TParticleEmitter& emitter, TTexture* texture) override
    {
        calls.push_back("DrawParticles");
        particleDraws.push_back({&emitter, texture});
        // Every particle draw succeeds except one for the emitter named by failParticles.
        return &emitter != failParticles;
    }

    // Passes straight through to SetPixelFormat so a test can pick the channel and row order.
    void SetFormat(bool channelOrder, bool rowOrder) { SetPixelFormat(channelOrder, rowOrder); }
    void SetSize(int width, int height) { SetScreenSize(width, height); }

    std::vector<std::string> calls;
    std::vector<FakeDraw> draws;
    std::vector<FakeDraw> fills;
    std::vector<std::pair<const TParticleEmitter*, const TTexture*>> particleDraws;
    const TParticleEmitter* failParticles = nullptr; // the emitter whose drawing fails
    int pagesLeft = -1; // page textures still to grant; -1 without limit
    int livePages = 0;
};
