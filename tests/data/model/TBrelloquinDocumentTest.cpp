// Tests of whole database documents: game and savegame round trips, refused documents, older
// versions and the schema, the preliminary read, progress reports and repaired ownership.
#include "data/model/DocumentTestDatabase.h"

#include "ScopedLogCapture.h"
#include "ScopedTempDir.h"

#include "data/files/TComposedFileRegistry.h"
#include "data/model/TDataGroup.h"

#include <gtest/gtest.h>

namespace {

using namespace docdb;

// Two scenes owned by the game, objects owned by the first one, links of every kind, one value
// of every type, a loading screen, an active text and a scene nobody owns.
void Populate(TDocumentDatabase& db)
{
    // Populate gives the game a description holding the characters <, & and ", which the XML
    // writer has to escape; GameDocumentReadsBackEqual checks that the read returns the text
    // unchanged.
    TBrelloquinObject game = db.Game();
    game.SetString(XN_GameDescription, "A <test> & \"game\"", false);
    game.SetInt(XN_GameHoldTime, 400, false);

    // The scenes get ids in creation order: hall is 0 and cellar is 1. The tests look them up by
    // these ids, and the first-scene link is checked against scene 1.
    TBrelloquinObject hall = db.NewScene("Hall");
    TBrelloquinObject cellar = db.NewScene("Cellar");
    game.SetLink(XN_GameFirstScene, cellar, false);
    TBrelloquinObject loading;
    // The loading record is created in the Loadings table with the game as its owner through
    // XN_GameLoading. The preliminary-load tests read its music value 7 back before any other
    // table is read.
    db.CreateObject(loading, kLoadings, game, XN_GameLoading);
    loading.SetInt(XN_LoadingMusic, 7, false);

    hall.SetBool(XN_SceneIsMenu, true, false);
    hall.SetInt(XN_SceneMusicVolume, 80, false);
    hall.SetString(XN_SceneName, wxString::FromUTF8("Halle \xC3\xBC"), false);
    hall.SetPath(XN_SceneKey, wxFileName("pictures/hall.png"), false);
    hall.SetFloat(XN_SceneBrightness, 0.75f, false);
    hall.SetRects(XN_SceneSavegameAreas, {wxRect(1, 2, 3, 4), wxRect(5, 6, 7, 8)}, false);
    TSprite sprite;
    sprite.SetPath(wxFileName("pictures/light.png"));
    sprite.SetName("light");
    sprite.SetTransparency(1, 255);
    hall.SetSprites(XN_SceneLightMap, {sprite}, false);
    // The point list holds (-10000, -10000) as its third entry. The round trip checks that all
    // four points come back and that this one stays at index 2, so no value in the list is dropped
    // or merged.
    hall.SetPoints(XN_SceneBorderPoints, {wxPoint(0, 0), wxPoint(10, 0), wxPoint(-10000, -10000), wxPoint(3, 4)},
                   false);
    hall.SetStrings(XN_SceneActions, {"open", "close"}, false);
    hall.SetInts(XN_SceneValues, {1, -2, 3}, false);
    hall.SetPaths(XN_SceneSavegameFont, {wxFileName("fonts/a.fnt")}, false);
    hall.SetFloats(XN_SceneScrollableArea, {0.5f, -1.25f}, false);
    hall.SetPoint(XN_SceneSavegameScrollStep, wxPoint(12, 13), false);
    hall.SetRect(XN_SceneBorders, wxRect(0, 0, 640, 480), false);
    hall.SetSprite(XN_SceneSprite, sprite, false);

    // Door and lamp are the first two objects, so they get ids 0 and 1 in the Objects table, and
    // both record hall as their owner.
    TBrelloquinObject door = db.NewObject(hall, "Door");
    TBrelloquinObject lamp = db.NewObject(hall, "Lamp");
    door.SetPoint(XN_ObjectPosition, wxPoint(100, 200), false);
    door.SetInt(XN_ObjectVisibility, 1, false);
    // The links go both ways: door's condition points at lamp, and lamp's texts list points at
    // door. Lamp's condition holds the "any" link, which must survive the round trip as IsAny
    // rather than as an empty link.
    door.SetLink(XN_ObjectCondition, lamp, false);
    lamp.SetLinkAny(XN_ObjectCondition, false);
    lamp.SetLink(XN_ObjectTexts, door, false);
    hall.SetLink(XN_SceneCharacter, door, false);
    game.SetLink(XN_GameInterfaces, lamp, false);

    // The stray scene has an empty owner and field -1, so nothing owns it. The game document
    // leaves it out, but its id 2 still uses up a slot, so the written Scenes table carries newId
    // 3. The savegame keeps it.
    TBrelloquinObject stray;
    db.CreateObject(stray, kScenes, TBrelloquinObject(), -1);
    stray.SetName("Stray");

    TBrelloquinObject active;
    // The active text is a savegame-only record linked to door. The current-scene link is likewise
    // savegame data, so neither shows up in a written game document.
    db.CreateSaveGameObject(active, kActiveTexts, door);
    db.Game().SetLink(XN_GameCurrentScene, hall, false);
}

TEST(DatabaseDocument, GameDocumentReadsBackEqual)
{
    TDocumentDatabase source;
    Populate(source);
    // Each round-trip test starts from the populated source, writes it as a game document, and
    // reads that text into a fresh database.
    const std::string written = WriteDocument(source, TBrelloquin::kGameDocument);

    TDocumentDatabase copy;
    int version = -1;
    ASSERT_TRUE(ReadDocument(copy, written, TBrelloquin::kGameDocument, &version));
    EXPECT_EQ(kCurrentVersion, version);
    // A clean document must read without any counted problem. Unresolved links, a bad game id and
    // repaired ownership each add to this count in the later tests.
    EXPECT_EQ(0, copy.GetReadProblemCount());
    const TBrelloquinObject hall = copy.Find(kScenes, 0);
    const std::string rewritten = WriteDocument(copy, TBrelloquin::kGameDocument);
    const std::string relativeFont = "path=\"fonts/a.fnt\"";
    const size_t font = written.find(relativeFont);
    ASSERT_NE(std::string::npos, font);
    // Once read, the font path is absolute, so the rewritten text holds a longer path value. The
    // rewritten document therefore has to be searched for the file part alone.
    const size_t rewrittenFont = rewritten.find("fonts/a.fnt\"");
    ASSERT_NE(std::string::npos, rewrittenFont);
    // The texts before the font attribute must match exactly. After it, the comparison skips the
    // 18 characters of path="fonts/a.fnt" in the written text and the 12 characters of
    // fonts/a.fnt" in the rewritten text, so only the path value itself may differ.
    EXPECT_EQ(written.substr(0, font), rewritten.substr(0, font));
    EXPECT_EQ(written.substr(font + relativeFont.size()), rewritten.substr(rewrittenFont + 12));

    EXPECT_EQ(wxString::FromUTF8("Halle \xC3\xBC"), hall.GetString(XN_SceneName));
    EXPECT_EQ(0.75f, hall.GetFloat(XN_SceneBrightness));
    EXPECT_EQ(wxRect(0, 0, 640, 480), hall.GetRect(XN_SceneBorders));
    // A relative path of a path list is taken as relative to the document's folder.
    TPathList paths;
    hall.GetPaths(XN_SceneSavegameFont, paths);
    ASSERT_EQ(1u, paths.size());
    EXPECT_TRUE(paths[0].IsAbsolute());
    EXPECT_TRUE(paths[0].GetFullPath().EndsWith("/fonts/a.fnt"));
    TPointList points;
    hall.GetPoints(XN_SceneBorderPoints, points);
    EXPECT_EQ(4u, points.size());
    EXPECT_EQ(wxPoint(-10000, -10000), points[2]);
    // The sprite was given a transparency colour of 255 through SetTransparency(1, 255), and that
    // colour has to survive the trip through the document.
    EXPECT_EQ(255, hall.GetSprite(XN_SceneSprite).GetTransparencyColor());
    EXPECT_EQ("A <test> & \"game\"", copy.Game().GetString(XN_GameDescription));

    // Links are resolved into the new database, owners recorded.
    const TBrelloquinObject door = copy.Find(kObjects, 0);
    const TBrelloquinObject lamp = copy.Find(kObjects, 1);
    EXPECT_EQ(door, hall.GetLink(XN_SceneCharacter));
    EXPECT_EQ(lamp, door.GetLink(XN_ObjectCondition));
    EXPECT_TRUE(lamp.GetLink(XN_ObjectCondition).IsAny());
    TBrelloquinObject parent;
    door.GetParent(parent);
    EXPECT_EQ(hall, parent);
    EXPECT_EQ(XN_SceneObjects, door.GetParentFieldId());
    EXPECT_EQ(copy.Find(kScenes, 1), copy.Game().GetLink(XN_GameFirstScene));
    // The resolved object ids carry the reading database's instance, not the source's, so the
    // objects belong to the copy.
    EXPECT_EQ(copy.GetInstance(), door.GetId().fDatabaseInstance);
}

TEST(DatabaseDocument, GameDocumentLeavesOutOwnerlessObjectsAndSavegameData)
{
    TDocumentDatabase source;
    Populate(source);
    const std::string written = WriteDocument(source, TBrelloquin::kGameDocument);
    EXPECT_EQ(std::string::npos, written.find("Stray"));
    EXPECT_EQ(std::string::npos, written.find("TextsSave"));
    EXPECT_EQ(std::string::npos, written.find("GameCurrentScene"));
    // The newId attribute records the next free id, counting the stray scene's id 2 even though
    // its element is left out. Reading it back therefore resumes ids at 3 rather than reusing 2.
    EXPECT_NE(std::string::npos, written.find("<Scenes newId=\"3\" tableId=\"0\">"));

    TDocumentDatabase copy;
    ASSERT_TRUE(ReadDocument(copy, written, TBrelloquin::kGameDocument));
    EXPECT_EQ((std::vector<int>{0, 1}), copy.Ids(kScenes));
    EXPECT_EQ(3, copy.Table(kScenes).GetNextFreeId());
    EXPECT_EQ(0, copy.GetObjectCount(kActiveTexts));
}

TEST(DatabaseDocument, SavegameRestoresActiveTablesAndOverwritesObjectsById)
{
    TDocumentDatabase game;
    Populate(game);
    const std::string gameDocument = WriteDocument(game, TBrelloquin::kGameDocument);

    // The running game changes savegame fields and has an active record.
    game.Find(kScenes, 0).SetInt(XN_SceneMusicVolume, 33, false);
    game.Find(kObjects, 0).SetInt(XN_ObjectVisibility, 0, false);
    const std::string saved = WriteDocument(game, TBrelloquin::kSaveGameDocument);
    EXPECT_NE(std::string::npos, saved.find("<SaveGame version=\"121\">"));
    // Scene names are not savegame fields. The player's scene keeps the UTF-8 name it read from
    // the game document, which is checked after the savegame read.
    EXPECT_EQ(std::string::npos, saved.find("SceneName"));
    EXPECT_NE(std::string::npos, saved.find("Stray"));

    TDocumentDatabase player;
    ASSERT_TRUE(ReadDocument(player, gameDocument, TBrelloquin::kGameDocument));
    EXPECT_EQ(80, player.Find(kScenes, 0).GetInt(XN_SceneMusicVolume));
    int version = -1;
    {
        ScopedLogCapture log;
        ASSERT_TRUE(ReadDocument(player, saved, TBrelloquin::kSaveGameDocument, &version));
        // The savegame includes the stray scene 2, which the player's game does not have. The read
        // skips that element and logs a warning that counts 1 missing object instead of failing.
        EXPECT_TRUE(log.Contains("The savegame names 1 objects that do not exist in this game", wxLOG_Warning));
    }
    EXPECT_EQ(kCurrentVersion, version);
    EXPECT_EQ(33, player.Find(kScenes, 0).GetInt(XN_SceneMusicVolume));
    EXPECT_EQ(0, player.Find(kObjects, 0).GetInt(XN_ObjectVisibility));
    EXPECT_EQ(wxString::FromUTF8("Halle \xC3\xBC"), player.Find(kScenes, 0).GetString(XN_SceneName));
    // The element of a scene the game does not have is skipped in a table that is not savegame-only.
    EXPECT_EQ(2, player.GetObjectCount(kScenes));
    ASSERT_EQ(1, player.GetObjectCount(kActiveTexts));
    TObjectList active;
    player.GetObjects(kActiveTexts, active, false);
    // The active record's link is resolved against the player's own objects, so it points at the
    // player's door with id 0, not at the source database.
    EXPECT_EQ(player.Find(kObjects, 0), active.At(0)->GetLink(XN_TextSavedObject));
    EXPECT_EQ(player.Find(kScenes, 0), player.Game().GetLink(XN_GameCurrentScene));

    // Read again, the savegame replaces the active records instead of adding to them.
    ScopedLogCapture log;
    // Reading the same savegame a second time leaves exactly one active record. The read clears
    // the runtime table before filling it, rather than appending to it.
    ASSERT_TRUE(ReadDocument(player, saved, TBrelloquin::kSaveGameDocument));
    EXPECT_EQ(1, player.GetObjectCount(kActiveTexts));
}

TEST(DatabaseDocument, SavegameReadKeepsTheNameIndexRight)
{
    TDocumentDatabase db;
    TBrelloquinObject b = db.NewScene("b"), c = db.NewScene("c");
    TBrelloquinObject found;
    // The name lookup is made before the savegame is written, so the index already exists. The
    // savegame read then has to update an index that is already built, rather than build one from
    // scratch.
    ASSERT_TRUE(db.FindObjectByName("c", kScenes, found)) << "builds the name index";
    const std::string saved = WriteDocument(db, TBrelloquin::kSaveGameDocument);
    // The rename comes after the savegame is written. The read must bring back "b" for this object
    // and remove "d" from the index, or a lookup of "d" would still find it.
    b.SetName("d");

    ASSERT_TRUE(ReadDocument(db, saved, TBrelloquin::kSaveGameDocument));
    ASSERT_EQ("b", b.GetName()) << "the savegame brings the old name back";
    EXPECT_TRUE(db.FindObjectByName("b", kScenes, found));
    EXPECT_EQ(b, found);
    EXPECT_TRUE(db.FindObjectByName("c", kScenes, found));
    EXPECT_EQ(c, found);
    EXPECT_FALSE(db.FindObjectByName("d", kScenes, found));

    // After the delete, the index must drop "b" and keep "c" pointing at the other scene.
    ASSERT_TRUE(db.DeleteObject(b));
    EXPECT_FALSE(db.FindObjectByName("b", kScenes, found));
    EXPECT_TRUE(db.FindObjectByName("c", kScenes, found));
    EXPECT_EQ(c, found);
}

TEST(DatabaseDocument, SavegameDropsActiveRecordsWhoseObjectIsGone)
{
    TDocumentDatabase game;
    Populate(game);
    const std::string gameDocument = WriteDocument(game, TBrelloquin::kGameDocument);
    TBrelloquinObject record;
    // This second active record points at the stray scene 2, which the game document leaves out.
    // In the player's database it can't be resolved, so the savegame read discards it and keeps
    // only the record for the door.
    game.CreateSaveGameObject(record, kActiveTexts, game.Find(kScenes, 2));
    const std::string saved = WriteDocument(game, TBrelloquin::kSaveGameDocument);

    TDocumentDatabase player;
    ASSERT_TRUE(ReadDocument(player, gameDocument, TBrelloquin::kGameDocument));
    ScopedLogCapture log;
    ASSERT_TRUE(ReadDocument(player, saved, TBrelloquin::kSaveGameDocument));
    // The stray scene 2 is not in the game document, so its record goes.
    EXPECT_EQ(1, player.GetObjectCount(kActiveTexts));
    EXPECT_TRUE(log.Contains("can't find object 2 in table Scenes"));
}

// One refused-document case: a label for the trace, the read mode, the document text, and a
// fragment the error log must contain.
struct RefusedCase
{
    const char* what;
    int mode;
    std::string document;
    const char* message;
};

TEST(DatabaseDocument, RefusesDocumentsItCannotRead)
{
    const RefusedCase cases[] = {
        {"savegame root in game mode", TBrelloquin::kGameDocument,
         "<SaveGame version=\"121\"><Game/></SaveGame>", "not a game document"},
        {"game root in savegame mode", TBrelloquin::kSaveGameDocument, GameDocument(""),
         "not a savegame document"},
        {"newer game", TBrelloquin::kGameDocument, GameDocument("", 122), "data version 122"},
        {"too old game", TBrelloquin::kGameDocument, GameDocument("", 98), "data version 98"},
        {"game without version", TBrelloquin::kGameDocument,
         "<BrelloquinAdventure><Game/></BrelloquinAdventure>", "data version -1"},
        {"newer savegame", TBrelloquin::kSaveGameDocument, "<SaveGame version=\"200\"><Game/></SaveGame>",
         "data version 200"},
        {"no game object", TBrelloquin::kGameDocument, "<BrelloquinAdventure version=\"121\"/>",
         "holds no game object"},
        {"no game element first", TBrelloquin::kGameDocument,
         "<BrelloquinAdventure version=\"121\"><Scenes newId=\"0\" tableId=\"0\"/></BrelloquinAdventure>",
         "Problem reading the game object"},
        {"missing table", TBrelloquin::kGameDocument, GameDocument("<Objects newId=\"0\" tableId=\"1\"/>"),
         "Problem reading from table 0 Scenes"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        TDocumentDatabase db;
        ScopedLogCapture log;
        // Every case must make the read fail and log an error. The registration check that follows
        // makes sure that no rejected version, such as 98, was ever registered as a schema.
        EXPECT_FALSE(ReadDocument(db, c.document, c.mode));
        EXPECT_TRUE(log.Contains(c.message, wxLOG_Error));
        // A refused version never reaches the schema.
        for (const auto& registration : Registrations())
            EXPECT_TRUE(registration.first >= TBrelloquin::kOldestGameVersion);
    }
}

TEST(DatabaseDocument, TablesOutsideTheDocumentsVersionHaveNoElement)
{
    const std::string withoutLoadings =
        "<Scenes newId=\"0\" tableId=\"0\"/><Objects newId=\"0\" tableId=\"1\"/>";
    {
        TDocumentDatabase db;
        // The Loadings table only exists from kFirstLoadingVersion on. A document one version
        // older may omit its element and still read.
        EXPECT_TRUE(ReadDocument(db, GameDocument(withoutLoadings, kFirstLoadingVersion - 1),
                                 TBrelloquin::kGameDocument));
    }
    {
        TDocumentDatabase db;
        ScopedLogCapture log;
        // From kFirstLoadingVersion on, the Loadings element is required. Without it the read
        // fails and names table 3.
        EXPECT_FALSE(ReadDocument(db, GameDocument(withoutLoadings, kFirstLoadingVersion), TBrelloquin::kGameDocument));
        EXPECT_TRUE(log.Contains("Problem reading from table 3 Loadings", wxLOG_Error));
    }
}

TEST(DatabaseDocument, TheGameObjectKeepsAValidId)
{
    TDocumentDatabase db;
    ScopedLogCapture log;
    std::string document = GameDocument("<Scenes newId=\"0\" tableId=\"0\"/><Objects newId=\"0\" tableId=\"1\"/>"
                                        "<Loadings newId=\"0\" tableId=\"3\"/>");
    // This replaces the game element's id 1 with -4. The search is case-sensitive, so the
    // tableId="1" and newId attributes can't match, and 6 is the length of id="1".
    document.replace(document.find("id=\"1\""), 6, "id=\"-4\"");
    ASSERT_TRUE(ReadDocument(db, document, TBrelloquin::kGameDocument));
    EXPECT_FALSE(db.Game().IsEmpty());
    EXPECT_EQ(1, db.Game().GetId().fObjectId);
    EXPECT_TRUE(log.Contains("the game object has the invalid id -4", wxLOG_Warning));
    // The read accepts the document, keeps id 1 for the game object, and counts the bad id as
    // exactly one read problem.
    EXPECT_EQ(1, db.GetReadProblemCount());
}

TEST(DatabaseDocument, SavegamesOfOldVersionsAreRead)
{
    TDocumentDatabase db;
    const std::string saved = "<SaveGame version=\"42\"><Game name=\"g\" id=\"1\" order=\"1\"/>"
                              "<Scenes newId=\"0\" tableId=\"0\"/><Objects newId=\"0\" tableId=\"1\"/>"
                              "<TextsSave newId=\"0\" tableId=\"2\"/></SaveGame>";
    int version = -1;
    EXPECT_TRUE(ReadDocument(db, saved, TBrelloquin::kSaveGameDocument, &version));
    EXPECT_EQ(42, version);
    // Even a savegame as old as version 42 reads, and the read registers no schema at all.
    EXPECT_TRUE(Registrations().empty());
}

TEST(DatabaseDocument, OlderGameKeepsItsSchemaForTheUpgradeAndRestoresItOnFailure)
{
    const std::string older = "<BrelloquinAdventure version=\"105\">"
                              "<Game name=\"g\" id=\"1\" order=\"1\" GameHoldTime=\"3\" GameFadeDelay=\"250\"/>"
                              "<Scenes newId=\"0\" tableId=\"0\">"
                              "<Scene name=\"s\" id=\"0\" order=\"0\" SceneContinueMusic=\"T\"/></Scenes>"
                              "<Objects newId=\"0\" tableId=\"1\"/><Loadings newId=\"0\" tableId=\"3\"/>"
                              "</BrelloquinAdventure>";
    {
        TDocumentDatabase db;
        ASSERT_TRUE(ReadDocument(db, older, TBrelloquin::kGameDocument));
        ASSERT_EQ(1u, Registrations().size());
        // Reading a version 105 game registers a single pair that maps 105 to the current version,
        // so the upgrade can see the old layout.
        EXPECT_EQ(std::make_pair(105, kCurrentVersion), Registrations().back());
        // The obsolete values wait in their blocks for the upgrade.
        EXPECT_EQ(250, db.Game().GetInt(XN_GameFadeDelay));
        EXPECT_TRUE(db.Find(kScenes, 0).GetBool(XN_SceneContinueMusic));
        EXPECT_EQ(3, db.Game().GetInt(XN_GameHoldTime));
        db.RestoreCurrentSchema();
        EXPECT_EQ(std::make_pair(kCurrentVersion, kCurrentVersion), Registrations().back());
        EXPECT_EQ(0, db.Game().GetDataGroup()->GetTableClass()->GetObsoleteBlockSize());
    }
    {
        TDocumentDatabase db;
        // The broken text is the older document cut off before the Objects element and then
        // closed. The Scenes table reads, but the tables after it are missing, so the read fails
        // part way.
        const std::string broken = older.substr(0, older.find("<Objects")) + "</BrelloquinAdventure>";
        ScopedLogCapture log;
        EXPECT_FALSE(ReadDocument(db, broken, TBrelloquin::kGameDocument));
        // The failed read leaves two registrations: the older schema it switched to, and then the
        // current schema it restored on failure.
        ASSERT_EQ(2u, Registrations().size());
        EXPECT_EQ(std::make_pair(kCurrentVersion, kCurrentVersion), Registrations().back());
    }
}

TEST(DatabaseDocument, ReadsWithTheSchemaOfTheDocumentWhateverWasRegisteredBefore)
{
    const std::string older = GameDocument("<Scenes newId=\"0\" tableId=\"0\"/><Objects newId=\"0\" tableId=\"1\"/>"
                                           "<Loadings newId=\"0\" tableId=\"3\"/>",
                                           105);
    const std::string current = GameDocument("<Scenes newId=\"0\" tableId=\"0\"/><Objects newId=\"0\" tableId=\"1\"/>"
                                             "<Loadings newId=\"0\" tableId=\"3\"/>");
    const std::string saved = "<SaveGame version=\"121\"><Game name=\"g\" id=\"1\" order=\"1\"/>"
                              "<Scenes newId=\"0\" tableId=\"0\"/><Objects newId=\"0\" tableId=\"1\"/>"
                              "<TextsSave newId=\"0\" tableId=\"2\"/></SaveGame>";
    struct Case { const char* what; const std::string& document; int mode; };
    const Case cases[] = {
        {"current game", current, TBrelloquin::kGameDocument},
        {"savegame", saved, TBrelloquin::kSaveGameDocument},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TDocumentDatabase db;
        // Each case first leaves the older 105 schema registered. The second read has to register
        // its own document's current schema instead of reusing whatever was registered before.
        ASSERT_TRUE(ReadDocument(db, older, TBrelloquin::kGameDocument));
        ASSERT_EQ(std::make_pair(105, kCurrentVersion), Registrations().back());
        ASSERT_TRUE(ReadDocument(db, c.document, c.mode));
        EXPECT_EQ(std::make_pair(kCurrentVersion, kCurrentVersion), Registrations().back());
        EXPECT_EQ(0, GameClass().GetObsoleteBlockSize());
    }
}

TEST(DatabaseDocument, WritingUsesTheCurrentSchemaAndLeavesObsoleteFieldsOut)
{
    TDocumentDatabase db;
    const std::string older = "<BrelloquinAdventure version=\"100\">"
                              "<Game name=\"g\" id=\"1\" order=\"1\" GameFadeDelay=\"250\"/>"
                              "<Scenes newId=\"0\" tableId=\"0\"/><Objects newId=\"0\" tableId=\"1\"/>"
                              "<Loadings newId=\"0\" tableId=\"3\"/></BrelloquinAdventure>";
    ASSERT_TRUE(ReadDocument(db, older, TBrelloquin::kGameDocument));
    const std::string written = WriteDocument(db, TBrelloquin::kGameDocument);
    // A document read at version 100 is written at version 121. The obsolete GameFadeDelay value
    // it read is not written out.
    EXPECT_EQ(std::string::npos, written.find("GameFadeDelay"));
    EXPECT_NE(std::string::npos, written.find("<BrelloquinAdventure version=\"121\">"));
    EXPECT_EQ(std::make_pair(kCurrentVersion, kCurrentVersion), Registrations().back());
}

TEST(DatabaseDocument, PreliminaryLoadReadsThePreloadTablesOnly)
{
    TDocumentDatabase source;
    Populate(source);
    ScopedTempDir folder;
    const wxFileName path(folder.File("game.xml"));
    ASSERT_TRUE(source.SaveFile(path, nullptr));

    TDocumentDatabase db;
    TXMLReader reader;
    int version = -1;
    // Load performs only the preliminary read. It sets the document path and reads the preload
    // tables, here Loadings, while scenes stay unread and links stay as stored ids.
    ASSERT_TRUE(db.Load(path, reader, version));
    EXPECT_EQ(kCurrentVersion, version);
    EXPECT_EQ(path, db.GetDocumentPath());
    EXPECT_EQ(0, db.GetObjectCount(kScenes));
    ASSERT_EQ(1, db.GetObjectCount(kLoadings));
    EXPECT_EQ(7, db.Find(kLoadings, 0).GetInt(XN_LoadingMusic));
    // Links stay as stored ids until the full read.
    EXPECT_TRUE(db.Game().GetLink(XN_GameFirstScene).IsEmpty());
    TBrelloquinObject loading = db.Find(kLoadings, 0);
    TBrelloquinObject parent;
    loading.GetParent(parent);
    // Owners are set up by the link setup too, so after the preliminary read the loading record
    // has no parent yet.
    EXPECT_TRUE(parent.IsEmpty());

    // The full read from the same reader.
    ASSERT_TRUE(db.LoadFromReader(reader, version, TBrelloquin::kGameDocument, false, nullptr, nullptr));
    EXPECT_EQ(2, db.GetObjectCount(kScenes));
    EXPECT_EQ(db.Find(kScenes, 1), db.Game().GetLink(XN_GameFirstScene));
    EXPECT_FALSE(db.IsModified());
}

TEST(DatabaseDocument, LoadsAGameFromAPackedContainerEntry)
{
    TDocumentDatabase source;
    Populate(source);
    TMemoryBuffer document;
    document.AppendText(wxString::FromUTF8(WriteDocument(source, TBrelloquin::kGameDocument)));
    ScopedTempDir folder;
    const wxString containerPath = folder.File("Game.brq");
    TComposedFile container;
    container.Reset(-1, kComposedMain);
    wxString entryPath;
    // The document is stored as a compressed and scrambled entry of a main container written with
    // the key "KEY". The container must be opened through the registry before the entry path can
    // be loaded.
    ASSERT_TRUE(container.AddBuffer(document, wxFileName("Game.xml"), entryPath,
                                    TDataFile::kFlagCompressed | TDataFile::kFlagScrambled));
    ASSERT_TRUE(container.Write(wxFileName(containerPath), "KEY"));
    ASSERT_TRUE(TComposedFileRegistry::OpenMainComposedFile(containerPath, "KEY"));

    TDocumentDatabase db;
    TXMLReader reader;
    int version = -1;
    const bool loaded = db.Load(wxFileName(entryPath), reader, version);
    // The container is closed before the result is asserted. An ASSERT returns from the test, and
    // asserting first would leave the registry open for the tests that follow.
    TComposedFileRegistry::CloseAllComposedFiles();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(7, db.Find(kLoadings, 0).GetInt(XN_LoadingMusic));
    EXPECT_EQ(400, db.Game().GetInt(XN_GameHoldTime));
}

TEST(DatabaseDocument, PreliminaryLoadOfAnOlderGameEndsWithTheCurrentSchema)
{
    ScopedTempDir folder;
    const wxString path = folder.Write("old.xml", GameDocument("<Scenes newId=\"0\" tableId=\"0\"/>"
                                                               "<Objects newId=\"0\" tableId=\"1\"/>"
                                                               "<Loadings newId=\"0\" tableId=\"3\"/>",
                                                               110));
    TDocumentDatabase db;
    TXMLReader reader;
    int version = -1;
    ASSERT_TRUE(db.Load(wxFileName(path), reader, version));
    // The preliminary load of a version 110 document reports version 110, yet it ends with the
    // current schema registered again.
    EXPECT_EQ(110, version);
    EXPECT_EQ(std::make_pair(kCurrentVersion, kCurrentVersion), Registrations().back());
}

TEST(DatabaseDocument, ReportsProgressPerTable)
{
    TDocumentDatabase source;
    Populate(source);
    const std::string written = WriteDocument(source, TBrelloquin::kGameDocument);

    TDocumentDatabase db;
    TProgressRecorder receiver;
    TProgressHandler handler;
    ASSERT_TRUE(ReadDocument(db, written, TBrelloquin::kGameDocument, nullptr, &receiver, &handler));
    // The receiver gets one load-progress message for each of the four tables, with positions 1 to
    // 4 and a count of 4.
    ASSERT_EQ(4u, receiver.fMessages.size());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(kMessageLoadProgress, receiver.fMessages[i].code);
        EXPECT_EQ(i + 1, receiver.fMessages[i].position);
        EXPECT_EQ(4, receiver.fMessages[i].count);
    }
    // Events are queued: the handler sees them when it processes its pending events.
    EXPECT_TRUE(handler.fEvents.empty());
    handler.Deliver();
    // The ten events are five load events (the game object as -1, then tables 0 to 3) followed by
    // five link-setup events for tables 0 to 3, with the game object last.
    ASSERT_EQ(10u, handler.fEvents.size());
    const int tables[] = {-1, 0, 1, 2, 3, 0, 1, 2, 3, -1};
    for (size_t i = 0; i < handler.fEvents.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(i < 5 ? "ProgressLoad%s" : "ProgressSetupLinks%s", handler.fEvents[i].text);
        EXPECT_EQ(tables[i], handler.fEvents[i].tableId);
        EXPECT_TRUE(handler.fEvents[i].formatted);
    }

    ScopedTempDir folder;
    TProgressHandler saving;
    ASSERT_TRUE(db.SaveFile(wxFileName(folder.File("saved.xml")), &saving));
    saving.Deliver();
    // Saving queues six events. Only the first two are checked: an unformatted "ProgressSave",
    // then a formatted one for the game object. The written file must be identical to
    // WriteDocument's output.
    ASSERT_EQ(6u, saving.fEvents.size());
    EXPECT_EQ("ProgressSave", saving.fEvents[0].text);
    EXPECT_FALSE(saving.fEvents[0].formatted);
    EXPECT_EQ("ProgressSave%s", saving.fEvents[1].text);
    EXPECT_EQ(-1, saving.fEvents[1].tableId);
    const std::vector<uint8_t> file = ScopedTempDir::Read(folder.File("saved.xml"));
    EXPECT_EQ(WriteDocument(db, TBrelloquin::kGameDocument), std::string(file.begin(), file.end()));
}

TEST(DatabaseDocument, GameObjectOnlyReadsNoTablesAndSetsUpNoLinks)
{
    TDocumentDatabase source;
    Populate(source);
    const std::string written = WriteDocument(source, TBrelloquin::kGameDocument);
    TDocumentDatabase db;
    TProgressRecorder receiver;
    // The final true asks for the game object alone. No progress is reported, no table is read,
    // and the first-scene link stays empty because links are never set up.
    ASSERT_TRUE(ReadDocument(db, written, TBrelloquin::kGameDocument, nullptr, &receiver, nullptr, true));
    EXPECT_TRUE(receiver.fMessages.empty());
    EXPECT_EQ(400, db.Game().GetInt(XN_GameHoldTime));
    EXPECT_EQ(0, db.GetObjectCount(kScenes));
    EXPECT_TRUE(db.Game().GetLink(XN_GameFirstScene).IsEmpty());
}

TEST(DatabaseDocument, SavesToStringsAndSavegameBuffers)
{
    TDocumentDatabase db;
    Populate(db);
    wxString text;
    ASSERT_TRUE(db.SaveToString(text));
    EXPECT_EQ(wxString::FromUTF8(WriteDocument(db, TBrelloquin::kGameDocument)), text);

    TXMLWriter writer;
    // SaveSaveGame fills the writer's memory buffer, so the savegame is compared byte for byte
    // with the buffer's data.
    ASSERT_TRUE(db.SaveSaveGame(writer, wxFileName()));
    const TMemoryBuffer& buffer = writer.GetBuffer();
    EXPECT_EQ(WriteDocument(db, TBrelloquin::kSaveGameDocument),
              std::string(reinterpret_cast<const char*>(buffer.GetData()), static_cast<size_t>(buffer.GetLength())));

    // With fAllowSave false, SaveToString fails and clears the text it was given, and SaveFile
    // fails without creating the file.
    db.fAllowSave = false;
    EXPECT_FALSE(db.SaveToString(text));
    EXPECT_TRUE(text.empty());
    ScopedTempDir folder;
    EXPECT_FALSE(db.SaveFile(wxFileName(folder.File("refused.xml")), nullptr));
    EXPECT_FALSE(wxFileName::FileExists(folder.File("refused.xml")));
}

TEST(DatabaseDocument, LoadSaveGameReadsFiles)
{
    TDocumentDatabase game;
    Populate(game);
    ScopedTempDir folder;
    const wxFileName gamePath(folder.File("game.xml"));
    ASSERT_TRUE(game.SaveFile(gamePath, nullptr));
    game.Find(kScenes, 0).SetInt(XN_SceneMusicVolume, 12, false);
    TXMLWriter writer;
    // The savegame is taken after the volume change to 12, so only the savegame read brings 12
    // into the player. The game document still says 80.
    ASSERT_TRUE(game.SaveSaveGame(writer, wxFileName()));
    const TMemoryBuffer& buffer = writer.GetBuffer();
    const wxString savePath = folder.Write(
        "save.xml", std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + buffer.GetLength()));

    TDocumentDatabase player;
    int version = -1;
    ASSERT_TRUE(player.LoadSaveGame(gamePath, wxFileName(), version, TBrelloquin::kGameDocument, false, nullptr,
                                    nullptr));
    EXPECT_EQ(80, player.Find(kScenes, 0).GetInt(XN_SceneMusicVolume));
    {
        // The populated game's savegame names a scene the game document does not have.
        ScopedLogCapture log;
        // The savegame is loaded over the game already read, and the game document's path is
        // passed with it. The stray scene again produces the warning about missing objects.
        ASSERT_TRUE(player.LoadSaveGame(wxFileName(savePath), gamePath, version, TBrelloquin::kSaveGameDocument,
                                        false, nullptr, nullptr));
        EXPECT_TRUE(log.Contains("do not exist in this game", wxLOG_Warning));
    }
    EXPECT_EQ(12, player.Find(kScenes, 0).GetInt(XN_SceneMusicVolume));
    EXPECT_EQ(1, player.GetObjectCount(kActiveTexts));

    ScopedLogCapture log;
    // A missing savegame file makes LoadSaveGame fail and logs at least one error.
    EXPECT_FALSE(player.LoadSaveGame(wxFileName(folder.File("missing.xml")), gamePath, version,
                                     TBrelloquin::kSaveGameDocument, false, nullptr, nullptr));
    EXPECT_TRUE(log.HasErrors());
}

// An object element with its element fields in order; texts holds the ObjectTexts links.
std::string ObjectElement(int id, const std::string& texts, const std::string& condition = "")
{
    // An object with no condition gets the empty link with id -1 and tableId -1. Its elements come
    // in the class's field order: position, condition, then texts.
    const std::string conditionLink =
        condition.empty() ? "<ObjectCondition parentLink=\"F\" id=\"-1\" tableId=\"-1\"/>" : condition;
    return "<Object name=\"o" + std::to_string(id) + "\" id=\"" + std::to_string(id) + "\" order=\"" +
           std::to_string(id) + "\"><ObjectPosition x=\"0\" y=\"0\"/>" + conditionLink + "<ObjectTexts>" + texts +
           "</ObjectTexts></Object>";
}

std::string OwningLink(int id)
{
    // Table 1 is Objects, so this link owns the object with the given id.
    return "<Link parentLink=\"T\" id=\"" + std::to_string(id) + "\" tableId=\"1\"/>";
}

std::string ObjectsDocument(const std::string& objects, int newId)
{
    // The game document holds an empty Scenes table, the given objects with the given next free
    // id, and an empty Loadings table.
    return GameDocument("<Scenes newId=\"0\" tableId=\"0\"/><Objects newId=\"" + std::to_string(newId) +
                        "\" tableId=\"1\">" + objects + "</Objects><Loadings newId=\"0\" tableId=\"3\"/>");
}

struct IncomingRecord
{
    int source; // an object id, or -1 for the scene
    int fieldId;
    // Whether the incoming record must be an owning link, compared with IsParentLink.
    bool owning;
};

struct IncomingCase
{
    // The id of the object whose incoming records are checked.
    int target;
    std::vector<IncomingRecord> records;
};

// Objects whose ids have gaps (the deleted 3, 4 and 6), plain, repeated and any links between
// them: the link setup records each link once at its target, in the order it meets them (tables in
// order, objects by id, fields in the class's order, the game object last).
TEST(DatabaseDocument, LinkSetupRecordsEachIncomingLinkOnceInOrder)
{
    TDocumentDatabase source;
    TBrelloquinObject scene = source.NewScene("Hall");
    std::vector<TBrelloquinObject> objects;
    for (int id = 0; id < 8; ++id)
        objects.push_back(source.NewObject(scene, wxString::Format("o%d", id)));
    // Deleting objects 3, 4 and 6 leaves gaps in the ids, so the link setup must walk objects by
    // id rather than by position.
    for (int id : {3, 4, 6})
        ASSERT_TRUE(source.DeleteObject(objects[id]));
    objects[0].SetLink(XN_ObjectCondition, objects[2], false);
    // Object 0's texts list holds 5, 7 and 5 again, a length of 3. Object 5 still gets only one
    // record for that field.
    for (int id : {5, 7, 5})
        objects[0].SetLink(XN_ObjectTexts, objects[id], false);
    objects[1].SetLinkAny(XN_ObjectCondition, false);
    objects[1].SetLink(XN_ObjectTexts, objects[7], false);
    objects[2].SetLink(XN_ObjectCondition, objects[5], false);
    objects[2].SetLink(XN_ObjectTexts, objects[5], false);
    objects[5].SetLink(XN_ObjectCondition, objects[0], false);
    source.Game().SetLink(XN_GameCurrentScene, scene, false);
    const std::string gameDocument = WriteDocument(source, TBrelloquin::kGameDocument);
    const std::string saved = WriteDocument(source, TBrelloquin::kSaveGameDocument);

    TDocumentDatabase db;
    ASSERT_TRUE(ReadDocument(db, gameDocument, TBrelloquin::kGameDocument));
    EXPECT_EQ(0, db.GetReadProblemCount());
    EXPECT_EQ((std::vector<int>{0, 1, 2, 5, 7}), db.Ids(kObjects));
    const TBrelloquinObject hall = db.Find(kScenes, 0);
    // Each target's records come in the order the setup meets them. The owning record from the
    // hall comes first, because Scenes is table 0. Object 5 then gets records from 0's texts, 2's
    // condition and 2's texts, in id and field order.
    const IncomingCase cases[] = {
        {0, {{-1, XN_SceneObjects, true}, {5, XN_ObjectCondition, false}}},
        {1, {{-1, XN_SceneObjects, true}}},
        {2, {{-1, XN_SceneObjects, true}, {0, XN_ObjectCondition, false}}},
        {5,
         {{-1, XN_SceneObjects, true},
          {0, XN_ObjectTexts, false},
          {2, XN_ObjectCondition, false},
          {2, XN_ObjectTexts, false}}},
        {7, {{-1, XN_SceneObjects, true}, {0, XN_ObjectTexts, false}, {1, XN_ObjectTexts, false}}},
    };
    auto expectRecords = [&](const IncomingCase& c) {
        SCOPED_TRACE(c.target);
        const TLinkList& records = db.Find(kObjects, c.target).GetIncomingLinks();
        ASSERT_EQ(c.records.size(), records.size());
        for (size_t i = 0; i < records.size(); ++i) {
            SCOPED_TRACE(i);
            const IncomingRecord& expected = c.records[i];
            EXPECT_EQ(expected.source == -1 ? hall : db.Find(kObjects, expected.source), records[i].GetObject());
            EXPECT_EQ(expected.fieldId, records[i].GetFieldId());
            EXPECT_EQ(expected.owning, records[i].IsParentLink());
        }
    };
    for (const IncomingCase& c : cases)
        expectRecords(c);
    EXPECT_TRUE(db.Find(kObjects, 1).GetLink(XN_ObjectCondition).IsAny());
    EXPECT_EQ(3, db.Find(kObjects, 0).GetListLength(XN_ObjectTexts));
    // In the game document the hall's only incoming record comes from the game object. The
    // current-scene link is savegame data, so it only appears after a savegame read.
    ASSERT_EQ(1u, hall.GetIncomingLinks().size());
    EXPECT_EQ(db.Game(), hall.GetIncomingLinks()[0].GetObject());

    // Savegames read over the game set their links up again without repeating a record.
    for (int read = 0; read < 2; ++read) {
        ScopedLogCapture log;
        // Reading the savegame twice must leave every object's records exactly as before. The only
        // new record is the hall's current-scene link.
        ASSERT_TRUE(ReadDocument(db, saved, TBrelloquin::kSaveGameDocument));
    }
    for (const IncomingCase& c : cases)
        expectRecords(c);
    ASSERT_EQ(2u, hall.GetIncomingLinks().size());
    EXPECT_EQ(XN_GameCurrentScene, hall.GetIncomingLinks()[1].GetFieldId());

    // The records' handles are registered with their sources: the records of one that goes empty.
    ASSERT_TRUE(db.DeleteObject(db.Find(kObjects, 2)));
    EXPECT_EQ((std::vector<int>{0, 1, 5, 7}), db.Ids(kObjects));
    const TLinkList& records = db.Find(kObjects, 5).GetIncomingLinks();
    ASSERT_EQ(4u, records.size());
    EXPECT_EQ(db.Find(kObjects, 0), records[1].GetObject());
    EXPECT_TRUE(records[2].GetObject().IsEmpty());
    EXPECT_TRUE(records[3].GetObject().IsEmpty());
}

// An object owned twice and two objects owning each other, as a crafted document can claim.
TEST(DatabaseDocument, OwnershipIsRepairedAfterLinkSetup)
{
    // Objects 3 and 4 both own object 0, and objects 1 and 2 own each other. Repairing these two
    // faults counts as two read problems.
    const std::string document = ObjectsDocument(ObjectElement(0, "") + ObjectElement(1, OwningLink(2)) +
                                                     ObjectElement(2, OwningLink(1)) + ObjectElement(3, OwningLink(0)) +
                                                     ObjectElement(4, OwningLink(0)),
                                                 5);
    TDocumentDatabase db;
    ScopedLogCapture log;
    ASSERT_TRUE(ReadDocument(db, document, TBrelloquin::kGameDocument));
    EXPECT_EQ(2, db.GetReadProblemCount());
    EXPECT_TRUE(log.Contains("has another owner", wxLOG_Warning));
    EXPECT_TRUE(log.Contains("is its own owner", wxLOG_Warning));

    // Exactly one owning link to the shared object is left, and it is the one of its parent.
    const TBrelloquinObject shared = db.Find(kObjects, 0);
    // Exactly one of the two owners keeps its owning link to object 0, and it must be the one that
    // object 0 records as its parent.
    EXPECT_EQ(1, db.Find(kObjects, 3).GetListLength(XN_ObjectTexts) +
                     db.Find(kObjects, 4).GetListLength(XN_ObjectTexts));
    TBrelloquinObject parent;
    shared.GetParent(parent);
    EXPECT_TRUE(parent.HasLinkTo(XN_ObjectTexts, shared));
    EXPECT_EQ(1u, shared.GetIncomingLinks().size());

    // The cycle is broken: walking up the owners ends.
    for (int id : {1, 2}) {
        SCOPED_TRACE(id);
        TBrelloquinObject current = db.Find(kObjects, id);
        int steps = 0;
        // The walk up the owners is capped at 10 steps. If the cycle were still there, it would
        // run into the cap instead of reaching an empty parent.
        while (!current.IsEmpty() && steps < 10) {
            TBrelloquinObject up;
            current.GetParent(up);
            current = up;
            ++steps;
        }
        EXPECT_LT(steps, 10);
    }
}

TEST(DatabaseDocument, ARepeatedOwningLinkIsDroppedOnce)
{
    TDocumentDatabase db;
    ScopedLogCapture log;
    // Object 1 owns object 0 twice. One link is dropped, leaving a list of length 1 and a single
    // incoming record, counted as one problem.
    const std::string objects = ObjectElement(0, "") + ObjectElement(1, OwningLink(0) + OwningLink(0));
    ASSERT_TRUE(ReadDocument(db, ObjectsDocument(objects, 2), TBrelloquin::kGameDocument));
    const TBrelloquinObject child = db.Find(kObjects, 0);
    const TBrelloquinObject holder = db.Find(kObjects, 1);
    EXPECT_EQ(1, holder.GetListLength(XN_ObjectTexts));
    EXPECT_TRUE(holder.HasLinkTo(XN_ObjectTexts, child));
    EXPECT_EQ(1u, child.GetIncomingLinks().size());
    EXPECT_EQ(1, db.GetReadProblemCount());
}

TEST(DatabaseDocument, SelfOwnershipIsDropped)
{
    TDocumentDatabase db;
    ScopedLogCapture log;
    // An object that owns itself loses the link and gets no owner, which counts as one problem.
    ASSERT_TRUE(ReadDocument(db, ObjectsDocument(ObjectElement(0, OwningLink(0)), 1), TBrelloquin::kGameDocument));
    const TBrelloquinObject object = db.Find(kObjects, 0);
    TBrelloquinObject parent;
    object.GetParent(parent);
    EXPECT_TRUE(parent.IsEmpty());
    EXPECT_EQ(0, object.GetListLength(XN_ObjectTexts));
    EXPECT_EQ(1, db.GetReadProblemCount());
}

// The object also holds an owning link to itself, met after its owner's link by the link setup.
TEST(DatabaseDocument, AnOwnedObjectThatAlsoOwnsItselfKeepsItsOwner)
{
    TDocumentDatabase db;
    ScopedLogCapture log;
    // Object 0 owns object 1, and object 1 also claims itself. The setup meets object 0's link
    // first, so object 1 keeps 0 as its owner and drops only its self link, logged as "owns
    // itself".
    const std::string objects = ObjectElement(0, OwningLink(1)) + ObjectElement(1, OwningLink(1));
    ASSERT_TRUE(ReadDocument(db, ObjectsDocument(objects, 2), TBrelloquin::kGameDocument));
    const TBrelloquinObject owner = db.Find(kObjects, 0);
    const TBrelloquinObject owned = db.Find(kObjects, 1);
    TBrelloquinObject parent;
    owned.GetParent(parent);
    EXPECT_EQ(owner, parent);
    EXPECT_TRUE(owner.HasLinkTo(XN_ObjectTexts, owned));
    EXPECT_EQ(0, owned.GetListLength(XN_ObjectTexts));
    EXPECT_EQ(1, db.GetReadProblemCount());
    EXPECT_TRUE(log.Contains("'o1' (id: 1) in table Objects owns itself", wxLOG_Warning));
    EXPECT_FALSE(log.Contains("its own owner"));
}

TEST(DatabaseDocument, RepeatedOwningLinksAreDroppedWithOneWarning)
{
    TDocumentDatabase db;
    ScopedLogCapture log;
    std::string links;
    // Five owning and five plain links to object 0 alternate in the holder's texts list.
    for (int i = 0; i < 5; ++i)
        links += OwningLink(0) + "<Link parentLink=\"F\" id=\"0\" tableId=\"1\"/>";
    // Object 2 owns the holder, so that the game document written afterwards holds its list.
    ASSERT_TRUE(ReadDocument(db, ObjectsDocument(ObjectElement(0, "") + ObjectElement(1, links) +
                                                     ObjectElement(2, OwningLink(1)), 3),
                             TBrelloquin::kGameDocument));
    const TBrelloquinObject child = db.Find(kObjects, 0);
    const TBrelloquinObject holder = db.Find(kObjects, 1);
    // One owning link stays, and every plain link.
    EXPECT_EQ(6, holder.GetListLength(XN_ObjectTexts));
    const std::string written = WriteDocument(db, TBrelloquin::kGameDocument);
    size_t owning = 0;
    // Only owning links to id 0 match this search. The holder's own owning link from object 2 has
    // id 1, and the plain links carry parentLink F.
    for (size_t at = written.find("parentLink=\"T\" id=\"0\""); at != std::string::npos;
         at = written.find("parentLink=\"T\" id=\"0\"", at + 1))
        ++owning;
    EXPECT_EQ(1u, owning);
    TBrelloquinObject parent;
    child.GetParent(parent);
    EXPECT_EQ(holder, parent);
    // The four dropped links count as four problems, but the log holds a single warning for the
    // field.
    EXPECT_EQ(4, db.GetReadProblemCount());
    int warnings = 0;
    for (const auto& entry : log.Entries())
        warnings += entry.text.Contains("owning links in field ObjectTexts") ? 1 : 0;
    EXPECT_EQ(1, warnings);
    EXPECT_TRUE(log.Contains("4 owning links in field ObjectTexts of 'o1' (id: 1) in table Objects are dropped",
                             wxLOG_Warning));
}

// A savegame names the objects of its game by id: one whose ids this game lacks altogether is
// another game's, and is refused before anything of the running game changes.
TEST(DatabaseDocument, ASavegameOfAnotherGameIsRefused)
{
    struct SaveCase { const char* what; std::string scenes; bool ok; const char* message; };
    // If none of the savegame's objects exist, the read is refused with an error. If some are
    // missing, they are skipped with a warning. If the savegame names none, the read goes through
    // silently.
    const SaveCase cases[] = {
        {"no scene exists", "<Scene name=\"x\" id=\"5\" order=\"0\"/><Scene name=\"y\" id=\"6\" order=\"1\"/>", false,
         "The savegame belongs to another game: none of the 2 objects it names exist in this game"},
        {"one scene of two is missing", "<Scene name=\"x\" id=\"0\" order=\"0\"/><Scene name=\"y\" id=\"6\" order=\"1\"/>",
         true, "The savegame names 1 objects that do not exist in this game; they are skipped"},
        {"no game object named", "", true, nullptr},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        TDocumentDatabase db;
        TBrelloquinObject scene = db.NewScene("kept");
        TBrelloquinObject active;
        // The running game holds one active record. An accepted savegame, whose TextsSave table is
        // empty, clears it; a refused one keeps it.
        db.CreateSaveGameObject(active, kActiveTexts, scene);
        const std::string saved = "<SaveGame version=\"121\"><Game name=\"g\" id=\"1\" order=\"1\"/>"
                                  "<Scenes newId=\"0\" tableId=\"0\">" + c.scenes + "</Scenes>"
                                  "<Objects newId=\"0\" tableId=\"1\"/><TextsSave newId=\"0\" tableId=\"2\"/></SaveGame>";
        ScopedLogCapture log;
        EXPECT_EQ(c.ok, ReadDocument(db, saved, TBrelloquin::kSaveGameDocument));
        if (c.message)
            EXPECT_TRUE(log.Contains(c.message, c.ok ? wxLOG_Warning : wxLOG_Error));
        else
            EXPECT_TRUE(log.Entries().empty());
        // A refused savegame leaves the running game's state alone.
        EXPECT_EQ(c.ok ? 0 : 1, db.GetObjectCount(kActiveTexts));
        // Only an accepted savegame that names scene 0 renames it to "x". A savegame naming no
        // scene, or a refused one, leaves "kept".
        EXPECT_EQ(c.ok && c.message ? "x" : "kept", db.Find(kScenes, 0).GetName());
    }
}

// The element named name in the text renamed to other, start and end tags.
std::string RenameElement(std::string text, const std::string& name, const std::string& other)
{
    // The four tag forms end in a space, >, / or are the end tag. Matching the closing character
    // keeps longer names such as Games from being renamed.
    for (const std::string& tag : {"<" + name + " ", "<" + name + ">", "<" + name + "/", "</" + name + ">"}) {
        // The name and closing character are cut from the tag and other is put between. For
        // example, "</Game>" with other "Gamer" keeps "</" and gives "</Gamer>".
        const std::string renamed = tag.substr(0, tag.size() - name.size() - 1) + other + tag.back();
        // The search continues after the replacement, so a new name that begins with the old one
        // is not matched again.
        for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + renamed.size()))
            text.replace(at, tag.size(), renamed);
    }
    return text;
}

// The text without the element named name (the first one, with everything inside it).
std::string RemoveElement(std::string text, const std::string& name)
{
    const size_t start = text.find("<" + name + " ");
    const size_t end = text.find("</" + name + ">", start);
    // The end tag is "</" plus the name plus ">", which is name.size() + 3 characters. The element
    // must have a separate end tag.
    return text.erase(start, end + name.size() + 3 - start);
}

// A savegame is read once, into the running game: one that cannot be read whole is found out
// before anything changes, with the read's own message.
TEST(DatabaseDocument, ASavegameThatCannotBeReadWholeChangesNothing)
{
    TDocumentDatabase game;
    Populate(game);
    game.Find(kScenes, 0).SetInt(XN_SceneMusicVolume, 33, false);
    const std::string saved = WriteDocument(game, TBrelloquin::kSaveGameDocument);
    game.Find(kScenes, 0).SetInt(XN_SceneMusicVolume, 90, false);
    const std::string running = WriteDocument(game, TBrelloquin::kSaveGameDocument);
    // The savegame holds volume 33 and the running game 90. Any partial read would show up as a
    // change in the running game's savegame text.
    ASSERT_NE(saved, running);

    const std::string version = "version=\"" + std::to_string(kCurrentVersion) + "\"";
    std::string newer = saved;
    // Only the first version attribute is replaced, giving 122. That attribute is the root's.
    newer.replace(newer.find(version), version.size(), "version=\"" + std::to_string(kCurrentVersion + 1) + "\"");
    // The scenes come before the objects, the objects before the runtime table.
    std::string endsEarly = saved;
    // Everything from the Objects element up to the root's end tag is erased, so the read fails at
    // table 1 with TextsSave gone as well.
    endsEarly.erase(endsEarly.find("<Objects "), endsEarly.find("</SaveGame>") - endsEarly.find("<Objects "));
    const struct
    {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"another root", RenameElement(saved, "SaveGame", "SavedGame"), "The document is not a savegame document"},
        {"a newer version", newer, "The data version 122 of the savegame document is not supported (0 to 121)"},
        {"no game object", saved.substr(0, saved.find("<Game ")) + "</SaveGame>",
         "The savegame document holds no game object"},
        {"another element for the game object", RenameElement(saved, "Game", "Gamer"),
         "Problem reading the game object"},
        {"a table left out", RemoveElement(saved, "Objects"), "Problem reading from table 1 Objects"},
        {"the runtime table renamed", RenameElement(saved, "TextsSave", "Broken"),
         "Problem reading from table 2 TextsSave"},
        {"the tables end early", endsEarly, "Problem reading from table 1 Objects"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedLogCapture log;
        EXPECT_FALSE(ReadDocument(game, c.text, TBrelloquin::kSaveGameDocument));
        EXPECT_TRUE(log.Contains(c.message, wxLOG_Error));
        // Each refused savegame must leave the running game's savegame text exactly as it was
        // before.
        EXPECT_EQ(running, WriteDocument(game, TBrelloquin::kSaveGameDocument));
    }
    ScopedLogCapture log;
    // The same game then reads the unaltered savegame, which brings volume 33 back and shows that
    // the refusals left it able to read.
    ASSERT_TRUE(ReadDocument(game, saved, TBrelloquin::kSaveGameDocument));
    EXPECT_EQ(33, game.Find(kScenes, 0).GetInt(XN_SceneMusicVolume));
}

// Owners far above an object are followed too: a cycle at the top of a long chain of owners is
// broken where it closes, and the chain below it is kept.
TEST(DatabaseDocument, ACycleAboveALongChainOfOwnersIsBroken)
{
    constexpr int kChain = 200;
    // Object 1 owns object 0, and each object owns the one after it.
    std::string objects = ObjectElement(0, OwningLink(1));
    for (int id = 1; id < kChain; ++id)
        objects += ObjectElement(id, OwningLink(id == 1 ? 0 : id + 1) + (id == 1 ? OwningLink(2) : ""));
    // The last object would own id 200, which does not exist, so that link is removed and the
    // chain ends at 199.
    objects.replace(objects.rfind(OwningLink(kChain)), OwningLink(kChain).size(), "");
    TDocumentDatabase db;
    ScopedLogCapture log;
    ASSERT_TRUE(ReadDocument(db, ObjectsDocument(objects, kChain), TBrelloquin::kGameDocument));
    EXPECT_EQ(1, db.GetReadProblemCount());
    // The cycle is broken at object 0's owner. Object 0 loses its owner while object 1 keeps 0 as
    // its owner, which counts as one problem.
    EXPECT_TRUE(log.Contains("'o0' (id: 0) in table Objects is its own owner through 'o1' (id: 1)", wxLOG_Warning));

    // From the last object the walk up the owners reaches object 0, which has none now.
    TBrelloquinObject current = db.Find(kObjects, kChain - 1);
    int steps = 0;
    for (TBrelloquinObject up; steps <= kChain; ++steps, current = up) {
        current.GetParent(up);
        if (up.IsEmpty())
            break;
    }
    // From object 199 the walk takes 199 steps through 198 down to 0, where it stops at the empty
    // parent. This shows the whole chain below the cycle was kept.
    EXPECT_EQ(kChain - 1, steps);
    EXPECT_EQ(db.Find(kObjects, 0), current);
}

TEST(DatabaseDocument, UnresolvableLinksAreClearedAndCounted)
{
    // The texts link names table 9, and the condition names object 44, which does not exist since
    // the Objects table's newId is 1. Each failed link counts as one problem.
    const std::string document = ObjectsDocument(
        ObjectElement(0, "<Link parentLink=\"F\" id=\"5\" tableId=\"9\"/>",
                      "<ObjectCondition parentLink=\"F\" id=\"44\" tableId=\"1\"/>"),
        1);
    TDocumentDatabase db;
    ScopedLogCapture log;
    ASSERT_TRUE(ReadDocument(db, document, TBrelloquin::kGameDocument));
    const TBrelloquinObject object = db.Find(kObjects, 0);
    EXPECT_TRUE(object.GetLink(XN_ObjectCondition).IsEmpty());
    EXPECT_TRUE(log.Contains("can't find object 44 in table Objects", wxLOG_Warning));
    EXPECT_EQ(2, db.GetReadProblemCount());
}

// The first element named name in the text with its parent-link flag set.
std::string MarkOwning(std::string text, const std::string& name)
{
    const std::string plain = "parentLink=\"F\"";
    const size_t element = text.find("<" + name + " ");
    // The flag is searched from the element's start, so it is the first plain flag at or after
    // that element that is flipped. If the element is missing, the text is returned unchanged.
    const size_t flag = text.find(plain, element);
    if (element != std::string::npos && flag != std::string::npos)
        text.replace(flag, plain.size(), "parentLink=\"T\"");
    return text;
}

// A savegame that replaces an owning link list empties it without telling the objects it held:
// they still record the list's holder as their owner. The read's link setup leaves such an object
// without owner, instead of a record by which deleting it would report success and delete
// nothing, or moving it would walk a list it is not in.
TEST(DatabaseDocument, AnObjectNotInTheListOfTheOwnerItRecordsKeepsNoOwner)
{
    TDocumentDatabase db;
    db.Game().SetName("game");
    TBrelloquinObject hall = db.NewScene("hall"), cellar = db.NewScene("cellar");
    const std::string saved = WriteDocument(db, TBrelloquin::kSaveGameDocument);
    // The hall's entry is erased from the game's scene list directly. The hall still records the
    // game as its owner, the state the test's comment describes.
    TLinkList& scenes = AsLinkList(db.Game().GetValue(XN_GameSceneLinks, ftLinkList));
    scenes.erase(scenes.begin());

    ScopedLogCapture log;
    // The read detects that the hall is not in its recorded owner's list. It logs a warning and
    // counts one problem, and from then on the hall has no owner.
    ASSERT_TRUE(ReadDocument(db, saved, TBrelloquin::kSaveGameDocument));
    EXPECT_TRUE(log.Contains("'hall' (id: 0) in table Scenes records 'game' (id: 1) in table Game as its owner, which "
                             "does not own it through field GameSceneLinks; it has no owner now",
                             wxLOG_Warning));
    EXPECT_EQ(1, db.GetReadProblemCount());
    TBrelloquinObject parent;
    hall.GetParent(parent);
    EXPECT_TRUE(parent.IsEmpty());
    cellar.GetParent(parent);
    EXPECT_EQ(db.Game(), parent);
    // Reordering the two scenes fails because hall is not in cellar's list. Deleting hall fails
    // too and keeps it, and the list stays at length 1.
    EXPECT_FALSE(db.ChangeOrder(cellar, hall));
    EXPECT_FALSE(db.DeleteObject(hall)) << "a parentless object of a game table stays";
    EXPECT_FALSE(hall.IsEmpty());
    EXPECT_EQ(1, db.Game().GetListLength(XN_GameSceneLinks));
}

// A savegame's active record owns an object of the game; the next savegame read clears the active
// records. The object keeps no record of an owner that is gone.
TEST(DatabaseDocument, AnObjectOwnedByAClearedActiveRecordKeepsNoOwner)
{
    TDocumentDatabase db;
    TBrelloquinObject hall = db.NewScene("hall");
    TBrelloquinObject lamp = db.NewObject(hall, "lamp");
    TBrelloquinObject active;
    db.CreateSaveGameObject(active, kActiveTexts, lamp);
    const std::string plain = WriteDocument(db, TBrelloquin::kSaveGameDocument);
    // The savegame's active record is changed to claim lamp through an owning link.
    const std::string owning = MarkOwning(plain, "TextSavedObject");
    ASSERT_NE(plain, owning);
    ASSERT_TRUE(db.DeleteObject(active));
    const std::string withoutRecords = WriteDocument(db, TBrelloquin::kSaveGameDocument);
    {
        ScopedLogCapture log;
        ASSERT_TRUE(ReadDocument(db, owning, TBrelloquin::kSaveGameDocument));
        EXPECT_TRUE(log.Contains("'lamp' (id: 0) in table Objects has another owner", wxLOG_Warning));
    }
    TBrelloquinObject parent;
    lamp.GetParent(parent);
    // After the owning savegame is read, the read warns that lamp has another owner, yet lamp
    // records the active record as its parent.
    ASSERT_EQ(kActiveTexts, parent.GetId().fTableId);

    ScopedLogCapture log;
    // This savegame has no active records, so the read clears the table. Lamp's recorded owner
    // goes with it, lamp stays, can't be deleted, and nothing is logged.
    ASSERT_TRUE(ReadDocument(db, withoutRecords, TBrelloquin::kSaveGameDocument));
    EXPECT_EQ(0, db.GetObjectCount(kActiveTexts));
    lamp.GetParent(parent);
    EXPECT_TRUE(parent.IsEmpty());
    EXPECT_FALSE(lamp.IsEmpty());
    EXPECT_FALSE(db.DeleteObject(lamp));
    EXPECT_TRUE(log.Entries().empty());
}

} // namespace
