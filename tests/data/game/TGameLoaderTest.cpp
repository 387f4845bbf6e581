/*
 * Tests TGameLoader, which loads a game document in two reads. Load is a preliminary read: it sets
 * the current folder to the game's folder, fills the loading screens and keeps the reader.
 * LoadFromReader then reads the rest, calls the upgradeGame hook with the document's version and
 * leaves the game unmodified. The loader also reads savegames over a running game and calls
 * upgradeSaveGame for them. MakeLoader wires both hooks to a TUpgradeCalls record, and Populate
 * builds the small game most cases use. The cases check that failures leave no partial game, or no
 * half-applied savegame, and that the logged messages are exactly those expected.
 */
#include "data/game/TGameLoader.h"

#include "data/files/TComposedFile.h"
#include "data/files/TComposedFileRegistry.h"
#include "data/files/TMD5.h"
#include "data/model/DocumentTestDatabase.h"
#include "data/model/TGameIdentity.h"
#include "ScopedCurrentFolder.h"
#include "ScopedLogCapture.h"
#include "ScopedTempDir.h"

#include <gtest/gtest.h>

#include <string>

using namespace docdb;

namespace {

// Records each version handed to the hooks. result is what upgradeGame returns, so a case can make
// the upgrade refuse.
struct TUpgradeCalls
{
    std::vector<int> gameVersions;
    std::vector<int> saveVersions;
    bool result = true;
    // What the upgrade saw of the field that only older documents have.
    int fadeDelaySeen = -1;
};

TGameLoader MakeLoader(TDocumentDatabase& game, TUpgradeCalls& calls)
{
    TGameLoader::THooks hooks;
    // Both the game and the calls record are captured by reference, so they must outlive the
    // loader. The fade delay is read only for versions below kObsoleteUntil, while the older
    // schema that still has that field is registered.
    hooks.upgradeGame = [&game, &calls](int version, bool) {
        calls.gameVersions.push_back(version);
        if (version < kObsoleteUntil)
            calls.fadeDelaySeen = game.Game().GetInt(XN_GameFadeDelay);
        return calls.result;
    };
    // The savegame hook only records its version and always accepts.
    hooks.upgradeSaveGame = [&calls](int version) {
        calls.saveVersions.push_back(version);
        return true;
    };
    return TGameLoader(game, hooks);
}

// Builds the scenes hall and yard, with a door in hall and a tree in yard, and makes yard the
// first scene. It also adds one loading with music 5 and one ActiveTexts record whose saved object
// is the door.
void Populate(TDocumentDatabase& db)
{
    db.Game().SetString(XN_GameDescription, "desc", false);
    // hall is created first, which makes it the scene that Find(kScenes, 0) returns in the
    // savegame tests.
    TBrelloquinObject hall = db.NewScene("hall"), yard = db.NewScene("yard");
    hall.SetInt(XN_SceneMusicVolume, 80, false);
    TBrelloquinObject door = db.NewObject(hall, "door");
    door.SetInt(XN_ObjectVisibility, 100, false);
    db.NewObject(yard, "tree");
    db.Game().SetLink(XN_GameFirstScene, yard, false);
    TBrelloquinObject loading;
    db.CreateObject(loading, kLoadings, db.Game(), XN_GameLoading);
    loading.SetInt(XN_LoadingMusic, 5, false);
    TBrelloquinObject record;
    // This record is what the savegame tests delete and expect the savegame to restore.
    db.CreateSaveGameObject(record, kActiveTexts, door);
}

std::string SaveGameText(TDocumentDatabase& db)
{
    return WriteDocument(db, TBrelloquin::kSaveGameDocument);
}

} // namespace

TEST(TGameLoader, LoadsAGameInTwoPassesFromItsFolder)
{
    // Load changes the current folder, so it is restored when the test ends.
    ScopedCurrentFolder keep;
    ScopedTempDir folder;
    TDocumentDatabase written;
    Populate(written);
    const std::string document = WriteDocument(written, TBrelloquin::kGameDocument);
    const wxString path = folder.Write("game.xml", document);

    TDocumentDatabase game;
    TUpgradeCalls calls;
    TGameLoader loader = MakeLoader(game, calls);
    TXMLReader reader;
    ASSERT_TRUE(loader.Load(wxFileName(path), reader));
    // Comparing full paths makes the folder check ignore how each path is spelled.
    EXPECT_EQ(wxFileName(folder.Path()).GetFullPath(), wxFileName(wxGetCwd()).GetFullPath());
    EXPECT_EQ(1, game.GetObjectCount(kLoadings)) << "the preliminary read has the loading screens";
    EXPECT_EQ(0, game.GetObjectCount(kScenes));
    EXPECT_TRUE(calls.gameVersions.empty()) << "the preliminary read never upgrades";

    ASSERT_TRUE(loader.LoadFromReader(reader, false, nullptr, nullptr));
    // The full read upgrades exactly once, with the document's version, which is the current one
    // here.
    EXPECT_EQ(std::vector<int>{kCurrentVersion}, calls.gameVersions);
    EXPECT_EQ(2, game.GetObjectCount(kScenes));
    EXPECT_FALSE(game.IsModified());
    // Writing the loaded game must reproduce the document written from Populate byte for byte.
    EXPECT_EQ(document, WriteDocument(game, TBrelloquin::kGameDocument)) << "written again byte for byte";
}

// The identity is the digest of the document's bytes as stored, whether the reader holds those
// bytes (a plain file or entry) or turned them into others (a compressed or scrambled entry).
TEST(TGameLoader, TheIdentityIsTheDigestOfTheStoredDocument)
{
    ScopedCurrentFolder keep;
    ScopedTempDir folder;
    TDocumentDatabase written;
    Populate(written);
    const std::string document = WriteDocument(written, TBrelloquin::kGameDocument);
    // -1 reads a plain file with no container; 0 stores the document in a container unchanged; the
    // last value compresses and scrambles it.
    for (const int flags : {-1, 0, TDataFile::kFlagCompressed | TDataFile::kFlagScrambled}) {
        SCOPED_TRACE(flags);
        wxString path = folder.Write("game.xml", document);
        const wxString containerPath = folder.File("Game.brq");
        // For a container case, the document goes into Game.brq under the name Game.xml. The
        // container is then opened as the main composed file, so the same path resolves inside it.
        if (flags >= 0) {
            TMemoryBuffer bytes;
            bytes.Append(document.data(), static_cast<int>(document.size()));
            TComposedFile container;
            container.Reset(-1, kComposedMain);
            ASSERT_TRUE(container.AddBuffer(bytes, wxFileName("Game.xml"), path, flags));
            ASSERT_TRUE(container.Write(wxFileName(containerPath), "KEY"));
            ASSERT_TRUE(TComposedFileRegistry::OpenMainComposedFile(containerPath, "KEY"));
        }
        TDataFile stored;
        // The expected digest is taken over what the registry yields for the path, read in full
        // before the loader opens it.
        ASSERT_TRUE(TComposedFileRegistry::OpenComposedPath(stored, path));
        TMemoryBuffer storedBytes;
        ASSERT_EQ(stored.GetLength(), stored.ReadAll(storedBytes, 0));
        stored.Close();

        TDocumentDatabase game;
        TUpgradeCalls calls;
        TGameLoader loader = MakeLoader(game, calls);
        TXMLReader reader;
        const bool loaded = loader.Load(wxFileName(path), reader);
        // The containers are closed before any assertion can end the case, so the next case starts
        // with none open.
        TComposedFileRegistry::CloseAllComposedFiles();
        ASSERT_TRUE(loaded);
        EXPECT_EQ(wxString(MD5HexOfData(storedBytes.GetData(), static_cast<uint32_t>(storedBytes.GetLength()))),
                  TGameIdentity::Get(game));
        // Forget drops what TGameIdentity holds for this game before the next case.
        TGameIdentity::Forget(game);
    }
}

TEST(TGameLoader, OlderGameIsUpgradedWithItsOlderValuesThenTheSchemaReturns)
{
    ScopedCurrentFolder keep;
    ScopedTempDir folder;
    // The three tables are written into a version 105 document.
    const std::string older = GameDocument("<Scenes newId=\"0\" tableId=\"0\"/><Objects newId=\"0\" tableId=\"1\"/>"
                                           "<Loadings newId=\"0\" tableId=\"3\"/>",
                                           105);
    std::string withFade = older;
    // GameFadeDelay="250" is added to the first element ending in order="1"/>, which is 11
    // characters long. This gives the document a value in a field only older schemas have.
    withFade.replace(withFade.find("order=\"1\"/>"), 11, "order=\"1\" GameFadeDelay=\"250\"/>");
    const wxString path = folder.Write("old.xml", withFade);

    TDocumentDatabase game;
    TUpgradeCalls calls;
    TGameLoader loader = MakeLoader(game, calls);
    TXMLReader reader;
    ASSERT_TRUE(loader.Load(wxFileName(path), reader));
    // The preliminary read leaves the current schema registered.
    EXPECT_EQ(std::make_pair(kCurrentVersion, kCurrentVersion), Registrations().back());
    // Clearing the record makes its first entry afterwards the full read's first registration.
    Registrations().clear();
    ASSERT_TRUE(loader.LoadFromReader(reader, false, nullptr, nullptr));
    EXPECT_EQ(std::vector<int>{105}, calls.gameVersions);
    EXPECT_EQ(250, calls.fadeDelaySeen) << "the upgrade reads the values of older fields";
    ASSERT_FALSE(Registrations().empty());
    // The full read registers 105 to the current version first, so the older field can be read for
    // the upgrade. It registers the current range last.
    EXPECT_EQ(std::make_pair(105, kCurrentVersion), Registrations().front());
    EXPECT_EQ(std::make_pair(kCurrentVersion, kCurrentVersion), Registrations().back());
    EXPECT_FALSE(game.IsModified());
}

TEST(TGameLoader, RefusedOrFailedUpgradeFailsTheLoad)
{
    ScopedCurrentFolder keep;
    ScopedTempDir folder;
    struct Case
    {
        const char* what;
        std::string document;
        bool upgradeResult;
    };
    const std::string tables =
        "<Scenes newId=\"0\" tableId=\"0\"/><Objects newId=\"0\" tableId=\"1\"/><Loadings newId=\"0\" tableId=\"3\"/>";
    std::string missing = GameDocument(tables);
    // Removing ` version="121"` (14 characters) makes a document with no version at all.
    missing.replace(missing.find(" version=\"121\""), 14, "");
    const Case cases[] = {
        {"version 98", GameDocument(tables, 98), true},
        {"version 122", GameDocument(tables, 122), true},
        {"no version", missing, true},
        {"upgrade refuses", GameDocument(tables), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TDocumentDatabase game;
        // The left-over scene shows whether a failed load clears what the game held.
        game.NewScene("left over");
        TUpgradeCalls calls;
        calls.result = c.upgradeResult;
        TGameLoader loader = MakeLoader(game, calls);
        TXMLReader reader;
        ScopedLogCapture log;
        const wxString path = folder.Write("game.xml", c.document);
        // Because of &&, LoadFromReader runs only when the preliminary read succeeded.
        const bool loaded = loader.Load(wxFileName(path), reader) && loader.LoadFromReader(reader, false, nullptr, nullptr);
        EXPECT_FALSE(loaded);
        // After any failure, the last registration, if there was one, is the current range again.
        EXPECT_EQ(std::make_pair(kCurrentVersion, kCurrentVersion),
                  Registrations().empty() ? std::make_pair(kCurrentVersion, kCurrentVersion) : Registrations().back());
        EXPECT_FALSE(game.IsModified());
        // Only a version fault must log an error and empty the scenes; a refused upgrade is
        // checked only for failing without a change.
        if (c.upgradeResult) {
            EXPECT_TRUE(log.HasErrors());
            EXPECT_EQ(0, game.GetObjectCount(kScenes)) << "a failed read leaves no partial game";
        }
    }
}

TEST(TGameLoader, LoadWithProgressPostsItsSteps)
{
    ScopedCurrentFolder keep;
    ScopedTempDir folder;
    TDocumentDatabase written;
    Populate(written);
    const wxString path = folder.Write("game.xml", WriteDocument(written, TBrelloquin::kGameDocument));

    TDocumentDatabase game;
    TUpgradeCalls calls;
    TGameLoader loader = MakeLoader(game, calls);
    TProgressHandler handler;
    EXPECT_FALSE(loader.LoadWithProgress(wxFileName(folder.File("missing.xml")), false, nullptr, &handler));
    // Deliver hands over whatever was posted, so an empty list means nothing was posted at all.
    handler.Deliver();
    EXPECT_TRUE(handler.fEvents.empty()) << "nothing is posted for a missing file";

    ASSERT_TRUE(loader.LoadWithProgress(wxFileName(path), false, nullptr, &handler));
    handler.Deliver();
    // At least three events are expected: the load step first, the version step second to last and
    // the finalizing step last.
    ASSERT_GE(handler.fEvents.size(), 3u);
    EXPECT_EQ("ProgressLoad", handler.fEvents.front().text);
    EXPECT_EQ("ProgressUpdateVersion", handler.fEvents[handler.fEvents.size() - 2].text);
    EXPECT_EQ("ProgressLoadFinalizing", handler.fEvents.back().text);
    EXPECT_EQ(2, game.GetObjectCount(kScenes));
    EXPECT_FALSE(game.IsModified());
}

TEST(TGameLoader, SaveGameRoundTripRestoresTheSaveGameTables)
{
    ScopedTempDir folder;
    TDocumentDatabase game;
    Populate(game);
    // 33 is the value the savegame holds; the running game later moves on to 90.
    game.Find(kScenes, 0).SetInt(XN_SceneMusicVolume, 33, false);
    const wxString savePath = folder.Write("save.xml", SaveGameText(game));

    // The running game moved on since.
    game.Find(kScenes, 0).SetInt(XN_SceneMusicVolume, 90, false);
    TObjectList active;
    game.GetObjects(kActiveTexts, active, false);
    // The deleted record must come back from the savegame.
    ASSERT_TRUE(active.At(0)->Delete());
    ASSERT_EQ(0, game.GetObjectCount(kActiveTexts));

    TUpgradeCalls calls;
    TGameLoader loader = MakeLoader(game, calls);
    int version = -1;
    // With a version pointer, the savegame hook is called once with the current version.
    ASSERT_TRUE(loader.LoadSaveGame(wxFileName(savePath), wxFileName(folder.File("game.xml")), &version));
    EXPECT_EQ(kCurrentVersion, version);
    EXPECT_EQ(std::vector<int>{kCurrentVersion}, calls.saveVersions);
    EXPECT_EQ(33, game.Find(kScenes, 0).GetInt(XN_SceneMusicVolume));
    ASSERT_EQ(1, game.GetObjectCount(kActiveTexts));
    game.GetObjects(kActiveTexts, active, false);
    // The restored record's saved object is again the door, object 0.
    EXPECT_EQ(game.Find(kObjects, 0), active.At(0)->GetLink(XN_TextSavedObject));

    // Without a version pointer, no savegame upgrade is called.
    ASSERT_TRUE(loader.LoadSaveGame(wxFileName(savePath), wxFileName(), nullptr));
    EXPECT_EQ(1u, calls.saveVersions.size()) << "no savegame upgrade without a version pointer";
}

TEST(TGameLoader, FailedSaveGameLeavesTheRunningGameAsItWas)
{
    ScopedTempDir folder;
    TDocumentDatabase game;
    Populate(game);
    game.Find(kScenes, 0).SetInt(XN_SceneMusicVolume, 33, false);
    const std::string saved = SaveGameText(game);
    game.Find(kScenes, 0).SetInt(XN_SceneMusicVolume, 90, false);

    struct Case
    {
        const char* what;
        std::string text;
        const char* message;
    };
    // The scenes are read before the runtime table breaks.
    std::string broken = saved;
    // The runtime table's start and end tags are renamed, "<TextsSave" (10 characters) and
    // "</TextsSave>" (12). The scenes before them still read, so the test proves the scene values
    // read are thrown away.
    broken.replace(broken.find("<TextsSave"), 10, "<Broken");
    broken.replace(broken.find("</TextsSave>"), 12, "</Broken>");
    std::string newer = saved;
    // A version of 122 is newer than the current one.
    newer.replace(newer.find("version=\"121\""), 13, "version=\"122\"");
    // Every object id moved: the savegame names none of this game's objects.
    std::string another = saved;
    // Inserting 7 after each ` id="` turns, for example, id="3" into id="73". The search goes on
    // from at + 6, just past the inserted digit.
    for (size_t at = another.find(" id=\""); at != std::string::npos; at = another.find(" id=\"", at + 6))
        another.insert(at + 5, "7");
    const Case cases[] = {
        {"broken runtime table", broken, "Problem reading from table"},
        {"newer savegame", newer, "not supported"},
        {"cut short", saved.substr(0, saved.size() * 2 / 3), "the document is not well-formed XML"},
        {"another game's savegame", another, "The savegame belongs to another game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const wxString path = folder.Write("bad.xml", c.text);
        TUpgradeCalls calls;
        TGameLoader loader = MakeLoader(game, calls);
        ScopedLogCapture log;
        int version = -1;
        EXPECT_FALSE(loader.LoadSaveGame(wxFileName(path), wxFileName(), &version));
        EXPECT_TRUE(log.Contains(c.message, wxLOG_Error));
        // After each refusal, the running game keeps 90, not the saved 33.
        EXPECT_EQ(90, game.Find(kScenes, 0).GetInt(XN_SceneMusicVolume)) << "nothing of the savegame was applied";
        EXPECT_EQ(1, game.GetObjectCount(kActiveTexts)) << "the runtime records stay";
        EXPECT_TRUE(calls.saveVersions.empty());
    }
}

namespace {

// Ways to break a document late, after every object was read: each takes the document's text.
struct TLateFault
{
    const char* what;
    std::string (*breakText)(std::string text);
};
// Each fault takes the text by value and returns a changed copy. The bad character goes before the
// first tag in the last quarter, and the cut removes the text from the last end tag onward.
const TLateFault kLateFaults[] = {
    {"a broken end tag after the last table",
     [](std::string text) { return text.erase(text.rfind('>'), 1); }},
    {"text after the root", [](std::string text) { return text + "garbage"; }},
    {"a second root", [](std::string text) { return text + "<SaveGame/>"; }},
    {"a bad character deep inside",
     [](std::string text) { return text.insert(text.find('<', text.size() * 3 / 4), "\x01"); }},
    {"an end tag of another element", [](std::string text) { return text.replace(text.rfind("</"), 2, "</x"); }},
    {"cut off before the root's end", [](std::string text) { return text.substr(0, text.rfind("</")); }},
};

// Many scenes and objects before the end of the document; the game object's bad id makes the
// read log a warning at its start.
void PopulateLarge(TDocumentDatabase& db)
{
    Populate(db);
    // Each of the 150 scenes gets one lamp, whose visibility is set to the scene's index.
    for (int s = 0; s < 150; ++s) {
        TBrelloquinObject scene = db.NewScene(wxString::Format("scene %d", s));
        db.NewObject(scene, "lamp").SetInt(XN_ObjectVisibility, s, false);
    }
}

// What a check of the whole document on loading logs for the text.
wxString WholeCheckMessage(const std::string& text)
{
    ScopedLogCapture log;
    TXMLReader reader;
    // The whole text must fail the reader's own check. The single message it logs is the expected
    // one, and any other count gives a marker text that no comparison will match.
    EXPECT_FALSE(reader.LoadFromBytes(text.data(), text.size()));
    return log.Entries().size() == 1 ? log.Entries()[0].text : wxString("(not one message)");
}

} // namespace

// A game document broken after all its objects fails every load with the message a check on
// loading gives, followed by the loader's own, and none from the part read before the fault;
// nothing of it stays in the game.
TEST(TGameLoader, AGameBrokenLateFailsWithTheFaultAloneAndLeavesNoGame)
{
    ScopedCurrentFolder keep;
    ScopedTempDir folder;
    TDocumentDatabase written;
    PopulateLarge(written);
    std::string sound = WriteDocument(written, TBrelloquin::kGameDocument);
    // A "-" is put right after the game element's ` id="`. For example, id="5" becomes id="-5",
    // which is the bad id the sound read warns about.
    const size_t gameId = sound.find(" id=\"", sound.find("<Game "));
    sound.insert(gameId + 5, "-");
    {
        // The fixture's read logs its own warning when the document is sound.
        TDocumentDatabase game;
        ScopedLogCapture log;
        int version = -1;
        // The database's own LoadSaveGame is given the game document type, so it can read a game
        // document without the loader.
        ASSERT_TRUE(game.LoadSaveGame(wxFileName(folder.Write("sound.xml", sound)), wxFileName(), version,
                                      TBrelloquin::kGameDocument, false, nullptr, nullptr));
        EXPECT_TRUE(log.Contains("the game object has the invalid id", wxLOG_Warning));
    }
    // The fault must be reported the same way by each of the three ways of loading.
    enum { kWithProgress, kInTwoReads, kDatabaseAlone };
    for (const TLateFault& fault : kLateFaults) {
        const std::string text = fault.breakText(sound);
        const wxString expected = WholeCheckMessage(text);
        ASSERT_TRUE(expected.StartsWith("TXMLReader: the document is not well-formed XML (line ")) << expected;
        const wxString path = folder.Write("game.xml", text);
        for (const int way : {kWithProgress, kInTwoReads, kDatabaseAlone}) {
            SCOPED_TRACE(wxString::Format("%s, way %d", fault.what, way).ToStdString());
            TDocumentDatabase game;
            // Populating first lets the test see that a failed load empties the tables.
            Populate(game);
            TUpgradeCalls calls;
            TGameLoader loader = MakeLoader(game, calls);
            ScopedLogCapture log;
            bool loaded = true;
            if (way == kWithProgress) {
                loaded = loader.LoadWithProgress(wxFileName(path), false, nullptr, nullptr);
            } else if (way == kInTwoReads) {
                // The preliminary read stops before the fault or passes over it unread; the full
                // read finds it.
                TXMLReader reader;
                loaded = loader.Load(wxFileName(path), reader) && loader.LoadFromReader(reader, false, nullptr, nullptr);
            } else {
                int version = -1;
                loaded = game.LoadSaveGame(wxFileName(path), wxFileName(), version, TBrelloquin::kGameDocument,
                                           false, nullptr, nullptr);
            }
            EXPECT_FALSE(loaded);
            // Exactly two entries are expected: the reader's fault and the loader's message. The
            // warning about the invalid id, which comes from the part read before the fault, must
            // not appear.
            ASSERT_EQ(2u, log.Entries().size());
            EXPECT_EQ(expected, log.Entries()[0].text);
            EXPECT_TRUE(log.Entries()[1].text.StartsWith("Could not read the document ")) << log.Entries()[1].text;
            for (const int table : {kScenes, kObjects, kLoadings})
                EXPECT_EQ(0, game.GetObjectCount(table)) << "table " << table;
            EXPECT_TRUE(calls.gameVersions.empty());
        }
    }
}

// A savegame broken after all its objects is refused with the message a check on loading gives,
// followed by the loader's own; the running game stays as it was.
TEST(TGameLoader, ASaveGameBrokenLateIsRefusedWithTheFaultAlone)
{
    ScopedTempDir folder;
    TDocumentDatabase game;
    PopulateLarge(game);
    game.Find(kScenes, 0).SetInt(XN_SceneMusicVolume, 33, false);
    // One object the game no longer has: a sound savegame logs a warning for it.
    TBrelloquinObject gone = game.NewScene("gone");
    const std::string sound = SaveGameText(game);
    ASSERT_TRUE(gone.Delete());
    game.Find(kScenes, 0).SetInt(XN_SceneMusicVolume, 90, false);
    // before is the running game's state written as a savegame, compared after each refused load.
    const std::string before = SaveGameText(game);
    for (const TLateFault& fault : kLateFaults) {
        SCOPED_TRACE(fault.what);
        const std::string text = fault.breakText(sound);
        const wxString expected = WholeCheckMessage(text);
        ASSERT_TRUE(expected.StartsWith("TXMLReader: the document is not well-formed XML (line ")) << expected;
        const wxString path = folder.Write("bad.xml", text);
        TUpgradeCalls calls;
        TGameLoader loader = MakeLoader(game, calls);
        ScopedLogCapture log;
        int version = -1;
        EXPECT_FALSE(loader.LoadSaveGame(wxFileName(path), wxFileName(), &version));
        ASSERT_EQ(2u, log.Entries().size());
        EXPECT_EQ(expected, log.Entries()[0].text);
        // The loader's message names the savegame's path exactly.
        EXPECT_EQ("Could not read the savegame " + path, log.Entries()[1].text);
        EXPECT_EQ(before, SaveGameText(game)) << "nothing of the savegame was applied";
        EXPECT_TRUE(calls.saveVersions.empty());
    }
    // The fixture's savegame is sound: it is read with its warning.
    TUpgradeCalls calls;
    TGameLoader loader = MakeLoader(game, calls);
    ScopedLogCapture log;
    ASSERT_TRUE(loader.LoadSaveGame(wxFileName(folder.Write("sound.xml", sound)), wxFileName(), nullptr));
    EXPECT_TRUE(log.Contains("that do not exist in this game", wxLOG_Warning));
    EXPECT_EQ(33, game.Find(kScenes, 0).GetInt(XN_SceneMusicVolume));
}

namespace {

// The game document with a document type, which keeps the preliminary read from passing over the
// tables before the loading screens (it walks them), and some megabytes of comments before those:
// the walk gives back the bytes it has passed, and the full read reads them again from the file.
std::string WalkedAndLarge(std::string document)
{
    // The document type goes right before the root element.
    document.insert(document.find("<BrelloquinAdventure "), "<!DOCTYPE BrelloquinAdventure>");
    std::string padding;
    // Each comment is 1,010 bytes (5 + 1,000 + 4 + 1). Its 13,000 copies add about 13 MB before
    // the loadings table.
    const std::string comment = "<!-- " + std::string(1000, 'p') + " -->\n";
    for (int i = 0; i < 13000; ++i)
        padding += comment;
    return document.insert(document.find("<Loadings "), padding);
}

void RenameTheHall(TDocumentDatabase& db)
{
    TBrelloquinObject hall;
    ASSERT_TRUE(db.FindObjectByName("hall", kScenes, hall));
    // hall becomes hull, the same length, so the rewritten file keeps its size; the name lies in
    // the bytes before the loading screens.
    hall.SetName("hull");
}

void ChangeTheLoadingMusic(TDocumentDatabase& db)
{
    TObjectList loadings;
    db.GetObjects(kLoadings, loadings, false);
    ASSERT_FALSE(loadings.Empty());
    // The music goes from 5 to 6, the same length. The value lies in the loadings table, after the
    // padding.
    loadings.Front()->SetInt(XN_LoadingMusic, 6, false);
}

} // namespace

// The game file rewritten in place between the player's two reads, its size and modification time
// as they were: the full read reads again only the bytes the preliminary read gave back. When
// those are not the bytes first read, the load fails with that alone; otherwise the game is the
// document first read, whole, and its identity names that document.
TEST(TGameLoader, AGameRewrittenBetweenTheTwoReadsIsNotLoadedMixed)
{
    ScopedCurrentFolder keep;
    ScopedTempDir folder;
    TDocumentDatabase written;
    Populate(written);
    const std::string document = WriteDocument(written, TBrelloquin::kGameDocument);
    const std::string text = WalkedAndLarge(document);
    // The identity expected is the digest of the text first written.
    const wxString identity(MD5HexOfData(text.data(), static_cast<uint32_t>(text.size())));
    struct Case
    {
        const char* what;
        void (*change)(TDocumentDatabase& db); // the version written over the first; none: not rewritten
        bool loads;
    };
    const Case cases[] = {
        {"not rewritten", nullptr, true},
        {"a scene renamed, in the bytes given back", RenameTheHall, false},
        {"the loading screen's music changed, in the bytes still held", ChangeTheLoadingMusic, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const wxString path = folder.Write("game.xml", text);
        TDocumentDatabase game;
        TUpgradeCalls calls;
        TGameLoader loader = MakeLoader(game, calls);
        TXMLReader reader;
        ASSERT_TRUE(loader.Load(wxFileName(path), reader));
        // A null return means the reader no longer holds the bytes the walk passed.
        ASSERT_EQ(nullptr, reader.GetFileBytes()) << "the preliminary read gave back the bytes it passed";
        if (c.change) {
            TDocumentDatabase other;
            Populate(other);
            ASSERT_NO_FATAL_FAILURE(c.change(other));
            const std::string changed = WalkedAndLarge(WriteDocument(other, TBrelloquin::kGameDocument));
            // With the same size, and the times kept on overwrite, only the bytes read again can
            // show the change.
            ASSERT_EQ(text.size(), changed.size());
            ASSERT_NE(text, changed);
            ASSERT_TRUE(ScopedTempDir::OverwriteKeepingTimes(path, changed));
        }
        ScopedLogCapture log;
        const bool loaded = loader.LoadFromReader(reader, false, nullptr, nullptr);
        if (c.loads) {
            EXPECT_TRUE(loaded);
            // A successful load logs nothing at all.
            EXPECT_EQ(std::vector<std::string>(), log.Texts());
            EXPECT_EQ(document, WriteDocument(game, TBrelloquin::kGameDocument)) << "the document first read";
            EXPECT_EQ(identity, TGameIdentity::Get(game));
        } else {
            EXPECT_FALSE(loaded);
            EXPECT_EQ(std::vector<std::string>{"TXMLReader: the document changed while being read"}, log.Texts());
            for (const int table : {kScenes, kObjects, kLoadings})
                EXPECT_EQ(0, game.GetObjectCount(table)) << "table " << table;
            // A failed load leaves no identity.
            EXPECT_EQ(wxString(), TGameIdentity::Get(game));
            EXPECT_TRUE(calls.gameVersions.empty());
        }
        // Forget clears the identity before the next case.
        TGameIdentity::Forget(game);
    }
}
