// TObject: schema of the Objects table, the defaults of new and read objects, the shown name and
// the drawing-order line.
#include "data/game/kinds/world/TObject.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"
#include "data/model/TObjectList.h"

#include <algorithm>
#include <climits>

namespace {

// The one table class of the Objects table. GetTableClass hands out its address and RegisterFields
// fills it, so every TObject shares this instance and its field registrations.
TTableClass gTableClass(XN_Object, eObjects, kStoreBoth, 1, -1, 100, -1);

// Field rows handed to RegisterFieldRows with the version range RegisterFields receives. Each row
// names a field, its value type and the table its links point to, either a table id such as
// eActions or kAnyTable.
constexpr TFieldRow kFields[] = {
    {XN_ObjectName, ftLink, kAnyTable, 23},
    {XN_ObjectPolygon, ftPointList, kAnyTable, 25},
    {XN_ObjectDirection, ftInt, kAnyTable, 13},
    {XN_ObjectCondition, ftLink, kAnyTable, 1},
    {XN_ObjectSprite, ftLink, kAnyTable, 1},
    {XN_ObjectAnimation, ftLink, kAnyTable, 1},
    {XN_ObjectActions, ftLinkList, eActions, 1},
    {XN_ObjectSprites, ftLinkList, kAnyTable, -1, 23},
    {XN_ObjectConditions, ftLinkList, eConditions, 1},
    {XN_ObjectAnimations, ftLinkList, eAnimations, 1},
    {XN_ObjectCenter, ftInt, kAnyTable, 24},
    {XN_ObjectValues, ftLinkList, eValues, 24},
    {XN_ObjectPosition, ftPoint, kAnyTable, 24},
    {XN_ObjectIsItem, ftBool, kAnyTable, 25},
    {XN_ObjectConditionNegate, ftBool, kAnyTable, 26},
    {XN_ObjectIsWalkable, ftBool, kAnyTable, 38},
    {XN_ObjectParticleSystem, ftLink, eParticleContainers, 41},
    {XN_ObjectScrollFactorX, ftInt, kAnyTable, 42},
    {XN_ObjectScrollFactorY, ftInt, kAnyTable, 42},
    {XN_ObjectVisibility, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 100, -1},
    {XN_ObjectDestVisibility, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 100, -1},
    {XN_ObjectTimeToDestVisibility, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 100, -1},
    {XN_ObjectSnoopAnimation, ftLink, eAnimations, 117},
    {XN_ObjectSnoopAnimationPos, ftPoint, kAnyTable, 117},
};

// The last row a sprite covers on screen: its position plus the bottom row of its cutting.
int GetBottomLine(const TSprite& sprite)
{
    // Game data may hold any values; 64 bits keep the sum from overflowing.
    const long long bottom = static_cast<long long>(sprite.GetPosition().y) + sprite.GetCutting().y +
                             sprite.GetCutHeight() - 1;
    // The sum is clamped into the int range instead of being cut to 32 bits. Example: position y
    // 2147483000, cutting y 1000 and height 10 give 2147484009, which becomes INT_MAX rather than
    // a negative line. A normal case: y 100, cutting y 0 and height 50 give 149.
    return static_cast<int>(std::clamp<long long>(bottom, INT_MIN, INT_MAX));
}

} // namespace

TTableClass* TObject::GetTableClass()
{
    return &gTableClass;
}

void TObject::RegisterFields(int versionLow, int versionHigh)
{
    RegisterFieldRows(gTableClass, versionLow, versionHigh, kFields);
    gTableClass.SetOnCreate(OnCreate);
    gTableClass.SetOnAfterRead(OnAfterRead);
}

// Hook for a new object. The name text and the sprite are created as objects it owns, linked
// through those fields, and both scroll factors start at 100.
void TObject::OnCreate(const TBrelloquinObject& object)
{
    CreateOwnedObject(object, eTexts, XN_ObjectName);
    CreateOwnedObject(object, eSprites, XN_ObjectSprite);
    object.SetInt(XN_ObjectScrollFactorX, 100, true);
    object.SetInt(XN_ObjectScrollFactorY, 100, true);
}

// Both visibility fields are savegame-stored in the schema. This hook sets them to 100 whenever it
// runs.
void TObject::OnAfterRead(const TBrelloquinObject& object)
{
    object.SetInt(XN_ObjectVisibility, 100, true);
    object.SetInt(XN_ObjectDestVisibility, 100, true);
}

wxString& TObject::GetName(wxString& name) const
{
    name = GetLinkedText(*this, XN_ObjectName);
    // Falls back to the base-class name only when the linked text is empty. An empty object keeps
    // the empty text.
    if (name.empty() && !IsEmpty())
        name = GetName();
    return name;
}

void TObject::UpdateCenter() const
{
    // An empty object keeps its ObjectCenter unchanged.
    if (IsEmpty())
        return;
    const TBrelloquinObject& spriteObject = GetLink(XN_ObjectSprite);
    // A linked sprite takes precedence. The early return skips the animations entirely.
    if (!spriteObject.IsEmpty()) {
        SetInt(XN_ObjectCenter, GetBottomLine(spriteObject.GetSprite(XN_SpriteSprite)), true);
        return;
    }
    TObjectList animations;
    GetLinks(XN_ObjectAnimations, false, animations);
    // The loop never breaks, so each animation with frames overwrites the centre and the last one
    // wins. Example: animations A (bottom 200), B (no frames), C (bottom 180) leave 180. With no
    // sprite and no frames, ObjectCenter stays as it was.
    for (const auto& animation : animations) {
        if (animation->IsEmpty())
            continue;
        TSpriteList frames;
        animation->GetSprites(XN_AnimationSprites, frames);
        if (!frames.empty())
            SetInt(XN_ObjectCenter, GetBottomLine(frames.front()), true);
    }
}

void TObject::SetOrderFromCenter()
{
    // Reads the stored ObjectCenter, so UpdateCenter must run first for the order to follow the
    // current picture. An empty object keeps its order.
    if (!IsEmpty())
        SetOrder(GetInt(XN_ObjectCenter));
}

bool TObject::CompareByOrder(const TBrelloquinObject& a, const TBrelloquinObject& b)
{
    // Strict less-than keeps this a strict weak ordering. Two objects with equal order compare
    // false both ways, and neither sorts before the other.
    return a.GetOrder() < b.GetOrder();
}
