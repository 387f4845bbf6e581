// TBrelloquinObject: handle life cycle, identity, object-level operations and typed field access.
#include "data/model/TBrelloquinObject.h"

#include "data/model/TBrelloquin.h"
#include "data/model/TCopyContext.h"
#include "data/model/TDataGroup.h"
#include "data/model/TLink.h"
#include "data/model/TObjectList.h"
#include "data/model/TTable.h"
#include "data/model/TTableClass.h"

#include <algorithm>
#include <cstddef>
#include <new>

namespace {

// Process-wide switch read by Release, EmptyHandles and TakeOver. While it is set, Release skips
// all handle bookkeeping and only tears down the data groups of real objects, EmptyHandles does
// nothing, and TakeOver falls back to Attach.
bool gShuttingDown = false;

// Shared handle with no id and no data group, so GetLink can hand back a reference on an empty
// object; nothing is ever attached to it.
const TBrelloquinObject& EmptyHandle()
{
    static const TBrelloquinObject empty;
    return empty;
}

// One value-initialized instance per type, returned by reference from getters on an empty object,
// e.g. an empty wxString from GetName or an empty TLinkList from GetIncomingLinks.
template <typename T>
const T& Neutral()
{
    static const T value{};
    return value;
}

} // namespace

TBrelloquinObject::TBrelloquinObject() = default;

// Handle carrying only the any mark: with any equal to 1, IsAny reports it, and operator== makes
// all such handles equal.
TBrelloquinObject::TBrelloquinObject(int any) : fAny(any) {}

// Handle carrying the stored ids of an object not looked up yet; Attach passes them on to copies
// instead of registering with anything.
TBrelloquinObject::TBrelloquinObject(const TObjectId& unresolved) : fUnresolvedId(unresolved) {}

TBrelloquinObject::TBrelloquinObject(int objectId, int order, int tableId, int databaseInstance,
                                     TBrelloquin* database, TTableClass* tableClass)
    : fId(objectId, order, tableId, databaseInstance), fDatabase(database)
{
    // The data group is allocated on its own here, while MakeStored places object and group in one
    // pool block.
    fDataGroup = TDataGroup::Create(database, tableClass, this);
}

// Leaves fDataGroup unset, so the object counts as empty until MakeStored builds a group after it.
TBrelloquinObject::TBrelloquinObject(int objectId, int order, int tableId, int databaseInstance,
                                     TBrelloquin* database)
    : fId(objectId, order, tableId, databaseInstance), fDatabase(database)
{
}

namespace {

// Object size rounded up by the pool's alignment rule, so a data group placed right after the
// object in the same block is aligned for any type.
constexpr size_t kStoredGroupOffset = TBlockPool::AlignedForAnyObject(sizeof(TBrelloquinObject));

} // namespace

// One pool allocation holds the object followed by its data group. The object is built in place
// without a class, then the group is built at the offset with the object as owner. The returned
// TStored frees through TStoredDeleter, which matches this allocation.
TBrelloquinObject::TStored TBrelloquinObject::MakeStored(int objectId, int order, int tableId, int databaseInstance,
                                                         TBrelloquin* database, TTableClass* tableClass)
{
    void* memory = TBlockPool::Shared().Allocate(kStoredGroupOffset + TDataGroup::GetAllocationSize(tableClass));
    TStored object(::new (memory) TBrelloquinObject(objectId, order, tableId, databaseInstance, database));
    object->fDataGroup = TDataGroup::CreateAt(static_cast<std::byte*>(memory) + kStoredGroupOffset, database,
                                              tableClass, object.get());
    return object;
}

void TBrelloquinObject::TStoredDeleter::operator()(TBrelloquinObject* object) const
{
    // The destructor runs first and releases handles and the data group; only then does the block
    // go back to the pool, since the object was made with placement new.
    object->~TBrelloquinObject();
    TBlockPool::Shared().Free(object);
}

// A null pointer leaves the new handle empty through Attach.
TBrelloquinObject::TBrelloquinObject(const TBrelloquinObject* other)
{
    Attach(other);
}

TBrelloquinObject::TBrelloquinObject(const TBrelloquinObject& other)
{
    Attach(&other);
}

// A moved handle registers itself anew: registrations hold addresses.
TBrelloquinObject::TBrelloquinObject(TBrelloquinObject&& other)
{
    Attach(&other);
}

TBrelloquinObject::~TBrelloquinObject()
{
    Release(true);
}

TBrelloquinObject& TBrelloquinObject::operator=(const TBrelloquinObject& other)
{
    Attach(&other);
    return *this;
}

// Moving assigns like copying: other keeps its registration, and this handle registers on its own.
TBrelloquinObject& TBrelloquinObject::operator=(TBrelloquinObject&& other)
{
    Attach(&other);
    return *this;
}

TBrelloquinObject& TBrelloquinObject::operator=(const TBrelloquinObject* other)
{
    Attach(other);
    return *this;
}

// Makes this handle refer to what other refers to. A null other releases this handle. Attaching to
// the same target, or to itself, changes nothing, so reassigning does not unregister and register
// again. Otherwise this handle is released, then either copies other's stored ids and any mark, or
// registers with other's target and copies that target's id, data group and database.
void TBrelloquinObject::Attach(const TBrelloquinObject* other)
{
    if (!other) {
        Release(true);
        return;
    }
    if (fTarget && other->GetTarget() == fTarget)
        return;
    if (other == this)
        return;
    // Copy what we need before releasing: other may be owned by what this handle refers to.
    const TObjectId unresolved = other->fUnresolvedId;
    const bool any = other->IsAny();
    const bool empty = other->IsEmpty();
    TBrelloquinObject* target = const_cast<TBrelloquinObject*>(other->GetTarget());
    Release(true);
    // Without an object this handle carries what other carries, stored ids or none: a place that
    // a link is copied or moved into keeps nothing of the link it held.
    if (unresolved.fObjectId != -1 || any || empty) {
        fUnresolvedId = unresolved;
        // Stored ids take precedence: the any mark is kept only when other carries no stored
        // object id. Example: other with stored id 7 and the mark gives a handle with id 7 and no
        // mark.
        if (unresolved.fObjectId == -1 && any)
            fAny = 1;
        return;
    }
    fTarget = target;
    // RegisterHandle writes this handle's slot, which UnregisterHandle uses later. The handle's
    // own fParent stays null, because GetParent and GetParentObject read the parent from
    // GetTarget().
    target->RegisterHandle(this);
    fParent = nullptr;
    fParentFieldId = target->fParentFieldId;
    fDatabase = target->fDatabase;
    fId = target->fId;
    fUnresolvedId = target->fUnresolvedId;
    fAny = target->fAny;
    fDataGroup = target->fDataGroup;
}

// Undoes whatever this instance is. A handle leaves its target; a real object with a data group
// detaches all its handles and destroys its group; a handle without a target forgets its stored
// ids and any mark. Callers pass false for unregister when they rewrite or clear the target's
// handle list themselves, as EmptyHandles and TakeOver do.
void TBrelloquinObject::Release(bool unregister)
{
    // While shutting down, no handle list and no field of a handle is touched; only a real object
    // destroys its data group.
    if (gShuttingDown) {
        if (IsRealObject())
            DestroyDataGroup();
        return;
    }
    if (fTarget) {
        if (unregister)
            fTarget->UnregisterHandle(this);
        // Every field is reset, so the handle reads as empty afterwards: IsEmpty finds no data
        // group.
        fHandleSlot = -1;
        fTarget = nullptr;
        fParent = nullptr;
        fDataGroup = nullptr;
        fParentFieldId = -1;
        fUnresolvedId = TObjectId();
        fId = TObjectId();
        fAny = 0;
        fDatabase = nullptr;
        return;
    }
    if (fDataGroup) {
        // Releasing a handle removes it from fHandles through UnregisterHandle, so the vector
        // shrinks on each turn. An entry already without a target cannot unregister itself, so it
        // is popped here, and the loop still ends.
        while (!fHandles.empty()) {
            TBrelloquinObject* handle = fHandles.back();
            if (handle->fTarget)
                handle->Release(true);
            else
                fHandles.pop_back();
        }
        fParent = nullptr;
        fDatabase = nullptr;
        DestroyDataGroup();
        fParentFieldId = -1;
        fUnresolvedId = TObjectId();
        fId = TObjectId();
        fAny = 0;
        return;
    }
    // A released handle refers to nothing: stored ids it carried go too.
    fParent = nullptr;
    fDatabase = nullptr;
    fUnresolvedId = TObjectId();
    fAny = 0;
}

void TBrelloquinObject::DestroyDataGroup()
{
    TDataGroup::Destroy(fDataGroup);
    fDataGroup = nullptr;
}

// Detaches every handle still aimed at this object without letting each one unregister.
// Unregistering would swap entries and shrink the vector while the loop walks it, so the list is
// cleared in one step afterwards. Entries aimed elsewhere are only dropped from the list.
void TBrelloquinObject::EmptyHandles()
{
    if (gShuttingDown)
        return;
    for (TBrelloquinObject* handle : fHandles)
        if (handle->fTarget == this)
            handle->Release(false);
    fHandles.clear();
}

// The new entry's index is the list's size before the push, e.g. a third handle gets slot 2.
void TBrelloquinObject::RegisterHandle(TBrelloquinObject* handle)
{
    handle->fHandleSlot = static_cast<int>(fHandles.size());
    fHandles.push_back(handle);
}

void TBrelloquinObject::UnregisterHandle(TBrelloquinObject* handle)
{
    // The handle knows its place, so that handles go in any order at a constant cost: the last
    // one takes the place of the one that goes.
    size_t slot = static_cast<size_t>(handle->fHandleSlot);
    // A slot that is negative, out of range or holding another handle is stale, so the handle is
    // looked up by a linear search. A handle not in the list leaves everything unchanged.
    if (handle->fHandleSlot < 0 || slot >= fHandles.size() || fHandles[slot] != handle) {
        slot = static_cast<size_t>(std::find(fHandles.begin(), fHandles.end(), handle) - fHandles.begin());
        if (slot == fHandles.size())
            return;
    }
    // Example: with [A, B, C], removing A puts C in slot 0 and gives [C, B]. When the handle is
    // itself the last entry, it is written over itself and then popped.
    TBrelloquinObject* last = fHandles.back();
    fHandles[slot] = last;
    last->fHandleSlot = static_cast<int>(slot);
    fHandles.pop_back();
    handle->fHandleSlot = -1;
}

// Moves other's registration to this handle without adding a second entry. This handle takes over
// other's slot in the target's list and copies other's fields. Other is then released without
// unregistering, as the slot now belongs to this handle, and is empty afterwards.
void TBrelloquinObject::TakeOver(TBrelloquinObject& other)
{
    if (&other == this)
        return;
    TBrelloquinObject* target = other.fTarget;
    // Falls back to Attach during shutdown, when other has no target, or when this is a real
    // object. In these cases other keeps its registration.
    if (gShuttingDown || !target || IsRealObject()) {
        Attach(&other);
        return;
    }
    // Let go of this handle's own object first: when that is other's too, other's place may move.
    Release(true);
    const size_t slot = static_cast<size_t>(other.fHandleSlot);
    // A stale slot after the release makes TakeOver copy through Attach instead.
    if (other.fHandleSlot < 0 || slot >= target->fHandles.size() || target->fHandles[slot] != &other) {
        Attach(&other);
        return;
    }
    fTarget = target;
    fParent = other.fParent;
    fDataGroup = other.fDataGroup;
    fParentFieldId = other.fParentFieldId;
    fId = other.fId;
    fUnresolvedId = other.fUnresolvedId;
    fAny = other.fAny;
    fDatabase = other.fDatabase;
    fHandleSlot = other.fHandleSlot;
    target->fHandles[slot] = this;
    other.Release(false);
}

// Grows the target's handle list ahead of count more registrations, so attaching many handles does
// not reallocate each time; the object is changed through a const handle.
void TBrelloquinObject::ReserveHandles(size_t count) const
{
    auto& handles = const_cast<TBrelloquinObject*>(GetTarget())->fHandles;
    handles.reserve(handles.size() + count);
}

// Reads the id from the target but the data group from this instance, which Attach copied. An
// object with id -1 is empty, and so is a handle without a group, such as one carrying only stored
// ids or the any mark.
bool TBrelloquinObject::IsEmpty() const
{
    return GetTarget()->fId.fObjectId == -1 || !fDataGroup;
}

bool TBrelloquinObject::IsAny() const
{
    return GetTarget()->fAny == 1;
}

// The any mark is checked first, because an any handle has no data group and would otherwise equal
// an empty handle. Example: an any handle and an empty handle compare unequal, two empty handles
// compare equal, and two handles of one object compare equal through their common target.
bool TBrelloquinObject::operator==(const TBrelloquinObject& other) const
{
    const bool anyA = IsAny(), anyB = other.IsAny();
    if (anyA || anyB)
        return anyA && anyB;
    const bool emptyA = IsEmpty(), emptyB = other.IsEmpty();
    if (emptyA || emptyB)
        return emptyA && emptyB;
    return GetTarget() == other.GetTarget();
}

// Ids and orders, and their setters, act on the target, so a change made through any handle is
// seen through all handles of that object.
const TObjectId& TBrelloquinObject::GetId() const
{
    return GetTarget()->fId;
}

int TBrelloquinObject::GetOrder() const
{
    return GetTarget()->fId.fOrder;
}

void TBrelloquinObject::SetOrder(int order)
{
    GetTarget()->fId.fOrder = order;
}

void TBrelloquinObject::SetId(const TObjectId& id)
{
    GetTarget()->fId = id;
}

// The output handle is emptied when this object is empty or has no parent.
void TBrelloquinObject::GetParent(TBrelloquinObject& parent) const
{
    parent.Attach(IsEmpty() ? nullptr : GetTarget()->fParent);
}

const TBrelloquinObject* TBrelloquinObject::GetParentObject() const
{
    if (IsEmpty())
        return nullptr;
    // As Attach sees it: a parent with stored ids, the any mark or no id leaves the handle empty.
    const TBrelloquinObject* parent = GetTarget()->fParent;
    if (!parent || parent->fUnresolvedId.fObjectId != -1 || parent->IsAny() || parent->IsEmpty())
        return nullptr;
    return parent->GetTarget();
}

int TBrelloquinObject::GetParentFieldId() const
{
    return GetTarget()->fParentFieldId;
}

// The field id is set and the old parent cleared before linking, so an empty parent leaves the
// object with no parent but with the new field id.
void TBrelloquinObject::SetParent(const TBrelloquinObject& parent, int fieldId)
{
    TBrelloquinObject* self = GetTarget();
    self->fParentFieldId = fieldId;
    self->fParent = nullptr;
    if (parent.IsEmpty())
        return;
    // The owning link records the parent: a parent whose field refuses the link owns nothing, and
    // is not recorded (the table asks the field before it makes an object).
    parent.AddLink(fieldId, self, false);
}

// Stores the parent on the target directly, unlike SetParent, and makes no link; an empty parent
// clears it. The method is const but writes the target through a cast.
void TBrelloquinObject::RecordParent(const TBrelloquinObject& parent, int fieldId) const
{
    if (IsEmpty())
        return;
    TBrelloquinObject* self = const_cast<TBrelloquinObject*>(GetTarget());
    self->fParentFieldId = fieldId;
    self->fParent = parent.IsEmpty() ? nullptr : const_cast<TBrelloquinObject*>(parent.GetTarget());
}

TTableClass* TBrelloquinObject::GetObjectClass() const
{
    // Null without a group; the methods below call it only after IsEmpty has ruled that out.
    return fDataGroup ? fDataGroup->GetTableClass() : nullptr;
}

// -1 for an empty object, while GetLinkTableId answers -2.
int TBrelloquinObject::GetFieldType(int fieldId) const
{
    return IsEmpty() ? -1 : GetObjectClass()->GetFieldType(fieldId);
}

int TBrelloquinObject::GetLinkTableId(int fieldId) const
{
    return IsEmpty() ? -2 : GetObjectClass()->GetLinkTableId(fieldId);
}

const wxString& TBrelloquinObject::GetName() const
{
    return IsEmpty() ? Neutral<wxString>() : fDataGroup->GetName();
}

// The table's name-index hint is taken while the old name is still stored, and handed back with
// the object once the new name is in. Without a database or table the name still changes and no
// index is updated. A refused name leaves the database unmarked.
bool TBrelloquinObject::SetName(const wxString& name) const
{
    if (IsEmpty())
        return false;
    TTable* table = nullptr;
    int index = -1;
    if (fDatabase && fDatabase->GetTable(GetId().fTableId, table))
        index = table->GetNameIndexHint(*this);
    if (!fDataGroup->SetName(name))
        return false;
    if (table)
        table->UpdateNameIndex(*this, index);
    MarkDatabaseModified();
    return true;
}

// The class may supply a display name through its callback; if it declines, the stored name is
// used.
wxString TBrelloquinObject::GetDisplayName() const
{
    if (IsEmpty())
        return wxString();
    wxString name;
    if (GetObjectClass()->CallGetDisplayName(*this, name))
        return name;
    return GetName();
}

// Collects the objects reached through parent links in this object's link and link-list fields,
// appending to what children already holds. For a link list the first link decides for the whole
// list: if it is a parent link, every entry is collected.
void TBrelloquinObject::GetChildren(TObjectList& children) const
{
    if (IsEmpty())
        return;
    for (const auto& field : GetObjectClass()->GetFields()) {
        void* slot = fDataGroup->GetValueSlot(*field);
        if (!slot)
            continue;
        if (field->GetType() == ftLink) {
            const TLink& link = AsLink(slot);
            if (link.IsParentLink())
                children.PushBack(link.GetObject());
        } else if (field->GetType() == ftLinkList) {
            const TLinkList& links = AsLinkList(slot);
            if (!links.empty() && links.front().IsParentLink())
                for (const TLink& link : links)
                    children.PushBack(link.GetObject());
        }
    }
}

// The message key from CheckDelete is dropped; without a database deletion is refused.
bool TBrelloquinObject::CanDelete(TObjectList& removed, TObjectList& blocking, int depth, bool& forbidden) const
{
    wxString messageKey;
    return fDatabase && fDatabase->CheckDelete(*GetTarget(), removed, blocking, depth, forbidden, messageKey);
}

// Checks at depth 1 and succeeds only when deletion is possible and not forbidden. Otherwise
// message is the key from CheckDelete, or, when that is empty, the names of the blocking objects,
// each followed by a line break.
bool TBrelloquinObject::CanDeleteWithMessage(wxString& message) const
{
    if (!fDatabase)
        return false;
    TObjectList removed, blocking;
    bool forbidden = false;
    wxString messageKey;
    if (fDatabase->CheckDelete(*GetTarget(), removed, blocking, 1, forbidden, messageKey) && !forbidden)
        return true;
    message = messageKey;
    if (message.empty())
        for (const auto& object : blocking)
            message << object->GetName() << "\n";
    return false;
}

// An empty object counts as already deleted.
bool TBrelloquinObject::Delete() const
{
    if (IsEmpty())
        return true;
    return fDatabase && fDatabase->DeleteObject(*GetTarget());
}

// Move and ChangeOrder fail on an empty object or one without a database; the database does the
// work.
bool TBrelloquinObject::Move(int direction) const
{
    return !IsEmpty() && fDatabase && fDatabase->MoveObject(*this, direction);
}

bool TBrelloquinObject::ChangeOrder(const TBrelloquinObject& other) const
{
    return !IsEmpty() && fDatabase && fDatabase->ChangeOrder(*this, other);
}

void* TBrelloquinObject::GetValue(int fieldId, int type) const
{
    return IsEmpty() ? nullptr : fDataGroup->GetValue(fieldId, type);
}

// The database is marked modified only when the group accepts the value.
bool TBrelloquinObject::SetValue(int fieldId, const void* value, int type, bool notify) const
{
    if (IsEmpty() || !fDataGroup->SetValue(fieldId, value, type, notify))
        return false;
    MarkDatabaseModified();
    return true;
}

void TBrelloquinObject::AllocateObsoleteBlock()
{
    if (fDataGroup)
        fDataGroup->AllocateObsoleteBlock();
}

void TBrelloquinObject::FreeObsoleteBlock()
{
    if (fDataGroup)
        fDataGroup->FreeObsoleteBlock();
}

// An empty object has nothing to record, so the call succeeds.
bool TBrelloquinObject::AddIncomingLink(const TBrelloquinObject& from, int fieldId, bool parentLink) const
{
    return IsEmpty() || fDataGroup->AddIncomingLink(from, fieldId, parentLink);
}

void TBrelloquinObject::AddObserver(TFieldListener* listener, int eventKind) const
{
    if (!IsEmpty())
        fDataGroup->AddObserver(listener, eventKind);
}

void TBrelloquinObject::RemoveObserver(TFieldListener* listener) const
{
    if (!IsEmpty())
        fDataGroup->RemoveObserver(listener);
}

int TBrelloquinObject::EstimateSize(bool shallow) const
{
    return IsEmpty() ? 0 : fDataGroup->EstimateSize(shallow);
}

// Sums the deep size estimates of the objects linked through a link-list field; a missing or empty
// list gives 0.
int TBrelloquinObject::EstimateListSize(int fieldId) const
{
    TObjectList objects;
    GetLinks(fieldId, false, objects);
    int size = 0;
    for (const auto& object : objects)
        size += object->EstimateSize(false);
    return size;
}

// Without a database the output handle is emptied; otherwise the database fills it.
void TBrelloquinObject::CreateSaveGameObject(TBrelloquinObject& object, int tableId) const
{
    if (fDatabase)
        fDatabase->CreateSaveGameObject(object, tableId, *this);
    else
        object.Attach(nullptr);
}

void TBrelloquinObject::GetActiveObject(TBrelloquinObject& object, int tableId) const
{
    if (fDatabase)
        fDatabase->GetActiveObject(object, tableId, *this);
    else
        object.Attach(nullptr);
}

// Empty objects give neutral values: false, -1, -1.0f, or a reference to a value-initialized
// instance for the larger types. Each getter asks the group for the slot with its matching type
// tag.
bool TBrelloquinObject::GetBool(int fieldId) const
{
    return IsEmpty() ? false : AsBool(GetValue(fieldId, ftBool));
}

int TBrelloquinObject::GetInt(int fieldId) const
{
    return IsEmpty() ? -1 : AsInt(GetValue(fieldId, ftInt));
}

float TBrelloquinObject::GetFloat(int fieldId) const
{
    return IsEmpty() ? -1.0f : AsFloat(GetValue(fieldId, ftFloat));
}

const wxString& TBrelloquinObject::GetString(int fieldId) const
{
    return IsEmpty() ? Neutral<wxString>() : AsString(GetValue(fieldId, ftString));
}

const wxFileName& TBrelloquinObject::GetPath(int fieldId) const
{
    return IsEmpty() ? Neutral<wxFileName>() : AsPath(GetValue(fieldId, ftPath));
}

const wxPoint& TBrelloquinObject::GetPoint(int fieldId) const
{
    return IsEmpty() ? Neutral<wxPoint>() : AsPoint(GetValue(fieldId, ftPoint));
}

const wxRect& TBrelloquinObject::GetRect(int fieldId) const
{
    return IsEmpty() ? Neutral<wxRect>() : AsRect(GetValue(fieldId, ftRect));
}

const TSprite& TBrelloquinObject::GetSprite(int fieldId) const
{
    return IsEmpty() ? Neutral<TSprite>() : AsSprite(GetValue(fieldId, ftSprite));
}

namespace {

// Copies the stored list into the caller's list and returns its new length; on an empty object the
// list is left as it was and 0 is returned.
template <typename List>
int CopyList(const TBrelloquinObject& object, List& (*access)(void*), int fieldId, int type, List& list)
{
    if (object.IsEmpty())
        return 0;
    list = access(object.GetValue(fieldId, type));
    return static_cast<int>(list.size());
}

} // namespace

int TBrelloquinObject::GetRects(int fieldId, TRectList& list) const
{
    return CopyList(*this, AsRectList, fieldId, ftRectList, list);
}

int TBrelloquinObject::GetSprites(int fieldId, TSpriteList& list) const
{
    return CopyList(*this, AsSpriteList, fieldId, ftSpriteList, list);
}

int TBrelloquinObject::GetPoints(int fieldId, TPointList& list) const
{
    return CopyList(*this, AsPointList, fieldId, ftPointList, list);
}

int TBrelloquinObject::GetStrings(int fieldId, TStringList& list) const
{
    return CopyList(*this, AsStringList, fieldId, ftStringList, list);
}

int TBrelloquinObject::GetInts(int fieldId, TIntList& list) const
{
    return CopyList(*this, AsIntList, fieldId, ftIntList, list);
}

int TBrelloquinObject::GetPaths(int fieldId, TPathList& list) const
{
    return CopyList(*this, AsPathList, fieldId, ftPathList, list);
}

int TBrelloquinObject::GetFloats(int fieldId, TFloatList& list) const
{
    return CopyList(*this, AsFloatList, fieldId, ftFloatList, list);
}

// The field's declared type picks how the length is read, and a field that is not a list has
// length 0.
int TBrelloquinObject::GetListLength(int fieldId) const
{
    if (IsEmpty())
        return 0;
    const int type = GetFieldType(fieldId);
    return IsListFieldType(type) ? GetFieldListLength(type, GetValue(fieldId, type)) : 0;
}

// Each setter passes the address of its value together with a type tag; SetValue and the group
// read the value through that tag, so tag and value type must match.
bool TBrelloquinObject::SetBool(int fieldId, bool value, bool notify) const
{
    return SetValue(fieldId, &value, ftBool, notify);
}

bool TBrelloquinObject::SetInt(int fieldId, int value, bool notify) const
{
    return SetValue(fieldId, &value, ftInt, notify);
}

bool TBrelloquinObject::SetFloat(int fieldId, float value, bool notify) const
{
    return SetValue(fieldId, &value, ftFloat, notify);
}

bool TBrelloquinObject::SetString(int fieldId, const wxString& value, bool notify) const
{
    return SetValue(fieldId, &value, ftString, notify);
}

bool TBrelloquinObject::SetPath(int fieldId, const wxFileName& value, bool notify) const
{
    return SetValue(fieldId, &value, ftPath, notify);
}

bool TBrelloquinObject::SetRects(int fieldId, const TRectList& value, bool notify) const
{
    return SetValue(fieldId, &value, ftRectList, notify);
}

bool TBrelloquinObject::SetSprites(int fieldId, const TSpriteList& value, bool notify) const
{
    return SetValue(fieldId, &value, ftSpriteList, notify);
}

bool TBrelloquinObject::SetPoints(int fieldId, const TPointList& value, bool notify) const
{
    return SetValue(fieldId, &value, ftPointList, notify);
}

bool TBrelloquinObject::SetStrings(int fieldId, const TStringList& value, bool notify) const
{
    return SetValue(fieldId, &value, ftStringList, notify);
}

bool TBrelloquinObject::SetInts(int fieldId, const TIntList& value, bool notify) const
{
    return SetValue(fieldId, &value, ftIntList, notify);
}

bool TBrelloquinObject::SetPaths(int fieldId, const TPathList& value, bool notify) const
{
    return SetValue(fieldId, &value, ftPathList, notify);
}

bool TBrelloquinObject::SetFloats(int fieldId, const TFloatList& value, bool notify) const
{
    return SetValue(fieldId, &value, ftFloatList, notify);
}

bool TBrelloquinObject::SetPoint(int fieldId, const wxPoint& value, bool notify) const
{
    return SetValue(fieldId, &value, ftPoint, notify);
}

bool TBrelloquinObject::SetRect(int fieldId, const wxRect& value, bool notify) const
{
    return SetValue(fieldId, &value, ftRect, notify);
}

bool TBrelloquinObject::SetSprite(int fieldId, const TSprite& value, bool notify) const
{
    return SetValue(fieldId, &value, ftSprite, notify);
}

// The result refers to the handle inside the stored link and reads whatever the link holds at the
// time; to keep it, copy it, as GetLinkHandle does.
const TBrelloquinObject& TBrelloquinObject::GetLink(int fieldId) const
{
    return IsEmpty() ? EmptyHandle() : AsLink(GetValue(fieldId, ftLink)).GetObject();
}

void TBrelloquinObject::GetLinkHandle(TBrelloquinObject& handle, int fieldId) const
{
    handle.Attach(&GetLink(fieldId));
}

// Null when the group has no link-list slot for the field.
TLinkList* TBrelloquinObject::FindLinkList(int fieldId) const
{
    void* slot = GetValue(fieldId, ftLinkList);
    return slot ? &AsLinkList(slot) : nullptr;
}

// The list is cleared first, so on success it holds exactly the linked objects, in stored order
// unless sorted by order. Returns whether any were found; an empty object returns false and leaves
// the list alone.
bool TBrelloquinObject::GetLinks(int fieldId, bool sortByOrder, TObjectList& objects) const
{
    if (IsEmpty())
        return false;
    objects.Clear();
    if (const TLinkList* links = FindLinkList(fieldId))
        for (const TLink& link : *links)
            objects.PushBack(link.GetObject());
    if (sortByOrder)
        objects.Sort(CompareObjectsByOrder);
    return !objects.Empty();
}

// Unlike GetLinks, returns true for a non-empty object even when no links are found.
bool TBrelloquinObject::GetSortedLinks(int fieldId, TObjectList& objects) const
{
    if (IsEmpty())
        return false;
    objects.Clear();
    fDataGroup->GetSortedLinks(fieldId, objects);
    return true;
}

// Returns the first linked object whose name matches under CompareNames; found is left as it was
// when nothing matches.
bool TBrelloquinObject::FindLinked(const wxString& name, int fieldId, bool ignoreCase,
                                   TBrelloquinObject& found) const
{
    if (IsEmpty())
        return false;
    const TLinkList* links = FindLinkList(fieldId);
    if (!links)
        return false;
    for (const TLink& link : *links) {
        if (CompareNames(link.GetObject().GetName(), name, ignoreCase) == 0) {
            found.Attach(&link.GetObject());
            return true;
        }
    }
    return false;
}

bool TBrelloquinObject::FindLinkedByName(const wxString& name, int fieldId, TBrelloquinObject& found) const
{
    return FindLinked(name, fieldId, false, found);
}

bool TBrelloquinObject::FindLinkedByNameNoCase(const wxString& name, int fieldId, TBrelloquinObject& found) const
{
    return FindLinked(name, fieldId, true, found);
}

// An empty object gives 0, while a missing or empty list gives -1. Example: linked orders 2, 5 and
// 3 give 5.
int TBrelloquinObject::GetMaxOrder(int fieldId) const
{
    if (IsEmpty())
        return 0;
    int maxOrder = -1;
    if (const TLinkList* links = FindLinkList(fieldId))
        for (const TLink& link : *links)
            maxOrder = std::max(maxOrder, link.GetObject().GetOrder());
    return maxOrder;
}

// A single link is compared with operator==, and a link list is scanned for any equal entry;
// fields of other types never count as linking.
bool TBrelloquinObject::HasLinkTo(int fieldId, const TBrelloquinObject& target) const
{
    if (IsEmpty() || target.IsEmpty())
        return false;
    const int type = GetFieldType(fieldId);
    if (type == ftLink)
        return GetLink(fieldId) == target;
    if (type != ftLinkList)
        return false;
    const TLinkList* links = FindLinkList(fieldId);
    return links && std::any_of(links->begin(), links->end(),
                                [&](const TLink& link) { return link.GetObject() == target; });
}

const TLinkList& TBrelloquinObject::GetIncomingLinks() const
{
    return IsEmpty() ? Neutral<TLinkList>() : fDataGroup->GetIncomingLinks();
}

// An empty target clears the field instead. The link goes through AddPlainLink, while AddLink uses
// AddOwnedLink.
bool TBrelloquinObject::SetLink(int fieldId, const TBrelloquinObject& target, bool notify) const
{
    if (IsEmpty())
        return false;
    if (target.IsEmpty())
        return ClearLink(fieldId, notify);
    if (!fDataGroup->AddPlainLink(fieldId, target, notify))
        return false;
    MarkDatabaseModified();
    return true;
}

bool TBrelloquinObject::SetLinkOrClear(int fieldId, const TBrelloquinObject* target, bool notify) const
{
    if (target && !target->IsEmpty())
        return SetLink(fieldId, *target, notify);
    return ClearLink(fieldId, notify);
}

// A null target clears the field, but a non-null empty target is still passed on to AddOwnedLink.
bool TBrelloquinObject::AddLink(int fieldId, const TBrelloquinObject* target, bool notify) const
{
    if (IsEmpty())
        return false;
    if (!target)
        return ClearLink(fieldId, notify);
    if (!fDataGroup->AddOwnedLink(fieldId, *target, notify))
        return false;
    MarkDatabaseModified();
    return true;
}

bool TBrelloquinObject::ClearLink(int fieldId, bool notify) const
{
    if (IsEmpty())
        return false;
    // The current link is copied into a handle of its own first: GetLink's reference points into
    // the stored link that RemoveLink changes, while the copy is registered with the linked
    // object.
    const TBrelloquinObject current(&GetLink(fieldId));
    return RemoveLink(fieldId, current, notify);
}

// Only single-link fields take the any mark.
bool TBrelloquinObject::SetLinkAny(int fieldId, bool notify) const
{
    if (IsEmpty() || GetFieldType(fieldId) != ftLink)
        return false;
    // Clearing the link deletes an owned object, and tells the listeners, who may delete this one.
    const TBrelloquinObject self(this);
    ClearLink(fieldId, notify);
    // The local handle is released along with this object if the clearing deleted it, so this
    // check tells whether the object still exists.
    if (self.IsEmpty())
        return false;
    self.fDataGroup->SetLinkAnyObject(fieldId, notify);
    self.MarkDatabaseModified();
    return true;
}

// An any target has no object and so no incoming link to remove. Any other target must be
// non-empty and give up its incoming link before the value is removed; if it refuses, nothing
// changes.
bool TBrelloquinObject::RemoveLink(int fieldId, const TBrelloquinObject& target, bool notify) const
{
    if (IsEmpty())
        return false;
    if (!target.IsAny()) {
        if (target.IsEmpty())
            return false;
        if (!target.GetDataGroup()->RemoveIncomingLink(*this, fieldId))
            return false;
    }
    // This object may go with what the removal deletes, or with a listener: nothing of it is
    // touched afterwards.
    TBrelloquin* database = fDatabase;
    if (!fDataGroup->RemoveLinkValue(fieldId, target, notify))
        return false;
    if (database)
        database->SetModified(true);
    return true;
}

// Old links are removed and new ones added without notice; if the object still exists afterwards,
// observers get one NotifyObservers call for the field.
bool TBrelloquinObject::SetLinks(int fieldId, const TObjectList& objects, bool notify) const
{
    if (IsEmpty())
        return false;
    // The list is stored whole or not at all: every refusal comes before a link goes.
    for (const auto& object : objects)
        if (!object->IsEmpty() && fDataGroup->RefusesLink(fieldId, *object, false, nullptr))
            return false;
    // Removing the links deletes the objects they own; were this object among what they own, it
    // would go too: from here on it is reached through a handle that sees it go.
    const TBrelloquinObject self(this);
    TObjectList current;
    // The current links are copied out first, since removing them changes the stored list.
    GetSortedLinks(fieldId, current);
    for (const auto& object : current)
        if (!self.IsEmpty())
            self.RemoveLink(fieldId, *object, false);
    for (const auto& object : objects)
        if (!self.IsEmpty() && !object->IsEmpty())
            self.SetLink(fieldId, *object, false);
    if (self.IsEmpty())
        return false;
    self.fDataGroup->NotifyObservers(fieldId, 1, notify, nullptr);
    return true;
}

// Nothing is copied when either object is empty. The name stays as it was unless takeName is set.
void TBrelloquinObject::CopyDataFrom(TCopyContext& context, const TBrelloquinObject& source, bool takeName) const
{
    if (IsEmpty() || source.IsEmpty())
        return;
    const wxString previousName = GetName();
    fDataGroup->CopyDataFrom(context, *source.GetDataGroup());
    const wxString copiedName = GetName();
    // The copy stored the name directly; go through SetName so the table's name index follows.
    fDataGroup->SetName(previousName);
    if (takeName)
        SetName(copiedName);
}

// Set for all objects at once; Release, EmptyHandles and TakeOver read it.
void TBrelloquinObject::SetShuttingDown(bool shuttingDown)
{
    gShuttingDown = shuttingDown;
}

bool TBrelloquinObject::IsShuttingDown()
{
    return gShuttingDown;
}

// An object without a database marks nothing.
void TBrelloquinObject::MarkDatabaseModified() const
{
    if (fDatabase)
        fDatabase->SetModified(true);
}
