// TLanguage: table class and delete check of languages.
#include "data/game/kinds/core/TLanguage.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"

TTableClass* TLanguage::GetTableClass()
{
    static TTableClass tableClass(XN_Language, eLanguages, kStoreGame, 23, -1, -1, -1);
    return &tableClass;
}

void TLanguage::RegisterFields(int versionLow, int versionHigh)
{
    TTableClass& tableClass = *GetTableClass();
    // Languages register no fields of their own here, and the two no-op callbacks give a new or
    // read language no defaults.
    RegisterFieldRows(tableClass, versionLow, versionHigh, {});
    tableClass.SetDeleteForbidden(&TLanguage::IsDeleteForbidden);
    tableClass.SetOnCreate([](const TBrelloquinObject&) {});
    tableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}

// The language's parent is taken as its game; with one language the list length 1 is below 2, so
// deletion is refused with "MFORBLAN", while two or more allow it.
bool TLanguage::IsDeleteForbidden(const TBrelloquinObject& language, wxString& messageKey)
{
    TBrelloquinObject game;
    language.GetParent(game);
    if (game.GetListLength(XN_GameLanguages) < 2) {
        messageKey = "MFORBLAN";
        return true;
    }
    return false;
}
