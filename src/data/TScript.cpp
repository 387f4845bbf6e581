// TScript: schema of the Scripts table and the defaults of a new script.
#include "data/TScript.h"

#include "data/FieldRow.h"
#include "data/GameTables.h"
#include "data/GameXMLNames.h"
#include "data/KindSupport.h"

namespace {

TTableClass gTableClass(XN_Script, eScripts, kStoreGame, 100, -1, -1, -1);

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
    // Only creation needs work; a read script keeps its stored type, so the after-read hook is
    // empty.
    gTableClass.SetOnCreate(OnCreate);
    gTableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}

// A new script is an execution script by default; its text field is left unset.
void TScript::OnCreate(const TBrelloquinObject& script)
{
    script.SetInt(XN_ScriptType, eScriptTypeExecution, true);
}
