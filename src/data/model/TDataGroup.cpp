// TDataGroup: value blocks, value and link changes with their bookkeeping, observers, copying.
#include "data/model/TDataGroup.h"

#include "data/model/TBrelloquin.h"
#include "data/model/TCopyContext.h"
#include "data/model/TFieldListener.h"
#include "data/model/TObjectList.h"
#include "data/model/TTableClass.h"
#include "data/files/XMLNames.h"

#include <wx/log.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <map>
#include <new>
#include <span>
#include <tuple>
#include <unordered_set>
#include <vector>

namespace {

constexpr size_t kIncomingLinkCap = 1000;

// Whether object is owner or lies in what owner owns through owning links, at any depth.
bool OwnsTransitively(const TBrelloquinObject& owner, const TBrelloquinObject& object)
{
    if (owner.IsEmpty())
        return false;
    const TBrelloquinObject* wanted = object.GetTarget();
    if (owner.GetTarget() == wanted)
        return true;
    // Most objects own nothing (a new one above all): nothing is allocated for them.
    std::vector<const TBrelloquinObject*> pending;
    std::unordered_set<const TBrelloquinObject*> seen;
    const TBrelloquinObject* current = owner.GetTarget();
    while (current) {
        if (current == wanted)
            return true;
        auto visit = [&](const TLink& link) {
            const TBrelloquinObject& child = link.GetObject();
            if (!link.IsParentLink() || child.IsEmpty())
                return;
            if (seen.empty())
                seen.insert(owner.GetTarget());
            if (seen.insert(child.GetTarget()).second)
                pending.push_back(child.GetTarget());
        };
        current->GetDataGroup()->ForEachLink(visit);
        current = nullptr;
        if (!pending.empty()) {
            current = pending.back();
            pending.pop_back();
        }
    }
    return false;
}

TPooledBytes AllocateBlock(int size)
{
    return MakePooledBytes(size > 0 ? static_cast<size_t>(size) : 0);
}

} // namespace

// Marks the notifications running on a group, so a listener that deletes the group
// stops the walk instead of reading freed memory.
struct TDataGroup::TNotifyGuard
{
    bool alive = true;
    TNotifyGuard* outer = nullptr;
};

namespace {

constexpr size_t kBlockOffset = TBlockPool::AlignedForAnyObject(sizeof(TDataGroup));

size_t CurrentBlockSize(const TTableClass* tableClass)
{
    return static_cast<size_t>(std::max(tableClass->GetCurrentBlockSize(), 0));
}

} // namespace

size_t TDataGroup::GetAllocationSize(const TTableClass* tableClass)
{
    const size_t blockSize = CurrentBlockSize(tableClass);
    return blockSize > 0 ? kBlockOffset + blockSize : sizeof(TDataGroup);
}

TDataGroup* TDataGroup::CreateAt(void* memory, TBrelloquin* database, TTableClass* tableClass,
                                 TBrelloquinObject* owner)
{
    const size_t blockSize = CurrentBlockSize(tableClass);
    std::byte* block = nullptr;
    if (blockSize > 0) {
        block = static_cast<std::byte*>(memory) + kBlockOffset;
        std::memset(block, 0, blockSize);
    }
    return ::new (memory) TDataGroup(database, tableClass, owner, block);
}

TDataGroup* TDataGroup::Create(TBrelloquin* database, TTableClass* tableClass, TBrelloquinObject* owner)
{
    std::unique_ptr<void, void (*)(void*)> memory(TBlockPool::Shared().Allocate(GetAllocationSize(tableClass)),
                                                  [](void* p) { TBlockPool::Shared().Free(p); });
    TDataGroup* group = CreateAt(memory.get(), database, tableClass, owner);
    memory.release();
    group->fOwnAllocation = true;
    return group;
}

void TDataGroup::Destroy(TDataGroup* group)
{
    if (!group)
        return;
    const bool ownAllocation = group->fOwnAllocation;
    group->~TDataGroup();
    if (ownAllocation)
        TBlockPool::Shared().Free(group);
}

TDataGroup::TDataGroup(TBrelloquin* database, TTableClass* tableClass, TBrelloquinObject* owner,
                       std::byte* currentBlock)
    : fName(GetDefaultObjectName())
    , fTableClass(tableClass)
    , fCurrentBlock(currentBlock)
    , fObsoleteBlock(AllocateBlock(tableClass->GetObsoleteBlockSize()))
    , fOwner(owner)
    , fDatabase(database)
{
    for (const auto& field : fTableClass->GetFields())
        if (void* slot = GetValueSlot(*field))
            MakeFieldValue(field->GetType(), slot);
}

TDataGroup::~TDataGroup()
{
    for (TNotifyGuard* guard = fNotifyGuard; guard; guard = guard->outer)
        guard->alive = false;
    for (const auto& field : fTableClass->GetFields())
        if (void* slot = GetValueSlot(*field))
            DestroyFieldValue(field->GetType(), slot);
}

void TDataGroup::AllocateObsoleteBlock()
{
    if (fObsoleteBlock)
        return;
    fObsoleteBlock = AllocateBlock(fTableClass->GetObsoleteBlockSize());
    for (const auto& field : fTableClass->GetFields())
        if (field->IsObsolete())
            if (void* slot = GetValueSlot(*field))
                MakeFieldValue(field->GetType(), slot);
}

void TDataGroup::FreeObsoleteBlock()
{
    if (!fObsoleteBlock)
        return;
    for (const auto& field : fTableClass->GetFields())
        if (field->IsObsolete())
            if (void* slot = GetValueSlot(*field))
                DestroyFieldValue(field->GetType(), slot);
    fObsoleteBlock.reset();
}

void TDataGroup::MarkModified()
{
    if (fDatabase)
        fDatabase->SetModified(true);
    fModified = true;
}

void TDataGroup::WarnNoValue(int fieldId, bool emptyField) const
{
    if (emptyField)
        wxLogWarning("TDataGroup::GetValue: empty field");
    else
        wxLogWarning("TDataGroup::GetValue: Cannot find field in object: %s", GetXMLName(fieldId));
}

bool TDataGroup::SetValue(int fieldId, const void* value, int type, bool notify)
{
    if (type == ftLink || type == ftLinkList)
        return false;
    const TFieldDefinition& definition = fTableClass->GetFieldDefinition(fieldId);
    if (definition.GetType() != type)
        return false;
    void* slot = GetValueSlot(definition);
    if (!slot)
        return false;
    if (CompareFieldValues(type, slot, value) != 0) {
        MarkModified();
        AssignFieldValue(type, slot, value);
        NotifyObservers(fieldId, 1, notify, nullptr);
    }
    return true;
}

bool TDataGroup::SetName(const wxString& name)
{
    if (name.Cmp(fName) == 0)
        return false;
    fName = name;
    MarkModified();
    return true;
}

void TDataGroup::ResetValues()
{
    fName = GetDefaultObjectName();
    for (const TFieldDefinition* field : fTableClass->GetSelectedFields())
        if (void* slot = GetValueSlot(*field))
            ClearFieldValue(field->GetType(), slot);
    fObservers.clear();
}

int TDataGroup::EstimateSize(bool shallow) const
{
    int size = 0;
    for (const auto& field : fTableClass->GetFields())
        if (void* slot = GetValueSlot(*field))
            size += EstimateFieldValueSize(field->GetType(), slot, shallow);
    return size;
}

void* TDataGroup::FindLinkSlot(int fieldId, int& type) const
{
    type = fTableClass->GetFieldType(fieldId);
    if (type == ftLink || type == ftLinkList)
        return GetValue(fieldId, type);
    if (type != -1)
        wxLogWarning("TDataGroup: field %s (id: %d) is not a link field", GetXMLName(fieldId), fieldId);
    return nullptr;
}

bool TDataGroup::AddOwnedLink(int fieldId, const TBrelloquinObject& target, bool notify)
{
    return AddLinkValue(fieldId, target, true, notify);
}

bool TDataGroup::AddPlainLink(int fieldId, const TBrelloquinObject& target, bool notify)
{
    return AddLinkValue(fieldId, target, false, notify);
}

bool TDataGroup::RefusesOwnerCycle(int fieldId, const TBrelloquinObject& target) const
{
    if (target.IsEmpty() || target.IsAny())
        return false;
    if (target.GetTarget() == fOwner) {
        wxLogWarning("TDataGroup::AddLinkValue: '%s' (id: %d) cannot own itself; the owning link in field %s is "
                     "refused",
                     fName, fOwner->GetId().fObjectId, GetXMLName(fieldId));
        return true;
    }
    if (!OwnsTransitively(target, *fOwner))
        return false;
    wxLogWarning("TDataGroup::AddLinkValue: '%s' (id: %d) would be its own owner through '%s' (id: %d); the owning "
                 "link in field %s is refused",
                 target.GetName(), target.GetId().fObjectId, fName, fOwner->GetId().fObjectId, GetXMLName(fieldId));
    return true;
}

bool TDataGroup::OwnsThrough(int fieldId, const TBrelloquinObject& target) const
{
    const int type = fTableClass->GetFieldType(fieldId);
    void* slot = type == ftLink || type == ftLinkList ? GetValue(fieldId, type) : nullptr;
    if (!slot)
        return false;
    auto owns = [&target](const TLink& link) { return link.IsParentLink() && link.GetObject() == target; };
    if (type == ftLink)
        return owns(AsLink(slot));
    const TLinkList& links = AsLinkList(slot);
    return std::any_of(links.begin(), links.end(), owns);
}

const TBrelloquinObject* TDataGroup::FindOwner(const TBrelloquinObject& target)
{
    if (target.IsEmpty() || target.IsAny())
        return nullptr;
    const TBrelloquinObject* owner = target.GetParentObject();
    return owner && owner->GetDataGroup()->OwnsThrough(target.GetParentFieldId(), target) ? owner : nullptr;
}

bool TDataGroup::RefusesSecondOwner(int fieldId, const TBrelloquinObject& target,
                                    const TBrelloquinObject* leaving) const
{
    const TBrelloquinObject* owner = FindOwner(target);
    if (!owner || (leaving && owner == leaving->GetTarget()))
        return false;
    if (owner == fOwner && target.GetParentFieldId() == fieldId)
        wxLogWarning("TDataGroup::AddLinkValue: '%s' (id: %d) is in field %s of '%s' (id: %d) already; a second "
                     "owning link to it is refused",
                     target.GetName(), target.GetId().fObjectId, GetXMLName(fieldId), fName,
                     fOwner->GetId().fObjectId);
    else
        wxLogWarning("TDataGroup::AddLinkValue: '%s' (id: %d) is owned by '%s' (id: %d) already; the owning link "
                     "in field %s of '%s' (id: %d) is refused",
                     target.GetName(), target.GetId().fObjectId, owner->GetName(), owner->GetId().fObjectId,
                     GetXMLName(fieldId), fName, fOwner->GetId().fObjectId);
    return true;
}

wxString TDataGroup::TableName(int tableId, const TBrelloquinObject* target) const
{
    const TBrelloquin* database = fDatabase ? fDatabase : (target ? target->GetDatabase() : nullptr);
    return database ? database->GetTablePluralName(tableId, false) : wxString::Format("%d", tableId);
}

wxString TDataGroup::FieldTableNames(const TFieldDefinition& field, const TBrelloquinObject* target) const
{
    wxString names = TableName(field.GetLinkTableId(), target);
    if (field.GetOtherLinkTableId() >= 0)
        names += " or " + TableName(field.GetOtherLinkTableId(), target);
    return names;
}

bool TDataGroup::RefusesWrongTable(const TFieldDefinition& field, const TBrelloquinObject& target, const char* caller,
                                   const char* outcome) const
{
    if (target.IsEmpty() || target.IsAny())
        return false;
    // The table of the target's data, which code following the link takes for one of the field's tables.
    const int found = target.GetObjectClass()->GetTableId();
    if (field.TakesLinkInto(found))
        return false;
    wxLogWarning("%s: the link in field %s of '%s' (id: %d) to '%s' (id: %d) of table %s points outside table %s; "
                 "it is %s",
                 caller, GetXMLName(field.GetFieldId()), fName, fOwner->GetId().fObjectId, target.GetName(),
                 target.GetId().fObjectId, TableName(found, &target), FieldTableNames(field, &target), outcome);
    return true;
}

bool TDataGroup::RefusesNewObject(int fieldId, int tableId, const char* caller) const
{
    int type = -1;
    if (!FindLinkSlot(fieldId, type)) {
        if (type == -1)
            wxLogWarning("%s: '%s' (id: %d) has no link field %d to own a new object; none is made", caller, fName,
                         fOwner->GetId().fObjectId, fieldId);
        return true;
    }
    const TFieldDefinition& field = fTableClass->GetFieldDefinition(fieldId);
    if (field.TakesLinkInto(tableId))
        return false;
    wxLogWarning("%s: field %s of '%s' (id: %d) takes objects of table %s, not of table %s; no object is made",
                 caller, GetXMLName(fieldId), fName, fOwner->GetId().fObjectId, FieldTableNames(field, nullptr),
                 TableName(tableId, nullptr));
    return true;
}

bool TDataGroup::RefusesLink(int fieldId, const TBrelloquinObject& target, bool parentLink,
                             const TBrelloquinObject* leaving) const
{
    int type = -1;
    void* slot = FindLinkSlot(fieldId, type);
    if (!slot && type == -1)
        wxLogWarning("TDataGroup: '%s' (id: %d) has no field %d to link '%s' (id: %d) in; the link is refused",
                     fName, fOwner->GetId().fObjectId, fieldId, target.GetName(), target.GetId().fObjectId);
    return !slot || RefusesLinkIn(slot, type, fieldId, target, parentLink, leaving);
}

bool TDataGroup::RefusesLinkIn(void* slot, int type, int fieldId, const TBrelloquinObject& target, bool parentLink,
                               const TBrelloquinObject* leaving) const
{
    if (RefusesWrongTable(fTableClass->GetFieldDefinition(fieldId), target, "TDataGroup::AddLinkValue", "refused"))
        return true;
    if (parentLink && RefusesOwnerCycle(fieldId, target))
        return true;
    // The game object owns the tables' objects and is owned by none: deleting an owner of it would
    // leave it a record of a deleted owner.
    if (parentLink && !target.IsEmpty() && !target.IsAny() && target.GetId().fTableId == -1) {
        wxLogWarning("TDataGroup::AddLinkValue: '%s' (id: %d) is no object of a table and has no owner; the owning "
                     "link in field %s of '%s' (id: %d) is refused",
                     target.GetName(), target.GetId().fObjectId, GetXMLName(fieldId), fName,
                     fOwner->GetId().fObjectId);
        return true;
    }
    if (type == ftLink) {
        const TLink& current = AsLink(slot);
        const TBrelloquinObject& previous = current.GetObject();
        if (current.IsParentLink() && !target.IsEmpty() && !target.IsAny() && !(previous == target) &&
            OwnsTransitively(previous, target)) {
            wxLogWarning("TDataGroup::AddLinkValue: '%s' (id: %d) belongs to the object the link owns and would "
                         "go with it; the link is left as it is",
                         target.GetName(), target.GetId().fObjectId);
            return true;
        }
    }
    return parentLink && RefusesSecondOwner(fieldId, target, leaving);
}

bool TDataGroup::AddLinkValue(int fieldId, const TBrelloquinObject& target, bool parentLink, bool notify)
{
    int type = -1;
    void* slot = FindLinkSlot(fieldId, type);
    if (!slot)
        return false;
    const TLink link(target, fieldId, parentLink);
    if (type == ftLink) {
        const TLink& current = AsLink(slot);
        if (current == link)
            return true;
        // The object the link owns stays owned when it is linked again: a plain link would leave it
        // without owner.
        if (current.IsParentLink() && !current.GetObject().IsEmpty() && current.GetObject() == target)
            return true;
    }
    // Every refusal comes before anything changes.
    if (RefusesLinkIn(slot, type, fieldId, target, parentLink, nullptr))
        return false;
    if (type == ftLinkList) {
        MarkModified();
        AsLinkList(slot).push_back(link);
        if (!target.IsEmpty()) {
            target.GetDataGroup()->AddIncomingLink(*fOwner, fieldId, parentLink);
            if (parentLink)
                target.RecordParent(*fOwner, fieldId);
        }
        return true;
    }

    TLink& current = AsLink(slot);
    const TBrelloquinObject previous(&current.GetObject());
    // From here on the target is reached through a handle, which sees it go: the caller may have
    // passed the object itself, and the old owned object's deletion and the listeners run first.
    const TBrelloquinObject held(&target);
    const bool hasTarget = !held.IsEmpty();
    if (current.IsParentLink()) {
        // The removal deletes the old object and tells the listeners, who may delete this one.
        const TBrelloquinObject self(fOwner);
        RemoveLinkValue(fieldId, previous, notify);
        if (self.IsEmpty())
            return false;
        if (hasTarget && held.IsEmpty()) {
            wxLogWarning("TDataGroup::AddLinkValue: the object to link went while the link changed; the field %s "
                         "stays empty",
                         GetXMLName(fieldId));
            return false;
        }
    } else if (!previous.IsEmpty()) {
        previous.GetDataGroup()->RemoveIncomingLink(*fOwner, fieldId);
    }
    current = link;
    if (fDatabase)
        fDatabase->SetModified(true);
    if (!held.IsEmpty()) {
        held.GetDataGroup()->AddIncomingLink(*fOwner, fieldId, parentLink);
        if (parentLink)
            held.RecordParent(*fOwner, fieldId);
    }
    NotifyObservers(fieldId, 1, notify, &previous);
    fModified = true;
    return true;
}

bool TDataGroup::RemoveLinkValue(int fieldId, const TBrelloquinObject& target, bool notify)
{
    int type = -1;
    void* slot = FindLinkSlot(fieldId, type);
    if (!slot)
        return false;
    MarkModified();
    // A listener told of the change may delete this group: what the deletion below needs is taken first.
    TBrelloquin* database = fDatabase;
    TBrelloquinObject owned;
    if (type == ftLink) {
        TLink& link = AsLink(slot);
        const TBrelloquinObject previous(&link.GetObject());
        if (link.IsParentLink())
            owned = previous;
        link.Clear();
        NotifyObservers(fieldId, 1, notify, &previous);
    } else {
        TLinkList& links = AsLinkList(slot);
        std::vector<size_t> positions;
        links.FindLinksTo(target, positions);
        // Last first: the positions before a removed link stay as they were.
        for (auto position = positions.rbegin(); position != positions.rend(); ++position) {
            const auto link = links.begin() + static_cast<std::ptrdiff_t>(*position);
            if (link->IsParentLink())
                owned = link->GetObject();
            links.erase(link);
        }
    }
    if (!owned.IsEmpty() && database)
        database->DeleteChildren(owned);
    return true;
}

bool TDataGroup::SetLinkAnyObject(int fieldId, bool notify)
{
    void* slot = GetValue(fieldId, ftLink);
    if (!slot)
        return false;
    TLink& link = AsLink(slot);
    const TLink any = TLink::AnyObject();
    if (link != any) {
        const TBrelloquinObject previous(&link.GetObject());
        link = any;
        NotifyObservers(fieldId, 1, notify, &previous);
        MarkModified();
    }
    return true;
}

bool TDataGroup::GetSortedLinks(int fieldId, TObjectList& objects) const
{
    objects.Clear();
    if (void* slot = GetValue(fieldId, ftLinkList))
        for (const TLink& link : AsLinkList(slot))
            objects.PushBack(link.GetObject());
    objects.Sort(CompareObjectsByOrder);
    return true;
}

int TDataGroup::GetLinkListLength(int fieldId) const
{
    void* slot = GetValue(fieldId, ftLinkList);
    return slot ? static_cast<int>(AsLinkList(slot).size()) : 0;
}

bool TDataGroup::AddIncomingLink(const TBrelloquinObject& from, int fieldId, bool parentLink)
{
    if (fIncomingLinks.size() > kIncomingLinkCap || TBrelloquin::IncomingLinksDisabled())
        return true;
    // Made in place and taken back when it repeats one: a link copied registers its handle anew.
    fIncomingLinks.emplace_back(from, fieldId, parentLink);
    const TLink& record = fIncomingLinks.back();
    // Records of stored ids (made by the clipboard) differ by their ids: empty handles compare equal.
    const bool duplicate = std::any_of(fIncomingLinks.begin(), fIncomingLinks.end() - 1, [&](const TLink& link) {
        // Links of other fields or kinds differ without looking at their objects (any links aside).
        if (!link.IsAny() && !record.IsAny() &&
            (link.GetFieldId() != record.GetFieldId() || link.IsParentLink() != record.IsParentLink()))
            return false;
        return link == record && link.GetUnresolvedId() == record.GetUnresolvedId();
    });
    if (duplicate)
        fIncomingLinks.pop_back();
    return !duplicate;
}

void TDataGroup::ReserveIncomingLinks(size_t count)
{
    if (TBrelloquin::IncomingLinksDisabled())
        return;
    // A list past the cap takes no more links.
    fIncomingLinks.reserve(std::min(fIncomingLinks.size() + count, kIncomingLinkCap + 1));
}

bool TDataGroup::RemoveIncomingLink(const TBrelloquinObject& from, int fieldId, std::optional<bool> parentLink)
{
    if (fIncomingLinks.size() > kIncomingLinkCap || TBrelloquin::IncomingLinksDisabled())
        return true;
    auto found = std::find_if(fIncomingLinks.begin(), fIncomingLinks.end(), [&](const TLink& link) {
        return link.GetObject() == from && link.GetFieldId() == fieldId &&
               (!parentLink || link.IsParentLink() == *parentLink);
    });
    if (found == fIncomingLinks.end())
        return false;
    fIncomingLinks.erase(found);
    return true;
}

bool TDataGroup::CollectExternalReferrers(TObjectList& referrers) const
{
    referrers.Clear();
    for (const TLink& link : fIncomingLinks) {
        const TBrelloquinObject& source = link.GetObject();
        if (source.GetId().fObjectId < 0)
            continue;
        TBrelloquinObject parent;
        source.GetParent(parent);
        if (!(parent.GetId() == fOwner->GetId()))
            referrers.PushBack(source);
    }
    return !referrers.Empty();
}

bool TDataGroup::IsReferencedOnlyByChildren() const
{
    TObjectList referrers;
    return !CollectExternalReferrers(referrers);
}

void TDataGroup::AddObserver(TFieldListener* listener, int eventKind)
{
    RemoveObserver(listener);
    fObservers.push_back({listener, eventKind});
}

void TDataGroup::RemoveObserver(TFieldListener* listener)
{
    auto found = std::find_if(fObservers.begin(), fObservers.end(),
                              [&](const TObserver& observer) { return observer.listener == listener; });
    if (found != fObservers.end())
        fObservers.erase(found);
}

void TDataGroup::NotifyObservers(int fieldId, int eventKind, bool notify, const TBrelloquinObject* extra) const
{
    if (!notify || fObservers.empty())
        return;
    // Walk a snapshot: a listener may remove itself or others (or delete the object) meanwhile.
    // A few observers are copied on the stack: every field write of a running action, a
    // character or an interface notifies, and allocating the copy was most of its cost.
    constexpr size_t kStackObservers = 4;
    std::array<TObserver, kStackObservers> onStack;
    std::vector<TObserver> onHeap;
    std::span<const TObserver> snapshot;
    if (fObservers.size() <= kStackObservers) {
        std::copy(fObservers.begin(), fObservers.end(), onStack.begin());
        snapshot = std::span<const TObserver>(onStack.data(), fObservers.size());
    } else {
        onHeap = fObservers;
        snapshot = onHeap;
    }
    TNotifyGuard guard;
    guard.outer = fNotifyGuard;
    fNotifyGuard = &guard;
    for (const TObserver& observer : snapshot) {
        if (observer.eventKind != eventKind)
            continue;
        const bool registered = std::any_of(fObservers.begin(), fObservers.end(), [&](const TObserver& current) {
            return current.listener == observer.listener && current.eventKind == eventKind;
        });
        if (!registered)
            continue;
        observer.listener->OnFieldChanged(eventKind, fieldId, extra);
        if (!guard.alive)
            return;
    }
    fNotifyGuard = guard.outer;
}

// What a link names, as a restore matches the links of a list: the ids of its object (a link
// resolved and one that keeps the ids alike, as the game object's link does after a read), or
// whether it means any object, the ids it keeps and whether it is marked owning.
class TDataGroup::THeldLinks
{
public:
    void Add(const TLink& link) { ++fCounts[KeyOf(link)]; }
    // Whether the list held a link that names what link names (or a plain link to object would):
    // that one is then spent.
    bool Take(const TLink& link) { return Take(KeyOf(link)); }
    bool Take(const TBrelloquinObject& object)
    {
        return Take(KeyOf(object, object.IsAny(), object.GetUnresolvedId(), false));
    }

private:
    using TKey = std::tuple<bool, int, int, bool>;
    static TKey KeyOf(const TLink& link)
    {
        return KeyOf(link.GetObject(), link.IsAny(), link.GetUnresolvedId(), link.IsParentLink());
    }
    static TKey KeyOf(const TBrelloquinObject& object, bool any, const TObjectId& stored, bool owning)
    {
        if (!any && !object.IsEmpty())
            return {false, object.GetId().fTableId, object.GetId().fObjectId, false};
        return {any, stored.fTableId, stored.fObjectId, owning};
    }
    bool Take(const TKey& key)
    {
        const auto found = fCounts.find(key);
        if (found == fCounts.end() || found->second == 0)
            return false;
        --found->second;
        return true;
    }

    std::map<TKey, int> fCounts;
};

void TDataGroup::CopyDataFrom(TCopyContext& context, const TDataGroup& source)
{
    // The values are taken at the places of this group's fields, which another table's data does
    // not have.
    if (source.fTableClass != fTableClass) {
        wxLogWarning("TDataGroup::CopyDataFrom: '%s' (id: %d) of table %d cannot take the data of '%s' (id: %d) of "
                     "table %d",
                     fName, fOwner->GetId().fObjectId, fTableClass->GetTableId(), source.fName,
                     source.fOwner->GetId().fObjectId, source.fTableClass->GetTableId());
        return;
    }
    const TCopyContext::TLinkCopy mode = context.GetLinkCopy();
    fName = source.fName;
    for (const auto& field : fTableClass->GetFields()) {
        void* slot = GetValueSlot(*field);
        void* sourceSlot = source.GetValueSlot(*field);
        if (!slot || !sourceSlot)
            continue;
        const int type = field->GetType();
        if (type == ftLink) {
            CopyLinkFrom(context, AsLink(sourceSlot), field->GetFieldId());
        } else if (type == ftLinkList) {
            TLinkList& own = AsLinkList(slot);
            // A link that owns an object stays: the source's owned objects are copied into the
            // list, or found there again.
            auto ownsAnObject = [&](const TLink& link) {
                return link.IsParentLink() &&
                       (mode == TCopyContext::TLinkCopy::kFresh || (!link.IsAny() && !link.GetObject().IsEmpty()));
            };
            // A restore keeps the list's plain links, each standing for a link of the backup to
            // the same: a restore in place adds no second link, and drops none it cannot give back.
            THeldLinks held;
            const bool restore = mode == TCopyContext::TLinkCopy::kRestore;
            if (restore) {
                for (const TLink& link : own)
                    if (!ownsAnObject(link))
                        held.Add(link);
            } else {
                // Another copy takes the source's links in place of the list's plain ones.
                for (size_t index = own.size(); index-- > 0;) {
                    if (ownsAnObject(own[index]))
                        continue;
                    const TBrelloquinObject target(&own[index].GetObject());
                    own.erase(own.begin() + static_cast<std::ptrdiff_t>(index));
                    if (!target.IsEmpty() && !target.IsAny())
                        target.GetDataGroup()->RemoveIncomingLink(*fOwner, field->GetFieldId(), false);
                }
            }
            TLinkList& links = AsLinkList(sourceSlot);
            std::sort(links.begin(), links.end(), TLink::CompareByOrder);
            for (const TLink& link : links)
                CopyLinkInto(context, link, field->GetFieldId(), true, restore ? &held : nullptr);
        } else if (type != ftNoType) {
            AssignFieldValue(type, slot, GetFieldValueAddress(type, sourceSlot));
        }
    }
    MarkModified();
}

void TDataGroup::CopyLinkFrom(TCopyContext& context, const TLink& link, int fieldId)
{
    CopyLinkInto(context, link, fieldId, false, nullptr);
}

void TDataGroup::PutLinkAsItIs(int fieldId, const TLink& link)
{
    int type = -1;
    void* slot = FindLinkSlot(fieldId, type);
    if (!slot)
        return;
    if (type == ftLinkList) {
        MarkModified();
        AsLinkList(slot).push_back(link);
        return;
    }
    // The field's link goes as any link replaced goes (what it owns with it); no object records
    // the new one.
    if (AddPlainLink(fieldId, TBrelloquinObject(), false))
        AsLink(slot) = link;
}

void TDataGroup::CopyLinkInto(TCopyContext& context, const TLink& link, int fieldId, bool intoList, THeldLinks* held)
{
    const TCopyContext::TLinkCopy mode = context.GetLinkCopy();
    const bool asItIs = mode != TCopyContext::TLinkCopy::kFresh;
    auto put = [&](const TBrelloquinObject& object) {
        if (!held || !held->Take(object))
            AddPlainLink(fieldId, object, false);
    };
    auto putAsItIs = [&] {
        if (!held || !held->Take(link))
            PutLinkAsItIs(fieldId, link);
    };
    const TBrelloquinObject& object = link.GetObject();
    if (object.IsAny()) {
        if (asItIs)
            putAsItIs();
        else
            put(TLink::GetAnyObjectMarker());
        return;
    }
    if (object.IsEmpty()) {
        const TObjectId& stored = link.GetUnresolvedId();
        if (stored.fObjectId == -1) {
            // An entry of a list that names nothing holds a place all the same (a slot of an
            // inventory, a numbered choice); an empty link field has nothing to give.
            if (asItIs && (intoList || stored.fTableId != -1))
                putAsItIs();
            return;
        }
        if (asItIs) {
            // A backup keeps the ids as they are: they name objects of the game it was taken of.
            // The ids of no table name the game object, which a read leaves unresolved too.
            if (mode == TCopyContext::TLinkCopy::kBackup || stored.fTableId == -1) {
                putAsItIs();
                return;
            }
            // A restore leaves them as they are where the list holds them still.
            if (held && held->Take(link))
                return;
        }
        TBrelloquinObject found;
        if (fDatabase)
            fDatabase->GetObject(TObjectId(stored.fObjectId, -1, stored.fTableId, -1), found, true);
        put(found);
        return;
    }
    if (link.IsParentLink()) {
        context.CopyOwnedChild(object, *fOwner, fieldId);
        return;
    }
    if (context.IsInsideCopyRoot(object)) {
        // Restored in place, the object of the copied one's id is its copy: the list may link it.
        if (held && held->Take(object))
            return;
        context.DeferLink(object, *fOwner, fieldId);
        return;
    }
    if (object.GetDatabase() == fDatabase) {
        put(object);
        return;
    }
    TBrelloquinObject found;
    if (fDatabase && fDatabase->GetObject(object.GetId(), found, false)) {
        put(found);
        return;
    }
    TBrelloquinObject gameObject;
    if (fDatabase)
        fDatabase->GetGameObject(gameObject);
    if (gameObject.GetName() == "CLIPBOARDGAME#")
        put(TBrelloquinObject(object.GetId()));
    else
        put(TBrelloquinObject());
}
