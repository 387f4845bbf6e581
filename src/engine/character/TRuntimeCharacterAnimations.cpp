// TRuntimeCharacter: the outfit's animations: loading an outfit, choosing the animation for a
// direction, the walk, talk and standing animations, animations of the game and idle animations.
#include "engine/character/TRuntimeCharacter.h"

#include "data/files/GameXMLNames.h"
#include "data/model/TObjectList.h"
#include "engine/character/TCharacterTextService.h"
#include "engine/scene/TAnimationInstanceBase.h"
#include "engine/scene/TAnimationService.h"
#include "platform/TRandom.h"

namespace {

// Idle animations wait 10 to 30 seconds.
constexpr int kMinRandomDelay = 10000;
constexpr int kRandomDelaySpan = 20000;

} // namespace

// Maps an animation state to the outfit list it draws from; talk and standing have their own
// lists, and every other state, including random, game and no animation, falls back to the walk
// list.
TRuntimeCharacter::TOutfitList& TRuntimeCharacter::ListOfState(int state)
{
    switch (state) {
    case eTalkAnimation: return fTalk;
    case eStandingAnimation: return fStanding;
    default: return fWalk;
    }
}

void TRuntimeCharacter::SetOutfit(const TBrelloquinObject& outfit)
{
    // The same outfit again returns at once, so the lists are not rebuilt and nothing is unloaded
    // or preloaded a second time.
    if (outfit == fOutfit)
        return;
    // The running animation is ended before the lists it may come from are cleared, and without
    // showing the standing animation, which would come from the old outfit.
    EndCharacterAnimation(true, false);
    // This has to run before fOutfit and the lists are replaced, because UnloadOutfitAnimations
    // walks the lists that are still in place.
    if (fUnloadOldOutfit)
        UnloadOutfitAnimations();
    fOutfit = outfit;
    ClearOutfitLists();
    const std::pair<int, TOutfitList*> kLists[] = {
        {XN_OutfitTalkAnimations, &fTalk},
        {XN_OutfitStandingAnimations, &fStanding},
        {XN_OutfitWalkAnimations, &fWalk},
    };
    for (const auto& [fieldId, list] : kLists) {
        TObjectList animations;
        // Directions and animations are filled in step, so an index into one list names the
        // matching entry of the other.
        fOutfit.GetSortedLinks(fieldId, animations);
        for (const auto& animation : animations) {
            list->directions.push_back(animation->GetInt(XN_AnimationDirection));
            // Every outfit animation is set to move and to a loop count of 0 before it is stored
            // in the list.
            animation->SetBool(XN_AnimationMove, true, true);
            animation->SetInt(XN_AnimationNumberOfLoops, 0, true);
            list->animations.emplace_back(*animation);
        }
    }
    // Preloading and the standing animation happen only while the character is in the current
    // scene.
    const bool shown = IsInCurrentScene();
    if (shown)
        PreloadOutfitAnimations();
    // UpdateWalking reads this speed; a value of 0 or less makes each walk end at once at its end
    // point.
    fSpeed = static_cast<float>(fOutfit.GetInt(XN_OutfitCharacterSpeed));
    // The old index pointed into the cleared lists; the result is -1 when the new outfit gives the
    // chosen list no entries.
    fDirectionIndex = ChooseDirectionIndex(GetInt(XN_CharacterDirection), 0);
    if (shown)
        UpdateStandingAnimation();
}

void TRuntimeCharacter::ClearOutfitLists()
{
    EndCharacterAnimation(true, false);
    for (TOutfitList* list : {&fWalk, &fTalk, &fStanding}) {
        list->animations.clear();
        list->directions.clear();
    }
    fSprite = nullptr;
}

void TRuntimeCharacter::PreloadOutfitAnimations()
{
    TAnimationService* animations = TAnimationService::Get();
    if (!animations)
        return;
    // Every animation of all three lists is preloaded; without the animation service nothing
    // happens.
    for (const TOutfitList* list : {&fWalk, &fTalk, &fStanding})
        for (const TBrelloquinObject& animation : list->animations)
            animations->PreloadAnimation(animation, true);
}

void TRuntimeCharacter::UnloadOutfitAnimations()
{
    TAnimationService* animations = TAnimationService::Get();
    if (!animations)
        return;
    // Unloading tells this character that its animation went; walk state 0 keeps it from showing
    // the standing animation meanwhile.
    const int walkState = fWalkState;
    fWalkState = eWalkStateNone;
    for (const TOutfitList* list : {&fWalk, &fTalk, &fStanding})
        for (const TBrelloquinObject& animation : list->animations)
            animations->UnloadAnimation(animation);
    // The walk state the character had before unloading is put back.
    fWalkState = walkState;
}

// Returns the index of the list entry whose direction is nearest the angle, wrapping at 360, and
// within a run of equal directions takes the entry at XN_CharacterAnimIndex. For example, with
// directions {0, 90, 90, 180, 270}, angle 100 and index 1, the scan stops at i = 3 (180). Because
// 80 is not less than 10, the run ending at 2 is used; it starts at 1 and has length 2, so the
// result is 2.
int TRuntimeCharacter::ChooseDirectionIndex(int angle, int state)
{
    // eNoAnimation stands for the character's current animation state.
    if (state == eNoAnimation)
        state = GetInt(XN_CharacterAnimState);
    const std::vector<int>& d = ListOfState(state).directions;
    const int n = static_cast<int>(d.size());
    // An empty list gives -1, which ShowStateAnimation and PlayRandomAnimation treat as having no
    // direction.
    if (n == 0)
        return -1;
    // A negative animation index counts as 0.
    const int k = std::max(GetInt(XN_CharacterAnimIndex), 0);
    // The angle is widened so that adding 360 cannot overflow.
    const int64_t a = angle;
    // The k-th entry of the run of equal directions that starts at j, or j when the run is shorter.
    const auto runFrom = [&](int j) {
        int length = 1;
        while (j + length < n && d[j + length] == d[j])
            ++length;
        // An index past the end of the run falls back to the first entry of the run.
        return k < length ? j + k : j;
    };
    // The run that ends at j: its first index and length.
    const auto runTo = [&](int j, int& first) {
        first = j;
        while (first > 0 && d[first - 1] == d[j])
            --first;
        return j - first + 1;
    };
    int i = 0;
    // Finds the first direction above the angle; the scan assumes the list rises in order.
    while (i < n && d[i] <= a)
        ++i;
    int first = 0;
    if (i < n && i > 0) {
        // The test is strict, so an angle exactly halfway goes to the lower run. With {0, 90} and
        // angle 45, the result is 0.
        if (d[i] - a < a - d[i - 1])
            return runFrom(i);
        const int length = runTo(i - 1, first);
        return k < length ? first + k : first;
    }
    if (i == 0) {
        // The last direction is wrapped around to below 0. With {10, 90, 300} and angle 5, 5 is
        // less than 365 - 300 = 65, so the first run wins.
        if (d[0] - a < (a + 360) - d[n - 1])
            return runFrom(0);
        const int length = runTo(n - 1, first);
        return k < length ? first + k : first;
    }
    // At or above every direction: the last run counts from its end.
    if (a - d[n - 1] < (static_cast<int64_t>(d[0]) + 360) - a) {
        const int length = runTo(n - 1, first);
        // With {0, 90, 270, 270, 270}, angle 300 and index 1: 30 is less than 60, the run covers 2
        // to 4, and the result is 3.
        return k < length ? (n - 1) - k : n - 1;
    }
    // Nearer the first direction plus 360, so the angle wraps to the first run.
    return runFrom(0);
}

void TRuntimeCharacter::OnDirectionChanged(int angle)
{
    const int oldIndex = fDirectionIndex;
    fDirectionIndex = ChooseDirectionIndex(angle, eNoAnimation);
    // Only a change of index replaces the animation; a small turn within the same sector leaves it
    // running.
    if (fDirectionIndex == oldIndex)
        return;
    // The state is read before EndCharacterAnimation resets it to none. That reset is what lets
    // ShowStateAnimation's same-state check pass, so the new direction's animation starts.
    const int state = GetInt(XN_CharacterAnimState);
    switch (state) {
    case eRandomAnimation:
        // A random animation has no direction to follow, so it is ended, and the standing
        // animation may be shown in its place.
        EndCharacterAnimation(true, true);
        break;
    case eWalkAnimation:
    case eTalkAnimation:
    case eStandingAnimation:
        EndCharacterAnimation(true, false);
        ShowStateAnimation(state);
        break;
    default:
        break;
    }
}

void TRuntimeCharacter::ShowStateAnimation(int state)
{
    // A state that is already showing is kept, so a caller that wants another direction has to end
    // the animation first.
    if (GetInt(XN_CharacterAnimState) == state)
        return;
    // The standing animation is shown only while the character is standing and in the current
    // scene.
    if (state == eStandingAnimation && (fWalkState != eStanding || !IsInCurrentScene()))
        return;
    const int index = ChooseDirectionIndex(GetInt(XN_CharacterDirection), state);
    const std::vector<TBrelloquinObject>& animations = ListOfState(state).animations;
    if (index < 0 || index >= static_cast<int>(animations.size()))
        return;
    PlayCharacterAnimation(animations[static_cast<size_t>(index)], state, false);
}

void TRuntimeCharacter::ShowWalkAnimation()
{
    ShowStateAnimation(eWalkAnimation);
}

void TRuntimeCharacter::ShowTalkAnimation()
{
    ShowStateAnimation(eTalkAnimation);
}

void TRuntimeCharacter::ShowStandingAnimation()
{
    ShowStateAnimation(eStandingAnimation);
}

// Each End method ends only its own state. Afterward, EndCharacterAnimation shows the standing
// animation unless the animation that ended was the standing one.
void TRuntimeCharacter::EndWalkAnimation()
{
    if (GetInt(XN_CharacterAnimState) == eWalkAnimation)
        EndCharacterAnimation(true, true);
}

void TRuntimeCharacter::EndTalkAnimation()
{
    if (GetInt(XN_CharacterAnimState) == eTalkAnimation)
        EndCharacterAnimation(true, true);
}

void TRuntimeCharacter::EndStandingAnimation()
{
    if (GetInt(XN_CharacterAnimState) == eStandingAnimation)
        EndCharacterAnimation(true, true);
}

// A standing character shows talk while the text service reports it speaking and standing
// otherwise; a walking one shows walk; other walk states show nothing.
void TRuntimeCharacter::UpdateStandingAnimation()
{
    if (fWalkState == eStanding) {
        TCharacterTextService* texts = TCharacterTextService::Get();
        if (texts && texts->IsSpeaking(*this))
            ShowTalkAnimation();
        else
            ShowStandingAnimation();
    } else if (fWalkState == eWalking) {
        ShowWalkAnimation();
    }
}

TAnimationInstanceBase* TRuntimeCharacter::PlayCharacterAnimation(const TBrelloquinObject& animation, int state,
                                                                  bool reverse)
{
    // Game animations play even when the character is outside the current scene.
    if (!IsInCurrentScene() && state != eGameAnimation)
        return nullptr;
    if (GetInt(XN_CharacterAnimState) != eNoAnimation)
        EndCharacterAnimation(true, false);
    // The animation is placed at the character's position before it is shown.
    animation.SetPoint(XN_AnimationPosition, fPosition, true);
    TAnimationService* animations = TAnimationService::Get();
    fCurrentAnimation = animations ? animations->ShowAnimation(animation, reverse, GetScale(), false) : nullptr;
    RefreshSprite();
    // Stop runs before the new state is stored, so its EndWalkAnimation finds no walk state and
    // leaves the new instance running.
    if (fWalkState != eStanding && fWalkState != eWalking)
        Stop(false);
    // The state is stored only when an instance came back, so a failed show leaves the state at
    // none.
    if (fCurrentAnimation)
        SetInt(XN_CharacterAnimState, state, false);
    return fCurrentAnimation;
}

void TRuntimeCharacter::EndCharacterAnimation(bool hide, bool showStanding)
{
    if (fCurrentAnimation && hide)
        if (TAnimationService* animations = TAnimationService::Get())
            animations->HideAnimationInstance(fCurrentAnimation, false);
    // The previous state is read before the reset below, for the standing check.
    const int previous = GetInt(XN_CharacterAnimState);
    fCurrentAnimation = nullptr;
    SetInt(XN_CharacterAnimState, eNoAnimation, false);
    // Every ending restarts the idle countdown used by UpdateRandomAnimation.
    fIdleTimer.Restart();
    if (showStanding && previous != eStandingAnimation && fWalkState == eStanding)
        ShowStandingAnimation();
}

void TRuntimeCharacter::NewRandomDelay()
{
    // With a nonnegative draw, the delay lies between 10000 and 29999 milliseconds.
    fRandomDelay = TRandom::Next() % kRandomDelaySpan + kMinRandomDelay;
    fIdleTimer.Restart();
}

void TRuntimeCharacter::UpdateRandomAnimation()
{
    const int state = GetInt(XN_CharacterAnimState);
    if (state == eRandomAnimation)
        return;
    TCharacterTextService* texts = TCharacterTextService::Get();
    const bool idle = !texts || texts->IsIdle();
    // The idle timer is held at zero while the character walks, while texts are not idle, or while
    // an animation other than standing plays.
    if (IsWalking() || !idle || (state != eNoAnimation && state != eStandingAnimation))
        fIdleTimer.Restart();
    if (fIdleTimer.GetElapsed() > fRandomDelay) {
        PlayRandomAnimation();
        NewRandomDelay();
    }
}

void TRuntimeCharacter::PlayRandomAnimation()
{
    TObjectList random;
    // The random animations are read from the outfit on each call rather than cached in the lists.
    fOutfit.GetSortedLinks(XN_OutfitRandomAnimations, random);
    if (random.Empty())
        return;
    // The current direction comes from the walk list and is -1 when the index is out of range.
    const int direction = fDirectionIndex >= 0 && fDirectionIndex < static_cast<int>(fWalk.directions.size())
                              ? fWalk.directions[static_cast<size_t>(fDirectionIndex)]
                              : -1;
    std::vector<TBrelloquinObject> fitting;
    for (const auto& animation : random) {
        const int own = animation->GetInt(XN_AnimationDirection);
        // An animation with direction -1 fits every direction; when the current direction is -1,
        // only such animations fit.
        if (own == -1 || own == direction)
            fitting.emplace_back(*animation);
    }
    if (fitting.empty())
        return;
    const size_t pick = static_cast<size_t>(TRandom::Next()) % fitting.size();
    PlayCharacterAnimation(fitting[pick], eRandomAnimation, false);
}
