// TClipboardRoot: table class and schema of the clipboard root.
#include "data/game/kinds/core/TClipboardRoot.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/KindSupport.h"
#include "data/files/XMLNames.h"

namespace {

// Field, type, link table, versions from.
constexpr TFieldRow kClipboardRootFields[] = {
    {XN_ClipboardObjects, ftLinkList, kAnyTable, 1},
};

} // namespace

TTableClass* TClipboardRoot::GetTableClass()
{
    static TTableClass tableClass(XN_Clipboard, -1, -1, -1);
    return &tableClass;
}

void TClipboardRoot::RegisterFields(int versionLow, int versionHigh)
{
    RegisterFieldRows(*GetTableClass(), versionLow, versionHigh, kClipboardRootFields);
}
