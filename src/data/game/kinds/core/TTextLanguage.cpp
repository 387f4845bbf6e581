// TTextLanguage: table class and schema of text languages.
#include "data/game/kinds/core/TTextLanguage.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"

namespace {

// Field, type, link table, versions from.
constexpr TFieldRow kTextLanguageFields[] = {
    {XN_TextLanguageText, ftString, kAnyTable, 1},
    {XN_TextLanguageSound, ftPath, kAnyTable, 1},
    {XN_TextLanguageLanguage, ftLink, eLanguages, 1},
};

} // namespace

TTableClass* TTextLanguage::GetTableClass()
{
    // One descriptor for the whole process, returned by every call, so the fields and callbacks
    // set below stay on it.
    static TTableClass tableClass(XN_TextLanguage, eTextLanguages, kStoreGame, 23, -1, -1, -1);
    return &tableClass;
}

void TTextLanguage::RegisterFields(int versionLow, int versionHigh)
{
    TTableClass& tableClass = *GetTableClass();
    RegisterFieldRows(tableClass, versionLow, versionHigh, kTextLanguageFields);
    // Both callbacks do nothing, so a new entry has no language link until TText::OnCreate sets
    // one right after creating it.
    tableClass.SetOnCreate([](const TBrelloquinObject&) {});
    tableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}
