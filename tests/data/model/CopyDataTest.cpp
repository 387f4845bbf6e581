/*
 * Tests of CopyDataFrom on test database objects. Each test builds rooms and items in a
 * TTestDatabase, copies one object's data onto another through a recording context, then checks
 * the copy, the source and what the context was asked to do. The context copies nothing itself. It
 * keeps the owned children handed to CopyOwnedChild and the link targets passed to DeferLink, and
 * it reports as inside the copy root only the one object held in fInsideRoot. Results are read
 * back through getters, a saved document text and an SQL export.
 */
#include "data/files/GameXMLNames.h"
#include "data/model/TCopyContext.h"
#include "data/model/TDataGroup.h"
#include "data/model/TLink.h"
#include "data/model/TSQLQuery.h"
#include "data/model/TSQLWriter.h"
#include "ScopedLogCapture.h"
#include "ScopedTempDir.h"
#include "data/model/TestDatabase.h"

#include <gtest/gtest.h>

using namespace testdb;

namespace {

// Records what a copy asks of its context instead of copying trees.
class TRecordingContext : public TCopyContext
{
public:
    // Stores a copy of the child's handle with the field it sat in, in call order, so a test can
    // check both which children and which fields were handed over.
    void CopyOwnedChild(const TBrelloquinObject& child, const TBrelloquinObject&, int fieldId) override
    {
        fOwned.push_back({TBrelloquinObject(child), fieldId});
    }
    // Only the object equal to fInsideRoot counts as inside the copied tree, so a test picks which
    // link target gets deferred by setting that one field.
    bool IsInsideCopyRoot(const TBrelloquinObject& object) override { return object == fInsideRoot; }
    // Only the target is kept, so a test checks this list to see which links were held back
    // instead of being set on the copy.
    void DeferLink(const TBrelloquinObject& target, const TBrelloquinObject&, int) override
    {
        fRecorded.PushBack(target);
    }

    struct TOwned
    {
        TBrelloquinObject child;
        int fieldId;
    };
    std::vector<TOwned> fOwned;
    TObjectList fRecorded;
    // Set before a copy to name the single object treated as inside the copy root.
    TBrelloquinObject fInsideRoot;
};

} // namespace

TEST(CopyData, CopiesValuesAndSortsLinkListsByOrder)
{
    TTestDatabase db;
    TBrelloquinObject holder = db.NewRoom("holder"), source = db.NewRoom("source"), copy = db.NewRoom("copy");
    source.SetInt(kRoomInt, 42, false);
    source.SetStrings(kRoomStrings, {"a", "b"}, false);
    // Orders are given as 3, 1, 2 so the link list starts out of order. The checks below expect 1,
    // 2, 3 in both the copy and the source.
    for (int order : {3, 1, 2}) {
        TBrelloquinObject item = db.NewItem(holder, kRoomItems);
        db.SetObjectOrder(item, order);
        source.SetLink(kRoomItems, item, false);
    }
    TRecordingContext context;
    // With false the copy keeps its own name. The later call with true takes the source's name.
    copy.CopyDataFrom(context, source, false);

    EXPECT_EQ("copy", copy.GetName()) << "the name stays unless asked";
    EXPECT_EQ(42, copy.GetInt(kRoomInt));
    EXPECT_EQ(2, copy.GetListLength(kRoomStrings));
    TObjectList copied, original;
    copy.GetLinks(kRoomItems, false, copied);
    source.GetLinks(kRoomItems, false, original);
    ASSERT_EQ(3u, copied.Size());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(int(i) + 1, copied.At(i)->GetOrder());
        EXPECT_EQ(int(i) + 1, original.At(i)->GetOrder()) << "the source list is sorted in place";
    }
    // The items are owned by holder, not by source, so the copy only links them and hands no owned
    // child to the context.
    EXPECT_TRUE(context.fOwned.empty());

    copy.CopyDataFrom(context, source, true);
    EXPECT_EQ("source", copy.GetName());
}

// The values of another table's object lie at other places: they are not copied.
TEST(CopyData, AnObjectOfAnotherTableIsNotCopied)
{
    TTestDatabase db;
    TBrelloquinObject room = db.NewRoom("room");
    TBrelloquinObject item = db.NewItem(room, kRoomItems, "item");
    TBrelloquinObject key = db.NewItem(room, kRoomItems, "key");
    room.SetInt(kRoomInt, 42, false);
    room.SetLink(kRoomKey, key, false);
    item.SetInt(kItemValue, 7, false);
    TRecordingContext context;
    ScopedLogCapture log;
    // room and item belong to different tables, so this call only logs a warning. Every value of
    // item stays as it was, including its name, despite the true argument.
    item.CopyDataFrom(context, room, true);
    EXPECT_TRUE(log.Contains(wxString::Format("TDataGroup::CopyDataFrom: 'item' (id: %d) of table %d cannot take the "
                                              "data of 'room' (id: %d) of table %d",
                                              item.GetId().fObjectId, kItems, room.GetId().fObjectId, kRooms),
                             wxLOG_Warning));
    EXPECT_EQ("item", item.GetName());
    EXPECT_EQ(7, item.GetInt(kItemValue));
    EXPECT_TRUE(item.GetLink(kItemTarget).IsEmpty());
    EXPECT_EQ(0, item.GetListLength(kItemParts));
    EXPECT_TRUE(context.fOwned.empty());
}

TEST(CopyData, OwnedChildrenAndLinksIntoTheCopiedTreeGoToTheContext)
{
    TTestDatabase db;
    TBrelloquinObject source = db.NewRoom("source"), copy = db.NewRoom("copy");
    // owned sits in source's door field and inside in its item list. inside is also the target of
    // the key link and the context's one inside-root object.
    TBrelloquinObject owned = db.NewItem(source, kRoomDoor, "owned");
    TBrelloquinObject inside = db.NewItem(source, kRoomItems, "inside");
    source.SetLink(kRoomKey, inside, false);
    TRecordingContext context;
    context.fInsideRoot = inside;
    copy.CopyDataFrom(context, source, false);

    ASSERT_EQ(2u, context.fOwned.size()) << "the door and the owned list entry";
    EXPECT_EQ(owned, context.fOwned[0].child);
    EXPECT_EQ(kRoomDoor, context.fOwned[0].fieldId);
    ASSERT_EQ(1u, context.fRecorded.Size());
    // The key link targets an object inside the copied tree, so it is deferred to the context
    // rather than set on the copy.
    EXPECT_EQ(inside, *context.fRecorded.At(0));
    EXPECT_TRUE(copy.GetLink(kRoomKey).IsEmpty()) << "made when the copy ends";
}

TEST(CopyData, LinksIntoAnotherDatabase)
{
    TTestDatabase from, to;
    TBrelloquinObject target = from.NewRoom("target");
    TBrelloquinObject item = from.NewItem(target, kRoomItems);
    TBrelloquinObject source = from.NewRoom("source");
    // The key links an item of the first database, and the door holds the any-object marker.
    source.SetLink(kRoomKey, item, false);
    source.SetLinkAny(kRoomDoor, false);

    TBrelloquinObject copy = to.NewRoom("copy");
    TRecordingContext context;
    copy.CopyDataFrom(context, source, false);
    EXPECT_TRUE(copy.GetLink(kRoomKey).IsEmpty()) << "the other database has no such item";
    EXPECT_TRUE(copy.GetLink(kRoomDoor).IsAny());

    // With the game given this name, the copy keeps the source's stored ids as an unresolved link
    // instead of dropping the key.
    to.Game().SetName("CLIPBOARDGAME#");
    TBrelloquinObject clipboardCopy = to.NewRoom("clipboard copy");
    clipboardCopy.CopyDataFrom(context, source, false);
    const TObjectId& stored = clipboardCopy.GetLink(kRoomKey).GetUnresolvedId();
    EXPECT_EQ(item.GetId().fObjectId, stored.fObjectId) << "the clipboard keeps the stored ids";
    EXPECT_EQ(kItems, stored.fTableId);

    // The new item in to gets the same object id as item in from, which the ASSERT checks. The
    // next copy then links it by that id.
    TBrelloquinObject sameId = to.NewItem(copy, kRoomItems);
    ASSERT_EQ(item.GetId().fObjectId, sameId.GetId().fObjectId);
    TBrelloquinObject third = to.NewRoom("third");
    third.CopyDataFrom(context, source, false);
    EXPECT_EQ(sameId, third.GetLink(kRoomKey)) << "an object with the same id is linked";
}

TEST(CopyData, AnyObjectLinksStayAnyInTheCopyItsDocumentAndTheExport)
{
    CreateXMLNames();
    ScopedTempDir folder;
    TTestDatabase db;
    TBrelloquinObject source = db.NewRoom("source"), copy = db.NewRoom("copy");
    source.SetLinkAny(kRoomKey, false);
    source.GetDataGroup()->AddPlainLink(kRoomItems, TLink::GetAnyObjectMarker(), false);
    TRecordingContext context;
    copy.CopyDataFrom(context, source, false);

    for (const TBrelloquinObject* room : {&source, &copy}) {
        SCOPED_TRACE(room->GetName().ToStdString());
        EXPECT_TRUE(AsLink(room->GetValue(kRoomKey, ftLink)).IsAny());
        const TLinkList& items = AsLinkList(room->GetValue(kRoomItems, ftLinkList));
        ASSERT_EQ(1u, items.size());
        EXPECT_TRUE(items[0].IsAny());
    }

    // Four any-object markers are expected in the saved text, two in source and two in copy.
    wxString document;
    ASSERT_TRUE(db.SaveToString(document));
    size_t anyLinks = 0;
    for (size_t at = document.find("LinkAny=\"T\""); at != wxString::npos;
         at = document.find("LinkAny=\"T\"", at + 1))
        ++anyLinks;
    EXPECT_EQ(4u, anyLinks);

    const wxFileName path(folder.File("export.db"));
    ASSERT_TRUE(db.ExportSQL(path, nullptr));
    ScopedLogCapture log; // opening again tries to create the tables and logs that they exist
    TSQLWriter reader;
    ASSERT_TRUE(reader.Open(path));
    TSQLQuery query(reader.GetConnection());
    // Only rows of the copy, chosen by its object id, that are marked as any object are counted.
    query.Query(wxString::Format("SELECT COUNT(*) FROM linklist WHERE objid=%d AND anyobject=1",
                                 copy.GetId().fObjectId));
    EXPECT_EQ(2, query.GetResultInt(0));
}
