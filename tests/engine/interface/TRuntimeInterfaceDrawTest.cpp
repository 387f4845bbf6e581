// A run-time interface drawn through the OpenGL renderer and read back: its background at its
// place, the chosen command in its active picture and the others in their inactive one, an item
// centred in its slot, the action text, and nothing while hidden.
#include "engine/interface/InterfaceFixtures.h"

#include "ScopedClock.h"
#include "ScopedTempDir.h"
#include "render/gl/GLContext.h"
#include "render/gl/TRuntimeFontList.h"
#include "render/picture/SpriteFixtures.h"

#include <gtest/gtest.h>

using namespace interfacetest;

namespace {

using InterfaceDrawTest = GLRendererTest;

// Writes the sprite into the picture object that the owner links through fieldId, not into the
// owner itself.
void SetPicture(const TBrelloquinObject& owner, int fieldId, const TSprite& sprite)
{
    TBrelloquinObject(&owner.GetLink(fieldId)).SetSprite(XN_SpriteSprite, sprite, false);
}

TEST_F(InterfaceDrawTest, DrawsItsBackgroundCommandsItemsAndActionTextAtItsPlace)
{
    ScopedClock clock;
    ScopedTempDir dir;
    WriteSolidPng(dir.File("verbs.png"), 100, 40, {128, 128, 128, 255});
    WriteSolidPng(dir.File("chosen.png"), 20, 20, {0, 200, 0, 255});
    WriteSolidPng(dir.File("not-chosen.png"), 20, 20, {200, 0, 0, 255});
    WriteSolidPng(dir.File("item.png"), 10, 10, {0, 0, 255, 255});
    WriteSolidPng(dir.File("glyph.png"), 10, 20, {255, 255, 0, 255});
    TInterfaceWorld world;
    world.fInterface.SetSprite(XN_InterfaceSprite, Picture(dir.File("verbs.png"), 100, 40), false);
    // Walk sits at x 0 and Use at x 20 of the interface. Each gets a green active picture and a
    // red inactive one, so the colour read back shows which command is chosen.
    for (const auto& [command, x] : {std::pair{world.fWalk, 0}, std::pair{world.fUse, 20}}) {
        SetPicture(command, XN_ButtonActiveSprite, Picture(dir.File("chosen.png"), 20, 20, {x, 0}));
        SetPicture(command, XN_ButtonInactiveSprite, Picture(dir.File("not-chosen.png"), 20, 20, {x, 0}));
    }
    // The slot covers x 60 to 80 of the interface and has no picture of its own. The 10 x 10 item
    // centred in it spans 65 to 75, which is 115 to 125 on screen once the origin is (50,100).
    world.MakeButtonAt("Slot", TButton::eButtonPlaceholder, wxRect(60, 0, 20, 20));
    const TBrelloquinObject key = world.MakeItem("Key");
    SetPicture(key, XN_ObjectSprite, Picture(dir.File("item.png"), 10, 10));
    TObjectList items;
    items.PushBack(key);

    // A font of one letter, "a", 10 x 20; the command's name is drawn with it.
    const TBrelloquinObject font = world.fGame.Create(eFonts, world.Game(), XN_GameFontLinks, "Small");
    // The font has one 10 x 20 letter, "a", and a space 10 wide; each "a" is drawn from the yellow
    // glyph picture.
    font.SetRects(XN_FontLetters, {wxRect(0, 0, 10, 20)}, false);
    font.SetString(XN_FontAlphabet, "a", false);
    font.SetInt(XN_FontSpaceWidth, 10, false);
    font.SetSprite(XN_FontSprite, Picture(dir.File("glyph.png"), 10, 20), false);
    TRuntimeFontList fonts;
    TObjectList fontObjects;
    fontObjects.PushBack(font);
    // The fonts are built from the font objects and handed to the host, which is how the interface
    // finds them when it draws the action text.
    fonts.Build(fontObjects);
    world.fHost.fFonts = &fonts;
    TInterfaceWorld::SetText(world.fWalk, XN_ButtonName, "aa");
    world.fInterface.SetLink(XN_InterfaceActionTextFont, font, false);
    world.fInterface.SetRect(XN_InterfaceActionTextRect, wxRect(0, 20, 100, 20), false);

    TRuntimeInterface verbs(world.fInterface);
    verbs.UpdateItems(items);
    // At origin (50,100), the 100 x 40 background covers x 50 to 149 and y 100 to 139 on screen;
    // the checks below sit just inside and just outside those edges.
    verbs.SetOrigin(50, 100);

    const GLPixel grey{128, 128, 128}, green{0, 200, 0}, red{200, 0, 0}, blue{0, 0, 255}, yellow{255, 255, 0},
        black{0, 0, 0};
    verbs.Draw();
    EXPECT_EQ(grey, PixelAt(50, 139)) << "the background's corner at the interface's place";
    EXPECT_EQ(grey, PixelAt(149, 139));
    EXPECT_EQ(black, PixelAt(150, 120));
    EXPECT_EQ(black, PixelAt(60, 99));
    EXPECT_EQ(green, PixelAt(55, 105)) << "the standard command is chosen";
    EXPECT_EQ(red, PixelAt(75, 105));
    EXPECT_EQ(blue, PixelAt(115, 105)) << "the item centred in its slot";
    EXPECT_EQ(blue, PixelAt(122, 112));
    // Just outside the item, at (113,103), the grey background shows, because the empty slot draws
    // nothing there.
    EXPECT_EQ(grey, PixelAt(113, 103));
    EXPECT_EQ(grey, PixelAt(85, 130)) << "no action text unless asked for";

    // Both fields are set with the last argument true, so the running interface reacts to them
    // before the next draw.
    world.fInterface.SetBool(XN_InterfaceDrawActionText, true, false);
    world.fInterface.SetLink(XN_InterfaceActiveCommand, world.fUse, true);
    TInterfaceWorld::SetText(world.fUse, XN_ButtonName, "aa");
    // The renderer is cleared before each draw, so pixels left from the earlier draw cannot pass a
    // check.
    renderer->Clear();
    verbs.Draw();
    EXPECT_EQ(red, PixelAt(55, 105));
    EXPECT_EQ(green, PixelAt(75, 105)) << "the chosen command";
    // "aa " is 30 wide: centred in the rectangle's 100 it starts at 35 of the interface.
    EXPECT_EQ(yellow, PixelAt(85, 130)) << "the action text centred in its rectangle";
    // The text rectangle starts at screen x 50, so the text starts at 85. The two glyphs cover 85
    // to 104, and the space covers 105 to 114 but draws nothing, so 105 stays grey.
    EXPECT_EQ(yellow, PixelAt(100, 130));
    EXPECT_EQ(grey, PixelAt(80, 130));
    EXPECT_EQ(grey, PixelAt(105, 130));
    EXPECT_EQ(grey, PixelAt(52, 130));

    // Once hidden, the interface draws neither its background nor its items.
    world.fInterface.SetBool(XN_InterfaceVisible, false, true);
    renderer->Clear();
    verbs.Draw();
    EXPECT_EQ(black, PixelAt(50, 100));
    EXPECT_EQ(black, PixelAt(115, 105));
}

} // namespace
