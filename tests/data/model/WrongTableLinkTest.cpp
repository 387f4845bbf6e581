// Links into another table than the one their field names: dropped when a document is read, refused
// when set, while fields of no particular table take objects of any table.
#include "data/model/DocumentTestDatabase.h"
#include "data/model/RetargetedLink.h"

#include "ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace docdb;

// Two scenes of the game, the hall owning a door, a lamp and, through its single link, a guard;
// plain links from the door and the game, and a field of no particular table linking a scene
// and an object.
struct TWorld
{
    explicit TWorld(TDocumentDatabase& db) : game(db.Game())
    {
        hall = db.NewScene("Hall");
        cellar = db.NewScene("Cellar");
        door = db.NewObject(hall, "Door");
        lamp = db.NewObject(hall, "Lamp");
        db.CreateObject(guard, kObjects, hall, XN_SceneCharacter);
        guard.SetName("Guard");
        door.SetLink(XN_ObjectCondition, lamp, false);
        door.SetLink(XN_ObjectTexts, lamp, false);
        game.SetLink(XN_GameFirstScene, cellar, false);
        game.SetLink(XN_GameInterfaces, lamp, false);
        game.SetLink(XN_GameInterfaces, hall, false);
    }

    TBrelloquinObject game, hall, cellar, door, lamp, guard;
};

wxString Described(const TBrelloquinObject& holder, int fieldId, const TBrelloquinObject& target,
                   const char* targetTable, const char* fieldTable)
{
    return WrongTableLinkText(holder, fieldId, target) + targetTable + " points outside table " + fieldTable;
}

// A link of the written document pointed at an object of another table, and what reading then finds.
struct ReadCase
{
    const char* what;
    const char* holderElement;
    int fieldId;
    TBrelloquinObject TWorld::*holder;
    TBrelloquinObject TWorld::*from;
    TBrelloquinObject TWorld::*to;
    const char* toTable;
    const char* fieldTable;
    // The length of the field's list after the read; -1 for a single link.
    int listLength;
};

const ReadCase kReadCases[] = {
    {"a plain single link", "<Object name=\"Door\"", XN_ObjectCondition, &TWorld::door, &TWorld::lamp,
     &TWorld::cellar, "Scenes", "Objects", -1},
    {"an owning single link", "<Scene name=\"Hall\"", XN_SceneCharacter, &TWorld::hall, &TWorld::guard,
     &TWorld::cellar, "Scenes", "Objects", -1},
    {"a plain single link of the game object", "<Game ", XN_GameFirstScene, &TWorld::game, &TWorld::cellar,
     &TWorld::door, "Objects", "Scenes", -1},
    {"a plain link list", "<Object name=\"Door\"", XN_ObjectTexts, &TWorld::door, &TWorld::lamp, &TWorld::hall,
     "Scenes", "Objects", 0},
    {"an owning link list", "<Scene name=\"Hall\"", XN_SceneObjects, &TWorld::hall, &TWorld::lamp,
     &TWorld::cellar, "Scenes", "Objects", 1},
    {"a link list of the game object", "<Game ", XN_GameSceneLinks, &TWorld::game, &TWorld::hall, &TWorld::lamp,
     "Objects", "Scenes", 1},
};

TBrelloquinObject Reread(const TDocumentDatabase& db, const TBrelloquinObject& object)
{
    if (object.GetId().fTableId == -1)
        return db.Game();
    return db.Find(object.GetId().fTableId, object.GetId().fObjectId);
}

} // namespace

TEST(WrongTableLink, IsDroppedOnReadingWithOneWarningAndTheRestIsRead)
{
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.what);
        TDocumentDatabase source;
        TWorld world(source);
        const TBrelloquinObject& holder = world.*c.holder;
        const TBrelloquinObject& to = world.*c.to;
        const std::string text = Retargeted(WriteDocument(source, TBrelloquin::kGameDocument), c.holderElement,
                                            GetXMLName(c.fieldId).ToStdString(), world.*c.from, to);

        TDocumentDatabase copy;
        ScopedLogCapture log;
        ASSERT_TRUE(ReadDocument(copy, text, TBrelloquin::kGameDocument));
        const wxString expected = "TBrelloquin::SetupLinks: " + Described(holder, c.fieldId, to, c.toTable,
                                                                          c.fieldTable) + "; it is dropped";
        ASSERT_EQ(1u, log.Entries().size());
        EXPECT_EQ(expected, log.Entries().front().text);
        EXPECT_EQ(wxLOG_Warning, log.Entries().front().level);
        EXPECT_EQ(1, copy.GetReadProblemCount());

        const TBrelloquinObject readHolder = Reread(copy, holder);
        const TBrelloquinObject readTarget = Reread(copy, to);
        ASSERT_FALSE(readHolder.IsEmpty());
        ASSERT_FALSE(readTarget.IsEmpty());
        EXPECT_FALSE(readHolder.HasLinkTo(c.fieldId, readTarget));
        if (c.listLength < 0)
            EXPECT_TRUE(readHolder.GetLink(c.fieldId).IsEmpty());
        else
            EXPECT_EQ(c.listLength, readHolder.GetListLength(c.fieldId));
        // Nothing records the dropped link: the target keeps its owner, and no link from the holder.
        for (const TLink& incoming : readTarget.GetIncomingLinks())
            EXPECT_FALSE(incoming.GetObject() == readHolder && incoming.GetFieldId() == c.fieldId);
        TBrelloquinObject owner;
        readTarget.GetParent(owner);
        EXPECT_FALSE(owner == readHolder);
        // The field of no particular table keeps a scene and an object.
        EXPECT_EQ(2, copy.Game().GetListLength(XN_GameInterfaces));
        EXPECT_EQ(3, copy.GetObjectCount(kObjects));
        EXPECT_EQ(2, copy.GetObjectCount(kScenes));
    }
}

TEST(WrongTableLink, ASoundDocumentReadsWithoutWarnings)
{
    TDocumentDatabase source;
    TWorld world(source);
    TDocumentDatabase copy;
    ScopedLogCapture log;
    ASSERT_TRUE(ReadDocument(copy, WriteDocument(source, TBrelloquin::kGameDocument), TBrelloquin::kGameDocument));
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(0, copy.GetReadProblemCount());
    const TBrelloquinObject door = Reread(copy, world.door);
    EXPECT_EQ(Reread(copy, world.lamp), door.GetLink(XN_ObjectCondition));
    EXPECT_EQ(Reread(copy, world.guard), Reread(copy, world.hall).GetLink(XN_SceneCharacter));
    EXPECT_EQ(1, door.GetListLength(XN_ObjectTexts));
}

// Links set through the object's setters: only the table the field names, or any for a field
// that names none.
struct SetCase
{
    const char* what;
    TBrelloquinObject TWorld::*holder;
    int fieldId;
    TBrelloquinObject TWorld::*target;
    bool owning;
    bool accepted;
    const char* targetTable;
    const char* fieldTable;
};

const SetCase kSetCases[] = {
    {"a single link to its table", &TWorld::door, XN_ObjectCondition, &TWorld::guard, false, true, "", ""},
    {"a single link to another table", &TWorld::door, XN_ObjectCondition, &TWorld::hall, false, false, "Scenes",
     "Objects"},
    {"a single link to the game object", &TWorld::hall, XN_SceneCharacter, &TWorld::game, false, false, "Game",
     "Objects"},
    {"a link of the game object to another table", &TWorld::game, XN_GameFirstScene, &TWorld::lamp, false, false,
     "Objects", "Scenes"},
    {"a link list entry to another table", &TWorld::door, XN_ObjectTexts, &TWorld::cellar, false, false, "Scenes",
     "Objects"},
    {"an owning link list entry to another table", &TWorld::hall, XN_SceneObjects, &TWorld::cellar, true, false,
     "Scenes", "Objects"},
    {"a field of no particular table to a scene", &TWorld::game, XN_GameInterfaces, &TWorld::cellar, false, true, "",
     ""},
    {"a field of no particular table to an object", &TWorld::game, XN_GameInterfaces, &TWorld::door, false, true,
     "", ""},
};

TEST(WrongTableLink, IsRefusedWhenSetAndTheFieldKeepsItsValue)
{
    for (const SetCase& c : kSetCases) {
        SCOPED_TRACE(c.what);
        TDocumentDatabase db;
        TWorld world(db);
        const TBrelloquinObject& holder = world.*c.holder;
        const TBrelloquinObject& target = world.*c.target;
        const bool list = holder.GetFieldType(c.fieldId) == ftLinkList;
        TBrelloquinObject before;
        if (!list)
            before = holder.GetLink(c.fieldId);
        const int length = list ? holder.GetListLength(c.fieldId) : -1;

        ScopedLogCapture log;
        const bool set = c.owning ? holder.AddLink(c.fieldId, &target, false) : holder.SetLink(c.fieldId, target, false);
        EXPECT_EQ(c.accepted, set);
        EXPECT_EQ(c.accepted, holder.HasLinkTo(c.fieldId, target));
        if (c.accepted) {
            EXPECT_TRUE(log.Entries().empty());
            continue;
        }
        ASSERT_EQ(1u, log.Entries().size());
        EXPECT_EQ("TDataGroup::AddLinkValue: " + Described(holder, c.fieldId, target, c.targetTable, c.fieldTable) +
                      "; it is refused",
                  log.Entries().front().text);
        if (list)
            EXPECT_EQ(length, holder.GetListLength(c.fieldId));
        else
            EXPECT_EQ(before, holder.GetLink(c.fieldId));
        TBrelloquinObject owner;
        target.GetParent(owner);
        EXPECT_FALSE(owner == holder);
    }
}

// A list is stored whole or not at all: one entry of another table refuses it, and the field
// keeps the list it had.
TEST(WrongTableLink, ASetOfLinksWithOneOfAnotherTableIsRefusedWhole)
{
    TDocumentDatabase db;
    TWorld world(db);
    TObjectList objects;
    objects.PushBack(world.guard);
    objects.PushBack(world.hall);
    objects.PushBack(world.door);
    ScopedLogCapture log;
    EXPECT_FALSE(world.door.SetLinks(XN_ObjectTexts, objects, false));
    EXPECT_TRUE(log.Contains("of table Scenes points outside table Objects; it is refused", wxLOG_Warning));
    TObjectList kept;
    world.door.GetLinks(XN_ObjectTexts, false, kept);
    ASSERT_EQ(1u, kept.Size());
    EXPECT_EQ(world.lamp, *kept.Front());
}
