/*
 * Tests how a game is read back: from its own written text, from documents with a table removed or
 * shaped in unusual ways, from a savegame, and from composed containers. Most tests write a game
 * to text with the helpers at the top, change that text, then read it with TXMLReader either in
 * two steps (Load for the preliminary read, then LoadFromReader) or in one (LoadWithProgress).
 * Each file-based test sets up ScopedCurrentFolder before ScopedTempDir, so the current folder is
 * put back after any load that moves it. Composed-file registries are closed before the first
 * assertion on the result, so a failed load does not leave a container open for later tests.
 */
#include "data/game/TBrelloquinGame.h"

#include "data/files/TComposedFile.h"
#include "data/files/TComposedFileRegistry.h"
#include "data/files/TScrambleKeys.h"

#include "data/files/TXMLReader.h"
#include "data/files/TXMLWriter.h"
#include "data/model/TDataGroup.h"
#include "data/model/TTable.h"
#include "data/model/TTableClass.h"
#include "data/game/GameTestDatabase.h"
#include "data/model/RetargetedLink.h"
#include "ScopedCurrentFolder.h"
#include "ScopedLogCapture.h"
#include "ScopedTempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using namespace gametest;

namespace {

// Gives the tests one small game: a hero set as the first character, and two scenes each holding a
// door with an "open" action whose one part links back to that door. Names are unique, so
// FindObjectByName("hero") or "yard door" finds exactly one object.
void Populate(TGameTestDatabase& game)
{
    TBrelloquinObject hero = game.Create(eCharacters, game.Game(), XN_GameCharacterLinks, "hero");
    game.Game().SetLink(XN_GameFirstCharacter, hero, false);
    for (const char* name : {"hall", "yard"}) {
        TBrelloquinObject scene = game.Create(eScenes, game.Game(), XN_GameSceneLinks, name);
        TBrelloquinObject door = game.Create(eObjects, scene, XN_SceneObjects, wxString(name) + " door");
        TBrelloquinObject action = game.Create(eActions, door, XN_ObjectActions, "open");
        TBrelloquinObject part = game.Create(eActionParts, action, XN_ActionActionParts, "");
        part.SetInt(XN_ActionPartCommand, 30, false);
        part.SetLink(XN_ActionPartLink, door, false);
    }
}

// The result of SaveToString is not checked; callers compare or search the returned text, so a
// failed save shows up as a mismatch there.
std::string Text(TBrelloquinGame& game)
{
    wxString text;
    game.SaveToString(text);
    return std::string(text.utf8_str());
}

// The objects of a table as the writer writes their elements, links by the ids they name.
std::string ObjectsText(TBrelloquin& game, int tableId)
{
    // Only the objects' elements are written: no declaration and no root element. The text of one
    // table can then be compared between two games read in different ways.
    TXMLWriter writer;
    writer.SetSaveGame(false);
    writer.Begin(wxFileName());
    writer.SetVersions(TBrelloquinGame::kCurrentVersion, TBrelloquinGame::kCurrentVersion);
    TTable* table = nullptr;
    // A missing table gives the text "no table", which makes the comparison fail unless both games
    // lack it.
    if (!game.GetTable(tableId, table))
        return "no table";
    table->GetTableClass()->SelectFields(false, false, false);
    // Objects are written in the table's own iteration order, so two games that hold the same
    // objects in the same order give the same text.
    table->ForEachObject([&writer](const TBrelloquinObject& object) { object.GetDataGroup()->WriteXML(writer); });
    writer.Finish(false);
    const TMemoryBuffer& buffer = writer.GetBuffer();
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), static_cast<size_t>(buffer.GetLength()));
}

// The first occurrence of what replaced by with; the text must hold it.
std::string Replaced(std::string text, const std::string& what, const std::string& with)
{
    // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
    // returning void. On a miss the failure is recorded and the text comes back unchanged.
    const size_t at = text.find(what);
    EXPECT_NE(std::string::npos, at) << what;
    return at == std::string::npos ? text : text.replace(at, what.size(), with);
}

// The text in another encoding, named in its declaration.
std::string InEncoding(const std::string& text, const char* name, const wxMBConv& conversion)
{
    // The declaration is renamed while the text is still UTF-8, and only then converted. For
    // example, the UTF-8 bytes C3 A7 of "ç" become the single byte E7 in ISO-8859-1 or
    // windows-1252.
    const std::string declared = Replaced(text, "encoding=\"UTF-8\"", std::string("encoding=\"") + name + "\"");
    const wxCharBuffer bytes = wxString::FromUTF8(declared).mb_str(conversion);
    return std::string(bytes.data(), bytes.length());
}

std::string InLatin1(const std::string& text)
{
    return InEncoding(text, "ISO-8859-1", wxConvISO8859_1);
}

std::string InWindows1252(const std::string& text)
{
    return InEncoding(text, "windows-1252", wxCSConv(wxFONTENCODING_CP1252));
}

// What Python's XML writer writes when given the codec name "latin-1".
std::string InLatin1ByPythonsName(const std::string& text)
{
    return InEncoding(text, "latin-1", wxConvISO8859_1);
}

// The text in UTF-16 behind its byte order mark, its declaration naming the encoding given.
std::string InUTF16Declared(const std::string& text, const char* name)
{
    const wxString declared =
        wxString::FromUTF8(Replaced(text, "encoding=\"UTF-8\"", std::string("encoding=\"") + name + "\""));
    // FF FE is the little-endian UTF-16 byte order mark. Each character then takes two bytes, low
    // byte first: '<' (0x3C) becomes 3C 00 and 'ç' (0xE7) becomes E7 00.
    std::string bytes = "\xFF\xFE";
    for (const wxUniChar c : declared) {
        const auto code = static_cast<uint32_t>(c.GetValue());
        bytes += static_cast<char>(code & 0xFF);
        bytes += static_cast<char>(code >> 8);
    }
    return bytes;
}

std::string InUTF16(const std::string& text)
{
    return InUTF16Declared(text, "UTF-16");
}

// What a text editor writes when it saves the document as "Unicode": the declaration as it was.
std::string AsUnicode(const std::string& text)
{
    // The bytes are UTF-16 but the declaration still says UTF-8. The case expects all three
    // languages back, so the read has to follow the byte order mark here.
    return InUTF16Declared(text, "UTF-8");
}

// The text without its languages.
std::string WithoutLanguages(const std::string& text)
{
    // Each language element runs from its start tag, indented two tabs, to the next "</Language>"
    // line end. The two tabs and the trailing space keep the one-tab "<Languages" table tag from
    // matching. The search restarts from the top after each erase because the erase shifts every
    // later position.
    std::string changed = text;
    const std::string end = "</Language>\r\n";
    for (size_t at = changed.find("\t\t<Language "); at != std::string::npos; at = changed.find("\t\t<Language "))
        changed.erase(at, changed.find(end, at) + end.size() - at);
    return changed;
}

// Ways a game document may hold its loading screens and languages behind the bulk of the game:
// the written text with the replacements made and then changed whole, and the languages it then
// holds.
struct PreloadCase
{
    const char* what;
    // Applied in order, each to the first occurrence in the text as changed so far; an empty list
    // leaves the written text alone.
    std::vector<std::pair<std::string, std::string>> replacements;
    // Applied to the whole text after the replacements; nullptr means no change.
    std::string (*change)(const std::string& text);
    // Languages expected in the whole read: one standard language of the new game plus the two the
    // test adds, so 3, or 0 once WithoutLanguages has removed them all.
    int languages;
};

// The second case puts text that looks like table tags where XML makes it no element: a comment, a
// processing instruction, a CDATA section and an attribute value. A read that took those for tags
// would find a wrong table or a language with id 9.
const PreloadCase kPreloadCases[] = {
    {"as written", {}, nullptr, 3},
    {"markup naming the tables in comments, instructions, CDATA sections and values",
     {{"\t<Languages", "<!-- <Languages><Language id=\"9\"/> -->\t<Languages"},
      {"</Scenes>", "<?note </Scenes><Languages>?></Scenes>"},
      {"</Objects>", "<![CDATA[</Objects><Languages><Language id=\"9\"/>]]></Objects>"},
      {"name=\"yard\"", "name='yard > \"hall\"/>'"}},
     nullptr, 3},
    {"a namespace of the root used inside the languages",
     {{"<BrelloquinAdventure ", "<BrelloquinAdventure xmlns:n=\"urn:n\" "},
      {"<Language name=\"English\"", "<Language n:note=\"1\" name=\"English\""}},
     nullptr, 3},
    {"an entity of the document type inside the languages",
     {{"<BrelloquinAdventure ", "<!DOCTYPE BrelloquinAdventure [<!ENTITY e \"E\">]><BrelloquinAdventure "},
      {"<Language name=\"English\"", "<Language name=\"&e;nglish\""}},
     nullptr, 3},
    {"a table before them with a prefix",
     {{"<Scenes ", "<x:Scenes xmlns:x=\"urn:x\" "}, {"</Scenes>", "</x:Scenes>"}}, nullptr, 3},
    {"another encoding", {}, InLatin1, 3},
    {"windows-1252", {}, InWindows1252, 3},
    {"two bytes a character", {}, InUTF16, 3},
    {"latin-1", {}, InLatin1ByPythonsName, 3},
    {"saved as Unicode", {}, AsUnicode, 3},
    {"no languages", {}, WithoutLanguages, 0},
};

} // namespace

TEST(TBrelloquinGameLoading, AGameWrittenLoadedAndWrittenAgainIsTheSame)
{
    ScopedCurrentFolder keep;
    ScopedTempDir folder;
    TGameTestDatabase original;
    Populate(original);
    // Loading repairs what the upgrade repairs on every load; a loaded game is written once first.
    const wxFileName first(folder.File("first.xml"));
    // Written once and loaded once before the compared write, so the compared bytes come from a
    // game that has already been loaded.
    ASSERT_TRUE(original.SaveFile(first, nullptr));
    TGameTestDatabase once;
    ASSERT_TRUE(once.LoadWithProgress(first, false, nullptr, nullptr));
    const wxFileName second(folder.File("second.xml"));
    ASSERT_TRUE(once.SaveFile(second, nullptr));

    TGameTestDatabase game;
    TXMLReader reader;
    ASSERT_TRUE(game.Load(second, reader));
    ASSERT_TRUE(game.LoadFromReader(reader, false, nullptr, nullptr));
    // Loading itself must not mark the game as changed.
    EXPECT_FALSE(game.IsModified());
    // The file written by SaveFile must equal, byte for byte, the text the two-step read gives
    // back through SaveToString.
    EXPECT_EQ(ScopedTempDir::Read(second.GetFullPath()), [&] {
        const std::string text = Text(game);
        return std::vector<uint8_t>(text.begin(), text.end());
    }());
}

// A game document without one of its tables fails to load with a message that names that table,
// in the two reads of the player as in the one read of the tools.
TEST(TBrelloquinGameLoading, AGameWithoutATableFailsNamingThatTable)
{
    ScopedCurrentFolder keep;
    ScopedTempDir folder;
    TGameTestDatabase original;
    const std::string whole = Text(original);
    auto texts = [](const ScopedLogCapture& log) {
        std::vector<std::string> texts;
        for (const ScopedLogCapture::Entry& entry : log.Entries())
            texts.push_back(std::string(entry.text.utf8_str()));
        return texts;
    };
    struct Case { const char* table; int id; };
    // Each table name is paired with the id the message must show, for example "Problem reading
    // from table 4 Scenes".
    const Case cases[] = {{"Characters", 0}, {"Interfaces", 1}, {"Fonts", 3}, {"Scenes", 4}, {"Texts", 14},
                          {"Languages", 18}, {"Values", 20}, {"AreaActions", 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        std::string text = whole;
        // Table elements are indented one tab and their start tag name is followed by a space. The
        // erase runs through the end tag and its CRLF, so no blank line is left.
        const size_t start = text.find(std::string("\t<") + c.table + " ");
        const std::string end = std::string("</") + c.table + ">\r\n";
        ASSERT_NE(std::string::npos, start);
        ASSERT_NE(std::string::npos, text.find(end, start));
        text.erase(start, text.find(end, start) + end.size() - start);
        const wxFileName path(folder.Write("game.xml", text));
        // The whole log must be exactly this one line; any extra warning or message fails the
        // case.
        const std::vector<std::string> expected = {"Problem reading from table " + std::to_string(c.id) + " " + c.table};
        {
            TGameTestDatabase game;
            TXMLReader reader;
            ScopedLogCapture log;
            // Because of &&, LoadFromReader runs only if Load succeeded; a failure in either step
            // counts.
            EXPECT_FALSE(game.Load(path, reader) && game.LoadFromReader(reader, false, nullptr, nullptr));
            EXPECT_EQ(expected, texts(log)) << "in two reads";
        }
        TGameTestDatabase game;
        ScopedLogCapture log;
        EXPECT_FALSE(game.LoadWithProgress(path, false, nullptr, nullptr));
        EXPECT_EQ(expected, texts(log)) << "in one read";
    }
}

// The preliminary read takes the game object, the loading screens and the languages and reads no
// further: a fault behind them is left to the full read, which reports it alone.
TEST(TBrelloquinGameLoading, ThePreliminaryReadStopsAfterTheLanguages)
{
    ScopedCurrentFolder keep;
    ScopedTempDir folder;
    TGameTestDatabase original;
    Populate(original);
    std::string text = Text(original);
    // The scenes lie between the loadings and the languages, so the preliminary read must pass
    // over the Scenes table to reach the languages.
    ASSERT_LT(text.find("<Loadings"), text.find("<Scenes"));
    ASSERT_LT(text.find("<Scenes"), text.find("<Languages"));
    // Far enough behind them that the read does not look so far ahead.
    std::string padding;
    // 400 comments of 18 bytes each, about 7200 bytes, put the fault well behind the languages.
    // Byte 0x01 is not allowed in an XML 1.0 document, so the full read must stop there.
    for (int i = 0; i < 400; ++i)
        padding += "<!-- padding -->\r\n";
    text.insert(text.find("<TextLanguages"), padding + "\x01");
    const wxFileName path(folder.Write("game.xml", text));

    TGameTestDatabase game;
    TXMLReader reader;
    ASSERT_TRUE(game.Load(path, reader));
    // In this game each preload table has exactly one object and every other table has none after
    // the preliminary read, including the two scenes Populate made.
    for (const TTable* table : game.GetTablesInOrder())
        EXPECT_EQ(table->IsPreload() ? 1 : 0, table->GetCount()) << "table " << table->GetTableId();
    EXPECT_EQ(1, game.GetObjectCount(eLoadings));
    EXPECT_EQ(1, game.GetObjectCount(eLanguages));

    ScopedLogCapture log;
    EXPECT_FALSE(game.LoadFromReader(reader, false, nullptr, nullptr));
    // Exactly two entries: the parser's message, then the one naming the file.
    ASSERT_EQ(2u, log.Entries().size());
    EXPECT_TRUE(log.Entries()[0].text.Contains("the document is not well-formed XML")) << log.Entries()[0].text;
    EXPECT_EQ("Could not read the document game.xml", log.Entries()[1].text);
    // The loading screen read by the preliminary read is gone too after the failed full read.
    EXPECT_EQ(0, game.GetObjectCount(eLoadings)) << "nothing of a broken game stays";
}

// The preliminary read holds the game object, the loading screens and the languages of the
// document, as the whole read reads them, and nothing else, however the document writes them.
TEST(TBrelloquinGameLoading, ThePreliminaryReadHoldsTheLoadingsAndLanguagesAlone)
{
    ScopedCurrentFolder keep;
    ScopedTempDir folder;
    TGameTestDatabase original;
    Populate(original);
    // 150 scenes here plus Populate's two give the 152 expected below. Each lamp gets a different
    // visibility value, so the scenes are not all written alike.
    for (int s = 0; s < 150; ++s) {
        TBrelloquinObject scene =
            original.Create(eScenes, original.Game(), XN_GameSceneLinks, wxString::Format("scene %d", s));
        original.Create(eObjects, scene, XN_SceneObjects, "lamp").SetInt(XN_ObjectVisibility, s, false);
    }
    // The string is split because a hex escape goes on through every hex digit, and 'a' is one;
    // "\xA7ais" would not end at A7.
    for (const char* language : {"English", "Fran\xC3\xA7" "ais"})
        original.Create(eLanguages, original.Game(), XN_GameLanguages, wxString::FromUTF8(language));
    const std::string written = Text(original);
    for (const PreloadCase& c : kPreloadCases) {
        SCOPED_TRACE(c.what);
        std::string text = written;
        for (const auto& [what, with] : c.replacements)
            text = Replaced(text, what, with);
        // The change is applied after the replacements, so an encoding case re-encodes the text as
        // already edited.
        const wxFileName path(folder.Write("game.xml", c.change ? c.change(text) : text));
        TGameTestDatabase game;
        TXMLReader reader;
        ASSERT_TRUE(game.Load(path, reader));
        for (const TTable* table : game.GetTablesInOrder())
            if (!table->IsPreload())
                EXPECT_EQ(0, table->GetCount()) << "table " << table->GetTableId();
        // The whole document from the same reader, not upgraded: the tables as it holds them.
        TGameTestDatabase whole;
        int version = -1;
        {
            ScopedLogCapture log;
            // This overload reads the whole document without the upgrade. Its log is captured so
            // that warnings from the read do not reach the test output.
            ASSERT_TRUE(whole.LoadFromReader(reader, version, TBrelloquin::kGameDocument, false, nullptr, nullptr));
        }
        EXPECT_EQ(152, whole.GetObjectCount(eScenes));
        EXPECT_EQ(c.languages, whole.GetObjectCount(eLanguages));
        // The preliminary read must give the loadings and languages exactly as the whole read
        // gives them, written object by object.
        for (const int table : {eLoadings, eLanguages})
            EXPECT_EQ(ObjectsText(whole, table), ObjectsText(game, table)) << "table " << table;
    }
}

TEST(TBrelloquinGameLoading, SavegameRoundTripRestoresTheRuntimeState)
{
    ScopedCurrentFolder keep;
    ScopedTempDir folder;
    TGameTestDatabase game;
    Populate(game);
    TBrelloquinObject hero;
    ASSERT_TRUE(game.FindObjectByName("hero", eCharacters, hero));
    // Visibility 40 is what the savegame holds. Setting 90 before each load shows whether the load
    // restored the saved value or left the game as it was.
    hero.SetInt(XN_CharacterVisibility, 40, false);
    TXMLWriter writer;
    ASSERT_TRUE(game.SaveSaveGame(writer, wxFileName()));
    const TMemoryBuffer& buffer = writer.GetBuffer();
    const wxString savePath =
        folder.Write("save.xml", std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + buffer.GetLength()));

    hero.SetInt(XN_CharacterVisibility, 90, false);
    int version = -1;
    ASSERT_TRUE(game.LoadSaveGame(wxFileName(savePath), wxFileName(folder.File("game.xml")), &version));
    EXPECT_EQ(TBrelloquinGame::kCurrentVersion, version);
    EXPECT_EQ(40, hero.GetInt(XN_CharacterVisibility));

    std::string newer(buffer.GetData(), buffer.GetData() + buffer.GetLength());
    // Replaces 13 characters, exactly the length of version="121", so the savegame claims version
    // 122.
    newer.replace(newer.find("version=\"121\""), 13, "version=\"122\"");
    const wxString newerPath = folder.Write("newer.xml", newer);
    hero.SetInt(XN_CharacterVisibility, 90, false);
    ScopedLogCapture log;
    EXPECT_FALSE(game.LoadSaveGame(wxFileName(newerPath), wxFileName(), &version));
    EXPECT_TRUE(log.Contains("not supported", wxLOG_Error));
    // The rejected savegame leaves the state as it was before the load.
    EXPECT_EQ(90, hero.GetInt(XN_CharacterVisibility));
}

TEST(TBrelloquinGameLoading, LoadsTheLastEntryOfTheMainContainer)
{
    ScopedCurrentFolder keep;
    ScopedTempDir folder;
    TGameTestDatabase written;
    Populate(written);
    const std::string document = Text(written);

    // The game document goes last, compressed and scrambled, as the packer stores it.
    TComposedFile container;
    container.Reset(-1, kComposedMain);
    TMemoryBuffer picture, game;
    picture.AppendText("not a game");
    game.AppendText(document);
    wxString entry;
    container.AddBuffer(picture, wxFileName("title.png"), entry, 0);
    // The picture goes first and the game second, so the game document is the container's last
    // entry.
    container.AddBuffer(game, wxFileName("Game.xml"), entry, 3);
    const wxString path = folder.File("Game.brq");
    // The container is opened below with the same key it was written with.
    ASSERT_TRUE(container.Write(path, "DATAKEY1"));
    ASSERT_TRUE(TComposedFileRegistry::OpenMainComposedFile(path, "DATAKEY1"));

    const int last = TComposedFileRegistry::GetMainComposedFile().GetEntryCount() - 1;
    // With two entries, last is 1 and the path names "Game.xml#v#-01#00001#"; %05d pads the index
    // to five digits.
    const wxFileName entryPath(folder.File(wxString::Format("Game.xml#v#-01#%05d#", last)));
    TGameTestDatabase loaded;
    TXMLReader reader;
    const bool ok = loaded.Load(entryPath, reader) && loaded.LoadFromReader(reader, false, nullptr, nullptr);
    // Closed before the assertion so that a failed load does not leave the main container
    // registered for later tests.
    TComposedFileRegistry::CloseAllComposedFiles();
    ASSERT_TRUE(ok);
    // Loading from the container leaves the current folder at the container's folder;
    // ScopedCurrentFolder puts it back when the test ends.
    EXPECT_EQ(wxFileName(folder.Path()).GetFullPath(), wxFileName(wxGetCwd()).GetFullPath());
    EXPECT_EQ(2, loaded.GetObjectCount(eScenes));
    TBrelloquinObject door;
    EXPECT_TRUE(loaded.FindObjectByName("yard door", eObjects, door));
}

TEST(TBrelloquinGameLoading, LoadsASavegameFromTheSavegameContainer)
{
    ScopedCurrentFolder keep;
    ScopedTempDir folder;
    TGameTestDatabase game;
    Populate(game);
    TBrelloquinObject hero;
    ASSERT_TRUE(game.FindObjectByName("hero", eCharacters, hero));
    hero.SetInt(XN_CharacterVisibility, 40, false);
    TXMLWriter writer;
    ASSERT_TRUE(game.SaveSaveGame(writer, wxFileName()));

    // The engine keeps the saved state as the first entry of a savegame container.
    TComposedFile container;
    container.Reset(-1, kComposedSaveGame);
    wxString entry;
    // The entry added first has index 0, which the path below names as 00000.
    container.AddBuffer(writer.GetBuffer(), wxFileName("kxt_savedata.xml"), entry, 3);
    const wxString path = folder.File("save001.dat");
    ASSERT_TRUE(container.Write(path, TScrambleKeys::GetSaveGameKey()));
    ASSERT_TRUE(TComposedFileRegistry::OpenSaveGameComposedFile(path, TScrambleKeys::GetSaveGameKey()));

    hero.SetInt(XN_CharacterVisibility, 90, false);
    int version = -1;
    // The savegame is read from the open savegame container by entry path, so no file of that name
    // exists on disk.
    const bool ok = game.LoadSaveGame(wxFileName("kxt_savedata.xml#g#-01#00000#"), wxFileName(), &version);
    TComposedFileRegistry::CloseAllComposedFiles();
    ASSERT_TRUE(ok);
    EXPECT_EQ(TBrelloquinGame::kCurrentVersion, version);
    EXPECT_EQ(40, hero.GetInt(XN_CharacterVisibility));
}

namespace {

// A game whose links the cases below point into other tables: the hero with a font, a start
// object in a scene, a condition, a dialog part with its action and a current outfit whose walk
// animation mirrors another.
struct TLinkedGame
{
    explicit TLinkedGame(TGameTestDatabase& game)
    {
        // Each object is kept in a field of its own so the cases can name it through a member
        // pointer. The dialog part owns its action through XN_DialogPartAction, and the second
        // walk animation mirrors the first.
        hero = game.Create(eCharacters, game.Game(), XN_GameCharacterLinks, "hero");
        game.Game().SetLink(XN_GameFirstCharacter, hero, false);
        scene = game.Create(eScenes, game.Game(), XN_GameSceneLinks, "hall");
        start = game.Create(eObjects, scene, XN_SceneObjects, "start");
        hero.SetLink(XN_CharacterStartObject, start, false);
        font = game.Create(eFonts, game.Game(), XN_GameFontLinks, "font");
        hero.SetLink(XN_CharacterFont, font, false);
        condition = game.Create(eConditions, hero, XN_CharacterConditions, "condition");
        TBrelloquinObject dialog = game.Create(eDialogs, hero, XN_CharacterDialogs, "talk");
        part = game.Create(eDialogParts, dialog, XN_DialogDialogParts, "hello");
        action = game.Create(eActions, part, XN_DialogPartAction, "answer");
        outfit = game.Create(eOutfits, hero, XN_CharacterOutfits, "coat");
        hero.SetLink(XN_CharacterCurrentOutfit, outfit, false);
        source = game.Create(eAnimations, outfit, XN_OutfitWalkAnimations, "walk source");
        walk = game.Create(eAnimations, outfit, XN_OutfitWalkAnimations, "mirrored walk");
        walk.SetLink(XN_AnimationMirror, source, false);
    }

    TBrelloquinObject hero, scene, start, font, condition, part, action, outfit, source, walk;
};

struct GameLinkCase
{
    const char* what;
    // Start of the holder's start tag, where the written link is found.
    const char* holderElement;
    int fieldId;
    TBrelloquinObject TLinkedGame::*holder;
    // The object the holder's field names in the written game.
    TBrelloquinObject TLinkedGame::*from;
    // An object of another table that the link is pointed at instead.
    TBrelloquinObject TLinkedGame::*to;
};

// The fields that code follows as links to objects of one table.
const GameLinkCase kGameLinkCases[] = {
    {"a walk animation mirroring a condition", "<Animation name=\"mirrored walk\"", XN_AnimationMirror,
     &TLinkedGame::walk, &TLinkedGame::source, &TLinkedGame::condition},
    {"a walk animation mirroring a scene", "<Animation name=\"mirrored walk\"", XN_AnimationMirror,
     &TLinkedGame::walk, &TLinkedGame::source, &TLinkedGame::scene},
    {"a character starting at a scene", "<Character name=\"hero\"", XN_CharacterStartObject, &TLinkedGame::hero,
     &TLinkedGame::start, &TLinkedGame::scene},
    {"a character whose font is a condition", "<Character name=\"hero\"", XN_CharacterFont, &TLinkedGame::hero,
     &TLinkedGame::font, &TLinkedGame::condition},
    {"a character whose outfit is an animation", "<Character name=\"hero\"", XN_CharacterCurrentOutfit,
     &TLinkedGame::hero, &TLinkedGame::outfit, &TLinkedGame::walk},
    {"a dialog part owning a condition as its action", "<DialogPart name=\"hello\"", XN_DialogPartAction,
     &TLinkedGame::part, &TLinkedGame::action, &TLinkedGame::condition},
    {"an outfit owning a scene as a walk animation", "<Outfit name=\"coat\"", XN_OutfitWalkAnimations,
     &TLinkedGame::outfit, &TLinkedGame::walk, &TLinkedGame::scene},
};

// The warning of a dropped link, up to the tables.
wxString DroppedLink(const TBrelloquinObject& holder, int fieldId, const TBrelloquinObject& target)
{
    // The cases compare whole messages, so the dropped-link warning must begin with this prefix.
    // The texts-game test appends its own ending to the same text.
    return "TBrelloquin::SetupLinks: " + WrongTableLinkText(holder, fieldId, target);
}

TBrelloquinObject Found(const TBrelloquin& game, const TBrelloquinObject& object)
{
    TBrelloquinObject found;
    // The id is built from the object id and table id alone, with -1 in the other two places, so
    // an object of the original game is found again in the game read from its text. If none is
    // found the result stays empty, which the callers assert against.
    game.GetObject(TObjectId(object.GetId().fObjectId, -1, object.GetId().fTableId, -1), found, false);
    return found;
}

} // namespace

// The game is read as the player reads it, the game checks included (they copy a mirror's data
// from the object it mirrors): the link is gone before anything follows it.
TEST(TBrelloquinGameLoading, ALinkIntoAnotherTableIsDroppedAndTheGameLoads)
{
    // Each case builds a fresh game, so only one link is changed per read.
    for (const GameLinkCase& c : kGameLinkCases) {
        SCOPED_TRACE(c.what);
        TGameTestDatabase original;
        TLinkedGame linked(original);
        const TBrelloquinObject& holder = linked.*c.holder;
        const TBrelloquinObject& to = linked.*c.to;
        const std::string text = Retargeted(Text(original), c.holderElement, GetXMLName(c.fieldId).ToStdString(),
                                            linked.*c.from, to);

        TGameTestDatabase game;
        TXMLReader reader;
        // eAsRead is the check the test's comment gives for the player's read; the whole game is
        // then read from the reader in one step.
        ASSERT_TRUE(reader.LoadFromBytes(text.data(), text.size(), TXMLReader::ECheck::eAsRead));
        ScopedLogCapture log;
        ASSERT_TRUE(game.LoadFromReader(reader, false, nullptr, nullptr));
        EXPECT_FALSE(log.HasErrors());
        EXPECT_TRUE(log.Contains(DroppedLink(holder, c.fieldId, to), wxLOG_Warning));
        const TBrelloquinObject readHolder = Found(game, holder);
        const TBrelloquinObject readTarget = Found(game, to);
        // Both objects must survive the read; only the link between them is dropped.
        ASSERT_FALSE(readHolder.IsEmpty());
        ASSERT_FALSE(readTarget.IsEmpty());
        EXPECT_FALSE(readHolder.HasLinkTo(c.fieldId, readTarget));
    }
}

// A savegame is read through the same link setup: its links into another table go too.
TEST(TBrelloquinGameLoading, ASavegameLinkIntoAnotherTableIsDropped)
{
    ScopedCurrentFolder keep;
    ScopedTempDir folder;
    TGameTestDatabase game;
    TLinkedGame linked(game);
    TXMLWriter writer;
    ASSERT_TRUE(game.SaveSaveGame(writer, wxFileName()));
    const TMemoryBuffer& buffer = writer.GetBuffer();
    const std::string saved(buffer.GetData(), buffer.GetData() + buffer.GetLength());
    // The savegame has the hero's current outfit pointed at the mirrored walk animation, which is
    // an animation and not an outfit.
    const wxString path = folder.Write("save.xml", Retargeted(saved, "<Character name=\"hero\"",
                                                              "CharacterCurrentOutfit", linked.outfit, linked.walk));

    ScopedLogCapture log;
    int version = -1;
    ASSERT_TRUE(game.LoadSaveGame(wxFileName(path), wxFileName(folder.File("game.xml")), &version));
    EXPECT_FALSE(log.HasErrors());
    EXPECT_TRUE(log.Contains(DroppedLink(linked.hero, XN_CharacterCurrentOutfit, linked.walk), wxLOG_Warning));
    // The savegame is restored into the same game, so the hero object kept in linked is checked
    // directly.
    EXPECT_FALSE(linked.hero.HasLinkTo(XN_CharacterCurrentOutfit, linked.walk));
}

// The scene list of a texts game takes its texts as well; other tables stay out of it.
TEST(TBrelloquinGameLoading, ATextsGameKeepsTheTextsOfItsSceneList)
{
    TGameTestDatabase original;
    // With this game name the scene list is expected to take texts as well as scenes, as the
    // warning below states for Scenes or Texts.
    original.Game().SetName("##TEXTS");
    TBrelloquinObject scene = original.Create(eScenes, original.Game(), XN_GameSceneLinks, "hall");
    TBrelloquinObject hero = original.Create(eCharacters, original.Game(), XN_GameCharacterLinks, "hero");
    original.Game().SetLink(XN_GameFirstCharacter, hero, false);
    // A text the game writes: one that an object owns.
    const TBrelloquinObject text = hero.GetLink(XN_CharacterName);
    ASSERT_FALSE(text.IsEmpty());
    text.SetName("greeting");
    ASSERT_TRUE(original.Game().SetLink(XN_GameSceneLinks, text, false));
    // The scene entry of the list is pointed at the hero, so the read list holds a character link
    // and a text link. Only the text may remain.
    const std::string written = Retargeted(Text(original), "<Game ", "GameSceneLinks", scene, hero);

    TGameTestDatabase game;
    TXMLReader reader;
    ASSERT_TRUE(reader.LoadFromBytes(written.data(), written.size(), TXMLReader::ECheck::eAsRead));
    ScopedLogCapture log;
    ASSERT_TRUE(game.LoadFromReader(reader, false, nullptr, nullptr));
    EXPECT_TRUE(log.Contains(DroppedLink(original.Game(), XN_GameSceneLinks, hero) +
                                 "Characters points outside table Scenes or Texts; it is dropped",
                             wxLOG_Warning));
    TObjectList listed;
    game.Game().GetLinks(XN_GameSceneLinks, false, listed);
    ASSERT_EQ(1u, listed.Size());
    // The one entry left is the text, kept with its object id, its table and its name.
    EXPECT_EQ(text.GetId().fObjectId, listed.Front()->GetId().fObjectId);
    EXPECT_EQ(eTexts, listed.Front()->GetId().fTableId);
    EXPECT_EQ(wxString("greeting"), listed.Front()->GetName());
}
