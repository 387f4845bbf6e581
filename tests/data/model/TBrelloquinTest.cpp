/*
 * Tests for the TBrelloquin database and its TTable tables. They cover table name lookups and the
 * deletion of owned object trees. They check that refused calls leave the modified flag alone, and
 * they cover reordering and moves within an owner's list, the rule that an object has one owning
 * link, and the resolution of stored links. For TTable they cover id allocation, walks in id order
 * and the name index. Most tests run a table of cases, each in a fresh TTestDatabase, with
 * ScopedLogCapture checking warnings. The name tests check every lookup against the lowest id of
 * that name, including seeded random mixes compared with a linear scan.
 */
#include "data/model/TBrelloquin.h"

#include "data/model/TDataGroup.h"
#include "data/model/TTable.h"
#include "platform/TRandom.h"
#include "ScopedLogCapture.h"
#include "data/model/TestDatabase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

using namespace testdb;

TEST(TBrelloquin, InstancesCountUp)
{
    TTestDatabase a, b;
    // Each database takes the next instance number, so a second one made right after the first is
    // one higher.
    EXPECT_EQ(a.GetInstance() + 1, b.GetInstance());
}

TEST(TBrelloquin, TableNames)
{
    TTestDatabase db;
    ScopedLogCapture log;
    // "Game" maps to -1, while an unknown plural name answers -2 and logs the name.
    EXPECT_EQ(-1, db.GetTableIdByPluralName("Game", true));
    EXPECT_EQ(kItems, db.GetTableIdByPluralName("Items", true));
    EXPECT_EQ(-2, db.GetTableIdByPluralName("Nothing", true));
    EXPECT_TRUE(log.Contains("Invalid table name (plural): Nothing"));
    EXPECT_EQ("Game", db.GetTablePluralName(-1, true));
    EXPECT_EQ("eSaves", db.GetTableEnumName(kSaves, true));
    EXPECT_EQ("<invalid>", db.GetTableEnumName(99, true));
    EXPECT_TRUE(log.Contains("Invalid identifier: 99"));
    // kItems is already registered, so adding a table with that id fails and logs the existing
    // enum name and id.
    EXPECT_FALSE(db.AddTable(55, kItems, "eItems", "Item", "Items", &ItemClass(), -1, false));
    EXPECT_TRUE(log.Contains("TBrelloquin::AddTable: table 'eItems' (id: 1) already exists"));
    int plural = 0;
    EXPECT_EQ(nullptr, db.GetTypeGroup(42, plural)) << "an unknown table fails instead of ending the program";
    EXPECT_EQ(&RoomClass(), db.GetTypeGroup(kRooms, plural));
    // GetTypeGroup also writes a value into its second argument; the test only checks what kRooms
    // gives.
    EXPECT_EQ(53, plural);
}

TEST(TBrelloquin, DeletingRemovesTheOwnedTree)
{
    TTestDatabase db;
    TBrelloquinObject room = db.NewRoom();
    TBrelloquinObject item = db.NewItem(room, kRoomItems);
    TBrelloquinObject part = db.NewItem(item, kItemParts);
    TBrelloquinObject door = db.NewItem(room, kRoomDoor);
    // Deletion follows owning links down the tree: the item, the item's part and the door held in
    // a single link field all go, and the game's room list is emptied.
    ASSERT_TRUE(db.DeleteObject(room));
    for (const TBrelloquinObject* gone : {&room, &item, &part, &door})
        EXPECT_TRUE(gone->IsEmpty());
    EXPECT_EQ(0, db.GetObjectCount(kItems));
    EXPECT_EQ(0, db.Game().GetListLength(kGameRooms));
}

TEST(TBrelloquin, DeletingPassesOverAnOwnedEntryThatSurvivesItsDelete)
{
    TTestDatabase db;
    TBrelloquinObject first = db.NewRoom("first"), second = db.NewRoom("second");
    TBrelloquinObject item = db.NewItem(first, kRoomItems);
    TBrelloquinObject other = db.NewItem(second, kRoomItems);
    // A second owning link, as a document crafted before its read was checked could hold (the
    // link operations refuse it).
    AsLinkList(second.GetValue(kRoomItems, ftLinkList)).emplace_back(item, kRoomItems, true);
    // The item's owner of record does not own it through that field: deleting it there keeps it.
    item.RecordParent(first, kRoomKey);
    // The extra entry's delete is refused because item records first through kRoomKey, so the walk
    // passes over it and still removes other.
    ASSERT_TRUE(db.DeleteObject(second));
    EXPECT_TRUE(second.IsEmpty());
    EXPECT_TRUE(other.IsEmpty());
    EXPECT_FALSE(item.IsEmpty());
}

TEST(TBrelloquin, ParentlessObjectsGoOnlyFromSavegameTables)
{
    TTestDatabase db;
    TBrelloquinObject loose, record;
    db.CreateObject(loose, kItems, TBrelloquinObject(), -1);
    // A savegame record is made in kSaves for a new room.
    db.CreateSaveGameObject(record, kSaves, db.NewRoom());
    EXPECT_FALSE(db.DeleteObject(loose));
    EXPECT_FALSE(loose.IsEmpty());
    EXPECT_FALSE(db.DeleteObject(db.Game()));
    // Of the three objects without an owner, only the savegame record may be deleted.
    EXPECT_TRUE(db.DeleteObject(record));
    EXPECT_TRUE(record.IsEmpty());
}

// Calls the database refuses: each changes nothing, so it leaves the modified flag as it was.
struct RefusedCallCase
{
    // Label shown through SCOPED_TRACE when a case fails.
    const char* what;
    // Gets the database, a room owned by the game, and an item without owner.
    std::function<void(TTestDatabase&, const TBrelloquinObject& room, const TBrelloquinObject& loose)> call;
};
// Each case targets one refusal: the wrong table for a list, a field that holds no link, a table
// id (9) that is not registered, two refused deletions and ordering an empty handle.
const RefusedCallCase kRefusedCalls[] = {
    {"an item into the game's list of rooms",
     [](TTestDatabase& db, const TBrelloquinObject&, const TBrelloquinObject&) {
         TBrelloquinObject created;
         // kGameRooms holds rooms, so an item is refused there.
         db.CreateObject(created, kItems, db.Game(), kGameRooms);
     }},
    {"an item into a field that is no link",
     [](TTestDatabase& db, const TBrelloquinObject&, const TBrelloquinObject&) {
         TBrelloquinObject created;
         db.CreateObject(created, kItems, db.Game(), kGameScore);
     }},
    {"a room into a room's list of items",
     [](TTestDatabase& db, const TBrelloquinObject& room, const TBrelloquinObject&) {
         TBrelloquinObject created;
         db.CreateObject(created, kRooms, room, kRoomItems);
     }},
    {"an object of no table",
     [](TTestDatabase& db, const TBrelloquinObject& room, const TBrelloquinObject&) {
         TBrelloquinObject created;
         db.CreateObject(created, 9, room, kRoomItems);
     }},
    {"deleting an object without owner outside the savegame tables",
     [](TTestDatabase& db, const TBrelloquinObject&, const TBrelloquinObject& loose) { db.DeleteObject(loose); }},
    {"deleting the game object",
     [](TTestDatabase& db, const TBrelloquinObject&, const TBrelloquinObject&) { db.DeleteObject(db.Game()); }},
    {"ordering an empty handle",
     [](TTestDatabase& db, const TBrelloquinObject&, const TBrelloquinObject&) {
         db.SetObjectOrder(TBrelloquinObject(), 3);
     }},
};

TEST(TBrelloquin, RefusedCallsLeaveTheModifiedFlag)
{
    for (const auto& c : kRefusedCalls) {
        SCOPED_TRACE(c.what);
        TTestDatabase db;
        TBrelloquinObject room = db.NewRoom();
        TBrelloquinObject loose;
        db.CreateObject(loose, kItems, TBrelloquinObject(), -1);
        // Captured so the refusal messages stay out of the test output.
        ScopedLogCapture log;
        // Cleared right before the call, so the flag can only be set by the refused call itself.
        db.ClearModified();
        c.call(db, room, loose);
        EXPECT_FALSE(db.IsModified());
        // Nothing may be added or removed: one room, one loose item, no items in the room and one
        // room in the game's list, as before the call.
        EXPECT_EQ(1, db.GetObjectCount(kRooms));
        EXPECT_EQ(1, db.GetObjectCount(kItems));
        EXPECT_EQ(0, room.GetListLength(kRoomItems));
        EXPECT_EQ(1, db.Game().GetListLength(kGameRooms));
    }
}

TEST(TBrelloquin, CheckDeleteDepth)
{
    TTestDatabase db;
    TBrelloquinObject room = db.NewRoom();
    TBrelloquinObject item = db.NewItem(room, kRoomItems);
    db.NewItem(item, kItemParts);
    TObjectList deleted, referrers;
    bool forbidden = true;
    wxString key;
    // Tree is room, item, part. With depth 1 the check collects one object and clears forbidden.
    db.CheckDelete(room, deleted, referrers, 1, forbidden, key);
    EXPECT_EQ(1u, deleted.Size());
    EXPECT_FALSE(forbidden);
    // The same lists are reused with a negative depth; the call then answers false and deleted
    // holds two entries.
    EXPECT_FALSE(db.CheckDelete(room, deleted, referrers, -10, forbidden, key));
    EXPECT_EQ(2u, deleted.Size());
}

TEST(TBrelloquin, ChangeOrderAndMoves)
{
    TTestDatabase db;
    TBrelloquinObject room = db.NewRoom();
    TBrelloquinObject a = db.NewItem(room, kRoomItems, "a"), b = db.NewItem(room, kRoomItems, "b"),
                      c = db.NewItem(room, kRoomItems, "c");
    // Items made in turn take orders 0, 1 and 2.
    ASSERT_EQ(0, a.GetOrder());
    ASSERT_EQ(2, c.GetOrder());
    // As this test uses it, 0 moves an object up, 1 moves it down, 3 sends it to the end and 2 to
    // the front.
    EXPECT_FALSE(a.Move(0)) << "already first";
    EXPECT_FALSE(c.Move(1)) << "already last";
    db.ClearModified();
    // 4 is none of these, so the move is refused and the flag stays clear.
    EXPECT_FALSE(db.MoveObject(a, 4));
    EXPECT_FALSE(db.IsModified());

    // c takes a's place and the others shift down: a, b, c becomes c, a, b.
    ASSERT_TRUE(c.ChangeOrder(a));
    TObjectList sorted;
    room.GetSortedLinks(kRoomItems, sorted);
    EXPECT_EQ("c", sorted.At(0)->GetName());
    EXPECT_EQ("a", sorted.At(1)->GetName());
    EXPECT_EQ("b", sorted.At(2)->GetName());

    // c, a, b with a sent to the end gives c, b, a; the next move brings a to the front.
    ASSERT_TRUE(a.Move(3));
    room.GetSortedLinks(kRoomItems, sorted);
    EXPECT_EQ("c", sorted.At(0)->GetName());
    EXPECT_EQ("b", sorted.At(1)->GetName());
    EXPECT_EQ("a", sorted.At(2)->GetName());
    ASSERT_TRUE(a.Move(2));
    room.GetSortedLinks(kRoomItems, sorted);
    EXPECT_EQ("a", sorted.At(0)->GetName());
}

TEST(TBrelloquin, ChangeOrderStopsOnEqualOrders)
{
    TTestDatabase db;
    TBrelloquinObject room = db.NewRoom();
    TBrelloquinObject a = db.NewItem(room, kRoomItems, "a"), b = db.NewItem(room, kRoomItems, "b");
    db.SetObjectOrder(b, 0);
    TBrelloquinObject c = db.NewItem(room, kRoomItems, "c");
    db.SetObjectOrder(c, 0);
    // Every sibling has order 0 but the target's is 5: swapping equal orders moves nothing,
    // so the walk must give up instead of looping.
    TBrelloquinObject target = db.NewItem(room, kRoomItems, "target");
    db.SetObjectOrder(target, 5);
    db.SetObjectOrder(a, 0);
    const bool reached = a.ChangeOrder(target);
    // Either answer passes; the test only needs the call to return, with a at the target's order
    // if it claims success.
    EXPECT_TRUE(reached ? a.GetOrder() == 5 : a.GetOrder() == 0);
}

// States where one of the two objects is not in the list the moves walk. Each ends, and a
// refusal says which object is missing.
TEST(TBrelloquin, ChangeOrderEndsWhereTheObjectsAreNotBothInTheList)
{
    struct Case
    {
        // Label shown through SCOPED_TRACE when a case fails.
        const char* what;
        // Makes the state in the room that owns o1 (order 0) and o2 (order 2); answers a and b.
        std::function<std::pair<TBrelloquinObject, TBrelloquinObject>(TTestDatabase&, TBrelloquinObject&,
                                                                        TBrelloquinObject&, TBrelloquinObject&)>
            make;
        // Whether ChangeOrder should answer true and move a to b's order.
        bool changed;
        // Expected warning text, or null when the log must stay empty.
        const char* warning;
    };
    // x has no owner but records the room as its parent, with an order between o1's and o2's.
    auto recordedOnly = [](TTestDatabase& db, TBrelloquinObject& room) {
        TBrelloquinObject x;
        db.CreateObject(x, kItems, TBrelloquinObject(), -1);
        x.SetName("x");
        x.RecordParent(room, kRoomItems);
        db.SetObjectOrder(x, 1);
        return x;
    };
    // x gets id 2, after o1 (0) and o2 (1), which is why the warnings name id 2.
    const Case cases[] = {
        {"b records the parent but is not in its list",
         [&](TTestDatabase& db, TBrelloquinObject& room, TBrelloquinObject& o1, TBrelloquinObject&) {
             return std::pair{o1, recordedOnly(db, room)};
         },
         false, "TBrelloquin::ChangeOrder: 'x' (id: 2) is not in field"},
        {"a records the parent but is not in its list",
         [&](TTestDatabase& db, TBrelloquinObject& room, TBrelloquinObject& o1, TBrelloquinObject&) {
             return std::pair{recordedOnly(db, room), o1};
         },
         false, "TBrelloquin::ChangeOrder: 'x' (id: 2) is not in field"},
        {"a is listed twice",
         [](TTestDatabase&, TBrelloquinObject& room, TBrelloquinObject& o1, TBrelloquinObject& o2) {
             AsLinkList(room.GetValue(kRoomItems, ftLinkList)).emplace_back(o1, kRoomItems, true);
             return std::pair{o1, o2};
         },
         false, nullptr},
        {"both are in the list", [](TTestDatabase&, TBrelloquinObject&, TBrelloquinObject& o1,
                                    TBrelloquinObject& o2) { return std::pair{o2, o1}; },
         true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTestDatabase db;
        TBrelloquinObject room = db.NewRoom("room");
        TBrelloquinObject o1 = db.NewItem(room, kRoomItems, "o1"), o2 = db.NewItem(room, kRoomItems, "o2");
        db.SetObjectOrder(o2, 2);
        // a is moved to b's place.
        auto [a, b] = c.make(db, room, o1, o2);
        // Read before the call, since a successful change gives a this order.
        const int target = b.GetOrder();
        ScopedLogCapture log;
        EXPECT_EQ(c.changed, db.ChangeOrder(a, b));
        EXPECT_EQ(c.changed, a.GetOrder() == target);
        if (c.warning)
            EXPECT_TRUE(log.Contains(c.warning, wxLOG_Warning));
        else
            EXPECT_TRUE(log.Entries().empty());
    }
}

TEST(TBrelloquin, AnObjectTakenAgainByIdIsNotListedTwiceByItsOwner)
{
    TTestDatabase db;
    TBrelloquinObject room = db.NewRoom();
    TBrelloquinObject item = db.NewItem(room, kRoomItems, "item");
    TBrelloquinObject again;
    // Asking for the existing id with the same owner and field answers the existing object and
    // adds no second entry.
    db.CreateObjectWithId(again, kItems, room, kRoomItems, item.GetId(), true, false);
    EXPECT_EQ(item, again);
    EXPECT_EQ(1, room.GetListLength(kRoomItems));
    EXPECT_EQ(1, db.GetObjectCount(kItems));
}

// The owning links to target anywhere in the database, each as (holder, field).
std::vector<std::pair<TBrelloquinObject, int>> OwningLinksTo(TTestDatabase& db, const TBrelloquinObject& target)
{
    // Collects each (holder, field) whose link to target is an owning one, over the game object
    // and every room and item.
    std::vector<std::pair<TBrelloquinObject, int>> found;
    TObjectList holders;
    holders.PushBack(db.Game());
    for (int tableId : {kRooms, kItems}) {
        TObjectList objects;
        db.GetObjects(tableId, objects, false);
        for (const auto& object : objects)
            holders.PushBack(*object);
    }
    for (const auto& holder : holders)
        holder->GetDataGroup()->ForEachLinkByField([&](int fieldId, const TLink& link) {
            // Plain links to target are ignored; only parent links count as ownership.
            if (link.IsParentLink() && link.GetObject() == target)
                found.emplace_back(*holder, fieldId);
        });
    return found;
}

// No operation leaves an object with two owning links, in one list or from two holders: a
// second owning link is refused with a warning (a move takes the object over), and the object
// keeps exactly the owner it records, so that deleting the owners deletes it once.
TEST(TBrelloquin, AnObjectIsNeverOwnedTwice)
{
    struct Case
    {
        // Label shown through SCOPED_TRACE when a case fails.
        const char* what;
        // On item (owned by first's list when ownedAtStart, else without owner): answers the
        // holder and field that own item afterwards.
        std::function<std::pair<TBrelloquinObject, int>(TTestDatabase&, const TBrelloquinObject& first,
                                                        const TBrelloquinObject& second,
                                                        const TBrelloquinObject& item)>
            change;
        // true: item starts in first's kRoomItems list; false: item is made without owner.
        bool ownedAtStart;
        // Expected warning text, or null when the log must stay empty.
        const char* warning;
    };
    const Case cases[] = {
        {"AddLink of an object the list owns already",
         [](TTestDatabase&, const TBrelloquinObject& first, const TBrelloquinObject&, const TBrelloquinObject& item) {
             // The list already owns item, so a second owning entry is refused.
             EXPECT_FALSE(first.AddLink(kRoomItems, &item, false));
             return std::pair{first, int(kRoomItems)};
         },
         true, "'item' (id: 0) is in field"},
        {"AddLink of an object another list owns",
         [](TTestDatabase&, const TBrelloquinObject& first, const TBrelloquinObject& second,
            const TBrelloquinObject& item) {
             EXPECT_FALSE(second.AddLink(kRoomItems, &item, false));
             return std::pair{first, int(kRoomItems)};
         },
         true, "'item' (id: 0) is owned by 'first' (id: 0) already"},
        {"AddLink of an object another list owns, into a single link",
         [](TTestDatabase&, const TBrelloquinObject& first, const TBrelloquinObject& second,
            const TBrelloquinObject& item) {
             // The refused single link stays empty rather than holding a plain link.
             EXPECT_FALSE(second.AddLink(kRoomKey, &item, false));
             EXPECT_TRUE(second.GetLink(kRoomKey).IsEmpty());
             return std::pair{first, int(kRoomItems)};
         },
         true, "'item' (id: 0) is owned by 'first' (id: 0) already"},
        {"AddLink of an object without owner, then MoveToParent onto the same owner",
         [](TTestDatabase& db, const TBrelloquinObject& first, const TBrelloquinObject&,
            const TBrelloquinObject& item) {
             EXPECT_TRUE(first.AddLink(kRoomItems, &item, false));
             // Moving onto the owner it already has leaves one entry and logs nothing.
             db.MoveToParent(item, first, kRoomItems);
             return std::pair{first, int(kRoomItems)};
         },
         false, nullptr},
        {"AddLink of an object without owner, then MoveToParent onto another owner",
         [](TTestDatabase& db, const TBrelloquinObject& first, const TBrelloquinObject& second,
            const TBrelloquinObject& item) {
             EXPECT_TRUE(first.AddLink(kRoomKey, &item, false));
             // The move takes item over: first's key link is cleared and second's list owns it.
             db.MoveToParent(item, second, kRoomItems);
             EXPECT_TRUE(first.GetLink(kRoomKey).IsEmpty());
             return std::pair{second, int(kRoomItems)};
         },
         false, nullptr},
        {"an object taken again by id for another owner",
         [](TTestDatabase& db, const TBrelloquinObject& first, const TBrelloquinObject& second,
            const TBrelloquinObject& item) {
             TBrelloquinObject again;
             // The existing object comes back, but second's list does not gain an owning entry,
             // since first owns item already.
             db.CreateObjectWithId(again, kItems, second, kRoomItems, item.GetId(), true, false);
             EXPECT_EQ(item, again);
             return std::pair{first, int(kRoomItems)};
         },
         true, "'item' (id: 0) is owned by 'first' (id: 0) already"},
        {"an object without owner taken again by id",
         [](TTestDatabase& db, const TBrelloquinObject&, const TBrelloquinObject& second,
            const TBrelloquinObject& item) {
             TBrelloquinObject again;
             // An item without owner requested by id for second becomes owned by second.
             db.CreateObjectWithId(again, kItems, second, kRoomItems, item.GetId(), true, false);
             EXPECT_EQ(item, again);
             return std::pair{second, int(kRoomItems)};
         },
         false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTestDatabase db;
        TBrelloquinObject first = db.NewRoom("first"), second = db.NewRoom("second");
        TBrelloquinObject item;
        if (c.ownedAtStart) {
            item = db.NewItem(first, kRoomItems, "item");
        } else {
            db.CreateObject(item, kItems, TBrelloquinObject(), -1);
            item.SetName("item");
        }
        // item is the first object of kItems, which gives the "(id: 0)" in the expected warnings.
        ASSERT_EQ(0, item.GetId().fObjectId);
        ScopedLogCapture log;
        const auto [owner, fieldId] = c.change(db, first, second, item);
        if (c.warning)
            EXPECT_TRUE(log.Contains(c.warning, wxLOG_Warning));
        else
            EXPECT_TRUE(log.Entries().empty());

        const auto owning = OwningLinksTo(db, item);
        // Exactly one owning link must remain, and it must match the owner the object records as
        // its parent.
        EXPECT_EQ(1u, owning.size());
        if (!owning.empty()) {
            EXPECT_EQ(owner, owning[0].first);
            EXPECT_EQ(fieldId, owning[0].second);
        }
        TBrelloquinObject parent;
        item.GetParent(parent);
        EXPECT_EQ(owner, parent) << "the owner it records";
        EXPECT_EQ(fieldId, item.GetParentFieldId());

        // Deleting both rooms must remove item once and leave no items behind.
        ASSERT_TRUE(db.DeleteObject(first));
        ASSERT_TRUE(db.DeleteObject(second));
        EXPECT_TRUE(item.IsEmpty());
        EXPECT_EQ(0, db.GetObjectCount(kItems));
    }
}

// Moving an object into itself or into what it owns would leave a cycle of owners that nothing
// reaches: the move is refused and nothing changes.
TEST(TBrelloquin, MoveToParentRefusesAnOwnerCycle)
{
    struct Case
    {
        // Label shown through SCOPED_TRACE when a case fails.
        const char* what;
        // true moves item into its own parts list; false moves it into part's list.
        bool intoItself;
        // Expected warning from TDataGroup::AddLinkValue.
        const char* warning;
    };
    const Case cases[] = {
        {"into itself", true, "TDataGroup::AddLinkValue: 'item' (id: 0) cannot own itself; the owning link"},
        {"into what it owns", false,
         "TDataGroup::AddLinkValue: 'item' (id: 0) would be its own owner through 'part' (id: 1); the owning link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTestDatabase db;
        TBrelloquinObject room = db.NewRoom("room");
        TBrelloquinObject item = db.NewItem(room, kRoomItems, "item");
        TBrelloquinObject part = db.NewItem(item, kItemParts, "part");
        ScopedLogCapture log;
        db.MoveToParent(item, c.intoItself ? item : part, kItemParts);
        EXPECT_TRUE(log.Contains(c.warning, wxLOG_Warning));
        TBrelloquinObject parent;
        item.GetParent(parent);
        EXPECT_EQ(room, parent);
        // Nothing moved: room still owns item, item still owns only part, and part owns nothing.
        EXPECT_TRUE(room.HasLinkTo(kRoomItems, item));
        EXPECT_EQ(1, item.GetListLength(kItemParts));
        EXPECT_EQ(0, part.GetListLength(kItemParts));
        // Deleting the room still reaches both objects, so no cycle was left.
        ASSERT_TRUE(db.DeleteObject(room));
        EXPECT_EQ(0, db.GetObjectCount(kItems));
    }
}

TEST(TBrelloquin, ResolvesStoredLinks)
{
    TTestDatabase db;
    TBrelloquinObject room = db.NewRoom();
    TBrelloquinObject item = db.NewItem(room, kRoomItems);
    // A link stored as id only (the item's id in kItems) is resolved by SetupLink into the live
    // object.
    TLink link(TObjectId(item.GetId().fObjectId, -1, kItems, -1), kRoomKey, false);
    db.SetupLink(link, room, kRoomKey);
    EXPECT_EQ(item, link.GetObject());

    ScopedLogCapture log;
    TLink missing(TObjectId(99, -1, kItems, -1), kRoomKey, false);
    // Id 99 does not exist: the link stays empty, its stored object id is reset to -1, and the
    // failure is logged.
    db.SetupLink(missing, room, kRoomKey);
    EXPECT_TRUE(missing.GetObject().IsEmpty());
    EXPECT_EQ(-1, missing.GetUnresolvedId().fObjectId);
    EXPECT_TRUE(log.Contains("can't find object 99"));
}

TEST(TBrelloquin, MoveToParentKeepsTheObject)
{
    TTestDatabase db;
    TBrelloquinObject first = db.NewRoom("first"), second = db.NewRoom("second");
    TBrelloquinObject item = db.NewItem(first, kRoomItems);
    // Moving removes the entry from first, so first's list is empty while the object lives on.
    db.MoveToParent(item, second, kRoomItems);
    EXPECT_FALSE(item.IsEmpty());
    EXPECT_EQ(0, first.GetListLength(kRoomItems));
    TBrelloquinObject parent;
    item.GetParent(parent);
    EXPECT_EQ(second, parent);
    ASSERT_TRUE(db.DeleteObject(second));
    EXPECT_TRUE(item.IsEmpty()) << "the new parent owns it";
}

TEST(TBrelloquin, ReleaseFromParentKeepsTheObjectWithoutOwner)
{
    TTestDatabase db;
    TBrelloquinObject room = db.NewRoom("room");
    TBrelloquinObject listed = db.NewItem(room, kRoomItems);
    TBrelloquinObject key = db.NewItem(room, kRoomKey);
    // Release is checked for both a list entry and a single link field.
    for (const auto& [item, fieldId] : {std::pair{listed, int(kRoomItems)}, std::pair{key, int(kRoomKey)}}) {
        SCOPED_TRACE(fieldId);
        ASSERT_TRUE(db.ReleaseFromParent(item));
        EXPECT_FALSE(item.IsEmpty()) << "released, not deleted";
        TBrelloquinObject parent;
        item.GetParent(parent);
        EXPECT_TRUE(parent.IsEmpty());
        EXPECT_FALSE(room.HasLinkTo(fieldId, item));
        EXPECT_FALSE(db.ReleaseFromParent(item)) << "it has no parent any more";
    }
    ASSERT_TRUE(db.DeleteObject(room));
    // The released key is no longer in the room's tree, so deleting the room leaves it.
    EXPECT_FALSE(key.IsEmpty()) << "the room no longer owns it";
    // DeleteChildren on the released key answers true and empties its handle.
    EXPECT_TRUE(db.DeleteChildren(key));
    EXPECT_TRUE(key.IsEmpty());
}

TEST(TTable, IdsOrdersAndNameIndex)
{
    TTestDatabase db;
    TTable* items = nullptr;
    ASSERT_TRUE(db.GetTable(kItems, items));
    TBrelloquinObject loose;
    items->CreateObject(loose, TBrelloquinObject(), -1, false);
    // The first object of an empty table gets id 0 and order 0.
    EXPECT_EQ(0, loose.GetId().fObjectId);
    EXPECT_EQ(0, loose.GetOrder());

    TBrelloquinObject room = db.NewRoom(), created;
    // Items with orders 3 and 7 under the room: a new child gets the highest order plus one, 8.
    for (int order : {3, 7}) {
        TBrelloquinObject item = db.NewItem(room, kRoomItems);
        db.SetObjectOrder(item, order);
    }
    items->CreateObject(created, room, kRoomItems, false);
    EXPECT_EQ(8, created.GetOrder());

    // Taking id 50 raises the next free id to 51; taking 20 below it leaves 51.
    items->CreateObjectWithId(created, TBrelloquinObject(), -1, TObjectId(50, 0, kItems, -1), false, false);
    EXPECT_EQ(51, items->GetNextFreeId());
    items->CreateObjectWithId(created, TBrelloquinObject(), -1, TObjectId(20, 0, kItems, -1), false, false);
    EXPECT_EQ(51, items->GetNextFreeId());
    TObjectList all;
    items->GetObjects(all, false);
    // GetObjects answers objects in rising id order, even though 20 was taken after 50.
    for (size_t i = 1; i < all.Size(); ++i)
        EXPECT_LT(all.At(i - 1)->GetId().fObjectId, all.At(i)->GetId().fObjectId);

    TBrelloquinObject found;
    // SetName updates the table's index: after the rename, "zebra" no longer answers.
    created.SetName("zebra");
    EXPECT_TRUE(items->FindObjectByName("zebra", found));
    created.SetName("Aardvark");
    EXPECT_TRUE(items->FindObjectByName("Aardvark", found));
    EXPECT_FALSE(items->FindObjectByName("zebra", found));
    TBrelloquinObject late;
    items->CreateObject(late, TBrelloquinObject(), -1, false);
    late.SetName("late");
    EXPECT_TRUE(items->FindObjectByName("late", found));
    EXPECT_EQ(late, found);
    // Removing the object drops its name from the index.
    EXPECT_TRUE(items->RemoveObject(late));
    EXPECT_FALSE(items->FindObjectByName("late", found));
}

TEST(TTable, RemovingAnObjectRenamedBehindTheIndexFindsItsEntryById)
{
    TTestDatabase db;
    TTable* items = nullptr;
    ASSERT_TRUE(db.GetTable(kItems, items));
    TBrelloquinObject room = db.NewRoom();
    TBrelloquinObject a = db.NewItem(room, kRoomItems, "a"), b = db.NewItem(room, kRoomItems, "b");
    TBrelloquinObject c = db.NewItem(room, kRoomItems, "c");
    TBrelloquinObject found;
    ASSERT_TRUE(items->FindObjectByName("b", found));
    // The group's own rename does not tell the table: the index no longer finds c by its name.
    c.GetDataGroup()->SetName("a0");
    // The index still holds c under "c", so removal must find c's entry by id. Afterwards a and b
    // still answer, while "a0", "c" and an absent name do not.
    ASSERT_TRUE(items->RemoveObject(c));
    for (const TBrelloquinObject* kept : {&a, &b}) {
        EXPECT_TRUE(items->FindObjectByName(kept->GetName(), found));
        EXPECT_EQ(*kept, found);
    }
    for (const char* gone : {"a0", "c", "z"})
        EXPECT_FALSE(items->FindObjectByName(gone, found)) << gone;
}

TEST(TTable, LookupsCreationsAndWalksBetweenRemovalsSeeOnlyTheObjectsLeft)
{
    TTestDatabase db;
    TTable* items = nullptr;
    ASSERT_TRUE(db.GetTable(kItems, items));
    TBrelloquinObject room = db.NewRoom();
    std::vector<TBrelloquinObject> made;
    // Eight items with ids 0 to 7, named item0 to item7.
    for (int i = 0; i < 8; ++i)
        made.push_back(db.NewItem(room, kRoomItems, wxString::Format("item%d", i)));
    TBrelloquinObject found;
    // This first name lookup is there so that the removals below happen after the index exists.
    ASSERT_TRUE(items->FindObjectByName("item3", found));

    // Removed out of order, with lookups by id and by name between the removals.
    for (int removed : {5, 0, 6, 3}) {
        ASSERT_TRUE(items->RemoveObject(made[static_cast<size_t>(removed)]));
        EXPECT_EQ(nullptr, items->FindById(TObjectId(removed, 0, kItems, -1))) << removed;
        EXPECT_NE(nullptr, items->FindById(TObjectId(7, 0, kItems, -1)));
        EXPECT_NE(nullptr, items->FindById(TObjectId(1, 0, kItems, -1)));
    }
    // Eight made, four removed.
    EXPECT_EQ(4, items->GetCount());
    EXPECT_FALSE(items->FindObjectByName("item3", found));
    ASSERT_TRUE(items->FindObjectByName("item4", found));
    EXPECT_EQ(made[4], found);

    // A removed id can be taken again; the walk sees the table in id order.
    ASSERT_TRUE(items->RemoveObject(made[2]));
    TBrelloquinObject again;
    items->CreateObjectWithId(again, TBrelloquinObject(), -1, TObjectId(3, 0, kItems, -1), false, false);
    ASSERT_EQ(3, again.GetId().fObjectId);
    again.SetName("again");
    std::vector<int> ids;
    items->ForEachObject([&ids](const TBrelloquinObject& object) { ids.push_back(object.GetId().fObjectId); });
    EXPECT_EQ((std::vector<int>{1, 3, 4, 7}), ids);
    // The lookup by id answers the same target the handle points at.
    EXPECT_EQ(items->FindById(TObjectId(3, 0, kItems, -1)), again.GetTarget());
    ASSERT_TRUE(items->FindObjectByName("again", found));
    EXPECT_EQ(again, found);
    for (int gone : {0, 2, 5, 6})
        EXPECT_TRUE(made[static_cast<size_t>(gone)].IsEmpty()) << gone;
}

// Steps on the items of one room: 'n' makes item number `item` named name (the next id, or id
// when it is not -1), 'r' renames it, 'd' deletes it, 'f' looks name up and expects item number
// `item` (-1: none).
struct NameStep
{
    // 'n', 'r', 'd' or 'f'.
    char op;
    // Index into the test's vector of items; -1 with 'f' expects no match.
    int item;
    const char* name;
    // -1 lets the table pick the next free id.
    int id = -1;
};
struct NameCase
{
    const char* what;
    std::vector<NameStep> steps;
};
// For example, "an object made with a lower id" makes item 1 at id 50 and item 2 at id 20. A
// lookup of "x" then answers item 2, and answers item 1 once item 2 is deleted.
const NameCase kNameCases[] = {
    {"a later object of the name, then unrelated deletions",
     {{'n', 0, "x"}, {'f', 0, "x"}, {'n', 1, "x"}, {'n', 2, "o"}, {'n', 3, "o"}, {'f', 0, "x"}, {'d', 2, ""},
      {'d', 3, ""}, {'f', 0, "x"}, {'f', -1, "o"}}},
    {"a renamed object takes the name of one made before it",
     {{'n', 0, "x"}, {'n', 1, "y"}, {'f', 0, "x"}, {'r', 1, "x"}, {'f', 0, "x"}, {'r', 0, "z"}, {'f', 1, "x"},
      {'r', 0, "x"}, {'f', 0, "x"}}},
    {"an object made with a lower id",
     {{'n', 0, "o"}, {'n', 1, "x", 50}, {'f', 1, "x"}, {'n', 2, "x", 20}, {'f', 2, "x"}, {'d', 2, ""},
      {'f', 1, "x"}, {'d', 0, ""}, {'f', 1, "x"}}},
    {"deletions of the name and of others between lookups",
     {{'n', 0, "x"}, {'n', 1, "x"}, {'n', 2, "o"}, {'n', 3, "x"}, {'n', 4, "o"}, {'n', 5, "x"}, {'f', 0, "x"},
      {'d', 0, ""}, {'f', 1, "x"}, {'d', 1, ""}, {'f', 3, "x"}, {'d', 2, ""}, {'d', 4, ""}, {'f', 3, "x"},
      {'n', 6, "o"}, {'d', 3, ""}, {'f', 5, "x"}, {'f', 6, "o"}, {'d', 5, ""}, {'f', -1, "x"}}},
    {"an id taken again under the same name",
     {{'n', 0, "x"}, {'n', 1, "x"}, {'f', 0, "x"}, {'d', 0, ""}, {'n', 2, "x", 0}, {'f', 2, "x"}, {'d', 2, ""},
      {'f', 1, "x"}}},
};

// Of several objects of one name, the lowest id answers, whatever was made, renamed or deleted
// in between.
TEST(TTable, ALookupByNameAnswersTheLowestIdOfTheName)
{
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE(c.what);
        TTestDatabase db;
        TBrelloquinObject room = db.NewRoom();
        std::vector<TBrelloquinObject> items;
        for (const NameStep& step : c.steps) {
            SCOPED_TRACE(testing::Message() << step.op << " " << step.item << " " << step.name);
            TBrelloquinObject found;
            switch (step.op) {
            case 'n':
                // Grows the vector so the step's item number can index it.
                items.resize(static_cast<size_t>(step.item) + 1);
                db.CreateObjectWithId(items[step.item], kItems, room, kRoomItems, TObjectId(step.id, 0, kItems, -1),
                                      false, false);
                items[step.item].SetName(step.name);
                break;
            case 'r':
                items[step.item].SetName(step.name);
                break;
            case 'd':
                ASSERT_TRUE(db.DeleteObject(items[step.item]));
                break;
            case 'f':
                if (step.item < 0) {
                    EXPECT_FALSE(db.FindObjectByName(step.name, kItems, found));
                } else {
                    ASSERT_TRUE(db.FindObjectByName(step.name, kItems, found));
                    EXPECT_EQ(items[step.item], found);
                }
                break;
            }
        }
    }
}

// More objects of one name go than a lookup passes over before it closes the gaps they leave.
TEST(TTable, LookupsBetweenTheDeletionsOfManyObjectsOfOneName)
{
    // 150 items: every third is "other" and the rest are "x", so 100 are "x" and 50 are "other".
    TTestDatabase db;
    TBrelloquinObject room = db.NewRoom();
    std::vector<TBrelloquinObject> items;
    for (int i = 0; i < 150; ++i)
        items.push_back(db.NewItem(room, kRoomItems, i % 3 == 2 ? "other" : "x"));
    TBrelloquinObject found;
    // Deleting the "x" objects in id order makes each lookup answer the next one. "other" keeps
    // answering items[2], its lowest id, throughout.
    for (int i = 0; i < 150; ++i) {
        SCOPED_TRACE(i);
        if (i % 3 == 2)
            continue;
        ASSERT_TRUE(db.FindObjectByName("x", kItems, found));
        EXPECT_EQ(items[i], found);
        ASSERT_TRUE(db.DeleteObject(items[i]));
        ASSERT_TRUE(db.FindObjectByName("other", kItems, found));
        EXPECT_EQ(items[2], found);
    }
    EXPECT_FALSE(db.FindObjectByName("x", kItems, found));
    // Only the 50 "other" items remain.
    EXPECT_EQ(50, db.GetObjectCount(kItems));
}

// Seeded mixes of creations, renames, deletions and lookups by name, with the name index built
// at some step (by the first lookup) and few lookups after it, so that many objects are made,
// renamed and deleted while their names wait to join the index. Each lookup answers what a scan
// of the objects left says: the lowest id of that name, or none.
struct NameMixCase
{
    // Label shown through SCOPED_TRACE when a case fails.
    const char* what;
    // Passed to TRandom::Seed so each run draws the same steps.
    uint32_t seed;
    // Number of steps to run.
    int steps;
    // The first lookup comes at this step; after it, one step in lookupEvery is a lookup.
    int firstLookup;
    int lookupEvery;
    // Percentages of creations and renames; the other steps before a lookup are deletions.
    int creations, renames;
    // Every other stretch of this many steps only deletes (0: none does).
    int emptyingStretch;
};
// With emptyingStretch 500 and 2000 steps, steps 500 to 999 and 1500 to 1999 only delete, because
// (step / 500) % 2 is 1 there.
const NameMixCase kNameMixes[] = {
    {"index built at once, mostly creations and deletions", 7, 1500, 0, 150, 55, 10, 0},
    {"index built at once, mostly renames", 11, 1500, 0, 150, 40, 45, 0},
    {"index built late, lookups often", 23, 1200, 300, 5, 45, 25, 0},
    {"index built late, the table emptied and filled again", 42, 2000, 200, 150, 50, 5, 500},
    {"index built late, renames and lookups taking turns", 5, 4000, 1500, 2, 30, 60, 0},
};

TEST(TTable, LookupsByNameAfterManyChangesOfNewObjectsAgreeWithAScan)
{
    // "b" and "B" differ only in case, and the scan compares them with wxString ==, so a lookup of
    // one must not answer the other.
    const wxString names[] = {"a", "b", "B", "c", "a0", "zz"};
    const int nameCount = static_cast<int>(std::size(names));
    for (const NameMixCase& c : kNameMixes) {
        SCOPED_TRACE(c.what);
        TRandom::Seed(c.seed);
        TTestDatabase db;
        TBrelloquinObject room = db.NewRoom();
        std::vector<TBrelloquinObject> live;
        // The reference answer: the live object of that name with the lowest id, or null.
        auto scan = [&live](const wxString& name) {
            const TBrelloquinObject* lowest = nullptr;
            for (const TBrelloquinObject& object : live)
                if (object.GetName() == name && (!lowest || object.GetId().fObjectId < lowest->GetId().fObjectId))
                    lowest = &object;
            return lowest;
        };
        int lookups = 0;
        for (int step = 0; step < c.steps; ++step) {
            // A name and a roll are drawn on every step, so the sequence of draws depends only on
            // the seed and the case.
            const wxString& name = names[TRandom::Next() % nameCount];
            const int roll = TRandom::Next() % 100;
            // The first lookup falls exactly at firstLookup; after that, each step draws whether
            // it is a lookup.
            const bool lookup = step == c.firstLookup || (step > c.firstLookup && TRandom::Next() % c.lookupEvery == 0);
            const bool emptying = c.emptyingStretch > 0 && (step / c.emptyingStretch) % 2 == 1;
            if (lookup) {
                ++lookups;
                TBrelloquinObject found;
                const TBrelloquinObject* expected = scan(name);
                SCOPED_TRACE(testing::Message() << "step " << step << ": look up " << name);
                ASSERT_EQ(expected != nullptr, db.FindObjectByName(name, kItems, found));
                if (expected)
                    EXPECT_EQ(*expected, found);
            } else if (!emptying && (live.empty() || roll < c.creations)) {
                live.push_back(db.NewItem(room, kRoomItems, name));
            } else if (!emptying && roll < c.creations + c.renames) {
                live[static_cast<size_t>(TRandom::Next()) % live.size()].SetName(name);
            } else if (!live.empty()) {
                const size_t victim = static_cast<size_t>(TRandom::Next()) % live.size();
                ASSERT_TRUE(db.DeleteObject(live[victim]));
                // Swap with the last and pop, so live stays a dense list of the objects left.
                live[victim] = live.back();
                live.pop_back();
            }
        }
        // A case with too few lookups would test little of the index.
        EXPECT_GT(lookups, 5);
        EXPECT_EQ(static_cast<int>(live.size()), db.GetObjectCount(kItems));
        // A last lookup of every name checks the index against the final state.
        for (const wxString& name : names) {
            SCOPED_TRACE(name);
            TBrelloquinObject found;
            const TBrelloquinObject* expected = scan(name);
            ASSERT_EQ(expected != nullptr, db.FindObjectByName(name, kItems, found));
            if (expected)
                EXPECT_EQ(*expected, found);
        }
    }
}

TEST(TTable, SavegameObjectsFindTheirSavedObject)
{
    TTestDatabase db;
    TBrelloquinObject room = db.NewRoom(), record, active;
    // The record made in kSaves is what GetActiveObject then answers for the room.
    room.CreateSaveGameObject(record, kSaves);
    ASSERT_FALSE(record.IsEmpty());
    room.GetActiveObject(active, kSaves);
    EXPECT_EQ(record, active);

    ScopedLogCapture log;
    // kItems does not store savegame objects, so the call empties record and logs why.
    db.CreateSaveGameObject(record, kItems, room);
    EXPECT_TRUE(record.IsEmpty());
    EXPECT_TRUE(log.Contains("does not store savegame objects"));
}

TEST(TTable, RefusesToCreatePastTheLastId)
{
    TTestDatabase db;
    TTable* items = nullptr;
    ASSERT_TRUE(db.GetTable(kItems, items));
    TBrelloquinObject last, next;
    // Taking the largest int as an id leaves no id above it for the next creation.
    items->CreateObjectWithId(last, TBrelloquinObject(), -1, TObjectId(std::numeric_limits<int>::max(), 0, kItems, -1),
                              false, false);
    ASSERT_FALSE(last.IsEmpty());
    ScopedLogCapture log;
    items->CreateObject(next, TBrelloquinObject(), -1, false);
    EXPECT_TRUE(next.IsEmpty());
    EXPECT_TRUE(log.Contains("no free object id left", wxLOG_Error));
}

// Deleting owned objects in turns from the front, the back and the middle of their owner's list
// (the list moves the shorter side, and drops its spent entries now and then): the rest keep their
// order and their links still reach them; a plain link elsewhere to a deleted object stays, empty.
struct OwnedDeletionCase
{
    // Label shown through SCOPED_TRACE when a case fails.
    const char* what;
    std::vector<int> deleted; // by the index the object was made with
};
const OwnedDeletionCase kOwnedDeletions[] = {
    {"oldest first", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    {"newest first", {8, 7, 6, 5, 4, 3, 2, 1, 0}},
    {"from both ends and the middle", {0, 8, 4, 1, 2, 7, 3}},
    {"near the front", {2, 1, 3, 0, 5}},
};

TEST(TBrelloquin, DeletingOwnedObjectsKeepsTheOrderOfTheRest)
{
    for (const auto& c : kOwnedDeletions) {
        SCOPED_TRACE(c.what);
        TTestDatabase db;
        TBrelloquinObject room = db.NewRoom();
        std::vector<TBrelloquinObject> items;
        for (int i = 0; i < 9; ++i)
            items.push_back(db.NewItem(room, kRoomItems, wxString::Format("i%d", i)));
        // A plain link of another room to each item, next to the owning one.
        TBrelloquinObject other = db.NewRoom("other");
        for (const auto& item : items)
            ASSERT_TRUE(other.SetLink(kRoomItems, item, false));
        // left[i] says whether item i still exists.
        std::vector<bool> left(items.size(), true);
        for (int index : c.deleted) {
            ASSERT_TRUE(db.DeleteObject(items[static_cast<size_t>(index)]));
            left[static_cast<size_t>(index)] = false;
            // owned lists the items left, and plain keeps a slot for every item, with an empty
            // name for a deleted one. After "oldest first" deletes i0, owned is "i1 i2 ... i8 "
            // while plain begins " i1 ".
            wxString owned, plain;
            for (size_t i = 0; i < items.size(); ++i) {
                if (left[i])
                    owned << "i" << i << " ";
                plain << (left[i] ? wxString::Format("i%d", static_cast<int>(i)) : wxString()) << " ";
            }
            for (const auto& [holder, expected] : {std::pair(&room, owned), std::pair(&other, plain)}) {
                TObjectList linked;
                // Both rooms are read through the same field: room owns the items, while other
                // only holds plain links to them.
                holder->GetLinks(kRoomItems, false, linked);
                wxString names;
                for (const auto& object : linked)
                    names << object->GetName() << " ";
                EXPECT_EQ(expected, names) << holder->GetName();
            }
            EXPECT_TRUE(items[static_cast<size_t>(index)].IsEmpty());
        }
        // Nine made, less those deleted.
        EXPECT_EQ(static_cast<int>(items.size() - c.deleted.size()), db.GetObjectCount(kItems));
    }
}
