// TSpritePlayer: frame stepping, loops, random waits and the drawing position of an animation.
#include "engine/action/TSpritePlayer.h"

#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "engine/scene/ClampToInt.h"
#include "platform/TRandom.h"
#include "render/gl/TTextureSprite.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// A draw from 0 to n - 1 (n at least 1).
int64_t Draw(int64_t n)
{
    return TRandom::Next() % n;
}

// v rounded half away from zero, kept inside the int range.
int RoundAwayFromZero(float v)
{
    const float rounded = std::trunc(v >= 0.0f ? v + 0.5f : v - 0.5f);
    if (!(rounded > static_cast<float>(INT_MIN)))
        return INT_MIN;
    if (!(rounded < static_cast<float>(INT_MAX)))
        return INT_MAX;
    return static_cast<int>(rounded);
}

} // namespace

TSpritePlayer::TSpritePlayer(TBrelloquinObject activeObject, const TBrelloquinObject& animation)
    : TActiveAnimationObject(activeObject)
    , fAnimation(animation)
{
    SetName(fAnimation.GetName());
    const bool outfit = DeriveOwner();
    fItemOwner = fOwner.GetId().fTableId == eObjects && fOwner.GetBool(XN_ObjectIsItem);
    TSpriteList sprites;
    fAnimation.GetSprites(XN_AnimationSprites, sprites);
    for (const TSprite& sprite : sprites)
        fFrames.push_back(std::make_unique<TTextureSprite>(sprite, outfit, outfit));
}

TSpritePlayer::~TSpritePlayer()
{
    fCurrentSprite = nullptr;
    fFrames.clear();
    Delete();
}

bool TSpritePlayer::DeriveOwner()
{
    TBrelloquinObject parent;
    fAnimation.GetParent(parent);
    if (!parent.IsEmpty() && parent.GetId().fTableId == eOutfits) {
        parent.GetParent(fOwner);
        return true;
    }
    fOwner = parent;
    return false;
}

bool TSpritePlayer::ReleaseShownFramesTest()
{
    return GetInt(XN_AnimationLoops) == 1 && GetInt(XN_AnimationCurrentSpriteIndex) != -1 && !IsRandomReplay();
}

void TSpritePlayer::OnFrameChanged()
{
}

int TSpritePlayer::GetLoops()
{
    return GetInt(XN_AnimationLoops);
}

bool TSpritePlayer::CanWaitRandomly()
{
    return true;
}

void TSpritePlayer::Start(bool reverse, int16_t size)
{
    if (fOwner.IsEmpty() && !fSnoop)
        DeriveOwner();
    const int loops = fAnimation.GetInt(XN_AnimationNumberOfLoops);
    SetInt(XN_AnimationLoops, fItemOwner || fSnoop || loops < 0 ? 0 : loops, false);
    SetBool(XN_PlayOppositeDirection, (fAnimation.GetInt(XN_AnimationReplay) == 1) != reverse, false);
    SetPoint(XN_AnimationCurrentPosition, fAnimation.GetPoint(XN_AnimationPosition), false);
    SetInt(XN_AnimationSize, size, false);
    SetInt(XN_AnimationCurrentSpriteIndex, -1, false);
    fCurrentSprite = nullptr;
    fPaused = false;
    SetBool(XN_AnimationActive, true, false);
    if (IsLoopRandom())
        StartRandomWait();
    else
        SetBool(XN_AnimationWaiting, false, false);
    SetInt(XN_FrameCount, 0, false);
    SetInt(XN_AnimationFirstFrame, 1, false);
    SetInt(XN_AnimationLastFrame, GetFrameCount(), false);
    fFrameTimer.Restart();
}

void TSpritePlayer::StartRandomWait()
{
    SetInt(XN_AnimationWaitingTime, static_cast<int>(Draw(kRandomWaitSpan)) + kMinRandomWait, false);
    SetBool(XN_AnimationWaiting, true, false);
}

void TSpritePlayer::Update()
{
    if (!GetBool(XN_AnimationActive))
        return;

    if (IsLoopRandom() && CanWaitRandomly() && GetBool(XN_AnimationWaiting)) {
        if (fFrameTimer.GetElapsed() < GetInt(XN_AnimationWaitingTime)) {
            fCurrentSprite = nullptr;
            return;
        }
        SetBool(XN_AnimationWaiting, false, false);
        fFrameTimer.Restart();
    }

    const int index = GetInt(XN_AnimationCurrentSpriteIndex);
    int delay;
    if (fAnimation.GetBool(XN_AnimationUseIndividualPause))
        delay = HasValidFrame() ? fFrames[static_cast<size_t>(index)]->GetPause() : 0;
    else
        delay = fAnimation.GetInt(XN_AnimationPause);
    // A negative pause holds the frame for good.
    if (index != -1 && (delay < 0 || fFrameTimer.GetElapsed() < delay))
        return;

    const int loops = GetLoops();
    if (ReleaseShownFramesTest() && fCurrentSprite)
        fCurrentSprite->ReleaseTexture();
    fFrameTimer.Restart();
    if (index == -1)
        FirstFrame();
    else
        NextFrame();

    if (IsPastEnd()) {
        if (loops == 1) {
            SetBool(XN_AnimationActive, false, false);
        } else {
            BeginLoop();
            // A negative count read from a savegame plays on endlessly like 0, rather than
            // counting down without end.
            if (loops > 1)
                SetInt(XN_AnimationLoops, loops - 1, false);
        }
    }

    if (GetBool(XN_AnimationActive) && HasValidFrame()) {
        fCurrentSprite = fFrames[static_cast<size_t>(GetInt(XN_AnimationCurrentSpriteIndex))].get();
        SetSpritePosition(ComputeSpritePosition());
    } else {
        fCurrentSprite = nullptr;
    }
}

void TSpritePlayer::BeginLoop()
{
    if (IsLoopRandom()) {
        SetInt(XN_AnimationCurrentSpriteIndex, -1, false);
        StartRandomWait();
        fFrameTimer.Restart();
    } else {
        FirstFrame();
    }
}

int64_t TSpritePlayer::RangeFirst() const
{
    return std::min(GetInt(XN_AnimationFirstFrame), GetInt(XN_AnimationLastFrame));
}

int64_t TSpritePlayer::RangeLast() const
{
    return GetInt(XN_AnimationLastFrame);
}

void TSpritePlayer::FirstFrame()
{
    const int64_t first = RangeFirst();
    const int64_t last = RangeLast();
    int64_t index;
    if (IsRandomReplay()) {
        if (fFrames.empty())
            index = -1;
        else if (first == last)
            index = first - 1;
        else
            // The last frame of the range never opens a loop.
            index = first - 1 + Draw(last - first);
        SetInt(XN_FrameCount, 0, false);
    } else {
        index = GetBool(XN_PlayOppositeDirection) ? last - 1 : first - 1;
    }
    SetInt(XN_AnimationCurrentSpriteIndex, index < 0 ? -1 : ClampToInt(index), false);
    OnFrameChanged();
}

void TSpritePlayer::NextFrame()
{
    const int64_t current = GetInt(XN_AnimationCurrentSpriteIndex);
    int64_t index;
    if (IsRandomReplay()) {
        const int64_t first = RangeFirst();
        const int64_t n = RangeLast() - first + 1;
        index = first - 1;
        if (n >= 2)
            do
                index = first - 1 + Draw(n);
            while (index == current);
        SetInt(XN_FrameCount, ClampToInt(int64_t{GetInt(XN_FrameCount)} + 1), false);
    } else {
        index = GetBool(XN_PlayOppositeDirection) ? current - 1 : current + 1;
    }
    SetInt(XN_AnimationCurrentSpriteIndex, ClampToInt(index), false);
    OnFrameChanged();
}

bool TSpritePlayer::IsPastEnd() const
{
    const int64_t first = RangeFirst();
    const int64_t last = RangeLast();
    if (IsRandomReplay())
        // Reaching or passing the range's size: a range narrowed during the loop still ends it.
        return GetInt(XN_FrameCount) >= last - first + 1;
    const int64_t index = GetInt(XN_AnimationCurrentSpriteIndex);
    return index >= last || index < first - 1;
}

void TSpritePlayer::LoadFrameTextures()
{
    for (const auto& frame : fFrames)
        frame->EnsureLoaded(false);
}

void TSpritePlayer::ReleaseFrameTextures()
{
    for (const auto& frame : fFrames)
        frame->ReleaseTexture();
}

wxPoint TSpritePlayer::ComputeSpritePosition() const
{
    const wxPoint& position = GetPoint(XN_AnimationCurrentPosition);
    const wxPoint& center = fAnimation.GetPoint(XN_AnimationCenter);
    const wxPoint offset = fCurrentSprite ? fCurrentSprite->GetPosition() : wxPoint(0, 0);
    const int size = GetInt(XN_AnimationSize);
    const int64_t dx = int64_t{offset.x} - center.x;
    const int64_t dy = int64_t{offset.y} - center.y;
    if (size == 100)
        return wxPoint(ClampToInt(position.x + dx), ClampToInt(position.y + dy));
    const float factor = static_cast<float>(size) / 100.0f;
    return wxPoint(ClampToInt(position.x + int64_t{RoundAwayFromZero(static_cast<float>(dx) * factor)}),
                   ClampToInt(position.y + int64_t{RoundAwayFromZero(static_cast<float>(dy) * factor)}));
}

void TSpritePlayer::SetPosition(const wxPoint& position, int16_t size)
{
    SetPoint(XN_AnimationCurrentPosition, position, false);
    if (size != -1)
        SetInt(XN_AnimationSize, size, false);
    if (!fCurrentSprite || fCurrentSprite->IsEmpty())
        return;
    const wxPoint spritePosition = ComputeSpritePosition();
    SetSpritePosition(spritePosition);

    // The screen rectangle (for hit tests before the next draw) is computed where the frame
    // is drawn; the frame keeps its own offset, at the new scale.
    const wxPoint offset = fCurrentSprite->GetPosition();
    fCurrentSprite->SetPosition(spritePosition, static_cast<short>(GetInt(XN_AnimationSize)));
    wxRect source, destination;
    fCurrentSprite->ComputeScreenRects(source, destination);
    fCurrentSprite->SetPosition(offset);
}

void TSpritePlayer::SetSpritePosition(const wxPoint& position) const
{
    SetPoint(XN_AnimationCurrentSpritePos, position, false);
}

wxPoint TSpritePlayer::GetSpritePosition() const
{
    return GetPoint(XN_AnimationCurrentSpritePos);
}

void TSpritePlayer::SelectCurrentFrame()
{
    fCurrentSprite = HasValidFrame() ? fFrames[static_cast<size_t>(GetInt(XN_AnimationCurrentSpriteIndex))].get() : nullptr;
}

int TSpritePlayer::GetCurrentIndex() const
{
    return GetInt(XN_AnimationCurrentSpriteIndex);
}

bool TSpritePlayer::HasValidFrame() const
{
    const int index = GetInt(XN_AnimationCurrentSpriteIndex);
    return index >= 0 && static_cast<size_t>(index) < fFrames.size();
}

bool TSpritePlayer::IsRandomReplay() const
{
    return fAnimation.GetInt(XN_AnimationReplay) == 2;
}

bool TSpritePlayer::IsLoopRandom() const
{
    return fAnimation.GetBool(XN_AnimationLoopRandom);
}

bool TSpritePlayer::IsMoveAnimation() const
{
    return fAnimation.GetBool(XN_AnimationMove);
}

bool TSpritePlayer::IsInactive() const
{
    return !GetBool(XN_AnimationActive);
}

bool TSpritePlayer::IsWaiting() const
{
    return GetBool(XN_AnimationWaiting);
}

bool TSpritePlayer::IsEndless() const
{
    return GetInt(XN_AnimationLoops) == 0;
}

void TSpritePlayer::SetSnoop(bool snoop)
{
    fSnoop = snoop;
    fOwner.Release(true);
}
