// TRenderer: the library-independent part of the renderer and the process-wide renderer pointer.
#include "render/TRenderer.h"

#include "render/TTexture.h"
#include "render/TTexturePage.h"

#include <wx/string.h>

namespace
{
// The renderer that GetRenderer returns; null until SetRenderer is called, and cleared again when
// that renderer is destroyed.
TRenderer* gRenderer = nullptr;
} // namespace

TRenderer::TRenderer()
    : fMinificationFilter(0)
    , fMagnificationFilter(0)
    , fScreenWidth(0)
    , fScreenHeight(0)
    , fChannelOrder(true)
    , fRowOrder(false)
{
}

TRenderer::~TRenderer()
{
    TTexturePage::DeleteAllPages();
    // Only the registered renderer clears the pointer, so destroying another instance leaves it in
    // place.
    if (gRenderer == this)
        gRenderer = nullptr;
}

TRenderer* TRenderer::GetRenderer()
{
    return gRenderer;
}

void TRenderer::SetRenderer(TRenderer* renderer)
{
    gRenderer = renderer;
}

void TRenderer::ReleaseTexture(TTexture* texture)
{
    // Releasing keeps the TTexture object itself, unlike DeleteTexture, which deletes it and nulls
    // the caller's pointer.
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

void TRenderer::SetScreenSize(int width, int height)
{
    fScreenWidth = width;
    fScreenHeight = height;
}

void TRenderer::ReleasePageTextures()
{
    for (const auto& page : TTexturePage::GetPages())
    {
        // Taken by reference so the page's own pointer is set to null after deletion and no page
        // keeps a deleted texture.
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
        // Unused pages are counted but add nothing to the sizes or the fill ratio.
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
        // Sizes are computed in long long: a 2048 by 2048 page at 4 bytes a texel is 16777216
        // bytes.
        const long long size = static_cast<long long>(static_cast<int>(page->GetWidth())) *
                               static_cast<int>(page->GetHeight()) * page->GetBytesPerTexel();
        needed += size;
        // A page with fill ratio 0.5 and that size adds 8388608 bytes to used.
        used += static_cast<long long>(page->GetFillRatio() * static_cast<double>(size));
    }
    // No page in use: 0 rather than a division of 0 by 0.
    const double ratio = needed > 0 ? static_cast<double>(used) / static_cast<double>(needed) * 100.0 : 0.0;
    lines.Add(wxString::Format("Total Number Of Used Textures: %d (Unused: %d)", usedPages, unusedPages));
    lines.Add(wxString::Format("Textures With 3 Byte/Texel: %d, Textures With 4 Byte/Texel: %d", pages3, pages4));
    // Shifting right by 10 turns bytes into whole kilobytes, rounding down: 16777216 becomes
    // 16384.
    lines.Add(wxString::Format("Total Needed Texture Size: %lld KB", needed >> 10));
    lines.Add(wxString::Format("Total Used Texture Size: %lld KB", used >> 10));
    // The percentage is truncated toward zero, so 99.9 shows as 99.
    lines.Add(wxString::Format("Average Fill Ratio: %d %%", static_cast<int>(ratio)));
}
