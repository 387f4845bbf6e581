// Tests of the engine's interfaces in a running game: building and activating the current
// character's interfaces, placing them and the scene view, drawing them (and not while hidden or
// in a menu), the pointer over them, their buttons as display objects and a change of character.
#include "EngineHarness.h"

#include "ShellFixtures.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/model/TMessage.h"
#include "data/model/TObjectList.h"
#include "data/game/kinds/world/TCharacter.h"
#include "engine/character/TCharacterInterfaceService.h"
#include "engine/character/TRuntimeCharacter.h"
#include "engine/interface/TRuntimeButton.h"
#include "engine/interface/TRuntimeInterface.h"
#include "engine/scene/TItemDisplay.h"
#include "engine/scene/TActionService.h"
#include "engine/scene/TSceneRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace enginetest;

namespace {

// The bar picture's colour; the drawing test reads it back as the pixel {0x80, 0x80, 0x00}.
constexpr uint32_t kBarColour = 0x808000;
// The menu scene is filled with this colour, so it can be told apart from the bar and from the
// normal scene.
constexpr uint32_t kMenuColour = 0x105010;

// A character whose runtime interfaces are those of its CharacterInterfaces, as the engine's list
// of all interfaces holds them.
class TInterfaceCharacter : public THarnessCharacter
{
public:
    using THarnessCharacter::THarnessCharacter;

    // Hands the engine the runtime interfaces linked to this character and counts each query, so a
    // test can check how the engine asks for them.
    void GetInterfaces(std::vector<TRuntimeInterface*>& interfaces) override
    {
        LinkedRuntimeInterfaces(*this, interfaces);
        ++fInterfaceQueries;
    }
    // Only counts calls; the first test expects two updates in total across Hero and Sidekick.
    void UpdateInterfaces() override { ++fInterfaceUpdates; }

    int fInterfaceQueries = 0;
    int fInterfaceUpdates = 0;
};

// Settings for the bar, each written into its interface object by StartBarGame. In the placement
// table, displacement 0 to 3 place it at the top, bottom, left or right, 4 places it absolutely
// and 5 relative to the pointer. A size of 0 makes the scene give up the bar's own height or width
// as its band.
struct TBar
{
    int displacement = 1;
    int size = 0;
    wxPoint offset{0, 0};
    bool visible = true;
};

// Every character of the game becomes a TInterfaceCharacter; the scene argument of the factory is
// ignored.
std::unique_ptr<EngineHarness> MakeHarness()
{
    return std::make_unique<EngineHarness>([](const TBrelloquinObject& character, const TBrelloquinObject&) {
        return std::make_unique<TInterfaceCharacter>(character);
    });
}

// Starts a game whose Hero has the interface "Bar": 100 x 50 in kBarColour with the command "Push"
// over its left half and the leave action "Left"; with a menu scene "Menu".
::testing::AssertionResult StartBarGame(EngineHarness& harness, const TBar& bar)
{
    // The recipe's extend step builds the bar, its button and leave action, the menu scene and the
    // item Key into the game before it starts.
    EngineGameRecipe recipe;
    const wxString barPicture = harness.Folder().File("bar.png");
    const wxString menuPicture = harness.Folder().File("menu.png");
    if (!WriteSolidPng(barPicture, 100, 50, kBarColour) || !WriteSolidPng(menuPicture, 640, 480, kMenuColour))
        return ::testing::AssertionFailure() << "the pictures could not be written";
    recipe.extend = [&](TBrelloquinGame& game, const TBrelloquinObject& gameObject) {
        TBrelloquinObject interface;
        game.CreateObject(interface, eInterfaces, gameObject, XN_GameInterfaces);
        interface.SetName("Bar");
        interface.SetSprite(XN_InterfaceSprite, ShellSprite(barPicture, wxRect(0, 0, 100, 50)), false);
        interface.SetInt(XN_InterfaceDisplacement, bar.displacement, false);
        interface.SetInt(XN_InterfaceSize, bar.size, false);
        interface.SetPoint(XN_InterfaceOffset, bar.offset, false);
        interface.SetBool(XN_InterfaceVisible, bar.visible, false);
        interface.SetInt(XN_InterfaceVisibility, 100, false);
        interface.SetInt(XN_InterfaceDestVisibility, 100, false);
        TBrelloquinObject push;
        game.CreateObject(push, eButtons, interface, XN_InterfaceButtons);
        push.SetName("Push");
        push.SetInt(XN_ButtonType, 3, false);
        // The square runs from 0 to 49 in the bar's own coordinates, so it covers the left half of
        // the 100 x 50 picture.
        push.SetPoints(XN_ButtonPolygon, {{0, 0}, {49, 0}, {49, 49}, {0, 49}}, false);
        TBrelloquinObject left;
        game.CreateObject(left, eActions, interface, XN_InterfaceLeaveAction);
        left.SetName("Left");
        TObjectList characters;
        game.GetObjects(eCharacters, characters, false);
        TObjectList heroInterfaces;
        heroInterfaces.PushBack(interface);
        // Only the character named Hero gets the bar; Sidekick keeps no interfaces, which the
        // change-of-character test relies on.
        for (const auto& character : characters)
            if (character->GetName() == "Hero")
                character->SetLinks(XN_CharacterInterfaces, heroInterfaces, false);

        TBrelloquinObject menu;
        game.CreateObject(menu, eScenes, gameObject, XN_GameSceneLinks);
        menu.SetName("Menu");
        menu.SetSprite(XN_SceneSprite, ShellSprite(menuPicture, wxRect(0, 0, 640, 480)), false);
        menu.SetRect(XN_SceneScrollableArea, wxRect(0, 0, 640, 480), false);
        menu.SetInt(XN_SceneBrightness, 100, false);
        menu.SetBool(XN_SceneIsMenu, true, false);

        TBrelloquinObject key;
        game.CreateObject(key, eObjects, gameObject, XN_GameItems);
        key.SetName("Key");
        key.SetBool(XN_ObjectIsItem, true, false);
    };
    ::testing::AssertionResult started = harness.Start(recipe);
    // The new game is only started when the harness started, and the result is returned either way
    // so that the caller's assertion reports the failure.
    if (started)
        harness.StartNewGame();
    return started;
}

// Searches all interfaces, not only the active ones, so the bar is found even after it stops being
// active; returns null if there is no "Bar".
TRuntimeInterface* FindBar(EngineHarness& harness)
{
    std::vector<TRuntimeInterface*> all;
    harness.Engine().GetAllInterfaces(all);
    for (TRuntimeInterface* runtime : all)
        if (runtime->GetName() == "Bar")
            return runtime;
    return nullptr;
}

wxRect ViewRect(const TScrollView& view)
{
    // Uses the view size, a wxPoint, as width and height, so one rect holds both the placement and
    // the size for comparison with the table.
    return wxRect(view.GetOrigin(), wxSize(view.GetViewSize().x, view.GetViewSize().y));
}

class InterfaceEngineTest : public ::testing::Test
{
protected:
    void Start(const TBar& bar) { ASSERT_TRUE(StartBarGame(harness, bar)); }
    TRuntimeInterface* Bar() { return FindBar(harness); }
    TSceneRuntime& Scene() { return *harness.Engine().GetScene(); }
    bool LeaveActionRunning()
    {
        return TActionService::Get()->IsActionRunning(Bar()->GetLink(XN_InterfaceLeaveAction));
    }

    // owned is declared before harness, so it is built first and the reference binds to a live
    // harness.
    std::unique_ptr<EngineHarness> owned = MakeHarness();
    EngineHarness& harness = *owned;
};

TEST_F(InterfaceEngineTest, TheCurrentCharactersInterfacesAreBuiltAndActive)
{
    Start(TBar());
    std::vector<TRuntimeInterface*> all, active;
    harness.Engine().GetAllInterfaces(all);
    harness.Engine().GetActiveInterfaces(active);
    // The game also holds the fixture's "Verbs" interface, listed first, but only the Hero's bar
    // is active; FindActiveInterface therefore returns null for Verbs.
    ASSERT_EQ(2u, all.size());
    EXPECT_EQ("Verbs", all[0]->GetName());
    ASSERT_EQ(1u, active.size());
    EXPECT_EQ(Bar(), active[0]);
    EXPECT_EQ(active[0], harness.Engine().FindActiveInterface(harness.Find(eInterfaces, "Bar")));
    EXPECT_EQ(nullptr, harness.Engine().FindActiveInterface(harness.Find(eInterfaces, "Verbs")));
    EXPECT_EQ(2, static_cast<TInterfaceCharacter*>(harness.Character("Hero"))->fInterfaceUpdates +
                     static_cast<TInterfaceCharacter*>(harness.Character("Sidekick"))->fInterfaceUpdates);

    // Its command is found as a display object, and the Hero took it as its active command.
    const TBrelloquinObject push = harness.Find(eButtons, "Push");
    // The button inside the bar and the display object the engine finds for the same object must
    // be the same runtime button.
    EXPECT_EQ(Bar()->FindButtonOf(push), harness.Engine().FindDisplayObject(push));
    EXPECT_EQ(push, harness.Character("Hero")->GetLink(XN_CharacterActiveCommand));
}

TEST(InterfaceEngine, EachPlacementPutsTheInterfaceAndLeavesTheRestToTheScene)
{
    const struct
    {
        const char* name;
        TBar bar;
        wxRect interface; // origin and view size
        wxRect scene;
    } cases[] = {
        {"top, own height", {0, 0}, {0, 0, 100, 50}, {0, 50, 640, 430}},
        {"top, band of 60", {0, 60}, {0, 0, 100, 50}, {0, 60, 640, 420}},
        {"bottom, own height", {1, 0}, {0, 430, 100, 50}, {0, 0, 640, 430}},
        {"bottom, band of 80", {1, 80}, {0, 430, 100, 50}, {0, 0, 640, 400}},
        {"left, own width", {2, 0}, {0, 0, 100, 50}, {100, 0, 540, 480}},
        {"right, own width", {3, 0}, {540, 0, 100, 50}, {0, 0, 540, 480}},
        {"right, band of 120", {3, 120}, {540, 0, 100, 50}, {0, 0, 520, 480}},
        {"absolute, cut by the window", {4, 0, {600, 470}}, {600, 470, 40, 10}, {0, 0, 640, 480}},
        {"absolute, beyond the window", {4, 0, {700, 0}}, {700, 0, 0, 50}, {0, 0, 640, 480}},
        {"top, a band larger than the window", {0, 600}, {0, 0, 100, 50}, {0, 600, 640, 0}},
        {"unknown kind", {9, 30}, {0, 0, 100, 50}, {0, 0, 640, 480}},
        {"hidden", {1, 0, {0, 0}, false}, {0, 0, 0, 0}, {0, 0, 640, 480}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh harness and game, because the placement comes from the data the
        // game starts with.
        const std::unique_ptr<EngineHarness> game = MakeHarness();
        ASSERT_TRUE(StartBarGame(*game, c.bar));
        if (c.bar.visible) {
            EXPECT_EQ(c.interface, ViewRect(*FindBar(*game)));
        }
        EXPECT_EQ(c.scene, ViewRect(*game->Engine().GetScene()));
    }
}

TEST_F(InterfaceEngineTest, ARelativeInterfaceShowsAtThePointerWithinTheWindowAndStaysThere)
{
    // Kind 5 with offset (20, 20), hidden at the start, so it is placed only when it is shown.
    Start({5, 0, {20, 20}, false});
    harness.Move({630, 10});
    harness.Find(eInterfaces, "Bar").SetBool(XN_InterfaceVisible, true, true);
    // The pointer at (630, 10) minus the offset gives (610, -10). The bar is then kept inside the
    // window at x = 640 - 100 = 540 and y = 0. A relative bar takes no band, so the scene keeps
    // 640 x 480.
    EXPECT_EQ(wxPoint(540, 0), Bar()->GetOrigin());
    EXPECT_EQ(wxPoint(100, 50), Bar()->GetViewSize());
    EXPECT_EQ(wxPoint(640, 480), Scene().GetViewSize());

    harness.Move({300, 300});
    // Changing the size while the bar is shown does not move it to the new pointer.
    harness.Find(eInterfaces, "Bar").SetInt(XN_InterfaceSize, 5, true);
    EXPECT_EQ(wxPoint(540, 0), Bar()->GetOrigin()) << "only showing places it at the pointer";
    harness.Find(eInterfaces, "Bar").SetBool(XN_InterfaceVisible, false, true);
    harness.Find(eInterfaces, "Bar").SetBool(XN_InterfaceVisible, true, true);
    // Showing it again places it at the pointer (300, 300) minus the offset (20, 20).
    EXPECT_EQ(wxPoint(280, 280), Bar()->GetOrigin());
}

TEST_F(InterfaceEngineTest, InAMenuTheSceneViewCoversTheWindow)
{
    Start({0, 0});
    // The default top bar first pushes the scene down by its 50 pixels.
    ASSERT_EQ(wxPoint(0, 50), Scene().GetOrigin());
    harness.GameObject().SetLink(XN_GameCurrentScene, harness.Find(eScenes, "Menu"), true);
    ASSERT_TRUE(Scene().IsMenuActive());
    EXPECT_EQ(wxPoint(0, 0), Scene().GetOrigin());
    EXPECT_EQ(wxPoint(640, 480), Scene().GetViewSize());
}

TEST_F(InterfaceEngineTest, InterfacesAreDrawnOverTheSceneUnlessTheGameHidesThem)
{
    Start(TBar());
    // The scene view ends above the interface's band.
    const GLPixel bar{0x80, 0x80, 0x00}, hall{0x20, 0x40, 0x60}, black{0, 0, 0};
    // The default bar sits at the bottom, from y = 430 down. (50, 455) falls on the bar; (150,
    // 455) is in its band, to the right of the 100-wide picture, where nothing is drawn. (50, 425)
    // is just above the band, inside the scene.
    harness.Frame();
    EXPECT_EQ(bar, harness.PixelAt(50, 455));
    EXPECT_EQ(black, harness.PixelAt(150, 455));
    EXPECT_EQ(hall, harness.PixelAt(50, 425));

    // The engine only reads the flag when it next draws, so the frame after it shows the band
    // empty.
    harness.GameObject().SetBool(XN_GameHideInterfaces, true, false);
    harness.Frame();
    EXPECT_EQ(black, harness.PixelAt(50, 455)) << "hidden by the game";
    harness.GameObject().SetBool(XN_GameHideInterfaces, false, false);

    // In a menu scene (drawn on their own, as a transition frame asks for them by message).
    harness.GameObject().SetLink(XN_GameCurrentScene, harness.Find(eScenes, "Menu"), true);
    ASSERT_TRUE(Scene().IsMenuActive());
    harness.GameObject().SetBool(XN_GameAutoHideInterfacesInMenu, false, false);
    // Each call clears the renderer first, so a pixel shows only what this message drew; a reply
    // code of 0 is expected every time.
    const auto drawInterfaces = [&] {
        TRenderer::GetRenderer()->Clear();
        TMessage request, reply;
        request.code = kMessageDrawInterfaces;
        harness.Engine().HandleMessage(request, reply);
        EXPECT_EQ(0, reply.code);
    };
    drawInterfaces();
    EXPECT_EQ(bar, harness.PixelAt(50, 455)) << "a menu shows them unless the game hides them there";
    harness.GameObject().SetBool(XN_GameAutoHideInterfacesInMenu, true, false);
    drawInterfaces();
    EXPECT_EQ(black, harness.PixelAt(50, 455));
    // Hiding by the game still wins once the menu's own auto-hide is off again.
    harness.GameObject().SetBool(XN_GameHideInterfaces, true, false);
    harness.GameObject().SetBool(XN_GameAutoHideInterfacesInMenu, false, false);
    drawInterfaces();
    EXPECT_EQ(black, harness.PixelAt(50, 455));
}

TEST_F(InterfaceEngineTest, ThePointerOverAnInterfaceFindsItsButtonAndLeavingStartsTheLeaveAction)
{
    Start(TBar());
    TPlayerGame& engine = harness.Engine();
    const TBrelloquinObject push = harness.Find(eButtons, "Push");
    // The bar's origin is (0, 430), so (20, 440) is (20, 10) inside it, within the Push square;
    // (80, 440) is on the bar but outside the square.
    harness.Move({20, 440});
    ASSERT_EQ(1u, engine.GetHoveredInterfaces().size());
    EXPECT_EQ(Bar()->FindButtonOf(push), engine.GetCommandState()->GetCurrentObjectPointer());
    harness.Move({80, 440});
    EXPECT_EQ(nullptr, engine.GetCommandState()->GetCurrentObjectPointer()) << "the bar beside its button";
    EXPECT_FALSE(LeaveActionRunning());

    // A click on the interface does not walk.
    const wxPoint destination = harness.Character("Hero")->GetPoint(XN_CharacterDestination);
    // The click lands on the interface, so the Hero's destination is left as it was.
    harness.Click({80, 440});
    EXPECT_EQ(destination, harness.Character("Hero")->GetPoint(XN_CharacterDestination));

    // Leaving every hovered interface starts the bar's leave action and clears the object under
    // the pointer.
    harness.Move({300, 100});
    EXPECT_TRUE(engine.GetHoveredInterfaces().empty());
    EXPECT_TRUE(LeaveActionRunning());
    EXPECT_EQ(nullptr, engine.GetCommandState()->GetCurrentObjectPointer());
}

TEST_F(InterfaceEngineTest, AResetCommandForgetsTheHoveredInterfaces)
{
    Start(TBar());
    harness.Move({20, 440});
    // After the reset the bar is no longer counted as hovered, so moving away from it does not
    // start the leave action.
    harness.Engine().ResetCommand();
    harness.Move({300, 100});
    EXPECT_FALSE(LeaveActionRunning());
}

TEST_F(InterfaceEngineTest, AnotherCurrentCharacterBringsItsOwnInterfaces)
{
    Start(TBar());
    harness.Frame();
    const TBrelloquinObject sidekick = harness.Find(eCharacters, "Sidekick");
    // Sidekick has no linked interfaces, so none remain active and the scene takes the whole
    // window again.
    harness.Engine().SetCurrentCharacter(sidekick, false, harness.Find(eScenes, "Hall"));
    std::vector<TRuntimeInterface*> active;
    harness.Engine().GetActiveInterfaces(active);
    EXPECT_TRUE(active.empty());
    EXPECT_EQ(wxPoint(640, 480), Scene().GetViewSize()) << "the view is laid out again";
    harness.Frame();
    // The band where the bar was now shows the scene's colour, and its button is no longer a
    // display object.
    EXPECT_EQ((GLPixel{0x20, 0x40, 0x60}), harness.PixelAt(50, 455));
    EXPECT_EQ(nullptr, harness.Engine().FindDisplayObject(harness.Find(eButtons, "Push")));
}

TEST(InterfaceEngine, ACharactersItemsAndInterfacesReachItsRuntimeInterfaces)
{
    // The real runtime character is used here, so items and interface links travel through the
    // engine's own code rather than through the test character.
    EngineHarness harness([](const TBrelloquinObject& character, const TBrelloquinObject& scene) {
        return std::make_unique<TRuntimeCharacter>(character, scene);
    });
    ASSERT_TRUE(StartBarGame(harness, {1, 0}));
    TRuntimeInterface* bar = FindBar(harness);
    const TBrelloquinObject hero = harness.Find(eCharacters, "Hero");
    // Giving the Hero the Key must show up as the bar's single item display.
    ASSERT_TRUE(TCharacter(hero).AddItem(harness.Find(eObjects, "Key"), false));
    ASSERT_EQ(1u, bar->GetItemDisplays().size());
    EXPECT_EQ(harness.Find(eObjects, "Key"), *bar->GetItemDisplays()[0]);

    // Clearing the Hero's interface links with notification deactivates the bar, lays the scene
    // out over the full window and leaves every button inactive.
    hero.SetLinks(XN_CharacterInterfaces, TObjectList(), true);
    std::vector<TRuntimeInterface*> active;
    harness.Engine().GetActiveInterfaces(active);
    EXPECT_TRUE(active.empty());
    EXPECT_EQ(wxPoint(640, 480), harness.Engine().GetScene()->GetViewSize()) << "laid out without it";
    for (TRuntimeButton* button : bar->GetButtons())
        EXPECT_FALSE(button->IsActive()) << "an interface no longer active reacts to nothing";

    TObjectList interfaces;
    interfaces.PushBack(harness.Find(eInterfaces, "Bar"));
    hero.SetLinks(XN_CharacterInterfaces, interfaces, true);
    harness.Engine().GetActiveInterfaces(active);
    ASSERT_EQ(1u, active.size());
    // Linking the bar again restores the bottom band: 480 - 50 = 430 in height.
    EXPECT_EQ(wxPoint(640, 430), harness.Engine().GetScene()->GetViewSize());
}

} // namespace
