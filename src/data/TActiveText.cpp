// TActiveText: table class and schema of displayed-text records.
#include "data/TActiveText.h"

#include "data/FieldRow.h"
#include "data/GameTables.h"
#include "data/GameXMLNames.h"

namespace {

// The table class and all eleven fields carry this savegame storage kind; the three links (saved
// object, font, speaker) use -2, the value KindSupport names kAnyTable.
constexpr int kSaveGame = TFieldDefinition::eStorageSaveGame;

// Field, type, link table, versions from and to, storage.
constexpr TFieldRow kActiveTextFields[] = {
    {XN_TextSavedObject, ftLink, -2, 1, -1, kSaveGame},
    {XN_TextRemainingText, ftString, -2, 1, -1, kSaveGame},
    {XN_TextCurrentText, ftString, -2, 1, -1, kSaveGame},
    {XN_TextPosition, ftPoint, -2, 1, -1, kSaveGame},
    {XN_TextTimeToWait, ftInt, -2, 1, -1, kSaveGame},
    {XN_TextTimeElapsed, ftInt, -2, 1, -1, kSaveGame},
    {XN_TextFont, ftLink, -2, 1, -1, kSaveGame},
    {XN_TextBackground, ftBool, -2, 1, -1, kSaveGame},
    {XN_TextSpeaker, ftLink, -2, 1, -1, kSaveGame},
    {XN_TextActive, ftBool, -2, 1, -1, kSaveGame},
    {XN_TextWaitForAudio, ftBool, -2, 1, -1, kSaveGame},
};

} // namespace

TTableClass* TActiveText::GetTableClass()
{
    // Built on the first call, so registration and lookups share one instance whichever comes
    // first.
    static TTableClass tableClass(XN_TextSave, eActiveTexts, kSaveGame, -1, -1, -1, -1);
    return &tableClass;
}

void TActiveText::RegisterFields(int versionLow, int versionHigh)
{
    TTableClass& tableClass = *GetTableClass();
    RegisterFieldRows(tableClass, versionLow, versionHigh, kActiveTextFields);
    // Both callbacks are empty: unlike running-action records, a new text record gets no defaults
    // here, and nothing is adjusted after it is read.
    tableClass.SetOnCreate([](const TBrelloquinObject&) {});
    tableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}
