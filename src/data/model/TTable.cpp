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
#include <limits>

namespace {

bool NameLess(const TBrelloquinObject* a, const TBrelloquinObject* b)
{
    return a->GetName().Cmp(b->GetName()) < 0;
}

// The position where an object named name belongs in a name-sorted index.
std::vector<TBrelloquinObject*>::iterator NamePosition(std::vector<TBrelloquinObject*>& index, const wxString& name)
{
    return std::lower_bound(index.begin(), index.end(), name,
                            [](const TBrelloquinObject* object, const wxString& key) {
                                return object->GetName().Cmp(key) < 0;
                            });
}

} // namespace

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
    Clear();
}

bool TTable::FindIndexById(const TObjectId& id, int& index) const
{
    // Ids are mostly handed out from 0 without gaps: an object is then found at its id.
    const int key = id.fObjectId;
    if (key >= 0 && static_cast<size_t>(key) < fObjects.size() && fObjects[key]->GetId().fObjectId == key) {
        index = key;
        return true;
    }
    auto found = std::lower_bound(fObjects.begin(), fObjects.end(), id.fObjectId,
                                  [](const auto& object, int key) { return object->GetId().fObjectId < key; });
    if (found == fObjects.end() || (*found)->GetId().fObjectId != id.fObjectId)
        return false;
    index = static_cast<int>(found - fObjects.begin());
    return true;
}

TBrelloquinObject* TTable::FindById(const TObjectId& id) const
{
    int index = -1;
    return FindIndexById(id, index) ? fObjects[index].get() : nullptr;
}

bool TTable::GetObject(const TObjectId& id, TBrelloquinObject& object, bool quiet) const
{
    if (TBrelloquinObject* found = FindById(id)) {
        object.Attach(found);
        return true;
    }
    if (!quiet)
        wxLogWarning("Error: can't find object %d in table %s", id.fObjectId, GetXMLName(fPluralXmlId));
    return false;
}

void TTable::UpdatePendingNames()
{
    if (!fNameIndexBuilt) {
        fNameIndex.clear();
        for (const auto& object : fObjects)
            fNameIndex.push_back(object.get());
        std::sort(fNameIndex.begin(), fNameIndex.end(), NameLess);
        fPendingNames.clear();
        fNameIndexBuilt = true;
        return;
    }
    if (fPendingNames.empty())
        return;
    std::sort(fPendingNames.begin(), fPendingNames.end(), NameLess);
    for (TBrelloquinObject* object : fPendingNames)
        fNameIndex.insert(NamePosition(fNameIndex, object->GetName()), object);
    fPendingNames.clear();
}

bool TTable::FindObjectByName(const wxString& name, TBrelloquinObject& object)
{
    UpdatePendingNames();
    auto found = NamePosition(fNameIndex, name);
    if (found == fNameIndex.end() || (*found)->GetName().Cmp(name) != 0)
        return false;
    object.Attach(*found);
    return true;
}

bool TTable::FindIndexByNameAndId(const wxString& name, int objectId, int& index)
{
    if (!fNameIndexBuilt)
        return false;
    for (auto it = NamePosition(fNameIndex, name); it != fNameIndex.end() && (*it)->GetName().Cmp(name) == 0; ++it) {
        if ((*it)->GetId().fObjectId == objectId) {
            index = static_cast<int>(it - fNameIndex.begin());
            return true;
        }
    }
    return false;
}

void TTable::UpdateNameIndex(const TBrelloquinObject& object, int oldIndexHint)
{
    if (!fNameIndexBuilt)
        return;
    const int objectId = object.GetId().fObjectId;
    auto hasId = [objectId](const TBrelloquinObject* entry) { return entry->GetId().fObjectId == objectId; };
    auto pending = std::find_if(fPendingNames.begin(), fPendingNames.end(), hasId);
    TBrelloquinObject* real = nullptr;
    if (pending != fPendingNames.end()) {
        real = *pending;
        fPendingNames.erase(pending);
    } else if (oldIndexHint >= 0 && oldIndexHint < static_cast<int>(fNameIndex.size()) &&
               hasId(fNameIndex[oldIndexHint])) {
        real = fNameIndex[oldIndexHint];
        fNameIndex.erase(fNameIndex.begin() + oldIndexHint);
    } else {
        auto found = std::find_if(fNameIndex.begin(), fNameIndex.end(), hasId);
        if (found == fNameIndex.end())
            return;
        real = *found;
        fNameIndex.erase(found);
    }
    fNameIndex.insert(NamePosition(fNameIndex, real->GetName()), real);
}

bool TTable::GetActiveObject(const TObjectId& savedId, TBrelloquinObject& object) const
{
    if (fSavedObjectFieldId == -1) {
        wxLogError("TTable::GetActiveObject: table %s (id: %d) does not store active objects",
                   GetXMLName(fPluralXmlId), fPluralXmlId);
        return false;
    }
    for (const auto& candidate : fObjects) {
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
    for (const auto& object : fObjects)
        objects.PushBack(*object);
    if (sortByOrder)
        objects.Sort(CompareObjectsByOrder);
    return true;
}

int TTable::GetDataSize() const
{
    int size = 0;
    for (const auto& object : fObjects)
        size += object->EstimateSize(false);
    return size;
}

int TTable::GetObjectDataSize(const TBrelloquinObject& object) const
{
    const TBrelloquinObject* found = FindById(object.GetId());
    return found ? found->EstimateSize(false) : -1;
}

bool TTable::GetTypeInfo(int& pluralXmlId, TTableClass*& tableClass) const
{
    pluralXmlId = fPluralXmlId;
    tableClass = fTableClass;
    return true;
}

TBrelloquinObject* TTable::MakeObject(int objectId, int order, const TBrelloquinObject& parent, int parentFieldId)
{
    auto object = std::make_unique<TBrelloquinObject>(objectId, order, fTableId, fDatabaseInstance, fDatabase,
                                                      fTableClass);
    object->SetParent(parent, parentFieldId);
    return object.release();
}

void TTable::Insert(TBrelloquinObject* object)
{
    const int objectId = object->GetId().fObjectId;
    auto position = std::upper_bound(fObjects.begin(), fObjects.end(), objectId,
                                     [](int key, const auto& entry) { return key < entry->GetId().fObjectId; });
    fObjects.insert(position, std::unique_ptr<TBrelloquinObject>(object));
    if (fNameIndexBuilt)
        fPendingNames.push_back(object);
}

void TTable::CreateObject(TBrelloquinObject& object, const TBrelloquinObject& parent, int parentFieldId,
                          bool callOnCreate)
{
    if (fNextFreeId == std::numeric_limits<int>::max()) {
        wxLogError("TTable::CreateObject: table %s has no free object id left", GetXMLName(fPluralXmlId));
        object.Attach(nullptr);
        return;
    }
    int order = fNextFreeId;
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
    if (id.fObjectId == -1) {
        CreateObject(object, parent, parentFieldId, callOnCreate);
        return;
    }
    if (TBrelloquinObject* existing = FindById(id)) {
        if (!reuseExisting) {
            CreateObject(object, parent, parentFieldId, callOnCreate);
            return;
        }
        if (!parent.IsEmpty())
            parent.GetDataGroup()->AddOwnedLink(parentFieldId, *existing, false);
        object.Attach(existing);
        return;
    }
    TBrelloquinObject* created = MakeObject(id.fObjectId, id.fOrder, parent, parentFieldId);
    if (id.fObjectId >= fNextFreeId)
        fNextFreeId = id.fObjectId == std::numeric_limits<int>::max() ? id.fObjectId : id.fObjectId + 1;
    Insert(created);
    object.Attach(created);
}

TBrelloquinObject* TTable::CreateObjectForReading(const TBrelloquinObject& parent, int parentFieldId)
{
    TBrelloquinObject* created = MakeObject(-1, GetCount(), TBrelloquinObject(), -1);
    if (parentFieldId != -1)
        created->SetParent(parent, parentFieldId);
    fObjects.emplace_back(created);
    if (fNameIndexBuilt)
        fPendingNames.push_back(created);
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
    object.SetLink(fSavedObjectFieldId, savedObject, false);
}

bool TTable::RemoveObject(const TBrelloquinObject& object)
{
    const TObjectId id = object.GetId();
    if (fNameIndexBuilt) {
        int index = -1;
        if (FindIndexByNameAndId(object.GetName(), id.fObjectId, index)) {
            fNameIndex.erase(fNameIndex.begin() + index);
        } else {
            // Not where its name says: pending, or renamed without the index being told. Either
            // way its entry must go, or the index would keep a deleted object.
            auto hasId = [&](const TBrelloquinObject* entry) { return entry->GetId().fObjectId == id.fObjectId; };
            auto pending = std::find_if(fPendingNames.begin(), fPendingNames.end(), hasId);
            if (pending != fPendingNames.end()) {
                fPendingNames.erase(pending);
            } else {
                auto entry = std::find_if(fNameIndex.begin(), fNameIndex.end(), hasId);
                if (entry != fNameIndex.end())
                    fNameIndex.erase(entry);
            }
        }
    }
    int position = -1;
    if (!FindIndexById(id, position))
        return false;
    // Take it out of the table before it goes, so nothing reached while it is destroyed finds it.
    std::unique_ptr<TBrelloquinObject> removed = std::move(fObjects[position]);
    fObjects.erase(fObjects.begin() + position);
    removed.reset();
    return true;
}

void TTable::Clear()
{
    fNameIndex.clear();
    fPendingNames.clear();
    fNameIndexBuilt = false;
    std::vector<std::unique_ptr<TBrelloquinObject>> objects = std::move(fObjects);
    fObjects.clear();
    objects.clear();
    fNextFreeId = 0;
}

bool TTable::IsSaveGameTable() const
{
    return fTableClass->GetStorage() == TFieldDefinition::eStorageSaveGame;
}

void TTable::ClearIfSaveGameTable()
{
    if (IsSaveGameTable())
        Clear();
}

bool TTable::GetSiblings(const TBrelloquinObject& object, TObjectList& siblings, int& position) const
{
    TBrelloquinObject parent;
    object.GetParent(parent);
    if (parent.IsEmpty())
        return false;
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
    SwapOrders(*siblings.At(position), *siblings.At(position - 1));
    return true;
}

bool TTable::MoveDown(const TBrelloquinObject& object)
{
    TObjectList siblings;
    int position = -1;
    if (!GetSiblings(object, siblings, position) || position + 1 >= static_cast<int>(siblings.Size()))
        return false;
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
    const int last = GetSiblings(object, siblings, position) ? static_cast<int>(siblings.Size()) - 1 : -1;
    if (position < 0 || position == last)
        return false;
    for (int i = last; i > position; --i)
        SwapOrders(*siblings.At(i), *siblings.At(i - 1));
    return true;
}
