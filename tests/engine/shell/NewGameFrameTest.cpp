// Tests of the frames of a new game on a generated game: the first scene's background and objects
// at their places and the cursor at the pointer in the look of what lies under it.
#include "EngineHarness.h"
#include "ShellFixtures.h"

#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/GameTables.h"

#include <gtest/gtest.h>

using namespace enginetest;

namespace {

constexpr GLPixel kHall{0x20, 0x40, 0x60};
constexpr GLPixel kBox{0xFF, 0xFF, 0x00};
constexpr GLPixel kActive{0xF0, 0x00, 0x00};
constexpr GLPixel kInactive{0x00, 0xF0, 0x00};

// The door shows a yellow 40 x 40 picture over its square (80..119, 80..119); Walk is in use.
EngineGameRecipe BoxedDoor(const wxString& folder)
{
    EngineGameRecipe recipe;
    recipe.extend = [folder](TBrelloquinGame& game, const TBrelloquinObject& gameObject) {
        const wxString picture = folder + "/box.png";
        ASSERT_TRUE(WriteSolidPng(picture, 40, 40, 0xFFFF00));
        TObjectList objects;
        game.GetObjects(eObjects, objects, false);
        for (const auto& object : objects)
            if (object->GetName() == "Door")
                TBrelloquinObject(&object->GetLink(XN_ObjectSprite))
                    .SetSprite(XN_SpriteSprite, ShellSprite(picture, wxRect(0, 0, 40, 40), wxPoint(80, 80)), false);
        TObjectList buttons;
        game.GetObjects(eButtons, buttons, false);
        for (const auto& button : buttons)
            if (button->GetName() == "Walk")
                gameObject.SetLink(XN_GameActiveCommand, *button, false);
    };
    return recipe;
}

TEST(NewGameFrame, ShowsTheSceneItsObjectsAndTheCursorInTheLookOfWhatIsUnderIt)
{
    EngineHarness harness;
    ASSERT_TRUE(harness.Start(BoxedDoor(harness.Folder().Path())));
    // The new game's character has no command yet: the command of the game file is the one in use.
    harness.GameObject().SetLink(XN_GameActiveCommand, harness.Find(eButtons, "Walk"), false);
    harness.StartNewGame();

    harness.Move({300, 300});
    harness.Frame();
    EXPECT_EQ(harness.PixelAt(10, 10), kHall);
    EXPECT_EQ(harness.PixelAt(85, 115), kBox);
    EXPECT_EQ(harness.PixelAt(303, 303), kInactive);

    harness.Move({100, 100});
    harness.Frame();
    harness.Frame();
    EXPECT_EQ(harness.PixelAt(103, 103), kActive);
    EXPECT_EQ(harness.PixelAt(85, 115), kBox);
    EXPECT_EQ(harness.PixelAt(303, 303), kHall);
}

} // namespace
