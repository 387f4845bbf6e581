// ActionPartScriptCommands: the action-part commands that run script text (a script object's or
// the part's own) with the running action as the global "currentAction", and the test of the
// object under the mouse.
#include "data/game/kinds/core/GameTables.h"
#include "engine/action/ActionPartCommandGroups.h"
#include "engine/action/ActionPartCommandHelpers.h"
#include "engine/scene/TCommandState.h"
#include "engine/scene/TSceneHost.h"
#include "engine/shell/TScriptService.h"

namespace actionpart {

namespace {

constexpr char kCurrentAction[] = "currentAction";

// A failing script is logged by the script layer; the action goes on with its next part, and
// "currentAction" names no action afterwards in every case.
void RunScript(const TActionCall& call, wxString text)
{
    TScriptService* scripts = TScriptService::Get();
    if (!scripts)
        return;
    text.Replace("<br/>", "\n");
    scripts->SetObjectGlobal(kCurrentAction, call.action);
    scripts->RunString(text);
    scripts->SetObjectGlobal(kCurrentAction, TBrelloquinObject());
}

} // namespace

void RunScriptObject(TActionCall& call)
{
    const TBrelloquinObject script = Checked(call, Link(call), eScripts);
    if (!script.IsEmpty())
        RunScript(call, script.GetString(XN_ScriptScript));
}

void RunScriptText(TActionCall& call)
{
    RunScript(call, call.part->GetString(XN_ActionPartString));
}

void IfObjectUnderMouse(TActionCall& call)
{
    TBrelloquinObject object;
    if (TCommandState* state = TSceneHost::FindCommandState())
        state->GetCurrentObject(object);
    const int presence = Int(call);
    if ((object.IsEmpty() && presence == 1) || (!object.IsEmpty() && presence == 2)) {
        PassIf(call, false);
        return;
    }
    const int table = object.GetId().fTableId;
    switch (AltInt(call)) {
    case 1: PassIf(call, !object.IsEmpty() && table == eObjects && !object.GetBool(XN_ObjectIsItem)); break;
    case 2: PassIf(call, !object.IsEmpty() && table == eObjects && object.GetBool(XN_ObjectIsItem)); break;
    case 3: PassIf(call, !object.IsEmpty() && table == eCharacters); break;
    default: break;
    }
}

} // namespace actionpart
