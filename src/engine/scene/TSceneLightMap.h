// TSceneLightMap: the light of a scene: its light-map picture stretched over the background, and
// the grey tint of its brightness where it has none. Characters take their tint from it.
#pragma once

#include "render/gl/TTextureSprite.h"

#include <wx/gdicmn.h>

class wxFileName;

class TSceneLightMap
{
public:
    // The tint 0xFFBBGGRR of a brightness (0 to 1): a grey, -1 (none) at full brightness.
    static int BrightnessTint(float brightness);

    // Loads the picture for a background of the given size; with no picture, no background size
    // or a picture that does not load, the scene has no light map.
    void Load(const wxFileName& path, int backgroundWidth, int backgroundHeight);
    // Colour 0xFFBBGGRR of the light at a scene point scaled by the brightness; without a light
    // map the tint of the brightness.
    int GetColour(const wxPoint& point, float brightness) const;

private:
    void Release();

    TTextureSprite fPicture;
    float fScaleX = 1.0f;
    float fScaleY = 1.0f;
};
