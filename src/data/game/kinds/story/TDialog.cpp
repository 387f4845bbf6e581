// TDialog: schema of the Dialogs table.
#include "data/game/kinds/story/TDialog.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"

namespace {

// Shared by GetTableClass and RegisterFields.
TTableClass gTableClass(XN_Dialog, eDialogs, kStoreGame, -1, -1, -1, -1);

// The order of this list gives each part its number in the labels built by
// TDialogPart::GetDisplayText.
constexpr TFieldRow kFields[] = {
    {XN_DialogDialogParts, ftLinkList, eDialogParts, 1},
};

} // namespace

TTableClass* TDialog::GetTableClass()
{
    return &gTableClass;
}

void TDialog::RegisterFields(int versionLow, int versionHigh)
{
    RegisterFieldRows(gTableClass, versionLow, versionHigh, kFields);
    // Dialogs get no defaults when created or read.
    gTableClass.SetOnCreate([](const TBrelloquinObject&) {});
    gTableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}
