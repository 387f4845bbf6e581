// TActionCall: the state of one call of the interpreter that the action-part commands share: the
// part being executed, the running action, skip mode, the game object, the sorted parts with the
// current position, and the flags that end the call or act when it ends.
#pragma once

#include "data/model/TBrelloquinObject.h"

#include <cstdint>

class TActiveAction;
class TObjectList;
struct TCutsceneContext;

struct TActionCall
{
    TActiveAction& action;
    const TObjectList& parts;
    const TBrelloquinObject& game;
    bool skip;
    TCutsceneContext* context;

    // The part being executed and its position among the parts.
    const TBrelloquinObject* part = nullptr;
    int64_t position = 0;

    // The part waits or ends the call: the loop ends before the part is left.
    bool stop = false;
    // A jump has set the position itself.
    bool jumped = false;
    // The call returns at once (the game quits).
    bool returnNow = false;
    // Set by ending a dialog: a dialog is not shown again in this call.
    bool dialogEnded = false;
    // Set by a video that paused the sounds: they are resumed when the call ends.
    bool resumeSounds = false;
};
