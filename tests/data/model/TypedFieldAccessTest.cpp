/*
 * Tests the typed getters and setters of TBrelloquinObject on the TTestDatabase schema. They cover
 * neutral answers from empty handles and foreign fields, round trips for each value type, link
 * order, any-object links and notifications. Ownership runs through most tests. Removing or
 * replacing an owned link deletes its object. An owning link that would make an object its own
 * owner is refused, leaving both objects unchanged. A listener that deletes an object while its
 * owned link goes must end the operation cleanly.
 */
#include "data/model/TBrelloquinObject.h"

#include "data/model/TDataGroup.h"
#include "data/model/TLink.h"
#include "ScopedLogCapture.h"
#include "data/model/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>

using namespace testdb;

TEST(TypedFieldAccess, EmptyHandlesAnswerNeutralValues)
{
    // An empty handle answers a neutral value for each type and refuses writes.
    const TBrelloquinObject empty;
    EXPECT_EQ(-1, empty.GetInt(kRoomInt));
    EXPECT_EQ(-1.0f, empty.GetFloat(kRoomFloat));
    EXPECT_FALSE(empty.GetBool(kRoomBool));
    EXPECT_EQ("", empty.GetString(kRoomString));
    EXPECT_EQ(wxRect(0, 0, 0, 0), empty.GetRect(kRoomRect));
    EXPECT_EQ(0, empty.GetMaxOrder(kRoomItems));
    EXPECT_EQ(0, empty.GetListLength(kRoomItems));
    EXPECT_FALSE(empty.SetInt(kRoomInt, 1, false));
    EXPECT_TRUE(empty.GetLink(kRoomDoor).IsEmpty());
    // Prefilled with one rect, to show that the getter does not clear its output.
    TRectList rects{wxRect(1, 1, 1, 1)};
    EXPECT_EQ(0, empty.GetRects(kRoomRects, rects));
    EXPECT_EQ(1u, rects.size()) << "left as it was";
}

TEST(TypedFieldAccess, AFieldOfAnotherTableGivesTheLoggedFallback)
{
    TTestDatabase db;
    TBrelloquinObject room = db.NewRoom();
    ScopedLogCapture log;
    // kItemValue belongs to items, so a room answers 0 with two logged messages, unlike the -1 of
    // an empty handle.
    EXPECT_EQ(0, room.GetInt(kItemValue));
    EXPECT_TRUE(log.Contains("value for int is NULL"));
    EXPECT_TRUE(log.Contains("TDataGroup::GetValue: Cannot find field in object", wxLOG_Warning));
}

TEST(TypedFieldAccess, ValuesRoundTripThroughEveryType)
{
    TTestDatabase db;
    TBrelloquinObject room = db.NewRoom();
    TSprite sprite;
    sprite.SetName("frame");
    ASSERT_TRUE(room.SetBool(kRoomBool, true, false));
    ASSERT_TRUE(room.SetString(kRoomString, "text", false));
    ASSERT_TRUE(room.SetPath(kRoomPath, wxFileName("pics/a.png"), false));
    ASSERT_TRUE(room.SetFloat(kRoomFloat, 2.5f, false));
    ASSERT_TRUE(room.SetRects(kRoomRects, {wxRect(1, 2, 3, 4)}, false));
    ASSERT_TRUE(room.SetSprites(kRoomSprites, {sprite, sprite}, false));
    ASSERT_TRUE(room.SetPoints(kRoomPoints, {{1, 1}, {2, 2}, {3, 3}}, false));
    ASSERT_TRUE(room.SetInts(kRoomInts, {1, 2}, false));
    ASSERT_TRUE(room.SetPaths(kRoomPaths, {wxFileName("a"), wxFileName("b"), wxFileName("c")}, false));
    ASSERT_TRUE(room.SetFloats(kRoomFloats, {0.5f}, false));
    ASSERT_TRUE(room.SetPoint(kRoomPoint, wxPoint(4, 5), false));
    ASSERT_TRUE(room.SetRect(kRoomRect, wxRect(6, 7, 8, 9), false));
    ASSERT_TRUE(room.SetSprite(kRoomSprite, sprite, false));

    EXPECT_TRUE(room.GetBool(kRoomBool));
    EXPECT_EQ("text", room.GetString(kRoomString));
    EXPECT_EQ("a.png", room.GetPath(kRoomPath).GetFullName());
    EXPECT_EQ(2.5f, room.GetFloat(kRoomFloat));
    EXPECT_EQ(wxPoint(4, 5), room.GetPoint(kRoomPoint));
    EXPECT_EQ(wxRect(6, 7, 8, 9), room.GetRect(kRoomRect));
    EXPECT_EQ("frame", room.GetSprite(kRoomSprite).GetName());
    // kRoomStrings was never set and kRoomInt is not a list, so both report length 0.
    const struct { int field; int length; } lengths[] = {
        {kRoomRects, 1}, {kRoomSprites, 2}, {kRoomPoints, 3}, {kRoomInts, 2},
        {kRoomPaths, 3}, {kRoomFloats, 1}, {kRoomStrings, 0}, {kRoomInt, 0},
    };
    for (const auto& l : lengths) {
        SCOPED_TRACE(l.field);
        EXPECT_EQ(l.length, room.GetListLength(l.field));
    }
    TPointList points;
    EXPECT_EQ(3, room.GetPoints(kRoomPoints, points));
    EXPECT_EQ(wxPoint(2, 2), points[1]);
}

TEST(TypedFieldAccess, LinksSortedByOrder)
{
    TTestDatabase db;
    TBrelloquinObject room = db.NewRoom();
    // Three items given the orders 5, 1 and 3 after creation.
    for (int order : {5, 1, 3}) {
        TBrelloquinObject item = db.NewItem(room, kRoomItems);
        db.SetObjectOrder(item, order);
    }
    TObjectList links;
    // Sorted, order 1 comes first and 5 last. Unsorted keeps creation order, so 5 comes first.
    ASSERT_TRUE(room.GetLinks(kRoomItems, true, links));
    EXPECT_EQ(1, links.At(0)->GetOrder());
    EXPECT_EQ(5, links.At(2)->GetOrder());
    room.GetLinks(kRoomItems, false, links);
    EXPECT_EQ(5, links.At(0)->GetOrder());
    EXPECT_EQ(5, room.GetMaxOrder(kRoomItems));
    // A room with no items gives -1, while an empty handle gives 0.
    EXPECT_EQ(-1, db.NewRoom().GetMaxOrder(kRoomItems));
}

TEST(TypedFieldAccess, AnyObjectLinks)
{
    TTestDatabase db;
    TBrelloquinObject room = db.NewRoom();
    ASSERT_TRUE(room.SetLinkAny(kRoomKey, false));
    // The field holds the one shared any-object marker, compared by address.
    EXPECT_EQ(&TLink::GetAnyObjectMarker(), &room.GetLink(kRoomKey));
    TBrelloquinObject handle;
    room.GetLinkHandle(handle, kRoomKey);
    EXPECT_TRUE(handle.IsAny());
    EXPECT_FALSE(room.SetLinkAny(kRoomItems, false)) << "only single links";

    ASSERT_TRUE(room.SetLink(kRoomKey, TBrelloquinObject(1), false));
    EXPECT_FALSE(room.GetLink(kRoomKey).IsAny()) << "setting an any handle clears the field";
}

TEST(TypedFieldAccess, SetLinksReplacesTheListWithOneNotification)
{
    TTestDatabase db;
    TBrelloquinObject room = db.NewRoom(), holder = db.NewRoom("holder");
    TObjectList items;
    for (const char* name : {"a", "b"})
        items.PushBack(db.NewItem(holder, kRoomItems, name));
    TRecordingListener listener;
    // The listener is detached before it goes out of scope, since the room itself lives on in db.
    room.AddObserver(&listener, 1);
    ASSERT_TRUE(room.SetLinks(kRoomItems, items, true));
    // Setting the same list again still notifies, so the three calls give exactly three
    // notifications.
    ASSERT_TRUE(room.SetLinks(kRoomItems, items, true));
    EXPECT_EQ(2, room.GetListLength(kRoomItems));
    ASSERT_TRUE(room.SetLinks(kRoomItems, TObjectList(), true));
    EXPECT_EQ(0, room.GetListLength(kRoomItems));
    EXPECT_EQ(3u, listener.fCalls.size());
    EXPECT_FALSE(items.At(0)->IsEmpty()) << "plain links do not own";
    room.RemoveObserver(&listener);
}

TEST(TypedFieldAccess, AddLinkOwnsAndRemoveLinkDeletes)
{
    TTestDatabase db;
    TBrelloquinObject room = db.NewRoom(), item;
    // Created with no parent, so the room's list becomes its owner.
    db.CreateObject(item, kItems, TBrelloquinObject(), -1);
    ASSERT_TRUE(room.AddLink(kRoomItems, &item, false));
    EXPECT_TRUE(room.HasLinkTo(kRoomItems, item));
    // Removing an owned link deletes the item, which empties its handle.
    ASSERT_TRUE(room.RemoveLink(kRoomItems, item, false));
    EXPECT_TRUE(item.IsEmpty());
}

// No object may come to own itself, directly or through what it owns: each way of adding such an
// owning link is refused, and the object and its field stay as they were.
TEST(TypedFieldAccess, AnOwningLinkThatWouldMakeAnObjectItsOwnOwnerIsRefused)
{
    struct Case
    {
        const char* what;
        // Tries to add the owning link to o (owned by the room, owning part) and answers its result.
        std::function<bool(TTestDatabase&, const TBrelloquinObject& o, const TBrelloquinObject& part)> add;
        const char* warning;
    };
    // The first two cases add o to its own list and its own single link. The third goes through
    // CreateObjectWithId and reports success as a change in o's list length. The last two close a
    // loop through part, which o owns.
    const Case cases[] = {
        {"o's link list to o", [](TTestDatabase&, const TBrelloquinObject& o,
                                  const TBrelloquinObject&) { return o.AddLink(kItemParts, &o, false); },
         "'o' (id: 0) cannot own itself"},
        {"o's single link to o", [](TTestDatabase&, const TBrelloquinObject& o,
                                    const TBrelloquinObject&) { return o.AddLink(kItemTarget, &o, false); },
         "'o' (id: 0) cannot own itself"},
        {"o taken again by id into its own list",
         [](TTestDatabase& db, const TBrelloquinObject& o, const TBrelloquinObject&) {
             TBrelloquinObject again;
             db.CreateObjectWithId(again, kItems, o, kItemParts, o.GetId(), true, false);
             // The list held only part, so any length other than 1 means o was added to it.
             return o.GetListLength(kItemParts) != 1;
         },
         "'o' (id: 0) cannot own itself"},
        {"what o owns to o", [](TTestDatabase&, const TBrelloquinObject& o,
                                const TBrelloquinObject& part) { return part.AddLink(kItemParts, &o, false); },
         "'o' (id: 0) would be its own owner through 'part' (id: 1)"},
        {"what o owns to o, in a single link",
         [](TTestDatabase&, const TBrelloquinObject& o, const TBrelloquinObject& part) {
             return part.AddLink(kItemTarget, &o, false);
         },
         "'o' (id: 0) would be its own owner through 'part' (id: 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTestDatabase db;
        TBrelloquinObject room = db.NewRoom();
        TBrelloquinObject o = db.NewItem(room, kRoomItems, "o");
        // o owns part through kItemParts, so o's list has one entry before each case.
        TBrelloquinObject part = db.NewItem(o, kItemParts, "part");
        ScopedLogCapture log;
        EXPECT_FALSE(c.add(db, o, part));
        EXPECT_TRUE(log.Contains(c.warning, wxLOG_Warning));
        // After the refusal, both objects keep their fields exactly as before.
        EXPECT_EQ(1, o.GetListLength(kItemParts));
        EXPECT_TRUE(o.GetLink(kItemTarget).IsEmpty());
        EXPECT_EQ(0, part.GetListLength(kItemParts));
        EXPECT_TRUE(part.GetLink(kItemTarget).IsEmpty());

        // Emptying o's list deletes what it owns, and leaves o itself.
        ASSERT_TRUE(o.SetLinks(kItemParts, TObjectList(), false));
        EXPECT_FALSE(o.IsEmpty());
        EXPECT_TRUE(part.IsEmpty());
        // Deleting the room also deletes o, which it owns, so no item remains.
        ASSERT_TRUE(db.DeleteObject(room));
        EXPECT_EQ(0, db.GetObjectCount(kItems));
    }
}

// A listener that deletes the object whose owned link goes: the operation that removed the link
// ends without touching the deleted object.
TEST(TypedFieldAccess, AnObjectDeletedWhileItsOwnedLinkGoesIsNotTouchedAgain)
{
    struct Deleting : TFieldListener
    {
        TBrelloquinObject object;
        // Deletes the observed object from inside the notification of its own field change.
        void OnFieldChanged(int, int, const TBrelloquinObject*) override { object.Delete(); }
    };
    struct Case
    {
        const char* what;
        std::function<void(const TBrelloquinObject& room, const TBrelloquinObject& spare)> change;
    };
    // Each change drops the room's owned door link in its own way, with notification on.
    const Case cases[] = {
        {"ClearLink", [](const TBrelloquinObject& room, const TBrelloquinObject&) {
             room.ClearLink(kRoomDoor, true);
         }},
        {"SetLinkAny", [](const TBrelloquinObject& room, const TBrelloquinObject&) {
             room.SetLinkAny(kRoomDoor, true);
         }},
        {"AddLink in place of the owned link", [](const TBrelloquinObject& room, const TBrelloquinObject& spare) {
             room.AddLink(kRoomDoor, &spare, true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTestDatabase db;
        TBrelloquinObject room = db.NewRoom(), other = db.NewRoom("other");
        TBrelloquinObject door = db.NewItem(room, kRoomDoor, "door");
        TBrelloquinObject spare;
        db.CreateObject(spare, kItems, TBrelloquinObject(), -1);
        Deleting deleting;
        // The listener deletes the same room it observes.
        deleting.object = room;
        room.AddObserver(&deleting, 1);
        c.change(room, spare);
        // The room and its owned door are gone, spare stays alive, and only the other room
        // remains.
        EXPECT_TRUE(room.IsEmpty());
        EXPECT_TRUE(door.IsEmpty());
        EXPECT_FALSE(spare.IsEmpty());
        EXPECT_EQ(1, db.GetObjectCount(kRooms));
    }
}

TEST(TypedFieldAccess, FindLinkedByName)
{
    TTestDatabase db;
    TBrelloquinObject room = db.NewRoom(), found;
    db.NewItem(room, kRoomItems, "Lamp");
    // FindLinkedByName matches case exactly, while the NoCase form finds "Lamp" from "lamp".
    EXPECT_FALSE(room.FindLinkedByName("lamp", kRoomItems, found));
    EXPECT_TRUE(room.FindLinkedByNameNoCase("lamp", kRoomItems, found));
    EXPECT_EQ("Lamp", found.GetName());
}
