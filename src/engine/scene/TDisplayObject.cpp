// TDisplayObject: event handling, drawing, the visibility fade and the animations of the objects
// the pointer can hit.
#include "engine/scene/TDisplayObject.h"

#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/display/TButton.h"
#include "data/model/TObjectList.h"
#include "engine/character/Polygons.h"
#include "engine/scene/EventTypes.h"
#include "engine/scene/TActionService.h"
#include "engine/scene/TAnimationInstanceBase.h"
#include "engine/scene/TAnimationService.h"
#include "engine/scene/TCommandState.h"
#include "engine/scene/TEventRecord.h"
#include "engine/scene/TRuntimeCharacterBase.h"
#include "engine/scene/TSceneHost.h"
#include "render/gl/TTextureSprite.h"

#include <wx/log.h>

#include <algorithm>
#include <utility>

namespace {

// The ButtonType of a command whose unmatched use on a character may give it the item.
constexpr int kGiveButtonType = 2;

// Reads SceneIsMenu through GameCurrentScene on each call, so the second check in HandleEvent sees
// a scene that changed after the first.
bool IsMenuShown(const TBrelloquinObject& game)
{
    return game.GetLink(XN_GameCurrentScene).GetBool(XN_SceneIsMenu);
}

} // namespace

TDisplayObject::TDisplayObject() = default;

TDisplayObject::TDisplayObject(const TBrelloquinObject& object)
    : TBrelloquinObject(object)
{
}

// The object first removes itself from the command state. Its own animation is then hidden with
// notifyOwner false, so the object being destroyed is not told; std::exchange clears the pointer
// before the call. The instances in fOtherAnimations are not hidden here.
TDisplayObject::~TDisplayObject()
{
    if (TCommandState* state = TSceneHost::FindCommandState())
        state->ForgetDisplayObject(this);
    if (fCurrentAnimation)
        if (TAnimationService* animations = TAnimationService::Get())
            animations->HideAnimationInstance(std::exchange(fCurrentAnimation, nullptr), false);
}

void TDisplayObject::HandleEvent(TEventRecord& event)
{
    PreEvent(event);
    TEventResult result;
    const TBrelloquinObject game = TSceneHost::FindGameObject();
    const bool enterOrLeave = event.fKind == eEventEnter || event.fKind == eEventLeave;
    const bool characterAt = event.fCharacter && IsCharacterAt(*event.fCharacter);
    // An object that needs no approach counts as reached; otherwise the event's character must
    // stand exactly at fPosition.
    result.fNear = fNoApproach || characterAt;
    // BuildEventTypes turns the event into the action entry types to try, in order; result goes
    // with it so it can fill what PostEvent reads later.
    const std::vector<int> types = BuildEventTypes(event, result.fNear, IsMenuShown(game), fNoApproach, result);

    // The character turns only for real input, not for enter or leave, and only when it already
    // stands at the object.
    if (!enterOrLeave && !fNoApproach && characterAt)
        TurnCharacter(*event.fCharacter);

    // The active command is taken before any action starts; comparing it afterwards sets
    // fCommandChanged, which makes PostEvent leave the command and item alone.
    const TBrelloquinObject commandBefore(game.GetLink(XN_GameActiveCommand));
    TObjectList actions;
    GetActions(actions);
    MatchActions(actions, types, event, result);

    // When nothing matched, the item's own actions are tried with reversed entry types and this
    // object as the item: using object A on B can be answered by A's actions for B.
    if (!result.fFound && !event.fItem.IsEmpty() && event.fItem.GetId().fTableId == eObjects && fRetryWithItem) {
        const std::vector<int> reversed = ReverseEventTypes(types);
        if (!reversed.empty()) {
            TObjectList itemActions;
            event.fItem.GetSortedLinks(XN_ObjectActions, itemActions);
            // A copy, so event still carries the real item when PostEvent sees it.
            TEventRecord onItem = event;
            onItem.fItem = *this;
            MatchActions(itemActions, reversed, onItem, result);
        }
    }

    result.fCommandChanged = game.GetLink(XN_GameActiveCommand) != commandBefore;
    // No post-processing while a menu scene is shown, checked after the actions were started.
    if (!fNoPostEvent && !IsMenuShown(game))
        PostEvent(event, result);
}

// Actions are walked in list order, and each is tried against every type in order. The first match
// ends the search, so at most one action starts per call; fFound is set even when no action
// service is installed.
void TDisplayObject::MatchActions(const TObjectList& actions, const std::vector<int>& types, TEventRecord& event,
                                  TEventResult& result)
{
    for (const auto& action : actions)
        for (int entry : types) {
            if (!ActionMatches(*action, entry, event))
                continue;
            result.fFound = true;
            if (event.fCharacter && !fNoApproach && AlignsCharacter(entry) &&
                TSceneHost::FindGameObject().GetBool(XN_GameAlignCharacterOnImExecution)) {
                // Turns the character to face fPosition. For a character at (100, 200) and the
                // object at (160, 200), the vector is (60, 0).
                const wxPoint& at = event.fCharacter->GetPosition();
                event.fCharacter->SetInt(XN_CharacterDirection,
                                         VectorAngle(static_cast<float>(fPosition.x - at.x),
                                                     static_cast<float>(fPosition.y - at.y)),
                                         true);
            }
            if (TActionService* service = TActionService::Get())
                service->StartAction(TBrelloquinObject(*action));
            return;
        }
}

bool TDisplayObject::HitTestFiltered(const wxPoint& point, const THitFilter&)
{
    return HitTest(point);
}

bool TDisplayObject::HitTest(const wxPoint& point)
{
    // An inactive object is never hit; the cheap bounds test from SetPolygon runs before the
    // polygon test.
    return fActive && fBounds.Contains(point) && PointInPolygons(point, fPolygons);
}

bool TDisplayObject::IsWalkable()
{
    return false;
}

bool TDisplayObject::IsCharacterAt(TRuntimeCharacterBase& character)
{
    // Exact equality: a character one pixel away is not at the object.
    return character.GetPosition() == fPosition;
}

void TDisplayObject::TurnCharacter(TRuntimeCharacterBase&)
{
}

void TDisplayObject::SendCharacter(TRuntimeCharacterBase& character)
{
    // The destination link names this object, and the state's current event is parked.
    // OnCharacterArrived delivers it when the character arrives.
    character.SetLink(XN_CharacterDestinationObject, *this, true);
    if (TCommandState* state = TSceneHost::FindCommandState())
        state->StoreDestinationEvent();
}

int TDisplayObject::GetDrawOrder()
{
    return fDrawOrder;
}

void TDisplayObject::SetActive(bool active)
{
    // Deactivating hides the own animation; activating again does not restart it.
    if (!active && fActive)
        HideCurrentAnimation();
    fActive = active;
}

TBrelloquinObject TDisplayObject::GetOwnAnimation() const
{
    if (GetId().fTableId != eObjects)
        return TBrelloquinObject();
    return GetLink(XN_ObjectAnimation);
}

void TDisplayObject::StartOwnAnimation(const TBrelloquinObject& animation)
{
    // The previous instance is forgotten, not hidden. ShowAnimation may return null (no frames, or
    // already running), and Draw then falls back to the sprite.
    fCurrentAnimation = nullptr;
    if (animation.IsEmpty())
        return;
    if (TAnimationService* animations = TAnimationService::Get())
        fCurrentAnimation = animations->ShowAnimation(animation, false, 100, false);
}

void TDisplayObject::HideCurrentAnimation()
{
    // The pointer is cleared before hiding, so the owner notification that hiding sends finds no
    // current instance to clear.
    if (TAnimationInstanceBase* current = std::exchange(fCurrentAnimation, nullptr))
        if (TAnimationService* animations = TAnimationService::Get())
            animations->HideAnimationInstance(current, true);
}

void TDisplayObject::SetHighlighted(bool)
{
}

void TDisplayObject::Draw()
{
    // Only an active object advances its fade and draws. The own animation's valid frame takes
    // precedence over the still sprite.
    if (fActive) {
        UpdateVisibility();
        if (fCurrentAnimation && fCurrentAnimation->HasValidFrame())
            fCurrentAnimation->Draw(fVisibility, fTint);
        else if (fSprite && !fSprite->IsEmpty())
            fSprite->Draw(fVisibility, fTint);
    }
    // Other animations draw even on an inactive object, at full visibility; snoop instances are
    // skipped.
    for (size_t i = 0; i < fOtherAnimations.size(); ++i) {
        TAnimationInstanceBase* other = fOtherAnimations[i];
        if (other->HasValidFrame() && !other->IsSnoop())
            other->Draw(1.0f, fTint);
    }
}

void TDisplayObject::ShowSnoopAnimation(bool)
{
}

void TDisplayObject::ReleaseGraphics()
{
    if (fSprite)
        fSprite->ReleaseTexture();
    if (fCurrentAnimation)
        fCurrentAnimation->ReleaseFrameTextures();
}

void TDisplayObject::GetName(wxString& name) const
{
    name.clear();
}

void TDisplayObject::OnAnimationStarted(TAnimationInstanceBase* instance)
{
    if (!instance)
        return;
    // Only Objects records have an own animation (GetOwnAnimation). Its instance becomes the
    // current one; any other instance is listed once, and duplicates are ignored.
    if (const TBrelloquinObject own = GetOwnAnimation(); !own.IsEmpty() && instance->GetAnimationObject() == own) {
        fCurrentAnimation = instance;
        return;
    }
    if (std::find(fOtherAnimations.begin(), fOtherAnimations.end(), instance) == fOtherAnimations.end())
        fOtherAnimations.push_back(instance);
}

void TDisplayObject::OnAnimationRemoved(TAnimationInstanceBase* instance, bool)
{
    if (instance == fCurrentAnimation) {
        fCurrentAnimation = nullptr;
        return;
    }
    const auto found = std::find(fOtherAnimations.begin(), fOtherAnimations.end(), instance);
    if (found != fOtherAnimations.end())
        fOtherAnimations.erase(found);
}

void TDisplayObject::LoadState()
{
}

void TDisplayObject::SaveState()
{
}

void TDisplayObject::PreEvent(TEventRecord&)
{
}

void TDisplayObject::PostEvent(TEventRecord& event, const TEventResult& result)
{
    // With fCommentOnFailure, the item is offered to ReceiveItem for a give command or a dropped
    // item, and the character comments when that does not take it. Without it, a click away from
    // the object sends the character there, so the event runs on arrival.
    if (!result.fFound) {
        if (result.fCommentOnFailure) {
            // ButtonType, not ButtonCommandType, as the games expect.
            const bool itemGiven = (event.fCommand.GetInt(XN_ButtonType) == kGiveButtonType || result.fItemDropped) &&
                                   !event.fItem.IsEmpty() && ReceiveItem(event);
            if (!itemGiven && event.fCharacter)
                event.fCharacter->SayComment(event.fCommand);
        } else if (!result.fEnterOrLeave && !result.fNear && event.fCharacter) {
            SendCharacter(*event.fCharacter);
        }
    }

    if (result.fCommandChanged)
        return;
    // The command and item are reset only after a commented failure or a match that was not enter
    // or leave.
    if (!((!result.fFound && result.fCommentOnFailure) || (result.fFound && !result.fEnterOrLeave)))
        return;
    if (!event.fItemPicked)
        event.fItem.Attach(nullptr);
    const int behaviour = TSceneHost::FindGameObject().GetInt(XN_GameCommandBehaviour);
    // GameCommandBehaviour 0 returns to the standard command after both outcomes, 2 only after a
    // match, and any other value keeps the command. For example, behaviour 2 with a commented
    // failure keeps the command; an unpicked item was already forgotten above.
    const bool toStandard = result.fFound ? (behaviour == 0 || behaviour == 2) : behaviour == 0;
    if (!toStandard)
        return;
    // Sets the interface's active command to its standard command, then drops an item that hangs
    // at the pointer.
    if (TBrelloquinObject interface; TButton(event.fCommand).GetInterface(interface)) {
        const TBrelloquinObject standard(interface.GetLink(XN_InterfaceStandardCommand));
        interface.SetLink(XN_InterfaceActiveCommand, standard, true);
    }
    if (TCommandState* state = TSceneHost::FindCommandState())
        state->ClearItem(true);
}

void TDisplayObject::ApplyVisibility()
{
}

void TDisplayObject::GetActions(TObjectList&)
{
}

bool TDisplayObject::ReceiveItem(TEventRecord&)
{
    return false;
}

void TDisplayObject::SetVisibility(int percent, int milliseconds)
{
    fVisibilityStart = fVisibility;
    // percent is clamped to 0..100 and stored as 0..1, and the fade starts from the current
    // visibility. For example, from 1.0, SetVisibility(20, 400) gives 1.0 + (0.2 − 1.0) × 100 /
    // 400 = 0.8 after 100 ms.
    fVisibilityTarget = static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
    fFadeDuration = milliseconds;
    fFadeTimer.Restart();
    // A zero or negative duration reaches the target at once: elapsed 0 is not below it.
    if (milliseconds <= 0)
        UpdateVisibility();
}

void TDisplayObject::UpdateVisibility()
{
    if (fVisibilityTarget == fVisibility)
        return;
    // A negative elapsed time counts as 0. ApplyVisibility runs on each step until the target is
    // reached.
    const int elapsed = std::max(fFadeTimer.GetElapsed(), 0);
    if (elapsed < fFadeDuration)
        fVisibility = fVisibilityStart + (fVisibilityTarget - fVisibilityStart) * static_cast<float>(elapsed) /
                                             static_cast<float>(fFadeDuration);
    else
        fVisibility = fVisibilityTarget;
    ApplyVisibility();
}

void TDisplayObject::SetSceneCountdown(int count)
{
    fSceneCountdown = count;
    if (fCurrentAnimation)
        fCurrentAnimation->SetSceneCountdown(count);
    // Each of the object's animations gets the same count. DecrementSceneCountdown counts only the
    // object's own value down and stops at 0.
    for (TAnimationInstanceBase* other : fOtherAnimations)
        other->SetSceneCountdown(count);
}

void TDisplayObject::DecrementSceneCountdown()
{
    if (fSceneCountdown > 0)
        --fSceneCountdown;
}

bool TDisplayObject::HasMovingAnimation() const
{
    return fCurrentAnimation && fCurrentAnimation->IsMoveAnimation();
}

void TDisplayObject::SetPolygon(const TPointList& points)
{
    if (!SplitPolygons(points, fPolygons))
        wxLogWarning("Illegal polygon border for object '%s' (id: %d)", TBrelloquinObject::GetName(),
                     GetId().fObjectId);
    // Bounds are recomputed from fPolygons even after the warning.
    fBounds = GetPolygonsBoundingBox(fPolygons);
}

bool TDisplayObject::CompareDrawOrder(TDisplayObject* a, TDisplayObject* b)
{
    // Ascending: lower draw orders sort first.
    return a->GetDrawOrder() < b->GetDrawOrder();
}

void TDisplayObject::ReleaseAnimations()
{
    HideCurrentAnimation();
    TAnimationService* animations = TAnimationService::Get();
    // Hiding tells this object, which takes the instance out of the list; an instance the list
    // does not hide stays in it, so the walk goes over a copy and the list is emptied after it.
    const std::vector<TAnimationInstanceBase*> others = fOtherAnimations;
    for (TAnimationInstanceBase* instance : others)
        if (animations && std::find(fOtherAnimations.begin(), fOtherAnimations.end(), instance) != fOtherAnimations.end())
            animations->HideAnimationInstance(instance, true);
    fOtherAnimations.clear();
}
