// TActiveActionObject: schema and defaults of running-action records.
#include "data/game/kinds/world/TActiveActionObject.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"

namespace {

// Field, type, link table, versions from and to, storage.
constexpr TFieldRow kActiveActionFields[] = {
    {XN_ActionSavedObject, ftLink, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_ActionActionPartStarted, ftBool, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_ActionActionPartIndex, ftInt, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_ActionContinueWaitForEndIfElse, ftInt, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_ActionTimerStarted, ftBool, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_ActionPauseTime, ftInt, kAnyTable, 1, -1, kStoreSaveGame},
};

} // namespace

TTableClass* TActiveActionObject::GetTableClass()
{
    // A function-local static, built on the first call and shared by RegisterFields and every
    // later caller.
    static TTableClass tableClass(XN_ActionSave, eActiveActions, kStoreSaveGame, -1, -1, -1, -1);
    return &tableClass;
}

void TActiveActionObject::RegisterFields(int versionLow, int versionHigh)
{
    TTableClass& tableClass = *GetTableClass();
    // Every field is save-game only, so these records are never written to a game document.
    RegisterFieldRows(tableClass, versionLow, versionHigh, kActiveActionFields);
    // OnCreate gives each new record its starting state; nothing is done after reading, where the
    // save game supplies the values.
    tableClass.SetOnCreate(&TActiveActionObject::OnCreate);
    tableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}

void TActiveActionObject::OnCreate(const TBrelloquinObject& record)
{
    // Part index -1 matches no list position, so no part is current yet; the if-block count starts
    // at 0 and neither the part nor the timer has started.
    record.SetInt(XN_ActionActionPartIndex, -1, false);
    record.SetInt(XN_ActionContinueWaitForEndIfElse, 0, false);
    record.SetBool(XN_ActionTimerStarted, false, false);
    record.SetBool(XN_ActionActionPartStarted, false, false);
}
