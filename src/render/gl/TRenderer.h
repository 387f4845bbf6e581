// TRenderer: the abstract drawing interface reached through one process-wide renderer. The base
// holds what does not depend on the drawing library: the picture cache, texture filters, the pixel
// format that new images adopt, texture statistics, the texture-page view and the blocking scene
// transitions.
#pragma once

#include "data/files/TPointList.h"
#include "render/gl/TPictureCache.h"
#include "render/picture/TTextureDevice.h"

#include <wx/arrstr.h>
#include <wx/gdicmn.h>

#include <functional>

class TImage;
class TMessageReceiver;
class TPageTexture;
class TParticleEmitter;
class TParticleSystem;
class TSprite;
class TTexture;
class TTextureSprite;

class TRenderer : public TTextureDevice
{
public:
    // Shows a finished frame; the player passes the window library's buffer swap.
    using TPresentFunction = std::function<void()>;

    enum
    {
        eFadeIn = 1,
        eFadeOut = 2,
        eFadeInAndOut = 3,
        eFadeToNew = 4,
        eShiftLeft = 5,
        eShiftRight = 6,
        eTunnelEffect = 7,
    };
    // Longest transition a game may ask for.
    static constexpr int kMaxTransitionMs = 10000;

    TRenderer();
    TRenderer(const TRenderer&) = delete;
    TRenderer& operator=(const TRenderer&) = delete;
    // Deletes every texture-page record. Implementations give their page textures back first
    // (ReleasePageTextures), since this destructor can no longer reach theirs.
    ~TRenderer() override;

    // The renderer in use, or null; the application installs it at start-up.
    static TRenderer* GetRenderer();
    static void SetRenderer(TRenderer* renderer);

    // Presents through present (when set) and takes the screen size from the window's client size.
    virtual void SetTarget(TPresentFunction present, const wxPoint& clientSize) = 0;
    // One-time set-up once a drawing context is current; then SetViewport(size).
    virtual bool Init(const wxPoint& size) = 0;
    // colour 0x00BBGGRR.
    virtual void SetClearColour(int colour) = 0;
    // The drawing size: a 2-D projection of exactly that size, y downwards, over the whole window.
    virtual void SetViewport(const wxPoint& size) = 0;
    // The window's size in pixels when it differs from the drawing size (a doubled window): the
    // projection stays, the picture is scaled to the window, and grabs read the whole window.
    virtual void SetWindowSize(const wxPoint& size);
    virtual void Clear() = 0;
    virtual void Present() = 0;

    // Lays the picture out on pages and fills the pieces with its pixels. On failure the handle
    // may stay in texture without pieces; the caller deletes it (DeleteTexture).
    virtual bool CreateTexture(TTexture*& texture, const unsigned char* pixels, int width, int height,
                               int bytesPerPixel, int stride, bool edgeBorders, bool ownPage) = 0;
    // Gives the texture's places back to their pages and deletes it.
    void ReleaseTexture(TTexture* texture) override;
    // Deletes the handle only (its places stay taken) and nulls the pointer.
    virtual bool DeleteTexture(TTexture*& texture);
    // Draws source (texture pixels) into destination (screen pixels); colour -1 draws untinted.
    virtual void DrawTexture(TTexture* texture, const wxRect& source, const wxRect& destination, float alpha,
                             const int& colour) = 0;
    // The back buffer as a new texture (owned by the caller).
    virtual bool GrabScreenToTexture(TTexture*& texture) = 0;

    virtual void SetLineStyle(bool stipple, bool smooth, float width, int stippleFactor, int stipplePattern) = 0;
    virtual void FillRect(const wxRect& rect, int colour, float alpha) = 0;
    virtual void DrawRect(const wxRect& rect, int colour, float alpha) = 0;
    virtual void DrawLine(const wxPoint& from, const wxPoint& to, int colour, float alpha) = 0;
    // The dividing point of a point list ends one strip or loop and starts the next.
    virtual void DrawPolyline(const TPointList& points, int colour, float alpha) = 0;
    virtual void DrawPolygon(const TPointList& points, int colour, float alpha) = 0;

    // The back buffer kept as the renderer's screen image (savegame pictures).
    virtual TImage* GrabScreenToImage() = 0;
    virtual TImage* GetScreenImage() = 0;
    virtual void ClearScreenImage() = 0;

    // Draws the video surface's current frame over the whole screen and presents.
    virtual void DrawVideoFrame() = 0;
    // A surface for frames of size (in: the frame size; out: the side of the square surface, which
    // is the row length of bits). bits receives the surface's pixels, blue-green-red rows
    // bottom-up, owned by the renderer until DestroyVideoSurface. fit scales the frame to the
    // screen keeping its proportions; otherwise it is centred at its own size.
    virtual bool CreateVideoSurface(unsigned char*& bits, wxPoint& size, bool fit) = 0;
    virtual void DestroyVideoSurface() = 0;

    // Draws every emitter of the system with its texture, in list order; false (and the rest not
    // drawn) at the first emitter that cannot be drawn.
    virtual bool DrawParticleSystem(TParticleSystem& system);
    // Draws the live particles of one emitter, untextured without a texture; true when there are
    // none. False when the emitter's kind of particle cannot be drawn here.
    virtual bool DrawParticles(TParticleEmitter& emitter, TTexture* texture) = 0;

    // The decoded picture of the sprite's path with one use added (give it back with
    // TTextureSprite::SetUnused); null when it cannot be loaded.
    TTextureSprite* GetPicture(const TSprite& sprite);
    bool TrimPictureCache();
    void RemovePicture(const wxString& path);
    void GetPictureCacheStatistics(wxArrayString& lines);
    void SetPictureCacheSize(int megabytes);
    void SetPictureCacheCheckFileTimes(bool check);
    TPictureCache& GetPictureCache() { return fPictureCache; }

    // 0 linear, anything else nearest; page textures made afterwards use them.
    void SetTextureFilters(int minification, int magnification);
    int GetMinificationFilter() const { return fMinificationFilter; }
    int GetMagnificationFilter() const { return fMagnificationFilter; }
    // channelOrder: true red-green-blue, false blue-green-red; rowOrder: true bottom-up rows.
    void GetPixelFormat(bool& channelOrder, bool& rowOrder) const override;
    int GetScreenWidth() const { return fScreenWidth; }
    int GetScreenHeight() const { return fScreenHeight; }
    // The window's size: the drawing size unless SetWindowSize gave another.
    wxPoint GetWindowSize() const;

    static int GetTexturePageCount();
    static int GetTextureByteSize(const TTexture* texture);
    // Appends the five lines of the texture-page statistics.
    static void GetTextureStatistics(wxArrayString& lines);
    // Debug view: draws the page in use at position inside a frame, moves position below it and
    // describes the page in text. False (nothing touched) for a bad index or an unused page.
    bool DrawTexturePage(int pageIndex, wxPoint& position, int frameColour, float frameAlpha, wxString& text);

    // Plays a scene transition of kind 1..7 and returns when it has ended; the duration is clamped
    // to 0..kMaxTransitionMs. Every frame sends the fade step (4104) to frameReceiver, slides also
    // the draw-interfaces request (8193) to extraReceiver; a last 4104 finishes the fades. Takes
    // ownership of both images; a missing image is not drawn.
    void PlayTransition(int kind, int duration, TTexture* oldImage, TTexture* newImage,
                        TMessageReceiver* frameReceiver, TMessageReceiver* extraReceiver);

protected:
    void SetPixelFormat(bool channelOrder, bool rowOrder);
    void SetScreenSize(int width, int height);
    // Deletes the page texture of every page in use, leaving the records unused.
    void ReleasePageTextures();

private:
    // The part of a screen grab (window pixels) under a rectangle of drawing pixels.
    wxRect GrabRectOf(const wxRect& rect) const;
    void PlayIris(int duration, TTexture* oldImage, TTexture* newImage, TMessageReceiver* frameReceiver);
    // One transition frame: clear, draw, the messages of the frame, present.
    void PlayFrame(const std::function<void()>& draw, bool slide, TMessageReceiver* frameReceiver,
                   TMessageReceiver* extraReceiver);

    TPictureCache fPictureCache;
    int fMinificationFilter;
    int fMagnificationFilter;
    int fScreenWidth;
    int fScreenHeight;
    wxPoint fWindowSize;
    bool fChannelOrder;
    bool fRowOrder;
};
