// TScript: the kind of the Scripts table: a script text of the game with its type.
#pragma once

#include "data/game/kinds/core/ObjectKind.h"

class TScript : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TScript)

    // The values of ScriptType.
    enum { eScriptTypeExecution = 0, eScriptTypeDefinition = 1 };

    static void OnCreate(const TBrelloquinObject& script);
};
