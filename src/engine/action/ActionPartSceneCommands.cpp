// ActionPartSceneCommands: the action-part commands that change the scene shown, change how a
// scene looks and scrolls, shake the screen and scroll the view. In a skipped cutscene scene
// changes are collected and made once when the skip ends.
#include "data/game/kinds/core/GameTables.h"
#include "engine/action/ActionPartCommandGroups.h"
#include "engine/action/ActionPartCommandHelpers.h"
#include "engine/action/TCutsceneContext.h"
#include "engine/scene/TRuntimeCharacterBase.h"
#include "engine/scene/TSceneRuntime.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace actionpart {

namespace {

// The scrollable area's edges from first to last along one axis; last left of first gives an
// empty span, never a negative one.
void SetSpan(const TActionCall& call, bool horizontal)
{
    // The scene is the one SceneOrCurrent gives for the part's link. If it is empty, nothing is
    // changed.
    const TBrelloquinObject scene = SceneOrCurrent(call, Link(call));
    if (scene.IsEmpty())
        return;
    // first is 64-bit so that AltInt - first + 1 cannot overflow. For example, first 100 and last
    // 739 give size 640, while last 50 gives 0.
    const int64_t first = Int(call);
    const int size = ClampToInt(std::max<int64_t>(0, int64_t{AltInt(call)} - first + 1));
    // Only the chosen axis is overwritten. The other axis keeps the stored rectangle's values.
    wxRect area = scene.GetRect(XN_SceneScrollableArea);
    if (horizontal) {
        area.x = static_cast<int>(first);
        area.width = size;
    } else {
        area.y = static_cast<int>(first);
        area.height = size;
    }
    scene.SetRect(XN_SceneScrollableArea, area, true);
}

} // namespace

void ChangeScene(TActionCall& call)
{
    const TBrelloquinObject scene = Checked(call, Link(call), eScenes);
    // While skipping, the scene is only recorded in the cutscene context, and only if both are
    // present. Otherwise the scene is entered now, with Int nonzero as the second argument.
    if (call.skip) {
        if (call.context && !scene.IsEmpty())
            call.context->scene = scene;
    } else if (TSceneRuntime* runtime = Scene()) {
        runtime->EnterScene(scene, Int(call) != 0);
    }
    // A menu scene pauses every running action, but not the one that asked for it.
    call.action.SetPaused(false);
}

void ChangeToCharacterScene(TActionCall& call)
{
    TRuntimeCharacterBase* character = RuntimeCharacterOf(Checked(call, Link(call), eCharacters));
    if (!character)
        return;
    // The scene is read from the character's own scene link. Unlike ChangeScene and
    // ChangeToObjectScene, the pause flag is left untouched.
    const TBrelloquinObject scene(character->GetLink(XN_CharacterScene));
    if (call.skip) {
        if (call.context && !scene.IsEmpty())
            call.context->scene = scene;
    } else if (TSceneRuntime* runtime = Scene()) {
        runtime->EnterScene(scene, Int(call) != 0);
    }
}

void ChangeToObjectScene(TActionCall& call)
{
    const TBrelloquinObject object = Checked(call, Link(call), eObjects);
    const TBrelloquinObject character = Checked(call, AltLink(call), eCharacters);
    TSceneRuntime* runtime = Scene();
    if (object.IsEmpty() || !runtime)
        return;
    // While skipping, the scene change is recorded, but the character is still placed at the
    // object right away. AltInt goes to both the placement and the scene entry.
    if (call.skip) {
        const TBrelloquinObject scene = TSceneRuntime::GetObjectScene(object);
        if (call.context && !scene.IsEmpty())
            call.context->scene = scene;
        runtime->PlaceCharacterAtObject(character, object, AltInt(call));
    } else {
        runtime->EnterSceneAtObject(character, object, Int(call) != 0, AltInt(call));
    }
    call.action.SetPaused(false);
}

void SetSceneCountdown(TActionCall& call)
{
    // AltInt + 1 is computed in 64 bits and then clamped, so a maximal AltInt stays at the int
    // limit instead of wrapping.
    if (TSceneRuntime* runtime = Scene())
        runtime->SetSceneCountdown(Int(call), ClampToInt(int64_t{AltInt(call)} + 1));
}

void SetWaySystem(TActionCall& call)
{
    const TBrelloquinObject waySystem = Checked(call, Link(call), eWaySystems);
    TBrelloquinObject scene;
    waySystem.GetParent(scene);
    // The way system is set only when its parent is a scene.
    if (!scene.IsEmpty() && scene.GetId().fTableId == eScenes)
        scene.SetLink(XN_SceneCurrentWaySystem, waySystem, true);
}

void SetLightMap(TActionCall& call)
{
    SceneOrCurrent(call, Link(call)).SetPath(XN_SceneLightMap, Path(call), true);
}

void SetBrightness(TActionCall& call)
{
    SceneOrCurrent(call, Link(call)).SetInt(XN_SceneBrightness, Int(call), true);
}

void SetScrollableWidth(TActionCall& call)
{
    SetSpan(call, true);
}

void SetScrollableHeight(TActionCall& call)
{
    SetSpan(call, false);
}

void SetSnoopMode(TActionCall& call)
{
    TSceneRuntime* runtime = Scene();
    if (!runtime)
        return;
    // Int 0 means on. While skipping, switching on is left out, but switching off is still done.
    // The fade update runs in every case.
    const bool on = Int(call) == 0;
    if (!on || !call.skip)
        runtime->SetSnoopMode(on, AltInt(call));
    runtime->UpdateSnoopFade();
}

void Quake(TActionCall& call)
{
    // Int nonzero stops the quake. Otherwise, a force below 1 changes nothing. Force and speed are
    // stored before the quake flag is set.
    if (Int(call) != 0) {
        call.game.SetBool(XN_GameQuake, false, true);
        return;
    }
    if (AltInt(call) < 1)
        return;
    call.game.SetInt(XN_GameQuakeForce, AltInt(call), false);
    call.game.SetInt(XN_GameQuakeSpeed, AltInt2(call), false);
    call.game.SetBool(XN_GameQuake, true, true);
}

void ScrollToObject(TActionCall& call)
{
    const TBrelloquinObject object = Checked(call, Link(call), eObjects);
    TSceneRuntime* runtime = Scene();
    if (object.IsEmpty() || !runtime)
        return;
    const wxPoint position = object.GetPoint(XN_ObjectPosition);
    const wxPoint view = runtime->GetViewSize();
    // Subtracts half the view size so the object ends up centered. For example, position (800,300)
    // with view (640,480) gives (480,60).
    const wxPoint target(ClampToInt(int64_t{position.x} - (view.x >> 1)),
                         ClampToInt(int64_t{position.y} - (view.y >> 1)));
    call.game.SetPoint(XN_GameScrollToPoint, target, true);
}

void ScrollToPoint(TActionCall& call)
{
    call.game.SetPoint(XN_GameScrollToPoint, wxPoint(Int(call), AltInt(call)), true);
}

void SetScrollCharacter(TActionCall& call)
{
    // Int 0 turns centering on the scroll character on; any other number turns it off.
    call.game.SetBool(XN_GameScrollCenterCharacter, Int(call) == 0, true);
    call.game.SetLink(XN_GameScrollCharacter, CharacterOrCurrent(call, Link(call)), true);
}

} // namespace actionpart
