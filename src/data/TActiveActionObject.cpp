// TActiveActionObject: schema and defaults of running-action records.
#include "data/TActiveActionObject.h"

#include "data/FieldRow.h"
#include "data/GameTables.h"
#include "data/GameXMLNames.h"

namespace {

// The table class and every field below use this savegame storage kind; -2 in the link-table place
// is the value KindSupport names kAnyTable, and only XN_ActionSavedObject is a link.
constexpr int kSaveGame = TFieldDefinition::eStorageSaveGame;

// Field, type, link table, versions from and to, storage.
constexpr TFieldRow kActiveActionFields[] = {
    {XN_ActionSavedObject, ftLink, -2, 1, -1, kSaveGame},
    {XN_ActionActionPartStarted, ftBool, -2, 1, -1, kSaveGame},
    {XN_ActionActionPartIndex, ftInt, -2, 1, -1, kSaveGame},
    {XN_ActionContinueWaitForEndIfElse, ftInt, -2, 1, -1, kSaveGame},
    {XN_ActionTimerStarted, ftBool, -2, 1, -1, kSaveGame},
    {XN_ActionPauseTime, ftInt, -2, 1, -1, kSaveGame},
};

} // namespace

TTableClass* TActiveActionObject::GetTableClass()
{
    // Function-local static, built on the first call, so RegisterFields and every other caller get
    // the same instance whichever runs first.
    static TTableClass tableClass(XN_ActionSave, eActiveActions, kSaveGame, -1, -1, -1, -1);
    return &tableClass;
}

void TActiveActionObject::RegisterFields(int versionLow, int versionHigh)
{
    TTableClass& tableClass = *GetTableClass();
    RegisterFieldRows(tableClass, versionLow, versionHigh, kActiveActionFields);
    // OnCreate gives each new record its defaults; the after-read callback is empty, so values
    // read from a savegame stay as read.
    tableClass.SetOnCreate(&TActiveActionObject::OnCreate);
    tableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}

void TActiveActionObject::OnCreate(const TBrelloquinObject& record)
{
    // A new record starts with the part index at -1 and the continue value at 0, both flags false;
    // the saved object and pause time are left unset.
    record.SetInt(XN_ActionActionPartIndex, -1, false);
    record.SetInt(XN_ActionContinueWaitForEndIfElse, 0, false);
    record.SetBool(XN_ActionTimerStarted, false, false);
    record.SetBool(XN_ActionActionPartStarted, false, false);
}
