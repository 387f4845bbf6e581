// TLoadingScreen: layout, progress and drawing of the loading screen.
#include "engine/shell/TLoadingScreen.h"

#include "engine/scene/ClampToInt.h"
#include "engine/shell/GameFiles.h"
#include "engine/shell/TLoadingSettings.h"
#include "render/sound/TSoundSystem.h"

#include <algorithm>
#include <cstdint>

namespace {

// The share current / total of width, in 64 bits so that no product overflows.
int ShareOf(int width, int current, int total)
{
    // Callers must pass a positive total, which SetProgress ensures; for example, width 200,
    // current 3 and total 8 gives 600 / 8 = 75.
    return static_cast<int>(int64_t{width} * current / total);
}

} // namespace

TLoadingScreen::TLoadingScreen()
    : fStatusRect(0, 0, 0, 0)
    , fProgressClip(0, 0, 0, 0)
    , fStatusPosition(0, 0)
    , fGrowMode(true)
{
}

TLoadingScreen::~TLoadingScreen() = default;

void TLoadingScreen::Setup(const TLoadingSettings& settings, TSoundSystem* sounds)
{
    // Halved by an arithmetic shift: a picture wider than the window starts left of it.
    const int cx = ClampToInt((int64_t{settings.screenWidth} - settings.background.GetCutWidth()) >> 1);
    const int cy = ClampToInt((int64_t{settings.screenHeight} - settings.background.GetCutHeight()) >> 1);
    fBackground.Assign(settings.background);
    fBackground.SetPosition(wxPoint(cx, cy));
    fBackground.Load(settings.background.GetPath(), 0, 0, 0, 0, TTextureSprite::eLoadTexture);

    if (sounds)
    {
        fMusic = settings.music;
        if (GameFileExists(fMusic))
            sounds->PlayByCategory(fMusic.GetFullPath(), 100, 0, true, kSoundMusic);
    }

    fGrowMode = settings.growMode;
    const wxRect& cutting = settings.statusSprite.GetCutting();
    fStatus.Assign(settings.statusSprite);
    fStatus.Load(settings.statusSprite.GetPath(), cutting.x, cutting.y, cutting.width, cutting.height,
                 TTextureSprite::eLoadTexture);

    fStatusRect = settings.statusRect;
    // The status picture is placed relative to the centred background: the status rectangle's
    // origin is shifted by the same cx, cy offset.
    fStatusPosition = wxPoint(ClampToInt(int64_t{fStatusRect.x} + cx), ClampToInt(int64_t{fStatusRect.y} + cy));
    fStatus.SetPosition(fStatusPosition);

    // Grow mode starts with an empty clip, so nothing is drawn yet; cover mode starts with the
    // whole cover showing.
    fProgressClip = TRect(0, 0, fGrowMode ? 0 : fStatus.GetCutWidth(), fStatus.GetCutHeight());
}

void TLoadingScreen::SetProgress(int current, int total)
{
    if (total <= 0)
    {
        fProgressClip.SetRight(0);
        return;
    }
    // Clamping keeps every share within 0..width, whatever values the caller passes.
    current = std::clamp(current, 0, total);
    const int width = fStatusRect.width;
    if (fGrowMode)
    {
        fProgressClip.SetRight(ShareOf(width, current, total));
        return;
    }
    // In cover mode the clip keeps the part still to load, and the picture moves right by the
    // loaded part. For example, with width 200 and current 50 of 100, the clip's right edge is 100
    // and the picture shifts 100 right, so its left half covers the rectangle's right half.
    fProgressClip.SetRight(ShareOf(width, total - current, total));
    fStatus.SetPosition(wxPoint(ClampToInt(int64_t{fStatusPosition.x} + ShareOf(width, current, total)), fStatusPosition.y));
}

void TLoadingScreen::Draw()
{
    MakeCurrent();
    fBackground.Draw(1.0f, -1);
    wxRect part;
    fProgressClip.ToWxRect(part);
    // An empty clip, such as the start of grow mode, draws nothing.
    if (part.width > 0 && part.height > 0)
        fStatus.DrawPart(part, 1.0f, -1);
}

void TLoadingScreen::StopMusic(TSoundSystem* sounds)
{
    // This checks the same condition Setup used before starting the music.
    if (sounds && GameFileExists(fMusic))
        sounds->Stop(fMusic.GetFullPath());
}
