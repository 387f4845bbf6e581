// TCommentSet: schema of the CommentSets table.
#include "data/TCommentSet.h"

#include "data/FieldRow.h"
#include "data/GameTables.h"
#include "data/GameXMLNames.h"
#include "data/KindSupport.h"

namespace {

// CommentSets are stored with the game and start at game version 23.
TTableClass gTableClass(XN_CommentSet, eCommentSets, kStoreGame, 23, -1, -1, -1);

// The Elements row ends at version 48, where the Entries row begins: before 48 a set lists Texts,
// and from 48 on it lists CommentSetEntries.
constexpr TFieldRow kFields[] = {
    {XN_CommentSetElements, ftLinkList, eTexts, -1, 48},
    {XN_CommentSetEntries, ftLinkList, eCommentSetEntries, 48},
};

} // namespace

// Hands out the shared namespace-scope instance.
TTableClass* TCommentSet::GetTableClass()
{
    return &gTableClass;
}

// Both hooks are set to empty lambdas, so new and freshly read comment sets get no defaults.
void TCommentSet::RegisterFields(int versionLow, int versionHigh)
{
    RegisterFieldRows(gTableClass, versionLow, versionHigh, kFields);
    gTableClass.SetOnCreate([](const TBrelloquinObject&) {});
    gTableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}
