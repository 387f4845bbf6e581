// TAnimationInstance: frame sounds and actions, drawing, pausing and the savegame timer of an
// animation of the animation list.
#include "engine/action/TAnimationInstance.h"

#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "engine/action/TActionList.h"
#include "engine/scene/ClampToInt.h"
#include "engine/scene/PauseStopwatch.h"
#include "engine/scene/TDisplayObject.h"
#include "engine/scene/TSceneEngine.h"
#include "engine/scene/TSceneHost.h"
#include "engine/scene/TSceneRuntime.h"
#include "render/sound/TSoundSystem.h"
#include "render/gl/TTextureSprite.h"

#include <algorithm>

namespace {

// Sounds of owners that stand in another scene than the shown one are not heard.
bool OwnerIsElsewhere(const TBrelloquinObject& owner)
{
    // An owner that is no object counts as present, so its sounds play; the same goes for owners
    // of any table other than Characters and Objects.
    if (owner.IsEmpty())
        return false;
    TBrelloquinObject game;
    TSceneHost::GetGameObject(game);
    const TBrelloquinObject& current = game.GetLink(XN_GameCurrentScene);
    const int table = owner.GetId().fTableId;
    if (table == eCharacters)
        return owner.GetLink(XN_CharacterScene) != current;
    // An object counts as elsewhere only when its parent is a scene other than the current one; an
    // object with no parent, or with a parent of another table, is heard.
    if (table == eObjects) {
        TBrelloquinObject parent;
        owner.GetParent(parent);
        return !parent.IsEmpty() && parent.GetId().fTableId == eScenes && parent != current;
    }
    return false;
}

} // namespace

TAnimationInstance::TAnimationInstance(TBrelloquinObject activeObject, const TBrelloquinObject& animation)
    : TSpritePlayer(std::move(activeObject), animation)
{
    // The frame objects are collected once here and reused by OnFrameChanged on every frame
    // change.
    animation.GetLinks(XN_AnimationPropertyFrames, false, fFrameObjects);
    // The listener forwards each field change of the run-time object to OnFieldChanged; the
    // destructor removes it again before anything else.
    AddObserver(&fListener, TFieldListener::kFieldChanged);
}

TAnimationInstance::~TAnimationInstance()
{
    RemoveObserver(&fListener);
    NotifyOwnerRemoved(true);
}

void TAnimationInstance::OnFieldChanged(int fieldId)
{
    const int frames = GetFrameCount();
    switch (fieldId) {
    case XN_AnimationFirstFrame: {
        const int value = GetInt(XN_AnimationFirstFrame);
        // Keeps the first frame within 1 to the frame count, writing back only when the value
        // changed. With 5 frames, 7 becomes 5 and 0 becomes 1.
        const int clamped = value < 1 ? 1 : (value > frames ? frames : value);
        if (clamped != value)
            SetInt(XN_AnimationFirstFrame, clamped, false);
        return;
    }
    case XN_AnimationLastFrame: {
        const int value = GetInt(XN_AnimationLastFrame);
        // Same range for the last frame, with the upper bound tested first; with 4 frames, 9
        // becomes 4.
        const int clamped = value > frames ? frames : (value < 1 ? 1 : value);
        if (clamped != value)
            SetInt(XN_AnimationLastFrame, clamped, false);
        return;
    }
    default:
        return;
    }
}

bool TAnimationInstance::ReleaseShownFramesTest()
{
    // AnimationLoops counts the loops still to run (see PrintAnimationDetails), so this holds only
    // for a shown animation on its last loop that has a current frame and does not loop randomly.
    return !IsPreloaded() && GetInt(XN_AnimationLoops) == 1 && GetInt(XN_AnimationCurrentSpriteIndex) != -1 &&
           !IsLoopRandom();
}

void TAnimationInstance::OnFrameChanged()
{
    const int index = GetInt(XN_AnimationCurrentSpriteIndex);
    // -1 means there is no current frame, so no frame object can match.
    if (index == -1)
        return;
    const bool heard = !OwnerIsElsewhere(GetOwner());
    // Every frame object whose index matches fires, so several may share a frame. The sound needs
    // an owner that is not elsewhere, a valid path and a sound system; the action starts even when
    // the owner is elsewhere.
    for (const auto& frame : fFrameObjects) {
        if (frame->GetInt(XN_AnimationFrameIndex) != index)
            continue;
        const wxFileName& sound = frame->GetPath(XN_AnimationFrameSound);
        if (heard && sound.IsOk())
            if (TSoundSystem* sounds = TSceneHost::FindSoundSystem())
                sounds->PlayByCategory(sound.GetFullPath(), frame->GetInt(XN_AnimationFrameSoundVolume),
                                       frame->GetInt(XN_AnimationFrameSoundBalance), false, kSoundEffect);
        const TBrelloquinObject& action = frame->GetLink(XN_AnimationFrameAction);
        if (!action.IsEmpty())
            TActionList::Get().StartAction(action);
    }
}

void TAnimationInstance::Draw(float alpha, int colour)
{
    TTextureSprite* sprite = GetCurrentSprite();
    if (!sprite || sprite->IsEmpty())
        return;
    // The sprite's own position is saved and put back after drawing, so the animation's position
    // applies only to this draw.
    const wxPoint own = sprite->GetPosition();
    sprite->SetPosition(GetSpritePosition(), static_cast<short>(GetInt(XN_AnimationSize)));
    sprite->Draw(alpha, colour);
    sprite->SetPosition(own, sprite->GetScale());
}

wxSize TAnimationInstance::GetFrameSize() const
{
    const TTextureSprite* sprite = GetCurrentSprite();
    if (!HasValidFrame() || !sprite)
        return wxSize(0, 0);
    // Held as 64 bits so that width times size cannot overflow before the division; a cut width of
    // 640 at size 150 gives 960.
    const int64_t size = GetInt(XN_AnimationSize);
    return wxSize(ClampToInt(sprite->GetCutWidth() * size / 100), ClampToInt(sprite->GetCutHeight() * size / 100));
}

wxPoint TAnimationInstance::GetCenter() const
{
    return GetAnimation().GetPoint(XN_AnimationCenter);
}

void TAnimationInstance::SetPosition(const wxPoint& position, int size)
{
    // The size is clamped to -1 through INT16_MAX before narrowing: 40000 becomes 32767 and -5
    // becomes -1.
    TSpritePlayer::SetPosition(position, static_cast<int16_t>(std::clamp(size, -1, int{INT16_MAX})));
}

void TAnimationInstance::SetScrollFactor(int x, int y)
{
    for (const auto& frame : GetFrames())
        frame->SetScrollFactor(x, y);
}

bool TAnimationInstance::IsPreloaded() const
{
    return GetBool(XN_AnimationPreloaded);
}

void TAnimationInstance::Resume()
{
    if (!IsPaused())
        return;
    SetPaused(false);
    // The pause stopwatch's elapsed time is shifted out of the frame timer. If that leaves the
    // timer negative, it restarts from zero.
    GetFrameTimer().ShiftStart(PauseStopwatch().GetElapsed());
    if (GetFrameTimer().GetElapsed() < 0)
        GetFrameTimer().Restart();
}

void TAnimationInstance::NotifyOwnerRemoved(bool ended)
{
    // A snoop animation belongs to no one object: the scene lets every shown object let go of it.
    if (IsSnoop()) {
        if (TSceneRuntime* scene = TSceneEngine::FindScene())
            scene->NotifyAnimationRemoved(this);
        return;
    }
    const TBrelloquinObject& owner = GetOwner();
    if (owner.IsEmpty())
        return;
    if (TDisplayObject* display = TSceneHost::FindDisplayObjectOf(owner))
        display->OnAnimationRemoved(this, ended);
}

void TAnimationInstance::StoreTimer()
{
    // Only preloaded animations, or active ones that are not endless, item-owned or snoop, store a
    // time; the others leave AnimationCalledTime as it is.
    const bool timed = IsPreloaded() || (!IsInactive() && !IsEndless() && !IsItemOwner() && !IsSnoop());
    if (!timed)
        return;
    // A copy, so the live timer is not moved. While paused, the paused time is taken out, just as
    // Resume would do.
    TPerfTimer timer = GetFrameTimer();
    if (IsPaused())
        timer.ShiftStart(PauseStopwatch().GetElapsed());
    SetInt(XN_AnimationCalledTime, timer.GetElapsed(), true);
}

void TAnimationInstance::RestoreTimer()
{
    // Restarting and then shifting the start back by the saved time makes the timer read that time
    // at once (saved 1200 reads 1200). The frame is then chosen from that time, and its textures
    // are loaded.
    GetFrameTimer().Restart();
    GetFrameTimer().ShiftStart(-GetInt(XN_AnimationCalledTime));
    SelectCurrentFrame();
    LoadFrameTextures();
}

int64_t TAnimationInstance::GetTextureBytes() const
{
    int64_t bytes = 0;
    for (const auto& frame : GetFrames())
        bytes += frame->GetTextureSize();
    return bytes;
}

TTextureSprite* TAnimationInstance::GetFramePicture(int index) const
{
    const auto& frames = GetFrames();
    // A negative index, or one past the last frame, gives null.
    return index >= 0 && static_cast<size_t>(index) < frames.size() ? frames[static_cast<size_t>(index)].get()
                                                                      : nullptr;
}
