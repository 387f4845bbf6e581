// TInterfaceClass: schema of the InterfaceClasses table.
#include "data/TInterfaceClass.h"

#include "data/FieldRow.h"
#include "data/GameTables.h"
#include "data/GameXMLNames.h"
#include "data/KindSupport.h"

namespace {

// InterfaceClasses are stored with the game from version 114 on.
TTableClass gTableClass(XN_InterfaceClass, eInterfaceClasses, kStoreGame, 114, -1, -1, -1);

// Each class holds only its name string; TGame's new-game defaults create five of them with names.
constexpr TFieldRow kFields[] = {
    {XN_InterfaceClassName, ftString, kAnyTable, 114},
};

} // namespace

// Hands out the shared namespace-scope instance.
TTableClass* TInterfaceClass::GetTableClass()
{
    return &gTableClass;
}

// Both hooks are empty, so interface classes get no defaults.
void TInterfaceClass::RegisterFields(int versionLow, int versionHigh)
{
    RegisterFieldRows(gTableClass, versionLow, versionHigh, kFields);
    gTableClass.SetOnCreate([](const TBrelloquinObject&) {});
    gTableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}
