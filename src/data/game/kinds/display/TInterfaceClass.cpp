// TInterfaceClass: schema of the InterfaceClasses table.
#include "data/game/kinds/display/TInterfaceClass.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"

namespace {

// The single table class of the InterfaceClasses table, kept with game data and starting at
// version 114, the version of Interfaces' InterfaceClass link.
TTableClass gTableClass(XN_InterfaceClass, eInterfaceClasses, kStoreGame, 114, -1, -1, -1);

// A class carries only its name, from version 114 onward.
constexpr TFieldRow kFields[] = {
    {XN_InterfaceClassName, ftString, kAnyTable, 114},
};

} // namespace

TTableClass* TInterfaceClass::GetTableClass()
{
    return &gTableClass;
}

void TInterfaceClass::RegisterFields(int versionLow, int versionHigh)
{
    RegisterFieldRows(gTableClass, versionLow, versionHigh, kFields);
    // Both hooks are empty: a new class gets no defaults and nothing is adjusted after reading.
    gTableClass.SetOnCreate([](const TBrelloquinObject&) {});
    gTableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}
