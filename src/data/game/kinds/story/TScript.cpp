// TScript: schema of the Scripts table and the defaults of a new script.
#include "data/game/kinds/story/TScript.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"

namespace {

TTableClass gTableClass(XN_Script, eScripts, kStoreGame, 100, -1, -1, -1);

// Type holds eScriptTypeExecution or eScriptTypeDefinition.
constexpr TFieldRow kFields[] = {
    {XN_ScriptScript, ftString, kAnyTable, 1},
    {XN_ScriptType, ftInt, kAnyTable, 1},
};

} // namespace

TTableClass* TScript::GetTableClass()
{
    return &gTableClass;
}

void TScript::RegisterFields(int versionLow, int versionHigh)
{
    RegisterFieldRows(gTableClass, versionLow, versionHigh, kFields);
    // OnCreate sets the type of each new script; nothing is done after reading.
    gTableClass.SetOnCreate(OnCreate);
    gTableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}

void TScript::OnCreate(const TBrelloquinObject& script)
{
    // A new script is an execution script until its type is changed.
    script.SetInt(XN_ScriptType, eScriptTypeExecution, true);
}
