// TTexturePage: one shared texture page with its packer, the process-wide list of pages, and the
// layout that cuts a picture into pieces of at most 256 x 256 and places them on pages.
#pragma once

#include "render/picture/TRect.h"
#include "render/picture/TRectPacker.h"
#include "render/picture/TTexture.h"

#include <memory>
#include <vector>

class TPageTexture;

class TTexturePage
{
public:
    static constexpr int kPageSize = 256;

    // A page record whose packer covers region with the first place a x b taken; no page texture.
    TTexturePage(const TRect& region, int a, int b);

    // The process-wide list, in creation order; records stay while the renderer lives and are
    // reused once their page texture is gone.
    static const std::vector<std::unique_ptr<TTexturePage>>& GetPages();
    static TTexturePage* GetPage(int index);
    static void DeleteAllPages();

    TPageTexture* GetPageTexture() const { return fPageTexture; }
    TPageTexture*& PageTexture() { return fPageTexture; }
    bool IsInUse() const { return fPageTexture != nullptr; }
    float GetWidth() const { return fWidth; }
    float GetHeight() const { return fHeight; }
    int GetUsedArea() const { return fUsedArea; }
    int GetBytesPerTexel() const { return fBytesPerTexel; }
    TRectPacker& GetRoot() { return *fRoot; }
    const TRectPacker& GetRoot() const { return *fRoot; }
    // Used area / page area; 0 for a page without size.
    double GetFillRatio() const;

private:
    friend TTexturePiece AllocateTexturePlace(int width, int height, int bytesPerTexel, bool ownPage);
    friend void FreeTexturePiece(const TTexturePiece& piece);

    TPageTexture* fPageTexture;
    float fWidth;
    float fHeight;
    int fUsedArea;
    int fBytesPerTexel;
    std::unique_ptr<TRectPacker> fRoot;
};

// Cuts a width x height picture into pieces row by row and places each; with edge borders every
// piece smaller than a page on an axis gets one or two extra texel lines. On failure the pieces
// placed so far are given back and the texture is left empty.
bool LayoutTexture(int width, int height, int bytesPerPixel, TTexture& texture, bool edgeBorders, bool ownPage);
// Finds a place on the first page with room (same bytes per texel), else on a new or reused page
// record; page index -1 when no page texture could be created.
TTexturePiece AllocateTexturePlace(int width, int height, int bytesPerTexel, bool ownPage);
void FreeTexturePiece(const TTexturePiece& piece);
// Gives every piece's place back, then deletes the texture; null does nothing.
void FreeTexturePieces(TTexture* texture);
