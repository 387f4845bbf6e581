// TSpriteObject: schema of the Sprites table and the moving of its sprite.
#include "data/TSpriteObject.h"

#include "data/FieldRow.h"
#include "data/GameTables.h"
#include "data/GameXMLNames.h"
#include "data/KindSupport.h"

namespace {

TTableClass gTableClass(XN_Sprite, eSprites, kStoreGame, -1, -1, -1, -1);

constexpr TFieldRow kFields[] = {
    {XN_SpriteSprite, ftSprite, kAnyTable, 18},
};

} // namespace

TTableClass* TSpriteObject::GetTableClass()
{
    return &gTableClass;
}

void TSpriteObject::RegisterFields(int versionLow, int versionHigh)
{
    RegisterFieldRows(gTableClass, versionLow, versionHigh, kFields);
    gTableClass.SetOnCreate([](const TBrelloquinObject&) {});
    gTableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}

// An empty object has no sprite to move, so the call does nothing. Otherwise the sprite is copied
// out, moved (the second argument is passed as -1) and stored back, because GetSprite returns a
// value, not a reference into the object.
void TSpriteObject::SetPosition(const wxPoint& position) const
{
    if (IsEmpty())
        return;
    TSprite sprite = GetSprite(XN_SpriteSprite);
    sprite.SetPosition(position, -1);
    SetSprite(XN_SpriteSprite, sprite, true);
}
