// Tests of the game database: its table catalogue and order, schema registration, new games and
// their documents, and the ordering of outfit animations before a save.
#include "data/game/KindTestGame.h"
#include "ScopedLogCapture.h"
#include "ScopedTempDir.h"

#include "data/game/kinds/core/TClipboardRoot.h"
#include "data/model/TTable.h"
#include "data/files/TXMLReader.h"
#include "data/files/XMLNames.h"

#include <gtest/gtest.h>

using namespace kindtest;

namespace {

// One expected table of the game database. savedObjectFieldId is -1 for an ordinary table;
// otherwise it names the field that links a record to its saved object, and such a table is left
// out of a new game document.
struct CatalogueCase
{
    int tableId;
    const char* enumName;
    const char* singular;
    const char* plural;
    const char* xmlPlural;
    int savedObjectFieldId;
    bool preload;
};

// Rows follow the expected order of GetTablesInOrder, not table ids: the loadings table (id 21)
// comes first, then ids 0 to 20, then ids 22 to 33. Only loadings and languages are preloaded.
// Only the three Active tables have an XML plural that differs from their plural name and a
// saved-object field. The round-trip test also walks these rows to check the order in which tables
// are written.
const CatalogueCase kCatalogue[] = {
    {21, "eLoadings", "Loading", "Loadings", "Loadings", -1, true},
    {0, "eCharacters", "Character", "Characters", "Characters", -1, false},
    {1, "eInterfaces", "Interface", "Interfaces", "Interfaces", -1, false},
    {2, "eButtons", "Button", "Buttons", "Buttons", -1, false},
    {3, "eFonts", "Font", "Fonts", "Fonts", -1, false},
    {4, "eScenes", "Scene", "Scenes", "Scenes", -1, false},
    {5, "ePoints", "Point", "Points", "Points", -1, false},
    {6, "eObjects", "Object", "Objects", "Objects", -1, false},
    {7, "eActions", "Action", "Actions", "Actions", -1, false},
    {8, "eActionParts", "ActionPart", "ActionParts", "ActionParts", -1, false},
    {9, "eAnimations", "Animation", "Animations", "Animations", -1, false},
    {10, "eConditions", "Condition", "Conditions", "Conditions", -1, false},
    {11, "eDialogs", "Dialog", "Dialogs", "Dialogs", -1, false},
    {12, "eDialogParts", "DialogPart", "DialogParts", "DialogParts", -1, false},
    {13, "eSprites", "Sprite", "Sprites", "Sprites", -1, false},
    {14, "eTexts", "Text", "Texts", "Texts", -1, false},
    {15, "eCursors", "Cursor", "Cursors", "Cursors", -1, false},
    {16, "eCommentSets", "CommentSet", "CommentSets", "CommentSets", -1, false},
    {17, "eOutfits", "Outfit", "Outfits", "Outfits", -1, false},
    {18, "eLanguages", "Language", "Languages", "Languages", -1, true},
    {19, "eTextLanguages", "TextLanguage", "TextLanguages", "TextLanguages", -1, false},
    {20, "eValues", "Value", "Values", "Values", -1, false},
    {22, "eParticles", "Particle", "Particles", "Particles", -1, false},
    {23, "eParticleContainers", "ParticleContainer", "ParticleContainers", "ParticleContainers", -1, false},
    {24, "eActiveTexts", "ActiveText", "ActiveTexts", "TextsSave", XN_TextSavedObject, false},
    {25, "eActiveActions", "ActiveAction", "ActiveActions", "ActionsSave", XN_ActionSavedObject, false},
    {26, "eActiveAnimations", "ActiveAnimation", "ActiveAnimations", "AnimationsSave", XN_AnimationSavedObject,
     false},
    {27, "eCommentSetEntries", "CommentSetEntry", "CommentSetEntries", "CommentSetEntries", -1, false},
    {28, "eAnimationFrames", "AnimationFrame", "AnimationFrames", "AnimationFrames", -1, false},
    {29, "eWaySystems", "WaySystem", "WaySystems", "WaySystems", -1, false},
    {30, "eScripts", "Script", "Scripts", "Scripts", -1, false},
    {31, "eInterfaceClasses", "InterfaceClass", "InterfaceClasses", "InterfaceClasses", -1, false},
    {32, "eActionAreas", "ActionArea", "ActionAreas", "ActionAreas", -1, false},
    {33, "eAreaActions", "AreaAction", "AreaActions", "AreaActions", -1, false},
};

TEST(TBrelloquinGame, TablesInRegistrationOrder)
{
    TKindTestGame db;
    const std::vector<TTable*>& tables = db.GetTablesInOrder();
    // This must be an ASSERT, not an EXPECT: the loop indexes kCatalogue by the table's position,
    // so a count mismatch has to end the test before it reads past the array.
    ASSERT_EQ(std::size(kCatalogue), tables.size());
    for (size_t i = 0; i < tables.size(); ++i) {
        const CatalogueCase& c = kCatalogue[i];
        SCOPED_TRACE(c.enumName);
        const TTable& table = *tables[i];
        // Each table is checked four ways against its row: its id, its XML plural, its table class
        // and its flags. Its names are then checked again through the database's lookups by enum
        // name and by id.
        EXPECT_EQ(c.tableId, table.GetTableId());
        EXPECT_EQ(wxString(c.xmlPlural), GetXMLName(table.GetPluralXmlId()));
        EXPECT_EQ(c.tableId, table.GetTableClass()->GetTableId());
        EXPECT_EQ(c.savedObjectFieldId, table.GetSavedObjectFieldId());
        EXPECT_EQ(c.preload, table.IsPreload());
        EXPECT_EQ(c.tableId, db.GetTableIdByEnumName(c.enumName, true));
        EXPECT_EQ(wxString(c.singular), db.GetTableSingularName(c.tableId, true));
        EXPECT_EQ(wxString(c.plural), db.GetTablePluralName(c.tableId, true));
    }
    // The game object's class is the shared TGame class, and a freshly built database reports
    // version 121.
    EXPECT_EQ(TGame::GetTableClass(), db.GetGameTableClass());
    EXPECT_EQ(121, db.GetCurrentVersion());
}

TEST(TBrelloquinGame, SchemaCoversEveryTableAndTheClipboardRoot)
{
    TKindTestGame db;
    for (const TTable* table : db.GetTablesInOrder()) {
        SCOPED_TRACE(table->GetEnumName());
        // A plain construction registers every table class with the same range, 121 to 121.
        EXPECT_EQ(121, table->GetTableClass()->GetVersionHigh());
        EXPECT_EQ(121, table->GetTableClass()->GetVersionLow());
    }
    // The counts pin the schema: the game class has 100 fields and the clipboard root has one.
    EXPECT_EQ(100u, TGame::GetTableClass()->GetFields().size());
    EXPECT_EQ(1u, TClipboardRoot::GetTableClass()->GetFields().size());
    EXPECT_EQ(121, TClipboardRoot::GetTableClass()->GetVersionLow());
}

TEST(TBrelloquinGame, LaterInstancesLeaveNamesAndSchemaAsTheyAre)
{
    TKindTestGame first;
    // Lowering the low version to 99 marks the shared schema, so a second construction that
    // registered again would show up as a changed low version.
    first.RegisterSchema(99, 121);
    {
        TBrelloquinGame second;
        EXPECT_EQ(99, TText::GetTableClass()->GetVersionLow()) << "a second game registers nothing";
        // The second game still gets its own default language, even though it registers nothing.
        EXPECT_EQ(1, second.GetObjectCount(eLanguages));
    }
    // The schema is held by the static table classes and shared by all instances, so the range
    // other tests expect must be restored here.
    first.RegisterSchema(121, 121);
    // Lookups by id and by name must still answer after the second game is gone.
    EXPECT_EQ("TextSave", GetXMLName(483));
    EXPECT_EQ("BrelloquinAdventureMax", GetXMLName(636));
    EXPECT_EQ(XN_GameSceneBrightness, FindXMLName("SceneBrightness"));
}

TEST(TBrelloquinGame, NewGameHasTheDefaultObjects)
{
    TKindTestGame db;
    // A new game starts unmodified, even though it already holds default objects.
    EXPECT_FALSE(db.IsModified());
    EXPECT_EQ(1, db.GetObjectCount(eLanguages));
    EXPECT_EQ(1, db.GetObjectCount(eLoadings));
    EXPECT_EQ(5, db.GetObjectCount(eInterfaceClasses));
    // The sum runs over every table. Seven is one language plus one loading plus five interface
    // classes, which proves every other table is empty.
    int total = 0;
    for (const TTable* table : db.GetTablesInOrder())
        total += table->GetCount();
    EXPECT_EQ(7, total) << "nothing but the language, the loading and the interface classes";
    const TGame game(db.Game());
    EXPECT_EQ(wxPoint(640, 480), game.GetPoint(XN_GameWindowResolution));
    EXPECT_EQ(600, game.GetInt(XN_GameHoldTime));
    EXPECT_EQ(40, game.GetInt(XN_GamePictureCacheSize));
}

TEST(TBrelloquinGame, InitNewGameStartsAgain)
{
    TKindTestGame db;
    // Three kinds of change must all be undone: an object in an empty table, a changed game field,
    // and an extra object in a table that has a default one.
    db.Create(eScenes, db.Game(), XN_GameSceneLinks, "Hall");
    db.Game().SetInt(XN_GameHoldTime, 50, false);
    db.Create(eLanguages, db.Game(), XN_GameLanguages, "second");
    ASSERT_TRUE(db.IsModified());
    EXPECT_TRUE(db.InitNewGame());
    EXPECT_FALSE(db.IsModified());
    EXPECT_EQ(0, db.GetObjectCount(eScenes));
    EXPECT_EQ(0, db.GetObjectCount(eTexts));
    EXPECT_EQ(1, db.GetObjectCount(eLanguages));
    // The hold time is back to the new-game default of 600, not the 50 set above.
    EXPECT_EQ(600, db.Game().GetInt(XN_GameHoldTime));
    EXPECT_EQ(0, db.Game().GetListLength(XN_GameSceneLinks));
}

TEST(TBrelloquinGame, BeforeSaveOrdersOutfitAnimationsByDirection)
{
    TKindTestGame db;
    // The character and its outfit give three animation lists to sort.
    const TBrelloquinObject character = db.Create(eCharacters, db.Game(), XN_GameCharacterLinks, "Bob");
    const TBrelloquinObject outfit = db.Create(eOutfits, character, XN_CharacterOutfits, "plain");
    const TBrelloquinObject talk = db.Create(eAnimations, outfit, XN_OutfitTalkAnimations, "talk");
    // Direction 2 is set on the created talk animation, so the save must place it by this value
    // and not by when it was created.
    talk.SetInt(XN_AnimationDirection, 2, false);
    TObjectList animations;
    for (int fieldId : {XN_OutfitWalkAnimations, XN_OutfitTalkAnimations, XN_OutfitStandingAnimations}) {
        TObjectList list;
        outfit.GetLinks(fieldId, false, list);
        for (const auto& animation : list) {
            // Mirroring each order around 40 moves it away from its direction before the save; for
            // example, an order of 2 becomes 38.
            animation->SetOrder(40 - animation->GetOrder());
            animations.PushBack(*animation);
        }
    }
    // There are nine animations over the three lists but only one was created here, so the new
    // outfit already holds the other eight.
    ASSERT_EQ(9u, animations.Size());
    wxString text;
    EXPECT_TRUE(db.SaveToString(text)) << "saving runs the hook and succeeds";
    for (const auto& animation : animations) {
        SCOPED_TRACE(animation->GetName());
        // After the save, every animation's order equals its direction, whichever list it is in.
        EXPECT_EQ(animation->GetInt(XN_AnimationDirection), animation->GetOrder());
    }
}

// The game object owns the tables' objects and is owned by none: an owning link to it is refused,
// even from an object outside its tree, which then goes alone.
TEST(TBrelloquinGame, TheGameObjectIsOwnedByNone)
{
    TKindTestGame game;
    TBrelloquinObject root;
    // root is filled with the game object itself.
    game.GetGameObject(root);
    const TBrelloquinObject scene = game.Create(eScenes, root, XN_GameSceneLinks, "hall");
    const TBrelloquinObject hero = game.Create(eCharacters, root, XN_GameCharacterLinks, "hero");
    // Once released, hero no longer hangs under the game, so it stands outside the game's tree.
    ASSERT_TRUE(game.ReleaseFromParent(hero));
    {
        ScopedLogCapture log;
        // CharacterItems is an owning link; pointing it at the game object is refused with a
        // warning and nothing is added.
        EXPECT_FALSE(hero.AddLink(XN_CharacterItems, &root, false));
        EXPECT_TRUE(log.Contains("is no object of a table and has no owner; the owning link in field CharacterItems "
                                 "of 'hero'",
                                 wxLOG_Warning));
    }
    EXPECT_EQ(0, hero.GetListLength(XN_CharacterItems));
    // The refused link leaves the game object without a parent.
    EXPECT_EQ(nullptr, root.GetParentObject());
    // Deleting hero with its children removes hero alone. Since the link was refused, root is not
    // among hero's children, and the scene stays.
    EXPECT_TRUE(game.DeleteChildren(hero));
    EXPECT_TRUE(hero.IsEmpty());
    EXPECT_FALSE(scene.IsEmpty()) << "the game keeps what it owns";
    EXPECT_EQ(nullptr, root.GetParentObject());
}

TEST(TBrelloquinGame, NewGameDocumentRoundTrip)
{
    TKindTestGame source;
    wxString text;
    ASSERT_TRUE(source.SaveToString(text));
    EXPECT_TRUE(text.Contains("<BrelloquinAdventure version=\"121\""));
    // last starts at 0, and the root element is written before any table, so the first table's
    // position is already past it.
    size_t last = 0;
    for (const CatalogueCase& c : kCatalogue) {
        SCOPED_TRACE(c.xmlPlural);
        // The trailing space keeps a table from matching a longer name. For example, "<Texts"
        // alone would also match "<TextsSave", and "<Actions" would also match "<ActionsSave".
        const size_t at = text.find(wxString("<") + c.xmlPlural + " ");
        if (c.savedObjectFieldId != -1) {
            EXPECT_EQ(wxString::npos, at) << "running-state tables are for savegames only";
            continue;
        }
        ASSERT_NE(wxString::npos, at);
        EXPECT_GT(at, last) << "tables are written in registration order";
        last = at;
    }
    // The game element is written before the loadings table, the first registered table.
    EXPECT_LT(text.find("<Game "), text.find("<Loadings "));

    ScopedTempDir folder;
    const wxFileName path(folder.File("new.xml"));
    ASSERT_TRUE(source.SaveFile(path, nullptr));
    TKindTestGame read;
    // The stale scene must be gone after the load, because reading a document replaces the
    // database's contents.
    read.Create(eScenes, read.Game(), XN_GameSceneLinks, "stale");
    ScopedLogCapture log;
    TXMLReader reader;
    int version = -1;
    // Load reads the file and reports its version; LoadFromReader then reads the rest of the game
    // document from the same reader.
    ASSERT_TRUE(read.Load(path, reader, version));
    ASSERT_TRUE(read.LoadFromReader(reader, version, TBrelloquin::kGameDocument, false, nullptr, nullptr));
    EXPECT_FALSE(log.HasErrors());
    EXPECT_EQ(121, version);
    EXPECT_EQ(0, read.GetObjectCount(eScenes));
    const TGame game(read.Game());
    EXPECT_EQ(source.Game().GetString(XN_GameId), game.GetString(XN_GameId));
    EXPECT_EQ(wxPoint(640, 480), game.GetPoint(XN_GameWindowResolution));
    EXPECT_EQ(600, game.GetInt(XN_GameHoldTime));
    EXPECT_EQ(40, game.GetInt(XN_GamePictureCacheSize));
    // Text speed is not taken from the document; it is set to 100 once the read is done.
    EXPECT_EQ(100, game.GetInt(XN_GameTextSpeed)) << "set after the read";
    TObjectList languages;
    game.GetLinks(XN_GameLanguages, false, languages);
    ASSERT_EQ(1u, languages.Size());
    // The standard language link points at the one language the new game had.
    EXPECT_EQ(*languages.Front(), game.GetLink(XN_GameStandardLanguage));
    TObjectList classes;
    // Sorted order puts MainInterface first and Miscellaneous last among the five interface
    // classes.
    game.GetSortedLinks(XN_GameInterfaceClasses, classes);
    ASSERT_EQ(5u, classes.Size());
    EXPECT_EQ("MainInterface", classes.Front()->GetString(XN_InterfaceClassName));
    EXPECT_EQ("Miscellaneous", classes.Back()->GetString(XN_InterfaceClassName));
    EXPECT_FALSE(game.GetLink(XN_GameLoading).IsEmpty());
}

} // namespace
