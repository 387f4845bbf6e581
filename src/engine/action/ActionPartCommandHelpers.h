// ActionPartCommandHelpers: what the groups of action-part commands share: the part's operands,
// failing an if-command, the start-then-wait pattern, and the characters and scene the operands
// name, with their links checked against the tables they must come from.
#pragma once

#include "data/files/GameXMLNames.h"
#include "data/model/TBrelloquinObject.h"
#include "engine/action/TActionCall.h"
#include "engine/action/TActiveAction.h"
#include "engine/scene/ClampToInt.h"

#include <wx/filename.h>

#include <algorithm>
#include <cstdint>

class TPlayerEngine;
class TRuntimeCharacterBase;
class TSceneRuntime;

namespace actionpart {

inline const TBrelloquinObject& Link(const TActionCall& call)
{
    return call.part->GetLink(XN_ActionPartLink);
}

inline const TBrelloquinObject& AltLink(const TActionCall& call)
{
    return call.part->GetLink(XN_ActionPartAltLink);
}

inline int Int(const TActionCall& call)
{
    return call.part->GetInt(XN_ActionPartInt);
}

inline int AltInt(const TActionCall& call)
{
    return call.part->GetInt(XN_ActionPartAltInt);
}

inline int AltInt2(const TActionCall& call)
{
    return call.part->GetInt(XN_ActionPartAltInt2);
}

inline const wxFileName& Path(const TActionCall& call)
{
    return call.part->GetPath(XN_ActionPartPath);
}

// An if-command that fails opens a skipped block.
inline void PassIf(TActionCall& call, bool passes)
{
    if (passes)
        return;
    const int depth = call.action.GetInt(XN_ActionContinueWaitForEndIfElse);
    call.action.SetInt(XN_ActionContinueWaitForEndIfElse, depth + 1, true);
}

// A part that starts something and, when it waits, holds the call until that is over. The start
// runs once: a waiting part is handled again in every call until then. Leaving the part clears
// the started flag (TActiveAction::Run).
template <typename TStart, typename TGoingOn>
void StartAndWait(TActionCall& call, bool wait, TStart start, TGoingOn goingOn)
{
    TActiveAction& action = call.action;
    if (!wait || !action.GetBool(XN_ActionActionPartStarted)) {
        start();
        if (wait)
            action.SetBool(XN_ActionActionPartStarted, true, true);
    }
    if (wait && goingOn())
        call.stop = true;
}

// The link when it is empty or an object of the table; otherwise a warning names the part and an
// empty handle is returned, so the part acts on nothing.
TBrelloquinObject Checked(const TActionCall& call, const TBrelloquinObject& link, int tableId);

// The engine while one runs, or null.
TPlayerEngine* Engine();
// The scene runtime of the running engine, or null.
TSceneRuntime* Scene();
// The scene shown; an empty handle without one.
TBrelloquinObject CurrentScene();
// The scene (checked) or, when it is empty, the scene shown.
TBrelloquinObject SceneOrCurrent(const TActionCall& call, const TBrelloquinObject& scene);
// The character (checked) or, when it is empty, the current character's object.
TBrelloquinObject CharacterOrCurrent(const TActionCall& call, const TBrelloquinObject& character);
// The runtime character of the character; the current one when it is empty or has none; null
// without a running engine or a current character.
TRuntimeCharacterBase* RuntimeCharacterOf(const TBrelloquinObject& character);

} // namespace actionpart
