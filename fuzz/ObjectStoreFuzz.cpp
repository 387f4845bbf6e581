// Fuzz target: sequences of the object store's calls chosen by the input, over a small game:
// creations (with and without ids), plain and owning links, link lists, removals of links, moves,
// releases, deletions, renames, lookups by name, copies and pastes through the clipboard and its
// text form, backups pushed and popped through an undo store, and the game written and read back.
// After each call the store must hold together: every owner an object records is a live object
// that lists it once, no object is listed by two owners, every link points to a live object of its
// field's tables, and a lookup by name answers what a scan of the live objects answers. And every
// link field and list holds what the calls left in it: the links it held before, in their order,
// less those removed (a link whose object went may stay, empty), and only the links the call was
// asked to add, or links to objects the call made. At the end everything is deleted and nothing
// may be left.
//
// The input is a sequence of calls, each an operation byte and its arguments. An object is a byte
// (an index into the objects the run knows). A field is a byte: below 0x80 one of the object's
// link fields, from 0x80 to 0xFE one of all its fields, and 0xFF a length byte and an XML name
// (any field of any table, so that a field the object does not have is tried too). A table is a
// byte, or 0xFF with a length byte and the table's plural name.
#include "SmallGame.h"

#include "data/game/TGameClipboard.h"
#include "data/game/kinds/core/TClipboardRoot.h"
#include "data/model/TDataGroup.h"
#include "data/model/TObjectList.h"
#include "data/model/TTable.h"
#include "data/model/TTableClass.h"
#include "data/model/TUndoStore.h"
#include "data/files/TXMLReader.h"
#include "data/files/XMLNames.h"

#include <wx/init.h>
#include <wx/log.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

constexpr size_t kMaxCalls = 128;
constexpr size_t kMaxObjects = 64;
const char* const kNames[] = {"a", "b", "B", ""};

[[noreturn]] void Fail(const char* what, const TBrelloquinObject* object = nullptr)
{
    if (object)
        std::fprintf(stderr, "ObjectStoreFuzz: %s: '%s' (table %d, id %d)\n", what,
                     static_cast<const char*>(object->GetName().utf8_str()), object->GetId().fTableId,
                     object->GetId().fObjectId);
    else
        std::fprintf(stderr, "ObjectStoreFuzz: %s\n", what);
    std::abort();
}

class TInput
{
public:
    TInput(const uint8_t* data, size_t size) : fData(data), fSize(size) {}
    bool AtEnd() const { return fPosition >= fSize; }
    uint8_t Byte() { return fPosition < fSize ? fData[fPosition++] : 0; }
    wxString Text()
    {
        const size_t length = Byte();
        std::string text;
        while (text.size() < length && !AtEnd())
            text.push_back(static_cast<char>(Byte()));
        return wxString::FromUTF8(text);
    }

private:
    const uint8_t* fData;
    size_t fSize;
    size_t fPosition = 0;
};

// Every real object of a database (its game object and, when given, a root outside the tables).
std::unordered_set<const TBrelloquinObject*> LiveObjects(const TBrelloquin& database, const TBrelloquinObject* root)
{
    std::unordered_set<const TBrelloquinObject*> live;
    TBrelloquinObject game;
    database.GetGameObject(game);
    live.insert(game.GetTarget());
    if (root)
        live.insert(root->GetTarget());
    for (const TTable* table : database.GetTablesInOrder())
        table->ForEachObject([&live](const TBrelloquinObject& object) { live.insert(&object); });
    return live;
}

// The store holds together (see the top of the file).
void CheckStore(const TBrelloquin& database, const TBrelloquinObject* root = nullptr)
{
    const auto live = LiveObjects(database, root);
    std::unordered_map<const TBrelloquinObject*, const TBrelloquinObject*> ownerOf;
    for (const TBrelloquinObject* holder : live) {
        const TTableClass* tableClass = holder->GetObjectClass();
        holder->GetDataGroup()->ForEachLinkByField([&](int fieldId, const TLink& link) {
            const TBrelloquinObject& target = link.GetObject();
            if (target.IsEmpty() || target.IsAny())
                return;
            if (!live.count(target.GetTarget()))
                Fail("a link points to an object that is not in the store", holder);
            if (!tableClass->GetFieldDefinition(fieldId).TakesLinkInto(target.GetObjectClass()->GetTableId()))
                Fail("a link points outside its field's tables", holder);
            if (!link.IsParentLink())
                return;
            if (!ownerOf.emplace(target.GetTarget(), holder).second)
                Fail("an object is listed by two owners, or twice by one", &target);
            if (target.GetParentObject() != holder || target.GetParentFieldId() != fieldId)
                Fail("an owner lists an object that records another owner", &target);
        });
    }
    for (const TBrelloquinObject* object : live) {
        const TBrelloquinObject* owner = object->GetParentObject();
        if (!owner)
            continue;
        if (!live.count(owner))
            Fail("an object records an owner that is not in the store", object);
        const auto listed = ownerOf.find(object);
        if (listed == ownerOf.end() || listed->second != owner)
            Fail("an object records an owner that does not list it", object);
    }
}

// What a link names as the calls see it: an object by table and id (a link resolved and one that
// keeps stored ids alike, as the game object's link does after a read), any object, or nothing;
// and whether it owns the object.
using TNamed = std::tuple<int, int, bool>;
constexpr int kAnyObject = -3;

TNamed Named(const TBrelloquinObject& object, const TObjectId& stored, bool owning)
{
    if (object.IsAny())
        return {kAnyObject, kAnyObject, owning};
    const TObjectId& id = object.IsEmpty() ? stored : object.GetId();
    if (id.fObjectId == -1)
        return {-1, -1, owning};
    return {id.fTableId, id.fObjectId, owning};
}

TNamed Named(const TLink& link)
{
    return Named(link.GetObject(), link.GetUnresolvedId(), link.IsParentLink());
}

TNamed Named(const TBrelloquinObject& object, bool owning)
{
    return Named(object, object.GetUnresolvedId(), owning);
}

bool NamesNothing(const TNamed& named)
{
    return std::get<1>(named) == -1;
}

// The links of every link field and list of a database that holds any, by holder (table and id)
// and field; an empty link field holds none. And the objects that live, by table and id.
using TListKey = std::tuple<int, int, int>;
using TObjectKey = std::pair<int, int>;
struct TLinkContents
{
    std::map<TListKey, std::vector<TNamed>> lists;
    std::set<TObjectKey> live;
};

TLinkContents LinkContents(const TBrelloquin& database)
{
    TLinkContents contents;
    for (const TBrelloquinObject* holder : LiveObjects(database, nullptr)) {
        const TObjectId& id = holder->GetId();
        contents.live.emplace(id.fTableId, id.fObjectId);
        for (const auto& field : holder->GetObjectClass()->GetFields()) {
            void* slot = holder->GetDataGroup()->GetValueSlot(*field);
            if (!slot)
                continue;
            const TListKey key(id.fTableId, id.fObjectId, field->GetFieldId());
            if (field->GetType() == ftLink) {
                const TNamed named = Named(AsLink(slot));
                if (!NamesNothing(named))
                    contents.lists[key].push_back(named);
            } else if (field->GetType() == ftLinkList && !AsLinkList(slot).empty()) {
                std::vector<TNamed>& links = contents.lists[key];
                for (const TLink& link : AsLinkList(slot))
                    links.push_back(Named(link));
            }
        }
    }
    return contents;
}

void PrintLinks(const char* what, const std::vector<TNamed>& links)
{
    std::fprintf(stderr, "  %s:", what);
    for (const TNamed& link : links)
        std::fprintf(stderr, " %s%d/%d", std::get<2>(link) ? "owning " : "", std::get<0>(link), std::get<1>(link));
    std::fprintf(stderr, "\n");
}

// What a call does beside the links it is asked to add.
struct TCallEffects
{
    // It copies objects out of the game, which sorts their lists by the order of their objects first.
    bool sorts = false;
    // It reads the game anew: every object of a table goes and comes back with its id, and a link
    // that the document does not hold (a savegame field of the game object) is left empty.
    bool remakes = false;
    // The links of the backups it restored, by the list of the object of their ids: a restore
    // gives back those a list lacks (as many of each as the backup held) and keeps the others.
    std::map<TListKey, std::vector<TNamed>> restored;
};

// Every list holds what the call left in it (see the top of the file): before is what the lists
// held, allowed what the call was asked to add to each.
void CheckLinkContents(const TLinkContents& before, const TLinkContents& after,
                       const std::map<TListKey, std::vector<TNamed>>& allowed, TCallEffects effects, int call)
{
    auto objectOf = [](const TNamed& named) { return TObjectKey(std::get<0>(named), std::get<1>(named)); };
    auto empty = [](const TNamed& named) { return TNamed(-1, -1, std::get<2>(named)); };
    auto namesObject = [](const TNamed& link) { return !NamesNothing(link) && std::get<0>(link) != kAnyObject; };
    auto went = [&](const TNamed& link) { return namesObject(link) && !after.live.count(objectOf(link)); };
    auto made = [&](const TNamed& link) {
        return namesObject(link) && after.live.count(objectOf(link)) && !before.live.count(objectOf(link));
    };
    // Whether the call may have left a link it held emptied (its object went, or came back anew).
    auto mayEmpty = [&](const TNamed& link) {
        return went(link) || (effects.remakes && namesObject(link) && std::get<0>(link) != -1);
    };
    for (const auto& entry : after.lists) {
        const TListKey& key = entry.first;
        const std::vector<TNamed>& links = entry.second;
        if (!before.live.count(TObjectKey(std::get<0>(key), std::get<1>(key))))
            continue;
        const auto held = before.lists.find(key);
        static const std::vector<TNamed> none;
        const std::vector<TNamed>& previous = held == before.lists.end() ? none : held->second;
        const auto added = allowed.find(key);
        const std::vector<TNamed>& asked = added == allowed.end() ? none : added->second;
        // A failure shows the list before the call, what the call was asked to add and the list
        // after it, each link as table/id.
        auto fail = [&](const char* what) {
            std::fprintf(stderr, "ObjectStoreFuzz: after call %d, field %s of object %d of table %d:\n", call,
                         GetXMLNameUTF8(std::get<2>(key)).c_str(), std::get<1>(key), std::get<0>(key));
            PrintLinks("before", previous);
            PrintLinks("asked", asked);
            PrintLinks("after", links);
            Fail(what);
        };
        // What the list may hold: the links it held and those the call was asked to add; links to
        // objects the call made are the call's to place. The links that name objects come first,
        // then the empty ones, each taking a link held empty or one the call may have emptied.
        std::map<TNamed, int> available;
        for (const TNamed& link : previous)
            ++available[went(link) ? empty(link) : link];
        for (const TNamed& link : asked)
            ++available[link];
        if (const auto given = effects.restored.find(key); given != effects.restored.end()) {
            std::map<TNamed, int> lacking;
            for (const TNamed& link : given->second)
                ++lacking[link];
            for (const TNamed& link : previous)
                --lacking[went(link) ? empty(link) : link];
            for (const auto& [link, count] : lacking)
                available[link] += std::max(count, 0);
        }
        bool anyMade = false;
        for (const TNamed& link : links) {
            if (made(link))
                anyMade = true;
            else if (!NamesNothing(link) && --available[link] < 0)
                fail("a list holds a link the calls did not add");
        }
        for (const TNamed& link : links) {
            if (!NamesNothing(link) || --available[link] >= 0)
                continue;
            ++available[link];
            const auto emptied = std::find_if(previous.begin(), previous.end(), [&](const TNamed& held) {
                return !went(held) && mayEmpty(held) && empty(held) == link && available[held] > 0;
            });
            if (emptied == previous.end())
                fail("a list holds a link the calls did not add");
            --available[*emptied];
        }
        if (anyMade || !asked.empty() || effects.sorts || effects.restored.count(key))
            continue;
        // Nothing added: the links left keep the order they had.
        size_t at = 0;
        for (const TNamed& link : links) {
            while (at < previous.size() && previous[at] != link && !(mayEmpty(previous[at]) && link == empty(previous[at])))
                ++at;
            if (at == previous.size())
                fail("a list holds its links in another order than the calls left them");
            ++at;
        }
    }
}

// The lowest id of the name among the table's objects, as FindObjectByName answers it.
void CheckLookUp(const TBrelloquin& database, int tableId, const wxString& name)
{
    TTable* table = nullptr;
    if (!database.GetTable(tableId, table))
        return;
    const TBrelloquinObject* lowest = nullptr;
    table->ForEachObject([&](const TBrelloquinObject& object) {
        if (object.GetName() == name && (!lowest || object.GetId().fObjectId < lowest->GetId().fObjectId))
            lowest = &object;
    });
    TBrelloquinObject found;
    const bool answered = database.FindObjectByName(name, tableId, found);
    if (answered != (lowest != nullptr) || (lowest && found.GetTarget() != lowest))
        Fail("a lookup by name answers otherwise than a scan");
}

class TRun
{
    // The calls that copy an object of the game (to the clipboard, to the undo store).
    static constexpr int kCopyCall = 10;
    static constexpr int kPushCall = 13;
    // The call that writes the game and reads it back.
    static constexpr int kReadBackCall = 16;

public:
    explicit TRun(TInput& input) : fInput(input)
    {
        // Few objects to start with, so that many runs fit in a second. The first objects known
        // are the game (0), two scenes (1, 2), an object of each (3, 4) and a character (5); the
        // objects a new game makes of its own follow.
        TBrelloquinObject game;
        fGame.GetGameObject(game);
        fObjects.push_back(game);
        const TBrelloquinObject s1 = SmallGame::Create(fGame, eScenes, game, XN_GameSceneLinks, "s1");
        const TBrelloquinObject s2 = SmallGame::Create(fGame, eScenes, game, XN_GameSceneLinks, "s2");
        for (const TBrelloquinObject& object :
             {s1, s2, SmallGame::Create(fGame, eObjects, s1, XN_SceneObjects, "a"),
              SmallGame::Create(fGame, eObjects, s2, XN_SceneObjects, "b"),
              SmallGame::Create(fGame, eCharacters, game, XN_GameCharacterLinks, "hero")})
            Remember(object);
        std::unordered_set<const TBrelloquinObject*> known;
        for (const TBrelloquinObject& object : fObjects)
            known.insert(object.GetTarget());
        for (const TTable* table : fGame.GetTablesInOrder())
            table->ForEachObject([&](const TBrelloquinObject& object) {
                if (!known.count(&object))
                    Remember(object);
            });
        fContents = LinkContents(fGame);
    }

    void Call()
    {
        fAllowed.clear();
        fCall = fInput.Byte() % 17;
        switch (fCall) {
        case 0: {
            const int tableId = Table();
            const TPlace into = Place();
            TBrelloquinObject made;
            fGame.CreateObject(made, tableId, into.object, into.fieldId);
            Allow(into, made, true);
            Remember(made);
            break;
        }
        case 1: {
            const int tableId = Table();
            const TPlace into = Place();
            const int objectId = fInput.Byte();
            TBrelloquinObject made;
            fGame.CreateObjectWithId(made, tableId, into.object, into.fieldId,
                                     TObjectId(objectId, objectId, tableId, -1), fInput.Byte() % 2 == 0, false);
            Allow(into, made, true);
            Remember(made);
            break;
        }
        case 2: {
            const TPlace link = Place();
            const TBrelloquinObject target = Object();
            Allow(link, target, false);
            link.object.SetLink(link.fieldId, target, false);
            break;
        }
        case 3: {
            const TPlace link = Place();
            const TBrelloquinObject target = Object();
            Allow(link, target, true);
            link.object.AddLink(link.fieldId, &target, false);
            break;
        }
        case 4: {
            const TPlace links = Place();
            TObjectList list;
            for (int count = fInput.Byte() % 4; count > 0; --count) {
                list.PushBack(Object());
                Allow(links, *list.At(list.Size() - 1), false);
            }
            links.object.SetLinks(links.fieldId, list, false);
            break;
        }
        case 5: {
            const TPlace link = Place();
            link.object.RemoveLink(link.fieldId, Object(), false);
            break;
        }
        case 6: {
            const TBrelloquinObject moved = Object();
            const TPlace into = Place();
            AllowOwnerAPlainLink(moved);
            Allow(into, moved, true);
            fGame.MoveToParent(moved, into.object, into.fieldId);
            break;
        }
        case 7:
            fGame.DeleteObject(Object());
            break;
        case 8:
            Object().SetName(Name());
            break;
        case 9: {
            const int tableId = Table();
            CheckLookUp(fGame, tableId, Name());
            break;
        }
        case kCopyCall: {
            TBrelloquinObject copy;
            Clipboard().Copy(copy, Object());
            break;
        }
        case 11: {
            const TPlace into = Place();
            TObjectList objects;
            Clipboard().GetObjects(objects);
            for (const auto& object : objects) {
                TBrelloquinObject copy;
                Clipboard().DeepCopy(copy, *object, into.object, into.fieldId, true, false);
                Remember(copy);
            }
            break;
        }
        case 12:
            RoundTripClipboardText();
            break;
        case kPushCall: {
            TBrelloquinObject backup;
            Undo().Push(backup, Object());
            break;
        }
        case 14: {
            const TPlace into = Place();
            AllowRestoredLinks();
            TBrelloquinObject restored;
            Undo().Pop(restored, into.object, into.fieldId);
            Allow(into, restored, true);
            Remember(restored);
            break;
        }
        case 15: {
            const TBrelloquinObject released = Object();
            AllowOwnerAPlainLink(released);
            fGame.ReleaseFromParent(released);
            break;
        }
        case kReadBackCall:
            ReadBack();
            break;
        }
    }

    void Check()
    {
        CheckStore(fGame);
        TLinkContents contents = LinkContents(fGame);
        TCallEffects effects;
        effects.sorts = fCall == kCopyCall || fCall == kPushCall;
        effects.remakes = fCall == kReadBackCall;
        effects.restored.swap(fRestored);
        fRestored.clear();
        CheckLinkContents(fContents, contents, fAllowed, effects, fCall);
        fContents = std::move(contents);
        if (fClipboard)
            CheckStore(fClipboard->GetGame(), fClipboard->GetRootObject());
        if (fUndo)
            CheckStore(*fUndo->GetDatabase(), fUndo->GetRootObject());
    }

    // Deletes every object that no other owns, with what it owns: nothing may be left.
    void DeleteEverything()
    {
        std::vector<TBrelloquinObject> tops;
        for (const TTable* table : fGame.GetTablesInOrder())
            table->ForEachObject([&tops](const TBrelloquinObject& object) {
                if (!object.GetParentObject())
                    tops.emplace_back(&object);
            });
        TBrelloquinObject game;
        fGame.GetGameObject(game);
        game.GetDataGroup()->ForEachLink([&tops](const TLink& link) {
            if (link.IsParentLink() && !link.GetObject().IsEmpty())
                tops.push_back(link.GetObject());
        });
        for (const TBrelloquinObject& top : tops)
            if (!top.IsEmpty() && !fGame.DeleteObject(top))
                fGame.DeleteChildren(top);
        CheckStore(fGame);
        for (const TTable* table : fGame.GetTablesInOrder())
            if (table->GetCount() != 0)
                Fail("objects are left after everything was deleted");
    }

private:
    void Remember(const TBrelloquinObject& object)
    {
        if (object.IsEmpty())
            return;
        if (fObjects.size() < kMaxObjects)
            fObjects.push_back(object);
        else
            fObjects[1 + fReplaced++ % (kMaxObjects - 1)] = object;
    }

    const TBrelloquinObject& Object() { return fObjects[fInput.Byte() % fObjects.size()]; }

    // An object and one of its fields (or another), read in that order.
    struct TPlace
    {
        TBrelloquinObject object;
        int fieldId;
    };
    TPlace Place()
    {
        TPlace place{Object(), -1};
        place.fieldId = Field(place.object);
        return place;
    }

    // The call may add a link to object to the place's field.
    void Allow(const TPlace& place, const TBrelloquinObject& object, bool owning)
    {
        if (place.object.IsEmpty())
            return;
        const TObjectId& id = place.object.GetId();
        fAllowed[TListKey(id.fTableId, id.fObjectId, place.fieldId)].push_back(Named(object, owning));
    }

    // Releasing an object from its owner takes the owning flag off the owner's links to it first;
    // should the links then stay, they stay as plain links.
    void AllowOwnerAPlainLink(const TBrelloquinObject& object)
    {
        const TBrelloquinObject* owner = object.GetParentObject();
        if (!owner)
            return;
        const TObjectId& id = owner->GetId();
        const TListKey key(id.fTableId, id.fObjectId, object.GetParentFieldId());
        const auto held = fContents.lists.find(key);
        if (held == fContents.lists.end())
            return;
        for (const TNamed& link : held->second)
            if (link == Named(object, true))
                fAllowed[key].push_back(Named(object, false));
    }

    // A restore gives the links of the backup on top, and of what it owns, back to the objects of
    // their ids (objects it makes anew are its own to fill), a link to an object the game no
    // longer holds coming back empty.
    void AllowRestoredLinks()
    {
        TObjectList backups;
        if (!Undo().GetObjects(backups))
            return;
        std::vector<TBrelloquinObject> pending{*backups.Back()};
        std::unordered_set<const TBrelloquinObject*> seen;
        while (!pending.empty()) {
            const TBrelloquinObject backup = pending.back();
            pending.pop_back();
            if (backup.IsEmpty() || !seen.insert(backup.GetTarget()).second)
                continue;
            const TObjectId& id = backup.GetId();
            backup.GetDataGroup()->ForEachLinkByField([&](int fieldId, const TLink& link) {
                if (link.IsParentLink() && !link.GetObject().IsEmpty() && !link.GetObject().IsAny())
                    pending.push_back(link.GetObject());
                TNamed named = Named(link);
                const TObjectKey object(std::get<0>(named), std::get<1>(named));
                if (object.first >= 0 && !fContents.live.count(object))
                    named = TNamed(-1, -1, std::get<2>(named));
                fRestored[TListKey(id.fTableId, id.fObjectId, fieldId)].push_back(named);
            });
        }
    }

    // The game written as a document and read back: every object written comes back with its id,
    // and the run's handles are attached again to the objects read.
    void ReadBack()
    {
        std::vector<TObjectId> ids;
        for (const TBrelloquinObject& object : fObjects)
            ids.push_back(object.IsEmpty() ? TObjectId() : object.GetId());
        wxString text;
        if (!fGame.SaveToString(text))
            return;
        TXMLReader reader;
        int version = -1;
        if (!reader.LoadFromString(text) ||
            !fGame.Read(TBrelloquin::kGameDocument, reader, version, false, false, nullptr, nullptr))
            Fail("the game written is not read back");
        for (size_t i = 0; i < fObjects.size(); ++i) {
            if (ids[i].IsNull())
                continue;
            if (ids[i].fTableId == -1)
                fGame.GetGameObject(fObjects[i]);
            else
                fGame.GetObject(TObjectId(ids[i].fObjectId, -1, ids[i].fTableId, -1), fObjects[i], false);
        }
    }

    wxString Name() { return kNames[fInput.Byte() % std::size(kNames)]; }

    int Table()
    {
        const uint8_t choice = fInput.Byte();
        if (choice == 0xFF)
            return fGame.GetTableIdByPluralName(fInput.Text(), false);
        const auto& tables = fGame.GetTablesInOrder();
        return tables[choice % tables.size()]->GetTableId();
    }

    int Field(const TBrelloquinObject& object)
    {
        const uint8_t choice = fInput.Byte();
        if (choice == 0xFF)
            return FindXMLName(fInput.Text());
        if (object.IsEmpty())
            return -1;
        const auto& fields = object.GetObjectClass()->GetFields();
        std::vector<int> candidates;
        for (const auto& field : fields)
            if (choice >= 0x80 || field->GetType() == ftLink || field->GetType() == ftLinkList)
                candidates.push_back(field->GetFieldId());
        return candidates.empty() ? -1 : candidates[choice % candidates.size()];
    }

    TGameClipboard& Clipboard()
    {
        if (!fClipboard)
            fClipboard = std::make_unique<TGameClipboard>();
        return *fClipboard;
    }

    TUndoStore& Undo()
    {
        if (!fUndo) {
            fUndo = std::make_unique<TUndoStore>(TClipboardRoot::GetTableClass(), &TClipboardRoot::RegisterFields);
            fUndo->Init(new TBrelloquinGame, true);
        }
        return *fUndo;
    }

    // The clipboard's text form read into another clipboard gives back the objects copied.
    void RoundTripClipboardText()
    {
        wxString text;
        if (!Clipboard().ToString(text))
            Fail("the clipboard has no text form");
        // One clipboard reads every text of the run: a game of its own costs more than a read.
        if (!fPasted)
            fPasted = std::make_unique<TGameClipboard>();
        TGameClipboard& pasted = *fPasted;
        if (!pasted.FromString(text))
            Fail("the clipboard's text form is not read back");
        CheckStore(pasted.GetGame(), pasted.GetRootObject());
        TObjectList copied, read;
        Clipboard().GetObjects(copied);
        pasted.GetObjects(read);
        if (copied.Size() != read.Size())
            Fail("the clipboard's text form gives back another number of objects");
        for (size_t i = 0; i < copied.Size(); ++i)
            if (copied.At(i)->GetId().fTableId != read.At(i)->GetId().fTableId ||
                copied.At(i)->GetName() != read.At(i)->GetName())
                Fail("the clipboard's text form gives back another object", read.At(i));
    }

    TInput& fInput;
    TBrelloquinGame fGame;
    std::vector<TBrelloquinObject> fObjects;
    size_t fReplaced = 0;
    // What the link fields and lists held after the last call, and what this call may add to them.
    TLinkContents fContents;
    std::map<TListKey, std::vector<TNamed>> fAllowed;
    std::map<TListKey, std::vector<TNamed>> fRestored;
    int fCall = -1;
    std::unique_ptr<TGameClipboard> fClipboard;
    std::unique_ptr<TGameClipboard> fPasted;
    std::unique_ptr<TUndoStore> fUndo;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static wxInitializer initializer;
    wxLog::EnableLogging(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TInput input(data, size);
    TRun run(input);
    run.Check();
    for (size_t calls = 0; calls < kMaxCalls && !input.AtEnd(); ++calls) {
        run.Call();
        run.Check();
    }
    run.DeleteEverything();
    return 0;
}
