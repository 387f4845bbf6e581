// TSceneLightMap: loading the light map and reading the light at a point.
#include "engine/scene/TSceneLightMap.h"

#include <wx/filename.h>

#include <algorithm>
#include <cstdint>

int TSceneLightMap::BrightnessTint(float brightness)
{
    // Full brightness is the only value that gives no tint (-1).
    if (brightness == 1.0f)
        return -1;
    // Example: 0.5 gives 127.5, truncated to 127 (0x7F), so the tint is 0xFF7F7F7F: the same value
    // in each colour channel, with full alpha.
    const int b = static_cast<uint8_t>(static_cast<int>(brightness * 255.0f));
    return static_cast<int>(0xFF000000u + static_cast<uint32_t>(b) * 0x010101u);
}

void TSceneLightMap::Release()
{
    // With the pixels freed, HasPixels is false and GetColour falls back to the plain brightness
    // tint.
    fPicture.Release();
    fPicture.FreePixels();
}

void TSceneLightMap::Load(const wxFileName& path, int backgroundWidth, int backgroundHeight)
{
    // The previous map is dropped first, so a missing or failing picture leaves the scene without
    // a light map rather than with the old one.
    Release();
    if (path.GetFullPath().empty() || !path.IsOk())
        return;
    // Without a background size there is nothing to scale the light map to.
    if (backgroundWidth <= 0 || backgroundHeight <= 0 || !fPicture.Load(path, 0, 0, 0, 0, TTextureSprite::eLoadPixels) ||
        fPicture.GetCutWidth() <= 0 || fPicture.GetCutHeight() <= 0) {
        Release();
        return;
    }
    // The scale maps background pixels to light-map pixels. For example, a map 400 wide over a
    // background 800 wide gives 0.5, so scene x 600 reads map x 300.
    fScaleX = static_cast<float>(fPicture.GetCutWidth()) / static_cast<float>(backgroundWidth);
    fScaleY = static_cast<float>(fPicture.GetCutHeight()) / static_cast<float>(backgroundHeight);
}

int TSceneLightMap::GetColour(const wxPoint& point, float brightness) const
{
    if (!fPicture.HasPixels())
        return BrightnessTint(brightness);
    // Points outside the background are clamped to the nearest edge pixel of the map.
    const int x = std::clamp(static_cast<int>(static_cast<float>(point.x) * fScaleX), 0, fPicture.GetWidth() - 1);
    const int y = std::clamp(static_cast<int>(static_cast<float>(point.y) * fScaleY), 0, fPicture.GetHeight() - 1);
    return fPicture.GetPixelColour(wxPoint(x, y), brightness);
}
