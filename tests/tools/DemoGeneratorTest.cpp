// The demo game's generator: the container it writes holds every picture, sound and font the
// game names, the game loads without a warning, and every run writes the same files.
#include "DemoGame.h"
#include "DemoLayout.h"
#include "DemoPictures.h"
#include "ScopedCurrentFolder.h"
#include "ScopedTempDir.h"
#include "data/files/GameXMLNames.h"
#include "data/files/TComposedEntryPath.h"
#include "data/files/TComposedFile.h"
#include "data/files/TComposedFileRegistry.h"
#include "data/files/TDataFile.h"
#include "data/files/TScrambleKeys.h"
#include "data/files/TSprite.h"
#include "data/files/TXMLReader.h"
#include "data/game/TBrelloquinGame.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/game/kinds/core/TGame.h"
#include "data/model/TObjectList.h"
#include "data/model/TTable.h"
#include "data/model/TTableClass.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

struct TNamedPath
{
    wxString where;
    wxString path;
};

// Every path of the object's path, sprite and sprite-list fields (the fields of its table class)
// that is set.
void CollectPaths(const TBrelloquinObject& object, const TTableClass& tableClass, std::vector<TNamedPath>& paths)
{
    const auto add = [&](int field, const wxFileName& path) {
        if (!path.GetFullPath().empty())
            paths.push_back({wxString::Format("%s field %d", object.GetName(), field), path.GetFullPath()});
    };
    for (const auto& definition : tableClass.GetFields())
    {
        const int field = definition->GetFieldId();
        switch (definition->GetType())
        {
        case ftPath:
            add(field, object.GetPath(field));
            break;
        case ftSprite:
            add(field, object.GetSprite(field).GetPath());
            break;
        case ftSpriteList: {
            TSpriteList sprites;
            object.GetSprites(field, sprites);
            for (const TSprite& sprite : sprites)
                add(field, sprite.GetPath());
            break;
        }
        default:
            break;
        }
    }
}

wxString ReadAll(const wxString& path)
{
    wxFFile file(path, "rb");
    wxString text;
    EXPECT_TRUE(file.IsOpened() && file.ReadAll(&text, wxConvISO8859_1)) << path;
    return text;
}

class DemoGeneratorTest : public ::testing::Test
{
protected:
    ~DemoGeneratorTest() override { TComposedFileRegistry::CloseAllComposedFiles(); }

    ScopedCurrentFolder fRestore;
    ScopedTempDir fDir;
};

TEST_F(DemoGeneratorTest, EveryPathOfTheGameNamesAnEntryAndTheGameLoads)
{
    ASSERT_TRUE(demo::WriteDemo(fDir.Path()));
    const wxString container = fDir.File(demo::kContainerName);
    ASSERT_TRUE(TComposedFileRegistry::OpenMainComposedFile(container, TScrambleKeys::GetDataFileKey()));
    const TComposedFile& main = TComposedFileRegistry::GetMainComposedFile();
    const int documentIndex = main.GetEntryCount() - 1;
    ASSERT_GT(documentIndex, 0);

    // Loaded as the player loads a container: the game document is its last entry.
    TBrelloquinGame game;
    TXMLReader reader;
    wxFileName document(container);
    document.SetExt(wxString::Format("brq#v#-01#%05d#", documentIndex));
    ASSERT_TRUE(game.Load(document, reader));
    ASSERT_TRUE(game.LoadFromReader(reader, false, nullptr, nullptr));

    std::vector<TNamedPath> paths;
    TBrelloquinObject gameObject;
    game.GetGameObject(gameObject);
    CollectPaths(gameObject, *TGame::GetTableClass(), paths);
    for (const TTable* table : game.GetTablesInOrder())
    {
        if (table->GetTableId() == eGameObjectTable)
            continue;
        TObjectList objects;
        game.GetObjects(table->GetTableId(), objects, false);
        for (const auto& object : objects)
            CollectPaths(*object, *table->GetTableClass(), paths);
    }

    std::set<int> used;
    std::set<wxString> kinds;
    for (const TNamedPath& named : paths)
    {
        SCOPED_TRACE((named.where + ": " + named.path).utf8_string());
        TComposedEntryPath entry;
        ASSERT_TRUE(TComposedEntryPath::Parse(named.path, entry));
        EXPECT_EQ(kComposedMain, entry.kind);
        ASSERT_GE(entry.index, 0);
        ASSERT_LT(entry.index, documentIndex);
        // The entry holds a file of the kind the path's own extension names.
        TDataFile file;
        ASSERT_TRUE(TComposedFileRegistry::OpenComposedPath(file, named.path));
        char signature[4] = {};
        ASSERT_EQ(4, file.Read(signature, 4));
        const wxString extension = wxFileName(TComposedEntryPath::StripSuffix(named.path)).GetExt();
        EXPECT_EQ(extension == "png" ? std::string("\x89PNG") : std::string("RIFF"), std::string(signature, 4));
        kinds.insert(extension);
        used.insert(entry.index);
    }
    // Every picture, sound and the font picture are used by the game.
    EXPECT_EQ(static_cast<size_t>(documentIndex), used.size());

    // References kept across the load: the player's character has both interfaces.
    TObjectList interfaces;
    gameObject.GetLink(XN_GameFirstCharacter).GetLinks(XN_CharacterInterfaces, false, interfaces);
    ASSERT_EQ(2u, interfaces.Size());
    EXPECT_EQ("Commands", interfaces.At(0)->GetName());
    EXPECT_EQ("Inventory", interfaces.At(1)->GetName());

    // Pictures (the font's among them) and sounds.
    EXPECT_EQ((std::set<wxString>{"png", "wav"}), kinds);
}

TEST_F(DemoGeneratorTest, EveryRunWritesTheSameGameAndLayout)
{
    const wxString first = fDir.File("first"), second = fDir.File("second");
    ASSERT_TRUE(demo::WriteDemo(first));
    ASSERT_TRUE(demo::WriteDemo(second));
    for (const char* name : {demo::kContainerName, demo::kLayoutScriptName})
    {
        SCOPED_TRACE(name);
        const wxString a = ReadAll(first + "/" + name);
        EXPECT_FALSE(a.empty());
        EXPECT_TRUE(a == ReadAll(second + "/" + name));
    }
    // Only the two files are left behind.
    EXPECT_FALSE(wxFileName::DirExists(first + "/.demo-staging"));
    const wxString layout = ReadAll(first + "/" + demo::kLayoutScriptName);
    for (const demo::TLayoutEntry& entry : demo::kLayout)
        EXPECT_TRUE(layout.Contains(wxString::Format("\n%s_X=%d\n%s_Y=%d\n", entry.name, entry.x, entry.name, entry.y)))
            << entry.name;
}

// The layout's probes show their colours in the pictures drawn from it: the game and the tests
// that read the layout agree.
struct ProbeCase
{
    const char* picture;
    std::function<demo::TDemoCanvas()> draw;
    demo::ELayout probe;
    // Where the picture is placed, to take off the probe's position.
    demo::ELayout origin;
};

TEST(DemoLayout, ProbesShowTheirColoursInThePictures)
{
    using namespace demo;
    const ProbeCase cases[] = {
        {"garden", DrawGarden, kGardenProbe, kLayoutCount},
        {"garden behind a far character's head", DrawGarden, kFarHeadProbe, kLayoutCount},
        {"garden under the key", DrawGarden, kKeyProbe, kLayoutCount},
        {"hall", DrawHall, kHallProbe, kLayoutCount},
        {"hall under the command bar", DrawHall, kHallBarProbe, kLayoutCount},
        {"menu", DrawMenu, kMenuProbe, kLayoutCount},
        {"empty slot", DrawInventory, kSlot1Probe, kInventory},
        {"look chosen", [] { return DrawCommandBar(true); }, kLookChosenProbe, kCommandBar},
        {"use chosen", [] { return DrawCommandBar(true); }, kUseChosenProbe, kCommandBar},
        {"take chosen", [] { return DrawCommandBar(true); }, kTakeChosenProbe, kCommandBar},
        {"cursor", DrawCursor, kCursorFill, kLayoutCount},
        {"closed door", DrawClosedDoor, kDoor, kDoor},
        {"open door", DrawOpenDoor, kOpenDoor, kOpenDoor},
        {"key", DrawKey, kKey, kKey},
        {"chest", DrawChest, kChest, kChest},
        {"well", DrawWell, kWell, kWell},
        {"lamp", DrawLamp, kLampProbe, kLamp},
        {"flower", DrawFlower, kFlowerProbe, kFlower},
    };
    for (const ProbeCase& c : cases)
    {
        SCOPED_TRACE(c.picture);
        const TLayoutEntry& probe = Layout(c.probe);
        wxPoint at = probe.width > 0 ? probe.Centre() : probe.Point();
        if (c.origin != kLayoutCount)
            at -= Layout(c.origin).Point();
        bool opaque = false;
        EXPECT_EQ(probe.colour, c.draw().GetPixel(at.x, at.y, &opaque));
        EXPECT_TRUE(opaque);
    }
    // The characters' shirts at the probes of a full-size standing character.
    const wxPoint offset = Layout(kHeroStartProbe).Point() - Layout(kHeroStart).Point();
    const int x = kStandingColumn * kFrameWidth + kFeetX + offset.x, y = kFeetY + offset.y;
    EXPECT_EQ(kHeroShirt, DrawCharacterSheet(kHeroShirt).GetPixel(x, y));
    EXPECT_EQ(Layout(kCutsceneProbe).Point() - Layout(kCutsceneTarget).Point(), offset);
    EXPECT_EQ(Layout(kKeeperProbe).Point() - Layout(kKeeper).Point(), offset);
    // Drawn at half size at the far point.
    EXPECT_EQ(Layout(kFarBodyProbe).Point() - Layout(kFarPoint).Point(), offset / 2);
}

} // namespace
