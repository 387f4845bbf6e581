// TAreaAction: schema of the AreaActions table and the defaults of a new area action.
#include "data/TAreaAction.h"

#include "data/FieldRow.h"
#include "data/GameTables.h"
#include "data/GameXMLNames.h"
#include "data/KindSupport.h"

namespace {

TTableClass gTableClass(XN_AreaAction, eAreaActions, kStoreGame, 120, -1, -1, -1);

constexpr TFieldRow kFields[] = {
    {XN_AreaActionCharacter, ftLink, eCharacters, 120},
    {XN_AreaActionExecuteAlways, ftBool, kAnyTable, 120, -1, kStoreGame, -1, -1},
    {XN_AreaActionAction, ftLink, eActions, 120},
};

// The execution type of an action started by entering an action area.
constexpr int kAreaExecutionType = 29;

} // namespace

TTableClass* TAreaAction::GetTableClass()
{
    return &gTableClass;
}

void TAreaAction::RegisterFields(int versionLow, int versionHigh)
{
    RegisterFieldRows(gTableClass, versionLow, versionHigh, kFields);
    gTableClass.SetOnCreate(OnCreate);
    gTableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}

void TAreaAction::OnCreate(const TBrelloquinObject& areaAction)
{
    const TBrelloquinObject action = CreateOwnedObject(areaAction, eActions, XN_AreaActionAction);
    action.SetInt(XN_ActionExecutionType, kAreaExecutionType, false);
    areaAction.SetLinkAny(XN_AreaActionCharacter, false);
}
