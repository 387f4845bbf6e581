// TCommentSetEntry: schema of the CommentSetEntries table and the text of a new entry.
#include "data/game/kinds/story/TCommentSetEntry.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"

namespace {

// Shared by GetTableClass and RegisterFields; the Entries list of comment sets links objects of
// this table.
TTableClass gTableClass(XN_CommentSetEntry, eCommentSetEntries, kStoreGame, 48, -1, -1, -1);

constexpr TFieldRow kFields[] = {
    {XN_CommentSetEntryText, ftLink, kAnyTable, 1},
    {XN_CommentSetEntryCommand, ftLink, kAnyTable, 1},
};

} // namespace

TTableClass* TCommentSetEntry::GetTableClass()
{
    return &gTableClass;
}

void TCommentSetEntry::RegisterFields(int versionLow, int versionHigh)
{
    RegisterFieldRows(gTableClass, versionLow, versionHigh, kFields);
    // OnCreate gives each new entry its own text; nothing is done after reading.
    gTableClass.SetOnCreate(OnCreate);
    gTableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}

void TCommentSetEntry::OnCreate(const TBrelloquinObject& entry)
{
    // Only the text is created and linked here; the command link is left unset.
    CreateOwnedObject(entry, eTexts, XN_CommentSetEntryText);
}
