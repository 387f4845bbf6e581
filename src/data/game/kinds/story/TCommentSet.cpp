// TCommentSet: schema of the CommentSets table.
#include "data/game/kinds/story/TCommentSet.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"

namespace {

// Namespace-level table class: GetTableClass hands out its address and RegisterFields fills it, so
// both work on one shared instance.
TTableClass gTableClass(XN_CommentSet, eCommentSets, kStoreGame, 23, -1, -1, -1);

// Elements is read by versions up to 48 and Entries from 48 on, so the two link lists meet at
// version 48.
constexpr TFieldRow kFields[] = {
    {XN_CommentSetElements, ftLinkList, eTexts, -1, 48},
    {XN_CommentSetEntries, ftLinkList, eCommentSetEntries, 48},
};

} // namespace

TTableClass* TCommentSet::GetTableClass()
{
    return &gTableClass;
}

void TCommentSet::RegisterFields(int versionLow, int versionHigh)
{
    RegisterFieldRows(gTableClass, versionLow, versionHigh, kFields);
    // Comment sets get no defaults when created or read.
    gTableClass.SetOnCreate([](const TBrelloquinObject&) {});
    gTableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}
