// TTable: the table's element of a database document (written and read back, with the ids of a
// document checked as untrusted input), link setup after reading, savegame object clean-up,
// parent checks and the obsolete value blocks of its objects.
#include "data/model/TTable.h"

#include "data/model/TBrelloquin.h"
#include "data/model/TDataGroup.h"
#include "data/model/TTableClass.h"
#include "data/files/TXMLReader.h"
#include "data/files/TXMLValue.h"
#include "data/files/TXMLWriter.h"
#include "data/files/XMLNames.h"

#include <wx/log.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <unordered_map>
#include <unordered_set>

namespace {

using TObjectSlots = TTable::TObjectSlots;

// The first slot whose object id is not below objectId.
TObjectSlots::iterator LowerBoundById(TObjectSlots& objects, int objectId)
{
    return std::lower_bound(objects.begin(), objects.end(), objectId,
                            [](const TBrelloquinObject::TStored& object, int id) {
                                return object->GetId().fObjectId < id;
                            });
}

TBrelloquinObject* FindReadObject(TObjectSlots& objects, int objectId)
{
    auto found = LowerBoundById(objects, objectId);
    return found != objects.end() && (*found)->GetId().fObjectId == objectId ? found->get() : nullptr;
}

// The new objects a table element keeps, by id. While the document names their ids in ascending
// order, as documents are written, they are searched where they lie; the first id out of order
// moves the search into a map.
class TReadObjectsById
{
public:
    TBrelloquinObject* Find(int objectId)
    {
        if (fSorted)
            return FindReadObject(fSlots, objectId);
        auto found = fById.find(objectId);
        return found != fById.end() ? found->second : nullptr;
    }

    // Takes the slot unless an object with its id is kept already.
    bool Keep(TBrelloquinObject::TStored& slot)
    {
        const int objectId = slot->GetId().fObjectId;
        if (fSorted) {
            if (fSlots.empty() || fSlots.back()->GetId().fObjectId < objectId) {
                fSlots.push_back(std::move(slot));
                return true;
            }
            if (FindReadObject(fSlots, objectId))
                return false;
            fSorted = false;
            fById.reserve(fSlots.size() * 2);
            for (const auto& kept : fSlots)
                fById.emplace(kept->GetId().fObjectId, kept.get());
        }
        if (!fById.emplace(objectId, slot.get()).second)
            return false;
        fSlots.push_back(std::move(slot));
        return true;
    }

    bool IsSorted() const { return fSorted; }
    TObjectSlots& Slots() { return fSlots; }

private:
    TObjectSlots fSlots;
    std::unordered_map<int, TBrelloquinObject*> fById;
    bool fSorted = true;
};

} // namespace

bool TTable::ReadXML(TXMLReader& reader, const TBrelloquinObject& parent, bool preloadOnly)
{
    if (!fTableClass->IsInDocument(reader))
        return true;
    const wxString& pluralName = GetXMLName(fPluralXmlId);
    if (!reader.NextSibling()) {
        wxLogError("Problem reading from table %d %s", fTableId, pluralName);
        return false;
    }
    // Checked before a table is passed over too: a missing table is named by its own message, not
    // by that of the next table read.
    if (!reader.IsName(fPluralXmlId)) {
        wxLogError("Problem reading from table %d %s", fTableId, pluralName);
        return false;
    }
    if (preloadOnly && !fPreload)
        return true;

    // The registered id stays: links and lookups rely on it whatever the document claims.
    const int documentTableId = reader.GetInt(XN_tableId, -1);
    if (documentTableId != -1 && documentTableId != fTableId) {
        wxLogWarning("TTable::ReadXML: table %s (id: %d) is marked with id %d in the document; keeping id %d",
                     pluralName, fTableId, documentTableId, fTableId);
        fDatabase->NoteReadProblem();
    }
    const int documentNextFreeId = reader.GetInt(XN_newId, -1);
    // The objects are searched and merged below slot by slot: the gaps of removed objects go first.
    CloseGaps();

    const bool saveGame = reader.IsSaveGame();
    const int singularXmlId = fTableClass->GetSingularXmlId();
    // New objects are collected in document order and put into the table in one sorted merge
    // once the element is read: inserting each at its sorted place would cost time quadratic in
    // their number when a document lists them in descending order. The first object to name an
    // id keeps it; objects whose id is negative or already taken get a new id at the end, so that
    // they cannot take an id that a later element names.
    TReadObjectsById keptObjects;
    TObjectSlots renumbered;
    bool ok = true;

    if (reader.FirstChild()) {
        do {
            TBrelloquinObject* object = nullptr;
            bool created = false;
            if (!saveGame) {
                object = CreateObjectForReading(parent, fPluralXmlId);
                created = true;
            } else if (reader.IsName(singularXmlId)) {
                const int objectId = reader.GetInt(XN_id, -1);
                if (objectId >= 0) {
                    object = FindReadObject(fObjects, objectId);
                    if (!object)
                        object = keptObjects.Find(objectId);
                }
                if (!object && IsSaveGameTable()) {
                    object = CreateObjectForReading(TBrelloquinObject(), -1);
                    created = true;
                }
            }
            if (!object)
                continue;

            // A savegame renames objects the name index holds: remember where the old name sits.
            int nameIndexHint = -1;
            const wxString oldName = created ? wxString() : object->GetName();
            if (!created)
                FindIndexByNameAndId(oldName, object->GetId().fObjectId, nameIndexHint);

            // A new object sits at the end until its id is known; take it out to place it.
            TBrelloquinObject::TStored slot;
            if (created) {
                slot = std::move(fObjects.back());
                fObjects.pop_back();
            }
            const bool read = object->GetDataGroup()->ReadXML(reader, fTableId, fDatabaseInstance);
            if (!created && object->GetName().Cmp(oldName) != 0)
                UpdateNameIndex(*object, nameIndexHint);
            if (!read) {
                wxLogError("Problem reading from table %d %s", fTableId, pluralName);
                if (slot)
                    ForgetName(slot.get());
                ok = false;
                break;
            }
            if (!slot)
                continue;
            const int objectId = object->GetId().fObjectId;
            if (objectId >= 0 && objectId < INT_MAX && !FindReadObject(fObjects, objectId) && keptObjects.Keep(slot)) {
                if (!saveGame)
                    fTableClass->CallOnAfterRead(*object);
            } else {
                renumbered.push_back(std::move(slot));
            }
        } while (reader.NextSibling());
        reader.ToParent();
    }

    TObjectSlots& kept = keptObjects.Slots();
    if (!kept.empty()) {
        auto byId = [](const TBrelloquinObject::TStored& a, const TBrelloquinObject::TStored& b) {
            return a->GetId().fObjectId < b->GetId().fObjectId;
        };
        if (!keptObjects.IsSorted())
            std::sort(kept.begin(), kept.end(), byId);
        const auto middle = static_cast<std::ptrdiff_t>(fObjects.size());
        fObjects.insert(fObjects.end(), std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()));
        std::inplace_merge(fObjects.begin(), fObjects.begin() + middle, fObjects.end(), byId);
    }

    long long nextFreeId = std::max(documentNextFreeId, 0);
    if (!fObjects.empty())
        nextFreeId = std::max<long long>(nextFreeId, fObjects.back()->GetId().fObjectId + 1LL);
    std::unordered_set<const TBrelloquinObject*> dropped;
    for (auto& slot : renumbered) {
        TBrelloquinObject* object = slot.get();
        if (nextFreeId >= INT_MAX) {
            wxLogWarning("TTable::ReadXML: object '%s' (id: %d) in table %s (id: %d) is dropped: no free id left",
                         object->GetName(), object->GetId().fObjectId, pluralName, fTableId);
            dropped.insert(object);
            fDatabase->NoteReadProblem();
            continue;
        }
        const TObjectId& oldId = object->GetId();
        const int newId = static_cast<int>(nextFreeId++);
        wxLogWarning("TTable::ReadXML: object '%s' (id: %d) in table %s (id: %d) has an id that is invalid or "
                     "taken; it gets the id %d",
                     object->GetName(), oldId.fObjectId, pluralName, fTableId, newId);
        fDatabase->NoteReadProblem();
        object->SetId(TObjectId(newId, oldId.fOrder, oldId.fTableId, oldId.fDatabaseInstance));
        fObjects.push_back(std::move(slot));
        if (!saveGame)
            fTableClass->CallOnAfterRead(*object);
    }
    if (!dropped.empty()) {
        auto isDropped = [&dropped](const TBrelloquinObject* object) { return dropped.count(object) != 0; };
        for (const TBrelloquinObject* object : dropped)
            TakeUnindexedName(object);
        CloseNameGaps();
        std::erase_if(fNameIndex, isDropped);
    }
    fNextFreeId = static_cast<int>(std::min<long long>(nextFreeId, INT_MAX));
    return ok;
}

bool TTable::WriteXML(TXMLWriter& writer)
{
    if (!fTableClass->IsInDocument(writer))
        return true;
    writer.BeginStartTag(fPluralXmlId);
    writer.WriteAttribute(XN_newId, TXMLValue(fNextFreeId));
    writer.WriteAttribute(XN_tableId, TXMLValue(fTableId));
    writer.EndStartTag(true);
    // A game document holds what the game reaches (TBrelloquin::Write); a savegame every object.
    const TWrittenObjects* written = fDatabase->GetWrittenObjects();
    for (const auto& object : Objects()) {
        if (object->IsEmpty() || (written && !written->count(object.get())))
            continue;
        object->GetDataGroup()->WriteXML(writer);
    }
    writer.CloseElement(fPluralXmlId);
    return true;
}

bool TTable::SetupLinks(TBrelloquin& database)
{
    for (const auto& object : Objects())
        object->GetDataGroup()->SetupLinks(database);
    if (!IsSaveGameTable())
        return true;
    if (fSavedObjectFieldId == -1) {
        wxLogError("TTable::SetupLinks: table %s (id: %d) does not store savegame objects",
                   GetXMLName(fPluralXmlId), fPluralXmlId);
        return true;
    }
    // An active object whose saved object is gone goes too. Removing one may empty the saved
    // link of another, so the walk repeats until a pass removes nothing.
    bool removed = true;
    while (removed) {
        removed = false;
        std::vector<TBrelloquinObject> orphans;
        orphans.reserve(Objects().size());
        for (const auto& object : Objects())
            if (object->GetLink(fSavedObjectFieldId).IsEmpty())
                orphans.emplace_back(object.get());
        for (const TBrelloquinObject& orphan : orphans)
            if (!orphan.IsEmpty() && RemoveObject(orphan))
                removed = true;
    }
    return true;
}

void TTable::ValidateParentLinks()
{
    for (const auto& object : Objects()) {
        TBrelloquinObject parent;
        object->GetParent(parent);
        if (parent.IsEmpty())
            wxLogWarning("TTable::ValidateParentLinks: object '%s' (id: %d) in table %s (id: %d) does not have a "
                         "valid parent",
                         object->GetName(), object->GetId().fObjectId, GetXMLName(fPluralXmlId), fPluralXmlId);
    }
}

void TTable::AllocateObsoleteBlocks()
{
    for (const auto& object : Objects())
        object->AllocateObsoleteBlock();
}

void TTable::FreeObsoleteBlocks()
{
    for (const auto& object : Objects())
        object->FreeObsoleteBlock();
}
