// TFieldDefinition: one field of a table class: id, type, link target table, the data versions
// that have it and where it is stored; the layout members are filled in when it is registered.
#pragma once

class TFieldDefinition
{
public:
    // Storage kinds of fields and tables alike.
    enum { eStorageGame = 0, eStorageSaveGame = 1, eStorageBoth = 2 };

    TFieldDefinition(int fieldId, int type, int linkTableId, int versionFrom, int versionTo);
    TFieldDefinition(int fieldId, int type, int versionFrom, int versionTo);
    TFieldDefinition(int fieldId, int type, int storage, int versionFrom, int versionTo, int saveGameVersionFrom,
                     int saveGameVersionTo);

    int GetFieldId() const { return fFieldId; }
    int GetLinkTableId() const { return fLinkTableId; }
    // A second table that a link field takes besides its link table; -2 = none.
    int GetOtherLinkTableId() const { return fOtherLinkTableId; }
    int GetType() const { return fType; }
    int GetVersionFrom() const { return fVersionFrom; }
    int GetVersionTo() const { return fVersionTo; }
    int GetSaveGameVersionFrom() const { return fSaveGameVersionFrom; }
    int GetSaveGameVersionTo() const { return fSaveGameVersionTo; }
    int GetStorage() const { return fStorage; }
    int GetOffset() const { return fOffset; }
    bool IsObsolete() const { return fObsolete; }
    bool IsPresentInFile() const { return fPresentInFile; }

    // Present in version v: from <= v and (v < to or to = -1).
    bool IsPresentIn(int version) const;
    bool IsStoredIn(bool saveGame) const;
    bool IsSameField(const TFieldDefinition& other) const;
    // Whether a link of the field may point at an object of the table: one of its link tables, or
    // any for a field of no particular table.
    bool TakesLinkInto(int tableId) const;

    void SetLinkTableId(int linkTableId) { fLinkTableId = linkTableId; }
    void SetOtherLinkTableId(int tableId) { fOtherLinkTableId = tableId; }
    // Set by the table class when it lays the field out.
    void SetLayout(int offset, bool obsolete, bool presentInFile);

    // The shared definition answered for a field a table does not have.
    static const TFieldDefinition& Empty();

private:
    int fFieldId;
    int fLinkTableId;
    int fOtherLinkTableId = -2;
    int fType;
    int fVersionFrom;
    int fVersionTo;
    int fSaveGameVersionFrom = -1;
    int fSaveGameVersionTo = -1;
    int fStorage = eStorageGame;
    int fOffset = -1;
    bool fObsolete = false;
    bool fPresentInFile = false;
};

// True for a document of the given kind when storage is that kind's or both.
bool IsStorageIn(int storage, bool saveGame);
