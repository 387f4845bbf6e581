// TTextureSprite: loading through the picture cache and the texture key cache, placement in the
// current view, drawing, hit tests and PNG writing.
#include "render/gl/TTextureSprite.h"

#include "data/files/TComposedFileRegistry.h"
#include "data/files/TDataFile.h"
#include "render/picture/TPictureGIF.h"
#include "render/picture/TPictureJPEG.h"
#include "render/picture/TPicturePCX.h"
#include "render/picture/TPicturePNG.h"
#include "render/gl/TRenderer.h"
#include "render/picture/TScrollView.h"
#include "render/picture/TTexture.h"

#include <wx/hashmap.h>
#include <wx/log.h>

#include <algorithm>
#include <unordered_map>

namespace
{
using TTextureKeyCache = std::unordered_map<wxString, TTexture*, wxStringHash, wxStringEqual>;

// Maps each load key to a live texture. The cache takes no reference of its own: a sprite adds one
// on a hit, and ReleaseTexture removes the entry when the count falls to zero.
TTextureKeyCache& KeyCache()
{
    static TTextureKeyCache cache;
    return cache;
}

// A length in screen pixels back in picture pixels through the scale percent.
int Unscale(int64_t length, int scale)
{
    // The scale is a percent and must be positive, which callers check first. At 200, 10 screen
    // pixels are 5 picture pixels.
    return static_cast<int>(length * 100 / scale);
}

// Positions come from game data: sums are formed in 64 bits and kept well inside int, so the
// clipping that follows cannot overflow.
int ClampCoordinate(int64_t value)
{
    // With 2^29, a coordinate plus a clamped width stays within 2^30, well inside int.
    constexpr int64_t kLimit = int64_t{1} << 29;
    return static_cast<int>(std::clamp(value, -kLimit, kLimit));
}

// The whole picture part a texture holds: its pieces cover it from (0, 0).
wxRect ExtentOf(const TTexture& texture)
{
    int width = 0, height = 0;
    for (const TTexturePiece& piece : texture.GetPieces())
    {
        width = std::max(width, piece.source.GetRight());
        height = std::max(height, piece.source.GetBottom());
    }
    return wxRect(0, 0, width, height);
}
} // namespace

TTextureSprite::TTextureSprite()
    : fTexture(nullptr)
    , fLoadFailed(false)
    , fScreenRect(0, 0, 0, 0)
    , fMakeHitMask(false)
    , fEdgeBorders(false)
    , fScrollFactorX(0)
    , fScrollFactorY(0)
    , fUseCount(0)
{
}

TTextureSprite::TTextureSprite(const TSprite& sprite, bool makeHitMask, bool edgeBorders)
    : TTextureSprite()
{
    // The flags are set before Assign because MakeKey and CreateTexture read them when the sprite
    // loads.
    fMakeHitMask = makeHitMask;
    fEdgeBorders = edgeBorders;
    Assign(sprite);
}

TTextureSprite::~TTextureSprite()
{
    Release();
}

TTextureSprite& TTextureSprite::Assign(const TSprite& other)
{
    // Assigning the same sprite again keeps the loaded texture; any other sprite drops the texture
    // and pixels first.
    if (static_cast<const TSprite&>(*this) == other)
        return *this;
    Release();
    TSprite::Assign(other);
    return *this;
}

void TTextureSprite::Release()
{
    ReleaseTexture();
    // Clearing the failure lets EnsureLoaded try again for the new description.
    fLoadFailed = false;
    FreePixels();
}

void TTextureSprite::ReleaseTexture()
{
    if (!fTexture)
        return;
    fTexture->Release();
    // Only the last holder removes the cache entry and frees the texture, through the renderer
    // when there is one and by delete otherwise.
    if (fTexture->GetRefCount() <= 0)
    {
        auto entry = KeyCache().find(fTextureKey);
        // The entry is removed only when it maps to this texture, so a private texture whose key
        // another texture holds leaves that entry alone.
        if (entry != KeyCache().end() && entry->second == fTexture)
            KeyCache().erase(entry);
        if (TRenderer* renderer = TRenderer::GetRenderer())
            renderer->ReleaseTexture(fTexture);
        else
            delete fTexture;
    }
    fTexture = nullptr;
    fTextureKey.clear();
}

void TTextureSprite::MakeKey(wxString& key) const
{
    const wxRect& cutting = GetCutting();
    const int mode = GetTransparencyMode();
    // The key spells out the path, cutting and mirroring. The colour part is 0 except in colour
    // key mode, so sprites of other modes that differ only in colour share a texture.
    key = wxString::Format("%s-%d,%d,%d,%d-%d", GetPath().GetFullPath(), cutting.x, cutting.y, cutting.width,
                           cutting.height, IsMirrored() ? 1 : 0);
    // Sprites share a texture only when it was made the same way: a shared texture without the
    // mask a sprite asked for would make its hit tests depend on which sprite loaded first.
    key += wxString::Format("-%d,%d,%d,%d", mode, mode == eTransparencyColorKey ? GetTransparencyColor() : 0,
                            fEdgeBorders ? 1 : 0, fMakeHitMask ? 1 : 0);
}

bool TTextureSprite::Load(const wxFileName& path, int x, int y, int width, int height, int mode)
{
    const wxFileName picturePath(path); // path may be this sprite's own
    Release();
    SetPath(picturePath);
    SetCutting(wxRect(x, y, width, height));

    // Other modes only copy the picture's pixels and make no texture.
    const bool makeTexture = mode == eLoadTexture || mode == eLoadTextureAndPixels;
    if (makeTexture)
    {
        wxString key;
        MakeKey(key);
        auto hit = KeyCache().find(key);
        if (hit != KeyCache().end())
        {
            fTexture = hit->second;
            // A hit shares the texture and returns without copying pixels, so
            // eLoadTextureAndPixels then leaves the sprite without pixels.
            fTexture->AddRef();
            fTextureKey = key;
            fLoadFailed = false;
            // An empty cutting asks for the whole picture, as a load from the picture settles it.
            if (GetCutWidth() <= 0 || GetCutHeight() <= 0)
                SetCutting(ExtentOf(*fTexture));
            return true;
        }
        // The texture is entered under the key asked for, before the picture settles the
        // transparency and the cutting, so the next sprite asking the same way finds it.
        fTextureKey = key;
    }

    TRenderer* renderer = TRenderer::GetRenderer();
    // Once this check passes, the picture is handed back with SetUnused and the cache is trimmed,
    // whatever the result.
    TTextureSprite* picture = renderer ? renderer->GetPicture(*this) : nullptr;
    if (!picture)
    {
        fTextureKey.clear();
        fLoadFailed = true;
        return false;
    }
    // An undefined transparency and an empty cutting are both taken from the picture.
    if (GetTransparencyMode() == eTransparencyUndefined)
        SetTransparency(picture->GetTransparencyMode(), picture->GetTransparencyColor());
    if (GetCutWidth() <= 0 || GetCutHeight() <= 0)
        SetCutting(picture->GetCutting());

    bool result = false;
    // A pixel-only load counts as done once the pixels are copied.
    if (CopyPartFrom(*picture, GetCutting()))
        result = makeTexture ? CreateTexture(mode == eLoadTextureAndPixels) : true;
    // With no texture there is no key, so a failed or pixel-only load leaves nothing to find in
    // the cache.
    if (!fTexture)
        fTextureKey.clear();
    picture->SetUnused();
    renderer->TrimPictureCache();
    // A failure is remembered so that draws do not retry the load until the sprite is released or
    // reassigned.
    fLoadFailed = !result;
    return result;
}

bool TTextureSprite::EnsureLoaded(bool keepPixels)
{
    // Loads lazily on first use with the stored path and cutting. A remembered failure or an
    // invalid path returns false without trying.
    if (!fTexture && !fLoadFailed && GetPath().IsOk())
    {
        const wxRect cutting = GetCutting();
        Load(GetPath(), cutting.x, cutting.y, cutting.width, cutting.height,
             keepPixels ? eLoadTextureAndPixels : eLoadTexture);
    }
    return fTexture != nullptr;
}

bool TTextureSprite::ReadImage()
{
    TDataFile file;
    std::unique_ptr<TPicture> reader;
    bool result = false;
    if (OpenPicture(file, reader))
    {
        // Colour key mode needs an alpha channel so that the keyed colour can be turned
        // transparent after reading.
        const bool alpha = GetHasAlpha() || GetTransparencyMode() == eTransparencyColorKey;
        if (Allocate(alpha))
        {
            if (reader->ReadData(file, *this))
            {
                if (GetTransparencyMode() == eTransparencyColorKey)
                    ColourKeyToAlpha(GetTransparencyColor());
                result = true;
            }
            else
            {
                reader->Close();
                wxLogWarning("Error reading data from image %s", GetPath().GetFullPath());
            }
        }
    }
    // The reader is closed on every path that created one.
    if (reader)
        reader->Close();
    return result;
}

bool TTextureSprite::OpenPicture(TDataFile& file, std::unique_ptr<TPicture>& reader)
{
    // Fails when no reader suits the extension, when the composed path cannot be opened, or when
    // the header cannot be read.
    if (!ChooseReader(reader, GetPath().GetExt()))
        return false;
    if (!TComposedFileRegistry::OpenComposedPath(file, GetPath().GetFullPath()))
        return false;
    int width = 0, height = 0;
    if (!reader->ReadHeader(file, width, height))
        return false;
    // Only an RGBA picture has alpha. Palette pictures with transparency entries and grey pictures
    // with alpha are shown opaque, as stored games expect: their alpha is decoded and then dropped
    // by the image without alpha.
    const bool hasAlpha = reader->GetType() == TPicture::eTypePNG &&
                          static_cast<TPicturePNG&>(*reader).GetColorType() == TPicturePNG::kColorTypeRgba;
    SetHasAlpha(hasAlpha);
    // An undefined transparency follows the picture; an alpha mode on a picture without alpha
    // falls back to none.
    if (GetTransparencyMode() == eTransparencyUndefined)
        SetTransparency(hasAlpha ? eTransparencyAlpha : eTransparencyNone, 0);
    else if (GetTransparencyMode() == eTransparencyAlpha && !hasAlpha)
        SetTransparency(eTransparencyNone, 0);
    // An empty cutting means the whole picture.
    if (GetCutWidth() <= 0 || GetCutHeight() <= 0)
        SetCutting(wxRect(0, 0, width, height));
    return true;
}

bool TTextureSprite::ChooseReader(std::unique_ptr<TPicture>& reader, const wxString& extension)
{
    // Only the first three letters count, in any case: "png" and "PNGX" both pick PNG, while
    // "jpeg" reads as "JPE" and picks none.
    const wxString kind = extension.Left(3).Upper();
    if (kind == "PNG")
        reader = std::make_unique<TPicturePNG>();
    else if (kind == "JPG")
        reader = std::make_unique<TPictureJPEG>();
    else if (kind == "GIF")
        reader = std::make_unique<TPictureGIF>();
    else if (kind == "PCX")
        reader = std::make_unique<TPicturePCX>();
    else
        reader.reset();
    return reader != nullptr;
}

bool TTextureSprite::CreateTexture(bool keepPixels)
{
    TRenderer* renderer = TRenderer::GetRenderer();
    if (!renderer || !HasPixels())
        return false;
    // The pixels are flipped in place before upload, so a kept pixel buffer stays mirrored.
    if (IsMirrored())
        MirrorHorizontally();
    const bool result = renderer->CreateTexture(fTexture, GetPixels(), GetWidth(), GetHeight(), GetBytesPerPixel(),
                                                GetStride(), fEdgeBorders, false);
    if (result && fTexture)
    {
        const int mode = GetTransparencyMode();
        std::unique_ptr<uint8_t[]> mask;
        int stride = 0;
        // There is one mask cell per 4 by 4 pixels, with rows rounded up: a height of 10 gives 3
        // rows. HitTest divides by 4 to match.
        if (fMakeHitMask && (mode == eTransparencyColorKey || mode == eTransparencyAlpha) &&
            MakeHitMask(GetTransparencyColor(), mode, mask, stride))
            fTexture->SetHitMask(std::move(mask), stride, (GetHeight() + 3) / 4);
        // A key is made here when none was set before, so the texture can still be cached.
        if (fTextureKey.empty())
            MakeKey(fTextureKey);
        // emplace keeps an existing entry. If another texture already holds the key, this one
        // drops its key and stays private, so ReleaseTexture never removes the other texture's
        // entry.
        auto [entry, inserted] = KeyCache().emplace(fTextureKey, fTexture);
        if (!inserted && entry->second != fTexture)
            fTextureKey.clear(); // a live texture already holds the key; this one stays private
    }
    else if (fTexture)
    {
        // A texture left over from a failed creation is deleted rather than kept.
        renderer->DeleteTexture(fTexture);
    }
    // The sprite keeps its size: it is what the texture shows.
    if (HasPixels() && !keepPixels)
        FreePixelBuffer();
    return result && fTexture;
}

bool TTextureSprite::Draw(float alpha, int colour)
{
    // Draws nothing without a current view or with a scale of zero or less.
    if (!EnsureLoaded(false) || !TScrollView::GetCurrent() || GetScale() <= 0)
        return false;
    wxRect source, destination;
    ComputeScreenRects(source, destination);
    TRenderer::GetRenderer()->DrawTexture(fTexture, source, destination, alpha, colour);
    return true;
}

bool TTextureSprite::DrawPart(const wxRect& part, float alpha, int colour)
{
    if (!EnsureLoaded(false) || !TScrollView::GetCurrent() || GetScale() <= 0)
        return false;
    const wxRect cutting = GetCutting();
    // The cutting is swapped for the part so that the rectangles are sized to it, then the source
    // moves by the part's origin into the picture. fScreenRect keeps the part's rectangle.
    SetCutting(part);
    wxRect source, destination;
    ComputeScreenRects(source, destination);
    SetCutting(cutting);
    source.Offset(part.x, part.y);
    TRenderer::GetRenderer()->DrawTexture(fTexture, source, destination, alpha, colour);
    return true;
}

bool TTextureSprite::DrawTo(const wxRect& destination, float alpha, int colour)
{
    if (!EnsureLoaded(false))
        return false;
    TRenderer::GetRenderer()->DrawTexture(fTexture, wxRect(0, 0, GetCutWidth(), GetCutHeight()), destination, alpha,
                                          colour);
    return true;
}

void TTextureSprite::ComputeScreenRects(wxRect& source, wxRect& destination)
{
    source = wxRect(0, 0, 0, 0);
    destination = wxRect(0, 0, 0, 0);
    const TScrollView* view = TScrollView::GetCurrent();
    const int scale = GetScale();
    if (!view || scale <= 0)
        return;

    const wxPoint origin = view->GetOrigin();
    const wxPoint scroll = view->GetScrollPosition();
    const wxPoint size = view->GetViewSize();
    const wxPoint position = GetPosition();
    // The screen position goes through the scroll factor percent: origin 10, position 50, scroll
    // 40 and factor 50 give 10 + 50 - 20 = 40.
    const wxRect q(ClampCoordinate(int64_t{origin.x} + position.x - int64_t{scroll.x} * fScrollFactorX / 100),
                   ClampCoordinate(int64_t{origin.y} + position.y - int64_t{scroll.y} * fScrollFactorY / 100),
                   ClampCoordinate(GetScaledWidth()), ClampCoordinate(GetScaledHeight()));
    // fScreenRect is updated even when the sprite turns out not to be visible.
    fScreenRect = q;

    const wxRect visible(origin.x + scroll.x, origin.y + scroll.y, size.x, size.y);
    wxRect r;
    // Off the visible area, both rectangles stay empty.
    if (!ClipRect(r, visible, q))
        return;

    source = wxRect(0, 0, GetCutWidth(), GetCutHeight());
    // The source loses on each side what clipping cut from the screen rectangle, turned back into
    // picture pixels: at scale 200, 10 pixels clipped on the left start the source at 5.
    source.Offset(Unscale(int64_t{r.x} - q.x, scale), Unscale(int64_t{r.y} - q.y, scale));
    source.SetRight(GetCutWidth() - 1 - Unscale(int64_t{q.GetRight()} - r.GetRight(), scale));
    source.SetBottom(GetCutHeight() - 1 - Unscale(int64_t{q.GetBottom()} - r.GetBottom(), scale));
    // Taking the scroll back out puts the destination in view coordinates.
    destination = wxRect(r.x - scroll.x, r.y - scroll.y, r.width, r.height);
}

void TTextureSprite::SetScrollFactor(int x, int y)
{
    fScrollFactorX = x;
    fScrollFactorY = y;
}

bool TTextureSprite::HitTest(const wxPoint& p) const
{
    // Integer division rounds -1..-3 to cell 0: a point left of or above the picture is no cell.
    if (!fTexture || p.x < 0 || p.y < 0)
        return false;
    // Each mask cell covers 4 by 4 pixels, as CreateTexture builds it.
    return fTexture->IsCellTransparent(p.x / 4, p.y / 4);
}

bool TTextureSprite::WritePNG(const wxString& path) const
{
    TPicturePNG writer;
    const bool result = writer.Write(path, *this, GetWidth(), GetHeight(), GetBytesPerPixel(), GetHasAlpha());
    writer.Close();
    return result;
}

int TTextureSprite::GetTextureSize() const
{
    return fTexture ? TRenderer::GetTextureByteSize(fTexture) : 0;
}

void TTextureSprite::SetInUse()
{
    ++fUseCount;
}

void TTextureSprite::SetUnused()
{
    // The compare-exchange loop decrements only while the count is positive, so concurrent callers
    // never take it below zero. A failed exchange reloads count and retries.
    int count = fUseCount.load();
    while (count > 0 && !fUseCount.compare_exchange_weak(count, count - 1))
    {
    }
}

int TTextureSprite::GetTextureKeyCount()
{
    return static_cast<int>(KeyCache().size());
}

TTexture* LoadTexture(const TSprite& sprite)
{
    TRenderer* renderer = TRenderer::GetRenderer();
    if (!renderer)
        return nullptr;
    // The temporary carries only the sprite's path, so the whole picture is copied whatever the
    // sprite's cutting or mirroring.
    TTextureSprite temporary;
    temporary.SetPath(sprite.GetPath());
    TTextureSprite* picture = renderer->GetPicture(temporary);
    if (!picture)
        return nullptr;
    TTexture* texture = nullptr;
    // As a sprite's load does: an undefined transparency is the picture's, so alpha survives.
    temporary.SetTransparency(picture->GetTransparencyMode(), picture->GetTransparencyColor());
    temporary.SetCutting(picture->GetCutting());
    // The texture is created with ownPage set and is not entered in the key cache.
    if (temporary.CopyPartFrom(*picture, temporary.GetCutting()) &&
        !renderer->CreateTexture(texture, temporary.GetPixels(), temporary.GetWidth(), temporary.GetHeight(),
                                 temporary.GetBytesPerPixel(), temporary.GetStride(), false, true) &&
        texture)
        renderer->DeleteTexture(texture);
    // The picture goes back to the cache whether or not a texture was made.
    picture->SetUnused();
    renderer->TrimPictureCache();
    return texture;
}
