// TTable: ids, lookups by id and name, creation, removal and order moves of a table's objects.
// Reading, writing and link setup of the table's document element live in TTableDocument.cpp.
#include "data/model/TTable.h"

#include "data/model/TBrelloquin.h"
#include "data/model/TDataGroup.h"
#include "data/model/TObjectList.h"
#include "data/model/TTableClass.h"
#include "data/files/XMLNames.h"

#include <wx/log.h>

#include <algorithm>
#include <cstddef>
#include <limits>

namespace {

// (name, id) against (otherName, otherId): below 0, 0 or above 0.
int CompareNameKeys(const wxString& name, int id, const wxString& otherName, int otherId)
{
    // Name comes first and the id only breaks ties, so ("Cave", 4) sorts before ("Cave", 9).
    const int byName = name.Cmp(otherName);
    if (byName != 0)
        return byName;
    return id < otherId ? -1 : (id > otherId ? 1 : 0);
}

bool NameLess(const TBrelloquinObject* a, const TBrelloquinObject* b)
{
    // The strict ordering used both to sort the name index and to merge into it.
    return CompareNameKeys(a->GetName(), a->GetId().fObjectId, b->GetName(), b->GetId().fObjectId) < 0;
}

// The objects that object owns and that outlive it (its records of a savegame cleared, or it
// removed alone) stop recording it as their owner.
void ForgetOwner(const TBrelloquinObject& object)
{
    // owner is the object behind this handle. Each parent link of its data group whose linked
    // object still records that owner as parent gets its parent record cleared to an empty object
    // and field -1.
    const TBrelloquinObject* owner = object.GetTarget();
    object.GetDataGroup()->ForEachLink([owner](const TLink& link) {
        const TBrelloquinObject& owned = link.GetObject();
        if (link.IsParentLink() && owned.GetParentObject() == owner)
            owned.RecordParent(TBrelloquinObject(), -1);
    });
}

} // namespace

// A savedObjectFieldId of -1 marks a table with no saved-object field; GetActiveObject and
// CreateSaveGameObject refuse to work on such a table.
TTable::TTable(TBrelloquin* database, int pluralXmlId, int tableId, const wxString& enumName, int databaseInstance,
               TTableClass* tableClass, int savedObjectFieldId, bool preload)
    : fDatabase(database)
    , fPluralXmlId(pluralXmlId)
    , fTableId(tableId)
    , fEnumName(enumName)
    , fDatabaseInstance(databaseInstance)
    , fTableClass(tableClass)
    , fSavedObjectFieldId(savedObjectFieldId)
    , fPreload(preload)
{
}

TTable::~TTable()
{
    // Clear empties the handles before it destroys the objects.
    Clear();
}

int TTable::SlotId(size_t index) const
{
    // A gap slot has no object, so the id of the removed object comes from fGapIds. This keeps
    // slot ids ascending across gaps, which the binary searches need.
    const TBrelloquinObject* object = fObjects[index].get();
    return object ? object->GetId().fObjectId : fGapIds[index];
}

void TTable::CloseGaps() const
{
    // Without gaps there is nothing to do; fGapIds is only filled while gaps exist.
    if (fGapCount == 0)
        return;
    // Dropping the null slots shifts later objects down, so any slot index kept from before this
    // call is stale.
    std::erase_if(fObjects, [](const TBrelloquinObject::TStored& slot) { return !slot; });
    fGapIds.clear();
    fGapCount = 0;
}

bool TTable::FindIndexById(const TObjectId& id, int& index) const
{
    // Ids are mostly handed out from 0 without gaps: an object is then found at its id.
    const int key = id.fObjectId;
    // With slots holding ids 0, 1, 2, 3, key 2 is found at slot 2 without a search.
    if (key >= 0 && static_cast<size_t>(key) < fObjects.size() && fObjects[static_cast<size_t>(key)] &&
        fObjects[static_cast<size_t>(key)]->GetId().fObjectId == key) {
        index = key;
        return true;
    }
    // A search over the slots, gaps included: looking up objects between removals leaves the gaps.
    size_t low = 0;
    size_t high = fObjects.size();
    while (low < high) {
        // Lower bound over slot ids. With slots [0, 1, gap 2, 3, 5] and key 5, the fast path
        // misses because slot 5 is out of range, and the search ends at slot 4, which holds 5.
        const size_t middle = low + (high - low) / 2;
        if (SlotId(middle) < key)
            low = middle + 1;
        else
            high = middle;
    }
    // Gaps that carry the searched id belong to removed objects and are stepped over. In the
    // example above, key 2 passes slot 2, slot 3 holds 3, and the lookup fails.
    while (low < fObjects.size() && !fObjects[low] && fGapIds[low] == key)
        ++low;
    if (low == fObjects.size() || !fObjects[low] || fObjects[low]->GetId().fObjectId != key)
        return false;
    index = static_cast<int>(low);
    return true;
}

TBrelloquinObject* TTable::FindById(const TObjectId& id) const
{
    int index = -1;
    // Returns null when the id is not in the table.
    return FindIndexById(id, index) ? fObjects[index].get() : nullptr;
}

bool TTable::GetObject(const TObjectId& id, TBrelloquinObject& object, bool quiet) const
{
    // Attach points the caller's handle at the table's own object.
    if (TBrelloquinObject* found = FindById(id)) {
        object.Attach(found);
        return true;
    }
    if (!quiet)
        wxLogWarning("Error: can't find object %d in table %s", id.fObjectId, GetXMLName(fPluralXmlId));
    return false;
}

bool TTable::TNameKeyLess::operator()(const TNameKey& a, const TNameKey& b) const
{
    return CompareNameKeys(a.name, a.id, b.name, b.id) < 0;
}

void TTable::UpdatePendingNames()
{
    // The first lookup builds the index from every object, sorted by (name, id). Pending slots are
    // reset because every object is now in the index.
    if (!fNameIndexBuilt) {
        fNameIndex.clear();
        fNameGaps.clear();
        fRecentNames.clear();
        fRecentEntries.clear();
        fNameIndex.reserve(Objects().size());
        for (const auto& object : Objects())
            fNameIndex.push_back(object.get());
        std::sort(fNameIndex.begin(), fNameIndex.end(), NameLess);
        for (TBrelloquinObject* object : fPendingNames)
            if (object)
                object->GetDataGroup()->SetPendingNameSlot(-1);
        fPendingNames.clear();
        fPendingNulls = 0;
        fNameIndexBuilt = true;
        return;
    }
    // Taken-out pending entries are null and are not counted.
    const size_t pending = fPendingNames.size() - fPendingNulls;
    if (pending == 0) {
        fPendingNames.clear();
        fPendingNulls = 0;
        return;
    }
    // Merging costs the whole index: it waits until the names beside it are a quarter of it, so
    // that each name pays a constant share.
    const size_t indexed = fNameIndex.size() - fNameGaps.size();
    // With 100 indexed entries, 20 recent names and 6 pending, 4 × 26 = 104 > 100, so everything
    // merges. With 4 pending the result is 96, and the names go to the recent map instead.
    if (4 * (pending + fRecentNames.size()) > indexed) {
        MergeNamesIntoIndex();
        return;
    }
    for (TBrelloquinObject* object : fPendingNames) {
        if (!object)
            continue;
        object->GetDataGroup()->SetPendingNameSlot(-1);
        // fRecentEntries maps each object back to its entry in the ordered recent map, so the
        // entry can be erased later without a search.
        const auto entry = fRecentNames.emplace(TNameKey{object->GetName(), object->GetId().fObjectId}, object);
        fRecentEntries.insert_or_assign(object, entry);
    }
    fPendingNames.clear();
    fPendingNulls = 0;
}

void TTable::MergeNamesIntoIndex()
{
    // Gaps are closed first because inplace_merge compares every entry through NameLess, and
    // NameLess reads each entry's object.
    CloseNameGaps();
    std::vector<TBrelloquinObject*> names;
    names.reserve(fRecentNames.size() + fPendingNames.size() - fPendingNulls);
    for (const auto& [key, object] : fRecentNames)
        names.push_back(object);
    for (TBrelloquinObject* object : fPendingNames) {
        if (!object)
            continue;
        object->GetDataGroup()->SetPendingNameSlot(-1);
        names.push_back(object);
    }
    fRecentNames.clear();
    fRecentEntries.clear();
    fPendingNames.clear();
    fPendingNulls = 0;
    // Only the new names are sorted; merging them into the already sorted index then costs time
    // linear in its size.
    std::sort(names.begin(), names.end(), NameLess);
    const auto middle = static_cast<std::ptrdiff_t>(fNameIndex.size());
    fNameIndex.insert(fNameIndex.end(), names.begin(), names.end());
    std::inplace_merge(fNameIndex.begin(), fNameIndex.begin() + middle, fNameIndex.end(), NameLess);
}

void TTable::AddPendingName(TBrelloquinObject* object)
{
    // The object's data group records its position in the pending list, so TakePendingName can
    // find it without a search.
    object->GetDataGroup()->SetPendingNameSlot(static_cast<int>(fPendingNames.size()));
    fPendingNames.push_back(object);
}

TBrelloquinObject* TTable::TakePendingName(const TBrelloquinObject* object)
{
    const TDataGroup* group = object->GetDataGroup();
    const int slot = group ? group->GetPendingNameSlot() : -1;
    // The stored slot counts only when the list holds this very object there; otherwise the object
    // is not pending in this table.
    if (slot < 0 || static_cast<size_t>(slot) >= fPendingNames.size() || fPendingNames[slot] != object)
        return nullptr;
    TBrelloquinObject* real = fPendingNames[slot];
    real->GetDataGroup()->SetPendingNameSlot(-1);
    // The entry is set to null rather than erased, so the stored slots of later pending objects
    // stay correct.
    fPendingNames[slot] = nullptr;
    ++fPendingNulls;
    // Compaction runs once nulls pass half the list: in a list of 10 entries, the sixth null
    // triggers it.
    if (2 * fPendingNulls > fPendingNames.size())
        CompactPendingNames();
    return real;
}

TBrelloquinObject* TTable::TakeUnindexedName(const TBrelloquinObject* object)
{
    if (TBrelloquinObject* pending = TakePendingName(object))
        return pending;
    if (fRecentEntries.empty())
        return nullptr;
    // fRecentEntries is the only way to reach an object's entry in the recent map.
    const auto found = fRecentEntries.find(object);
    if (found == fRecentEntries.end())
        return nullptr;
    TBrelloquinObject* real = found->second->second;
    fRecentNames.erase(found->second);
    fRecentEntries.erase(found);
    return real;
}

void TTable::CompactPendingNames()
{
    // Removing the nulls shifts entries, so every remaining object's slot is renumbered.
    std::erase(fPendingNames, nullptr);
    fPendingNulls = 0;
    for (size_t i = 0; i < fPendingNames.size(); ++i)
        fPendingNames[i]->GetDataGroup()->SetPendingNameSlot(static_cast<int>(i));
}

int TTable::CompareNameEntry(size_t position, const wxString& name, int id) const
{
    // A live entry compares by its object's current name and id, and a gap compares by the key
    // stored for it. at() relies on every null position having a gap record.
    if (const TBrelloquinObject* object = fNameIndex[position])
        return CompareNameKeys(object->GetName(), object->GetId().fObjectId, name, id);
    const TNameKey& gap = fNameGaps.at(position).key;
    return CompareNameKeys(gap.name, gap.id, name, id);
}

size_t TTable::FindNamePosition(const wxString& name, int id) const
{
    // Lower bound: the first position whose key is not below (name, id).
    size_t low = 0;
    size_t high = fNameIndex.size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (CompareNameEntry(middle, name, id) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    // Gaps of this very key (a removed object whose id and name came back) come before the entry.
    while (low < fNameIndex.size() && !fNameIndex[low] && CompareNameEntry(low, name, id) == 0)
        ++low;
    return low;
}

size_t TTable::SkipNameGaps(size_t position)
{
    // Follows the next links of a run of gaps to the first live entry or to the end.
    size_t end = position;
    while (end < fNameIndex.size() && !fNameIndex[end])
        end = fNameGaps.at(end).next;
    // The gaps passed point at the end from now on.
    while (position < end) {
        TNameGap& gap = fNameGaps.at(position);
        position = gap.next;
        gap.next = end;
    }
    return end;
}

bool TTable::FindObjectByName(const wxString& name, TBrelloquinObject& object)
{
    // Pending names are placed first, so every object is either in the index or in the recent map.
    UpdatePendingNames();
    // Past the gaps, the first entry is the lowest key left from (name, lowest id) on.
    const size_t position = SkipNameGaps(FindNamePosition(name, std::numeric_limits<int>::min()));
    TBrelloquinObject* found = nullptr;
    // The entry past the gaps may carry a later name, so the name is compared before it is taken.
    if (position < fNameIndex.size() && fNameIndex[position]->GetName().Cmp(name) == 0)
        found = fNameIndex[position];
    // The recent map may hold a lower id with the same name. The lower id wins, so the result is
    // the lowest-id object with that name across both structures.
    const auto recent = fRecentNames.lower_bound(TNameKey{name, std::numeric_limits<int>::min()});
    if (recent != fRecentNames.end() && recent->first.name.Cmp(name) == 0 &&
        (!found || recent->second->GetId().fObjectId < found->GetId().fObjectId))
        found = recent->second;
    if (!found)
        return false;
    object.Attach(found);
    return true;
}

bool TTable::FindIndexByNameAndId(const wxString& name, int objectId, int& index)
{
    // Without a built index there is no position to report. Pending names are not placed by this
    // call.
    if (!fNameIndexBuilt)
        return false;
    const size_t position = FindNamePosition(name, objectId);
    // Only a live entry with exactly this name and id counts; a gap with the same key does not.
    if (position == fNameIndex.size() || !fNameIndex[position] || CompareNameEntry(position, name, objectId) != 0)
        return false;
    index = static_cast<int>(position);
    return true;
}

int TTable::GetNameIndexHint(const TBrelloquinObject& object)
{
    int index = -1;
    const TDataGroup* group = object.GetTarget()->GetDataGroup();
    // An object that is still pending has no position in the index, so the hint stays -1.
    if (fNameIndexBuilt && group && group->GetPendingNameSlot() < 0)
        FindIndexByNameAndId(object.GetName(), object.GetId().fObjectId, index);
    return index;
}

TBrelloquinObject* TTable::TakeOutOfNameIndex(const TBrelloquinObject& object, int indexHint)
{
    const TBrelloquinObject* target = object.GetTarget();
    // Names that are pending or recent are taken out of those structures, and the index is left
    // untouched.
    if (TBrelloquinObject* unindexed = TakeUnindexedName(target))
        return unindexed;
    // Where the index holds it: at the hint, or where its name and id say.
    size_t position = fNameIndex.size();
    bool keyed = false;
    // The hint is used only when the entry there is still this object.
    if (indexHint >= 0 && static_cast<size_t>(indexHint) < fNameIndex.size() && fNameIndex[indexHint] == target) {
        position = static_cast<size_t>(indexHint);
    } else {
        position = FindNamePosition(object.GetName(), object.GetId().fObjectId);
        // keyed means the object sits at the position of its own (name, id), so its own key fits
        // there.
        keyed = position < fNameIndex.size() && fNameIndex[position] == target;
    }
    if (position == fNameIndex.size() || fNameIndex[position] != target) {
        // Renamed without the index being told: wherever it is.
        position = static_cast<size_t>(std::find(fNameIndex.begin(), fNameIndex.end(), target) - fNameIndex.begin());
        if (position == fNameIndex.size())
            return nullptr;
    }
    TBrelloquinObject* real = fNameIndex[position];
    // The gap's key must keep the index in order: the object's own where it sat by it, else its
    // left neighbour's (or the lowest key at the front).
    TNameKey key{wxString(), std::numeric_limits<int>::min()};
    if (keyed) {
        key = TNameKey{real->GetName(), real->GetId().fObjectId};
    } else if (position > 0) {
        if (const TBrelloquinObject* before = fNameIndex[position - 1])
            key = TNameKey{before->GetName(), before->GetId().fObjectId};
        else
            key = fNameGaps.at(position - 1).key;
    }
    // The entry becomes a gap rather than being erased, so other gap positions and hints stay
    // valid. Its next link points one past it.
    fNameIndex[position] = nullptr;
    fNameGaps.emplace(position, TNameGap{std::move(key), position + 1});
    // Once gaps pass half the index, they are all dropped in one pass.
    if (2 * fNameGaps.size() > fNameIndex.size())
        CloseNameGaps();
    return real;
}

void TTable::CloseNameGaps()
{
    if (fNameGaps.empty())
        return;
    // Erasing the nulls shifts positions, so the gap records keyed by position are cleared with
    // them.
    std::erase(fNameIndex, nullptr);
    fNameGaps.clear();
}

void TTable::ForgetName(const TBrelloquinObject* object)
{
    if (TakeUnindexedName(object))
        return;
    if (std::find(fNameIndex.begin(), fNameIndex.end(), object) == fNameIndex.end())
        return;
    // Gaps are closed before the erase, because the erase shifts the positions that gap records
    // are keyed by.
    CloseNameGaps();
    std::erase(fNameIndex, object);
}

void TTable::UpdateNameIndex(const TBrelloquinObject& object, int oldIndexHint)
{
    if (!fNameIndexBuilt)
        return;
    // Back in by its new name at the next lookup.
    if (TBrelloquinObject* real = TakeOutOfNameIndex(object, oldIndexHint))
        AddPendingName(real);
}

bool TTable::GetActiveObject(const TObjectId& savedId, TBrelloquinObject& object) const
{
    // Without a saved-object field, saved ids can't be matched, so this is logged as an error.
    if (fSavedObjectFieldId == -1) {
        wxLogError("TTable::GetActiveObject: table %s (id: %d) does not store active objects",
                   GetXMLName(fPluralXmlId), fPluralXmlId);
        return false;
    }
    // Linear scan: the first object whose saved link has that id is returned.
    for (const auto& candidate : Objects()) {
        const TBrelloquinObject& saved = candidate->GetLink(fSavedObjectFieldId);
        if (!saved.IsEmpty() && saved.GetId() == savedId) {
            object.Attach(candidate.get());
            return true;
        }
    }
    return false;
}

bool TTable::GetObjects(TObjectList& objects, bool sortByOrder) const
{
    objects.Clear();
    for (const auto& object : Objects())
        objects.PushBack(*object);
    // The list is built in slot order, which is id order, unless sorting by order is asked for.
    if (sortByOrder)
        objects.Sort(CompareObjectsByOrder);
    return true;
}

int TTable::GetDataSize() const
{
    int size = 0;
    for (const auto& object : Objects())
        size += object->EstimateSize(false);
    return size;
}

int TTable::GetObjectDataSize(const TBrelloquinObject& object) const
{
    const TBrelloquinObject* found = FindById(object.GetId());
    // -1 marks an object that is not found in this table.
    return found ? found->EstimateSize(false) : -1;
}

bool TTable::GetTypeInfo(int& pluralXmlId, TTableClass*& tableClass) const
{
    pluralXmlId = fPluralXmlId;
    tableClass = fTableClass;
    return true;
}

bool TTable::RefusesNewChild(const TBrelloquinObject& parent, int parentFieldId, const char* caller) const
{
    // An empty parent never refuses. Otherwise the parent's data group decides for this field and
    // this table.
    return !parent.IsEmpty() && parent.GetDataGroup()->RefusesNewObject(parentFieldId, fTableId, caller);
}

TBrelloquinObject* TTable::MakeObject(int objectId, int order, const TBrelloquinObject& parent, int parentFieldId)
{
    // Ownership leaves as a raw pointer; a slot that takes the pointer later owns the object
    // again.
    auto object = TBrelloquinObject::MakeStored(objectId, order, fTableId, fDatabaseInstance, fDatabase, fTableClass);
    object->SetParent(parent, parentFieldId);
    return object.release();
}

void TTable::Insert(TBrelloquinObject* object)
{
    const int objectId = object->GetId().fObjectId;
    // A new largest id goes at the end, past any gaps: creating objects between removals leaves
    // the gaps to the next walk, unless they have come to outnumber the objects.
    if (2 * static_cast<size_t>(fGapCount) > fObjects.size())
        CloseGaps();
    // An id above the last slot's id, counting a gap's id, is appended at the end. While fGapIds
    // is in use it grows along with fObjects, so the two keep the same length.
    if (fObjects.empty() || SlotId(fObjects.size() - 1) < objectId) {
        fObjects.emplace_back(object);
        if (fGapCount > 0)
            fGapIds.push_back(objectId);
        if (fNameIndexBuilt)
            AddPendingName(object);
        return;
    }
    TObjectSlots& objects = Objects();
    // upper_bound keeps slots sorted by id and places the new object after any equal id.
    auto position = std::upper_bound(objects.begin(), objects.end(), objectId,
                                     [](int key, const auto& entry) { return key < entry->GetId().fObjectId; });
    objects.insert(position, TBrelloquinObject::TStored(object));
    if (fNameIndexBuilt)
        AddPendingName(object);
}

void TTable::CreateObject(TBrelloquinObject& object, const TBrelloquinObject& parent, int parentFieldId,
                          bool callOnCreate)
{
    // The next id is taken with ++ below, so creation stops at INT_MAX instead of overflowing.
    if (fNextFreeId == std::numeric_limits<int>::max()) {
        wxLogError("TTable::CreateObject: table %s has no free object id left", GetXMLName(fPluralXmlId));
        object.Attach(nullptr);
        return;
    }
    if (RefusesNewChild(parent, parentFieldId, "TTable::CreateObject")) {
        object.Attach(nullptr);
        return;
    }
    int order = fNextFreeId;
    // A child in a link-list field goes after its siblings: if the parent's highest order there is
    // 7, the child gets 8. Otherwise the order equals the new id.
    if (!parent.IsEmpty() && parentFieldId != -1 && parent.GetFieldType(parentFieldId) == ftLinkList)
        order = parent.GetMaxOrder(parentFieldId) + 1;
    const int id = fNextFreeId++;
    TBrelloquinObject* created = MakeObject(id, order, parent, parentFieldId);
    Insert(created);
    object.Attach(created);
    if (callOnCreate)
        fTableClass->CallOnCreate(*created);
}

void TTable::CreateObjectWithId(TBrelloquinObject& object, const TBrelloquinObject& parent, int parentFieldId,
                                const TObjectId& id, bool reuseExisting, bool callOnCreate)
{
    // An object id of -1 asks for a fresh id.
    if (id.fObjectId == -1) {
        CreateObject(object, parent, parentFieldId, callOnCreate);
        return;
    }
    if (TBrelloquinObject* existing = FindById(id)) {
        // Without reuse, a clash gives a new object with a fresh id rather than the id that was
        // asked for.
        if (!reuseExisting) {
            CreateObject(object, parent, parentFieldId, callOnCreate);
            return;
        }
        // Owned there already, it is not listed a second time; owned elsewhere, the link is refused.
        if (!parent.IsEmpty() && !parent.GetDataGroup()->OwnsThrough(parentFieldId, *existing))
            parent.GetDataGroup()->AddOwnedLink(parentFieldId, *existing, false);
        object.Attach(existing);
        return;
    }
    if (RefusesNewChild(parent, parentFieldId, "TTable::CreateObjectWithId")) {
        object.Attach(nullptr);
        return;
    }
    TBrelloquinObject* created = MakeObject(id.fObjectId, id.fOrder, parent, parentFieldId);
    // Keeps fresh ids above every given id. At INT_MAX the counter stays put, and CreateObject
    // then refuses.
    if (id.fObjectId >= fNextFreeId)
        fNextFreeId = id.fObjectId == std::numeric_limits<int>::max() ? id.fObjectId : id.fObjectId + 1;
    Insert(created);
    object.Attach(created);
}

TBrelloquinObject* TTable::CreateObjectForReading(const TBrelloquinObject& parent, int parentFieldId)
{
    // An object read from a document starts with id -1 and order equal to its position, and it is
    // appended without sorting. Its parent is set afterwards, and only when a field is named.
    TBrelloquinObject* created = MakeObject(-1, GetCount(), TBrelloquinObject(), -1);
    if (parentFieldId != -1)
        created->SetParent(parent, parentFieldId);
    Objects().emplace_back(created);
    if (fNameIndexBuilt)
        AddPendingName(created);
    return created;
}

void TTable::CreateSaveGameObject(TBrelloquinObject& object, const TBrelloquinObject& savedObject)
{
    if (fSavedObjectFieldId == -1) {
        wxLogError("TTable::CreateSaveGameObject: table %s (id: %d) does not store savegame objects",
                   GetXMLName(fPluralXmlId), fPluralXmlId);
        object.Attach(nullptr);
        return;
    }
    CreateObject(object, TBrelloquinObject(), -1, true);
    // The new object links back to the saved one through the table's saved-object field.
    object.SetLink(fSavedObjectFieldId, savedObject, false);
}

bool TTable::RemoveObject(const TBrelloquinObject& object)
{
    const TObjectId id = object.GetId();
    // The name index drops the object before the id lookup.
    if (fNameIndexBuilt)
        TakeOutOfNameIndex(object, -1);
    int position = -1;
    if (!FindIndexById(id, position))
        return false;
    // Take it out of the table before it goes, so nothing reached while it is destroyed finds it.
    // Its slot stays as a gap until the next walk over the table.
    if (fGapCount == 0)
        fGapIds.assign(fObjects.size(), 0);
    TBrelloquinObject::TStored removed = std::move(fObjects[position]);
    // Owned objects drop their parent record while the removed object is still alive.
    ForgetOwner(*removed);
    // The gap keeps the removed id, so slot ids stay sorted for FindIndexById.
    fGapIds[position] = id.fObjectId;
    ++fGapCount;
    // The object is destroyed only after its slot is already empty.
    removed.reset();
    return true;
}

void TTable::Clear()
{
    fNameIndex.clear();
    fNameGaps.clear();
    fRecentNames.clear();
    fRecentEntries.clear();
    fPendingNames.clear();
    fPendingNulls = 0;
    fNameIndexBuilt = false;
    // Handles are emptied while the objects still exist.
    EmptyHandles();
    // The slots move to a local first, so the table already looks empty while the objects are
    // destroyed.
    TObjectSlots objects = std::move(fObjects);
    fObjects.clear();
    fGapIds.clear();
    fGapCount = 0;
    objects.clear();
    // Ids start from 0 again.
    fNextFreeId = 0;
}

void TTable::EmptyHandles()
{
    for (const auto& object : Objects())
        object->EmptyHandles();
}

bool TTable::IsSaveGameTable() const
{
    return fTableClass->GetStorage() == TFieldDefinition::eStorageSaveGame;
}

void TTable::ClearIfSaveGameTable()
{
    if (!IsSaveGameTable())
        return;
    // Every object's owned links drop their parent record before the whole table is cleared.
    for (const auto& object : Objects())
        ForgetOwner(*object);
    Clear();
}

bool TTable::GetSiblings(const TBrelloquinObject& object, TObjectList& siblings, int& position) const
{
    TBrelloquinObject parent;
    object.GetParent(parent);
    if (parent.IsEmpty())
        return false;
    // The siblings are the links in the parent's field that holds this object.
    parent.GetLinks(object.GetParentFieldId(), true, siblings);
    auto found = siblings.Find(object);
    if (found == siblings.end())
        return false;
    position = static_cast<int>(found - siblings.begin());
    return true;
}

namespace {

void SwapOrders(TBrelloquinObject& a, TBrelloquinObject& b)
{
    const int order = a.GetOrder();
    a.SetOrder(b.GetOrder());
    b.SetOrder(order);
}

} // namespace

bool TTable::MoveUp(const TBrelloquinObject& object)
{
    TObjectList siblings;
    int position = -1;
    if (!GetSiblings(object, siblings, position) || position == 0)
        return false;
    // The object and the sibling before it swap order values; no other sibling changes.
    SwapOrders(*siblings.At(position), *siblings.At(position - 1));
    return true;
}

bool TTable::MoveDown(const TBrelloquinObject& object)
{
    TObjectList siblings;
    int position = -1;
    if (!GetSiblings(object, siblings, position) || position + 1 >= static_cast<int>(siblings.Size()))
        return false;
    // The object and the sibling after it swap order values.
    SwapOrders(*siblings.At(position), *siblings.At(position + 1));
    return true;
}

bool TTable::MoveToTop(const TBrelloquinObject& object)
{
    TObjectList siblings;
    int position = -1;
    if (!GetSiblings(object, siblings, position) || position == 0)
        return false;
    // Neighbouring pairs swap from the head down to the object: it takes the first order value.
    for (int i = 0; i < position; ++i)
        SwapOrders(*siblings.At(i), *siblings.At(i + 1));
    return true;
}

bool TTable::MoveToBottom(const TBrelloquinObject& object)
{
    TObjectList siblings;
    int position = -1;
    // When GetSiblings fails, position stays -1 and the move is refused.
    const int last = GetSiblings(object, siblings, position) ? static_cast<int>(siblings.Size()) - 1 : -1;
    if (position < 0 || position == last)
        return false;
    // Swapping from the tail back to the object gives it the last order value, and each sibling
    // between moves one place toward the front.
    for (int i = last; i > position; --i)
        SwapOrders(*siblings.At(i), *siblings.At(i - 1));
    return true;
}
