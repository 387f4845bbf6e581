// TBrelloquin: the object database: the tables of one game and the game object, lookups of tables
// by id and name, object creation, lookup, ordering and deletion across tables, link resolution,
// the modified flag, and reading and writing whole documents. The game schema derives from it.
#pragma once

#include "data/model/TBrelloquinObject.h"
#include "data/model/TLink.h"

#include <wx/filename.h>

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TMessageReceiver;
class TObjectList;
class TSQLWriter;
class TTable;
class wxEvtHandler;
class TTableClass;
class TXMLReader;
class TXMLWriter;
class wxEvtHandler;

struct TTableNames
{
    wxString enumName;
    wxString singularName;
    wxString pluralName;
};

class TBrelloquin
{
public:
    TBrelloquin(TTableClass* gameTableClass, int currentVersion);
    virtual ~TBrelloquin();
    TBrelloquin(const TBrelloquin&) = delete;
    TBrelloquin& operator=(const TBrelloquin&) = delete;

    // Called before every save and export; false cancels it.
    virtual bool BeforeSave() = 0;
    // Registers the fields of every table class for the pair of data versions.
    virtual void RegisterSchema(int versionLow, int versionHigh) = 0;

    int GetInstance() const { return fInstance; }
    int GetCurrentVersion() const { return fCurrentVersion; }
    int GetFileVersion() const { return fFileVersion; }
    TTableClass* GetGameTableClass() const { return fGameTableClass; }

    // Tables.
    void ReserveTables(int count);
    bool AddTable(int pluralXmlId, int tableId, const wxString& enumName, const wxString& singularName,
                  const wxString& pluralName, TTableClass* tableClass, int savedObjectFieldId, bool preload);
    bool GetTable(int tableId, TTable*& table) const;
    bool GetTableById(int tableId, TTable*& table) const { return GetTable(tableId, table); }
    const std::vector<TTable*>& GetTablesInOrder() const { return fTablesInOrder; }
    // The class of a table with its plural XML id, or nullptr after an error for an unknown id.
    TTableClass* GetTypeGroup(int tableId, int& pluralXmlId) const;
    const wxString& GetTableEnumName(int tableId, bool warn) const;
    const wxString& GetTableSingularName(int tableId, bool warn) const;
    const wxString& GetTablePluralName(int tableId, bool warn) const;
    int GetTableIdByEnumName(const wxString& name, bool warn) const;
    int GetTableIdBySingularName(const wxString& name, bool warn) const;
    int GetTableIdByPluralName(const wxString& name, bool warn) const;

    // Objects.
    void GetGameObject(TBrelloquinObject& object) const;
    bool GetObject(const TObjectId& id, TBrelloquinObject& object, bool warnIfMissing) const;
    bool FindObjectByName(const wxString& name, int tableId, TBrelloquinObject& object) const;
    bool GetObjects(int tableId, TObjectList& objects, bool sortByOrder) const;
    int GetObjectCount(int tableId) const;
    int GetTableDataSize(int tableId) const;
    void CreateObject(TBrelloquinObject& object, int tableId, const TBrelloquinObject& parent, int parentFieldId);
    // CreateObject, then the new object gets the name; an empty handle for an unknown table.
    TBrelloquinObject CreateNamedObject(int tableId, const TBrelloquinObject& parent, int parentFieldId,
                                        const wxString& name);
    void CreateObjectWithId(TBrelloquinObject& object, int tableId, const TBrelloquinObject& parent,
                            int parentFieldId, const TObjectId& id, bool reuseExisting, bool callOnCreate);
    void CreateSaveGameObject(TBrelloquinObject& object, int tableId, const TBrelloquinObject& savedObject);
    void GetActiveObject(TBrelloquinObject& object, int tableId, const TBrelloquinObject& savedObject) const;
    bool DeleteObject(const TBrelloquinObject& object);
    bool DeleteChildren(const TBrelloquinObject& object);
    bool DeleteLinkedChild(const TLink& link);
    bool CheckDelete(const TBrelloquinObject& object, TObjectList& deleted, TObjectList& referrers, int depth,
                     bool& forbidden, wxString& messageKey) const;
    bool ChangeOrder(const TBrelloquinObject& a, const TBrelloquinObject& b);
    bool MoveObject(const TBrelloquinObject& object, int direction);
    void SetObjectOrder(const TBrelloquinObject& object, int order);
    void MoveToParent(const TBrelloquinObject& object, const TBrelloquinObject& newParent, int fieldId);
    // Takes the object out of its parent's link field without deleting it: it stays in its table
    // with no parent (DeleteChildren deletes it then). False when it had no parent.
    bool ReleaseFromParent(const TBrelloquinObject& object);

    void SetModified(bool modified) { fModified = modified; }
    bool IsModified() const { return fModified; }
    void ClearModified() { fModified = false; }
    const wxFileName& GetFilePath() const { return fFilePath; }
    const wxFileName& GetDocumentPath() const { return fDocumentPath; }
    bool HasDocumentPath() const { return fDocumentPath.IsOk(); }

    void ClearAll();
    void ClearSaveGameTables();
    bool Reset();

    // Links, while documents are read. A link into another table than the one its field names is
    // dropped with a warning (cleared, or taken out of the list): nothing follows it then; false
    // for such a link.
    bool ResolveLink(TBrelloquinObject& handle) const;
    bool SetupLink(TLink& link, const TBrelloquinObject& owner, int fieldId);
    void SetupLinkList(TLinkList& links, const TBrelloquinObject& owner, int fieldId);
    void SetParentOf(const TBrelloquinObject& child, const TBrelloquinObject& parent, int fieldId);

    // SQLite export: the game object and every table's objects with parents, with their values.
    bool ExportSQL(const wxFileName& path, wxEvtHandler* handler);
    bool WriteSQL(TSQLWriter& writer, wxEvtHandler* handler);

    // Process-wide switches of the object model.
    static void ShutdownDatabase();
    static void DisableIncomingLinks(bool disable);
    static bool IncomingLinksDisabled();

protected:
    // What every save does first: the progress event, the document path, BeforeSave and the
    // file path; false when BeforeSave cancels it.
    bool PrepareSave(const wxFileName& path, wxEvtHandler* handler);

    int fFileVersion = -1;
    wxFileName fFilePath;
    wxFileName fDocumentPath;

private:
    const TTableNames* FindTableNames(int tableId, bool warn) const;
    void CollectDeletion(const TBrelloquinObject& object, TObjectList& deleted, TObjectList& referrers, int depth,
                         bool& forbidden, wxString& messageKey,
                         std::unordered_set<const TBrelloquinObject*>& visited) const;

    int fInstance;
    int fCurrentVersion;
    bool fModified = false;
    std::vector<std::unique_ptr<TTable>> fTablesById;
    std::vector<TTable*> fTablesInOrder;
    std::unique_ptr<TBrelloquinObject> fGameObject;
    TTableClass* fGameTableClass;
    std::unordered_map<wxString, int> fEnumNames;
    std::unordered_map<wxString, int> fSingularNames;
    std::unordered_map<wxString, int> fPluralNames;
    std::vector<std::unique_ptr<TTableNames>> fTableNames;

    // Whole documents (TBrelloquinDocument.cpp).
public:
    enum { kGameDocument = 0, kSaveGameDocument = 1 };
    // Game documents are read from this data version up to the current one; savegames from 0.
    static constexpr int kOldestGameVersion = 99;

    // A savegame is walked whole before anything of the database changes (this game's, a version
    // read here, every element where the read looks for it): one that cannot be read whole is
    // refused, with the read's own message, and leaves the database as it was. A document that
    // turns out not well-formed fails with the reader's message alone, the messages of the part
    // read before the fault dropped; a game document's objects read by then are dropped too.
    bool Read(int mode, TXMLReader& reader, int& fileVersion, bool gameObjectOnly, bool preloadOnly,
              TMessageReceiver* receiver, wxEvtHandler* handler);
    // The preliminary read: the game object and the preload tables, links left unresolved. It reads
    // no further than the last preload table, so a fault of the document behind it, and the
    // messages of what it read, are left to the full read from the same reader. The elements of
    // the tables between preload tables are passed over without being read where the reader can
    // (TXMLReader::PassSiblings): a fault inside them is then the full read's to report too.
    bool Load(const wxFileName& path, TXMLReader& reader, int& fileVersion);
    bool LoadFromReader(TXMLReader& reader, int& fileVersion, int mode, bool gameObjectOnly,
                        TMessageReceiver* receiver, wxEvtHandler* handler);
    bool LoadSaveGame(const wxFileName& path, const wxFileName& gamePath, int& fileVersion, int mode,
                      bool gameObjectOnly, TMessageReceiver* receiver, wxEvtHandler* handler);
    void AllocateObsoleteBlocks();
    void FreeObsoleteBlocks();
    // Frees the obsolete blocks, then registers the schema for the current version alone.
    void RestoreCurrentSchema();
    bool SetupLinks(int mode, wxEvtHandler* handler);
    bool Write(int mode, TXMLWriter& writer, wxEvtHandler* handler);
    bool SaveFile(const wxFileName& path, wxEvtHandler* handler);
    // The whole game document as text; false and an empty text on failure.
    bool SaveToString(wxString& text);
    bool SaveSaveGame(TXMLWriter& writer, const wxFileName& path);
    // Problems the last read repaired or passed over (bad fields, ids, links), each logged.
    int GetReadProblemCount() const { return fReadProblems; }
    void NoteReadProblem() { ++fReadProblems; }
    // While a game document is written: the objects it holds. Null otherwise: a savegame holds
    // every object (those of the game's tables are the game's).
    const TWrittenObjects* GetWrittenObjects() const { return fWrittenObjects; }

private:
    // The objects a game document holds: the game object, every object with an owner, and what
    // these link or are owned by, through the fields the document holds. An object without owner
    // that none of them links is left out, as are links to objects of tables the document does not
    // hold or of another database (each named in a warning); the database keeps all of them.
    void CollectWrittenObjects(const TXMLWriter& writer, TWrittenObjects& written);
    // Leaves every object at most one owning link, the one of the owner it records, and no cycle
    // of owners.
    void ValidateOwnership();
    // Objects whose recorded owner does not own them (a savegame replaced the link) keep no owner.
    void DropUnownedRecords(const std::vector<const TBrelloquinObject*>& objects, size_t ownedAsRecorded);

    int fReadProblems = 0;
    const TWrittenObjects* fWrittenObjects = nullptr;

    // Read's steps, its messages logged as they come.
    bool ReadDocument(int mode, TXMLReader& reader, int& fileVersion, bool gameObjectOnly, bool preloadOnly,
                      TMessageReceiver* receiver, wxEvtHandler* handler);
};
