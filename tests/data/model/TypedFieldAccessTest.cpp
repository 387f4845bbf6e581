#include "data/model/TBrelloquinObject.h"

#include "data/model/TDataGroup.h"
#include "data/model/TLink.h"
#include "ScopedLogCapture.h"
#include "data/model/TestDatabase.h"

#include <gtest/gtest.h>

using namespace testdb;

TEST(TypedFieldAccess, EmptyHandlesAnswerNeutralValues)
{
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
    TRectList rects{wxRect(1, 1, 1, 1)};
    EXPECT_EQ(0, empty.GetRects(kRoomRects, rects));
    EXPECT_EQ(1u, rects.size()) << "left as it was";
}

TEST(TypedFieldAccess, AFieldOfAnotherTableGivesTheLoggedFallback)
{
    TTestDatabase db;
    TBrelloquinObject room = db.NewRoom();
    ScopedLogCapture log;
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
    for (int order : {5, 1, 3}) {
        TBrelloquinObject item = db.NewItem(room, kRoomItems);
        db.SetObjectOrder(item, order);
    }
    TObjectList links;
    ASSERT_TRUE(room.GetLinks(kRoomItems, true, links));
    EXPECT_EQ(1, links.At(0)->GetOrder());
    EXPECT_EQ(5, links.At(2)->GetOrder());
    room.GetLinks(kRoomItems, false, links);
    EXPECT_EQ(5, links.At(0)->GetOrder());
    EXPECT_EQ(5, room.GetMaxOrder(kRoomItems));
    EXPECT_EQ(-1, db.NewRoom().GetMaxOrder(kRoomItems));
}

TEST(TypedFieldAccess, AnyObjectLinks)
{
    TTestDatabase db;
    TBrelloquinObject room = db.NewRoom();
    ASSERT_TRUE(room.SetLinkAny(kRoomKey, false));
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
    room.AddObserver(&listener, 1);
    ASSERT_TRUE(room.SetLinks(kRoomItems, items, true));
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
    db.CreateObject(item, kItems, TBrelloquinObject(), -1);
    ASSERT_TRUE(room.AddLink(kRoomItems, &item, false));
    EXPECT_TRUE(room.HasLinkTo(kRoomItems, item));
    ASSERT_TRUE(room.RemoveLink(kRoomItems, item, false));
    EXPECT_TRUE(item.IsEmpty());
}

TEST(TypedFieldAccess, FindLinkedByName)
{
    TTestDatabase db;
    TBrelloquinObject room = db.NewRoom(), found;
    db.NewItem(room, kRoomItems, "Lamp");
    EXPECT_FALSE(room.FindLinkedByName("lamp", kRoomItems, found));
    EXPECT_TRUE(room.FindLinkedByNameNoCase("lamp", kRoomItems, found));
    EXPECT_EQ("Lamp", found.GetName());
}
