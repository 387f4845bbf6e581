// TAreaAction: schema of the AreaActions table and the defaults of a new area action.
#include "data/game/kinds/world/TAreaAction.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"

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
