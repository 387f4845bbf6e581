// TActiveAnimationObject: schema of the ActiveAnimations table and the state of a new record.
#include "data/game/kinds/world/TActiveAnimationObject.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"

namespace {

// Shared by GetTableClass and RegisterFields; records of this kind exist only in save games.
TTableClass gTableClass(XN_AnimationSave, eActiveAnimations, kStoreSaveGame, -1, -1, -1, -1);

// Every row is save-game only; the saved object link may point into any table.
constexpr TFieldRow kFields[] = {
    {XN_AnimationSavedObject, ftLink, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_AnimationLoops, ftInt, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_PlayOppositeDirection, ftBool, kAnyTable, -1, -1, kStoreSaveGame, 42, -1},
    {XN_AnimationCurrentSpriteIndex, ftInt, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_AnimationCurrentSpritePos, ftPoint, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_AnimationCurrentPosition, ftPoint, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_AnimationCalledTime, ftInt, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_AnimationSize, ftInt, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_AnimationWaiting, ftBool, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_AnimationWaitingTime, ftInt, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_FrameCount, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 42, -1},
    {XN_AnimationPreloaded, ftBool, kAnyTable, -1, -1, kStoreSaveGame, 54, -1},
    {XN_AnimationActive, ftBool, kAnyTable, -1, -1, kStoreSaveGame, 56, -1},
    {XN_AnimationFirstFrame, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 99, -1},
    {XN_AnimationLastFrame, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 99, -1},
};

} // namespace

TTableClass* TActiveAnimationObject::GetTableClass()
{
    return &gTableClass;
}

void TActiveAnimationObject::RegisterFields(int versionLow, int versionHigh)
{
    RegisterFieldRows(gTableClass, versionLow, versionHigh, kFields);
    // OnCreate gives each new record its starting state; after reading, the save game's values
    // stand unchanged.
    gTableClass.SetOnCreate(OnCreate);
    gTableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}

void TActiveAnimationObject::OnCreate(const TBrelloquinObject& record)
{
    // A new record plays forward and is neither preloaded nor active.
    record.SetBool(XN_PlayOppositeDirection, false, false);
    // Sprite index and size start at -1, outside any valid index or size; frame count and waiting
    // time start at 0, while loops, positions, timing and first and last frame are left unset.
    record.SetInt(XN_AnimationCurrentSpriteIndex, -1, false);
    record.SetBool(XN_AnimationPreloaded, false, false);
    record.SetBool(XN_AnimationActive, false, false);
    record.SetInt(XN_FrameCount, 0, false);
    record.SetInt(XN_AnimationSize, -1, false);
    record.SetInt(XN_AnimationWaitingTime, 0, false);
}
