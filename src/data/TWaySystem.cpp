// TWaySystem: schema of the WaySystems table.
#include "data/TWaySystem.h"

#include "data/FieldRow.h"
#include "data/GameTables.h"
#include "data/GameXMLNames.h"
#include "data/KindSupport.h"

namespace {

TTableClass gTableClass(XN_WaySystem, eWaySystems, kStoreGame, 99, -1, -1, -1);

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
    // Way systems only link points and hold a border, so neither creating nor reading one sets
    // anything.
    RegisterFieldRows(gTableClass, versionLow, versionHigh, kFields);
    gTableClass.SetOnCreate([](const TBrelloquinObject&) {});
    gTableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}
