// TRuntimeCharacter: walking over the way system, arriving, action areas, the walking sound,
// approaching and following other characters.
#include "engine/character/TRuntimeCharacter.h"

#include "data/files/GameXMLNames.h"
#include "data/model/TObjectList.h"
#include "engine/scene/EventTypes.h"
#include "engine/scene/TActionAreaRuntime.h"
#include "engine/scene/TActionService.h"
#include "engine/scene/TAnimationInstanceBase.h"
#include "engine/scene/TCommandState.h"
#include "engine/scene/TSceneEngine.h"
#include "engine/scene/TSceneHost.h"
#include "engine/scene/TSceneRuntime.h"
#include "render/gl/TTextureSprite.h"
#include "render/sound/TSoundSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

TPerfTimer& TRuntimeCharacter::FollowStopwatch()
{
    // A function-local static, so one stopwatch is shared by every runtime character, and a
    // restart by one affects all of them.
    static TPerfTimer stopwatch;
    return stopwatch;
}

bool TRuntimeCharacter::IsWalking()
{
    return fWalkState != eWalkStateNone && fWalkState != eStanding;
}

void TRuntimeCharacter::WalkTo(wxPoint point, bool keepDestinationObject)
{
    // The destination object survives only when the caller asks to keep it.
    if (!keepDestinationObject)
        ClearLink(XN_CharacterDestinationObject, false);
    // Without a valid way system, the target snaps to the nearest way point, and the destination
    // is updated to match.
    if (!fWaySystemValid) {
        const TPointObject nearest = fWalkPath.FindClosestWayPoint(point);
        if (nearest.IsEmpty()) {
            // Without a way point there is nowhere to go: the walk is refused, not sent to (0, 0).
            SetPoint(XN_CharacterDestination, fPosition, false);
            Stop(true);
            return;
        }
        point = nearest.GetPoint(XN_PointPosition);
        SetPoint(XN_CharacterDestination, point, false);
    }
    // Already at the target: the character stops and shows the standing animation.
    if (fPosition == point) {
        Stop(true);
        return;
    }
    const int oldIndex = fDirectionIndex;
    // A target that crosses no border is walked to directly; otherwise a route through the way
    // point nearest the target is needed, and without one the walk is refused.
    if (!fWalkPath.CrossesBorder(fPosition, point)) {
        fWalkPath.BeginWalk(point);
    } else {
        const TPointObject target = fWalkPath.FindClosestWayPoint(point);
        if (target.IsEmpty() || !fWalkPath.FindRoute(target, fPosition, point)) {
            SetPoint(XN_CharacterDestination, fPosition, false);
            Stop(true);
            return;
        }
    }
    const int direction = fWalkPath.GetEndDirection(fPosition);
    fDirectionIndex = ChooseDirectionIndex(direction, 0);
    SetInt(XN_CharacterDirection, direction, false);
    fStepTimer.Restart();
    // The first walk starts the animation and the sound. While already walking, only a changed
    // direction index replaces the animation.
    if (fWalkState != eWalking) {
        fWalkState = eWalking;
        SetInt(XN_CharacterState, eWalking, false);
        ShowWalkAnimation();
        StartWalkingSound();
    } else if (fDirectionIndex != oldIndex) {
        EndCharacterAnimation(true, false);
        ShowWalkAnimation();
    }
}

void TRuntimeCharacter::UpdateWalking()
{
    if (fWalkState != eWalking)
        return;
    // The elapsed time is clamped, so a long pause between updates moves at most
    // kMaxStepMilliseconds' worth.
    const float dt = static_cast<float>(std::clamp(fStepTimer.GetElapsed(), 0, kMaxStepMilliseconds));
    fStepTimer.Restart();
    bool arrived = false;
    int direction = -1;
    if (!(fSpeed > 0.0f)) {
        // A character that cannot move would walk forever and hold up whatever waits for it.
        const wxPoint end = fWalkPath.GetEndPoint();
        PlacePrecisely(end);
        arrived = true;
    } else {
        // At least scale 1, so that a character where the table gives 0 still gets somewhere.
        const int scale = std::max<int>(GetScale(), 1);
        // Pixels for this step. At scale 100, speed 200 and 50 ms: 100 / 100 * 200 / 1000 * 50 =
        // 10.
        const auto distance = static_cast<float>(scale / 100.0 * static_cast<double>(fSpeed) / 1000.0 * dt);
        arrived = fWalkPath.Step(fPreciseX, fPreciseY, direction, distance);
    }
    // The precise position is truncated to whole pixels for the stored position.
    fPosition = wxPoint(static_cast<int>(fPreciseX), static_cast<int>(fPreciseY));
    SetPoint(XN_CharacterPosition, fPosition, false);
    if (arrived) {
        const TBrelloquinObject object = GetLink(XN_CharacterDestinationObject);
        if (object.IsEmpty()) {
            Stop(true);
        } else {
            // Turning and stopping come before the command state hears of the arrival, and the
            // destination link is cleared only after it.
            TurnToObjectDirection(object);
            Stop(true);
            if (TCommandState* state = TSceneHost::FindCommandState())
                state->OnCharacterArrived(*this, object);
            ClearLink(XN_CharacterDestinationObject, true);
        }
    } else if (direction != -1) {
        // The direction changes only when Step reports one.
        SetInt(XN_CharacterDirection, direction, true);
    }
    // Areas are checked after every step, including the arriving one.
    UpdateAreas(false);
}

void TRuntimeCharacter::UpdateAreas(bool enterOnly)
{
    const TActionAreaList* areas = FindSceneActionAreas(GetLink(XN_CharacterScene));
    if (!areas)
        return;
    std::vector<TBrelloquinObject> inside;
    for (const auto& area : *areas)
        if (area->AppliesTo(*this) && area->Contains(fPosition))
            inside.emplace_back(*area);
    // With enterOnly, the stood-in list is not compared, so every area containing the position
    // starts its enter actions and is appended.
    if (!enterOnly) {
        std::vector<TBrelloquinObject> staying;
        for (const TBrelloquinObject& area : fAreasStoodIn) {
            const auto found = std::find(inside.begin(), inside.end(), area);
            // An area still containing the position leaves the candidates, so it does not start
            // its enter actions again.
            if (found != inside.end()) {
                inside.erase(found);
                staying.push_back(area);
            } else {
                StartAreaActions(area, eExecutionTypeAreaLeave);
            }
        }
        // Areas that were left are dropped; the ones that stay keep their order.
        fAreasStoodIn = std::move(staying);
    }
    for (const TBrelloquinObject& area : inside) {
        StartAreaActions(area, eExecutionTypeAreaEnter);
        fAreasStoodIn.push_back(area);
    }
}

void TRuntimeCharacter::StartAreaActions(const TBrelloquinObject& area, int executionType)
{
    TActionService* actions = TActionService::Get();
    if (!actions)
        return;
    TObjectList entries;
    area.GetLinks(XN_ActionAreaActions, false, entries);
    for (const auto& entry : entries) {
        const TBrelloquinObject& who = entry->GetLink(XN_AreaActionCharacter);
        // An entry linked to another character is skipped; an "any" link or an empty link applies
        // to every character.
        if (!who.IsAny() && !who.IsEmpty() && who != *this)
            continue;
        const TBrelloquinObject& action = entry->GetLink(XN_AreaActionAction);
        // Only actions of the requested execution type, enter or leave, are started.
        if (!action.IsEmpty() && action.GetInt(XN_ActionExecutionType) == executionType)
            actions->StartAction(action);
    }
}

void TRuntimeCharacter::FinishWalk()
{
    // Only a walking character jumps to the end of its path; a standing one keeps its place.
    if (fWalkState == eWalking) {
        fPosition = fWalkPath.GetEndPoint();
        PlacePrecisely(fPosition);
        SetPoint(XN_CharacterPosition, fPosition, false);
    }
    const TBrelloquinObject object = GetLink(XN_CharacterDestinationObject);
    if (!object.IsEmpty()) {
        TurnToObjectDirection(object);
        ClearLink(XN_CharacterDestinationObject, true);
    }
    Stop(true);
}

void TRuntimeCharacter::Stop(bool showStanding)
{
    // Stopping always sets the standing state; EndWalkAnimation ends only a walk animation and
    // leaves others running.
    fWalkState = eStanding;
    SetInt(XN_CharacterState, eStanding, false);
    EndWalkAnimation();
    StopWalkingSound();
    // Clearing the approached character ends any approach that was under way.
    ClearLink(XN_CharacterActionCharacter, false);
    if (showStanding)
        ShowStandingAnimation();
}

void TRuntimeCharacter::SetWalkingSound(const wxFileName& path)
{
    StopWalkingSound();
    fWalkingSoundPath = path;
    // The new sound starts at once if the character is already walking.
    fWalkingSoundValid = path.IsOk();
    StartWalkingSound();
}

void TRuntimeCharacter::StartWalkingSound()
{
    // The sound starts only while walking, with a valid path, when it is not already playing and
    // when the character is in the current scene.
    if (fWalkState != eWalking || !fWalkingSoundValid || fWalkingSoundPlaying || !IsInCurrentScene())
        return;
    TSoundSystem* sound = TSceneHost::FindSoundSystem();
    auto* engine = dynamic_cast<TSceneEngine*>(TSceneHost::Get());
    if (!sound || !engine)
        return;
    const TSceneRuntime* scene = engine->GetScene();
    const int64_t scroll = scene ? scene->GetScrollPosition().x : 0;
    // The pan follows the screen position, which is the scene position minus the scroll.
    const int pan = WalkingSoundPan(fPosition.x - scroll, engine->GetGameWindowSize().x);
    sound->PlayByCategory(fWalkingSoundPath.GetFullPath(), WalkingSoundVolume(), pan, true, kSoundEffectLoadedWhole);
    fWalkingSoundPlaying = true;
}

void TRuntimeCharacter::StopWalkingSound()
{
    if (!fWalkingSoundPlaying)
        return;
    if (TSoundSystem* sound = TSceneHost::FindSoundSystem())
        sound->Stop(fWalkingSoundPath.GetFullPath());
    fWalkingSoundPlaying = false;
}

bool TRuntimeCharacter::IsWithinReach(TRuntimeCharacterBase& other, bool useFollowDistance)
{
    if (GetLink(XN_CharacterScene) != other.GetLink(XN_CharacterScene))
        return false;
    const wxPoint& there = other.GetPosition();
    // The distance is measured along the axes, not in a straight line. Points (0, 0) and (30, 40)
    // are 70 apart.
    const int64_t distance = std::llabs(static_cast<int64_t>(fPosition.x) - there.x) +
                             std::llabs(static_cast<int64_t>(fPosition.y) - there.y);
    int64_t reach = 50;
    if (useFollowDistance) {
        // Both scales are averaged as percents of the follow distance. Scales 100 and 100 with a
        // distance of 60 give 200 * 60 / 200 = 60.
        reach = (static_cast<int64_t>(GetScale()) + other.GetScale()) * fFollowReachDistance / 200;
    } else if (fCurrentAnimation && fCurrentAnimation->HasValidFrame()) {
        if (const TTextureSprite* sprite = fCurrentAnimation->GetCurrentSprite())
            reach = static_cast<int64_t>(sprite->GetScaledWidth() * 1.5);
    }
    return distance <= reach;
}

void TRuntimeCharacter::ApproachCharacter(TRuntimeCharacterBase& target)
{
    SetLink(XN_CharacterActionCharacter, target, false);
    // Approaching ends any following.
    fFollowed = TBrelloquinObject();
    // The destination is set only within the same scene; the destination event is stored for
    // UpdateFollowing to run on contact.
    if (GetLink(XN_CharacterScene) == target.GetLink(XN_CharacterScene)) {
        SetPoint(XN_CharacterDestination, target.GetPosition(), true);
        if (TCommandState* state = TSceneHost::FindCommandState())
            state->StoreDestinationEvent();
    }
    FollowStopwatch().Restart();
}

TRuntimeCharacterBase* TRuntimeCharacter::FindFollowed() const
{
    return fFollowed.IsEmpty() ? nullptr : Find(fFollowed);
}

void TRuntimeCharacter::FollowCharacterChanged()
{
    const TBrelloquinObject link = GetLink(XN_CharacterFollowCharacter);
    // An empty link stops the character and ends following.
    if (link.IsEmpty()) {
        Stop(true);
        fFollowed = TBrelloquinObject();
        return;
    }
    ClearLink(XN_CharacterActionCharacter, false);
    TRuntimeCharacterBase* followed = Find(link);
    // A link that cannot be resolved falls back to the current character.
    if (!followed)
        followed = TSceneHost::FindCurrentCharacter();
    fFollowed = followed ? TBrelloquinObject(*followed) : TBrelloquinObject();
    // A link to the character itself is kept, but nobody walks after himself.
    if (followed && followed != this && GetLink(XN_CharacterScene) == followed->GetLink(XN_CharacterScene))
        SetPoint(XN_CharacterDestination, followed->GetPosition(), true);
    FollowStopwatch().Restart();
}

void TRuntimeCharacter::UpdateFollowing()
{
    const TBrelloquinObject approached = GetLink(XN_CharacterActionCharacter);
    // Once the approached target reports this character at it, the stored destination event runs
    // and the character stops.
    if (!approached.IsEmpty())
        if (TRuntimeCharacterBase* target = Find(approached))
            if (target->IsCharacterAt(*this)) {
                if (TCommandState* state = TSceneHost::FindCommandState())
                    state->ExecuteDestinationEvent(target);
                Stop(true);
            }
    TRuntimeCharacterBase* followed = FindFollowed();
    // Nothing more happens without a followed character, when it is this character, or when it is
    // in another scene.
    if (!followed || followed == this || GetLink(XN_CharacterScene) != followed->GetLink(XN_CharacterScene))
        return;
    // Within reach, the character stops and starts the follow action. Out of reach, the
    // destination is moved to the followed character at most once per kFollowRetargetMilliseconds.
    if (IsWithinReach(*followed, true)) {
        Stop(true);
        const TBrelloquinObject& action = GetLink(XN_CharacterFollowAction);
        if (!action.IsEmpty())
            if (TActionService* actions = TActionService::Get())
                actions->StartAction(action);
        FollowStopwatch().Restart();
    } else if (FollowStopwatch().GetElapsed() >= kFollowRetargetMilliseconds) {
        SetPoint(XN_CharacterDestination, followed->GetPosition(), true);
        FollowStopwatch().Restart();
    }
}
