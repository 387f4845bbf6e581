// TTextureSprite: what the engine draws. A sprite value that loads its picture part into a shared,
// reference-counted texture (one per key in the process-wide texture key cache) and draws it
// through the current scroll view with alpha, tint, scale and parallax. Also the picture cache's
// entry type (a whole decoded picture held as pixels), the hit mask and the PNG writer.
#pragma once

#include "render/picture/TImage.h"

#include <wx/datetime.h>

#include <atomic>
#include <memory>

class TDataFile;
class TPicture;
class TTexture;

class TTextureSprite : public TImage
{
public:
    enum
    {
        eLoadTexture = 0,          // make a texture, drop the pixels
        eLoadTextureAndPixels = 1, // make a texture, keep the pixels
        eLoadPixels = 2,           // keep the pixels only
    };

    TTextureSprite();
    TTextureSprite(const TSprite& sprite, bool makeHitMask, bool edgeBorders);
    ~TTextureSprite() override;

    // Copies the sprite members unless the sprite equals this one; a different sprite unloads first.
    TTextureSprite& Assign(const TSprite& other) override;
    // Drops the texture and the pixels and clears the load failure, so the next draw loads again.
    void Release();
    // Gives this sprite's texture reference back; the last one releases the texture to the renderer.
    void ReleaseTexture();
    // The texture key cache key: path, cutting, mirroring, and everything else that changes the
    // texture made (transparency, edge borders, hit mask).
    void MakeKey(wxString& key) const;

    bool Load(const wxFileName& path, int x, int y, int width, int height, int mode);
    // Loads from the sprite's own path and cutting unless a texture is held or the last load failed.
    bool EnsureLoaded(bool keepPixels);
    // Decodes the whole picture of the sprite's path into the pixels (the picture cache's loader).
    bool ReadImage();
    bool OpenPicture(TDataFile& file, std::unique_ptr<TPicture>& reader);
    static bool ChooseReader(std::unique_ptr<TPicture>& reader, const wxString& extension);
    bool CreateTexture(bool keepPixels);

    // Draws at the sprite's position and scale through the current view. False when nothing could
    // be drawn: no texture, no current view, or a scale of 0 or below.
    bool Draw(float alpha, int colour);
    // Draws part (in picture pixels) at the sprite's position, as glyphs and progress bars do.
    bool DrawPart(const wxRect& part, float alpha, int colour);
    // Draws the whole picture into destination, without view, scale or parallax.
    bool DrawTo(const wxRect& destination, float alpha, int colour);
    // The picture's source rectangle and screen destination in the current view, clipped to the
    // view; both empty when nothing is visible (also without a view or with a scale of 0 or below).
    void ComputeScreenRects(wxRect& source, wxRect& destination);
    void GetScreenRect(wxRect& rect) const { rect = fScreenRect; }
    void SetScrollFactor(int x, int y);

    // Whether the 4 x 4 cell under p (picture pixels) is transparent; false without a mask.
    bool HitTest(const wxPoint& p) const;
    bool WritePNG(const wxString& path) const;
    int GetTextureSize() const;
    TTexture* GetTexture() const { return fTexture; }
    bool HasLoadFailed() const { return fLoadFailed; }
    void SetMakeHitMask(bool makeHitMask) { fMakeHitMask = makeHitMask; }
    void SetEdgeBorders(bool edgeBorders) { fEdgeBorders = edgeBorders; }

    // The picture cache's bookkeeping: a use count, so a picture handed to several loaders at once
    // stays until the last one is done; SetInUse adds a use, SetUnused takes one away.
    void SetInUse();
    void SetUnused();
    bool IsInUse() const { return fUseCount.load() > 0; }
    const wxDateTime& GetFileTime() const { return fFileTime; }
    void SetFileTime(const wxDateTime& time) { fFileTime = time; }

    // Entries currently in the texture key cache.
    static int GetTextureKeyCount();

private:
    TTexture* fTexture;
    bool fLoadFailed;
    wxDateTime fFileTime;
    wxRect fScreenRect;
    bool fMakeHitMask;
    bool fEdgeBorders;
    int fScrollFactorX;
    int fScrollFactorY;
    std::atomic<int> fUseCount;
    // The key the texture is entered under, kept so the entry goes even after the transparency
    // was resolved from the picture.
    wxString fTextureKey;
};

// The whole picture of the sprite's path as a texture on pages of its own, outside the key cache
// (particle textures); the caller owns it. Null when the picture cannot be loaded.
TTexture* LoadTexture(const TSprite& sprite);
