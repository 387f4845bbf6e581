// The engine with a dialog shown, on a generated game: the dialog takes the pointer, the clicks and
// the cursor, is drawn over the scene, and a menu hides it until the game comes back.
#include "EngineHarness.h"
#include "ShellFixtures.h"

#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/GameTables.h"
#include "engine/scene/TActionService.h"
#include "engine/shell/TCursorManager.h"

#include <gtest/gtest.h>

using namespace enginetest;

namespace {

constexpr GLPixel kHall{0x20, 0x40, 0x60};
constexpr GLPixel kWhite{0xFF, 0xFF, 0xFF};
constexpr GLPixel kTalkActive{0x00, 0x00, 0xF0};
constexpr GLPixel kTalkInactive{0xF0, 0xF0, 0x00};
constexpr GLPixel kArrowInactive{0x00, 0xF0, 0x00};
// On the first choice ("ab", 22 x 20 at the area's corner) and away from every choice.
const wxPoint kOnFirstChoice(kDialogArea.x + 5, kDialogArea.y + 5);
const wxPoint kAway(500, 50);

class EngineDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EngineGameRecipe recipe;
        recipe.dialog = true;
        recipe.menu = true;
        ASSERT_TRUE(fHarness.Start(recipe));
        // A new game's character has no command yet: the game file's command stays in use.
        fHarness.GameObject().SetLink(XN_GameActiveCommand, fHarness.Find(eButtons, "Walk"), false);
        fHarness.StartNewGame();
        fHarness.Frame();
        fChat = fHarness.Find(eDialogs, "Chat");
    }
    bool Shown() { return fHarness.Engine().GetDialogDisplay().IsShown(); }

    EngineHarness fHarness;
    TBrelloquinObject fChat;
};

TEST_F(EngineDialogs, TheDialogIsDrawnAndItsCursorLooksActiveOverAChoice)
{
    fHarness.Engine().ShowDialog(fChat);
    ASSERT_TRUE(Shown());
    TBrelloquinObject shown;
    fHarness.Engine().GetDialog(shown);
    EXPECT_EQ(shown, fChat);

    fHarness.Move(kOnFirstChoice);
    fHarness.Frame();
    EXPECT_TRUE(fHarness.Engine().GetDialogDisplay().HasHighlight());
    EXPECT_EQ(fHarness.PixelAt(kOnFirstChoice.x, kOnFirstChoice.y), kTalkActive);
    // The second choice, "c", lies one choice (20) and the space (5) lower.
    EXPECT_EQ(fHarness.PixelAt(kDialogArea.x + 4, kDialogArea.y + 25 + 10), kWhite);

    fHarness.Move(kAway);
    fHarness.Frame();
    EXPECT_FALSE(fHarness.Engine().GetDialogDisplay().HasHighlight());
    EXPECT_EQ(fHarness.PixelAt(kAway.x, kAway.y), kTalkInactive);

    fHarness.Engine().EndDialog();
    EXPECT_FALSE(Shown());
    fHarness.Frame();
    EXPECT_EQ(fHarness.PixelAt(kAway.x, kAway.y), kArrowInactive);
    EXPECT_EQ(fHarness.PixelAt(kDialogArea.x + 4, kDialogArea.y + 35), kHall);
}

TEST_F(EngineDialogs, AClickOnAChoiceGoesToTheDialogAndStartsTheAssembledAction)
{
    const wxPoint destination = fHarness.Character("Hero")->GetPoint(XN_CharacterDestination);
    fHarness.Engine().ShowDialog(fChat);
    fHarness.Move(kOnFirstChoice);
    fHarness.Click(kOnFirstChoice);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(fHarness.GameObject().GetLink(XN_GameDialogAction).IsEmpty());
    // The click reached the dialog only: the hero was not sent walking to it.
    EXPECT_EQ(fHarness.Character("Hero")->GetPoint(XN_CharacterDestination), destination);
}

TEST_F(EngineDialogs, ASavegameHoldsNoFinishedDialogActionAndRestoresWithoutWarning)
{
    fHarness.Engine().ShowDialog(fChat);
    fHarness.Move(kOnFirstChoice);
    fHarness.Click(kOnFirstChoice);
    ASSERT_FALSE(fHarness.GameObject().GetLink(XN_GameDialogAction).IsEmpty());
    // The assembled action speaks its lines (each skipped by a click) and ends.
    auto running = [&] {
        return TActionService::Get()->IsActionRunning(fHarness.GameObject().GetLink(XN_GameDialogAction));
    };
    for (int i = 0; i < 20 && running(); ++i) {
        fHarness.Click(kAway);
        fHarness.Frame(50);
    }
    ASSERT_FALSE(running());

    ASSERT_TRUE(fHarness.Engine().WriteSaveGame(3));
    EXPECT_TRUE(fHarness.GameObject().GetLink(XN_GameDialogAction).IsEmpty());
    // The savegame names no action the game file lacks: it restores without a warning (an
    // unexpected warning fails the test).
    ASSERT_TRUE(fHarness.Engine().LoadSaveGame(3));
    fHarness.Frame();
    EXPECT_TRUE(fHarness.GameObject().GetLink(XN_GameDialogAction).IsEmpty());
}

TEST_F(EngineDialogs, AShownDialogIsNotReplaced)
{
    fHarness.Engine().ShowDialog(fChat);
    fHarness.Engine().ShowDialog(TBrelloquinObject());
    EXPECT_TRUE(Shown());
}

TEST_F(EngineDialogs, AMenuHidesTheDialogAndLeavingItShowsItAgain)
{
    fHarness.Engine().ShowDialog(fChat);
    fHarness.GameObject().SetLink(XN_GameCurrentScene, fHarness.Find(eScenes, "Menu"), true);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(fHarness.GameObject().GetLink(XN_GameHiddenDialog), fChat);

    fHarness.GameObject().SetLink(XN_GameCurrentScene, fHarness.Find(eScenes, "Hall"), true);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(fHarness.GameObject().GetLink(XN_GameHiddenDialog).IsEmpty());
    fHarness.Move(kAway);
    fHarness.Frame();
    EXPECT_EQ(fHarness.PixelAt(kAway.x, kAway.y), kTalkInactive);
}

} // namespace
