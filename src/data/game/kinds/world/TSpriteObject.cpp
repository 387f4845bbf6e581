// TSpriteObject: schema of the Sprites table and the moving of its sprite.
#include "data/game/kinds/world/TSpriteObject.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"

namespace {

// The one table class of the Sprites table, shared through GetTableClass and filled by
// RegisterFields.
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
    // Both hooks are empty, so new and read sprite objects get no field values here.
    gTableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}

void TSpriteObject::SetPosition(const wxPoint& position) const
{
    // An empty object is left unchanged.
    if (IsEmpty())
        return;
    // Works on a local TSprite. The new position reaches the object only through the SetSprite
    // call that writes the sprite back.
    TSprite sprite = GetSprite(XN_SpriteSprite);
    sprite.SetPosition(position, -1);
    SetSprite(XN_SpriteSprite, sprite, true);
}
