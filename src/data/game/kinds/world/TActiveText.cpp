// TActiveText: table class and schema of displayed-text records.
#include "data/game/kinds/world/TActiveText.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"

namespace {

// Field, type, link table, versions from and to, storage.
constexpr TFieldRow kActiveTextFields[] = {
    {XN_TextSavedObject, ftLink, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_TextRemainingText, ftString, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_TextCurrentText, ftString, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_TextPosition, ftPoint, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_TextTimeToWait, ftInt, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_TextTimeElapsed, ftInt, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_TextFont, ftLink, eFonts, 1, -1, kStoreSaveGame},
    {XN_TextBackground, ftBool, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_TextSpeaker, ftLink, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_TextActive, ftBool, kAnyTable, 1, -1, kStoreSaveGame},
    {XN_TextWaitForAudio, ftBool, kAnyTable, 1, -1, kStoreSaveGame},
};

} // namespace

TTableClass* TActiveText::GetTableClass()
{
    // Function-local static built on the first call; RegisterFields and every later caller share
    // it.
    static TTableClass tableClass(XN_TextSave, eActiveTexts, kStoreSaveGame, -1, -1, -1, -1);
    return &tableClass;
}

void TActiveText::RegisterFields(int versionLow, int versionHigh)
{
    TTableClass& tableClass = *GetTableClass();
    // Every field is save-game only; the font must link into Fonts, while the speaker and saved
    // object may come from any table.
    RegisterFieldRows(tableClass, versionLow, versionHigh, kActiveTextFields);
    // A new record is not running until its text starts.
    tableClass.SetOnCreate([](const TBrelloquinObject& record) { record.SetBool(XN_TextActive, false, false); });
    // Nothing is changed after a record is read.
    tableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}
