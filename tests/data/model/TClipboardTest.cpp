#include "data/model/TClipboard.h"

#include "data/model/FieldRow.h"
#include "data/model/TDataGroup.h"
#include "data/files/GameXMLNames.h"
#include "data/model/TUndoStore.h"
#include "data/files/XMLNames.h"
#include "ScopedLogCapture.h"
#include "data/model/DescribedLinks.h"
#include "data/model/TestClipboardRoot.h"
#include "data/model/TestDatabase.h"
#include "data/model/RetargetedLink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace testdb;

namespace {

// A test database that counts its schema registrations.
class TCountingDatabase : public TTestDatabase
{
public:
    void RegisterSchema(int low, int high) override
    {
        ++fRegistrations;
        TTestDatabase::RegisterSchema(low, high);
    }
    int fRegistrations = 0;
};

// The names of the objects a list links, in its order.
std::vector<std::string> LinkedNames(const TBrelloquinObject& holder, int fieldId)
{
    std::vector<std::string> names;
    for (const TLink& link : AsLinkList(holder.GetValue(fieldId, ftLinkList)))
        names.push_back(std::string(link.GetObject().GetName().utf8_str()));
    return names;
}

// hall owns a, b and the key link points at a; b owns c; a links b; b links x, an item of another room.
struct TSourceGame
{
    TTestDatabase db;
    TBrelloquinObject hall, a, b, c, cellar, x;

    TSourceGame()
    {
        hall = db.NewRoom("hall");
        a = db.NewItem(hall, kRoomItems, "a");
        b = db.NewItem(hall, kRoomItems, "b");
        c = db.NewItem(b, kItemParts, "c");
        cellar = db.NewRoom("cellar");
        x = db.NewItem(cellar, kRoomItems, "x");
        hall.SetLink(kRoomKey, a, false);
        a.SetLink(kItemTarget, b, false);
        b.SetLink(kItemTarget, x, false);
        hall.SetInt(kRoomInt, 42, false);
        c.SetInt(kItemValue, 7, false);
    }
};

// The hall of a source game copied into a clipboard over a store of its own, and the clipboard as text.
struct TCopiedHall
{
    TSourceGame source;
    TTestDatabase store;
    TClipboard clipboard{&RootClass(), RegisterRootFields};
    TBrelloquinObject copy;
    wxString text;
    bool written = false;

    TCopiedHall()
    {
        clipboard.Init(&store, false);
        // Stored ids of objects outside the clipboard do not survive a document read: keep none.
        source.b.ClearLink(kItemTarget, false);
        clipboard.Copy(copy, source.hall);
        written = clipboard.ToString(text);
    }
};

TBrelloquinObject Named(const TBrelloquinObject& owner, int fieldId, const wxString& name)
{
    TBrelloquinObject found;
    owner.FindLinkedByName(name, fieldId, found);
    return found;
}

class TClipboardTest : public ::testing::Test
{
protected:
    void SetUp() override { CreateXMLNames(); }
};
using TUndoStoreTest = TClipboardTest;

} // namespace

TEST_F(TClipboardTest, CopiesATreeWithItsLinksAmongTheCopies)
{
    TSourceGame source;
    TTestDatabase store;
    TClipboard clipboard(&RootClass(), RegisterRootFields);
    clipboard.Init(&store, false);

    TBrelloquinObject copy;
    clipboard.Copy(copy, source.hall);
    ASSERT_FALSE(copy.IsEmpty());
    EXPECT_EQ(&store, copy.GetDatabase());
    EXPECT_EQ("hall", copy.GetName());
    EXPECT_EQ(42, copy.GetInt(kRoomInt));

    const TBrelloquinObject a = Named(copy, kRoomItems, "a"), b = Named(copy, kRoomItems, "b");
    const TBrelloquinObject c = Named(b, kItemParts, "c");
    ASSERT_FALSE(a.IsEmpty());
    ASSERT_FALSE(b.IsEmpty());
    ASSERT_FALSE(c.IsEmpty());
    EXPECT_EQ(7, c.GetInt(kItemValue));
    EXPECT_EQ(b, a.GetLink(kItemTarget)) << "a link inside the tree points at the copy";
    EXPECT_EQ(a, copy.GetLink(kRoomKey));
    EXPECT_NE(source.b, a.GetLink(kItemTarget));
    // x lies outside the tree and the clipboard database has no x: the stored ids stay.
    EXPECT_TRUE(b.GetLink(kItemTarget).IsEmpty());
    EXPECT_EQ(source.x.GetId(), b.GetLink(kItemTarget).GetUnresolvedId());

    EXPECT_TRUE(clipboard.HoldsTable(kRooms));
    EXPECT_FALSE(clipboard.HoldsTable(kItems));
    EXPECT_EQ("hall", source.hall.GetName()) << "copying leaves the source alone";
    EXPECT_EQ(2, source.hall.GetListLength(kRoomItems));
}

TEST_F(TClipboardTest, PastedLinksToOutsideObjectsFollowTheTargetDatabase)
{
    TSourceGame source;
    TTestDatabase store;
    TClipboard clipboard(&RootClass(), RegisterRootFields);
    clipboard.Init(&store, false);
    TBrelloquinObject copy;
    clipboard.Copy(copy, source.hall);

    struct Case
    {
        const char* name;
        bool hasTwin;
    };
    for (const Case& c : {Case{"target with an object of x's id", true}, Case{"target without it", false}}) {
        SCOPED_TRACE(c.name);
        TTestDatabase target;
        TBrelloquinObject twin;
        if (c.hasTwin) {
            TBrelloquinObject room = target.NewRoom("other");
            for (int i = 0; i <= source.x.GetId().fObjectId; ++i)
                twin = target.NewItem(room, kRoomItems, wxString::Format("twin%d", i));
        }
        TBrelloquinObject pasted;
        ScopedLogCapture log;
        clipboard.DeepCopy(pasted, copy, target.Game(), kGameRooms, true, false);
        ASSERT_FALSE(pasted.IsEmpty());
        EXPECT_EQ(!c.hasTwin, log.Contains(wxString::Format("can't find object %d", source.x.GetId().fObjectId),
                                           wxLOG_Warning));
        const TBrelloquinObject b = Named(pasted, kRoomItems, "b");
        EXPECT_EQ(Named(pasted, kRoomItems, "a").GetLink(kItemTarget), b);
        if (c.hasTwin)
            EXPECT_EQ(twin, b.GetLink(kItemTarget));
        else
            EXPECT_TRUE(b.GetLink(kItemTarget).IsEmpty());
    }
}

TEST_F(TClipboardTest, TwoCopiesStayAndTheFirstByOrderNamesTheTable)
{
    TSourceGame source;
    TTestDatabase store;
    TClipboard clipboard(&RootClass(), RegisterRootFields);
    clipboard.Init(&store, false);
    TBrelloquinObject first, second;
    clipboard.Copy(first, source.x);
    clipboard.Copy(second, source.cellar);

    TObjectList objects;
    ASSERT_TRUE(clipboard.GetObjects(objects));
    ASSERT_EQ(2u, objects.Size());
    EXPECT_EQ(first, *objects.At(0));
    EXPECT_EQ(second, *objects.At(1));
    TBrelloquinObject top;
    clipboard.GetFirstObject(top);
    EXPECT_EQ(first, top);
    EXPECT_TRUE(clipboard.HoldsTable(kItems));

    // The room's copy holds an x of its own rather than a second owning link to the first copy:
    // each copy has the one owner it records, and goes alone.
    const TBrelloquinObject inner = Named(second, kRoomItems, "x");
    ASSERT_FALSE(inner.IsEmpty());
    EXPECT_NE(first, inner);
    EXPECT_EQ(3, store.GetObjectCount(kItems) + store.GetObjectCount(kRooms));
    TBrelloquinObject parent;
    inner.GetParent(parent);
    EXPECT_EQ(second, parent);
    ASSERT_TRUE(store.DeleteObject(second));
    EXPECT_TRUE(inner.IsEmpty());
    EXPECT_FALSE(first.IsEmpty());
    EXPECT_EQ("x", first.GetName());
}

TEST_F(TClipboardTest, TextFormRoundTrips)
{
    TCopiedHall copied;
    ASSERT_TRUE(copied.written);
    const wxString& text = copied.text;
    const TBrelloquinObject& copy = copied.copy;
    TTestDatabase other;
    EXPECT_TRUE(text.EndsWith(wxString::Format("<ClipboardObject id = \"%d\"/>", copy.GetId().fObjectId)));

    TClipboard pasted(&RootClass(), RegisterRootFields);
    pasted.Init(&other, false);
    ASSERT_TRUE(pasted.FromString(text));
    EXPECT_TRUE(pasted.HoldsTable(kRooms));
    TObjectList objects;
    ASSERT_TRUE(pasted.GetObjects(objects));
    ASSERT_EQ(1u, objects.Size());
    const TBrelloquinObject& hall = *objects.At(0);
    EXPECT_EQ("hall", hall.GetName());
    EXPECT_EQ(Named(hall, kRoomItems, "b"), Named(hall, kRoomItems, "a").GetLink(kItemTarget));

    wxString again;
    ASSERT_TRUE(pasted.ToString(again));
    EXPECT_EQ(std::string(text.utf8_str()), std::string(again.utf8_str()));
}

// Objects of two tables: each id of the text form is looked up in its own table, so the pasted
// list is the copied one, each entry owned by the clipboard alone.
TEST_F(TClipboardTest, TextFormOfObjectsOfTwoTablesRoundTrips)
{
    for (const bool itemFirst : {true, false}) {
        SCOPED_TRACE(itemFirst ? "an item, then a room" : "a room, then an item");
        TSourceGame source;
        // Links to objects outside the copies do not survive a document read.
        source.b.ClearLink(kItemTarget, false);
        TTestDatabase store, other;
        TClipboard clipboard(&RootClass(), RegisterRootFields);
        clipboard.Init(&store, false);
        TBrelloquinObject first, second;
        clipboard.Copy(first, itemFirst ? source.x : source.hall);
        clipboard.Copy(second, itemFirst ? source.hall : source.x);
        wxString text;
        ASSERT_TRUE(clipboard.ToString(text));

        TClipboard pasted(&RootClass(), RegisterRootFields);
        pasted.Init(&other, false);
        {
            ScopedLogCapture log;
            ASSERT_TRUE(pasted.FromString(text));
            EXPECT_TRUE(log.Entries().empty());
        }
        TObjectList objects;
        ASSERT_TRUE(pasted.GetObjects(objects));
        ASSERT_EQ(2u, objects.Size());
        for (size_t i = 0; i < 2; ++i) {
            const TBrelloquinObject& copied = i == 0 ? first : second;
            const TBrelloquinObject& object = *objects.At(i);
            EXPECT_EQ(copied.GetId().fTableId, object.GetId().fTableId);
            EXPECT_EQ(copied.GetName(), object.GetName());
            TBrelloquinObject owner;
            object.GetParent(owner);
            EXPECT_EQ(*pasted.GetRootObject(), owner);
        }
        const TBrelloquinObject hall = itemFirst ? *objects.At(1) : *objects.At(0);
        EXPECT_EQ(2, hall.GetListLength(kRoomItems));
        wxString again;
        ASSERT_TRUE(pasted.ToString(again));
        EXPECT_EQ(std::string(text.utf8_str()), std::string(again.utf8_str()));
        pasted.Clear();
        EXPECT_EQ(0, other.GetObjectCount(kRooms) + other.GetObjectCount(kItems));
    }
}

TEST_F(TClipboardTest, TextFormOfAnEmptyClipboardIsTheDocumentAlone)
{
    TTestDatabase store, other;
    TClipboard clipboard(&RootClass(), RegisterRootFields);
    clipboard.Init(&store, false);
    wxString text;
    ASSERT_TRUE(clipboard.ToString(text));
    EXPECT_FALSE(text.Contains("<ClipboardObject"));
    TClipboard pasted(&RootClass(), RegisterRootFields);
    pasted.Init(&other, false);
    ASSERT_TRUE(pasted.FromString(text));
    TObjectList objects;
    EXPECT_FALSE(pasted.GetObjects(objects));
}

TEST_F(TClipboardTest, TextFromOutsideIsCheckedBeforeUse)
{
    TSourceGame source;
    TTestDatabase store;
    TClipboard clipboard(&RootClass(), RegisterRootFields);
    clipboard.Init(&store, false);
    TBrelloquinObject copy;
    clipboard.Copy(copy, source.x);
    wxString text;
    ASSERT_TRUE(clipboard.ToString(text));

    TCountingDatabase other;
    TClipboard pasted(&RootClass(), RegisterRootFields);
    pasted.Init(&other, false);
    {
        ScopedLogCapture log;
        wxString older = text;
        older.Replace("version=\"121\"", "version=\"120\"");
        const int registrations = other.fRegistrations;
        EXPECT_FALSE(pasted.FromString(older));
        EXPECT_TRUE(log.Contains("only version 121 can be pasted", wxLOG_Error));
        EXPECT_EQ(registrations, other.fRegistrations) << "an older text must not register the schema";
    }
    {
        ScopedLogCapture log;
        EXPECT_FALSE(pasted.FromString("<BrelloquinAdventure version=\"121\""));
    }
    {
        ScopedLogCapture log;
        wxString hostile = text + "<ClipboardObject id = \"abc\"/><ClipboardObject id = \"999\"/>" +
                           "<ClipboardObject id = \"0\" table = \"x\"/><ClipboardObject id = \"0\" table = \"9\"/>" +
                           "<ClipboardObject table = \"1\"/>" +
                           wxString::Format("<ClipboardObject id = \"%d\"/>", copy.GetId().fObjectId);
        ASSERT_TRUE(pasted.FromString(hostile));
        TObjectList objects;
        ASSERT_TRUE(pasted.GetObjects(objects));
        EXPECT_EQ(1u, objects.Size()) << "bad and missing ids are left out, a repeated one is listed once";
        EXPECT_TRUE(log.Contains("'abc' is not an object id", wxLOG_Warning));
        EXPECT_TRUE(log.Contains("'x' is not a table id", wxLOG_Warning));
        EXPECT_TRUE(log.Contains("there is no table 9 for object 0", wxLOG_Warning));
        EXPECT_TRUE(log.Contains("a ClipboardObject names no object id", wxLOG_Warning));
    }
}

// A pasted text is read as documents are: a link into another table than its field's is dropped.
TEST_F(TClipboardTest, TextLinkingIntoAnotherTableLosesThatLink)
{
    TCopiedHall copied;
    ASSERT_TRUE(copied.written);
    const TBrelloquinObject& copy = copied.copy;
    const std::string room = "<" + GetXMLNameUTF8(RoomClass().GetSingularXmlId()) + " name=\"hall\"";
    const std::string crafted = Retargeted(std::string(copied.text.utf8_str()), room, GetXMLNameUTF8(kRoomKey),
                                           copy.GetLink(kRoomKey), copy);

    TTestDatabase other;
    TClipboard pasted(&RootClass(), RegisterRootFields);
    pasted.Init(&other, false);
    ScopedLogCapture log;
    ASSERT_TRUE(pasted.FromString(wxString::FromUTF8(crafted)));
    EXPECT_TRUE(log.Contains("TBrelloquin::SetupLinks: " + WrongTableLinkText(copy, kRoomKey, copy) +
                                 "Rooms points outside table Items; it is dropped",
                             wxLOG_Warning));
    TObjectList objects;
    ASSERT_TRUE(pasted.GetObjects(objects));
    EXPECT_TRUE(objects.Front()->GetLink(kRoomKey).IsEmpty());
    EXPECT_EQ(2, objects.Front()->GetListLength(kRoomItems));
}

TEST_F(TClipboardTest, CutAcrossDatabasesMovesTheObject)
{
    TSourceGame source;
    TTestDatabase store;
    TClipboard clipboard(&RootClass(), RegisterRootFields);
    clipboard.Init(&store, false);
    const TObjectId aId = source.a.GetId();
    TBrelloquinObject moved;
    clipboard.Cut(moved, source.a, true);
    ASSERT_FALSE(moved.IsEmpty());
    EXPECT_EQ(&store, moved.GetDatabase());
    EXPECT_TRUE(source.a.IsEmpty()) << "the source object left its database";
    EXPECT_EQ(1, source.hall.GetListLength(kRoomItems));
    TBrelloquinObject stillThere;
    EXPECT_FALSE(source.db.GetObject(aId, stillThere, false));

    // Within one database, a cut is a move under the clipboard's root.
    TBrelloquinObject item = store.NewItem(store.NewRoom("r"), kRoomItems, "local");
    TBrelloquinObject same;
    clipboard.Cut(same, item, true);
    EXPECT_EQ(item, same);
    TObjectList objects;
    clipboard.GetObjects(objects);
    EXPECT_EQ(2u, objects.Size());
}

TEST_F(TClipboardTest, OwnerCycleIsCopiedOnce)
{
    TSourceGame source;
    TTestDatabase store;
    TClipboard clipboard(&RootClass(), RegisterRootFields);
    clipboard.Init(&store, false);
    // c owns b, which owns c. The database refuses to make such a cycle, so the links are laid by
    // hand, as a document read before its ownership is checked holds them.
    TBrelloquinObject extra = source.db.NewItem(source.c, kItemParts, "loop");
    ASSERT_TRUE(source.db.ReleaseFromParent(source.b));
    source.b.RecordParent(extra, kItemParts);
    AsLinkList(extra.GetValue(kItemParts, ftLinkList)).emplace_back(source.b, kItemParts, true);
    source.b.AddIncomingLink(extra, kItemParts, true);
    ScopedLogCapture log;
    TBrelloquinObject copy;
    clipboard.Copy(copy, source.b);
    EXPECT_FALSE(copy.IsEmpty());
    EXPECT_TRUE(log.Contains("owns itself", wxLOG_Warning));
    // Break the cycle so the database can go.
    source.db.MoveToParent(source.b, source.hall, kRoomItems);
}

TEST_F(TUndoStoreTest, PopRestoresTheBackupAndTheLinksToIt)
{
    TSourceGame source;
    TTestDatabase store;
    TUndoStore undo(&RootClass(), RegisterRootFields);
    undo.Init(&store, false);
    source.cellar.SetLink(kRoomKey, source.a, false);
    const TObjectId aId = source.a.GetId();

    TBrelloquinObject backup;
    undo.Push(backup, source.a);
    ASSERT_FALSE(backup.IsEmpty());
    ASSERT_TRUE(source.a.Delete());
    EXPECT_TRUE(source.cellar.GetLink(kRoomKey).IsEmpty());

    TBrelloquinObject restored;
    undo.Pop(restored, source.hall, kRoomItems);
    ASSERT_FALSE(restored.IsEmpty());
    EXPECT_EQ(aId, restored.GetId()) << "the freed id comes back";
    EXPECT_EQ(&source.db, restored.GetDatabase());
    EXPECT_EQ(restored, source.cellar.GetLink(kRoomKey)) << "the object that linked it links it again";
    EXPECT_EQ(source.b, restored.GetLink(kItemTarget));
    TObjectList left;
    EXPECT_FALSE(undo.GetObjects(left)) << "the backup is dropped";
}

// A backup restored while the object it was taken of is still there restores it in place: a list
// that links the object keeps its one link to it.
TEST_F(TUndoStoreTest, PopInPlaceAddsNoSecondLinkToTheObject)
{
    TSourceGame source;
    TTestDatabase store;
    TUndoStore undo(&RootClass(), RegisterRootFields);
    undo.Init(&store, false);
    ASSERT_TRUE(source.b.SetLink(kItemParts, source.a, false));

    TBrelloquinObject backup, restored;
    undo.Push(backup, source.a);
    undo.Pop(restored, source.hall, kRoomItems);
    ASSERT_EQ(source.a, restored) << "restored in place";
    EXPECT_EQ((std::vector<std::string>{"c", "a"}), LinkedNames(source.b, kItemParts));
    EXPECT_EQ(source.a, source.hall.GetLink(kRoomKey));
}

TEST_F(TUndoStoreTest, PopInPlaceLeavesTheListsOfTheRestoredObjectsAsTheBackupHadThem)
{
    TSourceGame source;
    TTestDatabase store;
    TUndoStore undo(&RootClass(), RegisterRootFields);
    undo.Init(&store, false);
    // b owns c and links x, outside what is backed up; c links b, inside it.
    ASSERT_TRUE(source.b.SetLink(kItemParts, source.x, false));
    ASSERT_TRUE(source.c.SetLink(kItemParts, source.b, false));

    TBrelloquinObject backup, restored;
    undo.Push(backup, source.b);
    undo.Pop(restored, source.hall, kRoomItems);
    ASSERT_EQ(source.b, restored) << "restored in place";
    EXPECT_EQ((std::vector<std::string>{"c", "x"}), LinkedNames(source.b, kItemParts));
    EXPECT_EQ((std::vector<std::string>{"b"}), LinkedNames(source.c, kItemParts));
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), LinkedNames(source.hall, kRoomItems));
    // x records one link from b's parts, as before.
    const TLinkList& incoming = source.x.GetDataGroup()->GetIncomingLinks();
    EXPECT_EQ(1, std::count_if(incoming.begin(), incoming.end(), [&](const TLink& link) {
                  return link.GetObject() == source.b && link.GetFieldId() == kItemParts;
              }));
}

// The records of the links to object that it keeps, one text each ("owning hall", "plain hall"),
// sorted.
std::vector<std::string> IncomingRecords(const TBrelloquinObject& object)
{
    std::vector<std::string> records;
    for (const TLink& link : object.GetDataGroup()->GetIncomingLinks())
        records.push_back((link.IsParentLink() ? "owning " : "plain ") +
                          std::string(link.GetObject().GetName().utf8_str()) + " field " +
                          std::to_string(link.GetFieldId()));
    std::sort(records.begin(), records.end());
    return records;
}

std::vector<std::string> SortedLinks(const TBrelloquinObject& holder, int fieldId)
{
    std::vector<std::string> links = DescribeLinks(AsLinkList(holder.GetValue(fieldId, ftLinkList)));
    std::sort(links.begin(), links.end());
    return links;
}

// A room "hall" of its own game whose item list holds links of the kinds given, one letter each:
//   e  an empty link
//   g  the game object's link as a read leaves it (object 1 of no table, never resolved)
//   u  stored ids of an object the game does not hold (object 7 of table Items)
//   t  a link that names table Items but no object
//   a  a link to any object
//   A  a link to any object that keeps stored ids, as a read of a link with LinkAny and ids leaves it
//   r  a plain link to the item "p", which the room "cellar" owns
//   i  a plain link to the item "door", which the hall owns through its door field
//   o  an owning link to an item of its own ("o1", "o2", ...)
struct THallOfLinks
{
    TTestDatabase db;
    TBrelloquinObject hall, door, p;
    // The items the hall's list links or owns, with p and the door.
    std::vector<TBrelloquinObject> linked;

    explicit THallOfLinks(const std::string& kinds)
    {
        hall = db.NewRoom("hall");
        door = db.NewItem(hall, kRoomDoor, "door");
        p = db.NewItem(db.NewRoom("cellar"), kRoomItems, "p");
        linked = {door, p};
        TLinkList& items = AsLinkList(hall.GetValue(kRoomItems, ftLinkList));
        for (char kind : kinds) {
            TLink link;
            switch (kind) {
            case 'g': link = TLink(TObjectId(1, -1, -1, -1), kRoomItems, false); break;
            case 'u': link = TLink(TObjectId(7, -1, kItems, -1), kRoomItems, false); break;
            case 't': link = TLink(TObjectId(-1, -1, kItems, -1), kRoomItems, false); break;
            case 'a': link = TLink::AnyObject(); break;
            case 'A':
                link = TLink::AnyObject();
                link.GetUnresolvedId() = TObjectId(3, -1, kItems, -1);
                break;
            case 'r': hall.SetLink(kRoomItems, p, false); continue;
            case 'i': hall.SetLink(kRoomItems, door, false); continue;
            case 'o':
                linked.push_back(db.NewItem(hall, kRoomItems, wxString::Format("o%zu", linked.size() - 1)));
                continue;
            default: break;
            }
            // Links that name no object are laid by hand, as a read leaves them: nothing records them.
            items.push_back(link);
        }
    }
};

const char kRestoredKinds[] = "egutaAroi";

// Every list of one to three links of every kind, backed up and restored in place with nothing
// changed in between, comes back with the same links (the copy may sort them), and every object
// it links keeps the records of its links, owning and plain.
TEST_F(TUndoStoreTest, PopInPlaceGivesEveryListBackWhole)
{
    std::vector<std::string> lists;
    for (char first : std::string(kRestoredKinds)) {
        lists.push_back({first});
        for (char second : std::string(kRestoredKinds)) {
            lists.push_back({first, second});
            for (char third : std::string(kRestoredKinds))
                lists.push_back({first, second, third});
        }
    }
    for (const std::string& kinds : lists) {
        SCOPED_TRACE(kinds);
        THallOfLinks game(kinds);
        const std::vector<std::string> links = SortedLinks(game.hall, kRoomItems);
        ASSERT_EQ(kinds.size(), links.size());
        std::vector<std::vector<std::string>> records;
        for (const TBrelloquinObject& object : game.linked)
            records.push_back(IncomingRecords(object));

        TTestDatabase store;
        TUndoStore undo(&RootClass(), RegisterRootFields);
        undo.Init(&store, false);
        TBrelloquinObject backup, restored;
        undo.Push(backup, game.hall);
        undo.Pop(restored, game.db.Game(), kGameRooms);
        ASSERT_EQ(game.hall, restored) << "restored in place";
        EXPECT_EQ(links, SortedLinks(game.hall, kRoomItems));
        for (size_t i = 0; i < game.linked.size(); ++i)
            EXPECT_EQ(records[i], IncomingRecords(game.linked[i])) << game.linked[i].GetName();
        EXPECT_EQ(game.door, game.hall.GetLink(kRoomDoor));
    }
}

// A list that owns an object and links it plainly too keeps both links, and the object keeps both
// records: when the list is restored in place, and when its holder is copied again into the
// clipboard over the copy made before.
TEST_F(TUndoStoreTest, AListThatOwnsAndLinksAnObjectKeepsBothRecords)
{
    for (const bool restore : {true, false}) {
        SCOPED_TRACE(restore ? "restored in place" : "copied again");
        THallOfLinks game("oi");
        ASSERT_TRUE(game.hall.SetLink(kRoomItems, game.linked[2], false));
        TTestDatabase store;
        TUndoStore undo(&RootClass(), RegisterRootFields);
        undo.Init(&store, false);
        TBrelloquinObject copy;
        undo.Push(copy, game.hall);
        if (restore) {
            undo.Pop(copy, game.db.Game(), kGameRooms);
            ASSERT_EQ(game.hall, copy) << "restored in place";
        } else {
            TBrelloquinObject again;
            undo.Push(again, game.hall);
            ASSERT_EQ(copy, again) << "copied over the copy made before";
        }
        EXPECT_EQ((std::vector<std::string>{"door", "o1", "owning o1"}), SortedLinks(copy, kRoomItems));
        const TBrelloquinObject o1 = Named(copy, kRoomItems, "o1");
        const std::string field = " field " + std::to_string(kRoomItems);
        EXPECT_EQ((std::vector<std::string>{"owning hall" + field, "plain hall" + field}), IncomingRecords(o1));
    }
}

// A list changed after its backup: the restore in place gives back the links it lost, keeps those
// it gained, and adds no second link to an object it links.
TEST_F(TUndoStoreTest, PopInPlaceOverAChangedListDropsNoLinkAndDoublesNone)
{
    THallOfLinks game("oregi");
    TTestDatabase store;
    TUndoStore undo(&RootClass(), RegisterRootFields);
    undo.Init(&store, false);
    TBrelloquinObject backup, restored;
    undo.Push(backup, game.hall);

    // p's link goes; o1 is linked plainly too, q (of another room) is linked, and an entry of a table
    // only is laid by hand.
    const TBrelloquinObject q = game.db.NewItem(game.db.NewRoom("attic"), kRoomItems, "q");
    ASSERT_TRUE(game.hall.RemoveLink(kRoomItems, game.p, false));
    ASSERT_TRUE(game.hall.SetLink(kRoomItems, game.linked[2], false));
    ASSERT_TRUE(game.hall.SetLink(kRoomItems, q, false));
    AsLinkList(game.hall.GetValue(kRoomItems, ftLinkList))
        .push_back(TLink(TObjectId(-1, -1, kItems, -1), kRoomItems, false));
    undo.Pop(restored, game.db.Game(), kGameRooms);
    ASSERT_EQ(game.hall, restored) << "restored in place";
    EXPECT_EQ((std::vector<std::string>{"door", "empty", "ids -1 of table 1", "ids 1 of table -1", "o1",
                                        "owning o1", "p", "q"}),
              SortedLinks(game.hall, kRoomItems));
    const std::string field = " field " + std::to_string(kRoomItems);
    EXPECT_EQ((std::vector<std::string>{"owning cellar" + field, "plain hall" + field}), IncomingRecords(game.p));
    EXPECT_EQ((std::vector<std::string>{"owning attic" + field, "plain hall" + field}), IncomingRecords(q));
    EXPECT_EQ((std::vector<std::string>{"owning hall" + field, "plain hall" + field}),
              IncomingRecords(game.linked[2]));
}

TEST_F(TUndoStoreTest, LogsItsMessages)
{
    TSourceGame source;
    TTestDatabase store;
    TUndoStore undo(&RootClass(), RegisterRootFields);
    undo.Init(&store, false);
    {
        ScopedLogCapture log;
        TBrelloquinObject restored;
        undo.Pop(restored, source.hall, kRoomItems);
        EXPECT_TRUE(restored.IsEmpty());
        EXPECT_TRUE(log.Contains("empty undo stack"));
    }
    {
        ScopedLogCapture log;
        undo.Remove(TObjectId(77, -1, kItems, -1));
        EXPECT_TRUE(log.Contains("Destructor can't delete backup-object, object not found in undo-store.",
                                 wxLOG_Error));
    }
    TBrelloquinObject backup;
    undo.Push(backup, source.x);
    undo.Remove(backup.GetId());
    TObjectList left;
    EXPECT_FALSE(undo.GetObjects(left));
}

TEST_F(TClipboardTest, ClearDeletesAnOwnedDatabase)
{
    TSourceGame source;
    TClipboard clipboard(&RootClass(), RegisterRootFields);
    clipboard.Init(new TTestDatabase, true);
    TBrelloquinObject copy;
    clipboard.Copy(copy, source.hall);
    ASSERT_FALSE(copy.IsEmpty());
    clipboard.Clear();
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_EQ(nullptr, clipboard.GetDatabase());
    EXPECT_FALSE(clipboard.HoldsTable(kRooms));
}
