// Tests of savegames on a generated game: writing and restoring bookmarks and menu savegames, the
// running state they carry, files that cannot be read, writes that fail, the menu's slots and the
// savegame asked for at start-up.
#include "EngineHarness.h"
#include "ShellFixtures.h"
#include "ScopedEnv.h"
#include "ScopedFileSizeLimit.h"
#include "ScopedLogCapture.h"
#include "ScopedReadOnlyFolder.h"

#include "data/files/GameXMLNames.h"
#include "data/files/TComposedFile.h"
#include "data/files/TMD5.h"
#include "data/files/TScrambleKeys.h"
#include "data/files/TTempFile.h"
#include "data/files/TXMLWriter.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/game/kinds/core/TText.h"
#include "data/model/RetargetedLink.h"
#include "data/model/TGameIdentity.h"
#include "data/model/TObjectList.h"
#include "engine/scene/TSavegameArea.h"
#include "engine/scene/TSceneRuntime.h"
#include "engine/shell/TSaveGameSlot.h"
#include "render/gl/TRenderer.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>

using namespace enginetest;

namespace {

constexpr GLPixel kHall{0x20, 0x40, 0x60};
constexpr GLPixel kCellar{0x60, 0x30, 0x10};
constexpr GLPixel kBox{0xFF, 0xFF, 0x00};
const wxRect kAreas[] = {{10, 10, 80, 60}, {100, 10, 80, 60}, {190, 10, 80, 60}};

std::string ReadBytes(const wxString& path)
{
    std::ifstream in(path.fn_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// After a failed save: the savegame at path is still what it was, and no partial file is left
// beside it in the folder.
void ExpectTheOldSavegameAlone(const wxString& folder, const wxString& path, const std::string& before)
{
    EXPECT_EQ(ReadBytes(path), before);
    wxArrayString left;
    wxDir::GetAllFiles(folder, &left, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(left.size(), 1u) << "no partial file is left beside it";
}

void WriteBytes(const wxString& path, const std::string& bytes)
{
    std::ofstream out(path.fn_str(), std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The Door shows a yellow box while the variable condition "Lit" is true; Hall is named
// "Harbour"; the menu scene "Menu" has three 80 x 60 savegame areas paged by step.
EngineGameRecipe SaveRecipe(const wxString& folder, int step = 3)
{
    EngineGameRecipe recipe;
    recipe.extend = [folder, step](TBrelloquinGame& game, const TBrelloquinObject& gameObject) {
        const wxString picture = folder + "/box.png";
        ASSERT_TRUE(WriteSolidPng(picture, 40, 40, 0xFFFF00));
        const TBrelloquinObject hall = EngineHarness::FindIn(game, eScenes, "Hall");
        const TBrelloquinObject door = EngineHarness::FindIn(game, eObjects, "Door");
        TBrelloquinObject(&door.GetLink(XN_ObjectSprite))
            .SetSprite(XN_SpriteSprite, ShellSprite(picture, wxRect(0, 0, 40, 40), wxPoint(80, 80)), false);
        TBrelloquinObject lit;
        game.CreateObject(lit, eConditions, hall, XN_SceneConditions);
        lit.SetName("Lit");
        lit.SetBool(XN_ConditionIsVariable, true, false);
        lit.SetBool(XN_ConditionValue, false, false);
        door.SetLink(XN_ObjectCondition, lit, false);
        // In every language: the one chosen at start-up is not known yet.
        TObjectList entries;
        hall.GetLink(XN_SceneName).GetLinks(XN_TextAll, false, entries);
        for (const auto& entry : entries)
            entry->SetString(XN_TextLanguageText, "Harbour", false);

        TBrelloquinObject menu;
        game.CreateObject(menu, eScenes, gameObject, XN_GameSceneLinks);
        menu.SetName("Menu");
        menu.SetSprite(XN_SceneSprite, ShellSprite(folder + "/cellar.png", wxRect(0, 0, 640, 480)), false);
        menu.SetRect(XN_SceneScrollableArea, wxRect(0, 0, 640, 480), false);
        menu.SetInt(XN_SceneBrightness, 100, false);
        menu.SetBool(XN_SceneIsMenu, true, false);
        menu.SetRects(XN_SceneSavegameAreas, TRectList(std::begin(kAreas), std::end(kAreas)), false);
        menu.SetInt(XN_SceneSavegameScrollStep, step, false);
        menu.SetLink(XN_SceneSavegameFont, EngineHarness::FindIn(game, eFonts, "Main"), false);
    };
    return recipe;
}

class SavegameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fHarness.Start(SaveRecipe(fHarness.Folder().Path(), Step())));
        fHarness.StartNewGame();
        fHarness.Frame();
        TSaveGameSlot::SetWallClock([] { return wxDateTime(5, wxDateTime::Mar, 2009, 14, 7); });
    }
    void TearDown() override { TSaveGameSlot::SetWallClock({}); }
    virtual int Step() const { return 3; }

    TSceneRuntime& Scene() { return *fHarness.Engine().GetScene(); }
    TBrelloquinObject Lit() { return fHarness.Find(eConditions, "Lit"); }
    wxString SaveFile(const wxString& name) { return fHarness.Folder().Path() + "/savegames/" + name; }
    void EnterMenu()
    {
        Scene().EnterScene(fHarness.Find(eScenes, "Menu"), false);
        fHarness.Frame();
    }
    // A menu savegame in slot 0 written from the running game, then the game again.
    void WriteMenuSavegame()
    {
        EnterMenu();
        fHarness.Click(kAreas[0].GetTopLeft() + wxPoint(5, 5));
        ASSERT_TRUE(fHarness.Engine().WriteSaveGame(-1));
    }

    // Bookmark number of the running game as it is, but with GameCurrentScene naming target.
    // tableIdText, when given, is written as the link's table id in place of the target's.
    void WriteBookmarkGoingOnIn(int number, const TBrelloquinObject& target, const char* tableIdText = nullptr)
    {
        const TBrelloquinObject game = fHarness.GameObject();
        const TBrelloquinObject current = game.GetLink(XN_GameCurrentScene);
        // The game takes no object of another table as its scene: the written link is pointed at
        // one, as a crafted file holds it.
        const bool crafted = !target.IsEmpty() && target.GetId().fTableId != eScenes;
        if (!crafted)
            game.SetLink(XN_GameCurrentScene, target, false);
        TXMLWriter writer;
        const bool saved =
            fHarness.Game().SaveSaveGame(writer, wxFileName(wxString::Format("kxt_savedata%d.xml", number)));
        game.SetLink(XN_GameCurrentScene, current, false);
        ASSERT_TRUE(saved);
        if (crafted || tableIdText)
        {
            TMemoryBuffer& buffer = writer.GetBuffer();
            std::string text(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
            if (crafted)
                text = Retargeted(text, "<Game ", "GameCurrentScene", current, target);
            if (tableIdText)
            {
                const std::string written = LinkIds(target);
                const size_t at = text.find(written, text.find("<GameCurrentScene"));
                ASSERT_NE(at, std::string::npos);
                text.replace(at, written.size(),
                             "id=\"" + std::to_string(target.GetId().fObjectId) + "\" tableId=\"" + tableIdText + "\"");
            }
            ASSERT_TRUE(buffer.SetLength(0) && buffer.Append(text.data(), static_cast<int>(text.size())));
        }
        TSaveGameSlot slot(true, number, 0, 0, nullptr);
        ASSERT_TRUE(slot.Write(writer));
    }

    EngineHarness fHarness;
};

TEST_F(SavegameTest, BookmarkRoundTripRestoresSceneCharactersAndConditions)
{
    TRuntimeCharacterBase* hero = fHarness.Character("Hero");
    ASSERT_NE(hero, nullptr);
    Lit().SetBool(XN_ConditionValue, true, true);
    hero->SetPoint(XN_CharacterPosition, wxPoint(250, 380), false);
    fHarness.GameObject().SetInt(XN_GameScrollSpeed, 500, false);
    fHarness.Frame();
    EXPECT_EQ(fHarness.PixelAt(100, 100), kBox);

    ASSERT_TRUE(fHarness.Engine().WriteSaveGame(2));
    EXPECT_EQ(ReadBytes(SaveFile("bookmark02.dat")).substr(0, 4), "BRQ3");
    TComposedFile container;
    ASSERT_TRUE(container.Open(wxFileName(SaveFile("bookmark02.dat")), TScrambleKeys::GetSaveGameKey(), -1));
    EXPECT_EQ(container.GetEntryCount(), 1) << "a bookmark has no thumbnail";
    EXPECT_EQ(fHarness.GameObject().GetString(XN_GameSaveGameName), "Harbour 5.3.2009, 14:07h");

    // The game goes on elsewhere.
    Lit().SetBool(XN_ConditionValue, false, true);
    hero->SetPoint(XN_CharacterPosition, wxPoint(10, 10), false);
    Scene().EnterScene(fHarness.Find(eScenes, "Cellar"), false);
    fHarness.GameObject().SetInt(XN_GameScrollSpeed, 100, false);
    fHarness.Frame();

    ASSERT_TRUE(fHarness.Engine().LoadSaveGame(2));
    fHarness.Frame();
    EXPECT_EQ(Scene().GetSceneObject(), fHarness.Find(eScenes, "Hall"));
    EXPECT_EQ(hero->GetPoint(XN_CharacterPosition), wxPoint(250, 380));
    EXPECT_TRUE(Lit().GetBool(XN_ConditionValue));
    EXPECT_FLOAT_EQ(fHarness.Engine().GetScrollSpeed(), 0.5f);
    EXPECT_EQ(fHarness.PixelAt(100, 100), kBox) << "the door is shown again";
    EXPECT_EQ(fHarness.PixelAt(5, 5), kHall);
}

TEST_F(SavegameTest, FilesThatCannotBeReadLeaveTheGameUntouched)
{
    TRuntimeCharacterBase* hero = fHarness.Character("Hero");
    ASSERT_TRUE(fHarness.Engine().WriteSaveGame(4));
    const std::string good = ReadBytes(SaveFile("bookmark04.dat"));
    Lit().SetBool(XN_ConditionValue, true, true);
    hero->SetPoint(XN_CharacterPosition, wxPoint(200, 300), false);
    Scene().EnterScene(fHarness.Find(eScenes, "Cellar"), false);

    std::string badTable = good;
    for (size_t i = 8; i < 40 && i < badTable.size(); i++)
        badTable[i] = static_cast<char>(badTable[i] ^ 0x5A);
    std::string badDocument = good;
    for (size_t i = badDocument.size() / 2; i < badDocument.size(); i++)
        badDocument[i] = 'x';
    const std::string cases[] = {good.substr(0, good.size() / 2), good.substr(0, 6), badTable, badDocument,
                                 std::string()};
    for (const std::string& bytes : cases)
    {
        SCOPED_TRACE(bytes.size());
        WriteBytes(SaveFile("bookmark04.dat"), bytes);
        ScopedLogCapture log;
        EXPECT_FALSE(fHarness.Engine().LoadSaveGame(4));
        EXPECT_TRUE(log.HasErrors() || log.Contains("could not be read", wxLOG_Warning));
        EXPECT_EQ(Scene().GetSceneObject(), fHarness.Find(eScenes, "Cellar"));
        EXPECT_EQ(hero->GetPoint(XN_CharacterPosition), wxPoint(200, 300));
        EXPECT_TRUE(Lit().GetBool(XN_ConditionValue));
    }
}

TEST_F(SavegameTest, ASavegameThatGoesOnInNoSceneOfTheGameIsRefused)
{
    // A scene a game update removed, a character, no link at all, and a malformed one.
    const TBrelloquinObject gone =
        fHarness.Game().CreateNamedObject(eScenes, fHarness.GameObject(), XN_GameSceneLinks, "Gone");
    const int goneId = gone.GetId().fObjectId;
    WriteBookmarkGoingOnIn(5, gone);
    ASSERT_TRUE(fHarness.Game().DeleteObject(gone));
    const TBrelloquinObject heroObject = fHarness.Find(eCharacters, "Hero");
    WriteBookmarkGoingOnIn(6, heroObject);
    WriteBookmarkGoingOnIn(7, TBrelloquinObject());
    // A scene of the game, in a table whose id has letters after its digits.
    WriteBookmarkGoingOnIn(8, fHarness.Find(eScenes, "Cellar"), "4abc");

    TRuntimeCharacterBase* hero = fHarness.Character("Hero");
    Lit().SetBool(XN_ConditionValue, true, true);
    hero->SetPoint(XN_CharacterPosition, wxPoint(200, 300), false);
    Scene().EnterScene(fHarness.Find(eScenes, "Cellar"), false);
    fHarness.Frame();

    struct BadSceneCase
    {
        int number;
        wxString why;
    };
    const BadSceneCase cases[] = {
        {5, wxString::Format("it goes on in object %d of table Scenes, which is not a scene of this game", goneId)},
        {6, wxString::Format("it goes on in object %d of table Characters, which is not a scene of this game",
                             heroObject.GetId().fObjectId)},
        {7, "it names no scene to go on in"},
        {8, "it names no scene to go on in"},
    };
    for (const BadSceneCase& c : cases)
    {
        SCOPED_TRACE(c.number);
        const wxString file = SaveFile(wxString::Format("bookmark%02d.dat", c.number));
        {
            ScopedLogCapture log;
            EXPECT_FALSE(fHarness.Engine().LoadSaveGame(c.number));
            ASSERT_EQ(log.Entries().size(), 1u) << "one warning, nothing of the read";
            EXPECT_EQ(log.Entries()[0].level, wxLOG_Warning);
            EXPECT_EQ(log.Entries()[0].text, "The savegame '" + file + "' is not restored: " + c.why);
        }
        fHarness.Frame();
        EXPECT_EQ(Scene().GetSceneObject(), fHarness.Find(eScenes, "Cellar"));
        EXPECT_EQ(fHarness.PixelAt(5, 5), kCellar) << "the Cellar is still shown";
        EXPECT_EQ(hero->GetPoint(XN_CharacterPosition), wxPoint(200, 300));
        EXPECT_TRUE(Lit().GetBool(XN_ConditionValue));

        // Asked for at start-up: a new game instead.
        ASSERT_TRUE(wxCopyFile(file, SaveFile("savegame09.dat")));
        ScopedLogCapture log;
        fHarness.Engine().StartSavedOrNewGame(9);
        EXPECT_TRUE(log.Contains("The savegame '" + SaveFile("savegame09.dat") + "' is not restored: " + c.why,
                                 wxLOG_Warning));
        EXPECT_TRUE(log.Contains("Savegame 9 could not be restored; starting a new game", wxLOG_Warning));
        EXPECT_EQ(log.Entries().size(), 2u);
        EXPECT_TRUE(Lit().GetBool(XN_ConditionValue));
    }
}

TEST_F(SavegameTest, NumbersOutsideTheRangeTouchNoFile)
{
    for (int number : {-2, 100, 1000000})
    {
        SCOPED_TRACE(number);
        ScopedLogCapture log;
        EXPECT_FALSE(fHarness.Engine().WriteSaveGame(number));
        EXPECT_FALSE(fHarness.Engine().LoadSaveGame(number));
        EXPECT_FALSE(fHarness.Engine().SaveGameExists(number));
        EXPECT_FALSE(fHarness.Engine().DeleteSaveGame(number));
        EXPECT_TRUE(log.Contains(wxString::Format("Invalid savegame number %d", number), wxLOG_Warning));
    }
    EXPECT_FALSE(wxDirExists(fHarness.Folder().Path() + "/savegames"));
}

TEST_F(SavegameTest, ExistsAndDeleteFollowTheFile)
{
    EXPECT_FALSE(fHarness.Engine().SaveGameExists(7));
    ASSERT_TRUE(fHarness.Engine().WriteSaveGame(7));
    EXPECT_TRUE(fHarness.Engine().SaveGameExists(7));
    EXPECT_TRUE(fHarness.Engine().DeleteSaveGame(7));
    EXPECT_FALSE(fHarness.Engine().SaveGameExists(7));
    EXPECT_FALSE(fHarness.Engine().DeleteSaveGame(7));
}

TEST_F(SavegameTest, MenuSavegameHoldsThumbnailAndReturnsToTheGameScene)
{
    WriteMenuSavegame();
    const TBrelloquinObject menu = fHarness.Find(eScenes, "Menu");
    EXPECT_EQ(fHarness.GameObject().GetLink(XN_GameCurrentScene), menu) << "the menu again after the write";

    TComposedFile container;
    ASSERT_TRUE(container.Open(wxFileName(SaveFile("savegame00.dat")), TScrambleKeys::GetSaveGameKey(), -1));
    ASSERT_EQ(container.GetEntryCount(), 2);
    TMemoryFile thumbnail;
    container.ReadEntry(thumbnail, "", 1);
    const std::string png(reinterpret_cast<const char*>(thumbnail.GetData()), static_cast<size_t>(thumbnail.GetSize()));
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    auto be32 = [&](size_t at) {
        return static_cast<uint8_t>(png[at]) << 24 | static_cast<uint8_t>(png[at + 1]) << 16 |
               static_cast<uint8_t>(png[at + 2]) << 8 | static_cast<uint8_t>(png[at + 3]);
    };
    EXPECT_EQ(be32(16), 80);
    EXPECT_EQ(be32(20), 60);

    // The slot shows the new savegame at once, titled after the game scene.
    ASSERT_EQ(Scene().GetSaveSlots().size(), 1u);
    EXPECT_EQ(Scene().GetSaveSlots()[0]->GetTitle(), "Harbour 5.3.2009, 14:07h");
    EXPECT_NE(Scene().GetSaveSlots()[0]->GetThumbnail().GetTexture(), nullptr);

    // Restoring from the menu goes back to the game scene the menu was entered from.
    ASSERT_TRUE(fHarness.Engine().LoadSaveGame(-1));
    EXPECT_EQ(Scene().GetSceneObject(), fHarness.Find(eScenes, "Hall"));
    EXPECT_FALSE(Scene().IsMenuActive());
}

TEST_F(SavegameTest, FailedWritesLeaveTheOldFileAsItWas)
{
    WriteMenuSavegame();
    const wxString path = SaveFile("savegame00.dat");
    const std::string before = ReadBytes(path);
    ASSERT_FALSE(before.empty());

    // No screen image: no thumbnail, nothing written.
    TRenderer::GetRenderer()->ClearScreenImage();
    {
        ScopedLogCapture log;
        Lit().SetBool(XN_ConditionValue, true, true);
        EXPECT_FALSE(fHarness.Engine().WriteSaveGame(-1));
        EXPECT_TRUE(log.Contains("SaveGame: Saving snapshot failed", wxLOG_Warning));
        EXPECT_EQ(Scene().GetSaveSlots()[0]->GetTitle(), wxString(TSaveGameSlot::kSaveFailedTitle));
    }
    EXPECT_EQ(ReadBytes(path), before);

    // The container cannot replace the file.
    TRenderer::GetRenderer()->GrabScreenToImage();
    ASSERT_EQ(chmod(path.fn_str(), 0444), 0);
    {
        ScopedLogCapture log;
        EXPECT_FALSE(fHarness.Engine().WriteSaveGame(-1));
        EXPECT_TRUE(log.Contains("SaveGame: Write to disk failed", wxLOG_Warning));
    }
    ExpectTheOldSavegameAlone(fHarness.Folder().Path() + "/savegames", path, before);
}

TEST_F(SavegameTest, AFailedSaveIntoAnEmptySlotReadsNoSavegame)
{
    // The snapshot cannot be made; the disk has room for the thumbnail only (the container adds
    // its own messages then).
    struct FailureCase
    {
        std::function<void()> fail;
        const char* warning;
    };
    const FailureCase cases[] = {
        {[] { TRenderer::GetRenderer()->ClearScreenImage(); }, "SaveGame: Saving snapshot failed"},
        {[] {}, "SaveGame: Write to disk failed"},
    };
    for (const FailureCase& c : cases)
    {
        SCOPED_TRACE(c.warning);
        EnterMenu();
        ASSERT_TRUE(Scene().GetSaveSlots().empty());
        fHarness.Click(kAreas[0].GetTopLeft() + wxPoint(5, 5));
        c.fail();
        ScopedLogCapture log;
        {
            ScopedFileSizeLimit full(2048);
            ASSERT_TRUE(full.IsActive());
            EXPECT_FALSE(fHarness.Engine().WriteSaveGame(-1));
        }
        fHarness.Frame();
        fHarness.Frame();
        EXPECT_TRUE(log.Contains(c.warning, wxLOG_Warning));
        // Nothing about the picture of a savegame that does not exist.
        EXPECT_FALSE(log.Contains("The thumbnail of savegame"));
        EXPECT_FALSE(log.Contains("Could not load picture"));
        EXPECT_FALSE(wxFileExists(SaveFile("savegame00.dat")));
        ASSERT_EQ(Scene().GetSaveSlots().size(), 1u);
        EXPECT_EQ(Scene().GetSaveSlots()[0]->GetTitle(), wxString(TSaveGameSlot::kSaveFailedTitle));
        TRenderer::GetRenderer()->GrabScreenToImage();
    }
}

TEST_F(SavegameTest, MenuClickSelectsTheSlotOfTheArea)
{
    WriteMenuSavegame();
    for (const char* name : {"savegame01.dat", "savegame02.dat"})
        ASSERT_TRUE(wxCopyFile(SaveFile("savegame00.dat"), SaveFile(name)));
    EnterMenu();
    ASSERT_EQ(Scene().GetSaveSlots().size(), 3u);
    EXPECT_EQ(Scene().GetSelectedSlotIndex(), -1);

    fHarness.Click(kAreas[2].GetTopLeft() + wxPoint(40, 30));
    EXPECT_EQ(Scene().GetSelectedSlotIndex(), 2);
    fHarness.Click(wxPoint(400, 300));
    EXPECT_EQ(Scene().GetSelectedSlotIndex(), 2) << "a miss keeps the selection";
    fHarness.Click(kAreas[1].GetTopLeft(), 1);
    EXPECT_EQ(Scene().GetSelectedSlotIndex(), 2) << "a right click selects nothing";
    fHarness.Click(kAreas[1].GetTopLeft());
    EXPECT_EQ(Scene().GetSelectedSlotIndex(), 1);
    EXPECT_EQ(Scene().GetSelectedSlot(false)->GetNumber(), 1);
}

struct PageCase
{
    int files, step, firstShown;
};
const PageCase kPages[] = {{7, 3, 6}, {7, 0, 0}, {6, 3, 3}, {3, 3, 0}, {2, 1, 0}, {5, -2, 2}};

TEST_F(SavegameTest, MenuShowsTheLastPageAndPagesWithItsStep)
{
    WriteMenuSavegame();
    const TBrelloquinObject menu = fHarness.Find(eScenes, "Menu");
    for (const PageCase& c : kPages)
    {
        SCOPED_TRACE(wxString::Format("%d files, step %d", c.files, c.step).ToStdString());
        for (int i = 1; i < 10; i++)
            if (wxFileExists(SaveFile(wxString::Format("savegame%02d.dat", i))))
                wxRemoveFile(SaveFile(wxString::Format("savegame%02d.dat", i)));
        for (int i = 1; i < c.files; i++)
            ASSERT_TRUE(wxCopyFile(SaveFile("savegame00.dat"), SaveFile(wxString::Format("savegame%02d.dat", i))));
        menu.SetInt(XN_SceneSavegameScrollStep, c.step, false);
        EnterMenu();
        ASSERT_EQ(static_cast<int>(Scene().GetSaveSlots().size()), c.files);
        EXPECT_EQ(Scene().GetFirstShownSlot(), c.firstShown);
        // Only the shown page reads its files.
        for (int i = 0; i < c.files; i++)
            EXPECT_EQ(Scene().GetSaveSlots()[i]->IsActive(), i >= c.firstShown && i < c.firstShown + 3) << i;
    }
}

TEST_F(SavegameTest, AnEmptyPageMakesANewSlotOneAboveTheLast)
{
    WriteMenuSavegame();
    for (int i = 1; i < 6; i++)
        ASSERT_TRUE(wxCopyFile(SaveFile("savegame00.dat"), SaveFile(wxString::Format("savegame%02d.dat", i))));
    EnterMenu();
    ASSERT_EQ(Scene().GetFirstShownSlot(), 3);
    Scene().ScrollSavegames(false);
    EXPECT_EQ(Scene().GetFirstShownSlot(), 6) << "an empty page is accepted";
    Scene().ScrollSavegames(false);
    EXPECT_EQ(Scene().GetFirstShownSlot(), 6) << "a page past it is refused";

    fHarness.Click(kAreas[1].GetTopLeft() + wxPoint(1, 1));
    EXPECT_EQ(Scene().GetSelectedSlot(false), nullptr);
    TSaveGameSlot* made = Scene().GetSelectedSlot(true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetNumber(), 6);
    ASSERT_TRUE(fHarness.Engine().WriteSaveGame(-1));
    EXPECT_TRUE(wxFileExists(SaveFile("savegame06.dat")));

    Scene().ScrollSavegames(true);
    EXPECT_EQ(Scene().GetFirstShownSlot(), 3);
    Scene().ScrollSavegames(true);
    Scene().ScrollSavegames(true);
    EXPECT_EQ(Scene().GetFirstShownSlot(), 0);
}

TEST_F(SavegameTest, MenuDrawsThumbnailsInTheirAreas)
{
    WriteMenuSavegame();
    EnterMenu();
    fHarness.Frame();
    // The thumbnail is the Hall scene (the screen when the menu was first entered) scaled down.
    // Resampling may round a channel by one.
    auto nearHall = [](const GLPixel& p) { return p.Near(kHall, 2); };
    EXPECT_TRUE(nearHall(fHarness.PixelAt(kAreas[0].x + 70, kAreas[0].y + 5)));
    EXPECT_FALSE(nearHall(fHarness.PixelAt(kAreas[1].x + 70, kAreas[1].y + 5))) << "no slot in the second area";
}

TEST_F(SavegameTest, AnUnscrambledThumbnailIsReadThenGivenUp)
{
    WriteMenuSavegame();
    const wxString path = SaveFile("savegame00.dat");
    // The same entries in a container without the key.
    TComposedFile scrambled;
    ASSERT_TRUE(scrambled.Open(wxFileName(path), TScrambleKeys::GetSaveGameKey(), -1));
    TMemoryFile picture;
    scrambled.ReadEntry(picture, "", 1);
    const wxString pngPath = fHarness.Folder().Path() + "/thumb.png";
    WriteBytes(pngPath, std::string(reinterpret_cast<const char*>(picture.GetData()), static_cast<size_t>(picture.GetSize())));
    TComposedFile plain;
    plain.Reset(-1, 4);
    wxString entry;
    ASSERT_TRUE(plain.AddFile(wxFileName(pngPath), entry, 0, false));
    ASSERT_TRUE(plain.AddFile(wxFileName(pngPath), entry, 0, false));
    ASSERT_TRUE(plain.Write(wxFileName(path), ""));
    // The decoded picture of the scrambled file must not stand in for the file's own.
    TRenderer::GetRenderer()->RemovePicture("kxt_savepic0.png#g#-01#00001#");

    {
        ScopedLogCapture log;
        EnterMenu();
        fHarness.Frame();
    }
    ASSERT_EQ(Scene().GetSaveSlots().size(), 1u);
    TSaveGameSlot* slot = Scene().GetSaveSlots()[0];
    EXPECT_NE(slot->GetThumbnail().GetTexture(), nullptr) << "read without the key";
    EXPECT_FALSE(slot->IsThumbnailMissing());

    // A file that is not a container at all: tried both ways once, then given up.
    WriteBytes(path, "not a savegame");
    {
        ScopedLogCapture log;
        EnterMenu();
        fHarness.Frame();
        fHarness.Frame();
        EXPECT_TRUE(log.Contains("The thumbnail of savegame 0 cannot be read", wxLOG_Warning));
    }
    ASSERT_EQ(Scene().GetSaveSlots().size(), 1u);
    EXPECT_TRUE(Scene().GetSaveSlots()[0]->IsThumbnailMissing());
    EXPECT_TRUE(Scene().GetSaveSlots()[0]->GetTitle().empty());
}

TEST_F(SavegameTest, StartUpRestoresTheSavegameAskedForOrStartsANewGame)
{
    TRuntimeCharacterBase* hero = fHarness.Character("Hero");
    Lit().SetBool(XN_ConditionValue, true, true);
    hero->SetPoint(XN_CharacterPosition, wxPoint(222, 333), false);
    ASSERT_TRUE(fHarness.Engine().WriteSaveGame(1));
    ASSERT_TRUE(wxCopyFile(SaveFile("bookmark01.dat"), SaveFile("savegame03.dat")));
    const std::string good = ReadBytes(SaveFile("savegame03.dat"));
    WriteBytes(SaveFile("savegame05.dat"), good.substr(0, good.size() / 3));

    Lit().SetBool(XN_ConditionValue, false, true);
    Scene().EnterScene(fHarness.Find(eScenes, "Cellar"), false);
    fHarness.Engine().StartSavedOrNewGame(3);
    fHarness.Frame();
    EXPECT_EQ(Scene().GetSceneObject(), fHarness.Find(eScenes, "Hall"));
    EXPECT_EQ(hero->GetPoint(XN_CharacterPosition), wxPoint(222, 333));
    EXPECT_EQ(fHarness.PixelAt(100, 100), kBox) << "the object saved as shown is drawn";

    struct StartCase
    {
        int number;
        const char* logged;
    };
    const StartCase cases[] = {{4, "Savegame 4 could not be restored; starting a new game"},
                               {5, "Savegame 5 could not be restored; starting a new game"},
                               {100, "Invalid savegame number 100"}};
    for (const StartCase& c : cases)
    {
        SCOPED_TRACE(c.number);
        Scene().EnterScene(fHarness.Find(eScenes, "Cellar"), false);
        ScopedLogCapture log;
        fHarness.Engine().StartSavedOrNewGame(c.number);
        EXPECT_TRUE(log.Contains(c.logged, wxLOG_Warning));
        // The new game goes on in the scene shown; the savegame's scene was not applied.
        EXPECT_EQ(Scene().GetSceneObject(), fHarness.Find(eScenes, "Cellar"));
    }
}

TEST_F(SavegameTest, MenuTitlesAreReadWithoutReadingTheSavegameIntoAGame)
{
    // An object made while playing is in the savegame and gone from the game when the menu lists
    // it: reading the title is not a read of the savegame, which would warn about the object.
    const TBrelloquinObject extra =
        fHarness.Game().CreateNamedObject(eConditions, fHarness.Find(eScenes, "Hall"), XN_SceneConditions, "Extra");
    WriteMenuSavegame();
    ASSERT_TRUE(fHarness.Game().DeleteObject(extra));
    {
        ScopedLogCapture log;
        EnterMenu();
        EXPECT_TRUE(log.Entries().empty());
    }
    ASSERT_EQ(Scene().GetSaveSlots().size(), 1u);
    EXPECT_EQ(Scene().GetSaveSlots()[0]->GetTitle(), "Harbour 5.3.2009, 14:07h");
}

TEST_F(SavegameTest, ASavegameOfAnotherGameIsRefusedAndOneWithoutIdentityLoads)
{
    // Another game made from this one: the same objects under the same ids, one name changed.
    ScopedTempDir otherFolder;
    std::string document = ReadBytes(fHarness.Folder().File("game.xml"));
    const size_t at = document.find("name=\"Cellar\"");
    ASSERT_NE(at, std::string::npos);
    document.replace(at, 13, "name=\"Attic\"");
    WriteBytes(otherFolder.File("game.xml"), document);
    TBrelloquinGame other;
    {
        ScopedCurrentFolder back;
        ASSERT_TRUE(other.LoadWithProgress(wxFileName(otherFolder.File("game.xml")), true, nullptr, nullptr));
    }
    EXPECT_EQ(TGameIdentity::Get(fHarness.Game()), wxString(MD5HexOfFile(fHarness.Folder().File("game.xml"))));
    EXPECT_EQ(TGameIdentity::Get(other), wxString(MD5HexOfFile(otherFolder.File("game.xml"))));
    ASSERT_NE(TGameIdentity::Get(other), TGameIdentity::Get(fHarness.Game()));

    // Its savegame is bookmark 6; bookmark 7 is one written before savegames carried the identity.
    EngineHarness::FindIn(other, eConditions, "Lit").SetBool(XN_ConditionValue, true, false);
    // As a running game writes them: they go on in the Hall.
    TBrelloquinObject otherGame;
    other.GetGameObject(otherGame);
    otherGame.SetLink(XN_GameCurrentScene, EngineHarness::FindIn(other, eScenes, "Hall"), false);
    auto writeBookmark = [&](int number) {
        TXMLWriter writer;
        ASSERT_TRUE(other.SaveSaveGame(writer, wxFileName(wxString::Format("kxt_savedata%d.xml", number))));
        TSaveGameSlot slot(true, number, 0, 0, nullptr);
        ASSERT_TRUE(slot.Write(writer));
    };
    writeBookmark(6);
    TGameIdentity::Forget(other);
    writeBookmark(7);

    TRuntimeCharacterBase* hero = fHarness.Character("Hero");
    hero->SetPoint(XN_CharacterPosition, wxPoint(200, 300), false);
    Scene().EnterScene(fHarness.Find(eScenes, "Cellar"), false);
    {
        ScopedLogCapture log;
        EXPECT_FALSE(fHarness.Engine().LoadSaveGame(6));
        EXPECT_TRUE(log.Contains("The savegame was written by another game", wxLOG_Warning));
        EXPECT_FALSE(log.HasErrors());
    }
    EXPECT_EQ(Scene().GetSceneObject(), fHarness.Find(eScenes, "Cellar"));
    EXPECT_EQ(hero->GetPoint(XN_CharacterPosition), wxPoint(200, 300));
    EXPECT_FALSE(Lit().GetBool(XN_ConditionValue));

    // Without an identity the objects it names are the check, and they are all here.
    ASSERT_TRUE(fHarness.Engine().LoadSaveGame(7));
    EXPECT_TRUE(Lit().GetBool(XN_ConditionValue));
}

TEST_F(SavegameTest, AReadOnlySavegameFolderIsStillReadWhileNewSavesGoToTheFallback)
{
    ScopedEnv data("XDG_DATA_HOME", fHarness.Folder().File("data"));
    TSaveGameSlot::SetSaveGameFolder(fHarness.Folder().File("game.xml"));
    const wxString fallback = fHarness.Folder().File("data/brelloquin/game");
    WriteMenuSavegame();
    ScopedReadOnlyFolder locked(fHarness.Folder().File("savegames"));
    ASSERT_TRUE(locked.IsActive());

    // The savegame of the folder that cannot be written is listed, titled and loaded.
    {
        ScopedLogCapture log;
        EnterMenu();
        EXPECT_TRUE(log.Contains(fallback, wxLOG_Warning));
    }
    ASSERT_EQ(Scene().GetSaveSlots().size(), 1u);
    EXPECT_EQ(Scene().GetSaveSlots()[0]->GetTitle(), "Harbour 5.3.2009, 14:07h");
    Lit().SetBool(XN_ConditionValue, true, true);
    fHarness.Click(kAreas[0].GetTopLeft() + wxPoint(5, 5));
    ASSERT_TRUE(fHarness.Engine().LoadSaveGame(-1));
    EXPECT_FALSE(Lit().GetBool(XN_ConditionValue));

    // A new savegame goes to the fallback and is listed beside the old one.
    EnterMenu();
    fHarness.Click(kAreas[1].GetTopLeft() + wxPoint(5, 5));
    ASSERT_TRUE(fHarness.Engine().WriteSaveGame(-1));
    EXPECT_TRUE(wxFileExists(fallback + "/savegame01.dat"));
    EXPECT_FALSE(wxFileExists(SaveFile("savegame01.dat")));
    EnterMenu();
    ASSERT_EQ(Scene().GetSaveSlots().size(), 2u);
    EXPECT_EQ(Scene().GetSaveSlots()[1]->GetNumber(), 1);
    EXPECT_EQ(Scene().GetSaveSlots()[1]->GetTitle(), "Harbour 5.3.2009, 14:07h");

    // Saving over the old one puts the new one in the fallback, and that one is read from then on.
    Lit().SetBool(XN_ConditionValue, true, true);
    fHarness.Click(kAreas[0].GetTopLeft() + wxPoint(5, 5));
    ASSERT_TRUE(fHarness.Engine().WriteSaveGame(-1));
    EXPECT_TRUE(wxFileExists(fallback + "/savegame00.dat"));
    Lit().SetBool(XN_ConditionValue, false, true);
    ASSERT_TRUE(fHarness.Engine().LoadSaveGame(-1));
    EXPECT_TRUE(Lit().GetBool(XN_ConditionValue));
}

TEST_F(SavegameTest, AGameInAReadOnlyFolderSaves)
{
    ScopedTempDir data;
    ScopedEnv dataHome("XDG_DATA_HOME", data.Path());
    TSaveGameSlot::SetSaveGameFolder(fHarness.Folder().File("game.xml"));
    const wxString fallback = data.Path() + "/brelloquin/game";
    ScopedReadOnlyFolder locked(fHarness.Folder().Path());
    ASSERT_TRUE(locked.IsActive());
    {
        ScopedLogCapture log;
        // The temporary folder below the game's, as start-up would ask for it.
        EXPECT_FALSE(TTempFile::SetTempPath(wxFileName(fHarness.Folder().File("tmp/"))));
        Lit().SetBool(XN_ConditionValue, true, true);
        WriteMenuSavegame();
        EXPECT_TRUE(log.Contains("for temporary files cannot be written", wxLOG_Warning));
        EXPECT_TRUE(log.Contains(fallback, wxLOG_Warning));
    }
    TTempFile::SetTempPath(wxFileName());
    EXPECT_TRUE(wxFileExists(fallback + "/savegame00.dat"));
    ASSERT_EQ(Scene().GetSaveSlots().size(), 1u);
    EXPECT_NE(Scene().GetSaveSlots()[0]->GetThumbnail().GetTexture(), nullptr);
    Lit().SetBool(XN_ConditionValue, false, true);
    ASSERT_TRUE(fHarness.Engine().LoadSaveGame(-1));
    EXPECT_TRUE(Lit().GetBool(XN_ConditionValue));
}

TEST_F(SavegameTest, ASaveOntoAFullDiskFailsAndKeepsTheOldSavegame)
{
    WriteMenuSavegame();
    const wxString path = SaveFile("savegame00.dat");
    const std::string before = ReadBytes(path);
    ASSERT_GT(before.size(), 4096u);
    Lit().SetBool(XN_ConditionValue, true, true);
    // Room for the thumbnail, not for the savegame.
    for (const size_t room : {before.size() / 2, before.size() - 100})
    {
        SCOPED_TRACE(room);
        ScopedLogCapture log;
        ScopedFileSizeLimit full(room);
        ASSERT_TRUE(full.IsActive());
        EXPECT_FALSE(fHarness.Engine().WriteSaveGame(-1));
        EXPECT_TRUE(log.Contains("SaveGame: Write to disk failed", wxLOG_Warning));
        EXPECT_EQ(Scene().GetSaveSlots()[0]->GetTitle(), wxString(TSaveGameSlot::kSaveFailedTitle))
            << "the player sees that the save failed";
    }
    ExpectTheOldSavegameAlone(fHarness.Folder().Path() + "/savegames", path, before);

    // With room again the game saves.
    ASSERT_TRUE(fHarness.Engine().WriteSaveGame(-1));
    EXPECT_EQ(Scene().GetSaveSlots()[0]->GetTitle(), "Harbour 5.3.2009, 14:07h");
    Lit().SetBool(XN_ConditionValue, false, true);
    ASSERT_TRUE(fHarness.Engine().LoadSaveGame(-1));
    EXPECT_TRUE(Lit().GetBool(XN_ConditionValue));
}

// A text of quote characters is written with the other quote around it, one reference per
// character at most; a text no savegame can hold fails the save with the value named, and the
// savegame in the slot stays as it was.
TEST_F(SavegameTest, LongTextsOfQuotesAreRestoredAndOneTooLongFailsOnlyTheSave)
{
    TBrelloquinObject value;
    fHarness.Game().CreateObject(value, eValues, fHarness.Find(eScenes, "Hall"), XN_SceneValues);
    value.SetName("Quotes");
    const wxString quotes(wxUniChar('"'), 1600000);
    value.SetString(XN_ValueString, quotes, false);
    {
        ScopedLogCapture log;
        ASSERT_TRUE(fHarness.Engine().WriteSaveGame(5));
        EXPECT_FALSE(log.HasErrors());
    }
    const wxString path = SaveFile("bookmark05.dat");
    const std::string before = ReadBytes(path);
    value.SetString(XN_ValueString, "changed", false);
    ASSERT_TRUE(fHarness.Engine().LoadSaveGame(5));
    EXPECT_TRUE(fHarness.Find(eValues, "Quotes").GetString(XN_ValueString) == quotes);

    // Both quotes: the fewer of them are references of five bytes.
    TBrelloquinObject restored = fHarness.Find(eValues, "Quotes");
    restored.SetString(XN_ValueString, wxString(wxUniChar('\''), 1000) + wxString(wxUniChar('"'), 8996000), false);
    ScopedLogCapture log;
    EXPECT_FALSE(fHarness.Engine().WriteSaveGame(5));
    EXPECT_TRUE(log.Contains(wxString::Format("TDataGroup::WriteXML: Value 'Quotes' (id %d) cannot be written: its "
                                              "field %s would make a start tag longer than 9000000 bytes",
                                              restored.GetId().fObjectId, GetXMLName(XN_ValueString)),
                             wxLOG_Error));
    ExpectTheOldSavegameAlone(fHarness.Folder().Path() + "/savegames", path, before);
}

// The language shown: the name of TText's current language.
wxString LanguageShown(EngineHarness& harness)
{
    TObjectList languages;
    harness.Game().GetObjects(eLanguages, languages, false);
    for (const auto& language : languages)
        if (language->GetId().fObjectId == TText::GetCurrentLanguageId())
            return language->GetName();
    return "(none)";
}

// The language shown and the game's language field, which the game's scripts read and the next
// savegame records, are both the language named.
void ExpectLanguage(EngineHarness& harness, const char* language, const char* when)
{
    SCOPED_TRACE(when);
    EXPECT_EQ(LanguageShown(harness), wxString(language));
    EXPECT_EQ(harness.GameObject().GetLink(XN_GameStandardLanguage), harness.Find(eLanguages, language))
        << "the game's language field";
}

struct ChosenLanguageCase
{
    // Asked for at start-up (-l); empty: none.
    const char* asked;
    // The game's language field in bookmark 1 and savegame 3.
    const char* savedIn;
    // After savegame 3 is restored at start-up (-s 3).
    const char* shownAtStart;
    // The game writes its language field while it runs (as its action part does); empty: not.
    const char* chosenByTheGame;
    // After bookmark 1 is restored in the game; bookmark 2, saved then, restores it in a new
    // session without a language asked for.
    const char* shownAfterLoad;
};
// The game's standard language is "en".
const ChosenLanguageCase kChosenLanguages[] = {
    {"de", "fr", "de", "", "de"},
    {"de", "fr", "de", "en", "en"},
    {"", "fr", "fr", "", "fr"},
    {"", "en", "en", "fr", "fr"},
};

TEST(SavegameLanguageTest, TheLanguageChosenStaysAcrossEveryRestore)
{
    for (const ChosenLanguageCase& c : kChosenLanguages)
    {
        SCOPED_TRACE(wxString::Format("asked '%s', saved in '%s', chosen by the game '%s'", c.asked, c.savedIn,
                                      c.chosenByTheGame)
                         .ToStdString());
        EngineHarness harness;
        EngineGameRecipe recipe;
        recipe.language = c.asked;
        recipe.extend = [](TBrelloquinGame& game, const TBrelloquinObject& gameObject) {
            TBrelloquinObject(&gameObject.GetLink(XN_GameStandardLanguage)).SetName("en");
            game.CreateNamedObject(eLanguages, gameObject, XN_GameLanguages, "de");
            game.CreateNamedObject(eLanguages, gameObject, XN_GameLanguages, "fr");
        };
        ASSERT_TRUE(harness.Start(recipe));
        ExpectLanguage(harness, *c.asked ? c.asked : "en", "started");

        // A savegame of the game with its language field as saved: bookmark 1 and savegame 3.
        const TBrelloquinObject gameObject = harness.GameObject();
        const TBrelloquinObject started = gameObject.GetLink(XN_GameStandardLanguage);
        gameObject.SetLink(XN_GameStandardLanguage, harness.Find(eLanguages, c.savedIn), false);
        TXMLWriter writer;
        ASSERT_TRUE(harness.Game().SaveSaveGame(writer, wxFileName("kxt_savedata1.xml")));
        gameObject.SetLink(XN_GameStandardLanguage, started, false);
        TSaveGameSlot bookmark(true, 1, 0, 0, nullptr);
        ASSERT_TRUE(bookmark.Write(writer));
        const wxString folder = harness.Folder().Path() + "/savegames/";
        ASSERT_TRUE(wxCopyFile(folder + "bookmark01.dat", folder + "savegame03.dat"));

        harness.Engine().StartSavedOrNewGame(3);
        harness.Frame();
        ExpectLanguage(harness, c.shownAtStart, "restored at start-up");
        if (*c.chosenByTheGame)
            gameObject.SetLink(XN_GameStandardLanguage, harness.Find(eLanguages, c.chosenByTheGame), true);
        ASSERT_TRUE(harness.Engine().LoadSaveGame(1));
        harness.Frame();
        ExpectLanguage(harness, c.shownAfterLoad, "restored in the game");

        ASSERT_TRUE(harness.Engine().WriteSaveGame(2));
        ASSERT_TRUE(wxCopyFile(folder + "bookmark02.dat", folder + "savegame02.dat"));
        ASSERT_TRUE(harness.StartAgain(""));
        harness.Engine().StartSavedOrNewGame(2);
        harness.Frame();
        ExpectLanguage(harness, c.shownAfterLoad, "saved then and restored in a new session");
    }
}

} // namespace
