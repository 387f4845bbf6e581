// TTexture: the piece list, reference count and hit mask of one texture.
#include "render/picture/TTexture.h"

#include <utility>

// The count starts at 1, so whoever creates the texture already holds one reference without
// calling AddRef.
TTexture::TTexture()
    : fByteSize(0), fHitMaskStride(0), fHitMaskRows(0), fRefCount(1)
{
}

TTexture::~TTexture() = default;

void TTexture::AddPiece(const TTexturePiece& piece)
{
    fPieces.push_back(piece);
}

void TTexture::SetHitMask(std::unique_ptr<uint8_t[]> mask, int stride, int rows)
{
    fHitMask = std::move(mask);
    // With a null mask, stride and rows drop to 0, so the sizes never describe a mask that is
    // gone.
    fHitMaskStride = fHitMask ? stride : 0;
    fHitMaskRows = fHitMask ? rows : 0;
}

bool TTexture::IsCellTransparent(int column, int row) const
{
    if (!fHitMask || column < 0 || row < 0 || row >= fHitMaskRows || column / 8 >= fHitMaskStride)
        return false;
    const uint8_t byte = fHitMask[static_cast<size_t>(row) * static_cast<size_t>(fHitMaskStride) + static_cast<size_t>(column / 8)];
    // Bits run least significant first within a byte: column 13 reads bit 5 of byte 1 in its row.
    return (byte >> (column % 8)) & 1;
}
