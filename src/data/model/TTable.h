// TTable: the objects of one table in one database: hands out object ids, keeps its objects sorted
// by id, keeps a lazily built name index, creates, removes and orders objects, reads and writes
// its element of a database document, resolves its objects' links and finds savegame objects.
// A removed object leaves a gap that the next walk over the table closes, so that removing many
// objects one by one (the upgrade of a game, the end of a savegame) costs linear time; it leaves a
// gap in the name index too, so that lookups by name between removals never sort it again. Names
// that change after the index is built wait beside it, sorted apart at the next lookup, until they
// are a quarter of it: renames and lookups taking turns never cost the whole index each.
#pragma once

#include "data/model/TBrelloquinObject.h"

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class TBrelloquin;
class TObjectList;
class TSQLWriter;
class TTableClass;
class TXMLReader;
class TXMLWriter;

class TTable
{
public:
    // The table's objects by id, each stored with its data group.
    using TObjectSlots = std::vector<TBrelloquinObject::TStored>;

    TTable(TBrelloquin* database, int pluralXmlId, int tableId, const wxString& enumName, int databaseInstance,
           TTableClass* tableClass, int savedObjectFieldId, bool preload);
    ~TTable();
    TTable(const TTable&) = delete;
    TTable& operator=(const TTable&) = delete;

    bool GetObject(const TObjectId& id, TBrelloquinObject& object, bool quiet) const;
    TBrelloquinObject* FindById(const TObjectId& id) const;
    bool FindIndexById(const TObjectId& id, int& index) const;
    // Of several objects of one name, the one with the lowest id answers.
    bool FindObjectByName(const wxString& name, TBrelloquinObject& object);
    bool FindIndexByNameAndId(const wxString& name, int objectId, int& index);
    bool GetActiveObject(const TObjectId& savedId, TBrelloquinObject& object) const;
    bool GetObjects(TObjectList& objects, bool sortByOrder) const;
    int GetCount() const { return static_cast<int>(fObjects.size()) - fGapCount; }
    // Calls visit with each real object, by id, without making handles.
    template <typename TVisit>
    void ForEachObject(TVisit&& visit) const
    {
        for (const auto& object : Objects())
            visit(*object);
    }
    int GetDataSize() const;
    int GetObjectDataSize(const TBrelloquinObject& object) const;

    int GetTableId() const { return fTableId; }
    int GetPluralXmlId() const { return fPluralXmlId; }
    const wxString& GetEnumName() const { return fEnumName; }
    TTableClass* GetTableClass() const { return fTableClass; }
    bool GetTypeInfo(int& pluralXmlId, TTableClass*& tableClass) const;
    int GetSavedObjectFieldId() const { return fSavedObjectFieldId; }
    bool IsPreload() const { return fPreload; }
    int GetNextFreeId() const { return fNextFreeId; }

    void CreateObject(TBrelloquinObject& object, const TBrelloquinObject& parent, int parentFieldId,
                      bool callOnCreate);
    void CreateObjectWithId(TBrelloquinObject& object, const TBrelloquinObject& parent, int parentFieldId,
                            const TObjectId& id, bool reuseExisting, bool callOnCreate);
    TBrelloquinObject* CreateObjectForReading(const TBrelloquinObject& parent, int parentFieldId);
    void CreateSaveGameObject(TBrelloquinObject& object, const TBrelloquinObject& savedObject);
    bool RemoveObject(const TBrelloquinObject& object);
    void UpdateNameIndex(const TBrelloquinObject& object, int oldIndexHint);
    // Where the name index holds the object under its current name, to pass to UpdateNameIndex
    // after a rename; -1 when the index does not hold it there (or it waits among pending names).
    int GetNameIndexHint(const TBrelloquinObject& object);
    void Clear();
    // Empties every handle of the table's objects, ahead of their release (see Clear).
    void EmptyHandles();
    bool IsSaveGameTable() const;
    void ClearIfSaveGameTable();

    bool MoveUp(const TBrelloquinObject& object);
    bool MoveDown(const TBrelloquinObject& object);
    bool MoveToTop(const TBrelloquinObject& object);
    bool MoveToBottom(const TBrelloquinObject& object);

    bool ReadXML(TXMLReader& reader, const TBrelloquinObject& parent, bool preloadOnly);
    bool WriteXML(TXMLWriter& writer);
    bool WriteSQL(TSQLWriter& writer);
    bool SetupLinks(TBrelloquin& database);
    void ValidateParentLinks();
    void AllocateObsoleteBlocks();
    void FreeObsoleteBlocks();

private:
    // The objects by id, with the gaps of removed objects closed first: every walk over the
    // table and every change of its order goes through here.
    TObjectSlots& Objects() const
    {
        CloseGaps();
        return fObjects;
    }
    void CloseGaps() const;
    // The object id a slot sorts by: its object's, or the removed object's for a gap.
    int SlotId(size_t index) const;
    // Whether parent's field would refuse to own a new object of this table, logged with caller:
    // then nothing is made. A new object cannot close a cycle of owners nor have an owner already.
    bool RefusesNewChild(const TBrelloquinObject& parent, int parentFieldId, const char* caller) const;
    TBrelloquinObject* MakeObject(int objectId, int order, const TBrelloquinObject& parent, int parentFieldId);
    // Puts a new object into objects by id at its sorted place.
    void Insert(TBrelloquinObject* object);
    // Builds the name index, or sorts the pending names beside it (among the recent names), or
    // merges both into it once they are a quarter of it.
    void UpdatePendingNames();
    void MergeNamesIntoIndex();
    // The name index is sorted by name, then by id. A removed or renamed object's entry becomes a
    // gap that keeps a key between its neighbours' for the binary searches, until the gaps are
    // closed in one pass: when they are as many as the entries left, or before the index changes
    // its order (names merged, objects dropped by a read).
    struct TNameKey
    {
        wxString name;
        int id;
    };
    struct TNameKeyLess
    {
        bool operator()(const TNameKey& a, const TNameKey& b) const;
    };
    // A gap's key, and a position past it no further than the first entry after it: a lookup
    // passes a run of gaps in a few steps (the positions are brought forward as they are passed).
    struct TNameGap
    {
        TNameKey key;
        size_t next;
    };
    // The order of the entry (or gap) at position against (name, id): below 0, 0 or above 0.
    int CompareNameEntry(size_t position, const wxString& name, int id) const;
    // The first position whose key is not below (name, id), past the gaps of that very key.
    size_t FindNamePosition(const wxString& name, int id) const;
    // The first entry at or after position that is not a gap (or the end).
    size_t SkipNameGaps(size_t position);
    // Takes the object out of the name index, leaving a gap, or out of the names beside it; the
    // real object, or null when none holds it.
    TBrelloquinObject* TakeOutOfNameIndex(const TBrelloquinObject& object, int indexHint);
    void CloseNameGaps();
    // Pending names: an object keeps the position of its entry (TDataGroup::GetPendingNameSlot),
    // so that taking it out costs the same whatever their number. A taken entry stays as a null
    // until the nulls outnumber the objects left, then they all go in one pass.
    void AddPendingName(TBrelloquinObject* object);
    // Takes the object's entry out of pending names; the real object, or null when it has none.
    TBrelloquinObject* TakePendingName(const TBrelloquinObject* object);
    // Takes the object out of the pending or the recent names; the real object, or null.
    TBrelloquinObject* TakeUnindexedName(const TBrelloquinObject* object);
    void CompactPendingNames();
    // Takes a new object that a read drops out of the name index and the names beside it.
    void ForgetName(const TBrelloquinObject* object);
    // The object's siblings in its parent's list sorted by order, and its place among them.
    bool GetSiblings(const TBrelloquinObject& object, TObjectList& siblings, int& position) const;

    TBrelloquin* fDatabase;
    int fPluralXmlId;
    int fTableId;
    wxString fEnumName;
    int fDatabaseInstance;
    TTableClass* fTableClass;
    int fSavedObjectFieldId;
    bool fPreload;
    int fNextFreeId = 0;
    // Sorted by id; a removed object's slot is null (its id in fGapIds) until the gaps close.
    mutable TObjectSlots fObjects;
    mutable std::vector<int> fGapIds;
    mutable int fGapCount = 0;
    // Null entries are gaps, their keys in fNameGaps by position.
    std::vector<TBrelloquinObject*> fNameIndex;
    std::unordered_map<size_t, TNameGap> fNameGaps;
    // Recent names: pending names sorted at a lookup, beside the index; each object's entry by
    // the object, for its rename or removal.
    using TRecentNames = std::multimap<TNameKey, TBrelloquinObject*, TNameKeyLess>;
    TRecentNames fRecentNames;
    std::unordered_map<const TBrelloquinObject*, TRecentNames::iterator> fRecentEntries;
    std::vector<TBrelloquinObject*> fPendingNames;
    size_t fPendingNulls = 0;
    bool fNameIndexBuilt = false;
};
