// TWaySystem: schema of the WaySystems table.
#include "data/game/kinds/world/TWaySystem.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"

namespace {

// The single table class of this kind. GetTableClass hands out its address, so every caller shares
// and configures this one instance.
TTableClass gTableClass(XN_WaySystem, eWaySystems, kStoreGame, 99, -1, -1, -1);

// RegisterFieldRows adds these rows with AddField in array order. The second row names ePoints as
// the table its links take.
constexpr TFieldRow kFields[] = {
    {XN_WaySystemBorder, ftPointList, kAnyTable, 1},
    {XN_WaySystemPoints, ftLinkList, ePoints, 1},
};

} // namespace

TTableClass* TWaySystem::GetTableClass()
{
    return &gTableClass;
}

void TWaySystem::RegisterFields(int versionLow, int versionHigh)
{
    RegisterFieldRows(gTableClass, versionLow, versionHigh, kFields);
    // Both hooks are set to lambdas that do nothing for this kind.
    gTableClass.SetOnCreate([](const TBrelloquinObject&) {});
    gTableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}
