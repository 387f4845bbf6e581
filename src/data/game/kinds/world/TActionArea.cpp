// TActionArea: schema of the ActionAreas table.
#include "data/game/kinds/world/TActionArea.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"

namespace {

TTableClass gTableClass(XN_ActionArea, eActionAreas, kStoreGame, 120, -1, -1, -1);

// Polygon is a point list and Actions links AreaActions; both rows are read from version 120 on.
constexpr TFieldRow kFields[] = {
    {XN_ActionAreaPolygon, ftPointList, kAnyTable, 120},
    {XN_ActionAreaActions, ftLinkList, eAreaActions, 120},
};

} // namespace

TTableClass* TActionArea::GetTableClass()
{
    return &gTableClass;
}

void TActionArea::RegisterFields(int versionLow, int versionHigh)
{
    RegisterFieldRows(gTableClass, versionLow, versionHigh, kFields);
    // Action areas get no defaults when created or read; polygon and actions come only from the
    // data.
    gTableClass.SetOnCreate([](const TBrelloquinObject&) {});
    gTableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}
