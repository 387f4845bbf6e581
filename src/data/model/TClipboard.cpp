// TClipboard: copy passes over object trees, the copy map and the deferred links, the moves
// across databases, and the text form of the clipboard.
#include "data/model/TClipboard.h"

#include "data/model/FieldRegistry.h"
#include "data/model/TBrelloquin.h"
#include "data/model/TDataGroup.h"
#include "data/model/TTableClass.h"
#include "data/files/TXMLReader.h"
#include "data/files/XMLNames.h"

#include <wx/log.h>

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// Name given to the clipboard database's game object while a copy is being built. Copy later
// renames it to the decimal table id of the first held object, which HoldsTable and NamedTable
// read.
const char* const kCopyingName = "CLIPBOARDGAME#";
const char* const kRootName = "Clipboard#";
// Marks where the database text ends and the object list begins in the text form. FromString
// splits the text at its first occurrence.
const char* const kObjectElement = "<ClipboardObject";
// Owners never nest this deep in a sound game; a deeper walk is an owner cycle.
constexpr int kMaxOwnerDepth = 100000;

// The database of the real object a handle reaches, or null when the handle is empty. Every
// cross-database decision below compares these pointers.
TBrelloquin* DatabaseOf(const TBrelloquinObject& object)
{
    return object.IsEmpty() ? nullptr : object.GetTarget()->GetDatabase();
}

// The object of database an identifier names: the game object for table -1.
bool LookUp(const TBrelloquin& database, const TObjectId& id, TBrelloquinObject& object)
{
    // Table -1 stands for the game object. It matches only if its object id equals the requested
    // one, so a request for another id of table -1 finds nothing.
    if (id.fTableId == -1) {
        database.GetGameObject(object);
        return !object.IsEmpty() && object.GetId().fObjectId == id.fObjectId;
    }
    return database.GetObject(id, object, false);
}

} // namespace

TClipboard::TClipboard(TTableClass* rootClass, TRegisterRootFields registerRootFields)
    : fRootClass(rootClass), fRegisterRootFields(registerRootFields)
{
}

TClipboard::~TClipboard()
{
    Clear();
}

// The registry entry for XN_ClipboardObjects counts as registered only if it points into the root
// class's own field list at a field with that id. Otherwise the callback registers the root fields
// for the database's current version, or for -1 when there is no database. Every method that
// touches the root's link list calls this first.
void TClipboard::EnsureRootFields() const
{
    const TFieldRegistryEntry* entry = FindFieldRegistryEntry(XN_ClipboardObjects);
    const auto& fields = fRootClass->GetFields();
    const bool registered = entry && entry->registered && entry->tableId == fRootClass->GetTableId() &&
                            entry->index >= 0 && entry->index < static_cast<int>(fields.size()) &&
                            fields[entry->index]->GetFieldId() == XN_ClipboardObjects;
    if (!registered && fRegisterRootFields) {
        const int version = fDatabase ? fDatabase->GetCurrentVersion() : -1;
        fRegisterRootFields(version, version);
    }
}

void TClipboard::NameGameObject(const wxString& name) const
{
    TBrelloquinObject game;
    fDatabase->GetGameObject(game);
    game.SetName(name);
}

void TClipboard::Init(TBrelloquin* database, bool ownsDatabase)
{
    // Clear runs first so that a database previously owned is deleted before the new one is taken.
    Clear();
    fInCopyPass = false;
    fRestrictRemapping = false;
    fDatabase = database;
    fOwnsDatabase = ownsDatabase;
    if (!fDatabase)
        return;
    EnsureRootFields();
    fDatabase->ClearAll();
    NameGameObject(kCopyingName);
    // Builds the root as a real object with its own data group, with id 1, order 1 and table -1,
    // outside every table. It holds the clipboard's objects through XN_ClipboardObjects.
    fRootObject = std::make_unique<TBrelloquinObject>(1, 1, -1, 0, fDatabase, fRootClass);
    fRootObject->SetName(kRootName);
}

void TClipboard::Clear()
{
    DropCopyMap();
    fDeferredDeletions.Clear();
    fCopyStack.clear();
    // The owned copies are deleted and the root's values reset while the database still exists.
    if (fRootObject && fDatabase) {
        EnsureRootFields();
        // The root is in no table: its owned copies go, the root itself stays for the reset.
        fDatabase->DeleteChildren(*fRootObject);
        fRootClass->SelectFields(false, false, false);
        fRootObject->GetDataGroup()->ResetValues();
    }
    // A database that is only borrowed keeps its contents; only an owned one is emptied and
    // deleted.
    if (fOwnsDatabase && fDatabase)
        fDatabase->ClearAll();
    // The root is released before its database is deleted.
    fRootObject.reset();
    if (fOwnsDatabase) {
        delete fDatabase;
        fDatabase = nullptr;
    }
    fOwnsDatabase = false;
}

void TClipboard::DropCopyMap()
{
    fEntries.clear();
    fDeferredLinks.clear();
}

// Starts a copy pass. The copy map, the deferred links and the deferred deletions all start empty,
// and reuse decides, for the whole pass, whether copies may take an existing object of the
// source's id.
void TClipboard::BeginCopy(const TBrelloquinObject& copyRoot, bool reuse)
{
    fReuseExisting = reuse;
    fCopyRoot = copyRoot;
    DropCopyMap();
    fDeferredDeletions.Clear();
    fInCopyPass = true;
}

void TClipboard::BeginCopyWithoutRoot(bool reuse)
{
    BeginCopy(TBrelloquinObject(), reuse);
}

void TClipboard::EndCopy()
{
    // Links from copies to other copies are set first. Then incoming links remembered by id are
    // remapped for each copy made in the pass. Deferred deletions run last, because RemapLinks
    // still reads the incoming links of the source objects they remove.
    ResolveDeferredLinks();
    // Remapping may add entries of its own; walk the ones made by the pass.
    const size_t count = fEntries.size();
    for (size_t i = 0; i < count; ++i) {
        const TBrelloquinObject source(fEntries[i]->source), copy(fEntries[i]->copy);
        RemapLinks(source, copy);
    }
    DropCopyMap();
    fReuseExisting = false;
    fCopyRoot.Attach(nullptr);
    // A handle emptied since it was queued has no database and is skipped.
    for (const auto& doomed : fDeferredDeletions)
        if (TBrelloquin* database = DatabaseOf(*doomed))
            database->DeleteObject(*doomed);
    fDeferredDeletions.Clear();
    fInCopyPass = false;
    fRestrictRemapping = false;
}

// Answers the first entry for source that holds a real copy; placeholders, whose copy is empty,
// never match.
const TBrelloquinObject* TClipboard::FindCopy(const TBrelloquinObject& source) const
{
    if (source.IsEmpty())
        return nullptr;
    for (const auto& entry : fEntries)
        if (!entry->copy.IsEmpty() && entry->source == source)
            return &entry->copy;
    return nullptr;
}

void TClipboard::ResolveDeferredLinks()
{
    for (const auto& deferred : fDeferredLinks) {
        if (deferred->holder.IsEmpty())
            continue;
        // A link whose target was never copied stays unset on the holder.
        if (const TBrelloquinObject* copy = FindCopy(deferred->target)) {
            const TBrelloquinObject target(*copy);
            deferred->holder.SetLink(deferred->fieldId, target, true);
        }
    }
    fDeferredLinks.clear();
}

void TClipboard::DeepCopy(TBrelloquinObject& copy, const TBrelloquinObject& source,
                          const TBrelloquinObject& targetParent, int fieldId, bool standalone, bool reuse)
{
    TBrelloquinObject result;
    TBrelloquin* database = DatabaseOf(targetParent);
    if (source.IsEmpty() || !database) {
        copy.Attach(nullptr);
        return;
    }
    // The stack holds the real objects being copied at each nesting level. Meeting source again
    // means it owns itself through some chain, and the cycle is cut here with an empty result.
    if (std::find(fCopyStack.begin(), fCopyStack.end(), source.GetTarget()) != fCopyStack.end()) {
        wxLogWarning("TClipboard::DeepCopy: '%s' (id: %d) owns itself; it is not copied again", source.GetName(),
                     source.GetId().fObjectId);
        copy.Attach(nullptr);
        return;
    }
    if (standalone)
        BeginCopy(source, reuse);
    // An object of that id that another holder owns stays there: the copy is an object of its own
    // with a new id, not a second owning link to it.
    bool reuseHere = fReuseExisting;
    TBrelloquinObject existing;
    if (reuseHere && database->GetObject(source.GetId(), existing, false)) {
        const TBrelloquinObject* owner = TDataGroup::FindOwner(existing);
        // For example, an existing object owned by targetParent through fieldId is reused, while
        // one owned by targetParent through another field, or by any other object, is not reused
        // and the copy gets a new id.
        reuseHere = !owner || (owner == targetParent.GetTarget() && existing.GetParentFieldId() == fieldId);
    }
    database->CreateObjectWithId(result, source.GetId().fTableId, targetParent, fieldId, source.GetId(),
                                 reuseHere, false);
    TTable* table = nullptr;
    if (result.IsEmpty()) {
        // A field that refuses the copy has said so.
        if (!database->GetTable(source.GetId().fTableId, table))
            wxLogError("TClipboard::DeepCopy: the target database has no table %d for '%s'",
                       source.GetId().fTableId, source.GetName());
    } else {
        // This clipboard is the copy context for CopyDataFrom. The push and pop around it let
        // nested copies see source on the stack.
        fCopyStack.push_back(source.GetTarget());
        result.CopyDataFrom(*this, source, true);
        fCopyStack.pop_back();
        RecordCopy(source, result);
    }
    if (standalone)
        EndCopy();
    // Assigned after EndCopy, so the caller gets the copy even though the pass's map has been
    // dropped.
    copy = result;
}

void TClipboard::CopyOwnedChild(const TBrelloquinObject& child, const TBrelloquinObject& newParent, int fieldId)
{
    TBrelloquinObject copy;
    DeepCopy(copy, child, newParent, fieldId, false, fReuseExisting);
}

// GetCopyOf is called only for its side effect: when target has no copy yet, it adds a placeholder
// entry, which IsInsideCopyRoot then treats as part of the copied set. The link itself is set in
// ResolveDeferredLinks.
void TClipboard::DeferLink(const TBrelloquinObject& target, const TBrelloquinObject& holder, int fieldId)
{
    TBrelloquinObject copy;
    GetCopyOf(copy, target);
    fDeferredLinks.push_back(std::make_unique<TDeferredLink>(TDeferredLink{target, holder, fieldId}));
}

void TClipboard::RecordCopy(const TBrelloquinObject& source, const TBrelloquinObject& copy)
{
    // Fills in any placeholders for source, then still appends an entry of its own. EndCopy's
    // remapping therefore runs for every recorded entry, placeholders included.
    for (const auto& entry : fEntries)
        if (entry->copy.GetId().IsNull() && entry->source == source)
            entry->copy = copy;
    fEntries.push_back(std::make_unique<TCopyEntry>(TCopyEntry{source, copy}));
}

void TClipboard::AddPlaceholder(const TBrelloquinObject& object)
{
    fEntries.push_back(std::make_unique<TCopyEntry>(TCopyEntry{object, TBrelloquinObject()}));
}

void TClipboard::GetCopyOf(TBrelloquinObject& copy, const TBrelloquinObject& object)
{
    if (const TBrelloquinObject* found = FindCopy(object)) {
        copy = *found;
        return;
    }
    AddPlaceholder(object);
    copy.Attach(nullptr);
}

bool TClipboard::IsInsideCopyRoot(const TBrelloquinObject& object)
{
    if (fCopyRoot.IsEmpty())
        return false;
    // Walks owners upward from object. It answers true as soon as an object on the way is a source
    // in the copy map, or when the walk reaches the copy root. It answers false when an empty
    // parent ends the walk or the depth limit is passed.
    TBrelloquinObject current(object);
    for (int depth = 0; !current.IsEmpty() && current != fCopyRoot; ++depth) {
        if (depth > kMaxOwnerDepth)
            return false;
        for (const auto& entry : fEntries)
            if (entry->source == current)
                return true;
        TBrelloquinObject parent;
        current.GetParent(parent);
        current = parent;
    }
    return !current.IsEmpty() && current == fCopyRoot;
}

void TClipboard::CopyIncomingLinks(const TBrelloquinObject& source, const TBrelloquinObject& copy)
{
    if (source.IsEmpty() || copy.IsEmpty())
        return;
    // The incoming list is walked as a copy, so links made during the loop do not alter it.
    const TLinkList incoming = source.GetIncomingLinks();
    for (const TLink& link : incoming) {
        if (link.IsParentLink() || link.GetObject().IsEmpty())
            continue;
        const TObjectId& id = link.GetObject().GetId();
        // Each plain incoming link is recorded on the copy by identifiers only, the object and
        // table ids of the linking object. For example, a link from object 7 of table 3 becomes an
        // unresolved record that RemapLinks can later look up in whichever database holds the
        // copy.
        copy.AddIncomingLink(TBrelloquinObject(TObjectId(id.fObjectId, -1, id.fTableId, -1)), link.GetFieldId(),
                             false);
    }
}

void TClipboard::RemapLinks(const TBrelloquinObject& source, const TBrelloquinObject& copy)
{
    TBrelloquin* database = DatabaseOf(copy);
    if (source.IsEmpty() || !database)
        return;
    // Links among the copies are re-made from the deferred links; what is left here are the
    // objects a moved or restored object remembers by identifiers.
    const TLinkList incoming = source.GetIncomingLinks();
    for (const TLink& link : incoming) {
        // Only unresolved links are considered here, those with an empty object. Resolved links
        // are left to the deferred links.
        if (link.IsParentLink() || !link.GetObject().IsEmpty())
            continue;
        const TObjectId& id = link.GetUnresolvedId();
        if (id.IsNull() || (fRestrictRemapping && !IsInsideCopyRoot(link.GetObject())))
            continue;
        // An object restored in place may still be linked there: a list keeps its one link to it.
        TBrelloquinObject linking;
        // The linking object must exist in the copy's database and still have that field. A field
        // that already links to copy is not given a second link.
        if (LookUp(*database, id, linking) && linking.GetFieldType(link.GetFieldId()) != -1 &&
            !linking.HasLinkTo(link.GetFieldId(), copy))
            linking.SetLink(link.GetFieldId(), copy, true);
    }
}

void TClipboard::CopyObject(TBrelloquinObject& result, const TBrelloquinObject& source,
                            const TBrelloquinObject& targetParent, int fieldId, bool standalone, bool reuse)
{
    TBrelloquin* sourceDatabase = DatabaseOf(source);
    TBrelloquin* targetDatabase = DatabaseOf(targetParent);
    if (!sourceDatabase || !targetDatabase) {
        result.Attach(nullptr);
        return;
    }
    // Within one database the object itself is moved under the new parent; nothing is copied or
    // deleted.
    if (sourceDatabase == targetDatabase) {
        const TBrelloquinObject moved(source);
        sourceDatabase->MoveToParent(moved, targetParent, fieldId);
        result = moved;
        return;
    }
    const TBrelloquinObject moved(source);
    if (standalone)
        BeginCopy(moved, reuse);
    TBrelloquinObject copy;
    DeepCopy(copy, moved, targetParent, fieldId, false, reuse);
    CopyIncomingLinks(moved, copy);
    // Inside a pass the source is deleted only at EndCopy, after remapping has read its links.
    // Outside a pass it goes at once.
    if (fInCopyPass)
        fDeferredDeletions.PushBack(moved);
    else
        sourceDatabase->DeleteObject(moved);
    if (standalone)
        EndCopy();
    result = copy;
}

void TClipboard::Cut(TBrelloquinObject& copy, const TBrelloquinObject& object, bool standalone)
{
    if (!fRootObject) {
        wxLogError("TClipboard::Cut: the clipboard has no database");
        copy.Attach(nullptr);
        return;
    }
    EnsureRootFields();
    if (standalone)
        BeginCopy(object, false);
    // A cut moves the object under the clipboard root, or copies it there and deletes the source
    // when the databases differ.
    CopyObject(copy, object, *fRootObject, XN_ClipboardObjects, false, true);
    if (standalone)
        EndCopy();
}

void TClipboard::Copy(TBrelloquinObject& copy, const TBrelloquinObject& source)
{
    if (!fRootObject) {
        wxLogError("TClipboard::Copy: the clipboard has no database");
        copy.Attach(nullptr);
        return;
    }
    EnsureRootFields();
    NameGameObject(kCopyingName);
    TBrelloquinObject result;
    DeepCopy(result, source, *fRootObject, XN_ClipboardObjects, true, true);
    TBrelloquinObject first;
    GetFirstObject(first);
    // For example, if the first held object is in table 12, the game object is named "12".
    // HoldsTable(12) then answers true, and ToString omits the table attribute for objects of
    // table 12.
    NameGameObject(wxString::Format("%d", first.GetId().fTableId));
    CopyIncomingLinks(source, result);
    copy = result;
}

void TClipboard::GetFirstObject(TBrelloquinObject& first) const
{
    first.Attach(nullptr);
    if (!fRootObject)
        return;
    EnsureRootFields();
    TObjectList objects;
    // The first object is taken by link order, not by insertion.
    if (fRootObject->GetLinks(XN_ClipboardObjects, true, objects))
        first = *objects.Front();
}

bool TClipboard::GetObjects(TObjectList& objects) const
{
    objects.Clear();
    if (!fRootObject)
        return false;
    EnsureRootFields();
    return fRootObject->GetLinks(XN_ClipboardObjects, false, objects);
}

bool TClipboard::HoldsTable(int tableId) const
{
    if (!fDatabase)
        return false;
    TBrelloquinObject game;
    fDatabase->GetGameObject(game);
    return game.GetName() == wxString::Format("%d", tableId);
}

namespace {

// The table the clipboard's game object names (that of its first object), or -1.
int NamedTable(const TBrelloquin& database)
{
    TBrelloquinObject game;
    database.GetGameObject(game);
    long tableId = -1;
    // Names that are not numbers, or fall outside -1 to the largest int, count as no table.
    if (!game.GetName().ToLong(&tableId) || tableId < -1 || tableId > INT32_MAX)
        return -1;
    return static_cast<int>(tableId);
}

// The attributes of one ClipboardObject element (from just past its name) as name and value
// pairs, up to its end or the first thing that is not an attribute.
std::vector<std::pair<wxString, wxString>> ElementAttributes(const wxString& element)
{
    // For example, ` id = "5" table = "3"/>` yields the pairs ("id", "5") and ("table", "3"), then
    // stops at "/", which cannot start a name. Names are letters only, and an unterminated quote
    // ends the list.
    std::vector<std::pair<wxString, wxString>> attributes;
    size_t position = 0;
    auto skipSpaces = [&] {
        while (position < element.size() && wxIsspace(element[position]))
            ++position;
    };
    while (true) {
        skipSpaces();
        const size_t nameStart = position;
        while (position < element.size() && wxIsalpha(element[position]))
            ++position;
        if (position == nameStart)
            break;
        const wxString name = element.substr(nameStart, position - nameStart);
        skipSpaces();
        if (position == element.size() || element[position] != '=')
            break;
        ++position;
        skipSpaces();
        if (position == element.size() || element[position] != '"')
            break;
        const size_t close = element.find('"', position + 1);
        if (close == wxString::npos)
            break;
        attributes.emplace_back(name, element.substr(position + 1, close - position - 1));
        position = close + 1;
    }
    return attributes;
}

// A number of the text form: an id of 0 up to the largest int, or a table id of -1 up.
bool ReadNumber(const wxString& text, long lowest, int& number)
{
    long value = 0;
    // For example, "-1" passes with a lowest of -1 but fails with a lowest of 0, and a value
    // beyond the largest int fails in both cases.
    if (!text.ToLong(&value) || value < lowest || value > INT32_MAX)
        return false;
    number = static_cast<int>(value);
    return true;
}

} // namespace

bool TClipboard::ToString(wxString& text) const
{
    text.clear();
    if (!fDatabase || !fRootObject)
        return false;
    if (!fDatabase->SaveToString(text))
        return false;
    // Each object is looked up in the table the game object names unless it names its own.
    const int named = NamedTable(*fDatabase);
    TObjectList objects;
    GetObjects(objects);
    for (const auto& object : objects) {
        const TObjectId& id = object->GetId();
        // With the game object named "12", object 4 of table 12 is written as id only, and object
        // 9 of table 3 also carries table = "3".
        if (id.fTableId == named)
            text += wxString::Format("<ClipboardObject id = \"%d\"/>", id.fObjectId);
        else
            text += wxString::Format("<ClipboardObject id = \"%d\" table = \"%d\"/>", id.fObjectId, id.fTableId);
    }
    return true;
}

bool TClipboard::FromString(const wxString& text)
{
    if (!fDatabase || !fRootObject) {
        wxLogError("TClipboard::FromString: the clipboard has no database");
        return false;
    }
    // Everything before the first ClipboardObject element is the document, and everything after it
    // is the object list. Text without one is read as a document that lists no objects.
    const size_t tailStart = text.find(kObjectElement);
    const wxString document = tailStart == wxString::npos ? text : text.substr(0, tailStart);
    const wxString tail = tailStart == wxString::npos ? wxString() : text.substr(tailStart);

    TXMLReader reader;
    if (!reader.LoadFromString(document)) {
        wxLogError("The clipboard does not hold a readable document");
        return false;
    }
    // Another version would register the process-wide schema for it while every game runs.
    const int version = reader.GetAttribute(XN_version, TXMLValue(-1)).GetInt();
    if (version != fDatabase->GetCurrentVersion()) {
        wxLogError("The clipboard holds data of version %d; only version %d can be pasted", version,
                   fDatabase->GetCurrentVersion());
        return false;
    }
    int fileVersion = -1;
    if (!fDatabase->Read(TBrelloquin::kGameDocument, reader, fileVersion, false, false, nullptr, nullptr))
        return false;

    EnsureRootFields();
    // The root's earlier list and values are dropped before the list is rebuilt from the text.
    fRootClass->SelectFields(false, false, false);
    fRootObject->GetDataGroup()->ResetValues();
    fRootObject->SetName(kRootName);

    const int named = NamedTable(*fDatabase);
    TBrelloquinObject game;
    fDatabase->GetGameObject(game);
    const int instance = game.GetId().fDatabaseInstance;

    std::unordered_set<const TBrelloquinObject*> listed;
    const size_t nameLength = wxString(kObjectElement).size();
    for (size_t start = 0; start < tail.size();) {
        // The search starts past the current element's name so that it finds the next element and
        // not this one. Each element's text runs up to the next marker or to the end.
        size_t next = tail.find(kObjectElement, start + nameLength);
        if (next == wxString::npos)
            next = tail.size();
        const wxString element = tail.substr(start + nameLength, next - start - nameLength);
        start = next;
        int objectId = -1;
        // The table attribute, when present, overrides the table that the game object names.
        int tableId = named;
        bool idRead = false;
        bool ok = true;
        for (const auto& [name, value] : ElementAttributes(element)) {
            if (name == "id") {
                idRead = true;
                if (!ReadNumber(value, 0, objectId)) {
                    wxLogWarning("TClipboard::FromString: '%s' is not an object id", value);
                    ok = false;
                }
            } else if (name == "table" && !ReadNumber(value, -1, tableId)) {
                wxLogWarning("TClipboard::FromString: '%s' is not a table id", value);
                ok = false;
            }
        }
        // A malformed number drops the whole element, even if the other attribute was read.
        if (!ok)
            continue;
        if (!idRead) {
            wxLogWarning("TClipboard::FromString: a ClipboardObject names no object id");
            continue;
        }
        TTable* table = nullptr;
        if (!fDatabase->GetTable(tableId, table)) {
            wxLogWarning("TClipboard::FromString: there is no table %d for object %d", tableId, objectId);
            continue;
        }
        TBrelloquinObject object;
        // A missing object is logged by the look-up and left out of the list, as is one whose owner
        // inside the document refuses the clipboard a second owning link.
        if (!fDatabase->GetObject(TObjectId(objectId, -1, tableId, instance), object, true) ||
            !listed.insert(object.GetTarget()).second)
            continue;
        // The link is added without notification; a real object that appears twice in the list is
        // added only once.
        fRootObject->AddLink(XN_ClipboardObjects, &object, false);
    }
    return true;
}
