// TBrelloquin: tables and their names, objects across tables, deletion with owned subtrees,
// order moves, link resolution and the process-wide switches of the object model.
// Reading and writing whole documents live in TBrelloquinDocument.cpp.
#include "data/model/TBrelloquin.h"

#include "data/model/FieldRegistry.h"
#include "data/model/TDataGroup.h"
#include "data/model/TGameIdentity.h"
#include "data/model/TObjectList.h"
#include "data/model/TTable.h"
#include "data/model/TTableClass.h"
#include "data/files/XMLNames.h"

#include <wx/log.h>

#include <unordered_set>

namespace {

// Each database takes the next number in its constructor. ResolveLink stamps that number into
// looked-up ids so that they match this database's tables.
int gNextInstance = 1;
// Process-wide switch, shared by every database. It is set by DisableIncomingLinks and read by
// IncomingLinksDisabled.
bool gIncomingLinksDisabled = false;

const wxString& InvalidName()
{
    // A static, so that the name getters can return a reference that stays valid for unknown ids.
    static const wxString invalid("<invalid>");
    return invalid;
}

int LookUpName(const std::unordered_map<wxString, int>& names, const wxString& name, const wxString& gameName,
               bool warn, const char* warning)
{
    // The game's own name answers -1 before the map is searched, and an unknown name answers -2.
    // For example, "Game" by singular name gives -1.
    if (name == gameName)
        return -1;
    auto found = names.find(name);
    if (found != names.end())
        return found->second;
    if (warn)
        wxLogWarning(warning, name);
    return -2;
}

} // namespace

TBrelloquin::TBrelloquin(TTableClass* gameTableClass, int currentVersion)
    : fInstance(gNextInstance++), fCurrentVersion(currentVersion), fGameTableClass(gameTableClass)
{
}

TBrelloquin::~TBrelloquin()
{
    // ClearAll still needs the tables and the game object. They are released only after it has
    // run.
    TGameIdentity::Forget(*this);
    ClearAll();
    fTablesInOrder.clear();
    fTablesById.clear();
    fGameObject.reset();
}

void TBrelloquin::ReserveTables(int count)
{
    // Must come before AddTable, which refuses any id at or above count. For example,
    // ReserveTables(40) admits ids 0 to 39.
    fTablesById.resize(count);
    fTableNames.resize(count);
    fTablesInOrder.reserve(count);
}

bool TBrelloquin::AddTable(int pluralXmlId, int tableId, const wxString& enumName, const wxString& singularName,
                           const wxString& pluralName, TTableClass* tableClass, int savedObjectFieldId, bool preload)
{
    if (tableId < 0 || tableId >= static_cast<int>(fTablesById.size())) {
        wxLogError("TBrelloquin::AddTable: table '%s' (id: %d) is outside the reserved tables", enumName, tableId);
        return false;
    }
    // A repeated id is refused. A name given to two tables maps to the later one, since the map
    // entry is overwritten.
    if (fTablesById[tableId]) {
        wxLogError("TBrelloquin::AddTable: table '%s' (id: %d) already exists", enumName, tableId);
        return false;
    }
    fTablesById[tableId] = std::make_unique<TTable>(this, pluralXmlId, tableId, enumName, fInstance, tableClass,
                                                    savedObjectFieldId, preload);
    // Addition order is kept here. ClearAll, ClearSaveGameTables and the destructor walk the
    // tables in this order.
    fTablesInOrder.push_back(fTablesById[tableId].get());
    fEnumNames[enumName] = tableId;
    fSingularNames[singularName] = tableId;
    fPluralNames[pluralName] = tableId;
    fTableNames[tableId] = std::make_unique<TTableNames>(TTableNames{enumName, singularName, pluralName});
    return true;
}

bool TBrelloquin::GetTable(int tableId, TTable*& table) const
{
    // Answers false for an id out of range or never added, and leaves table unchanged then.
    if (tableId < 0 || tableId >= static_cast<int>(fTablesById.size()) || !fTablesById[tableId])
        return false;
    table = fTablesById[tableId].get();
    return true;
}

TTableClass* TBrelloquin::GetTypeGroup(int tableId, int& pluralXmlId) const
{
    TTable* table = nullptr;
    // On failure pluralXmlId is left as the caller passed it.
    if (!GetTable(tableId, table)) {
        wxLogError("catastrophic error TBrelloquin::GetTypeGroup: no table with id %d", tableId);
        return nullptr;
    }
    pluralXmlId = table->GetPluralXmlId();
    return table->GetTableClass();
}

const TTableNames* TBrelloquin::FindTableNames(int tableId, bool warn) const
{
    // The game pseudo-table -1 has no entry here. The name getters answer it before calling this
    // function.
    if (tableId >= 0 && tableId < static_cast<int>(fTableNames.size()) && fTableNames[tableId])
        return fTableNames[tableId].get();
    if (warn)
        wxLogWarning("Invalid identifier: %d", tableId);
    return nullptr;
}

const wxString& TBrelloquin::GetTableEnumName(int tableId, bool warn) const
{
    static const wxString game("eGame");
    // The game pseudo-table is answered first, without any lookup or warning.
    if (tableId == -1)
        return game;
    const TTableNames* names = FindTableNames(tableId, warn);
    return names ? names->enumName : InvalidName();
}

const wxString& TBrelloquin::GetTableSingularName(int tableId, bool warn) const
{
    static const wxString game("Game");
    if (tableId == -1)
        return game;
    const TTableNames* names = FindTableNames(tableId, warn);
    return names ? names->singularName : InvalidName();
}

const wxString& TBrelloquin::GetTablePluralName(int tableId, bool warn) const
{
    static const wxString game("Game");
    if (tableId == -1)
        return game;
    const TTableNames* names = FindTableNames(tableId, warn);
    return names ? names->pluralName : InvalidName();
}

int TBrelloquin::GetTableIdByEnumName(const wxString& name, bool warn) const
{
    return LookUpName(fEnumNames, name, "eGame", warn, "Invalid table name (brq): %s");
}

int TBrelloquin::GetTableIdBySingularName(const wxString& name, bool warn) const
{
    return LookUpName(fSingularNames, name, "Game", warn, "Invalid table name (singular): %s");
}

int TBrelloquin::GetTableIdByPluralName(const wxString& name, bool warn) const
{
    return LookUpName(fPluralNames, name, "Game", warn, "Invalid table name (plural): %s");
}

void TBrelloquin::GetGameObject(TBrelloquinObject& object) const
{
    object.Attach(fGameObject.get());
}

bool TBrelloquin::GetObject(const TObjectId& id, TBrelloquinObject& object, bool warnIfMissing) const
{
    // The handle is emptied first, so that any failure leaves it empty. The table's flag is the
    // inverse of warnIfMissing.
    object.Attach(nullptr);
    TTable* table = nullptr;
    return GetTable(id.fTableId, table) && table->GetObject(id, object, !warnIfMissing);
}

bool TBrelloquin::FindObjectByName(const wxString& name, int tableId, TBrelloquinObject& object) const
{
    object.Attach(nullptr);
    TTable* table = nullptr;
    return GetTable(tableId, table) && table->FindObjectByName(name, object);
}

bool TBrelloquin::GetObjects(int tableId, TObjectList& objects, bool sortByOrder) const
{
    // The list is cleared first, so an unknown table gives false and an empty list.
    objects.Clear();
    TTable* table = nullptr;
    return GetTable(tableId, table) && table->GetObjects(objects, sortByOrder);
}

int TBrelloquin::GetObjectCount(int tableId) const
{
    TTable* table = nullptr;
    // -1 for an unknown table, which keeps it apart from an empty table's 0.
    return GetTable(tableId, table) ? table->GetCount() : -1;
}

int TBrelloquin::GetTableDataSize(int tableId) const
{
    TTable* table = nullptr;
    return GetTable(tableId, table) ? table->GetDataSize() : -1;
}

void TBrelloquin::CreateObject(TBrelloquinObject& object, int tableId, const TBrelloquinObject& parent,
                               int parentFieldId)
{
    TTable* table = nullptr;
    if (!GetTable(tableId, table)) {
        object.Attach(nullptr);
        return;
    }
    // A refused creation makes no object and uses up no id: it leaves the flag as it was.
    const int nextFreeId = table->GetNextFreeId();
    table->CreateObject(object, parent, parentFieldId, true);
    if (table->GetNextFreeId() != nextFreeId)
        SetModified(true);
}

TBrelloquinObject TBrelloquin::CreateNamedObject(int tableId, const TBrelloquinObject& parent, int parentFieldId,
                                                 const wxString& name)
{
    TBrelloquinObject object;
    CreateObject(object, tableId, parent, parentFieldId);
    // The name is set only on success. A failed creation returns an empty handle.
    if (!object.IsEmpty())
        object.SetName(name);
    return object;
}

void TBrelloquin::CreateObjectWithId(TBrelloquinObject& object, int tableId, const TBrelloquinObject& parent,
                                     int parentFieldId, const TObjectId& id, bool reuseExisting, bool callOnCreate)
{
    TTable* table = nullptr;
    // An unknown table leaves the handle empty instead of creating anything.
    if (GetTable(tableId, table))
        table->CreateObjectWithId(object, parent, parentFieldId, id, reuseExisting, callOnCreate);
    else
        object.Attach(nullptr);
}

void TBrelloquin::CreateSaveGameObject(TBrelloquinObject& object, int tableId, const TBrelloquinObject& savedObject)
{
    TTable* table = nullptr;
    if (GetTable(tableId, table))
        table->CreateSaveGameObject(object, savedObject);
    else
        object.Attach(nullptr);
}

void TBrelloquin::GetActiveObject(TBrelloquinObject& object, int tableId, const TBrelloquinObject& savedObject) const
{
    object.Attach(nullptr);
    TTable* table = nullptr;
    if (GetTable(tableId, table))
        table->GetActiveObject(savedObject.GetId(), object);
}

bool TBrelloquin::DeleteObject(const TBrelloquinObject& object)
{
    // Once shutdown has begun, nothing is deleted.
    if (object.IsEmpty() || TBrelloquinObject::IsShuttingDown())
        return false;
    // Work on a handle of our own: the caller's may be a link that the deletion clears.
    const TBrelloquinObject doomed(&object);
    TBrelloquinObject parent;
    doomed.GetParent(parent);
    // An owned object goes by removing its parent's owning link. The database is marked modified
    // only if that removal succeeds.
    if (!parent.IsEmpty()) {
        if (!parent.GetDataGroup()->RemoveLinkValue(doomed.GetParentFieldId(), doomed, false))
            return false;
        SetModified(true);
        return true;
    }
    TTable* table = nullptr;
    // An ownerless object can be deleted only in a savegame table. The game object, with table -1,
    // and ownerless objects of other tables are refused.
    if (doomed.GetId().fTableId == -1 || !GetTable(doomed.GetId().fTableId, table) || !table->IsSaveGameTable())
        return false;
    // Marked modified before the removal, so even a failed table removal leaves the flag set.
    SetModified(true);
    return DeleteChildren(doomed);
}

bool TBrelloquin::DeleteChildren(const TBrelloquinObject& object)
{
    const TBrelloquinObject doomed(&object);
    if (doomed.IsEmpty())
        return false;
    // The owned children are taken first, as links of their own: deleting one changes the lists,
    // may delete others (their links then are empty), and may leave one in place (owned elsewhere
    // too), which must not be tried again.
    TLinkList owned;
    // Walks every field of the object's class. Fields without a value slot are skipped.
    for (const auto& field : doomed.GetObjectClass()->GetFields()) {
        void* slot = doomed.GetDataGroup()->GetValueSlot(*field);
        if (!slot)
            continue;
        if (field->GetType() == ftLink) {
            if (AsLink(slot).IsParentLink())
                owned.push_back(AsLink(slot));
        } else if (field->GetType() == ftLinkList) {
            for (const TLink& link : AsLinkList(slot))
                if (link.IsParentLink())
                    owned.push_back(link);
        }
    }
    for (const TLink& link : owned)
        DeleteLinkedChild(link);
    TTable* table = nullptr;
    // The result reflects only the removal of the object itself, not whether each child went.
    return GetTable(doomed.GetId().fTableId, table) && table->RemoveObject(doomed);
}

bool TBrelloquin::DeleteLinkedChild(const TLink& link)
{
    // A non-owning link deletes nothing and answers false.
    return link.IsParentLink() && DeleteObject(link.GetObject());
}

bool TBrelloquin::CheckDelete(const TBrelloquinObject& object, TObjectList& deleted, TObjectList& referrers, int depth,
                              bool& forbidden, wxString& messageKey) const
{
    // Outputs are reset first. The result is true only when nothing would be deleted along with
    // the object and nothing refers to it. forbidden is reported apart from the result.
    deleted.Clear();
    referrers.Clear();
    forbidden = false;
    if (object.IsEmpty())
        return false;
    // Keyed by target pointer, so each object is collected once even if it is reached twice.
    std::unordered_set<const TBrelloquinObject*> visited;
    CollectDeletion(object, deleted, referrers, depth, forbidden, messageKey, visited);
    return deleted.Empty() && referrers.Empty();
}

void TBrelloquin::CollectDeletion(const TBrelloquinObject& object, TObjectList& deleted, TObjectList& referrers,
                                  int depth, bool& forbidden, wxString& messageKey,
                                  std::unordered_set<const TBrelloquinObject*>& visited) const
{
    // Owner cycles cannot come from well-formed data; never walk one forever.
    if (object.IsEmpty() || !visited.insert(object.GetTarget()).second)
        return;
    auto visit = [&](const TLink& link) {
        if (!link.IsParentLink())
            return;
        deleted.PushBack(link.GetObject());
        // depth counts levels of owned descendants. With depth 3, children recurse with 2,
        // grandchildren with 1, and great-grandchildren stop. Any depth from -9 to 1 takes only
        // the direct children. Any depth below -9 never stops except at visited objects.
        if (depth > 1 || depth < -9)
            CollectDeletion(link.GetObject(), deleted, referrers, depth - 1, forbidden, messageKey, visited);
    };
    object.GetDataGroup()->ForEachLink(visit);
    TObjectList external;
    // Referrers of every object visited are appended to the one list.
    object.GetDataGroup()->CollectExternalReferrers(external);
    for (const auto& referrer : external)
        referrers.PushBack(*referrer);
    wxString key;
    // Once set, forbidden stays true. Each later forbidding object overwrites the key, so the last
    // one visited supplies messageKey.
    if (object.GetObjectClass()->CallDeleteForbidden(object, key)) {
        forbidden = true;
        messageKey = key;
    }
}

bool TBrelloquin::MoveObject(const TBrelloquinObject& object, int direction)
{
    TBrelloquinObject parent;
    object.GetParent(parent);
    TTable* table = nullptr;
    // Only objects that have a parent can be reordered. An unknown direction value answers false
    // with nothing changed.
    if (object.IsEmpty() || parent.IsEmpty() || !GetTable(object.GetId().fTableId, table))
        return false;
    bool moved = false;
    switch (direction) {
    case 0: moved = table->MoveUp(object); break;
    case 1: moved = table->MoveDown(object); break;
    case 2: moved = table->MoveToTop(object); break;
    case 3: moved = table->MoveToBottom(object); break;
    default: return false;
    }
    if (moved)
        SetModified(true);
    return moved;
}

bool TBrelloquin::ChangeOrder(const TBrelloquinObject& a, const TBrelloquinObject& b)
{
    TBrelloquinObject parentA, parentB;
    a.GetParent(parentA);
    b.GetParent(parentB);
    if (a.IsEmpty() || b.IsEmpty() || parentA.IsEmpty() || parentB.IsEmpty())
        return false;
    // Objects that share a parent but sit in different fields pass this test. The siblings check
    // below catches them.
    if (parentA != parentB) {
        wxLogWarning("TBrelloquin::ChangeOrder: the objects don't have the same parents");
        return false;
    }
    // The moves walk a's parent's list: both objects must be in it, or a could swap places with
    // its neighbours for ever without reaching b's order.
    const int fieldId = a.GetParentFieldId();
    TObjectList siblings;
    parentA.GetLinks(fieldId, true, siblings);
    for (const TBrelloquinObject* object : {&a, &b}) {
        if (siblings.Find(*object) == siblings.end()) {
            wxLogWarning("TBrelloquin::ChangeOrder: '%s' (id: %d) is not in field %s of '%s' (id: %d)",
                         object->GetName(), object->GetId().fObjectId, GetXMLName(fieldId), parentA.GetName(),
                         parentA.GetId().fObjectId);
            return false;
        }
    }
    // Each move that changes an order marks the database modified.
    const int target = b.GetOrder();
    // Each move takes a one place nearer b's: more moves than the list has places reach nothing.
    for (size_t moves = 0; a.GetOrder() != target; ++moves) {
        // For example, with a at order 2 and b at order 5, each MoveDown should raise a by one, so
        // three moves reach 5.
        const int before = a.GetOrder();
        // A refused move, or one that leaves the order as it was (equal order values), ends it.
        if (moves == siblings.Size() || !MoveObject(a, before < target ? 1 : 0) || a.GetOrder() == before)
            return false;
    }
    return true;
}

void TBrelloquin::SetObjectOrder(const TBrelloquinObject& object, int order)
{
    if (object.IsEmpty())
        return;
    // Marked modified even when the order does not change.
    SetModified(true);
    // A mutable handle of its own, because the parameter is const.
    TBrelloquinObject handle(&object);
    handle.SetOrder(order);
}

void TBrelloquin::MoveToParent(const TBrelloquinObject& object, const TBrelloquinObject& newParent, int fieldId)
{
    const TBrelloquinObject moved(&object);
    if (moved.IsEmpty() || newParent.IsEmpty())
        return;
    const TBrelloquinObject* owner = TDataGroup::FindOwner(moved);
    // FindOwner is asked rather than the recorded parent. Nothing happens when the object is
    // already owned through this very field.
    if (owner == newParent.GetTarget() && moved.GetParentFieldId() == fieldId)
        return;
    // Every refusal comes before anything changes: the object stays where it is then.
    if (newParent.GetDataGroup()->RefusesLink(fieldId, moved, true, owner))
        return;
    // Released only after the refusal check. From here on the object has left its old parent.
    ReleaseFromParent(moved);
    // An owning link that the new parent holds already, though the object did not record it, stays
    // the only one.
    if (newParent.GetDataGroup()->OwnsThrough(fieldId, moved) ||
        newParent.GetDataGroup()->AddOwnedLink(fieldId, moved, false))
        moved.RecordParent(newParent, fieldId);
    // If neither succeeds, the object stays released with no recorded parent, and the database is
    // still marked modified.
    SetModified(true);
}

bool TBrelloquin::ReleaseFromParent(const TBrelloquinObject& object)
{
    const TBrelloquinObject released(&object);
    TBrelloquinObject oldParent;
    released.GetParent(oldParent);
    if (released.IsEmpty() || oldParent.IsEmpty())
        return false;
    // Take the owning flag off first: removing an owning link would delete the object.
    const int oldField = released.GetParentFieldId();
    const int type = oldParent.GetFieldType(oldField);
    // If the old parent has no slot for the field, no flag can be cleared, and RemoveLink below
    // gets the object still marked as owned.
    if (void* slot = oldParent.GetValue(oldField, type)) {
        if (type == ftLink)
            AsLink(slot).SetParentLink(false);
        else if (type == ftLinkList)
            for (TLink& link : AsLinkList(slot))
                if (link.GetObject() == released)
                    link.SetParentLink(false);
    }
    oldParent.RemoveLink(oldField, released, false);
    // An empty handle with field -1 records that the object has no parent.
    released.RecordParent(TBrelloquinObject(), -1);
    SetModified(true);
    return true;
}

void TBrelloquin::ClearAll()
{
    if (fGameObject && fGameTableClass) {
        // The game object survives ClearAll. Only its values are reset.
        fGameTableClass->SelectFields(false, false, false);
        fGameObject->GetDataGroup()->ResetValues();
    }
    // All handles first: the links between objects of different tables need no unhooking then.
    for (TTable* table : fTablesInOrder)
        table->EmptyHandles();
    // Only after every handle is empty is each table cleared, in addition order.
    for (TTable* table : fTablesInOrder) {
        table->GetTableClass()->SelectFields(false, false, false);
        table->Clear();
    }
}

void TBrelloquin::ClearSaveGameTables()
{
    // Tables that are not savegame tables are left as they are.
    for (TTable* table : fTablesInOrder)
        table->ClearIfSaveGameTable();
}

bool TBrelloquin::Reset()
{
    // Made once and kept across resets. SetupLink reads its id, so Reset must run before links are
    // set up.
    if (!fGameObject)
        fGameObject = std::make_unique<TBrelloquinObject>(1, 1, -1, fInstance, this, fGameTableClass);
    ClearAll();
    fDocumentPath.Clear();
    // Set directly rather than through SetModified, so Reset itself never counts as a change.
    fModified = false;
    return true;
}

bool TBrelloquin::ResolveLink(TBrelloquinObject& handle) const
{
    TObjectId stored = handle.GetUnresolvedId();
    // A stored id without a table or without an object means there is nothing to look up. The
    // handle is left as it is and counts as resolved.
    if (stored.fTableId == -1 || stored.fObjectId == -1)
        return true;
    // Stamped on a copy. The handle's stored id is touched only when the lookup fails.
    stored.fDatabaseInstance = fInstance;
    TTable* table = nullptr;
    if (GetTable(stored.fTableId, table) && table->GetObject(stored, handle, true))
        return true;
    handle.Attach(nullptr);
    // On failure, both the attachment and the stored id are cleared, so the handle becomes an
    // empty link.
    handle.GetUnresolvedId() = TObjectId();
    return false;
}

bool TBrelloquin::SetupLink(TLink& link, const TBrelloquinObject& owner, int fieldId)
{
    if (link.IsAny())
        return true;
    const TObjectId stored = link.GetUnresolvedId();
    // The game object is no object of a table and has no owner: an owning link to it is dropped.
    if (link.IsParentLink() && stored.fTableId == -1 && stored.fObjectId != -1) {
        wxLogWarning("TBrelloquin::SetupLinks: object %d of table Game is no object of a table and has no owner; "
                     "the owning link in field %s of '%s' (id: %d) is dropped",
                     stored.fObjectId, GetXMLName(fieldId), owner.GetName(), owner.GetId().fObjectId);
        NoteReadProblem();
        link.Clear();
        return false;
    }
    // Outside the tables there is only the game object: a link of no table names it or nothing.
    if (stored.fTableId == -1 && stored.fObjectId != -1 && stored.fObjectId != fGameObject->GetId().fObjectId) {
        wxLogWarning("Error: can't find object %d in table Game, linked in field %s of '%s' (id: %d); the link is "
                     "dropped",
                     stored.fObjectId, GetXMLName(fieldId), owner.GetName(), owner.GetId().fObjectId);
        NoteReadProblem();
        link.Clear();
        return false;
    }
    // A link whose object is not there is left empty: a problem of the document read.
    if (!ResolveLink(link.GetHandle())) {
        TTable* table = nullptr;
        if (GetTable(stored.fTableId, table))
            wxLogWarning("Error: can't find object %d in table %s, linked in field %s of '%s' (id: %d); the link is "
                         "dropped",
                         stored.fObjectId, GetXMLName(table->GetPluralXmlId()), GetXMLName(fieldId), owner.GetName(),
                         owner.GetId().fObjectId);
        else
            wxLogWarning("Error: can't find table %d of object %d, linked in field %s of '%s' (id: %d); the link is "
                         "dropped",
                         stored.fTableId, stored.fObjectId, GetXMLName(fieldId), owner.GetName(),
                         owner.GetId().fObjectId);
        NoteReadProblem();
    }
    const TBrelloquinObject& target = link.GetObject();
    // Every read passes here, and all that follows a link takes its target for an object of the
    // table its field names: a link into another table is dropped before anything records it.
    if (const TDataGroup* holder = owner.GetDataGroup()) {
        if (holder->RefusesWrongTable(owner.GetObjectClass()->GetFieldDefinition(fieldId), target,
                                      "TBrelloquin::SetupLinks", "dropped")) {
            NoteReadProblem();
            link.Clear();
            return false;
        }
    }
    // An object cannot own itself: such a link must not replace the owner that another object's
    // link records (the ownership check after link setup drops it).
    if (link.IsParentLink() && !(target == owner))
        SetParentOf(target, owner, fieldId);
    // Every link that survives the checks is registered at its target, the owning ones included.
    target.AddIncomingLink(owner, fieldId, link.IsParentLink());
    return true;
}

void TBrelloquin::SetupLinkList(TLinkList& links, const TBrelloquinObject& owner, int fieldId)
{
    // Compacts in place and keeps the order. For example, [A, B, C] with B dropped moves C to
    // index 1 and trims the list to two links.
    size_t kept = 0;
    for (size_t i = 0; i < links.size(); ++i) {
        if (!SetupLink(links[i], owner, fieldId))
            continue;
        if (kept != i)
            links[kept] = links[i];
        ++kept;
    }
    while (links.size() > kept)
        links.pop_back();
}

void TBrelloquin::SetParentOf(const TBrelloquinObject& child, const TBrelloquinObject& parent, int fieldId)
{
    // Only the child's record changes. The owner's link is not touched here.
    child.RecordParent(parent, fieldId);
}

void TBrelloquin::ShutdownDatabase()
{
    // The flag is set first, so DeleteObject refuses from now on. After the registry is freed,
    // FindFieldRegistryEntry answers nullptr.
    TBrelloquinObject::SetShuttingDown(true);
    FreeXMLNames();
    FreeFieldRegistry();
}

void TBrelloquin::DisableIncomingLinks(bool disable)
{
    // Process-wide, so the switch affects every database at once.
    gIncomingLinksDisabled = disable;
}

bool TBrelloquin::IncomingLinksDisabled()
{
    return gIncomingLinksDisabled;
}
