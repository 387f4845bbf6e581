// Tests of TPlayerEngine: loading game files (plain, packed, relative) and initialising the game.
#include "engine/shell/TPlayerEngine.h"

#include "ScopedCurrentFolder.h"
#include "ScopedLogCapture.h"
#include "ScopedTempDir.h"
#include "ShellFixtures.h"
#include "data/files/TComposedFile.h"
#include "data/files/TComposedFileRegistry.h"
#include "data/files/TMemoryBuffer.h"
#include "data/files/TScrambleKeys.h"
#include "data/game/kinds/core/TText.h"
#include "data/files/TXMLReader.h"
#include "render/gl/FakeRenderer.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <memory>

namespace {

// Each test gets a fresh engine, a temporary folder, a log capture and a fake renderer; the
// working folder is restored afterwards.
class PlayerEngineTest : public ::testing::Test
{
protected:
    PlayerEngineTest()
        : fEngine(std::make_unique<TPlayerEngine>())
    {
    }
    // The test side deletes the game database. Its pointer is taken before the engine is reset,
    // because the engine can no longer be asked afterwards, and it is deleted only once the engine
    // is gone. Closing the composed files keeps a packed container from staying open into the next
    // test.
    ~PlayerEngineTest() override
    {
        TBrelloquinGame* game = fEngine->GetGameDatabase();
        fEngine.reset();
        delete game;
        TComposedFileRegistry::CloseAllComposedFiles();
    }

    // Members are destroyed in reverse order: renderer, log capture and temporary folder go first,
    // and the working folder is restored last.
    ScopedCurrentFolder fRestore;
    ScopedTempDir fDir;
    ScopedLogCapture fLog;
    FakeRenderer fRenderer;
    std::unique_ptr<TPlayerEngine> fEngine;
};

TEST_F(PlayerEngineTest, IsTheEngineGlobalWhileItLives)
{
    // GetEngine returns the live engine and null once that engine is destroyed.
    EXPECT_EQ(TPlayerEngine::GetEngine(), fEngine.get());
    ASSERT_NE(fEngine->GetGameDatabase(), nullptr);
    TBrelloquinGame* game = fEngine->GetGameDatabase();
    fEngine.reset();
    EXPECT_EQ(TPlayerEngine::GetEngine(), nullptr);
    // A new engine is made so the fixture's destructor still has one to tear down. The old
    // engine's database is deleted here because the fixture cannot reach it any more.
    fEngine = std::make_unique<TPlayerEngine>();
    delete game;
}

TEST_F(PlayerEngineTest, AMissingGameFileFailsQuietly)
{
    TXMLReader reader;
    // A missing file makes LoadGameFile return false without logging any error.
    EXPECT_FALSE(fEngine->LoadGameFile(fDir.File("nothere.xml"), reader));
    EXPECT_FALSE(fLog.HasErrors());
}

TEST_F(PlayerEngineTest, LoadsAPlainGameWithItsLoadingSettings)
{
    ShellGameRecipe recipe;
    recipe.resolution = wxPoint(320, 200);
    recipe.background = "back.png";
    recipe.backgroundCutting = wxRect(0, 0, 100, 60);
    recipe.status = "bar.png";
    recipe.statusCutting = wxRect(2, 3, 40, 10);
    recipe.statusPosition = wxPoint(10, 20);
    recipe.statusCover = true;
    // Capitals in the extension: not a packed container.
    ASSERT_TRUE(WriteShellGame(fDir.File("game.BRQ"), recipe));
    TXMLReader reader;
    ASSERT_TRUE(fEngine->LoadGameFile(fDir.File("game.BRQ"), reader));
    // The file is read as plain XML, so the composed-file registry stays out of composed mode.
    EXPECT_FALSE(TComposedFileRegistry::IsComposedMode());
    EXPECT_EQ(fEngine->GetGameFileName().GetFullPath(), fDir.File("game.BRQ"));

    const TLoadingSettings& settings = fEngine->GetLoadingSettings();
    EXPECT_EQ(settings.background.GetPath().GetFullName(), "back.png");
    EXPECT_EQ(settings.statusSprite.GetPath().GetFullName(), "bar.png");
    // The status rectangle is the status position shifted by the cutting's origin, with the
    // cutting's size kept: (10+2, 20+3) and 40 x 10 give (12, 23, 40, 10).
    EXPECT_EQ(settings.statusRect, wxRect(12, 23, 40, 10));
    EXPECT_FALSE(settings.growMode);
}

TEST_F(PlayerEngineTest, LoadingAGameDerivesItsHoldTimeBeforeTheGameIsListenedTo)
{
    ShellGameRecipe recipe;
    recipe.holdTime = 450;
    ASSERT_TRUE(WriteShellGame(fDir.File("game.xml"), recipe));
    TXMLReader reader;
    ASSERT_TRUE(fEngine->LoadGameFile(fDir.File("game.xml"), reader));
    // The hold time is available straight after LoadGameFile, before any InitGame.
    EXPECT_EQ(fEngine->GetHoldTime(), 450);
}

TEST_F(PlayerEngineTest, ARelativePathKeepsItsSubfolder)
{
    ASSERT_TRUE(wxMkdir(fDir.File("games")));
    ASSERT_TRUE(WriteShellGame(fDir.File("games/g.xml"), ShellGameRecipe()));
    // The working folder is switched so the relative path resolves inside the temporary folder;
    // fRestore puts it back.
    wxSetWorkingDirectory(fDir.Path());
    TXMLReader reader;
    ASSERT_TRUE(fEngine->LoadGameFile("games/g.xml", reader));
    // The stored file name becomes absolute and keeps the "games" subfolder.
    EXPECT_EQ(fEngine->GetGameFileName().GetFullPath(), fDir.File("games/g.xml"));
}

TEST_F(PlayerEngineTest, APackedGameIsReadFromTheContainersLastEntry)
{
    ShellGameRecipe recipe;
    recipe.resolution = wxPoint(800, 600);
    ASSERT_TRUE(WriteShellGame(fDir.File("doc.xml"), recipe));
    ASSERT_TRUE(WriteShellGame(fDir.File("other.xml"), ShellGameRecipe()));
    TComposedFile container;
    container.Reset(-1, 'v');
    wxString entry;
    ASSERT_TRUE(container.AddFile(fDir.File("other.xml"), entry, 1, false));
    ASSERT_TRUE(container.AddFile(fDir.File("other.xml"), entry, 3, false));
    ASSERT_TRUE(container.AddFile(fDir.File("doc.xml"), entry, 3, false));
    // The container's own write path is derived from game.brq, and it is written with the data
    // file key.
    const wxFileName packed = container.GetWritePath(wxFileName(fDir.File("game.brq")));
    ASSERT_TRUE(container.Write(packed, TScrambleKeys::GetDataFileKey()));

    TXMLReader reader;
    ASSERT_TRUE(fEngine->LoadGameFile(packed.GetFullPath(), reader));
    // Loading a packed container switches the registry into composed mode.
    EXPECT_TRUE(TComposedFileRegistry::IsComposedMode());
    TBrelloquinObject gameObject;
    fEngine->GetGameDatabase()->GetGameObject(gameObject);
    EXPECT_EQ(gameObject.GetPoint(XN_GameWindowResolution), wxPoint(800, 600));
}

TEST_F(PlayerEngineTest, InitGameReadsTheTablesAndSelectsTheLanguage)
{
    // Each case gives the language asked for, the game's standard language and the expected
    // selection; an empty selection stands for the first language in the game's list.
    struct LanguageCase { const char* asked; const char* standard; const char* selected; };
    const LanguageCase cases[] = {
        {"de", "en", "de"},
        {"", "en", "en"},
        // Not in the game: the first language, not the standard one.
        {"fr", "en", ""},
    };
    for (const LanguageCase& c : cases)
    {
        SCOPED_TRACE(c.asked);
        // Each case starts from a new engine, with the previous engine's database deleted by the
        // test.
        TBrelloquinGame* game = fEngine->GetGameDatabase();
        fEngine.reset();
        delete game;
        fEngine = std::make_unique<TPlayerEngine>();

        ShellGameRecipe recipe;
        recipe.resolution = wxPoint(400, 300);
        recipe.languages = {"de", "en"};
        recipe.standardLanguage = c.standard;
        ASSERT_TRUE(WriteShellGame(fDir.File("game.xml"), recipe));
        TXMLReader reader;
        ASSERT_TRUE(fEngine->LoadGameFile(fDir.File("game.xml"), reader));
        // LoadGameFile creates a loading screen, and InitGame removes it.
        ASSERT_NE(fEngine->GetLoadingScreen(), nullptr);
        ASSERT_TRUE(fEngine->InitGame(reader, c.asked));
        EXPECT_EQ(fEngine->GetLoadingScreen(), nullptr);
        int width = 0, height = 0;
        fEngine->GetWindowSize(width, height);
        EXPECT_EQ(wxPoint(width, height), wxPoint(400, 300));

        TObjectList languages;
        fEngine->GetGameDatabase()->GetObjects(eLanguages, languages, false);
        // The game holds three language objects although the recipe names two.
        ASSERT_EQ(languages.Size(), 3u);
        wxString selected;
        for (const auto& language : languages)
            if (language->GetId().fObjectId == TText::GetCurrentLanguageId())
                selected = language->GetName();
        // An empty expected name is resolved against the list's front element, following the same
        // order that GetObjects returns.
        const wxString expected = *c.selected ? wxString(c.selected) : languages.Front()->GetName();
        EXPECT_EQ(selected, expected);
        TBrelloquinObject gameObject;
        fEngine->GetGameDatabase()->GetGameObject(gameObject);
        // InitGame also writes the selected language into the game object's standard language
        // link.
        EXPECT_EQ(gameObject.GetLink(XN_GameStandardLanguage).GetName(), expected) << "the game's language field";
    }
}

TEST_F(PlayerEngineTest, InitGameReportsTablesThatCannotBeRead)
{
    ASSERT_TRUE(WriteShellGame(fDir.File("game.xml"), ShellGameRecipe()));
    TXMLReader reader;
    ASSERT_TRUE(fEngine->LoadGameFile(fDir.File("game.xml"), reader));
    // A reader that never read the file gives InitGame no tables, so it fails. The logged error
    // names the game file that was loaded earlier.
    TXMLReader unread;
    EXPECT_FALSE(fEngine->InitGame(unread, ""));
    EXPECT_TRUE(fLog.Contains("Error loading game data from file '" + fDir.File("game.xml") + "'", wxLOG_Error));
}

} // namespace
