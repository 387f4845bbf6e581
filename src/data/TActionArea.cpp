// TActionArea: schema of the ActionAreas table.
#include "data/TActionArea.h"

#include "data/FieldRow.h"
#include "data/GameTables.h"
#include "data/GameXMLNames.h"
#include "data/KindSupport.h"

namespace {

// Built while this file's statics are initialized; GetTableClass hands out its address, so
// RegisterFields and its callers share this one instance.
TTableClass gTableClass(XN_ActionArea, eActionAreas, kStoreGame, 120, -1, -1, -1);

// The polygon holds points, so its link table is only kAnyTable, while the action list links into
// eAreaActions.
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
    // Empty callbacks: a new or read action area gets nothing beyond its field rows.
    gTableClass.SetOnCreate([](const TBrelloquinObject&) {});
    gTableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}
