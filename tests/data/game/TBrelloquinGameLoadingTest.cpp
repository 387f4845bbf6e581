#include "data/game/TBrelloquinGame.h"

#include "data/files/TComposedFile.h"
#include "data/files/TComposedFileRegistry.h"
#include "data/files/TScrambleKeys.h"

#include "data/files/TXMLReader.h"
#include "data/files/TXMLWriter.h"
#include "data/game/GameTestDatabase.h"
#include "ScopedCurrentFolder.h"
#include "ScopedLogCapture.h"
#include "ScopedTempDir.h"

#include <gtest/gtest.h>

using namespace gametest;

namespace {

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

std::string Text(TBrelloquinGame& game)
{
    wxString text;
    game.SaveToString(text);
    return std::string(text.utf8_str());
}

} // namespace

TEST(TBrelloquinGameLoading, AGameWrittenLoadedAndWrittenAgainIsTheSame)
{
    ScopedCurrentFolder keep;
    ScopedTempDir folder;
    TGameTestDatabase original;
    Populate(original);
    // Loading repairs what the upgrade repairs on every load; a loaded game is written once first.
    const wxFileName first(folder.File("first.xml"));
    ASSERT_TRUE(original.SaveFile(first, nullptr));
    TGameTestDatabase once;
    ASSERT_TRUE(once.LoadWithProgress(first, false, nullptr, nullptr));
    const wxFileName second(folder.File("second.xml"));
    ASSERT_TRUE(once.SaveFile(second, nullptr));

    TGameTestDatabase game;
    TXMLReader reader;
    ASSERT_TRUE(game.Load(second, reader));
    ASSERT_TRUE(game.LoadFromReader(reader, false, nullptr, nullptr));
    EXPECT_FALSE(game.IsModified());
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
    const Case cases[] = {{"Characters", 0}, {"Interfaces", 1}, {"Fonts", 3}, {"Scenes", 4}, {"Texts", 14},
                          {"Languages", 18}, {"Values", 20}, {"AreaActions", 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        std::string text = whole;
        const size_t start = text.find(std::string("\t<") + c.table + " ");
        const std::string end = std::string("</") + c.table + ">\r\n";
        ASSERT_NE(std::string::npos, start);
        ASSERT_NE(std::string::npos, text.find(end, start));
        text.erase(start, text.find(end, start) + end.size() - start);
        const wxFileName path(folder.Write("game.xml", text));
        const std::vector<std::string> expected = {"Problem reading from table " + std::to_string(c.id) + " " + c.table};
        {
            TGameTestDatabase game;
            TXMLReader reader;
            ScopedLogCapture log;
            EXPECT_FALSE(game.Load(path, reader) && game.LoadFromReader(reader, false, nullptr, nullptr));
            EXPECT_EQ(expected, texts(log)) << "in two reads";
        }
        TGameTestDatabase game;
        ScopedLogCapture log;
        EXPECT_FALSE(game.LoadWithProgress(path, false, nullptr, nullptr));
        EXPECT_EQ(expected, texts(log)) << "in one read";
    }
}

// The preliminary read takes the game object and the loading screens from the head of the document
// and reads no further: a fault behind them is left to the full read, which reports it alone.
TEST(TBrelloquinGameLoading, ThePreliminaryReadStopsAfterTheLoadingScreens)
{
    ScopedCurrentFolder keep;
    ScopedTempDir folder;
    TGameTestDatabase original;
    Populate(original);
    std::string text = Text(original);
    ASSERT_LT(text.find("<Loadings"), text.find("<Scenes"));
    text.insert(text.find("<Languages"), "\x01");
    const wxFileName path(folder.Write("game.xml", text));

    TGameTestDatabase game;
    TXMLReader reader;
    ASSERT_TRUE(game.Load(path, reader));
    EXPECT_EQ(1, game.GetObjectCount(eLoadings));
    EXPECT_EQ(0, game.GetObjectCount(eScenes));
    EXPECT_EQ(0, game.GetObjectCount(eLanguages));

    ScopedLogCapture log;
    EXPECT_FALSE(game.LoadFromReader(reader, false, nullptr, nullptr));
    ASSERT_EQ(2u, log.Entries().size());
    EXPECT_TRUE(log.Entries()[0].text.Contains("the document is not well-formed XML")) << log.Entries()[0].text;
    EXPECT_EQ("Could not read the document game.xml", log.Entries()[1].text);
    EXPECT_EQ(0, game.GetObjectCount(eLoadings)) << "nothing of a broken game stays";
}

TEST(TBrelloquinGameLoading, SavegameRoundTripRestoresTheRuntimeState)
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
    const TMemoryBuffer& buffer = writer.GetBuffer();
    const wxString savePath =
        folder.Write("save.xml", std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + buffer.GetLength()));

    hero.SetInt(XN_CharacterVisibility, 90, false);
    int version = -1;
    ASSERT_TRUE(game.LoadSaveGame(wxFileName(savePath), wxFileName(folder.File("game.xml")), &version));
    EXPECT_EQ(TBrelloquinGame::kCurrentVersion, version);
    EXPECT_EQ(40, hero.GetInt(XN_CharacterVisibility));

    std::string newer(buffer.GetData(), buffer.GetData() + buffer.GetLength());
    newer.replace(newer.find("version=\"121\""), 13, "version=\"122\"");
    const wxString newerPath = folder.Write("newer.xml", newer);
    hero.SetInt(XN_CharacterVisibility, 90, false);
    ScopedLogCapture log;
    EXPECT_FALSE(game.LoadSaveGame(wxFileName(newerPath), wxFileName(), &version));
    EXPECT_TRUE(log.Contains("not supported", wxLOG_Error));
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
    container.AddBuffer(game, wxFileName("Game.xml"), entry, 3);
    const wxString path = folder.File("Game.brq");
    ASSERT_TRUE(container.Write(path, "DATAKEY1"));
    ASSERT_TRUE(TComposedFileRegistry::OpenMainComposedFile(path, "DATAKEY1"));

    const int last = TComposedFileRegistry::GetMainComposedFile().GetEntryCount() - 1;
    const wxFileName entryPath(folder.File(wxString::Format("Game.xml#v#-01#%05d#", last)));
    TGameTestDatabase loaded;
    TXMLReader reader;
    const bool ok = loaded.Load(entryPath, reader) && loaded.LoadFromReader(reader, false, nullptr, nullptr);
    TComposedFileRegistry::CloseAllComposedFiles();
    ASSERT_TRUE(ok);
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
    container.AddBuffer(writer.GetBuffer(), wxFileName("kxt_savedata.xml"), entry, 3);
    const wxString path = folder.File("save001.dat");
    ASSERT_TRUE(container.Write(path, TScrambleKeys::GetSaveGameKey()));
    ASSERT_TRUE(TComposedFileRegistry::OpenSaveGameComposedFile(path, TScrambleKeys::GetSaveGameKey()));

    hero.SetInt(XN_CharacterVisibility, 90, false);
    int version = -1;
    const bool ok = game.LoadSaveGame(wxFileName("kxt_savedata.xml#g#-01#00000#"), wxFileName(), &version);
    TComposedFileRegistry::CloseAllComposedFiles();
    ASSERT_TRUE(ok);
    EXPECT_EQ(TBrelloquinGame::kCurrentVersion, version);
    EXPECT_EQ(40, hero.GetInt(XN_CharacterVisibility));
}
