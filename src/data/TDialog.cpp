// TDialog: schema of the Dialogs table.
#include "data/TDialog.h"

#include "data/FieldRow.h"
#include "data/GameTables.h"
#include "data/GameXMLNames.h"
#include "data/KindSupport.h"

namespace {

// Dialogs are stored with the game, with no version bounds given to the table class.
TTableClass gTableClass(XN_Dialog, eDialogs, kStoreGame, -1, -1, -1, -1);

// The only field is the list of DialogParts, present from version 1.
constexpr TFieldRow kFields[] = {
    {XN_DialogDialogParts, ftLinkList, eDialogParts, 1},
};

} // namespace

// Hands out the shared namespace-scope instance.
TTableClass* TDialog::GetTableClass()
{
    return &gTableClass;
}

// Both hooks are empty, so new and read dialogs get no defaults.
void TDialog::RegisterFields(int versionLow, int versionHigh)
{
    RegisterFieldRows(gTableClass, versionLow, versionHigh, kFields);
    gTableClass.SetOnCreate([](const TBrelloquinObject&) {});
    gTableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}
