// TLoading: schema of the Loadings table.
#include "data/game/kinds/display/TLoading.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"

namespace {

// The single table class of the Loadings table, kept with game data, with 26 as its first version
// argument.
TTableClass gTableClass(XN_Loading, eLoadings, kStoreGame, 26, -1, -1, -1);

// Music, picture and StatusCover exist from version 1 onward; StatusSprite starts at version 99.
constexpr TFieldRow kFields[] = {
    {XN_LoadingMusic, ftPath, kAnyTable, 1},
    {XN_LoadingSprite, ftSprite, kAnyTable, 1},
    {XN_LoadingStatusSprite, ftSprite, kAnyTable, 99},
    {XN_LoadingStatusCover, ftBool, kAnyTable, 1},
};

} // namespace

TTableClass* TLoading::GetTableClass()
{
    return &gTableClass;
}

void TLoading::RegisterFields(int versionLow, int versionHigh)
{
    RegisterFieldRows(gTableClass, versionLow, versionHigh, kFields);
    // Both hooks are empty, so a new loading screen starts with no values set here.
    gTableClass.SetOnCreate([](const TBrelloquinObject&) {});
    gTableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}
