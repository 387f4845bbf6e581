// TAnimation: schema of the Animations table, the defaults of a new animation and mirroring.
#include "data/game/kinds/display/TAnimation.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"

#include <algorithm>
#include <climits>

namespace {

// The single table class of the Animations table, kept with game data; GetTableClass hands out its
// address and RegisterFields attaches the field rows and hooks to it.
TTableClass gTableClass(XN_Animation, eAnimations, kStoreGame, -1, -1, -1, -1);

// Each row gives field, type, link table and the version it starts from, then optionally the
// version it ends at; OppositeDirection and RandomOrder have no start and end at 112, where Replay
// starts. Mirror may only link into Animations.
constexpr TFieldRow kFields[] = {
    {XN_AnimationLoopRandom, ftBool, kAnyTable, 1},
    {XN_AnimationOppositeDirection, ftBool, kAnyTable, -1, 112},
    {XN_AnimationRandomOrder, ftBool, kAnyTable, -1, 112},
    {XN_AnimationNumberOfLoops, ftInt, kAnyTable, 1},
    {XN_AnimationPause, ftInt, kAnyTable, 1},
    {XN_AnimationPosition, ftPoint, kAnyTable, 1},
    {XN_AnimationAction, ftLink, kAnyTable, 1},
    {XN_AnimationSprites, ftSpriteList, kAnyTable, 18},
    {XN_AnimationMirror, ftLink, eAnimations, 23},
    {XN_AnimationDirection, ftInt, kAnyTable, 23},
    {XN_AnimationMove, ftBool, kAnyTable, 24},
    {XN_AnimationUseIndividualPause, ftBool, kAnyTable, 25},
    {XN_AnimationStandingSprite, ftSprite, kAnyTable, 27, 111},
    {XN_AnimationResetPosition, ftBool, kAnyTable, 30, 111},
    {XN_AnimationCenter, ftPoint, kAnyTable, 30},
    {XN_AnimationPropertyFrames, ftLinkList, kAnyTable, 54},
    {XN_AnimationReplay, ftInt, kAnyTable, 112},
};

// Saturates instead of wrapping, e.g. 3,000,000,000 becomes INT_MAX and -3,000,000,000 becomes
// INT_MIN.
int ClampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

} // namespace

TTableClass* TAnimation::GetTableClass()
{
    return &gTableClass;
}

void TAnimation::RegisterFields(int versionLow, int versionHigh)
{
    // The version range and the rows go to RegisterFieldRows; the create hook sets the defaults
    // below and the after-read hook does nothing.
    RegisterFieldRows(gTableClass, versionLow, versionHigh, kFields);
    gTableClass.SetOnCreate(OnCreate);
    gTableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}

void TAnimation::OnCreate(const TBrelloquinObject& animation)
{
    // A new animation starts at the origin with pause 20, one loop and Replay 0.
    animation.SetPoint(XN_AnimationPosition, wxPoint(0, 0), false);
    animation.SetInt(XN_AnimationPause, 20, false);
    animation.SetInt(XN_AnimationNumberOfLoops, 1, false);
    animation.SetInt(XN_AnimationReplay, 0, false);
}

void TAnimation::SetMirrored(bool mirrored) const
{
    // An empty object has no frames or centre to change.
    if (IsEmpty())
        return;
    TSpriteList frames;
    // The frames are gathered into a local list, changed there, and stored back by the single
    // SetSprites call at the end.
    GetSprites(XN_AnimationSprites, frames);
    for (TSprite& frame : frames)
        frame.SetMirrored(mirrored);

    // Worked example: frames at x 0 width 40 and x 10 width 50 give right = max(40, 60) = 60; they
    // move to 60-0-40 = 20 and 60-10-50 = 0, and a centre at x 25 moves to 35.
    if (mirrored && !frames.empty()) {
        // 64-bit so that extreme positions from game data cannot overflow.
        long long right = 0;
        for (const TSprite& frame : frames)
            right = std::max(right, static_cast<long long>(frame.GetPosition().x) + frame.GetCutWidth());
        const wxPoint center = GetPoint(XN_AnimationCenter);
        // The centre is a point without width, so it is reflected as right - x, keeping y.
        SetPoint(XN_AnimationCenter, wxPoint(ClampToInt(right - center.x), center.y), true);
        for (TSprite& frame : frames) {
            const wxPoint position = frame.GetPosition();
            // Each frame keeps its y; its new left edge is where its old right edge mirrors to.
            frame.SetPosition(wxPoint(ClampToInt(right - position.x - frame.GetCutWidth()), position.y), -1);
        }
    }
    // Runs for both directions, so cleared mirror flags are stored too even though positions stay
    // put.
    SetSprites(XN_AnimationSprites, frames, true);
}
