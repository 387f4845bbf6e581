// Tests of a table's element of a document read as untrusted input: ids, the next free id, the
// registered table id, object order, and the messages of broken elements.
#include "data/model/DocumentTestDatabase.h"

#include "ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace docdb;

// Wraps an Objects element with the given attributes and children in a game document, between
// empty Scenes and Loadings elements, so only the object table carries test data.
std::string Objects(const std::string& attributes, const std::string& objects)
{
    return GameDocument("<Scenes newId=\"0\" tableId=\"0\"/><Objects " + attributes + ">" + objects +
                        "</Objects><Loadings newId=\"0\" tableId=\"3\"/>");
}

// The name is "o" followed by the id as written, so a renumbered object still shows the id it was
// read with.
std::string Object(const std::string& id)
{
    return "<Object name=\"o" + id + "\" id=\"" + id + "\" order=\"0\"/>";
}

struct IdCase
{
    const char* what;
    std::string document;
    // Ids expected in ascending order, the order Ids returns them in.
    std::vector<int> ids;
    int nextFreeId;
    // How many objects had to be given another id.
    int problems;
};

TEST(TableDocument, IdsAreCheckedSortedAndTheNextFreeIdCoversThem)
{
    // Renumbered objects start at the larger of newId and one past the element's largest id. For
    // 9, 5, 9, 1, -2 with newId 0, the repeated 9 becomes 10 and -2 becomes 11, and the next free
    // id is 12. For -5, 0, -1 with newId 1, the ids become 1, 0 and 2. An id of INT_MAX counts as
    // a problem and becomes 0.
    const IdCase cases[] = {
        {"ids 3 and 9 with newId 4", Objects("newId=\"4\" tableId=\"1\"", Object("3") + Object("9")), {3, 9}, 10, 0},
        {"newId above the ids", Objects("newId=\"20\" tableId=\"1\"", Object("3")), {3}, 20, 0},
        {"no newId, no objects", Objects("tableId=\"1\"", ""), {}, 0, 0},
        {"negative newId", Objects("newId=\"-7\" tableId=\"1\"", Object("0")), {0}, 1, 0},
        {"out of order", Objects("newId=\"9\" tableId=\"1\"", Object("8") + Object("2") + Object("5")), {2, 5, 8}, 9,
         0},
        {"duplicate id", Objects("newId=\"3\" tableId=\"1\"", Object("2") + Object("2")), {2, 3}, 4, 1},
        {"descending with a repeated id",
         Objects("newId=\"0\" tableId=\"1\"", Object("9") + Object("5") + Object("9") + Object("1") + Object("-2")),
         {1, 5, 9, 10, 11}, 12, 2},
        {"ascending with an earlier id again",
         Objects("newId=\"0\" tableId=\"1\"", Object("1") + Object("4") + Object("7") + Object("4")), {1, 4, 7, 8}, 9,
         1},
        {"out of order after ascending, then an id named before",
         Objects("newId=\"0\" tableId=\"1\"", Object("2") + Object("6") + Object("4") + Object("6") + Object("4")),
         {2, 4, 6, 7, 8}, 9, 2},
        {"negative ids", Objects("newId=\"1\" tableId=\"1\"", Object("-5") + Object("0") + Object("-1")), {0, 1, 2}, 3,
         2},
        {"largest id", Objects("newId=\"0\" tableId=\"1\"", Object(std::to_string(INT_MAX))), {0}, 1, 1},
    };
    for (const IdCase& c : cases) {
        SCOPED_TRACE(c.what);
        TDocumentDatabase db;
        ScopedLogCapture log;
        ASSERT_TRUE(ReadDocument(db, c.document, TBrelloquin::kGameDocument));
        EXPECT_EQ(c.ids, db.Ids(kObjects));
        EXPECT_EQ(c.nextFreeId, db.Table(kObjects).GetNextFreeId());
        EXPECT_EQ(c.problems, db.GetReadProblemCount());
        // The renumbering warning appears exactly when some object was given another id.
        EXPECT_EQ(c.problems > 0, log.Contains("it gets the id", wxLOG_Warning));
        // Every object is found by its id.
        for (int id : c.ids)
            EXPECT_FALSE(db.Find(kObjects, id).IsEmpty());
    }
}

TEST(TableDocument, RenumberedObjectsDoNotTakeTheNameOfAnother)
{
    TDocumentDatabase db;
    ScopedLogCapture log;
    // The repeated id 1 becomes 3, past the later id 2, so the object read as 2 keeps its id and
    // its name, and the name lookup finds it there.
    ASSERT_TRUE(ReadDocument(db, Objects("newId=\"0\" tableId=\"1\"", Object("1") + Object("1") + Object("2")),
                             TBrelloquin::kGameDocument));
    EXPECT_EQ("o1", db.Find(kObjects, 1).GetName());
    EXPECT_EQ("o2", db.Find(kObjects, 2).GetName());
    EXPECT_EQ("o1", db.Find(kObjects, 3).GetName());
    TBrelloquinObject found;
    EXPECT_TRUE(db.FindObjectByName("o2", kObjects, found));
    EXPECT_EQ(2, found.GetId().fObjectId);
}

TEST(TableDocument, KeepsItsRegisteredTableId)
{
    TDocumentDatabase db;
    ScopedLogCapture log;
    // The element claims table 7; the table keeps its registered id 1 and counts one problem.
    ASSERT_TRUE(ReadDocument(db, Objects("newId=\"1\" tableId=\"7\"", Object("0")), TBrelloquin::kGameDocument));
    EXPECT_EQ(kObjects, db.Table(kObjects).GetTableId());
    EXPECT_EQ(kObjects, db.Find(kObjects, 0).GetId().fTableId);
    EXPECT_TRUE(log.Contains("is marked with id 7 in the document; keeping id 1", wxLOG_Warning));
    EXPECT_EQ(1, db.GetReadProblemCount());
}

TEST(TableDocument, AnUnreadableObjectStopsTheDocument)
{
    TDocumentDatabase db;
    ScopedLogCapture log;
    // A Scene element inside Objects cannot be read as an object, so the read ends with false.
    EXPECT_FALSE(ReadDocument(db, Objects("newId=\"1\" tableId=\"1\"", Object("0") + "<Scene id=\"1\"/>" + Object("2")),
                              TBrelloquin::kGameDocument));
    EXPECT_TRUE(log.Contains("Problem reading from table 1 Objects", wxLOG_Error));
    // What was read before stays; the element that was not an object left nothing behind.
    EXPECT_EQ(std::vector<int>{0}, db.Ids(kObjects));
    // The next free id covers only object 0, the one object read.
    EXPECT_EQ(1, db.Table(kObjects).GetNextFreeId());
}

TEST(TableDocument, ValidateParentLinksNamesParentlessObjects)
{
    TDocumentDatabase db;
    TBrelloquinObject scene = db.NewScene("owned");
    TBrelloquinObject stray;
    // Created with no parent, unlike the scene made through NewScene.
    db.CreateObject(stray, kScenes, TBrelloquinObject(), -1);
    stray.SetName("stray");
    ScopedLogCapture log;
    db.Table(kScenes).ValidateParentLinks();
    // Exactly one entry: the owned scene raises nothing.
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("TTable::ValidateParentLinks: object 'stray' (id: 1) in table Scenes (id: 53) does not have a valid "
              "parent",
              log.Entries()[0].text);
}

TEST(TableDocument, SavegameElementsOfUnknownObjects)
{
    TDocumentDatabase db;
    db.NewScene("s");
    // A savegame over the game's single scene. Scene 5 does not exist in the game, an unknown
    // Other element sits among the scenes, scene 0 gets a new name, and two text records follow,
    // one with a negative id.
    const std::string saved = "<SaveGame version=\"121\"><Game name=\"g\" id=\"1\" order=\"1\"/>"
                              "<Scenes newId=\"0\" tableId=\"0\"><Scene name=\"new\" id=\"5\" order=\"0\"/>"
                              "<Other id=\"0\"/><Scene name=\"again\" id=\"0\" order=\"3\"/></Scenes>"
                              "<Objects newId=\"0\" tableId=\"1\"/>"
                              "<TextsSave newId=\"0\" tableId=\"2\"><TextSave name=\"t\" id=\"4\" order=\"0\"/>"
                              "<TextSave name=\"u\" id=\"-3\" order=\"0\"/></TextsSave></SaveGame>";
    ScopedLogCapture log;
    // Neither the unknown element nor the unknown scene id stops the read.
    ASSERT_TRUE(ReadDocument(db, saved, TBrelloquin::kSaveGameDocument));
    // Scene 5 is unknown and skipped; scene 0 is overwritten; the next free id still covers it.
    EXPECT_EQ(std::vector<int>{0}, db.Ids(kScenes));
    EXPECT_EQ("again", db.Find(kScenes, 0).GetName());
    EXPECT_EQ(1, db.Table(kScenes).GetNextFreeId());
    // Active records are created; without a saved object they are then dropped by the link setup.
    EXPECT_EQ(0, db.GetObjectCount(kActiveTexts));
}

} // namespace
