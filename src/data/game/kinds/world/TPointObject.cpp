// TPointObject: schema of the Points table.
#include "data/game/kinds/world/TPointObject.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"

namespace {

// The one table class of the Points table, shared through GetTableClass and filled by
// RegisterFields.
TTableClass gTableClass(XN_Point, ePoints, kStoreGame, -1, -1, -1, -1);

constexpr TFieldRow kFields[] = {
    {XN_PointSize, ftInt, kAnyTable, 1},
    {XN_PointPosition, ftPoint, kAnyTable, 1},
    {XN_PointRelations, ftLinkList, ePoints, 1},
};

} // namespace

TTableClass* TPointObject::GetTableClass()
{
    return &gTableClass;
}

void TPointObject::RegisterFields(int versionLow, int versionHigh)
{
    RegisterFieldRows(gTableClass, versionLow, versionHigh, kFields);
    // Both hooks are empty. A new or read point gets no field values here.
    gTableClass.SetOnCreate([](const TBrelloquinObject&) {});
    gTableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}
