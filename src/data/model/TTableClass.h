// TTableClass: the schema of one table: its field definitions for the registered pair of data
// versions laid out in a current and an obsolete value block, the documents that hold the table,
// and the per-table callbacks (on create, after read, delete forbidden, display name).
#pragma once

#include "data/model/FieldRegistry.h"
#include "data/model/TFieldDefinition.h"

#include <wx/string.h>

#include <memory>
#include <vector>

class TBrelloquinObject;
class TDocumentFile;

class TTableClass
{
public:
    using TObjectCallback = void (*)(const TBrelloquinObject& object);
    using TDeleteForbiddenCallback = bool (*)(const TBrelloquinObject& object, wxString& messageKey);
    using TDisplayNameCallback = wxString (*)(const TBrelloquinObject& object);

    TTableClass(int singularXmlId, int tableId, int storage, int versionFrom, int versionTo,
                int saveGameVersionFrom, int saveGameVersionTo);
    TTableClass(int singularXmlId, int tableId, int versionFrom, int versionTo);
    TTableClass(const TTableClass&) = delete;
    TTableClass& operator=(const TTableClass&) = delete;

    void BeginRegistration(int versionLow, int versionHigh);
    void AddField(const TFieldDefinition& definition);

    void SetOnCreate(TObjectCallback callback) { fOnCreate = callback; }
    void SetOnAfterRead(TObjectCallback callback) { fOnAfterRead = callback; }
    void SetDeleteForbidden(TDeleteForbiddenCallback callback) { fDeleteForbidden = callback; }
    void SetGetDisplayName(TDisplayNameCallback callback) { fGetDisplayName = callback; }

    void CallOnCreate(const TBrelloquinObject& object) const;
    void CallOnAfterRead(const TBrelloquinObject& object) const;
    bool CallDeleteForbidden(const TBrelloquinObject& object, wxString& messageKey) const;
    bool CallGetDisplayName(const TBrelloquinObject& object, wxString& name) const;

    void SelectFields(bool saveGame, bool linksOnly, bool currentOnly);
    const std::vector<std::unique_ptr<TFieldDefinition>>& GetFields() const { return fFields; }
    const std::vector<const TFieldDefinition*>& GetSelectedFields() const { return fSelectedFields; }

    int GetTableId() const { return fTableId; }
    int GetStorage() const { return fStorage; }
    int GetSingularXmlId() const { return fSingularXmlId; }
    int GetVersionFrom() const { return fVersionFrom; }
    int GetVersionTo() const { return fVersionTo; }
    int GetSaveGameVersionFrom() const { return fSaveGameVersionFrom; }
    int GetSaveGameVersionTo() const { return fSaveGameVersionTo; }
    int GetVersionLow() const { return fVersionLow; }
    int GetVersionHigh() const { return fVersionHigh; }
    int GetCurrentBlockSize() const { return fCurrentBlockSize; }
    int GetObsoleteBlockSize() const { return fObsoleteBlockSize; }

    bool IsStoredIn(bool saveGame) const;
    bool IsInDocument(const TDocumentFile& document) const;

    // The definition of fieldId in this table, or the shared empty one after a warning.
    const TFieldDefinition& GetFieldDefinition(int fieldId) const
    {
        const TFieldDefinition* definition = FindRegistered(fieldId);
        return definition ? *definition : TFieldDefinition::Empty();
    }
    // The type of fieldId in this table, or -1 after the same warning.
    int GetFieldType(int fieldId) const;
    // The link target table of the first definition of fieldId, or -2.
    int GetLinkTableId(int fieldId) const;

private:
    // The definition of fieldId in this table, or null after a warning. Inline: every field read
    // asks it.
    const TFieldDefinition* FindRegistered(int fieldId) const
    {
        const TFieldRegistryEntry* entry = FindFieldRegistryEntry(fieldId);
        if (entry && entry->registered && entry->tableId == fTableId && entry->index >= 0 &&
            entry->index < static_cast<int>(fFields.size()) && fFields[entry->index]->GetFieldId() == fieldId)
            return fFields[entry->index].get();
        WarnInvalidField(fieldId);
        return nullptr;
    }
    void WarnInvalidField(int fieldId) const;

    std::vector<std::unique_ptr<TFieldDefinition>> fFields;
    std::vector<const TFieldDefinition*> fSelectedFields;
    int fCurrentBlockSize = 0;
    int fObsoleteBlockSize = 0;
    int fVersionLow = -1;
    int fVersionHigh = -1;
    int fTableId;
    int fStorage;
    int fSingularXmlId;
    int fVersionFrom;
    int fVersionTo;
    int fSaveGameVersionFrom;
    int fSaveGameVersionTo;
    TObjectCallback fOnCreate = nullptr;
    TObjectCallback fOnAfterRead = nullptr;
    TDeleteForbiddenCallback fDeleteForbidden = nullptr;
    TDisplayNameCallback fGetDisplayName = nullptr;
};
