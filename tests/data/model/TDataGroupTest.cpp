/*
 * Exercises an object's data group through a test database: value stores with change marking and
 * notification, type checks, owned and plain link replacement, incoming-link records, observers
 * that leave or delete during a notification, referrer collection and the obsolete block. Each
 * test gets a fresh database and an unnamed room created under the game's room list. A recording
 * listener is attached in SetUp and detached in TearDown, so fCalls holds that room's
 * notifications alone. Tests that build objects first clear fCalls, so only the step under test is
 * counted.
 */
#include "data/model/TDataGroup.h"

#include "data/model/TLink.h"
#include "data/model/TTable.h"
#include "ScopedLogCapture.h"
#include "data/model/TestDatabase.h"

#include <gtest/gtest.h>

#include <vector>

using namespace testdb;

namespace {

struct DataGroupTest : ::testing::Test
{
    TTestDatabase db;
    // Initialized during construction by NewUnnamedRoom, so db must be declared above it to exist
    // first.
    TBrelloquinObject room = NewUnnamedRoom();

    TBrelloquinObject NewUnnamedRoom()
    {
        TBrelloquinObject created;
        db.CreateObject(created, kRooms, db.Game(), kGameRooms);
        return created;
    }
    TRecordingListener listener;

    // TearDown detaches the listener before it is destroyed, since members go in reverse order and
    // the listener goes before the room.
    void SetUp() override { room.AddObserver(&listener, 1); }
    void TearDown() override { room.RemoveObserver(&listener); }
};

} // namespace

TEST_F(DataGroupTest, ChangedValuesMarkAndNotifyOnce)
{
    // -1 is the room's initial int, so storing it changes nothing: no notification and no modified
    // mark, even with notification asked for.
    const int unchanged = -1;
    room.GetDataGroup()->SetValue(kRoomInt, &unchanged, ftInt, true);
    EXPECT_TRUE(listener.fCalls.empty());
    EXPECT_FALSE(room.GetDataGroup()->IsModified());

    ASSERT_TRUE(room.SetInt(kRoomInt, 3, true));
    ASSERT_EQ(1u, listener.fCalls.size());
    EXPECT_EQ(kRoomInt, listener.fCalls[0].fieldId);
    EXPECT_FALSE(listener.fCalls[0].hasExtra);
    EXPECT_TRUE(room.GetDataGroup()->IsModified());

    // The value still changes; only the notification is skipped.
    ASSERT_TRUE(room.SetInt(kRoomInt, 4, false));
    EXPECT_EQ(1u, listener.fCalls.size()) << "no notification unless asked";
}

TEST_F(DataGroupTest, StoringAnEqualListStillCounts)
{
    // Unlike an equal int, an equal string list notifies on each store.
    room.SetStrings(kRoomStrings, {"a"}, true);
    room.SetStrings(kRoomStrings, {"a"}, true);
    EXPECT_EQ(2u, listener.fCalls.size());
}

TEST_F(DataGroupTest, WrongTypeIsRefused)
{
    ScopedLogCapture log;
    // kRoomFloat has another type; kItemValue belongs to the items table. Both are refused before
    // any notification.
    EXPECT_FALSE(room.SetInt(kRoomFloat, 1, true));
    EXPECT_FALSE(room.SetInt(kItemValue, 1, true)) << "a field of another table";
    EXPECT_TRUE(listener.fCalls.empty());
}

TEST_F(DataGroupTest, ReplacingAnOwnedLinkDeletesTheOldChildAndNotifiesTwice)
{
    // NewItem at kRoomDoor makes the room own oldDoor; fCalls is cleared so its creation is not
    // counted.
    TBrelloquinObject oldDoor = db.NewItem(room, kRoomDoor, "old");
    listener.fCalls.clear();
    TBrelloquinObject newDoor;
    db.CreateObject(newDoor, kItems, TBrelloquinObject(), -1);
    // Replacing the owned door deletes the old one; of the two notifications, the first carries
    // the extra object.
    ASSERT_TRUE(room.AddLink(kRoomDoor, &newDoor, true));
    EXPECT_TRUE(oldDoor.IsEmpty()) << "the owned object went with its link";
    ASSERT_EQ(2u, listener.fCalls.size());
    EXPECT_TRUE(listener.fCalls[0].hasExtra);
    EXPECT_EQ(newDoor, room.GetLink(kRoomDoor));
}

TEST_F(DataGroupTest, ChangingOnlyTheOwningFlagKeepsTheObject)
{
    TBrelloquinObject door = db.NewItem(room, kRoomDoor, "door");
    // The door is kept, not deleted as a replaced owned object is in the test above.
    ASSERT_TRUE(room.SetLink(kRoomDoor, door, true));
    EXPECT_FALSE(door.IsEmpty());
    EXPECT_EQ(door, room.GetLink(kRoomDoor));
}

TEST_F(DataGroupTest, LinkingTheOwnedObjectAgainKeepsItOwned)
{
    TBrelloquinObject door = db.NewItem(room, kRoomDoor, "door");
    listener.fCalls.clear();
    ASSERT_TRUE(room.SetLink(kRoomDoor, door, true));
    EXPECT_TRUE(listener.fCalls.empty()) << "nothing changed";
    TObjectList children;
    room.GetChildren(children);
    EXPECT_NE(children.end(), children.Find(door)) << "the room still owns the door";
    // Deleting the door also empties the room's field, so the link record survived the relink.
    ASSERT_TRUE(door.Delete());
    EXPECT_TRUE(door.IsEmpty());
    EXPECT_TRUE(room.GetLink(kRoomDoor).IsEmpty());
}

TEST_F(DataGroupTest, AnOwnedLinkRefusesAnObjectThatTheReplacedObjectOwns)
{
    TBrelloquinObject door = db.NewItem(room, kRoomDoor, "door");
    TBrelloquinObject handle = db.NewItem(door, kItemParts, "handle");
    TBrelloquinObject knob = db.NewItem(handle, kItemParts, "knob");
    TTable* items = nullptr;
    ASSERT_TRUE(db.GetTable(kItems, items));
    listener.fCalls.clear();
    ScopedLogCapture log;
    // Reusing the knob as the room's door would delete it with the door it belongs to.
    TBrelloquinObject reused;
    // Asking for the knob's existing id hands back the knob itself.
    items->CreateObjectWithId(reused, room, kRoomDoor, knob.GetId(), true, false);
    EXPECT_EQ(knob, reused);
    // The knob is owned by the handle, which the door owns, so the room refuses it: the door,
    // handle and knob stay, nothing notifies, and a warning is logged.
    EXPECT_FALSE(room.GetDataGroup()->AddOwnedLink(kRoomDoor, *knob.GetTarget(), true));
    for (const TBrelloquinObject* kept : {&door, &handle, &knob})
        EXPECT_FALSE(kept->IsEmpty()) << kept->GetName();
    EXPECT_EQ(door, room.GetLink(kRoomDoor));
    EXPECT_TRUE(listener.fCalls.empty());
    EXPECT_TRUE(log.Contains("'knob' (id: " + wxString::Format("%d", knob.GetId().fObjectId) +
                                 ") belongs to the object the link owns",
                             wxLOG_Warning));
}

TEST_F(DataGroupTest, ANewTargetDeletedWhileTheOldOneGoesIsNotLinked)
{
    TBrelloquinObject door = db.NewItem(room, kRoomDoor, "door");
    TBrelloquinObject spare;
    db.CreateObject(spare, kItems, TBrelloquinObject(), -1);
    // On every notification it removes the spare from the items table, so the new target goes
    // while the old door is being replaced.
    struct Deleting : TFieldListener
    {
        TTable* items = nullptr;
        TBrelloquinObject doomed;
        void OnFieldChanged(int, int, const TBrelloquinObject*) override
        {
            if (!doomed.IsEmpty())
                items->RemoveObject(doomed);
        }
    } deleting;
    ASSERT_TRUE(db.GetTable(kItems, deleting.items));
    deleting.doomed = spare;
    room.AddObserver(&deleting, 1);
    ScopedLogCapture log;
    // The caller passes the object itself, not a handle that would notice its deletion.
    EXPECT_FALSE(room.GetDataGroup()->AddOwnedLink(kRoomDoor, *spare.GetTarget(), true));
    room.RemoveObserver(&deleting);
    // The old door is gone anyway, and the field is left empty rather than pointing at the removed
    // spare.
    EXPECT_TRUE(door.IsEmpty());
    EXPECT_TRUE(spare.IsEmpty());
    EXPECT_TRUE(room.GetLink(kRoomDoor).IsEmpty());
    EXPECT_TRUE(log.Contains("went while the link changed", wxLOG_Warning));
}

TEST_F(DataGroupTest, PlainLinksMoveTheirIncomingRecords)
{
    TBrelloquinObject a = db.NewItem(room, kRoomItems, "a"), b = db.NewItem(room, kRoomItems, "b");
    // a already holds its owning record from the room.
    const size_t before = a.GetIncomingLinks().size();
    room.SetLink(kRoomKey, a, false);
    EXPECT_EQ(before + 1, a.GetIncomingLinks().size());
    // Retargeting the single link moves the record: a loses it and b gains it at the back.
    room.SetLink(kRoomKey, b, false);
    EXPECT_EQ(before, a.GetIncomingLinks().size());
    EXPECT_EQ(room, b.GetIncomingLinks().back().GetObject());
}

TEST_F(DataGroupTest, LinkListChangesNotifyNobody)
{
    TBrelloquinObject target = db.NewItem(room, kRoomItems, "owned");
    TBrelloquinObject item = db.NewItem(target, kItemParts, "other");
    listener.fCalls.clear();
    // Two plain entries to the same item, plus the owned target, make three.
    room.GetDataGroup()->AddPlainLink(kRoomItems, item, true);
    room.GetDataGroup()->AddPlainLink(kRoomItems, item, true);
    EXPECT_EQ(3, room.GetListLength(kRoomItems));
    // One removal drops both entries to the item; the item lives on because the target still owns
    // it.
    room.RemoveLink(kRoomItems, item, true);
    EXPECT_EQ(1, room.GetListLength(kRoomItems)) << "every entry to the object goes";
    EXPECT_TRUE(listener.fCalls.empty());
    EXPECT_FALSE(item.IsEmpty());
}

TEST_F(DataGroupTest, RemovingASingleLinkIgnoresTheTargetGiven)
{
    TBrelloquinObject key = db.NewItem(room, kRoomItems, "key");
    room.SetLink(kRoomKey, key, false);
    // A single-link field is cleared whatever object is passed.
    room.GetDataGroup()->RemoveLinkValue(kRoomKey, TBrelloquinObject(), false);
    EXPECT_TRUE(room.GetLink(kRoomKey).IsEmpty());
}

TEST_F(DataGroupTest, LinkOperationsOnOtherFieldsAreRefused)
{
    ScopedLogCapture log;
    TBrelloquinObject item = db.NewItem(room, kRoomItems);
    // kRoomInt is no link field: both calls fail and the int keeps its default -1.
    EXPECT_FALSE(room.GetDataGroup()->AddPlainLink(kRoomInt, item, true));
    EXPECT_FALSE(room.GetDataGroup()->RemoveLinkValue(kRoomInt, item, true));
    EXPECT_EQ(-1, room.GetInt(kRoomInt));
}

TEST_F(DataGroupTest, IncomingLinkRecords)
{
    TBrelloquinObject item = db.NewItem(room, kRoomItems);
    TDataGroup* group = item.GetDataGroup();
    EXPECT_TRUE(group->AddIncomingLink(room, kRoomKey, false));
    // A duplicate record is refused; removing an absent one reports false.
    EXPECT_FALSE(group->AddIncomingLink(room, kRoomKey, false));
    EXPECT_TRUE(group->RemoveIncomingLink(room, kRoomKey));
    EXPECT_FALSE(group->RemoveIncomingLink(room, kRoomKey));

    // While disabled, the calls report success but record nothing. The switch is global, so it is
    // turned back on at the end for other tests.
    TBrelloquin::DisableIncomingLinks(true);
    const size_t count = group->GetIncomingLinks().size();
    EXPECT_TRUE(group->AddIncomingLink(room, kRoomKey, false));
    EXPECT_TRUE(group->RemoveIncomingLink(room, kRoomKey));
    EXPECT_EQ(count, group->GetIncomingLinks().size());
    TBrelloquin::DisableIncomingLinks(false);
}

TEST_F(DataGroupTest, ObserversRegisterOnceAndMayLeaveDuringANotification)
{
    struct SelfRemoving : TFieldListener
    {
        TBrelloquinObject object;
        TFieldListener* other = nullptr;
        int calls = 0;
        void OnFieldChanged(int, int, const TBrelloquinObject*) override
        {
            ++calls;
            object.RemoveObserver(this);
            object.RemoveObserver(other);
        }
    };
    // Only the observers registered below take part.
    room.RemoveObserver(&listener);
    // A few observers are notified from a copy of the list on the stack, more from one on the
    // heap: with none or five observers ahead of the leaving one, both behave alike.
    int value = 9;
    for (const size_t ahead : {size_t{0}, size_t{5}})
    {
        SCOPED_TRACE(ahead);
        std::vector<TRecordingListener> first(ahead);
        SelfRemoving leaving;
        TRecordingListener behind;
        leaving.object = room;
        leaving.other = &behind;
        for (TRecordingListener& observer : first)
            room.AddObserver(&observer, 1);
        room.AddObserver(&leaving, 1);
        // The second registration is ignored, as leaving.calls stays 1.
        room.AddObserver(&leaving, 1);
        room.AddObserver(&behind, 1);
        // leaving removes itself and behind during its own call, so behind is skipped while the
        // earlier observers are each called.
        room.SetInt(kRoomInt, ++value, true);
        EXPECT_EQ(1, leaving.calls);
        EXPECT_TRUE(behind.fCalls.empty()) << "removed before its turn";
        // leaving is no longer registered; the earlier observers get their second call.
        room.SetInt(kRoomInt, ++value, true);
        EXPECT_EQ(1, leaving.calls);
        for (TRecordingListener& observer : first)
        {
            EXPECT_EQ(observer.fCalls.size(), 2u);
            room.RemoveObserver(&observer);
        }
    }
}

TEST_F(DataGroupTest, AListenerMayDeleteTheObjectItObserves)
{
    struct Deleting : TFieldListener
    {
        TBrelloquinObject object;
        // Deletes the observed room from inside the notification.
        void OnFieldChanged(int, int, const TBrelloquinObject*) override { object.Delete(); }
    } deleting;
    deleting.object = room;
    room.RemoveObserver(&listener);
    room.AddObserver(&deleting, 1);
    // Registered after the deleting one, so it is never called once the room is gone.
    room.AddObserver(&listener, 1);
    // A handle on the room notices the deletion and reads as empty.
    TBrelloquinObject handle(room);
    handle.SetInt(kRoomInt, 1, true);
    EXPECT_TRUE(handle.IsEmpty());
    EXPECT_TRUE(listener.fCalls.empty());
}

TEST_F(DataGroupTest, ReferrersOtherThanChildren)
{
    TBrelloquinObject item;
    // No parent, so only its own part refers to it.
    db.CreateObject(item, kItems, TBrelloquinObject(), -1);
    TBrelloquinObject part = db.NewItem(item, kItemParts, "part");
    // A child's link back to its owner does not count as an outside reference.
    part.SetLink(kItemTarget, item, false);
    EXPECT_TRUE(item.GetDataGroup()->IsReferencedOnlyByChildren());
    // This link from the room is the one outside referrer collected.
    room.SetLink(kRoomKey, item, false);
    TObjectList referrers;
    EXPECT_TRUE(item.GetDataGroup()->CollectExternalReferrers(referrers));
    ASSERT_EQ(1u, referrers.Size());
    EXPECT_EQ(room, *referrers.At(0));
}

TEST_F(DataGroupTest, ObsoleteBlockComesAndGoes)
{
    // The wider range holds for this test only; the last line registers the narrow one again.
    RegisterTestSchema(100, 121);
    // The test schema has no field that ends before 121: the obsolete block stays empty.
    room.AllocateObsoleteBlock();
    room.FreeObsoleteBlock();
    // Allocating and freeing the empty block leaves ordinary fields untouched.
    EXPECT_EQ(-1, room.GetInt(kRoomInt));
    RegisterTestSchema(121, 121);
}
