// TRuntimeCharacter: construction, set-up, the field listener, scale, drawing, turning, timers and
// the state kept across savegames.
#include "engine/character/TRuntimeCharacter.h"

#include "data/files/GameXMLNames.h"
#include "data/files/TSprite.h"
#include "data/game/kinds/core/GameTables.h"
#include "engine/character/Polygons.h"
#include "engine/scene/PauseStopwatch.h"
#include "engine/scene/TAnimationInstanceBase.h"
#include "engine/scene/TAnimationService.h"
#include "engine/scene/TSceneEngine.h"
#include "engine/scene/TSceneHost.h"
#include "engine/scene/TSceneRuntime.h"
#include "render/gl/TTextureSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// All of these fields are written before the listener is added, so none of the writes reaches
// OnFieldChanged; the stored position seeds both the integer and the precise position.
TRuntimeCharacter::TRuntimeCharacter(const TBrelloquinObject& character, const TBrelloquinObject& scene)
    : TRuntimeCharacterBase(character)
    , fListener(*this)
{
    SetInt(XN_CharacterState, eStanding, false);
    SetLink(XN_CharacterScene, scene, false);
    SetInt(XN_CharacterAnimState, eNoAnimation, false);
    fPosition = GetPoint(XN_CharacterPosition);
    PlacePrecisely(fPosition);
    AddObserver(&fListener, TFieldListener::kFieldChanged);
    ObserveOutfit(GetLink(XN_CharacterCurrentOutfit));
}

// The listener leaves the character and its outfit first, so no write made by the teardown below
// reaches OnFieldChanged; the animation is ended hidden and without a standing animation.
TRuntimeCharacter::~TRuntimeCharacter()
{
    RemoveObserver(&fListener);
    ObserveOutfit(TBrelloquinObject());
    EndCharacterAnimation(true, false);
    // The walk state 0 keeps the unloading from showing anything.
    UnloadOutfitAnimations();
    ClearOutfitLists();
}

// Must run before the engine creates characters; every character it creates afterwards is a
// TRuntimeCharacter bound to its scene.
void TRuntimeCharacter::InstallFactory()
{
    TRuntimeCharacterBase::InstallFactory([](const TBrelloquinObject& character, const TBrelloquinObject& scene) {
        return std::make_unique<TRuntimeCharacter>(character, scene);
    });
}

// The same listener observes both the character and its outfit, so only the field id is passed on;
// the event kind and the extra object are ignored.
void TRuntimeCharacter::TListener::OnFieldChanged(int, int fieldId, const TBrelloquinObject*)
{
    fOwner.OnFieldChanged(fieldId);
}

// An equal handle returns early, so the listener is never added twice to one outfit; an empty
// handle leaves no outfit observed.
void TRuntimeCharacter::ObserveOutfit(const TBrelloquinObject& outfit)
{
    if (fObservedOutfit == outfit)
        return;
    if (!fObservedOutfit.IsEmpty())
        fObservedOutfit.RemoveObserver(&fListener);
    fObservedOutfit = outfit;
    if (!fObservedOutfit.IsEmpty())
        fObservedOutfit.AddObserver(&fListener, TFieldListener::kFieldChanged);
}

// Character and outfit field ids share this switch; any other field is ignored.
void TRuntimeCharacter::OnFieldChanged(int fieldId)
{
    switch (fieldId) {
    case XN_OutfitCharacterSpeed:
        // The speed is read from fOutfit, not from the object that reported the write.
        fSpeed = static_cast<float>(fOutfit.GetInt(XN_OutfitCharacterSpeed));
        break;
    case XN_CharacterWalkingSound:
        SetWalkingSound(GetPath(XN_CharacterWalkingSound));
        break;
    case XN_CharacterCurrentOutfit: {
        // Kept as a handle of its own: the observer leaves the outfit it was added to, whatever
        // the write reports as the previous target.
        const TBrelloquinObject outfit = GetLink(XN_CharacterCurrentOutfit);
        ObserveOutfit(outfit);
        SetOutfit(outfit);
        break;
    }
    case XN_CharacterCurrentCommentSet:
        SetCommentSet(GetLink(XN_CharacterCurrentCommentSet));
        break;
    case XN_CharacterActive:
        SetActive(GetBool(XN_CharacterActive));
        break;
    case XN_CharacterScene: {
        const TBrelloquinObject scene = GetLink(XN_CharacterScene);
        TBrelloquinObject game;
        TSceneHost::GetGameObject(game);
        TSceneRuntime* runtime = TSceneEngine::FindScene();
        // The current character enters the scene through the scene runtime, when one exists; any
        // other character is only moved, keeping its position and direction.
        if (runtime && game.GetLink(XN_GameCurrentCharacter) == *this)
            runtime->EnterSceneWithCharacter(*this, scene, true, fPosition, GetInt(XN_CharacterDirection));
        else
            SetScene(scene, fPosition, GetInt(XN_CharacterDirection));
        break;
    }
    case XN_CharacterFollowCharacter:
        FollowCharacterChanged();
        break;
    case XN_CharacterFollowReachDistance:
        fFollowReachDistance = GetInt(XN_CharacterFollowReachDistance);
        break;
    case XN_CharacterState:
        // Only a write of eStanding stops the character; writes of any other state are ignored
        // here.
        if (GetInt(XN_CharacterState) == eStanding)
            Stop(true);
        break;
    case XN_CharacterPosition:
        // Written from outside the walk's step, which writes without notification.
        fPosition = GetPoint(XN_CharacterPosition);
        PlacePrecisely(fPosition);
        // The route is left and the standing animation ended before Stop, and the scroll follows
        // the new position.
        fWalkPath.LeaveRoute();
        EndStandingAnimation();
        Stop(true);
        if (TSceneRuntime* runtime = TSceneEngine::FindScene())
            runtime->GetScrolling().KeepCharacterInView(*this);
        break;
    case XN_CharacterDestination:
        WalkTo(GetPoint(XN_CharacterDestination), false);
        break;
    case XN_CharacterDestinationObject: {
        const TBrelloquinObject& object = GetLink(XN_CharacterDestinationObject);
        // An empty link is ignored, so clearing the destination object does not stop a walk.
        if (object.IsEmpty())
            break;
        const wxPoint point = object.GetPoint(XN_ObjectPosition);
        // The destination field is written with false and WalkTo is called here with
        // keepDestinationObject set.
        SetPoint(XN_CharacterDestination, point, false);
        WalkTo(point, true);
        break;
    }
    case XN_CharacterActiveCommand: {
        TBrelloquinObject game;
        TSceneHost::GetGameObject(game);
        game.SetLink(XN_GameActiveCommand, GetLink(XN_CharacterActiveCommand), false);
        break;
    }
    case XN_CharacterVisibility:
        // A direct visibility write takes effect at once; a target visibility fades over
        // CharacterTimeToDestVisibility.
        SetVisibility(GetInt(XN_CharacterVisibility), 0);
        break;
    case XN_CharacterDestVisibility:
        SetVisibility(GetInt(XN_CharacterDestVisibility), GetInt(XN_CharacterTimeToDestVisibility));
        break;
    case XN_CharacterDirection:
        OnDirectionChanged(GetInt(XN_CharacterDirection));
        break;
    case XN_CharacterInterfaces:
        InterfacesChanged();
        break;
    case XN_CharacterItems:
        ItemsChanged(false);
        break;
    default:
        break;
    }
}

// The step timer is restarted last, so the first walk step does not count the time before
// activation.
void TRuntimeCharacter::Activate()
{
    SetOutfit(GetLink(XN_CharacterCurrentOutfit));
    SetCommentSet(GetLink(XN_CharacterCurrentCommentSet));
    fWalkingSoundPath = GetPath(XN_CharacterWalkingSound);
    fWalkingSoundValid = fWalkingSoundPath.IsOk();
    NewRandomDelay();
    fStepTimer.Restart();
}

void TRuntimeCharacter::SetScene(const TBrelloquinObject& scene, const wxPoint& point, int direction)
{
    SetLink(XN_CharacterScene, scene, false);
    fPosition = point;
    PlacePrecisely(point);
    SetPoint(XN_CharacterPosition, point, false);
    // A direction of -1 keeps the current direction and its animation index.
    if (direction != -1) {
        fDirectionIndex = ChooseDirectionIndex(direction, 0);
        SetInt(XN_CharacterDirection, direction, false);
    }
    Stop(false);
    // Written after Stop, so the field matches the walk state Stop left.
    SetInt(XN_CharacterState, fWalkState, false);
    EndCharacterAnimation(true, true);
    LoadWaySystem(scene.GetLink(XN_SceneCurrentWaySystem));
    // With the list emptied, UpdateAreas(true) starts only enter actions for the areas at the new
    // point and no leave actions.
    fAreasStoodIn.clear();
    UpdateAreas(true);
}

void TRuntimeCharacter::LoadWaySystem(const TBrelloquinObject& waySystem)
{
    fWaySystemValid = fWalkPath.LoadWaySystem(waySystem);
    TBrelloquinObject scene;
    waySystem.GetParent(scene);
    // Scaling uses the sprite height of the scene that is the way system's parent.
    fWalkPath.SetupScaling(scene.GetSprite(XN_SceneSprite).GetScaledHeight());
    if (IsWalking())
        Stop(true);
}

// Without CharacterScale the scale is 100. Example: a way-system scale of 80 and a factor of 150
// give 80 * 150 / 100 = 120; the product is taken in 64 bits.
int16_t TRuntimeCharacter::GetScale()
{
    if (!GetBool(XN_CharacterScale))
        return 100;
    const int16_t scale = fWalkPath.GetScale(fPosition);
    const int factor = GetInt(XN_CharacterScaleFactor);
    if (factor == 100)
        return scale;
    // A factor out of all measure gives the largest scale, not one wrapped round to a negative.
    return static_cast<int16_t>(std::clamp<int64_t>(static_cast<int64_t>(scale) * factor / 100, INT16_MIN, INT16_MAX));
}

wxSize TRuntimeCharacter::GetSpriteSize()
{
    // (0, 0) while no animation is current.
    return fCurrentAnimation ? fCurrentAnimation->GetFrameSize() : wxSize(0, 0);
}

wxRect TRuntimeCharacter::GetFrameRect()
{
    // Stays empty without a current animation, a valid frame or a sprite.
    wxRect rect(0, 0, 0, 0);
    if (fCurrentAnimation && fCurrentAnimation->HasValidFrame())
        if (TTextureSprite* sprite = fCurrentAnimation->GetCurrentSprite())
            sprite->GetScreenRect(rect);
    return rect;
}

bool TRuntimeCharacter::IsCharacterAt(TRuntimeCharacterBase& character)
{
    return IsWithinReach(character, false);
}

void TRuntimeCharacter::TurnCharacter(TRuntimeCharacterBase& character)
{
    if (&character == this)
        return;
    const wxPoint& there = character.GetPosition();
    // The other character turns to face this one: it at (0, 0) and this at (10, 0) give dx 10, dy
    // 0, so direction 360.
    character.SetInt(XN_CharacterDirection,
                     VectorAngle(static_cast<float>(fPosition.x - there.x), static_cast<float>(fPosition.y - there.y)),
                     true);
}

void TRuntimeCharacter::SendCharacter(TRuntimeCharacterBase& character)
{
    // Only a TRuntimeCharacter can walk to this one; any other kind of character is left alone.
    if (auto* walker = dynamic_cast<TRuntimeCharacter*>(&character))
        walker->ApproachCharacter(*this);
}

void TRuntimeCharacter::TurnToObjectDirection(const TBrelloquinObject& object)
{
    const int direction = object.GetInt(XN_ObjectDirection);
    if (direction != -1)
        SetInt(XN_CharacterDirection, direction, true);
}

bool TRuntimeCharacter::IsInCurrentScene() const
{
    TBrelloquinObject game;
    TSceneHost::GetGameObject(game);
    return GetLink(XN_CharacterScene) == game.GetLink(XN_GameCurrentScene);
}

void TRuntimeCharacter::PlacePrecisely(const wxPoint& point)
{
    fPreciseX = point.x;
    fPreciseY = point.y;
}

void TRuntimeCharacter::SyncAnimation()
{
    // The cached sprite is dropped on every sync; the animation is placed only when it has a valid
    // frame.
    fSprite = nullptr;
    const int16_t scale = GetScale();
    if (fCurrentAnimation && fCurrentAnimation->HasValidFrame()) {
        fCurrentAnimation->GetAnimationObject().SetPoint(XN_AnimationPosition, fPosition, true);
        fCurrentAnimation->SetPosition(fPosition, scale);
    }
}

void TRuntimeCharacter::RefreshSprite()
{
    if (IsInCurrentScene())
        SyncAnimation();
}

void TRuntimeCharacter::Draw()
{
    SyncAnimation();
    const int tint = GetInt(XN_CharacterTint);
    // A tint whose top byte is zero is used as written; any other value takes the scene's light
    // colour at the character's position, or -1 without a scene.
    if ((static_cast<uint32_t>(tint) >> 24) == 0) {
        fTint = tint;
    } else {
        const TSceneRuntime* scene = TSceneEngine::FindScene();
        fTint = scene ? scene->GetLightColour(fPosition) : -1;
    }
    TDisplayObject::Draw();
}

void TRuntimeCharacter::OnAnimationRemoved(TAnimationInstanceBase* instance, bool ended)
{
    // The end of the current animation keeps the character shown and brings back the standing
    // animation.
    if (ended && instance && instance == fCurrentAnimation)
        EndCharacterAnimation(false, true);
    else
        // An ended instance that is not the current one is still forgotten: it is deleted next.
        TDisplayObject::OnAnimationRemoved(instance, ended);
}

void TRuntimeCharacter::ApplyVisibility()
{
    // The fraction is truncated to a percentage: 0.555 is written as 55.
    SetInt(XN_CharacterVisibility, static_cast<int>(fVisibility * 100.0f), false);
}

void TRuntimeCharacter::SetAnimationCountdown(int count)
{
    SetSceneCountdown(count);
    TAnimationService* animations = TAnimationService::Get();
    if (!animations)
        return;
    // Only instances the animation service still holds for the walk, talk and standing lists are
    // counted down.
    for (const TOutfitList* list : {&fWalk, &fTalk, &fStanding})
        for (const TBrelloquinObject& animation : list->animations)
            if (TAnimationInstanceBase* instance = animations->FindInstance(animation))
                instance->SetSceneCountdown(count);
}

void TRuntimeCharacter::ResumeTimers()
{
    // Every timer's start moves forward by the paused time, so a pause counts as neither step time
    // nor fade time; a timer that would then read negative is restarted.
    const int paused = PauseStopwatch().GetElapsed();
    for (TPerfTimer* timer : {&fStepTimer, &fFadeTimer}) {
        timer->ShiftStart(paused);
        if (timer->GetElapsed() < 0)
            timer->Restart();
    }
}

void TRuntimeCharacter::SaveState()
{
    if (fFollowed.IsEmpty())
        ClearLink(XN_CharacterFollowCharacter, false);
    else
        SetLink(XN_CharacterFollowCharacter, fFollowed, false);
    SetInt(XN_CharacterFollowReachDistance, fFollowReachDistance, false);
    SetPoint(XN_CharacterPosition, fPosition, false);
    SetInt(XN_CharacterVisibility, static_cast<int>(fVisibility * 100.0f), false);
    SetInt(XN_CharacterDestVisibility, static_cast<int>(fVisibilityTarget * 100.0f), false);
    // A copy is shifted, so the running fade timer is untouched. Example: a fade of 1000 ms with
    // 400 ms gone saves 600; an overrun saves 0.
    TPerfTimer fade = fFadeTimer;
    fade.ShiftStart(PauseStopwatch().GetElapsed());
    SetInt(XN_CharacterTimeToDestVisibility, std::max(fFadeDuration - fade.GetElapsed(), 0), false);
}

void TRuntimeCharacter::LoadState()
{
    // An unchanged outfit only recomputes the direction index and restarts its animations; another
    // outfit is loaded through SetOutfit.
    SetAnimationCountdown(0);
    TAnimationService* animations = TAnimationService::Get();
    const TBrelloquinObject outfit = GetLink(XN_CharacterCurrentOutfit);
    ObserveOutfit(outfit);
    if (outfit == fOutfit) {
        fDirectionIndex = ChooseDirectionIndex(GetInt(XN_CharacterDirection), 0);
        if (animations)
            animations->RestartOwnerAnimations(*this);
    } else {
        SetOutfit(outfit);
    }
    SetCommentSet(GetLink(XN_CharacterCurrentCommentSet));
    fActive = GetBool(XN_CharacterActive);
    fPosition = GetPoint(XN_CharacterPosition);
    PlacePrecisely(fPosition);

    const TBrelloquinObject& waySystem = GetLink(XN_CharacterScene).GetLink(XN_SceneCurrentWaySystem);
    // Loaded here without LoadWaySystem, so no walk is stopped before the saved walk state is read
    // below.
    fWaySystemValid = fWalkPath.LoadWaySystem(waySystem);
    fWalkPath.SetupScaling(GetLink(XN_CharacterScene).GetSprite(XN_SceneSprite).GetScaledHeight());

    fFollowed = TBrelloquinObject();
    // The followed character is kept only when a runtime character exists for the saved link.
    if (TRuntimeCharacterBase* followed = Find(GetLink(XN_CharacterFollowCharacter)))
        fFollowed = TBrelloquinObject(*followed);
    fFollowReachDistance = GetInt(XN_CharacterFollowReachDistance);

    if (GetInt(XN_CharacterAnimState) != eNoAnimation) {
        // The instance handed back by the restart above, else the first active one of this character.
        fCurrentAnimation = nullptr;
        if (animations)
            animations->RestartOwnerAnimations(*this);
        // No restarted instance became current, so the saved animation state is dropped.
        if (!fCurrentAnimation)
            SetInt(XN_CharacterAnimState, eNoAnimation, false);
    } else {
        fCurrentAnimation = nullptr;
    }

    // A saved game may hold any number here: what is neither walking nor the unloading state
    // stands, else the character would count as walking without ever moving or arriving.
    fWalkState = GetInt(XN_CharacterState);
    if (fWalkState != eWalking && fWalkState != eWalkStateNone && fWalkState != eStanding) {
        fWalkState = eStanding;
        SetInt(XN_CharacterState, eStanding, false);
    }
    fWalkingSoundPath = GetPath(XN_CharacterWalkingSound);
    fWalkingSoundValid = fWalkingSoundPath.IsOk();
    fWalkingSoundPlaying = false;
    // A saved walk resumes towards the saved destination.
    if (fWalkState == eWalking)
        WalkTo(GetPoint(XN_CharacterDestination), false);

    fVisibility = static_cast<float>(GetInt(XN_CharacterVisibility)) / 100.0f;
    // Restarted before SetVisibility, so the saved remaining fade time runs from the load onwards.
    fFadeTimer.Restart();
    SetVisibility(GetInt(XN_CharacterDestVisibility), GetInt(XN_CharacterTimeToDestVisibility));
    ItemsChanged(true);
    NewRandomDelay();
}
