/*
 * Exercises the SQL export of a database and the TSQLWriter and TSQLQuery pair used to read it
 * back. Each test fills a TTestDatabase or a document database and exports it with ExportSQL into
 * a file in a temporary folder. It then opens that file with a fresh TSQLWriter and queries it
 * through that writer's connection. Query returns every column of every row as one flat list of
 * strings, so a result index counts columns across rows. Progress is checked through a handler
 * whose events are recorded only when Deliver processes them after the export returns.
 */
#include "data/model/TSQLWriter.h"

#include "data/model/TSQLQuery.h"
#include "data/model/TProgressEvent.h"
#include "data/game/OlderGameWriter.h"
#include "ScopedLogCapture.h"
#include "ScopedTempDir.h"
#include "data/model/TestDatabase.h"
#include "data/model/DocumentTestDatabase.h"

#include <gtest/gtest.h>
#include <wx/dir.h>

#include <sys/stat.h>

#include <functional>

using namespace testdb;

namespace {

// Records the progress events it is given once it processes its pending events.
class TProgressEvents : public wxEvtHandler
{
public:
    // One recorded progress event: its text, the table id it carries and its formatted flag.
    struct TEntry
    {
        wxString text;
        int tableId;
        bool formatted;
    };

    // Each handled progress event is appended, so fEvents keeps the order in which the events were
    // processed.
    TProgressEvents() { Bind(BRQ_EVT_PROGRESS, [this](TProgressEvent& event) {
        fEvents.push_back({event.GetText(), event.GetTableId(), event.IsFormatted()});
    }); }
    // Processes queued events until none remain. The pointer to the pending list is checked first,
    // because it can be null when nothing was queued.
    void Deliver()
    {
        while (m_pendingEvents && !m_pendingEvents->IsEmpty())
            ProcessPendingEvents();
    }

    // Handled events, compared by index against an expected table in the progress test.
    std::vector<TEntry> fEvents;
};

// Members are built in declaration order, so the temporary folder exists before path names
// export.db inside it. They are destroyed in reverse, so the folder goes last.
struct SQLExportTest : ::testing::Test
{
    ScopedTempDir folder;
    TTestDatabase db;
    wxFileName path{folder.File("export.db")};
};

} // namespace

TEST_F(SQLExportTest, ExportsObjectsWithTheirNamesAsStored)
{
    db.Game().SetName("game");
    // The apostrophe in the room's name, and the percent signs and quotes in the item's name, must
    // come back exactly as set.
    TBrelloquinObject room = db.NewRoom("the cook's hat");
    db.NewItem(room, kRoomItems, "100% 'quoted' %s");
    // Created with no parent and no field, so it is not exported, as the row count below expects.
    TBrelloquinObject loose;
    db.CreateObject(loose, kItems, TBrelloquinObject(), -1);
    ASSERT_TRUE(db.ExportSQL(path, nullptr));

    TSQLWriter reader;
    ScopedLogCapture log; // opening again tries to create the tables and logs that they exist
    ASSERT_TRUE(reader.Open(path));
    TSQLQuery query(reader.GetConnection());
    // Three rows of three columns come back flattened. Indexes 0 to 2 are the game object (table
    // -1, object 1, "game"), index 5 is the room's name and index 8 is the owned item's name.
    const auto& rows = query.Query("SELECT tableid, objid, name FROM object ORDER BY tableid, objid");
    ASSERT_EQ(9u, rows.size()) << "game object, room and owned item; the loose item has no parent";
    EXPECT_EQ(-1, query.GetResultInt(0));
    EXPECT_EQ(1, query.GetResultInt(1));
    EXPECT_EQ("game", query.GetResultString(2));
    EXPECT_EQ("the cook's hat", query.GetResultString(5));
    EXPECT_EQ("100% 'quoted' %s", query.GetResultString(8));
    query.Query("SELECT currentversion FROM version");
    // 121 is the version TTestDatabase hands to TBrelloquin.
    EXPECT_EQ(121, query.GetResultInt(0));
}

TEST_F(SQLExportTest, WritesFieldValuesIntoTheListTables)
{
    TBrelloquinObject room = db.NewRoom();
    room.SetFloat(kRoomFloat, 2.5f, false);
    room.SetPoints(kRoomPoints, {{1, 2}, {3, 4}}, false);
    room.SetRect(kRoomRect, wxRect(10, 20, 5, 6), false);
    TBrelloquinObject item = db.NewItem(room, kRoomItems);
    ASSERT_TRUE(db.ExportSQL(path, nullptr));

    ScopedLogCapture log;
    TSQLWriter reader;
    ASSERT_TRUE(reader.Open(path));
    TSQLQuery query(reader.GetConnection());
    query.Query(wxString::Format("SELECT floatValue FROM floatlist WHERE attrid=%d", int(kRoomFloat)));
    EXPECT_EQ(2.5f, query.GetResultFloat(0));
    query.Query(wxString::Format("SELECT xValue, yValue FROM pointlist WHERE attrid=%d ORDER BY sort", int(kRoomPoints)));
    // Two points give two rows ordered by sort. Index 2 starts the second row, so the point read
    // there is (3, 4).
    EXPECT_EQ(wxPoint(3, 4), query.GetResultPoint(2));
    query.Query(wxString::Format(
        "SELECT leftValue, topValue, rightValue, bottomValue FROM rectlist WHERE attrid=%d", int(kRoomRect)));
    // The four stored rect columns read back as the same wxRect that was set.
    EXPECT_EQ(wxRect(10, 20, 5, 6), query.GetResultRect(0));
    query.Query(wxString::Format(
        "SELECT referencedtableid, referencedobjid, parentlink FROM linklist WHERE attrid=%d", int(kRoomItems)));
    // The owned item's row names its table and id, and parentlink is true because the item was
    // created through kRoomItems.
    EXPECT_EQ(kItems, query.GetResultInt(0));
    EXPECT_EQ(item.GetId().fObjectId, query.GetResultInt(1));
    EXPECT_TRUE(query.GetResultBool(2));
}

// A link read with a table but no object (object id -1) is exported with that table, as an entry
// of a link list as in a link field of its own.
TEST(SQLExport, AnEmptyLinkKeepsItsTableInAListAsInAField)
{
    ScopedTempDir folder;
    std::string text;
    {
        docdb::TDocumentDatabase source;
        source.NewScene("hall");
        text = docdb::WriteDocument(source, TBrelloquin::kGameDocument);
    }
    // A link into table 1 with object -1. It is spliced in twice below: once as a second entry
    // after the owning scene link, and once in place of the game's empty first-scene link.
    const std::string empty = "parentLink=\"F\" id=\"-1\" tableId=\"1\"";
    const std::string owning = "<Link parentLink=\"T\" id=\"0\" tableId=\"0\"/>";
    const std::string firstScene = "<GameFirstScene parentLink=\"F\" id=\"-1\" tableId=\"-1\"/>";
    // Both strings must appear exactly as written, or the splicing would silently do nothing, so
    // the asserts stop the test first.
    ASSERT_NE(std::string::npos, text.find(owning));
    text.replace(text.find(owning), owning.size(), owning + "<Link " + empty + "/>");
    ASSERT_NE(std::string::npos, text.find(firstScene));
    text.replace(text.find(firstScene), firstScene.size(), "<GameFirstScene " + empty + "/>");
    docdb::TDocumentDatabase db;
    ASSERT_TRUE(docdb::ReadDocument(db, text, TBrelloquin::kGameDocument));
    const wxFileName path(folder.File("export.db"));
    ASSERT_TRUE(db.ExportSQL(path, nullptr));

    ScopedLogCapture log;
    TSQLWriter reader;
    ASSERT_TRUE(reader.Open(path));
    TSQLQuery query(reader.GetConnection());
    // Each case is one linklist row of the game object (tableid -1), picked by field and position.
    // The document's table 1 is expected back as docdb::kObjects, with the object id -1 kept.
    struct Case { int fieldId, sort, tableId, objectId; bool parentLink; };
    const Case cases[] = {
        {XN_GameSceneLinks, 0, docdb::kScenes, 0, true},
        {XN_GameSceneLinks, 1, docdb::kObjects, -1, false},
        {XN_GameFirstScene, 0, docdb::kObjects, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "field " << c.fieldId << " entry " << c.sort);
        query.Query(wxString::Format("SELECT referencedtableid, referencedobjid, parentlink FROM linklist "
                                     "WHERE tableid=-1 AND attrid=%d AND sort=%d",
                                     c.fieldId, c.sort));
        EXPECT_EQ(c.tableId, query.GetResultInt(0));
        EXPECT_EQ(c.objectId, query.GetResultInt(1));
        EXPECT_EQ(c.parentLink, query.GetResultBool(2));
    }
}

TEST_F(SQLExportTest, FloatsAreStoredWithTheSixDecimalsOfTheRowFormat)
{
    TBrelloquinObject room = db.NewRoom();
    room.SetFloat(kRoomFloat, 0.1f, false);
    room.SetFloats(kRoomFloats, {1.0f / 3.0f, -2.0000004f}, false);
    ASSERT_TRUE(db.ExportSQL(path, nullptr));

    ScopedLogCapture log;
    TSQLWriter reader;
    ASSERT_TRUE(reader.Open(path));
    TSQLQuery query(reader.GetConnection());
    const auto& rows = query.Query(wxString::Format(
        "SELECT floatValue FROM floatlist WHERE attrid IN (%d, %d) ORDER BY attrid, sort", int(kRoomFloat),
        int(kRoomFloats)));
    // One row for the single float and two for the list, in attrid order (kRoomFloat precedes
    // kRoomFloats) and then by sort.
    ASSERT_EQ(3u, rows.size());
    // Rows are the stored strings. 0.1 stays "0.1", one third keeps six decimals as "0.333333",
    // and -2.0000004 rounds at the sixth decimal to -2.000000, which is stored as "-2.0".
    EXPECT_EQ("0.1", rows[0]);
    EXPECT_EQ("0.333333", rows[1]);
    EXPECT_EQ("-2.0", rows[2]);
}

TEST_F(SQLExportTest, PostsTheProgressOfASave)
{
    db.NewRoom();
    TProgressEvents handler;
    ASSERT_TRUE(db.ExportSQL(path, &handler));
    // Nothing reaches fEvents until here.
    handler.Deliver();
    // One unformatted event with table -2 opens the save. It is followed by one formatted event
    // per table in registration order: the game (-1), rooms, items and saves.
    const TProgressEvents::TEntry expected[] = {
        {"ProgressSave", -2, false},      {"ProgressSave%s", -1, true},    {"ProgressSave%s", kRooms, true},
        {"ProgressSave%s", kItems, true}, {"ProgressSave%s", kSaves, true},
    };
    ASSERT_EQ(std::size(expected), handler.fEvents.size());
    for (size_t i = 0; i < handler.fEvents.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].text, handler.fEvents[i].text);
        EXPECT_EQ(expected[i].tableId, handler.fEvents[i].tableId);
        EXPECT_EQ(expected[i].formatted, handler.fEvents[i].formatted);
    }
}

TEST(SQLExport, AnOlderGameIsExportedWithTheCurrentSchemaAndItsOlderValuesFreed)
{
    ScopedTempDir folder;
    // A game created at version 99. An object chain of character, outfit and animation is built
    // under it.
    gametest::TOlderGame older(99);
    gametest::TGameTestDatabase& game = older.Db();
    TBrelloquinObject hero = game.Create(eCharacters, game.Game(), XN_GameCharacterLinks, "hero");
    TBrelloquinObject outfit = game.Create(eOutfits, hero, XN_CharacterOutfits, "outfit");
    TBrelloquinObject animation = game.Create(eAnimations, outfit, XN_OutfitWalkAnimations, "walk");
    TSprite standing;
    standing.SetPath(wxFileName("pictures/characters/hero/standing-left.png"));
    // The sprite carries both a path and a long name before it is stored on the animation.
    standing.SetName("a standing sprite with a name that does not fit in place");
    ASSERT_TRUE(animation.SetSprite(XN_AnimationStandingSprite, standing, false));

    ASSERT_TRUE(game.ExportSQL(wxFileName(folder.File("older.db")), nullptr));
    // After the export, the game table class is registered for the current version only, low and
    // high alike.
    EXPECT_EQ(TBrelloquinGame::kCurrentVersion, game.GetGameTableClass()->GetVersionLow());
    EXPECT_EQ(TBrelloquinGame::kCurrentVersion, game.GetGameTableClass()->GetVersionHigh());
}

TEST_F(SQLExportTest, ResultGettersOutsideTheRow)
{
    TSQLWriter writer;
    ASSERT_TRUE(writer.Open(path));
    TSQLQuery query(writer.GetConnection());
    // One row of three columns: the text '1', the text 'true' and a NULL.
    query.Query("SELECT '1', 'true', NULL");
    EXPECT_TRUE(query.GetResultBool(0));
    // Only "1" reads as true; the text "true" reads as false.
    EXPECT_FALSE(query.GetResultBool(1));
    EXPECT_EQ("%NULL%", query.GetResultString(2));
    // Index 9 lies past the three columns, so the int and float getters fall back to -1.
    EXPECT_EQ(-1, query.GetResultInt(9));
    EXPECT_EQ(-1.0f, query.GetResultFloat(9));
    // Reading from the NULL column onward gives (0, 0). The row has only three columns, and the
    // rect read from column 0 comes back empty.
    EXPECT_EQ(wxPoint(0, 0), query.GetResultPoint(2));
    EXPECT_EQ(wxRect(), query.GetResultRect(0));
}

TEST_F(SQLExportTest, FailuresAreLogged)
{
    ScopedLogCapture log;
    TSQLWriter writer;
    // The folder missing/dir is never created, so opening fails and the failure is logged.
    EXPECT_FALSE(writer.Open(wxFileName(folder.File("missing/dir/x.db"))));
    EXPECT_TRUE(log.Contains("Can't open database:"));
    ASSERT_TRUE(writer.Open(path));
    log.Clear();
    // A bad statement returns false, logs the statement text as a warning and logs the SQL error
    // as an error.
    EXPECT_FALSE(writer.ExecuteSQL("NOT SQL"));
    EXPECT_TRUE(log.Contains("ExecuteSQL: NOT SQL", wxLOG_Warning));
    EXPECT_TRUE(log.Contains("SQL error:", wxLOG_Error));
    TSQLQuery query(writer.GetConnection());
    // A failing query returns an empty result.
    EXPECT_TRUE(query.Query("SELECT nothing FROM nowhere").empty());
}

// The export is built beside its target and replaces it whole: nothing of what the file held
// before stays in it, and a target that may not be written is left byte for byte as it was.
TEST(SQLExport, ReplacesTheTargetWholeOrLeavesItAsItWas)
{
    // Each case prepares what export.db holds before the export and says whether the export must
    // succeed.
    struct TargetCase { const char* what; std::function<void(const ScopedTempDir&)> prepare; bool ok; };
    const TargetCase cases[] = {
        {"a text file", [](const ScopedTempDir& folder) { folder.Write("export.db", "not a database\n"); }, true},
        {"an older export of another game",
         [](const ScopedTempDir& folder) {
             TTestDatabase other;
             other.NewRoom("other room");
             other.NewRoom("second other room");
             ASSERT_TRUE(other.ExportSQL(wxFileName(folder.File("export.db")), nullptr));
         },
         true},
        {"a read-only file",
         [](const ScopedTempDir& folder) {
             // Mode 0444 makes the old file read-only for the export that follows.
             chmod(folder.Write("export.db", "old bytes").fn_str(), 0444);
         },
         false},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedTempDir folder;
        const wxString target = folder.File("export.db");
        c.prepare(folder);
        // The old bytes, compared against the file after a refused export.
        const std::vector<uint8_t> before = ScopedTempDir::Read(target);
        TTestDatabase db;
        db.Game().SetName("game");
        db.NewRoom("this room");
        ScopedLogCapture log;
        EXPECT_EQ(c.ok, db.ExportSQL(wxFileName(target), nullptr));
        wxArrayString files;
        // Exactly one file, hidden files included, must remain after the export: the target
        // itself, with nothing left beside it.
        EXPECT_EQ(1u, wxDir::GetAllFiles(folder.Path(), &files, "", wxDIR_FILES | wxDIR_HIDDEN));
        if (!c.ok) {
            EXPECT_EQ(before, ScopedTempDir::Read(target));
            EXPECT_TRUE(log.Contains("is read-only; it was left unchanged", wxLOG_Error));
            continue;
        }
        EXPECT_FALSE(log.HasErrors());
        TSQLWriter reader;
        ASSERT_TRUE(reader.Open(wxFileName(target)));
        TSQLQuery query(reader.GetConnection());
        const auto& names = query.Query("SELECT name FROM object ORDER BY tableid, objid");
        // Only the new game object and this room appear. Neither the text nor the two rooms of the
        // other export survive.
        ASSERT_EQ(2u, names.size());
        EXPECT_EQ("game", query.GetResultString(0));
        EXPECT_EQ("this room", query.GetResultString(1));
    }
}

TEST_F(SQLExportTest, AFailedStatementFailsTheWriter)
{
    TSQLWriter writer;
    ASSERT_TRUE(writer.Open(path));
    // The first insert creates the row for table 0, object 1.
    writer.InsertObject(0, 1, "first");
    EXPECT_FALSE(writer.HasFailed());
    ScopedLogCapture log;
    // Inserting table 0, object 1 again fails, and HasFailed then reports true.
    writer.InsertObject(0, 1, "the same key again");
    EXPECT_TRUE(writer.HasFailed());
    EXPECT_TRUE(log.Contains("SQL error:", wxLOG_Error));
}
