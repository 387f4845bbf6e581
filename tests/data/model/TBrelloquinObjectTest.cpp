/*
 * Tests for TBrelloquinObject handles. Copies, moves and attachments register a handle on a
 * database object, so that deleting the object through any one handle empties all of them. Handles
 * built from an id, or from the value 1 for "any", carry that id without an object, and two empty
 * handles compare equal. Name and value setters mark the database as modified. Parents and
 * children come back as the test database built them, and the display name goes through the
 * table's callback. Releasing a handle while shutting down must not touch its deleted object.
 */
#include "data/model/TBrelloquinObject.h"

#include "data/model/TDataGroup.h"
#include "data/model/TLink.h"
#include "data/model/TestDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace testdb;

TEST(TBrelloquinObject, HandlesFollowTheirObjectAndEmptyWhenItGoes)
{
    TTestDatabase db;
    TBrelloquinObject room = db.NewRoom("hall");
    // a copies room, while b and c start empty; after b is moved into c and then given room again,
    // all four handles point at one object.
    TBrelloquinObject a(room), b, c;
    b = room;
    c = std::move(b);
    b = room;
    EXPECT_EQ(room, a);
    EXPECT_EQ("hall", c.GetName());

    // Deleting through a copy empties every registered handle, room included, so each of them then
    // answers an empty name and a null value.
    ASSERT_TRUE(a.Delete());
    for (const TBrelloquinObject* handle : {&room, &a, &b, &c}) {
        EXPECT_TRUE(handle->IsEmpty());
        EXPECT_EQ("", handle->GetName());
        EXPECT_EQ(nullptr, handle->GetValue(kRoomInt, ftInt));
    }
}

TEST(TBrelloquinObject, ReattachingToTheSameObjectKeepsOneRegistration)
{
    TTestDatabase db;
    TBrelloquinObject first = db.NewRoom("one"), second = db.NewRoom("two");
    TBrelloquinObject handle(first);
    // Assigning the object the handle already holds must not register it a second time. Otherwise,
    // deleting first would still reach the handle after it moved to second.
    handle = first;
    handle = second;
    ASSERT_TRUE(first.Delete());
    // If the handle had stayed registered on first, this deletion would have emptied it while it
    // points at second.
    EXPECT_FALSE(handle.IsEmpty()) << "the handle left the first object";
    ASSERT_TRUE(second.Delete());
    EXPECT_TRUE(handle.IsEmpty());
}

// Handles leave their object in every order (first made first, last made first, from the middle
// out); those still there follow the object and empty when it goes, and those gone stay as they are.
TEST(TBrelloquinObject, HandlesLeaveInAnyOrderAndTheOthersStayRegistered)
{
    // Nine handles on one room; each order below moves even indexes to other and empties odd ones,
    // in that sequence.
    constexpr size_t kCount = 9;
    const std::vector<std::vector<size_t>> orders = {
        {0, 1, 2, 3, 4}, {8, 7, 6, 5, 4}, {4, 3, 5, 2, 6}, {0, 8, 1, 7}};
    for (const auto& order : orders) {
        SCOPED_TRACE(::testing::PrintToString(order));
        TTestDatabase db;
        TBrelloquinObject room = db.NewRoom("hall"), other = db.NewRoom("other");
        std::vector<std::unique_ptr<TBrelloquinObject>> handles;
        for (size_t i = 0; i < kCount; ++i)
            handles.push_back(std::make_unique<TBrelloquinObject>(room));
        // For example, with order {4, 3, 5, 2, 6}, handles 4, 2 and 6 move to other, 3 and 5
        // become empty, and 0, 1, 7 and 8 stay on room.
        for (size_t i : order)
            *handles[i] = i % 2 == 0 ? other : TBrelloquinObject();
        // A tenth handle registered after the removals shows that the registration still takes new
        // entries.
        handles.push_back(std::make_unique<TBrelloquinObject>(room));
        ASSERT_TRUE(room.Delete());
        for (size_t i = 0; i < handles.size(); ++i) {
            const bool left = std::find(order.begin(), order.end(), i) != order.end();
            SCOPED_TRACE(i);
            // With order {0, 8, 1, 7}, only handles 0 and 8 name "other"; every other handle is
            // empty after room goes.
            EXPECT_EQ(left && i % 2 == 0 ? "other" : "", handles[i]->GetName());
            EXPECT_EQ(!(left && i % 2 == 0), handles[i]->IsEmpty());
        }
        ASSERT_TRUE(other.Delete());
        for (const auto& handle : handles)
            EXPECT_TRUE(handle->IsEmpty());
    }
}

TEST(TBrelloquinObject, AnyAndStoredIdHandles)
{
    // 1 builds an "any" handle, and TObjectId(7, -1, 3, -1) stores object 7 of table 3 without
    // resolving it.
    const TBrelloquinObject any(1), empty, stored(TObjectId(7, -1, 3, -1)), stored2(TObjectId(8, -1, 3, -1));
    const TBrelloquinObject anyCopy(any), storedCopy(stored);
    EXPECT_TRUE(anyCopy.IsAny());
    EXPECT_TRUE(anyCopy.IsEmpty());
    EXPECT_EQ(any, anyCopy);
    EXPECT_NE(any, empty);
    EXPECT_EQ(7, storedCopy.GetUnresolvedId().fObjectId);
    EXPECT_EQ(stored, stored2) << "empty handles are equal whatever ids they carry";
    // Deleting an empty handle answers true here.
    EXPECT_TRUE(empty.Delete());
}

namespace {

// Tells the three kinds of handle apart for traces and expectations. An empty handle prints its
// stored ids, e.g. "ids 7 of table 3".
std::string DescribeHandle(const TBrelloquinObject& handle)
{
    if (handle.IsAny())
        return "any";
    if (!handle.IsEmpty())
        return std::string(handle.GetName().utf8_str());
    const TObjectId& stored = handle.GetUnresolvedId();
    return "ids " + std::to_string(stored.fObjectId) + " of table " + std::to_string(stored.fTableId);
}

} // namespace

// A handle given another (copied, moved, attached) carries what the other carries, stored ids or
// none, and nothing of what it held; attached to nothing it carries nothing.
TEST(TBrelloquinObject, AssignedHandleCarriesWhatTheOtherCarries)
{
    TTestDatabase db;
    const TBrelloquinObject room = db.NewRoom("hall");
    // The kinds are empty, any, a full stored id, an id without a table, a table without an id,
    // and a live room. Every pair is tried in both roles.
    const TBrelloquinObject kinds[] = {TBrelloquinObject(), TBrelloquinObject(1),
                                       TBrelloquinObject(TObjectId(7, -1, 3, -1)),
                                       TBrelloquinObject(TObjectId(1, -1, -1, -1)),
                                       TBrelloquinObject(TObjectId(-1, -1, 3, -1)), room};
    for (const TBrelloquinObject& from : kinds) {
        for (const TBrelloquinObject& into : kinds) {
            SCOPED_TRACE("from " + DescribeHandle(from) + " into " + DescribeHandle(into));
            const std::string expected = DescribeHandle(from);
            TBrelloquinObject copied(into), moved(into), attached(into), cleared(into);
            copied = from;
            TBrelloquinObject source(from);
            moved = std::move(source);
            attached.Attach(&from);
            // Assigning nullptr leaves stored ids of -1 in both parts.
            cleared = nullptr;
            EXPECT_EQ(expected, DescribeHandle(copied));
            EXPECT_EQ(expected, DescribeHandle(moved));
            EXPECT_EQ(expected, DescribeHandle(attached));
            EXPECT_EQ("ids -1 of table -1", DescribeHandle(cleared));
        }
    }
}

TEST(TBrelloquinObject, NameChangesMarkTheDatabase)
{
    TTestDatabase db;
    TBrelloquinObject room = db.NewRoom("hall");
    db.ClearModified();
    // Setting the name the object already has answers false and leaves the flag clear; only a real
    // change marks the database.
    EXPECT_FALSE(room.SetName("hall"));
    EXPECT_FALSE(db.IsModified());
    EXPECT_TRUE(room.SetName("Attic"));
    EXPECT_TRUE(db.IsModified());
}

TEST(TBrelloquinObject, SetValueOfAnUnchangedValueMarksOnlyTheDatabase)
{
    TTestDatabase db;
    TBrelloquinObject fresh;
    // Created with an empty parent and field -1, so the object has no owner.
    db.CreateObject(fresh, kRooms, TBrelloquinObject(), -1);
    db.ClearModified();
    // The test treats -1 as the value the fresh object already holds: the call answers true and
    // marks the database, but not the object's own data group.
    EXPECT_TRUE(fresh.SetInt(kRoomInt, -1, false));
    EXPECT_TRUE(db.IsModified());
    EXPECT_FALSE(fresh.GetDataGroup()->IsModified());
}

TEST(TBrelloquinObject, ParentsAndChildren)
{
    TTestDatabase db;
    TBrelloquinObject room = db.NewRoom(), parent;
    // A room made by the test database hangs under the game object, and the game object itself has
    // no parent.
    room.GetParent(parent);
    EXPECT_EQ(db.Game(), parent);
    TBrelloquinObject item = db.NewItem(room, kRoomItems);
    TBrelloquinObject door = db.NewItem(room, kRoomDoor);
    item.GetParent(parent);
    EXPECT_EQ(room, parent);
    TBrelloquinObject top;
    db.Game().GetParent(top);
    EXPECT_TRUE(top.IsEmpty());

    TObjectList children;
    room.GetChildren(children);
    ASSERT_EQ(2u, children.Size());
    EXPECT_EQ(door, *children.At(0)) << "fields in registration order: the door link comes first";
    EXPECT_EQ(item, *children.At(1));
}

TEST(TBrelloquinObject, DisplayNameUsesTheTableCallback)
{
    TTestDatabase db;
    TBrelloquinObject room = db.NewRoom("hall");
    EXPECT_EQ("hall", room.GetDisplayName());
    // RoomClass() is reached without db, so the callback is reset afterwards to keep it from
    // reaching later tests.
    RoomClass().SetGetDisplayName([](const TBrelloquinObject& o) { return "Room " + o.GetName(); });
    const wxString first = room.GetDisplayName();
    EXPECT_EQ("Room hall", first);
    RoomClass().SetGetDisplayName(nullptr);
    EXPECT_EQ("", TBrelloquinObject().GetDisplayName());
}

TEST(TBrelloquinObject, ShutdownReleasesWithoutBookkeeping)
{
    auto db = std::make_unique<TTestDatabase>();
    auto handle = std::make_unique<TBrelloquinObject>(db->NewRoom());
    // The flag is static, so it is set just around the release and cleared before the test ends.
    TBrelloquinObject::SetShuttingDown(true);
    // The database goes first, so the handle outlives its object.
    db.reset();
    handle.reset(); // its object is gone: this must touch nothing
    TBrelloquinObject::SetShuttingDown(false);
}
