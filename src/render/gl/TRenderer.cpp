// TRenderer: the library-independent part of the renderer: the process-wide renderer pointer, the
// picture cache, texture statistics, the texture-page view and the scene transitions.
#include "render/gl/TRenderer.h"

#include "data/model/TMessage.h"
#include "data/model/TMessageReceiver.h"
#include "data/files/TPerfTimer.h"
#include "data/files/TXMLReader.h"
#include "render/particles/TParticleSystem.h"
#include "render/picture/TTexture.h"
#include "render/picture/TTexturePage.h"
#include "render/gl/TTextureSprite.h"

#include <wx/string.h>

#include <algorithm>
#include <cstdint>
#include <new>

namespace
{
// The renderer returned by GetRenderer. Only SetRenderer sets it, and the destructor of the
// renderer it points to clears it.
TRenderer* gRenderer = nullptr;

// The iris mask is a 128x128 texture: pixels closer than 63 to the point (63,63) are transparent,
// and all the others are opaque.
constexpr int kIrisSize = 128;
constexpr int kIrisRadius = 63;

// The older sprite form names the pixel whose colour is the colour key: the picture part is
// loaded as pixels and read there.
bool ReadPictureColour(const TSprite& sprite, const wxPoint& at, int& colour)
{
    // The picture here is temporary, and only the part named by the cutting is loaded.
    TTextureSprite picture;
    const wxRect& cutting = sprite.GetCutting();
    if (!picture.Load(sprite.GetPath(), cutting.x, cutting.y, cutting.width, cutting.height,
                      TTextureSprite::eLoadPixels))
        return false;
    colour = picture.GetPixelColour(at, 1.0f);
    return true;
}

// How far a transition has got after t of d milliseconds; a transition of no length is over at once.
float Progress(int t, int d)
{
    // For example, 250 ms of 1000 gives 0.25. No clamping happens here, so callers clamp values
    // past 1 themselves.
    return d > 0 ? static_cast<float>(t) / static_cast<float>(d) : 1.0f;
}

// The reply is thrown away, and a null receiver is skipped.
void Send(TMessageReceiver* receiver, int code, int value)
{
    if (!receiver)
        return;
    TMessage request, reply;
    request.code = code;
    request.ints[0] = value;
    receiver->HandleMessage(request, reply);
}
} // namespace

TRenderer::TRenderer()
    : fMinificationFilter(0)
    , fMagnificationFilter(0)
    , fScreenWidth(0)
    , fScreenHeight(0)
    , fWindowSize(0, 0)
    , fChannelOrder(true)
    , fRowOrder(false)
{
    // Each renderer registers the colour reader; the destructor unregisters it once no renderer is
    // installed.
    TXMLReader::SetPixelColorSource(ReadPictureColour);
}

TRenderer::~TRenderer()
{
    TTexturePage::DeleteAllPages();
    // Only the installed renderer clears the global pointer and the device; destroying any other
    // renderer leaves both as they are.
    if (gRenderer == this) {
        gRenderer = nullptr;
        SetDevice(nullptr);
    }
    if (!gRenderer)
        TXMLReader::SetPixelColorSource(nullptr);
}

TRenderer* TRenderer::GetRenderer()
{
    return gRenderer;
}

void TRenderer::SetRenderer(TRenderer* renderer)
{
    gRenderer = renderer;
    SetDevice(renderer);
}

void TRenderer::ReleaseTexture(TTexture* texture)
{
    FreeTexturePieces(texture);
}

bool TRenderer::DeleteTexture(TTexture*& texture)
{
    delete texture;
    texture = nullptr;
    return true;
}

void TRenderer::SetTextureFilters(int minification, int magnification)
{
    fMinificationFilter = minification;
    fMagnificationFilter = magnification;
}

void TRenderer::GetPixelFormat(bool& channelOrder, bool& rowOrder) const
{
    channelOrder = fChannelOrder;
    rowOrder = fRowOrder;
}

void TRenderer::SetPixelFormat(bool channelOrder, bool rowOrder)
{
    fChannelOrder = channelOrder;
    fRowOrder = rowOrder;
}

void TRenderer::SetWindowSize(const wxPoint& size)
{
    fWindowSize = size;
}

wxPoint TRenderer::GetWindowSize() const
{
    // A window size is used only when both its sides are positive; otherwise the screen size
    // stands in for the window.
    if (fWindowSize.x > 0 && fWindowSize.y > 0)
        return fWindowSize;
    return wxPoint(fScreenWidth, fScreenHeight);
}

wxRect TRenderer::GrabRectOf(const wxRect& rect) const
{
    const wxPoint window = GetWindowSize();
    // Maps screen units to window pixels. With an 800x600 screen and a 1600x1200 window,
    // (10,20,100,50) becomes (20,40,200,100). The rect is returned unchanged when the sizes match
    // or the screen size is not yet set, which also avoids dividing by zero.
    if (fScreenWidth <= 0 || fScreenHeight <= 0 || (window.x == fScreenWidth && window.y == fScreenHeight))
        return rect;
    // The product is taken in 64 bits before dividing; the result is truncated toward zero.
    auto scale = [](int value, int to, int from) { return static_cast<int>(int64_t{value} * to / from); };
    return wxRect(scale(rect.x, window.x, fScreenWidth), scale(rect.y, window.y, fScreenHeight),
                  scale(rect.width, window.x, fScreenWidth), scale(rect.height, window.y, fScreenHeight));
}

void TRenderer::SetScreenSize(int width, int height)
{
    fScreenWidth = width;
    fScreenHeight = height;
}

void TRenderer::ReleasePageTextures()
{
    // The page records stay so they can be reused; only their textures are deleted and the
    // pointers nulled.
    for (const auto& page : TTexturePage::GetPages())
    {
        TPageTexture*& pageTexture = page->PageTexture();
        if (pageTexture)
            DeletePageTexture(pageTexture);
        pageTexture = nullptr;
    }
}

int TRenderer::GetTexturePageCount()
{
    return static_cast<int>(TTexturePage::GetPages().size());
}

int TRenderer::GetTextureByteSize(const TTexture* texture)
{
    return texture ? texture->GetByteSize() : 0;
}

void TRenderer::GetTextureStatistics(wxArrayString& lines)
{
    int usedPages = 0, unusedPages = 0, pages3 = 0, pages4 = 0;
    long long needed = 0, used = 0;
    for (const auto& page : TTexturePage::GetPages())
    {
        // Unused pages are counted, but they add nothing to the byte totals.
        if (!page->IsInUse())
        {
            ++unusedPages;
            continue;
        }
        ++usedPages;
        if (page->GetBytesPerTexel() == 3)
            ++pages3;
        else if (page->GetBytesPerTexel() == 4)
            ++pages4;
        // The size is taken in 64 bits: a 2048x2048 page at 4 bytes a texel is 16,777,216 bytes,
        // that is, 16384 KB.
        const long long size = static_cast<long long>(static_cast<int>(page->GetWidth())) *
                               static_cast<int>(page->GetHeight()) * page->GetBytesPerTexel();
        needed += size;
        // The used bytes are the fill ratio times the page size, truncated for each page.
        used += static_cast<long long>(page->GetFillRatio() * static_cast<double>(size));
    }
    // No page in use: 0 rather than a division of 0 by 0.
    const double ratio = needed > 0 ? static_cast<double>(used) / static_cast<double>(needed) * 100.0 : 0.0;
    lines.Add(wxString::Format("Total Number Of Used Textures: %d (Unused: %d)", usedPages, unusedPages));
    lines.Add(wxString::Format("Textures With 3 Byte/Texel: %d, Textures With 4 Byte/Texel: %d", pages3, pages4));
    lines.Add(wxString::Format("Total Needed Texture Size: %lld KB", needed >> 10));
    lines.Add(wxString::Format("Total Used Texture Size: %lld KB", used >> 10));
    // The ratio is truncated to whole percent: 73.7 gives 73.
    lines.Add(wxString::Format("Average Fill Ratio: %d %%", static_cast<int>(ratio)));
}

// This and the next few methods forward to the renderer's own picture cache. A picture from
// GetPicture carries one use, which the caller must end.
TTextureSprite* TRenderer::GetPicture(const TSprite& sprite)
{
    return fPictureCache.Get(sprite);
}

bool TRenderer::TrimPictureCache()
{
    return fPictureCache.Evict();
}

void TRenderer::RemovePicture(const wxString& path)
{
    fPictureCache.Remove(path);
}

void TRenderer::GetPictureCacheStatistics(wxArrayString& lines)
{
    fPictureCache.GetStatistics(lines);
}

void TRenderer::SetPictureCacheSize(int megabytes)
{
    fPictureCache.SetSize(megabytes);
}

void TRenderer::SetPictureCacheCheckFileTimes(bool check)
{
    fPictureCache.SetCheckFileTimes(check);
}

bool TRenderer::DrawParticleSystem(TParticleSystem& system)
{
    const auto& emitters = system.GetEmitters();
    const auto& textures = system.GetTextures();
    // The texture list is indexed alongside the emitters, so texture i belongs to emitter i.
    // Drawing stops at the first emitter that fails.
    for (size_t i = 0; i < emitters.size(); ++i)
        if (!DrawParticles(*emitters[i], textures[i]))
            return false;
    return true;
}

bool TRenderer::DrawTexturePage(int pageIndex, wxPoint& position, int frameColour, float frameAlpha, wxString& text)
{
    const TTexturePage* page = TTexturePage::GetPage(pageIndex);
    // For an unknown or unused page, nothing is drawn, and position and text are left untouched.
    if (!page || !page->IsInUse())
        return false;
    const int width = static_cast<int>(page->GetWidth());
    const int height = static_cast<int>(page->GetHeight());
    // This builds a one-piece texture that covers the whole page, so DrawTexture shows the page as
    // it is.
    TTexture whole;
    TTexturePiece piece;
    piece.source = TRect(0, 0, width, height);
    piece.place = TRect(0, 0, width, height);
    piece.pageIndex = pageIndex;
    whole.AddPiece(piece);

    // The frame is one pixel larger on each side and is filled before the page, so only its border
    // stays visible.
    FillRect(wxRect(position.x - 1, position.y - 1, width + 2, height + 2), frameColour, frameAlpha);
    DrawTexture(&whole, wxRect(0, 0, width, height), wxRect(position.x, position.y, width, height), 1.0f, -1);
    // position moves down by the page height, ready for the caller's text or the next page.
    position.y += height;

    const double ratio = page->GetFillRatio();
    // A 1024x1024 page at 3 bytes gives 3072 KB; at ratio 0.5 the text reads Ratio: 50%, Memory
    // Size: 1536/3072 KB, Byte/Texel: 3.
    const int sizeKB = static_cast<int>((int64_t{width} * page->GetBytesPerTexel() * height) >> 10);
    text = wxString::Format("Ratio: %d%%, Memory Size: %d/%d KB, Byte/Texel: %d", static_cast<int>(ratio * 100.0),
                            static_cast<int>(ratio * sizeKB), sizeKB, page->GetBytesPerTexel());
    return true;
}

void TRenderer::PlayFrame(const std::function<void()>& draw, bool slide, TMessageReceiver* frameReceiver,
                          TMessageReceiver* extraReceiver)
{
    // Each transition frame is made in this order: clear, draw, the interface message during
    // slides, fade step 0, then present.
    Clear();
    draw();
    if (slide)
        Send(extraReceiver, kMessageDrawInterfaces, 0);
    Send(frameReceiver, kMessageFadeStep, 0);
    Present();
}

void TRenderer::PlayTransition(int kind, int duration, TTexture* oldImage, TTexture* newImage,
                               TMessageReceiver* frameReceiver, TMessageReceiver* extraReceiver)
{
    // A negative duration becomes 0. Progress then returns 1, so each phase draws exactly one
    // frame showing the end state.
    duration = std::clamp(duration, 0, kMaxTransitionMs);
    const wxRect screen(0, 0, fScreenWidth, fScreenHeight);
    // Images are drawn from the screen rectangle after GrabRectOf has scaled it to window pixels.
    const wxRect grabbed = GrabRectOf(screen);
    auto drawImage = [&](TTexture* image, const wxRect& destination, float alpha) {
        if (image)
            DrawTexture(image, grabbed, destination, alpha, -1);
    };
    // fadeIn clamps at 1 and fadeOut at 0, because the last frame's time can pass the phase
    // length.
    auto fadeIn = [](int t, int d) { return std::min(Progress(t, d), 1.0f); };
    auto fadeOut = [](int t, int d) { return std::max(1.0f - Progress(t, d), 0.0f); };
    // The body runs at least once and again while the time read at its start is short of length,
    // so the last frame shows the transition's end state.
    auto phase = [&](int length, bool slide, const std::function<void(int)>& drawAt) {
        TPerfTimer timer;
        int t = 0;
        do
        {
            t = timer.GetElapsed();
            PlayFrame([&] { drawAt(t); }, slide, frameReceiver, extraReceiver);
        } while (t < length);
    };
    // The slide offset: 300 ms of 600 on an 800-wide screen gives 400.
    auto slideX = [&](int t) { return static_cast<int>(Progress(t, duration) * static_cast<float>(fScreenWidth)); };

    switch (kind)
    {
    case eFadeIn:
        phase(duration, false, [&](int t) { drawImage(newImage, screen, fadeIn(t, duration)); });
        break;
    case eFadeOut:
        phase(duration, false, [&](int t) { drawImage(oldImage, screen, fadeOut(t, duration)); });
        break;
    case eFadeInAndOut:
    {
        // Each half gets half the duration, so 1001 ms gives 500 ms each. The old image fades out
        // fully before the new one fades in.
        const int half = duration / 2;
        phase(half, false, [&](int t) { drawImage(oldImage, screen, fadeOut(t, half)); });
        phase(half, false, [&](int t) { drawImage(newImage, screen, fadeIn(t, half)); });
        break;
    }
    case eFadeToNew:
        // The new image is drawn opaque underneath, and the old one fades out on top of it.
        phase(duration, false, [&](int t) {
            drawImage(newImage, screen, 1.0f);
            drawImage(oldImage, screen, fadeOut(t, duration));
        });
        break;
    case eShiftLeft:
    case eShiftRight:
        phase(duration, true, [&](int t) {
            // For ShiftLeft, the old image moves left and the new one follows a screen width to
            // its right; ShiftRight mirrors this. At the end, the new image sits at x 0.
            const int oldX = kind == eShiftLeft ? -slideX(t) : slideX(t);
            const int newX = kind == eShiftLeft ? oldX + fScreenWidth : oldX - fScreenWidth;
            drawImage(oldImage, wxRect(oldX, 0, fScreenWidth, fScreenHeight), 1.0f);
            drawImage(newImage, wxRect(newX, 0, fScreenWidth, fScreenHeight), 1.0f);
        });
        break;
    case eTunnelEffect:
        // The iris draws its own frames and does not use extraReceiver.
        PlayIris(duration, oldImage, newImage, frameReceiver);
        break;
    default:
        break;
    }

    // Fade step 1 marks the end of the transition. Both images are then released whatever the
    // kind, including an unknown kind that drew nothing.
    Send(frameReceiver, kMessageFadeStep, 1);
    if (oldImage)
        ReleaseTexture(oldImage);
    if (newImage)
        ReleaseTexture(newImage);
}

void TRenderer::PlayIris(int duration, TTexture* oldImage, TTexture* newImage, TMessageReceiver* frameReceiver)
{
    // If the allocation fails, the iris is skipped without a frame, and PlayTransition still
    // releases the images.
    std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[kIrisSize * kIrisSize * 4]);
    if (!pixels)
        return;
    for (int row = 0; row < kIrisSize; ++row)
    {
        for (int column = 0; column < kIrisSize; ++column)
        {
            uint8_t* pixel = &pixels[(row * kIrisSize + column) * 4];
            const int dy = kIrisRadius - row, dx = kIrisRadius - column;
            pixel[0] = pixel[1] = pixel[2] = 0;
            // Opaque black outside the circle and clear inside. The centre pixel is at distance 0
            // and gets alpha 0; corner (0,0) has distance squared 7938, at least 3969, so it gets
            // 255.
            pixel[3] = dy * dy + dx * dx < kIrisRadius * kIrisRadius ? 0 : 255;
        }
    }
    TTexture* mask = nullptr;
    if (!CreateTexture(mask, pixels.get(), kIrisSize, kIrisSize, 4, kIrisSize * 4, false, true))
    {
        // A failed creation may still leave a texture handle, and it is deleted here.
        if (mask)
            DeleteTexture(mask);
        return;
    }

    // The square grows up to 1.2 times the screen width, which is 960 for a screen 800 wide.
    const float maxSize = static_cast<float>(fScreenWidth) * 1.2f;
    const wxPoint centre(fScreenWidth >> 1, fScreenHeight >> 1);
    // The first half of the duration closes in on the old image, and the second half opens out on
    // the new one.
    const int half = duration / 2;
    for (int irisPhase = 0; irisPhase < 2; ++irisPhase)
    {
        TTexture* image = irisPhase == 0 ? oldImage : newImage;
        TPerfTimer timer;
        int t = 0;
        do
        {
            t = timer.GetElapsed();
            const float progress = Progress(t, half) * maxSize;
            const float open = irisPhase == 0 ? maxSize - progress : progress;
            // size is half the square's side. Halfway through the closing phase on an 800-wide
            // screen, open is 960 − 480 = 480, so size is 240 and the centred square is 480 wide.
            const int size = static_cast<int>(std::clamp(open, 0.0f, maxSize)) >> 1;
            const wxRect square(centre.x - size, centre.y - size, 2 * size, 2 * size);
            // Only the image is clipped to the screen; the mask covers the whole square, even
            // where it overhangs the edges.
            wxRect clipped = square;
            if (clipped.x < 0)
                clipped.x = 0;
            if (clipped.GetRight() >= fScreenWidth)
                clipped.SetRight(fScreenWidth - 1);
            if (clipped.y < 0)
                clipped.y = 0;
            if (clipped.GetBottom() >= fScreenHeight)
                clipped.SetBottom(fScreenHeight - 1);
            PlayFrame(
                [&] {
                    if (image)
                        DrawTexture(image, GrabRectOf(clipped), clipped, 1.0f, -1);
                    DrawTexture(mask, wxRect(0, 0, kIrisSize, kIrisSize), square, 1.0f, -1);
                },
                false, frameReceiver, nullptr);
        } while (t < half);
    }
    // The mask is released only after both phases are done.
    ReleaseTexture(mask);
}
