// TLanguage: table class and delete check of languages.
#include "data/TLanguage.h"

#include "data/FieldRow.h"
#include "data/GameTables.h"
#include "data/GameXMLNames.h"
#include "data/KindSupport.h"

// A function-local static: languages are stored with the game from version 23, and every call
// returns the same object.
TTableClass* TLanguage::GetTableClass()
{
    static TTableClass tableClass(XN_Language, eLanguages, kStoreGame, 23, -1, -1, -1);
    return &tableClass;
}

void TLanguage::RegisterFields(int versionLow, int versionHigh)
{
    TTableClass& tableClass = *GetTableClass();
    // An empty row list: the Languages table registers no fields of its own.
    RegisterFieldRows(tableClass, versionLow, versionHigh, {});
    // The delete check is installed before the hooks; the table class calls it with a message key
    // to fill.
    tableClass.SetDeleteForbidden(&TLanguage::IsDeleteForbidden);
    tableClass.SetOnCreate([](const TBrelloquinObject&) {});
    tableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}

// Deleting is refused while the owning game lists fewer than two languages, so a game always keeps
// one. messageKey is written only when refusing.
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
