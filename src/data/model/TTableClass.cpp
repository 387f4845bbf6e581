// TTableClass: field layout, field selection for documents and the lookups by field id.
#include "data/model/TTableClass.h"

#include "data/model/FieldRegistry.h"
#include "data/model/FieldValue.h"
#include "data/files/TDocumentFile.h"
#include "data/files/XMLNames.h"

#include <wx/log.h>

namespace {

// Rounds offset up to the next multiple of alignment, which must be positive: offset 5 with
// alignment 4 gives (5 + 3) / 4 * 4 = 8, while 8 stays 8.
int AlignUp(int offset, int alignment)
{
    return (offset + alignment - 1) / alignment * alignment;
}

} // namespace

TTableClass::TTableClass(int singularXmlId, int tableId, int storage, int versionFrom, int versionTo,
                         int saveGameVersionFrom, int saveGameVersionTo)
    : fTableId(tableId)
    , fStorage(storage)
    , fSingularXmlId(singularXmlId)
    , fVersionFrom(versionFrom)
    , fVersionTo(versionTo)
    , fSaveGameVersionFrom(saveGameVersionFrom)
    , fSaveGameVersionTo(saveGameVersionTo)
{
}

// Stored in both kinds of document, with a savegame version range of -1 to -1.
TTableClass::TTableClass(int singularXmlId, int tableId, int versionFrom, int versionTo)
    : TTableClass(singularXmlId, tableId, TFieldDefinition::eStorageBoth, versionFrom, versionTo, -1, -1)
{
}

// Must precede the AddField calls of a table, since AddField lays fields out against these two
// versions and appends to the emptied list.
void TTableClass::BeginRegistration(int versionLow, int versionHigh)
{
    fSelectedFields.clear();
    fFields.clear();
    fCurrentBlockSize = 0;
    fObsoleteBlockSize = 0;
    fVersionLow = versionLow;
    fVersionHigh = versionHigh;
}

void TTableClass::AddField(const TFieldDefinition& definition)
{
    auto field = std::make_unique<TFieldDefinition>(definition);
    // A field present in neither version gets no registry entry and no slot.
    const bool inLow = field->IsPresentIn(fVersionLow);
    const bool inHigh = field->IsPresentIn(fVersionHigh);
    if (!inLow && !inHigh)
        return;

    // The registry index is the field's position in fFields, which FindRegistered checks against
    // the same field id.
    SetFieldRegistryEntry(field->GetFieldId(), fTableId, static_cast<int>(fFields.size()));
    // Slots are aligned to their type so values are never read misaligned; with the usual
    // registration order (ints before bools) the layout is the plain running sum.
    const int type = field->GetType();
    // A field absent from the high version takes a slot in the obsolete block instead of the
    // current one.
    int& blockSize = inHigh ? fCurrentBlockSize : fObsoleteBlockSize;
    // With blockSize 6, alignment 4 and size 4, the slot starts at 8 and the block grows to 12.
    const int offset = AlignUp(blockSize, GetFieldValueAlignment(type));
    blockSize = offset + GetFieldValueSize(type);
    field->SetLayout(offset, !inHigh, inHigh ? inLow : true);
    fFields.push_back(std::move(field));
}

void TTableClass::CallOnCreate(const TBrelloquinObject& object) const
{
    if (fOnCreate)
        fOnCreate(object);
}

void TTableClass::CallOnAfterRead(const TBrelloquinObject& object) const
{
    if (fOnAfterRead)
        fOnAfterRead(object);
}

bool TTableClass::CallDeleteForbidden(const TBrelloquinObject& object, wxString& messageKey) const
{
    // Deleting is forbidden only when a callback is set and it says so.
    return fDeleteForbidden && fDeleteForbidden(object, messageKey);
}

bool TTableClass::CallGetDisplayName(const TBrelloquinObject& object, wxString& name) const
{
    // Without a callback, name is left untouched.
    if (!fGetDisplayName)
        return false;
    name = fGetDisplayName(object);
    return true;
}

void TTableClass::SelectFields(bool saveGame, bool linksOnly, bool currentOnly)
{
    // Cleared first, so a table not stored in this kind of document selects no fields; kept fields
    // follow registration order.
    fSelectedFields.clear();
    if (!IsStoredIn(saveGame))
        return;
    for (const auto& field : fFields) {
        if (linksOnly && field->GetType() != ftLink && field->GetType() != ftLinkList)
            continue;
        if (!field->IsStoredIn(saveGame) || !field->IsPresentInFile())
            continue;
        if (currentOnly && field->IsObsolete())
            continue;
        fSelectedFields.push_back(field.get());
    }
}

bool TTableClass::IsStoredIn(bool saveGame) const
{
    return IsStorageIn(fStorage, saveGame);
}

bool TTableClass::IsInDocument(const TDocumentFile& document) const
{
    const bool saveGame = document.IsSaveGame();
    if (!IsStoredIn(saveGame))
        return false;
    // A savegame is checked against the savegame version range, any other document against the
    // game range.
    return saveGame ? document.IsVersionInRange(fSaveGameVersionFrom, fSaveGameVersionTo)
                    : document.IsVersionInRange(fVersionFrom, fVersionTo);
}

void TTableClass::WarnInvalidField(int fieldId) const
{
    wxLogWarning("Tried to access invalid field. Field %s (id: %d) does not exist in table %s (id: %d).",
                 GetXMLName(fieldId), fieldId, GetXMLName(fSingularXmlId), fSingularXmlId);
}

int TTableClass::GetFieldType(int fieldId) const
{
    const TFieldDefinition* definition = FindRegistered(fieldId);
    // FindRegistered has already warned when it returns null.
    return definition ? definition->GetType() : -1;
}

int TTableClass::GetLinkTableId(int fieldId) const
{
    // A linear scan, unlike GetFieldType, and without a warning when the field is missing.
    for (const auto& field : fFields)
        if (field->GetFieldId() == fieldId)
            return field->GetLinkTableId();
    return -2;
}
