// TTexture: a reference-counted picture held as pieces of at most 256 x 256 texels placed on shared
// texture pages, with the hit mask of the picture it was made from.
#pragma once

#include "render/picture/TRect.h"

#include <cstdint>
#include <memory>
#include <vector>

// Border flags of a piece: one extra texel column or row copied from the picture's edge.
enum : uint8_t
{
    eBorderLeft = 1,
    eBorderRight = 2,
    eBorderTop = 4,
    eBorderBottom = 8,
};

struct TTexturePiece
{
    TRect source;      // the piece's pixels in the source picture, borders excluded
    float pageX = 0;   // left and top of the place on its page
    float pageY = 0;
    TRect place;       // the piece's place on its page, borders included
    int pageIndex = -1; // position in the texture-page list; -1 = not placed
    uint8_t borderFlags = 0;
};

class TTexture
{
public:
    TTexture();
    TTexture(const TTexture&) = delete;
    TTexture& operator=(const TTexture&) = delete;
    // Pages are not touched: FreeTexturePieces gives the places back first.
    ~TTexture();

    void AddRef() { ++fRefCount; }
    void Release() { --fRefCount; }
    int GetRefCount() const { return fRefCount; }

    void AddPiece(const TTexturePiece& piece);
    const std::vector<TTexturePiece>& GetPieces() const { return fPieces; }
    void ClearPieces() { fPieces.clear(); }

    int GetByteSize() const { return fByteSize; }
    void SetByteSize(int byteSize) { fByteSize = byteSize; }

    // Takes ownership of a mask of 1 bit per 4 x 4 cell, stride bytes a row, rows rows.
    void SetHitMask(std::unique_ptr<uint8_t[]> mask, int stride, int rows);
    const uint8_t* GetHitMask() const { return fHitMask.get(); }
    int GetHitMaskStride() const { return fHitMaskStride; }
    // Whether the cell is marked transparent; false without a mask or for a cell outside it, so
    // a point outside the picture never reads past the mask.
    bool IsCellTransparent(int column, int row) const;

private:
    int fByteSize;
    std::vector<TTexturePiece> fPieces;
    std::unique_ptr<uint8_t[]> fHitMask;
    int fHitMaskStride;
    int fHitMaskRows;
    int fRefCount;
};
