// ActionPartCommands: the commands of program flow, values and conditions, actions and
// animations, as one table of handlers by command number.
#include "engine/action/ActionPartCommands.h"

#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/story/TCondition.h"
#include "data/model/TObjectList.h"
#include "data/game/kinds/core/TText.h"
#include "data/game/kinds/core/TValue.h"
#include "engine/action/ActionPartCommandGroups.h"
#include "engine/action/ActionPartCommandHelpers.h"
#include "engine/action/AnimationPlayback.h"
#include "engine/action/TActionCall.h"
#include "engine/action/TActionList.h"
#include "engine/action/TActiveAction.h"
#include "engine/action/TAnimationList.h"
#include "engine/action/TCutsceneContext.h"
#include "engine/scene/TRuntimeCharacterBase.h"
#include "engine/scene/TSceneHost.h"
#include "engine/scene/TraceFlags.h"

#include <wx/log.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

namespace {

using THandler = void (*)(TActionCall&);

// Wraps a 64-bit result to 32 bits, as the stored values are.
int Wrap32(int64_t value)
{
    // The value is cut to its low 32 bits and read as signed; for example 2147483647 + 1, computed
    // in 64 bits, becomes -2147483648.
    return static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value))));
}

using actionpart::AltInt;
using actionpart::AltInt2;
using actionpart::AltLink;
using actionpart::Int;
using actionpart::Link;
using actionpart::PassIf;
using actionpart::StartAndWait;

// An if-command that fails opens a skipped block.
void Fail(TActionCall& call)
{
    // Fail is PassIf with a false result: it raises the if/else depth by one.
    PassIf(call, false);
}

// The listed instance of an animation (shown or preloaded); null when there is none. Writes with
// notification to its run-time object keep the frame range within its frames.
TAnimationInstance* InstanceOf(const TBrelloquinObject& animation)
{
    // An empty handle is never looked up.
    return animation.IsEmpty() ? nullptr : TAnimationList::Get().FindAnimationInstance(animation);
}

void Else(TActionCall& call)
{
    // Reached while running, an Else always opens a skipped block, just as a failed if-command
    // does.
    Fail(call);
}

// Nothing is done when it is reached while running.
void EndIf(TActionCall&)
{
}

void StopThisAction(TActionCall& call)
{
    // Besides stopping this call, the action itself is marked stopped; the trace is logged only
    // with action tracing on.
    call.stop = true;
    call.action.SetStopped(true);
    if (IsTraceOn(eTraceAction))
        wxLogMessage("Current Action Stopped: \"%s\" (Id: %d)", call.action.GetName(), call.action.GetId().fObjectId);
}

void Wait(TActionCall& call)
{
    // In skip mode the wait is over at once.
    if (call.skip)
        return;
    TActiveAction& action = call.action;
    // The first visit only starts the timer and stops the call; the duration is checked from the
    // next visit on.
    if (!action.GetBool(XN_ActionTimerStarted)) {
        action.SetBool(XN_ActionTimerStarted, true, true);
        action.GetWaitTimer().Restart();
        call.stop = true;
        return;
    }
    const TBrelloquinObject& value = Link(call);
    int64_t duration = value.IsEmpty() ? Int(call) : value.GetInt(XN_ValueInt);
    // AltInt picks the unit: 1 is seconds, 2 is minutes, and any other value is milliseconds. For
    // example, I 3 with unit 1 holds the call while at most 3000 ms have passed.
    const int unit = AltInt(call);
    if (unit == 1)
        duration *= 1000;
    else if (unit == 2)
        duration *= 60000;
    if (action.GetWaitTimer().GetElapsed() <= duration)
        call.stop = true;
}

void Quit(TActionCall& call)
{
    if (TSceneHost* host = TSceneHost::Get())
        host->Quit();
    // The rest of the action is abandoned even without a scene host.
    call.returnNow = true;
}

void PlayVideo(TActionCall& call)
{
    if (call.skip)
        return;
    // AltInt is handed to the host as the video kind; kind 0 also asks for sounds to resume
    // afterwards.
    const int kind = AltInt(call);
    if (TSceneHost* host = TSceneHost::Get())
        host->PlayVideo(call.part->GetPath(XN_ActionPartPath), Int(call) != 0, kind);
    if (kind == 0)
        call.resumeSounds = true;
}

void Jump(TActionCall& call)
{
    const int64_t count = static_cast<int64_t>(call.parts.Size());
    const int64_t target = Int(call) != 0 ? int64_t{AltInt(call)} - 1
                                          : int64_t{call.action.GetInt(XN_ActionActionPartIndex)} + AltInt(call);
    call.jumped = true;
    // A target outside the parts ends the action: the index and the position become -1 and the
    // call stops.
    if (target < 0 || target >= count) {
        call.action.SetInt(XN_ActionActionPartIndex, -1, true);
        call.position = -1;
        call.stop = true;
        return;
    }
    call.position = target;
    call.action.SetInt(XN_ActionActionPartIndex, static_cast<int>(target), true);
    // The if/else depth is reset, so no skipped block opened before the jump carries over to the
    // target.
    call.action.SetInt(XN_ActionContinueWaitForEndIfElse, 0, true);
}

// The right operand of the value commands: L2's value, or I2 when L2 is empty.
int RightOperand(const TActionCall& call)
{
    const TBrelloquinObject& right = AltLink(call);
    return right.IsEmpty() ? AltInt(call) : right.GetInt(XN_ValueInt);
}

void CompareValues(TActionCall& call)
{
    // The left operand is always the linked value's integer.
    const int left = Link(call).GetInt(XN_ValueInt);
    const int right = RightOperand(call);
    bool passes = true;
    switch (Int(call)) {
    case 0: passes = left == right; break;
    case 1: passes = left != right; break;
    case 2: passes = left <= right; break;
    case 3: passes = left < right; break;
    case 4: passes = left >= right; break;
    case 5: passes = left > right; break;
    default: break;
    }
    PassIf(call, passes);
}

void ChangeValue(TActionCall& call)
{
    const TBrelloquinObject& value = Link(call);
    // The right operand is widened, so + - * and / are done in 64 bits and only then wrapped.
    const int64_t right = RightOperand(call);
    if (value.IsEmpty()) {
        wxLogMessage("Value %s cannot be set, because it is empty", value.GetName());
        return;
    }
    const int64_t old = value.GetInt(XN_ValueInt);
    int64_t result = old;
    switch (Int(call)) {
    case 0: result = right; break;
    case 1: result = old + right; break;
    case 2: result = old - right; break;
    case 3: result = old * right; break;
    case 4:
        // Division by zero and unknown operators leave the value unchanged; INT_MIN / -1 gives
        // 2147483648, which wraps back to INT_MIN.
        if (right == 0)
            return;
        result = old / right;
        break;
    default: return;
    }
    value.SetInt(XN_ValueInt, Wrap32(result), true);
}

void RandomValue(TActionCall& call)
{
    TValue(Link(call)).SetRandomValue(Int(call), AltInt(call));
}

void IfLanguage(TActionCall& call)
{
    // Languages are matched by object id against the current language id.
    PassIf(call, Link(call).GetId().fObjectId == TText::GetCurrentLanguageId());
}

void IfActiveCommand(TActionCall& call)
{
    PassIf(call, Link(call) == call.game.GetLink(XN_GameActiveCommand));
}

void SetCondition(TActionCall& call)
{
    TCondition(Link(call)).SetValue(Int(call) == 0);
}

void IfCondition(TActionCall& call)
{
    PassIf(call, TCondition(Link(call)).Evaluate() == (Int(call) == 0));
}

void StartOrStopAction(TActionCall& call)
{
    const TBrelloquinObject action(Link(call));
    TActionList& list = TActionList::Get();
    if (Int(call) != 0) {
        list.StopAction(action, true);
        return;
    }
    TActiveAction* started = list.StartAction(action);
    if (call.skip && started)
        RunSkipped(*started, call.context);
}

void PlayOrStopAnimation(TActionCall& call)
{
    const TBrelloquinObject& target = Link(call);
    if (Int(call) != 0) {
        // Stopping is done in skip mode too, so that a skipped cutscene leaves nothing running.
        if (target.IsEmpty())
            return;
        // An animation is stopped directly; any other link is taken as a character, whose
        // character animation is ended only while one plays.
        if (target.GetId().fTableId == eAnimations) {
            StopAnimation(target);
            return;
        }
        TRuntimeCharacterBase* character = TRuntimeCharacterBase::Find(target);
        if (character && character->IsPlayingCharacterAnimation())
            character->EndCharacterAnimation(true, true);
        return;
    }
    if (call.skip)
        return;
    // AltInt 1 plays in reverse; AltInt2 nonzero waits until the animation no longer plays.
    const bool reverse = AltInt(call) == 1;
    StartAndWait(
        call, AltInt2(call) != 0, [&] { PlayAnimation(target, reverse); },
        [&] { return IsAnimationPlaying(target); });
}

void WaitForAnimation(TActionCall& call)
{
    // A skipped action never waits for an animation.
    if (!call.skip && IsAnimationPlaying(Link(call)))
        call.stop = true;
}

void SetFirstFrame(TActionCall& call)
{
    // Frames can be set only on an instance already shown or preloaded.
    if (TAnimationInstance* instance = InstanceOf(Link(call)))
        instance->SetInt(XN_AnimationFirstFrame, Int(call), true);
}

void SetLastFrame(TActionCall& call)
{
    if (TAnimationInstance* instance = InstanceOf(Link(call)))
        instance->SetInt(XN_AnimationLastFrame, Int(call), true);
}

void PreloadOrUnload(TActionCall& call)
{
    TAnimationList& animations = TAnimationList::Get();
    // Unloading happens in skip mode too; only preloading is skipped.
    if (Int(call) != 0)
        animations.UnloadAnimation(Link(call));
    else if (!call.skip)
        animations.PreloadAnimation(Link(call), true);
}

void MoveAnimation(TActionCall& call)
{
    TBrelloquinObject animation(Link(call));
    if (animation.IsEmpty()) {
        // An action of an animation frame moves the animation of that frame.
        TBrelloquinObject frame;
        call.action.GetSourceAction().GetParent(frame);
        // Only a source action whose parent is an animation frame has an animation to fall back
        // to.
        if (!frame.IsEmpty() && frame.GetId().fTableId == eAnimationFrames)
            frame.GetParent(animation);
    }
    TAnimationInstance* running = InstanceOf(animation);
    if (!running)
        return;
    const wxPoint old = running->GetPoint(XN_AnimationCurrentPosition);
    const int64_t x = Int(call);
    const int64_t y = AltInt(call);
    wxPoint position = old;
    switch (AltInt2(call)) {
    case 0: position = wxPoint(static_cast<int>(x), static_cast<int>(y)); break;
    case 1: position = wxPoint(ClampToInt(old.x + x), ClampToInt(old.y + y)); break;
    case 2: position = wxPoint(ClampToInt(old.x - x), ClampToInt(old.y - y)); break;
    default: break;
    }
    running->SetPoint(XN_AnimationCurrentPosition, position, true);
}

// One row of the command table: a command number and its handler.
struct TCommandEntry
{
    int number;
    THandler handler;
};

// Each number indexes kDispatch, so it must lie between 0 and kLastCommand; for a repeated number
// the later row wins, and 31 with 97 and 47 with 96 share handlers.
constexpr TCommandEntry kCommands[] = {
    {5, Else},
    {6, EndIf},
    {10, actionpart::ChangeToObjectScene},
    {12, actionpart::SetCurrentCharacter},
    {13, actionpart::ShowDialog},
    {14, actionpart::EndDialog},
    {16, StopThisAction},
    {19, PlayOrStopAnimation},
    {22, WaitForAnimation},
    {23, actionpart::ShowCharacterText},
    {24, actionpart::PlaySound},
    {30, Wait},
    {31, actionpart::WalkToObject},
    {32, actionpart::WaitForWalk},
    {45, actionpart::SetActiveCommand},
    {46, actionpart::ChangeScene},
    {47, actionpart::WalkToPoint},
    {48, actionpart::ScrollToObject},
    {49, actionpart::ScrollToPoint},
    {50, actionpart::PlaceCharacterAtObject},
    {51, actionpart::SetOutfit},
    {52, actionpart::SetCommentSet},
    {53, actionpart::SetLanguage},
    {54, actionpart::ChangeToCharacterScene},
    {55, Quit},
    {56, actionpart::ShowHideInterface},
    {58, actionpart::SetDirection},
    {59, actionpart::SetSceneMusic},
    {60, actionpart::SetScrollCharacter},
    {66, PlayVideo},
    {69, CompareValues},
    {70, ChangeValue},
    {71, actionpart::ShowTextAtPoint},
    {72, actionpart::PlaySoundLoop},
    {73, actionpart::StopSound},
    {77, actionpart::SetSoundVolume},
    {78, Jump},
    {79, actionpart::IfCurrentCharacter},
    {80, actionpart::ClearItems},
    {81, actionpart::MoveAllItems},
    {82, actionpart::SetSpeed},
    {83, RandomValue},
    {84, actionpart::IfCharacterInScene},
    {85, actionpart::Follow},
    {86, actionpart::StopFollowing},
    {87, actionpart::StopWalking},
    {88, actionpart::SetWalkingSound},
    {89, actionpart::SetFont},
    {90, actionpart::ReplaceInterface},
    {92, IfLanguage},
    {94, actionpart::SetCursor},
    {95, IfActiveCommand},
    {96, actionpart::WalkToPoint},
    {97, actionpart::WalkToObject},
    {98, actionpart::SetActive},
    {99, actionpart::SaveObject},
    {100, actionpart::RestoreObject},
    {103, actionpart::IfObjectUnderMouse},
    {105, actionpart::HighlightButton},
    {106, actionpart::ClearSavedObject},
    {107, actionpart::SkipText},
    {110, actionpart::SetFadeEffect},
    {111, actionpart::FadeObject},
    {112, actionpart::FadeInterface},
    {114, actionpart::SetLightMap},
    {115, actionpart::SetBrightness},
    {116, actionpart::FadeCharacter},
    {117, actionpart::SetItem},
    {119, actionpart::WalkToObjectAndWait},
    {121, actionpart::DeleteSaveGame},
    {123, actionpart::IfSaveGameExists},
    {124, actionpart::SetAnimIndex},
    {125, actionpart::WaitForSound},
    {126, actionpart::SetScrollableWidth},
    {127, actionpart::SetScrollableHeight},
    {130, actionpart::SetSceneCountdown},
    {131, actionpart::SetTextOutput},
    {132, actionpart::PlaceCharacterAtPoint},
    {133, actionpart::SetWaySystem},
    {134, SetFirstFrame},
    {135, SetLastFrame},
    {136, actionpart::SetTextSpeed},
    {137, actionpart::RunScriptObject},
    {138, actionpart::RunScriptText},
    {139, SetCondition},
    {140, IfCondition},
    {141, actionpart::HideCursor},
    {142, actionpart::HideInterfaces},
    {143, actionpart::Quake},
    {144, actionpart::Cutscene},
    {145, actionpart::SaveOrLoadGame},
    {146, actionpart::SaveOrLoadMenuGame},
    {147, actionpart::SetVolumes},
    {148, StartOrStopAction},
    {149, PreloadOrUnload},
    {150, actionpart::GiveOrTakeItem},
    {151, actionpart::ScrollSavegames},
    {152, MoveAnimation},
    {153, actionpart::SetSnoopMode},
};

// The highest command number in kCommands; a row with a higher number needs this raised too.
constexpr int kLastCommand = 153;

constexpr std::array<THandler, kLastCommand + 1> BuildDispatch()
{
    // The array is value-initialised, so numbers without a row hold null handlers.
    std::array<THandler, kLastCommand + 1> dispatch{};
    for (const TCommandEntry& entry : kCommands)
        dispatch[static_cast<size_t>(entry.number)] = entry.handler;
    return dispatch;
}

constexpr std::array<THandler, kLastCommand + 1> kDispatch = BuildDispatch();

} // namespace

bool HasActionPartCommand(int command)
{
    // A command is known only when it lies within 0 to kLastCommand and has a handler; for example
    // 7 has no row and gives false.
    return command >= 0 && command <= kLastCommand && kDispatch[static_cast<size_t>(command)] != nullptr;
}

void ExecuteActionPart(int command, TActionCall& call)
{
    // Unknown commands are ignored without a message.
    if (HasActionPartCommand(command))
        kDispatch[static_cast<size_t>(command)](call);
}
