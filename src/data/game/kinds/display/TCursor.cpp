// TCursor: schema of the Cursors table and the animations of a new cursor.
#include "data/game/kinds/display/TCursor.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"

namespace {

// The single table class of the Cursors table, kept with game data; its first argument after the
// storage is 15, the version from which Buttons registers ButtonCursor.
TTableClass gTableClass(XN_Cursor, eCursors, kStoreGame, 15, -1, -1, -1);

// The two sprite lists and the hotspot end at versions 99 and 100, where the two animation links,
// both limited to the Animations table, start.
constexpr TFieldRow kFields[] = {
    {XN_CursorSpritesActive, ftSpriteList, kAnyTable, 18, 99},
    {XN_CursorSpritesInActive, ftSpriteList, kAnyTable, 18, 99},
    {XN_CursorActiveAnimation, ftLink, eAnimations, 99},
    {XN_CursorInactiveAnimation, ftLink, eAnimations, 99},
    {XN_CursorHotspot, ftPoint, kAnyTable, 18, 100},
};

} // namespace

TTableClass* TCursor::GetTableClass()
{
    return &gTableClass;
}

void TCursor::RegisterFields(int versionLow, int versionHigh)
{
    RegisterFieldRows(gTableClass, versionLow, versionHigh, kFields);
    gTableClass.SetOnCreate(OnCreate);
    gTableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}

void TCursor::OnCreate(const TBrelloquinObject& cursor)
{
    // One Animations object is created for each state link; the old sprite-list and hotspot fields
    // get no values here.
    CreateOwnedObject(cursor, eAnimations, XN_CursorActiveAnimation);
    CreateOwnedObject(cursor, eAnimations, XN_CursorInactiveAnimation);
}
