// TFieldDefinition: constructors and the version and storage tests.
#include "data/model/TFieldDefinition.h"

TFieldDefinition::TFieldDefinition(int fieldId, int type, int linkTableId, int versionFrom, int versionTo)
    : fFieldId(fieldId), fLinkTableId(linkTableId), fType(type), fVersionFrom(versionFrom), fVersionTo(versionTo)
{
}

// With link table -2, which is below zero, TakesLinkInto lets a link of this field point at an
// object of any table.
TFieldDefinition::TFieldDefinition(int fieldId, int type, int versionFrom, int versionTo)
    : TFieldDefinition(fieldId, type, -2, versionFrom, versionTo)
{
}

// Storage and the save-game versions are set only here; the other constructors keep game storage
// and -1 save-game versions.
TFieldDefinition::TFieldDefinition(int fieldId, int type, int storage, int versionFrom, int versionTo,
                                   int saveGameVersionFrom, int saveGameVersionTo)
    : fFieldId(fieldId)
    , fLinkTableId(-2)
    , fType(type)
    , fVersionFrom(versionFrom)
    , fVersionTo(versionTo)
    , fSaveGameVersionFrom(saveGameVersionFrom)
    , fSaveGameVersionTo(saveGameVersionTo)
    , fStorage(storage)
{
}

bool TFieldDefinition::IsPresentIn(int version) const
{
    // The range is half-open: from 3 and to 5 is present in versions 3 and 4 but not 5, and a to
    // of -1 has no end.
    return fVersionFrom <= version && (fVersionTo == -1 || version < fVersionTo);
}

bool TFieldDefinition::IsStoredIn(bool saveGame) const
{
    return IsStorageIn(fStorage, saveGame);
}

bool TFieldDefinition::IsSameField(const TFieldDefinition& other) const
{
    return fFieldId == other.fFieldId && fType == other.fType;
}

bool TFieldDefinition::TakesLinkInto(int tableId) const
{
    // Any negative link table accepts every table; otherwise tableId must be the link table or the
    // other link table.
    return fLinkTableId < 0 || tableId == fLinkTableId || tableId == fOtherLinkTableId;
}

void TFieldDefinition::SetLayout(int offset, bool obsolete, bool presentInFile)
{
    fOffset = offset;
    fObsolete = obsolete;
    fPresentInFile = presentInFile;
}

const TFieldDefinition& TFieldDefinition::Empty()
{
    // Its offset stays -1, so GetValueSlot answers null for it.
    static const TFieldDefinition empty(-1, -1, -2, 0, 0);
    return empty;
}

bool IsStorageIn(int storage, bool saveGame)
{
    // eStorageBoth counts for either kind of document.
    return saveGame ? (storage == TFieldDefinition::eStorageSaveGame || storage == TFieldDefinition::eStorageBoth)
                    : (storage == TFieldDefinition::eStorageGame || storage == TFieldDefinition::eStorageBoth);
}
