// TDataGroup: the data of one real object: its name, one value per field of its table in a
// current and an obsolete value block, the observers of its fields and the links pointing at it.
#pragma once

#include "data/model/FieldValue.h"
#include "data/model/TFieldDefinition.h"
#include "data/model/TLink.h"
#include "data/model/TTableClass.h"
#include "platform/TBlockPool.h"

#include <memory>
#include <optional>
#include <vector>

class TBrelloquin;
class TCopyContext;
class TFieldListener;
class TObjectList;
class TSQLWriter;
class TXMLReader;
class TXMLWriter;

class TDataGroup
{
public:
    // A group with the current value block behind it, in one allocation: an object's group and
    // block are made, touched and freed together.
    static TDataGroup* Create(TBrelloquin* database, TTableClass* tableClass, TBrelloquinObject* owner);
    // The same in memory of GetAllocationSize bytes, aligned for any value, that the caller owns.
    static size_t GetAllocationSize(const TTableClass* tableClass);
    static TDataGroup* CreateAt(void* memory, TBrelloquin* database, TTableClass* tableClass,
                                TBrelloquinObject* owner);
    // Ends a group of Create or CreateAt, and frees the allocation of Create.
    static void Destroy(TDataGroup* group);
    ~TDataGroup();
    TDataGroup(const TDataGroup&) = delete;
    TDataGroup& operator=(const TDataGroup&) = delete;

    void AllocateObsoleteBlock();
    void FreeObsoleteBlock();
    TTableClass* GetTableClass() const { return fTableClass; }
    TBrelloquin* GetDatabase() const { return fDatabase; }
    TBrelloquinObject* GetOwner() const { return fOwner; }
    const wxString& GetName() const { return fName; }
    const TLinkList& GetIncomingLinks() const { return fIncomingLinks; }
    bool IsModified() const { return fModified; }
    // Where the object's table keeps it among the names waiting for its name index; -1 when it
    // does not. Kept with the object so that a rename or removal finds it at once.
    int GetPendingNameSlot() const { return fPendingNameSlot; }
    void SetPendingNameSlot(int slot) { fPendingNameSlot = slot; }

    // Values. The slot of fieldId when its type is type, else null after a warning. Inline: it
    // is the path of every field read.
    void* GetValue(int fieldId, int type) const
    {
        const TFieldDefinition& definition = fTableClass->GetFieldDefinition(fieldId);
        if (definition.GetType() == type && definition.GetOffset() != -1)
            if (void* slot = GetValueSlot(definition))
                return slot;
        WarnNoValue(fieldId, definition.GetType() == type && definition.GetOffset() != -1);
        return nullptr;
    }
    bool SetValue(int fieldId, const void* value, int type, bool notify);
    bool SetName(const wxString& name);
    void ResetValues();
    int EstimateSize(bool shallow) const;

    // Links.
    bool AddOwnedLink(int fieldId, const TBrelloquinObject& target, bool notify);
    bool AddPlainLink(int fieldId, const TBrelloquinObject& target, bool notify);
    bool AddLinkValue(int fieldId, const TBrelloquinObject& target, bool parentLink, bool notify);
    // Whether an owning link from this group's object to target would make an object its own
    // owner (target is that object, or owns it); then it logs the refusal.
    bool RefusesOwnerCycle(int fieldId, const TBrelloquinObject& target) const;
    // Whether this group's link or link-list field holds an owning link to target.
    bool OwnsThrough(int fieldId, const TBrelloquinObject& target) const;
    // The owner that target records, when that owner does own it through the field it records;
    // else null. An owning link made through the link operations records its holder so.
    static const TBrelloquinObject* FindOwner(const TBrelloquinObject& target);
    // Whether an owning link from this group's field to target would give target a second
    // owning link (in this very field, or from its owner elsewhere); then it logs the refusal.
    bool RefusesSecondOwner(int fieldId, const TBrelloquinObject& target,
                            const TBrelloquinObject* leaving = nullptr) const;
    // Whether a link in the field to target would point into another table than the one the
    // field names (a field of no particular table takes any object); then it logs, beginning
    // with caller, the holder, the field, the target and its table, and that the link is outcome.
    bool RefusesWrongTable(const TFieldDefinition& field, const TBrelloquinObject& target, const char* caller,
                           const char* outcome) const;
    // Whether a link in the field to target would be refused, logging why; nothing changes. It is
    // refused when the field is no link field, when target lies outside the field's tables, when
    // the field's single link owns an object that target belongs to (replacing the link would take
    // target with it), and, for an owning link, when target would own itself or have a second owner
    // (besides leaving: the owner that a move takes it from) or is no object of a table (the game
    // object). Every change of a link asks here first.
    bool RefusesLink(int fieldId, const TBrelloquinObject& target, bool parentLink,
                     const TBrelloquinObject* leaving) const;
    // Whether the field would refuse to own a new object of the table (no link field, or a field
    // of other tables), logging it with caller; nothing changes.
    bool RefusesNewObject(int fieldId, int tableId, const char* caller) const;
    bool RemoveLinkValue(int fieldId, const TBrelloquinObject& target, bool notify);
    bool SetLinkAnyObject(int fieldId, bool notify);
    bool GetSortedLinks(int fieldId, TObjectList& objects) const;
    int GetLinkListLength(int fieldId) const;
    bool AddIncomingLink(const TBrelloquinObject& from, int fieldId, bool parentLink);
    // Makes room for count more incoming links (as many as can be kept), so that adding them allocates once.
    void ReserveIncomingLinks(size_t count);
    // Removes the record of from's link in fieldId to this group's object: the first one, or the
    // first owning or plain one when asked (a list may own an object and link it plainly too).
    bool RemoveIncomingLink(const TBrelloquinObject& from, int fieldId, std::optional<bool> parentLink = std::nullopt);
    bool CollectExternalReferrers(TObjectList& referrers) const;
    bool IsReferencedOnlyByChildren() const;

    // Observers.
    void AddObserver(TFieldListener* listener, int eventKind);
    void RemoveObserver(TFieldListener* listener);
    void NotifyObservers(int fieldId, int eventKind, bool notify, const TBrelloquinObject* extra) const;

    // Calls visit(const TLink&) for each link this group holds, field by field in the class's order.
    template <typename TVisit>
    void ForEachLink(TVisit visit) const
    {
        ForEachLinkOf(fTableClass->GetFields(), [&visit](int, const TLink& link) { visit(link); });
    }
    // The same with the field that holds each link: visit(int fieldId, const TLink&).
    template <typename TVisit>
    void ForEachLinkByField(TVisit visit) const
    {
        ForEachLinkOf(fTableClass->GetFields(), visit);
    }
    // The same as ForEachLink for the fields the table class has selected (those a document read
    // or written now holds), in the order of the selection.
    template <typename TVisit>
    void ForEachSelectedLink(TVisit visit) const
    {
        ForEachLinkOf(fTableClass->GetSelectedFields(), [&visit](int, const TLink& link) { visit(link); });
    }
    // The same with the field that holds each link: visit(int fieldId, const TLink&).
    template <typename TVisit>
    void ForEachSelectedLinkByField(TVisit visit) const
    {
        ForEachLinkOf(fTableClass->GetSelectedFields(), visit);
    }

    // Whole-object operations.
    bool WriteXML(TXMLWriter& writer) const;
    bool ReadXML(TXMLReader& reader, int tableId, int databaseInstance);
    bool SetupLinks(TBrelloquin& database);
    // The object's row and the rows of its selected fields.
    bool WriteSQL(TSQLWriter& writer) const;
    // Takes source's values, as the context's kind of copy has it (see TCopyContext::TLinkCopy).
    void CopyDataFrom(TCopyContext& context, const TDataGroup& source);
    void CopyLinkFrom(TCopyContext& context, const TLink& link, int fieldId);

    // Sets this group's and the database's modified flags.
    void MarkModified();

    // The value slot of a field definition of this group's table class, or nullptr.
    void* GetValueSlot(const TFieldDefinition& definition) const
    {
        if (definition.GetOffset() == -1)
            return nullptr;
        std::byte* block = definition.IsObsolete() ? fObsoleteBlock.get() : fCurrentBlock;
        return block ? block + definition.GetOffset() : nullptr;
    }

private:
    TDataGroup(TBrelloquin* database, TTableClass* tableClass, TBrelloquinObject* owner, std::byte* currentBlock);

    // visit(int fieldId, const TLink&) for each link of the fields.
    template <typename TFields, typename TVisit>
    void ForEachLinkOf(const TFields& fields, TVisit&& visit) const
    {
        for (const auto& field : fields) {
            void* slot = GetValueSlot(*field);
            if (!slot)
                continue;
            if (field->GetType() == ftLink)
                visit(field->GetFieldId(), AsLink(slot));
            else if (field->GetType() == ftLinkList)
                for (const TLink& link : AsLinkList(slot))
                    visit(field->GetFieldId(), link);
        }
    }

    // The plain links a list holds before a restore, by what they name.
    class THeldLinks;
    // CopyLinkFrom into a link field, or a list (which keeps its entries that name no object);
    // held, when given, are the list's own links, which stand for the same links of the source.
    void CopyLinkInto(TCopyContext& context, const TLink& link, int fieldId, bool intoList, THeldLinks* held);
    // Puts a copy of link, which names no object of this database, in the field as it is.
    void PutLinkAsItIs(int fieldId, const TLink& link);

    // The warning of a read that found no value: an empty field of the right type, or none.
    void WarnNoValue(int fieldId, bool emptyField) const;

    struct TNotifyGuard;
    struct TObserver
    {
        TFieldListener* listener;
        int eventKind;
    };

    // The slot of a link (16) or link-list (17) field with its type; nullptr, after a warning,
    // for any other field.
    void* FindLinkSlot(int fieldId, int& type) const;
    // RefusesLink for the field's slot of the type.
    bool RefusesLinkIn(void* slot, int type, int fieldId, const TBrelloquinObject& target, bool parentLink,
                       const TBrelloquinObject* leaving) const;
    // The table names of a refusal.
    wxString TableName(int tableId, const TBrelloquinObject* target) const;
    wxString FieldTableNames(const TFieldDefinition& field, const TBrelloquinObject* target) const;

    bool fModified = false;
    // Made by Create: the group owns its allocation.
    bool fOwnAllocation = false;
    int fPendingNameSlot = -1;
    wxString fName;
    std::vector<TObserver> fObservers;
    TTableClass* fTableClass;
    TLinkList fIncomingLinks;
    // Behind this group in its allocation (see Create); null for a class without current fields.
    std::byte* fCurrentBlock;
    TPooledBytes fObsoleteBlock;
    TBrelloquinObject* fOwner;
    TBrelloquin* fDatabase;
    mutable TNotifyGuard* fNotifyGuard = nullptr;
};
