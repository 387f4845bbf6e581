// Dialog choices drawn through the OpenGL renderer and read back: the background, the choices in
// the font their highlight gives them, and the arrow under the pointer.
#include "engine/interface/DialogFixtures.h"

#include "ScopedClock.h"
#include "ScopedTempDir.h"
#include "render/gl/GLContext.h"
#include "render/picture/SpriteFixtures.h"

#include <gtest/gtest.h>

using namespace dialogtest;

namespace {

using DialogDrawTest = GLRendererTest;

// Loads a sprite from the file, cuts its whole width by height, and places it at the given
// position.
TSprite Picture(const wxString& path, int width, int height, const wxPoint& position)
{
    TSprite sprite{wxFileName(path)};
    sprite.SetCutting(wxRect(0, 0, width, height));
    sprite.SetPosition(position, 100);
    return sprite;
}

TEST_F(DialogDrawTest, AHighlightedChoiceIsDrawnInTheInactiveFontWhileThePointerIsOnAnArrow)
{
    ScopedClock clock;
    ScopedTempDir dir;
    // The active font is red and the inactive font green, so a pixel shows which font a choice was
    // drawn in. The arrow is blue, or yellow when lit.
    WriteSolidPng(dir.File("active.png"), 10, 20, {255, 0, 0, 255});
    WriteSolidPng(dir.File("inactive.png"), 10, 20, {0, 255, 0, 255});
    WriteSolidPng(dir.File("arrow.png"), 16, 16, {0, 0, 255, 255});
    WriteSolidPng(dir.File("arrow-lit.png"), 16, 16, {255, 255, 0, 255});
    WriteSolidPng(dir.File("background.png"), 200, 150, {40, 40, 40, 255});
    TDialogWorld world(dir.File("active.png"), dir.File("inactive.png"));
    // 60 high: the third choice does not fit, so the down arrow shows, over the first choice's end.
    world.SetArea(wxRect(20, 20, 100, 60));
    world.fHero->SetSprite(XN_CharacterDialogSprite, Picture(dir.File("background.png"), 200, 150, {0, 0}), false);
    world.fHero->SetSprite(XN_CharacterDialogInactiveScrollDown, Picture(dir.File("arrow.png"), 16, 16, {80, 20}),
                           false);
    world.fHero->SetSprite(XN_CharacterDialogActiveScrollDown, Picture(dir.File("arrow-lit.png"), 16, 16, {80, 20}),
                           false);
    const TBrelloquinObject dialog = world.MakeDialog("Talk");
    for (const char* text : {"aaaaaaaa", "b", "c"})
        world.AddChoice(dialog, text);
    world.Show(dialog);
    ASSERT_TRUE(world.fDisplay.CanScrollDown());

    // Black is what Clear leaves where nothing is drawn.
    const GLPixel red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, yellow{255, 255, 0}, grey{40, 40, 40},
        black{0, 0, 0};
    // Each row gives where the pointer is and the colours expected in the first choice and in the
    // down arrow. With the pointer on the arrow, the first choice falls back to the inactive font
    // and the arrow lights.
    const struct
    {
        const char* pointer;
        wxPoint at;
        GLPixel firstChoice, arrow;
    } cases[] = {
        {"on the first choice", {25, 25}, red, blue},
        {"on the arrow over the first choice", {85, 25}, green, yellow},
        {"beside the choices", {150, 25}, green, blue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        world.fDisplay.OnMouseMove(c.at);
        // The pointer at x 85 lies on the arrow and also inside the first choice, which runs from
        // x 20 to 100. So the highlight holds there, but the choice is still drawn green.
        EXPECT_EQ(world.fDisplay.HasHighlight(), c.at.x < 100);
        renderer->Clear();
        world.fDisplay.Draw();
        // Inside the first choice's first line, and clear of the arrow, which spans x 80 to 96 and
        // y 20 to 36.
        EXPECT_EQ(PixelAt(25, 30), c.firstChoice);
        // Inside the down arrow's 16 by 16 square at (80, 20).
        EXPECT_EQ(PixelAt(88, 28), c.arrow);
        EXPECT_EQ(PixelAt(15, 30), grey) << "choices start at the area's left edge";
        EXPECT_EQ(PixelAt(22, 55), green) << "the second choice, not highlighted";
        EXPECT_EQ(PixelAt(22, 85), grey) << "the third choice reaches below the area and is not drawn";
        EXPECT_EQ(PixelAt(250, 200), black) << "beyond the background";
    }
}

} // namespace
