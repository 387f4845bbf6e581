// TPointObject: schema of the Points table.
#include "data/TPointObject.h"

#include "data/FieldRow.h"
#include "data/GameTables.h"
#include "data/GameXMLNames.h"
#include "data/KindSupport.h"

namespace {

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
    // Neither a new point nor a read one needs values set, so both hooks are empty lambdas that
    // still fill the table's hook slots.
    gTableClass.SetOnCreate([](const TBrelloquinObject&) {});
    gTableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}
