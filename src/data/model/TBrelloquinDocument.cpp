// TBrelloquin: whole database documents. Reads game and savegame documents (with the schema of
// the document's version, progress reports and link setup, repairing what crafted data could
// break), writes them, and saves them to files, texts and savegame buffers.
#include "data/model/TBrelloquin.h"

#include "data/files/GameXMLNames.h"
#include "data/files/TComposedFileRegistry.h"
#include "data/files/THeldLog.h"
#include "data/model/TDataGroup.h"
#include "data/model/TGameIdentity.h"
#include "data/model/TMessage.h"
#include "data/model/TMessageReceiver.h"
#include "data/model/TObjectList.h"
#include "data/model/TProgressEvent.h"
#include "data/model/TTable.h"
#include "data/model/TTableClass.h"
#include "data/files/TXMLReader.h"
#include "data/files/TXMLValue.h"
#include "data/files/TXMLWriter.h"
#include "data/files/XMLNames.h"

#include <wx/log.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

void SendLoadProgress(TMessageReceiver* receiver, int position, int count)
{
    if (!receiver)
        return;
    TMessage request;
    request.code = kMessageLoadProgress;
    request.ints[0] = position;
    request.ints[1] = count;
    TMessage reply;
    receiver->HandleMessage(request, reply);
}

wxString DescribeObject(const TBrelloquinObject& object, const TBrelloquin& database)
{
    return wxString::Format("'%s' (id: %d) in table %s", object.GetName(), object.GetId().fObjectId,
                            database.GetTablePluralName(object.GetId().fTableId, false));
}

// Takes every owning link to target out of one field, without deleting target. The back-reference
// goes too unless another link of the field still points at target.
void DropOwningLinks(const TBrelloquinObject& holder, const TFieldDefinition& field,
                     const TBrelloquinObject& target)
{
    void* slot = holder.GetDataGroup()->GetValueSlot(field);
    if (!slot)
        return;
    bool stillLinked = false;
    if (field.GetType() == ftLink) {
        TLink& link = AsLink(slot);
        if (link.GetObject() == target) {
            if (link.IsParentLink())
                link.Clear();
            else
                stillLinked = true;
        }
    } else {
        TLinkList& links = AsLinkList(slot);
        for (auto it = links.begin(); it != links.end();) {
            if (it->GetObject() != target) {
                ++it;
            } else if (it->IsParentLink()) {
                it = links.erase(it);
            } else {
                stillLinked = true;
                ++it;
            }
        }
    }
    if (!stillLinked)
        target.GetDataGroup()->RemoveIncomingLink(holder, field.GetFieldId());
}

const TFieldDefinition* FindLinkField(const TBrelloquinObject& holder, int fieldId)
{
    for (const auto& field : holder.GetObjectClass()->GetFields())
        if (field->GetFieldId() == fieldId && (field->GetType() == ftLink || field->GetType() == ftLinkList))
            return field.get();
    return nullptr;
}

// One warning for all the owning links dropped from one field, however many there are.
void LogDroppedOwningLinks(const TBrelloquinObject& holder, int fieldId, const TBrelloquinObject& first, int count,
                           const TBrelloquin& database)
{
    if (first == holder && count == 1) {
        wxLogWarning("TBrelloquin::SetupLinks: %s owns itself; the owning link in field %s is dropped",
                     DescribeObject(holder, database), GetXMLName(fieldId));
    } else if (count == 1) {
        wxLogWarning("TBrelloquin::SetupLinks: %s has another owner; the owning link in field %s of %s is dropped",
                     DescribeObject(first, database), GetXMLName(fieldId), DescribeObject(holder, database));
    } else {
        wxLogWarning("TBrelloquin::SetupLinks: %d owning links in field %s of %s are dropped: their objects have "
                     "another owner or are repeated (the first to %s)",
                     count, GetXMLName(fieldId), DescribeObject(holder, database), DescribeObject(first, database));
    }
}

// How many links the link setup is going to point at each object, and how many of its links it
// is going to record at their targets, counted before the setup: each object's handles and
// incoming links are then allocated once instead of growing link by link. The counts are kept by
// table and place in the table, which the setup does not change.
class TLinkSetupCounts
{
public:
    TLinkSetupCounts(const TBrelloquin& database, const TBrelloquinObject* gameObject)
        : fDatabase(database), fGameObject(gameObject)
    {
        for (const TTable* table : database.GetTablesInOrder()) {
            if (table->GetTableId() < 0)
                continue;
            const size_t tableId = static_cast<size_t>(table->GetTableId());
            if (fByTable.size() <= tableId)
                fByTable.resize(tableId + 1);
            fByTable[tableId].resize(static_cast<size_t>(table->GetCount()));
        }
    }

    // Counts the links of the selected fields of the table's objects, as the setup walks them.
    void CountTable(const TTable& table)
    {
        if (table.GetTableId() < 0)
            return;
        std::vector<TCount>& counts = fByTable[static_cast<size_t>(table.GetTableId())];
        size_t place = 0;
        table.ForEachObject([&](const TBrelloquinObject& object) { CountLinksOf(object, counts[place++]); });
    }
    void CountGameObject()
    {
        if (fGameObject)
            CountLinksOf(*fGameObject, fGame);
    }

    void Reserve() const
    {
        // Incoming links first: making room there copies the records an object already has, and
        // their handles pass through the handle lists of their sources.
        ForEachCounted([](const TBrelloquinObject& object, const TCount& count) {
            if (count.incoming > 0)
                object.GetDataGroup()->ReserveIncomingLinks(count.incoming);
        });
        // Each link's handle registers with its target, each incoming record's with the link's
        // holder; one place more serves a handle made while the object is looked at afterwards.
        const bool records = !TBrelloquin::IncomingLinksDisabled();
        ForEachCounted([records](const TBrelloquinObject& object, const TCount& count) {
            const size_t handles = count.incoming + (records ? count.outgoing : 0);
            if (handles > 0)
                object.ReserveHandles(handles + 1);
        });
    }

private:
    struct TCount
    {
        size_t incoming = 0;
        size_t outgoing = 0;
    };

    void CountLinksOf(const TBrelloquinObject& holder, TCount& holderCount)
    {
        const TDataGroup* group = holder.GetDataGroup();
        if (!group)
            return;
        auto count = [&](const TLink& link) {
            if (TCount* target = FindTargetCount(link)) {
                ++target->incoming;
                ++holderCount.outgoing;
            }
        };
        group->ForEachSelectedLink(count);
    }

    // The count of the object the link will point at after the setup (as TBrelloquin::ResolveLink
    // finds it), or null.
    TCount* FindTargetCount(const TLink& link)
    {
        if (link.IsAny())
            return nullptr;
        const TObjectId& stored = link.GetUnresolvedId();
        if (stored.fTableId != -1 && stored.fObjectId != -1)
            return FindCount(stored, nullptr);
        const TBrelloquinObject& current = link.GetObject();
        if (current.IsEmpty())
            return nullptr;
        if (current.GetTarget() == fGameObject)
            return &fGame;
        return FindCount(current.GetId(), current.GetTarget());
    }

    // The count of the object of the id in this database; when expected is given, only if it is
    // that object.
    TCount* FindCount(const TObjectId& id, const TBrelloquinObject* expected)
    {
        TTable* table = nullptr;
        int place = -1;
        if (!fDatabase.GetTable(id.fTableId, table) || !table->FindIndexById(id, place))
            return nullptr;
        if (expected && table->FindById(id) != expected)
            return nullptr;
        const size_t tableId = static_cast<size_t>(id.fTableId);
        if (tableId >= fByTable.size() || static_cast<size_t>(place) >= fByTable[tableId].size())
            return nullptr;
        return &fByTable[tableId][static_cast<size_t>(place)];
    }

    template <typename TVisit>
    void ForEachCounted(TVisit visit) const
    {
        if (fGameObject)
            visit(*fGameObject, fGame);
        for (const TTable* table : fDatabase.GetTablesInOrder()) {
            if (table->GetTableId() < 0)
                continue;
            const std::vector<TCount>& counts = fByTable[static_cast<size_t>(table->GetTableId())];
            size_t place = 0;
            table->ForEachObject([&](const TBrelloquinObject& object) { visit(object, counts[place++]); });
        }
    }

    const TBrelloquin& fDatabase;
    const TBrelloquinObject* fGameObject;
    TCount fGame;
    std::vector<std::vector<TCount>> fByTable;
};

// Restores the schema of the current version when a read fails after registering an older one.
class TSchemaGuard
{
public:
    explicit TSchemaGuard(TBrelloquin& database) : fDatabase(database) {}
    ~TSchemaGuard()
    {
        if (fArmed)
            fDatabase.RestoreCurrentSchema();
    }
    TSchemaGuard(const TSchemaGuard&) = delete;
    TSchemaGuard& operator=(const TSchemaGuard&) = delete;

    void Arm() { fArmed = true; }
    void Disarm() { fArmed = false; }

private:
    TBrelloquin& fDatabase;
    bool fArmed = false;
};

void LogUnreadable(const wxFileName& path)
{
    wxLogError("Could not read the document %s", path.GetFullPath());
}

// After a failed read of a document checked as it was read: a document that is not well-formed
// gets the same second message as one refused on loading.
void LogIfMalformed(TXMLReader& reader, const wxFileName& path)
{
    if (!reader.ReadToEnd())
        LogUnreadable(path);
}

// Entry paths open their container entry, other paths the plain file. The document is checked as
// the read goes (TBrelloquin::Read reads it to its end).
bool OpenAndParse(TXMLReader& reader, const wxFileName& path)
{
    if (!TComposedFileRegistry::OpenComposedPath(reader, path.GetFullPath())) {
        wxLogError("Could not open the document %s", path.GetFullPath());
        return false;
    }
    if (!reader.Load(TXMLReader::ECheck::eAsRead)) {
        LogUnreadable(path);
        return false;
    }
    return true;
}

// Of the objects of the game that a savegame names (the run-time tables hold objects of their own):
// false (logged) when none exists in the database, as in a savegame of another game; logs how many
// are missing when some are.
bool SaveGameFits(int named, int missing)
{
    if (named > 0 && missing == named) {
        wxLogError("The savegame belongs to another game: none of the %d objects it names exist in this game",
                   named);
        return false;
    }
    if (missing > 0)
        wxLogWarning("The savegame names %d objects that do not exist in this game; they are skipped", missing);
    return true;
}

// The reader is on the root of a savegame. Walks the document as the read will, without reading
// any object: true when the read cannot fail (it is this game's savegame, of a version read here,
// with the game object and every table's element where the read looks for them, well-formed to its
// end), else false with the message the read would log (a fault of its form is left for the read
// to log). The reader is left on the root again. Reading the savegame once more, into the running
// game, is then safe: nothing of a savegame that fails here is applied.
bool SaveGameReadsWhole(const TBrelloquin& database, TXMLReader& reader, bool gameObjectOnly)
{
    if (!reader.IsName(XN_SaveGame)) {
        wxLogError("The document is not a savegame document");
        return false;
    }
    if (!TGameIdentity::IsSaveGameOfThisGame(database, reader))
        return false;
    const int version = reader.GetAttribute(XN_version, TXMLValue(-1)).GetInt();
    if (version < 0 || version > database.GetCurrentVersion()) {
        wxLogError("The data version %d of the savegame document is not supported (0 to %d)", version,
                   database.GetCurrentVersion());
        return false;
    }
    TBrelloquinObject gameObject;
    database.GetGameObject(gameObject);
    const TTableClass* gameClass = database.GetGameTableClass();
    if (gameObject.IsEmpty() || !gameClass)
        return false;
    reader.SetVersions(version, database.GetCurrentVersion());
    if (!reader.FirstChild()) {
        wxLogError("The savegame document holds no game object");
        return false;
    }
    bool whole = reader.IsName(gameClass->GetSingularXmlId());
    if (!whole)
        wxLogError("Problem reading the game object");
    int named = 0;
    int missing = 0;
    for (const TTable* table : database.GetTablesInOrder()) {
        if (!whole || gameObjectOnly)
            break;
        const TTableClass* tableClass = table->GetTableClass();
        if (!tableClass) {
            whole = false;
            break;
        }
        if (!tableClass->IsInDocument(reader))
            continue;
        if (!reader.NextSibling() || !reader.IsName(table->GetPluralXmlId())) {
            wxLogError("Problem reading from table %d %s", table->GetTableId(), GetXMLName(table->GetPluralXmlId()));
            whole = false;
            break;
        }
        // The run-time tables hold objects of their own; the others name objects of the game.
        if (table->IsSaveGameTable() || !reader.FirstChild())
            continue;
        const int singularXmlId = tableClass->GetSingularXmlId();
        do {
            if (!reader.IsName(singularXmlId))
                continue;
            ++named;
            const int objectId = reader.GetAttribute(XN_id, TXMLValue(-1)).GetInt();
            if (objectId < 0 || !table->FindById(TObjectId(objectId, -1, table->GetTableId(), database.GetInstance())))
                ++missing;
        } while (reader.NextSibling());
        reader.ToParent();
    }
    reader.ToParent();
    return whole && !reader.HasFailed() && reader.ReadToEnd() && SaveGameFits(named, missing);
}

// The preliminary read passes over the tables between its preload tables: those from first to end
// that the document holds, at once where the reader can pass their elements without reading them.
// False where it cannot: they are walked one by one, which reports any fault of theirs.
bool PassOverTables(TXMLReader& reader, const std::vector<TTable*>& tables, int first, int end)
{
    std::vector<int> names;
    for (int position = first; position < end; ++position) {
        const TTable* table = tables[static_cast<size_t>(position)];
        const TTableClass* tableClass = table->GetTableClass();
        if (!tableClass)
            return false;
        if (tableClass->IsInDocument(reader))
            names.push_back(table->GetPluralXmlId());
    }
    return !names.empty() && reader.PassSiblings(names);
}

} // namespace

bool TBrelloquin::Read(int mode, TXMLReader& reader, int& fileVersion, bool gameObjectOnly, bool preloadOnly,
                       TMessageReceiver* receiver, wxEvtHandler* handler)
{
    // A document checked as it is read is known to be well-formed only at its end.
    THeldLog held;
    const bool read = ReadDocument(mode, reader, fileVersion, gameObjectOnly, preloadOnly, receiver, handler);
    // The preliminary read stops short of the end: what it would report, the full read reports
    // once the document is known, reading the same elements again.
    if (read && preloadOnly && mode == kGameDocument) {
        held.Drop();
        return true;
    }
    if (reader.ReadToEnd()) {
        held.PassOn();
        return read;
    }
    held.Drop();
    reader.LogFault();
    // A savegame's form was checked before anything changed; a game's objects are dropped.
    if (mode == kGameDocument)
        ClearAll();
    return false;
}

bool TBrelloquin::ReadDocument(int mode, TXMLReader& reader, int& fileVersion, bool gameObjectOnly,
                               bool preloadOnly, TMessageReceiver* receiver, wxEvtHandler* handler)
{
    fReadProblems = 0;
    const bool saveGame = mode == kSaveGameDocument;
    const wxString progress("ProgressLoad%s");
    reader.SetSaveGame(saveGame);
    // A reader that broke off (a file that changed while being read) has said why: it holds no
    // document to read, and a game's objects are dropped as after any failed read.
    if (reader.HasFailed()) {
        if (!saveGame)
            ClearAll();
        return false;
    }
    // Checked before anything is cleared: a refused savegame leaves the running game as it was.
    if (saveGame && !SaveGameReadsWhole(*this, reader, gameObjectOnly))
        return false;
    if (saveGame)
        ClearSaveGameTables();
    else
        ClearAll();

    const int rootName = saveGame ? static_cast<int>(XN_SaveGame) : static_cast<int>(XN_BrelloquinAdventure);
    if (!reader.IsName(rootName)) {
        wxLogError("The document is not a %s document", saveGame ? "savegame" : "game");
        return false;
    }
    const int version = reader.GetAttribute(XN_version, TXMLValue(-1)).GetInt();
    fileVersion = version;
    // Checked before any schema is registered for it: a crafted version must not lay out blocks.
    const int oldest = saveGame ? 0 : kOldestGameVersion;
    if (version < oldest || version > fCurrentVersion) {
        wxLogError("The data version %d of the %s document is not supported (%d to %d)", version,
                   saveGame ? "savegame" : "game", oldest, fCurrentVersion);
        // Games of the older generation can be converted; their authors learn how.
        if (!saveGame && version >= 0 && version < kOldestGameVersion)
            wxLogError("only games in Version >= 99 are supported... (please convert your game from 2.x to 3.0 "
                       "with the converter tool)");
        return false;
    }
    fFileVersion = version;

    if (!fGameObject || !fGameTableClass)
        return false;

    // A game document is read with the schema of its version, a savegame with the current one.
    // The registration is checked rather than assumed: an earlier read of an older game may have
    // left its schema behind.
    TSchemaGuard schema(*this);
    const int low = saveGame ? fCurrentVersion : version;
    if (fGameTableClass->GetVersionLow() != low || fGameTableClass->GetVersionHigh() != fCurrentVersion) {
        // Blocks of an earlier registration would be read with the new layout: free them first.
        FreeObsoleteBlocks();
        if (low != fCurrentVersion)
            schema.Arm();
        RegisterSchema(low, fCurrentVersion);
        AllocateObsoleteBlocks();
    }
    reader.SetVersions(version, fCurrentVersion);
    if (!reader.FirstChild()) {
        wxLogError("The %s document holds no game object", saveGame ? "savegame" : "game");
        return false;
    }

    TProgressEvent::Post(handler, progress, -1, true);
    fGameTableClass->SelectFields(saveGame, false, false);
    const TObjectId gameId = fGameObject->GetId();
    if (!fGameObject->GetDataGroup()->ReadXML(reader, -1, fInstance)) {
        wxLogError("Problem reading the game object");
        return false;
    }
    if (fGameObject->GetId().fObjectId < 0) {
        // A game object without id would count as an empty handle everywhere.
        wxLogWarning("TBrelloquin::Read: the game object has the invalid id %d; keeping id %d",
                     fGameObject->GetId().fObjectId, gameId.fObjectId);
        NoteReadProblem();
        fGameObject->SetId(TObjectId(gameId.fObjectId, fGameObject->GetOrder(), -1, fInstance));
    }
    if (!saveGame)
        fGameTableClass->CallOnAfterRead(*fGameObject);

    // The preliminary read ends with the last preload table: the rest of the document is left to
    // the full read, so a game is parsed once and not twice.
    const bool preliminary = preloadOnly && !saveGame;
    if (!gameObjectOnly) {
        TBrelloquinObject parent;
        if (saveGame)
            parent = *fGameObject;
        const int count = static_cast<int>(fTablesInOrder.size());
        int end = count;
        if (preliminary) {
            while (end > 0 && !fTablesInOrder[end - 1]->IsPreload())
                --end;
        }
        // The tables before passed had their elements passed over together; those before tried
        // were offered for it.
        int passed = 0;
        int tried = 0;
        for (int position = 0; position < end; ++position) {
            TTable* table = fTablesInOrder[position];
            SendLoadProgress(receiver, position + 1, count);
            TProgressEvent::Post(handler, progress, table->GetTableId(), true);
            TTableClass* tableClass = table->GetTableClass();
            if (!tableClass)
                return false;
            tableClass->SelectFields(saveGame, false, false);
            if (preliminary && position >= tried && !table->IsPreload()) {
                tried = position;
                while (tried < end && !fTablesInOrder[tried]->IsPreload())
                    ++tried;
                if (PassOverTables(reader, fTablesInOrder, position, tried))
                    passed = tried;
            }
            if (position < passed)
                continue;
            if (!table->ReadXML(reader, parent, saveGame ? false : preloadOnly))
                return false;
        }
        if (!preliminary)
            SetupLinks(mode, handler);
    }
    // A document checked as it is read counts once it is read to its end.
    if (reader.HasFailed() || (!preliminary && !reader.ReadToEnd()))
        return false;
    schema.Disarm();
    return true;
}

bool TBrelloquin::Load(const wxFileName& path, TXMLReader& reader, int& fileVersion)
{
    if (path.IsOk())
        fFilePath = path;
    fDocumentPath = path;
    reader.SetSaveGame(false);
    reader.SetDocumentPath(path);
    if (!OpenAndParse(reader, path))
        return false;
    const bool ok = Read(kGameDocument, reader, fileVersion, false, true, nullptr, nullptr);
    if (!ok)
        LogIfMalformed(reader, path);
    // The preliminary read never upgrades: values of older fields are not needed afterwards.
    // (A failed read has restored the schema already.)
    if (ok && fileVersion != fCurrentVersion)
        RestoreCurrentSchema();
    if (ok)
        fModified = false;
    return ok;
}

bool TBrelloquin::LoadFromReader(TXMLReader& reader, int& fileVersion, int mode, bool gameObjectOnly,
                                 TMessageReceiver* receiver, wxEvtHandler* handler)
{
    reader.Rewind();
    if (mode != kGameDocument)
        return Read(kSaveGameDocument, reader, fileVersion, gameObjectOnly, false, nullptr, nullptr);
    const bool ok = Read(kGameDocument, reader, fileVersion, gameObjectOnly, false, receiver, handler);
    if (ok)
        fModified = false;
    else if (reader.GetDocumentPath().IsOk())
        // A fault the preliminary read stopped short of is found here.
        LogIfMalformed(reader, reader.GetDocumentPath());
    return ok;
}

bool TBrelloquin::LoadSaveGame(const wxFileName& path, const wxFileName& gamePath, int& fileVersion, int mode,
                               bool gameObjectOnly, TMessageReceiver* receiver, wxEvtHandler* handler)
{
    TXMLReader reader;
    reader.SetSaveGame(mode == kSaveGameDocument);
    if (mode != kGameDocument) {
        reader.SetDocumentPath(path);
        if (!OpenAndParse(reader, path))
            return false;
        // Paths inside a savegame resolve as for a document in "savegame" below the game.
        if (gamePath.IsOk())
            reader.SetDocumentPath(wxFileName(gamePath.GetFullPath() + "/savegame/somesavegame.bqd"));
        const bool ok = Read(kSaveGameDocument, reader, fileVersion, gameObjectOnly, false, nullptr, nullptr);
        if (!ok)
            LogIfMalformed(reader, path);
        reader.Close();
        return ok;
    }
    if (path.IsOk())
        fFilePath = path;
    fDocumentPath = path;
    reader.SetDocumentPath(path);
    if (!OpenAndParse(reader, path))
        return false;
    const bool ok = Read(kGameDocument, reader, fileVersion, gameObjectOnly, false, receiver, handler);
    if (ok)
        fModified = false;
    else
        LogIfMalformed(reader, path);
    reader.Close();
    return ok;
}

void TBrelloquin::AllocateObsoleteBlocks()
{
    if (fGameObject)
        fGameObject->AllocateObsoleteBlock();
    for (TTable* table : fTablesInOrder)
        table->AllocateObsoleteBlocks();
}

void TBrelloquin::FreeObsoleteBlocks()
{
    if (fGameObject)
        fGameObject->FreeObsoleteBlock();
    for (TTable* table : fTablesInOrder)
        table->FreeObsoleteBlocks();
}

void TBrelloquin::RestoreCurrentSchema()
{
    FreeObsoleteBlocks();
    RegisterSchema(fCurrentVersion, fCurrentVersion);
}

bool TBrelloquin::SetupLinks(int mode, wxEvtHandler* handler)
{
    const bool saveGame = mode == kSaveGameDocument;
    const wxString progress("ProgressSetupLinks%s");
    TLinkSetupCounts counts(*this, fGameTableClass ? fGameObject.get() : nullptr);
    for (TTable* table : fTablesInOrder) {
        if (TTableClass* tableClass = table->GetTableClass()) {
            tableClass->SelectFields(saveGame, true, false);
            counts.CountTable(*table);
        }
    }
    if (fGameObject && fGameTableClass) {
        fGameTableClass->SelectFields(saveGame, true, false);
        counts.CountGameObject();
    }
    counts.Reserve();
    for (TTable* table : fTablesInOrder) {
        TProgressEvent::Post(handler, progress, table->GetTableId(), true);
        if (TTableClass* tableClass = table->GetTableClass()) {
            tableClass->SelectFields(saveGame, true, false);
            table->SetupLinks(*this);
        }
    }
    if (fGameObject && fGameTableClass) {
        TProgressEvent::Post(handler, progress, -1, true);
        fGameTableClass->SelectFields(saveGame, true, false);
        fGameObject->GetDataGroup()->SetupLinks(*this);
    }
    ValidateOwnership();
    return true;
}

void TBrelloquin::DropUnownedRecords(const std::vector<const TBrelloquinObject*>& objects, size_t ownedAsRecorded)
{
    // Mostly every recorded owner owns its object: then there are as many records as links.
    size_t recorded = 0;
    for (const TBrelloquinObject* object : objects)
        if (object->GetParentObject())
            ++recorded;
    if (recorded == ownedAsRecorded)
        return;
    std::unordered_set<const TBrelloquinObject*> owned;
    owned.reserve(ownedAsRecorded);
    for (const TBrelloquinObject* holder : objects) {
        holder->GetDataGroup()->ForEachLinkByField([&](int fieldId, const TLink& link) {
            const TBrelloquinObject& target = link.GetObject();
            if (link.IsParentLink() && !link.IsAny() && !target.IsEmpty() && target.GetParentObject() == holder &&
                target.GetParentFieldId() == fieldId)
                owned.insert(target.GetTarget());
        });
    }
    for (const TBrelloquinObject* object : objects) {
        const TBrelloquinObject* parent = object->GetParentObject();
        if (!parent || owned.count(object))
            continue;
        const TBrelloquinObject child(object);
        wxLogWarning("TBrelloquin::SetupLinks: %s records %s as its owner, which does not own it through field %s; "
                     "it has no owner now",
                     DescribeObject(child, *this), DescribeObject(TBrelloquinObject(parent), *this),
                     GetXMLName(child.GetParentFieldId()));
        NoteReadProblem();
        child.RecordParent(TBrelloquinObject(), -1);
    }
}

void TBrelloquin::ValidateOwnership()
{
    size_t count = 1;
    for (const TTable* table : fTablesInOrder)
        count += static_cast<size_t>(table->GetCount());
    std::vector<const TBrelloquinObject*> objects;
    objects.reserve(count);
    if (fGameObject)
        objects.push_back(fGameObject.get());
    for (TTable* table : fTablesInOrder)
        table->ForEachObject([&objects](const TBrelloquinObject& object) { objects.push_back(&object); });

    // Every object keeps the one owning link that matches the parent it recorded; any other
    // owning link to it is dropped. An owning link of an object to itself never counts: link
    // setup does not record it as the parent (SetupLink). The link that matches names the holder
    // and the field the object recorded, so only a repeat in that same list can match twice: the
    // first of the repeats is kept.
    std::vector<const TFieldDefinition*> linkFields;
    const TTableClass* linkFieldsClass = nullptr;
    std::vector<const TBrelloquinObject*> matched;
    // The owning links kept, each the one of its object's record.
    size_t ownedAsRecorded = 0;
    for (const TBrelloquinObject* holder : objects) {
        const TTableClass* holderClass = holder->GetObjectClass();
        if (holderClass != linkFieldsClass) {
            linkFieldsClass = holderClass;
            linkFields.clear();
            for (const auto& field : holderClass->GetFields())
                if (field->GetType() == ftLink || field->GetType() == ftLinkList)
                    linkFields.push_back(field.get());
        }
        for (const TFieldDefinition* field : linkFields) {
            void* slot = holder->GetDataGroup()->GetValueSlot(*field);
            if (!slot)
                continue;
            const int fieldId = field->GetFieldId();
            auto owning = [](const TLink& link) {
                return link.IsParentLink() && !link.IsAny() && !link.GetObject().IsEmpty();
            };
            auto matches = [&](const TLink& link) {
                const TBrelloquinObject& target = link.GetObject();
                return target.GetParentObject() == holder && target.GetParentFieldId() == fieldId;
            };
            if (field->GetType() == ftLink) {
                TLink& link = AsLink(slot);
                if (owning(link) && matches(link))
                    ++ownedAsRecorded;
                if (owning(link) && !matches(link)) {
                    const TBrelloquinObject target(&link.GetObject());
                    LogDroppedOwningLinks(*holder, fieldId, target, 1, *this);
                    NoteReadProblem();
                    link.Clear();
                    target.GetDataGroup()->RemoveIncomingLink(*holder, fieldId);
                }
                continue;
            }
            TLinkList& links = AsLinkList(slot);
            // Most lists are sound: one pass finds out without changing anything.
            bool sound = true;
            matched.clear();
            for (const TLink& link : links) {
                if (!owning(link))
                    continue;
                if (!matches(link)) {
                    sound = false;
                    break;
                }
                matched.push_back(link.GetObject().GetTarget());
            }
            if (sound && matched.size() > 1) {
                std::sort(matched.begin(), matched.end());
                sound = std::adjacent_find(matched.begin(), matched.end()) == matched.end();
            }
            if (sound) {
                ownedAsRecorded += matched.size();
                continue;
            }
            // One pass over the list: a crafted list may repeat an owning link many thousand times.
            std::unordered_set<const TBrelloquinObject*> owned;
            auto offends = [&](const TLink& link) {
                return owning(link) && !(matches(link) && owned.insert(link.GetObject().GetTarget()).second);
            };
            std::vector<const TBrelloquinObject*> droppedTargets;
            std::unordered_set<const TBrelloquinObject*> stillLinked;
            TBrelloquinObject firstDropped;
            int droppedCount = 0;
            size_t kept = 0;
            for (size_t i = 0; i < links.size(); ++i) {
                if (offends(links[i])) {
                    if (droppedCount++ == 0)
                        firstDropped = links[i].GetObject();
                    droppedTargets.push_back(links[i].GetObject().GetTarget());
                    continue;
                }
                if (owning(links[i]))
                    ++ownedAsRecorded;
                if (!links[i].GetObject().IsEmpty())
                    stillLinked.insert(links[i].GetObject().GetTarget());
                if (kept != i)
                    links[kept] = std::move(links[i]);
                ++kept;
            }
            if (droppedCount == 0)
                continue;
            // Last first: each link's handle leaves its target's list of handles from the end,
            // where link setup put the most recent ones.
            while (links.size() > kept)
                links.pop_back();
            LogDroppedOwningLinks(*holder, fieldId, firstDropped, droppedCount, *this);
            for (int i = 0; i < droppedCount; ++i)
                NoteReadProblem();
            // The back-reference stays while another entry of the field still points there.
            std::unordered_set<const TBrelloquinObject*> unlinked;
            for (const TBrelloquinObject* target : droppedTargets)
                if (!stillLinked.count(target) && unlinked.insert(target).second)
                    TBrelloquinObject(target).GetDataGroup()->RemoveIncomingLink(*holder, fieldId);
        }
    }

    DropUnownedRecords(objects, ownedAsRecorded);

    // Owners must not form a cycle. Owners are seldom deep: where every walk up the owners ends
    // within a few steps there is none.
    constexpr size_t kShallowOwners = 64;
    bool shallow = true;
    for (const TBrelloquinObject* start : objects) {
        const TBrelloquinObject* current = start;
        for (size_t steps = 0; current && steps <= kShallowOwners; ++steps)
            current = current->GetParentObject();
        if (current) {
            shallow = false;
            break;
        }
    }
    if (shallow)
        return;
    // Where a walk up the owners comes back to itself, the owning link into the object where it
    // closes is dropped and that object loses its owner.
    enum { kUnseen = 0, kOnPath, kDone };
    std::unordered_map<const TBrelloquinObject*, int> state;
    state.reserve(objects.size());
    std::vector<const TBrelloquinObject*> path;
    for (const TBrelloquinObject* start : objects) {
        path.clear();
        const TBrelloquinObject* current = start;
        while (current && state[current] == kUnseen) {
            state[current] = kOnPath;
            path.push_back(current);
            current = current->GetParentObject();
        }
        if (current && state[current] == kOnPath) {
            const TBrelloquinObject child(current);
            TBrelloquinObject parent;
            child.GetParent(parent);
            wxLogWarning("TBrelloquin::SetupLinks: %s is its own owner through %s; its owning link is dropped",
                         DescribeObject(child, *this), DescribeObject(parent, *this));
            NoteReadProblem();
            if (const TFieldDefinition* field = FindLinkField(parent, child.GetParentFieldId()))
                DropOwningLinks(parent, *field, child);
            child.RecordParent(TBrelloquinObject(), -1);
        }
        for (const TBrelloquinObject* object : path)
            state[object] = kDone;
    }
}

bool TBrelloquin::Write(int mode, TXMLWriter& writer, wxEvtHandler* handler)
{
    const bool saveGame = mode == kSaveGameDocument;
    const wxString progress("ProgressSave%s");
    writer.SetSaveGame(saveGame);
    writer.WriteDeclaration();
    const int rootName = saveGame ? static_cast<int>(XN_SaveGame) : static_cast<int>(XN_BrelloquinAdventure);
    writer.BeginStartTag(rootName);
    RestoreCurrentSchema();
    writer.SetVersions(fCurrentVersion, fCurrentVersion);
    writer.WriteAttribute(XN_version, TXMLValue(fCurrentVersion));
    if (saveGame)
        TGameIdentity::WriteAttribute(*this, writer);
    writer.EndStartTag(true);
    if (writer.HasFailed()) {
        wxLogError("TBrelloquin::Write: the document's root element cannot be written: it %s", writer.GetFailure());
        return false;
    }
    if (!fGameObject || !fGameTableClass)
        return false;

    TWrittenObjects written;
    if (!saveGame)
        CollectWrittenObjects(writer, written);
    // The links written ask for the objects the document holds until the write returns.
    fWrittenObjects = saveGame ? nullptr : &written;
    const auto writeObjects = [&] {
        TProgressEvent::Post(handler, progress, -1, true);
        fGameTableClass->SelectFields(saveGame, false, true);
        if (!fGameObject->GetDataGroup()->WriteXML(writer))
            return false;
        for (TTable* table : fTablesInOrder) {
            TProgressEvent::Post(handler, progress, table->GetTableId(), true);
            if (TTableClass* tableClass = table->GetTableClass()) {
                tableClass->SelectFields(saveGame, false, true);
                table->WriteXML(writer);
            }
        }
        writer.CloseElement(rootName);
        return !writer.HasFailed();
    };
    const bool ok = writeObjects();
    fWrittenObjects = nullptr;
    return ok;
}

void TBrelloquin::CollectWrittenObjects(const TXMLWriter& writer, TWrittenObjects& written)
{
    // The tables the document holds, by id, each with its link fields selected.
    std::vector<char> tableWritten;
    size_t count = 1;
    for (TTable* table : fTablesInOrder) {
        TTableClass* tableClass = table->GetTableClass();
        if (table->GetTableId() < 0 || !tableClass || !tableClass->IsInDocument(writer))
            continue;
        tableClass->SelectFields(false, true, true);
        const size_t tableId = static_cast<size_t>(table->GetTableId());
        if (tableWritten.size() <= tableId)
            tableWritten.resize(tableId + 1, 0);
        tableWritten[tableId] = 1;
        count += static_cast<size_t>(table->GetCount());
    }
    fGameTableClass->SelectFields(false, true, true);
    auto holds = [&](const TBrelloquinObject& object) {
        const size_t tableId = static_cast<size_t>(object.GetId().fTableId);
        return &object == fGameObject.get() ||
               (object.GetDatabase() == this && tableId < tableWritten.size() && tableWritten[tableId]);
    };

    written.clear();
    written.reserve(count);
    std::vector<const TBrelloquinObject*> pending;
    auto take = [&](const TBrelloquinObject* object) {
        if (written.insert(object).second)
            pending.push_back(object);
    };
    // What a game document always held: the game object and every object with an owner.
    take(fGameObject.get());
    for (TTable* table : fTablesInOrder) {
        const size_t tableId = static_cast<size_t>(table->GetTableId());
        if (tableId >= tableWritten.size() || !tableWritten[tableId])
            continue;
        table->ForEachObject([&](const TBrelloquinObject& object) {
            if (!object.IsEmpty() && object.GetParentObject())
                take(&object);
        });
    }
    // With them, what they link and their owners, whether or not these have an owner of their own:
    // read back, the links find them again and the owners own the same objects.
    while (!pending.empty()) {
        const TBrelloquinObject* holder = pending.back();
        pending.pop_back();
        if (const TBrelloquinObject* owner = holder->GetParentObject(); owner && holds(*owner))
            take(owner);
        holder->GetDataGroup()->ForEachSelectedLinkByField([&](int fieldId, const TLink& link) {
            const TBrelloquinObject& target = link.GetObject();
            if (link.IsAny() || target.IsEmpty())
                return;
            if (holds(*target.GetTarget())) {
                take(target.GetTarget());
                return;
            }
            wxLogWarning("TBrelloquin::Write: %s links %s in field %s, which a game document does not hold; the "
                         "document is written without the link",
                         DescribeObject(TBrelloquinObject(holder), *this), DescribeObject(target, *this),
                         GetXMLName(fieldId));
        });
    }
}

bool TBrelloquin::PrepareSave(const wxFileName& path, wxEvtHandler* handler)
{
    TProgressEvent::Post(handler, "ProgressSave", -2, false);
    if (path.IsOk())
        fDocumentPath = path;
    if (!BeforeSave())
        return false;
    if (path.IsOk())
        fFilePath = path;
    return true;
}

bool TBrelloquin::SaveFile(const wxFileName& path, wxEvtHandler* handler)
{
    if (!PrepareSave(path, handler))
        return false;
    TXMLWriter writer;
    writer.SetSaveGame(false);
    if (!writer.Begin(path))
        return false;
    if (!Write(kGameDocument, writer, handler))
        return false;
    return writer.Finish(true);
}

bool TBrelloquin::SaveToString(wxString& text)
{
    text.clear();
    TXMLWriter writer;
    writer.SetSaveGame(false);
    if (!BeforeSave())
        return false;
    if (!writer.Begin(wxFileName()))
        return false;
    if (!Write(kGameDocument, writer, nullptr))
        return false;
    writer.Finish(false);
    const TMemoryBuffer& buffer = writer.GetBuffer();
    text = wxString::FromUTF8(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
    return true;
}

bool TBrelloquin::SaveSaveGame(TXMLWriter& writer, const wxFileName& path)
{
    writer.SetSaveGame(true);
    if (!writer.Begin(path))
        return false;
    if (!Write(kSaveGameDocument, writer, nullptr))
        return false;
    writer.Finish(false);
    return true;
}
