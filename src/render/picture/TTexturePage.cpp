// TTexturePage: the page list, placement of pieces on pages (first page with room, best place on
// that page), giving places back, and the layout of pictures into pieces.
#include "render/picture/TTexturePage.h"

#include "render/picture/TTextureDevice.h"

#include <wx/log.h>

#include <algorithm>

namespace
{
// Records are removed only by DeleteAllPages; a piece's pageIndex is its position in this vector,
// so freed records are reused in place rather than erased.
std::vector<std::unique_ptr<TTexturePage>> gPages;

// Tile length with edge borders: a short tile gets a texel line on both sides, a tile one short of
// the page only the leading one so that it still fits.
int BorderedLength(int length, uint8_t& flags, uint8_t bothFlags, uint8_t leadingFlag)
{
    // With a 256 page: 256 stays 256 with no flag; 100 becomes 102 with both flags; 255 becomes
    // 256 with only the leading flag, since 257 would not fit.
    if (length >= TTexturePage::kPageSize)
        return length;
    if (length <= TTexturePage::kPageSize - 2)
    {
        flags |= bothFlags;
        return length + 2;
    }
    flags |= leadingFlag;
    return TTexturePage::kPageSize;
}
} // namespace

// fUsedArea starts at a * b because the packer is built with that first place already taken; page
// texture, size and texel size are filled in by AllocateTexturePlace.
TTexturePage::TTexturePage(const TRect& region, int a, int b)
    : fPageTexture(nullptr)
    , fWidth(0)
    , fHeight(0)
    , fUsedArea(a * b)
    , fBytesPerTexel(0)
    , fRoot(std::make_unique<TRectPacker>(region, a, b, nullptr))
{
}

const std::vector<std::unique_ptr<TTexturePage>>& TTexturePage::GetPages()
{
    return gPages;
}

TTexturePage* TTexturePage::GetPage(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= gPages.size())
        return nullptr;
    return gPages[static_cast<size_t>(index)].get();
}

void TTexturePage::DeleteAllPages()
{
    gPages.clear();
}

double TTexturePage::GetFillRatio() const
{
    const double area = static_cast<double>(fWidth) * static_cast<double>(fHeight);
    return area > 0 ? static_cast<double>(fUsedArea) / area : 0.0;
}

TTexturePiece AllocateTexturePlace(int width, int height, int bytesPerTexel, bool ownPage)
{
    TTexturePiece result;
    TRect region;
    int pageIndex = -1;

    if (!ownPage)
    {
        // Pages are tried in list order and the first whose packer finds room wins, even if a
        // later page fits better; pages without a page texture or with another texel size are
        // skipped.
        for (size_t i = 0; i < gPages.size(); ++i)
        {
            TTexturePage& page = *gPages[i];
            float score = 0;
            if (page.fPageTexture && page.fBytesPerTexel == bytesPerTexel && page.fRoot->FindPlace(width, height, score))
            {
                page.fRoot->TakePlace(region, width, height);
                page.fUsedArea += width * height;
                pageIndex = static_cast<int>(i);
                break;
            }
        }
    }

    if (pageIndex < 0)
    {
        // An own page is exactly the piece's size, otherwise a full 256 x 256 page; either way the
        // piece gets the top-left corner the constructor already reserved.
        const int pageWidth = ownPage ? width : TTexturePage::kPageSize;
        const int pageHeight = ownPage ? height : TTexturePage::kPageSize;
        TTextureDevice* device = TTextureDevice::GetDevice();
        if (!device)
        {
            wxLogError("AllocateTexturePlace: no renderer to create a texture page");
            return result;
        }
        // A record whose page texture was deleted is overwritten in place, which keeps the indices
        // of all other records; the list grows only when no record is free.
        auto reusable = std::find_if(gPages.begin(), gPages.end(), [](const auto& page) { return !page->fPageTexture; });
        const TRect pageRegion(0, 0, pageWidth, pageHeight);
        if (reusable == gPages.end())
        {
            gPages.push_back(std::make_unique<TTexturePage>(pageRegion, width, height));
            reusable = gPages.end() - 1;
        }
        else
        {
            **reusable = TTexturePage(pageRegion, width, height);
        }
        TTexturePage& page = **reusable;
        region = TRect(0, 0, width, height);
        // If the device fails, the record stays without a page texture and a later call can reuse
        // it; the returned piece keeps pageIndex -1.
        if (!device->CreatePageTexture(pageWidth, pageHeight, bytesPerTexel, page.fPageTexture) || !page.fPageTexture)
            return result;
        page.fWidth = static_cast<float>(pageWidth);
        page.fHeight = static_cast<float>(pageHeight);
        page.fBytesPerTexel = bytesPerTexel;
        pageIndex = static_cast<int>(reusable - gPages.begin());
    }

    // The place includes any border texels, since LayoutTexture has already enlarged width and
    // height by them.
    result.place = TRect(region.GetLeft(), region.GetTop(), region.GetLeft() + width, region.GetTop() + height);
    result.pageX = static_cast<float>(region.GetLeft());
    result.pageY = static_cast<float>(region.GetTop());
    result.pageIndex = pageIndex;
    return result;
}

void FreeTexturePiece(const TTexturePiece& piece)
{
    TTexturePage* page = TTexturePage::GetPage(piece.pageIndex);
    // An index outside the list, such as -1, or a page already released is ignored.
    if (!page || !page->fPageTexture)
        return;
    page->fRoot->Free(piece.place);
    page->fUsedArea -= piece.place.GetWidth() * piece.place.GetHeight();
    // Once the last place is given back, the page texture is deleted and the record becomes free
    // for reuse; the pointer is cleared even when no device exists.
    if (page->fRoot->IsEmpty())
    {
        if (TTextureDevice* device = TTextureDevice::GetDevice())
            device->DeletePageTexture(page->fPageTexture);
        page->fPageTexture = nullptr;
    }
}

void FreeTexturePieces(TTexture* texture)
{
    if (!texture)
        return;
    for (const TTexturePiece& piece : texture->GetPieces())
        FreeTexturePiece(piece);
    delete texture;
}

bool LayoutTexture(int width, int height, int bytesPerPixel, TTexture& texture, bool edgeBorders, bool ownPage)
{
    const int size = TTexturePage::kPageSize;
    for (int y = 0; y < height; y += size)
    {
        for (int x = 0; x < width; x += size)
        {
            // Tiles are 256 long except the last in a row or column: width 600 gives tiles at x 0,
            // 256 and 512 of widths 256, 256 and 88.
            int tileWidth = x + size > width ? width - x : size;
            int tileHeight = y + size > height ? height - y : size;
            uint8_t flags = 0;
            if (edgeBorders)
            {
                tileWidth = BorderedLength(tileWidth, flags, eBorderLeft | eBorderRight, eBorderLeft);
                tileHeight = BorderedLength(tileHeight, flags, eBorderTop | eBorderBottom, eBorderTop);
            }
            TTexturePiece piece = AllocateTexturePlace(tileWidth, tileHeight, bytesPerPixel, ownPage);
            // One failed tile undoes the whole layout: earlier places go back to their pages and
            // the byte size returns to 0.
            if (piece.pageIndex == -1)
            {
                for (const TTexturePiece& placed : texture.GetPieces())
                    FreeTexturePiece(placed);
                texture.ClearPieces();
                texture.SetByteSize(0);
                return false;
            }
            // The source leaves borders out: the 88-wide tile bordered to 90 still covers source
            // columns 512 to 600.
            piece.source = TRect(x, y, std::min(x + size, width), std::min(y + size, height));
            piece.borderFlags = flags;
            texture.AddPiece(piece);
        }
    }
    texture.SetByteSize(static_cast<int>(static_cast<int64_t>(width) * height * bytesPerPixel));
    return true;
}
