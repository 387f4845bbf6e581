// DemoPictures: the demo's scenes, objects, interfaces, cursor and characters as shapes.
#include "DemoPictures.h"

#include "DemoFont.h"
#include "DemoLayout.h"
#include "platform/TRandom.h"

#include <cstdlib>

namespace demo {

namespace {

// The layout entry's rectangle relative to an origin, for pictures placed there.
wxRect Local(ELayout which, const wxPoint& origin)
{
    // Shifts the entry's rectangle so it is measured from the picture's own corner: LOOK_BUTTON
    // (10, 430, 120, 40) seen from the command bar's origin (0, 420) becomes (10, 10, 120, 40).
    wxRect rect = Layout(which).Rect();
    rect.Offset(-origin.x, -origin.y);
    return rect;
}

// Whether the point is near any layout entry: decorations stay clear of the probes.
bool NearLayout(int x, int y)
{
    // Every entry is checked, including those of the Hall and the menu, so a garden tuft also
    // avoids places that only matter in other scenes.
    for (const TLayoutEntry& entry : kLayout)
    {
        // Floors, bars and text areas are not kept clear.
        if (entry.width > 250)
            continue;
        // The entry grown by 16 pixels on each side: HERO_START (320, 400) keeps clear x 304..336
        // and y 384..416. This margin is wider than a 5 x 5 tuft, so no tuft drawn at a point
        // outside it can reach the entry.
        const wxRect area(entry.x - 16, entry.y - 16, entry.width + 33, entry.height + 33);
        if (area.Contains(x, y))
            return true;
    }
    return false;
}

// Grass tufts at places drawn from a fixed seed, away from the layout's probes and objects.
void DrawTufts(TDemoCanvas& canvas, const wxRect& area, uint32_t rgb)
{
    // Reseeded on each call, so the tufts land in the same places whatever drew random numbers
    // before.
    TRandom::Seed(1701);
    for (int i = 0; i < 160; ++i)
    {
        // For the garden's area (0, 200, 640, 220), x falls in 0..639 and y in 200..419. A
        // rejected place is skipped, not drawn again, so fewer than 160 tufts appear.
        const int x = area.x + TRandom::Next() % area.width;
        const int y = area.y + TRandom::Next() % area.height;
        if (NearLayout(x, y))
            continue;
        // Two blades, 2 x 5 and 2 x 4, one pixel lower and three to the right: together they span
        // x..x+4 and y..y+4.
        canvas.FillRect(wxRect(x, y, 2, 5), rgb);
        canvas.FillRect(wxRect(x + 3, y + 1, 2, 4), rgb);
    }
}

void DrawLabel(TDemoCanvas& canvas, const wxRect& rect, const wxString& text, uint32_t rgb)
{
    // Centres the text with integer halves. A label 32 pixels wide in a 120-wide button at x 10
    // starts at 10 + 44 = 54.
    DrawText(canvas, rect.x + (rect.width - TextWidth(text)) / 2, rect.y + (rect.height - kGlyphHeight) / 2, text, rgb);
}

// Draws one 40 x 96 frame with its top-left corner at (ox, oy), back to front: legs, shoes,
// sleeves, shirt, head. The shirt covers the legs' top row (62), and the shoes' bottom row is
// kFeetY.
void DrawFrame(TDemoCanvas& canvas, int ox, int oy, int direction, int column, uint32_t shirt)
{
    constexpr uint32_t kSkin = 0xF0C090, kHair = 0x4A2A10, kLegs = 0x303040, kShoes = 0x202020, kEye = 0x101010,
                       kMouth = 0x902020;
    const bool walking = column < kWalkFrames;
    // Walk frames: the legs apart, together, apart the other way, together.
    const int stride = walking ? (column == 0 ? 3 : column == 2 ? -3 : 0) : 0;
    // Column 0 puts the legs at x 9 and 24, column 2 at 15 and 18, and the other columns at 12 and
    // 21. The sleeves move up and down opposite to the legs.
    canvas.FillRect(wxRect(ox + 12 - stride, oy + 62, 7, 30), kLegs);
    canvas.FillRect(wxRect(ox + 21 + stride, oy + 62, 7, 30), kLegs);
    canvas.FillRect(wxRect(ox + 11 - stride, oy + 92, 9, 4), kShoes);
    canvas.FillRect(wxRect(ox + 20 + stride, oy + 92, 9, 4), kShoes);
    // Halves each channel: 0x3050C0 gives 0x182860. The mask clears the low bit that each channel
    // would push into the top of the channel below it.
    const uint32_t sleeve = (shirt >> 1) & 0x7F7F7F;
    canvas.FillRect(wxRect(ox + 4, oy + 30 + stride, 4, 26), sleeve);
    canvas.FillRect(wxRect(ox + 32, oy + 30 - stride, 4, 26), sleeve);
    canvas.FillRect(wxRect(ox + 8, oy + 28, 24, 35), shirt);
    canvas.FillEllipse(wxRect(ox + 10, oy + 4, 20, 24), kSkin);
    // Direction rows: 0 front, 1 back, 2 left, 3 right.
    if (direction == 1)
    {
        // The back view paints hair over the whole head ellipse and returns before the eyes and
        // mouth are drawn.
        canvas.FillEllipse(wxRect(ox + 10, oy + 4, 20, 24), kHair);
        return;
    }
    canvas.FillRect(wxRect(ox + 12, oy + 4, 16, 6), kHair);
    // Only column 6 has the open 3-pixel mouth. Column 5 and all walking and standing frames have
    // the closed 1-pixel mouth, so showing columns 5 and 6 in turn moves the mouth.
    const bool open = column == kTalkColumn + 1;
    if (direction == 0)
    {
        canvas.FillRect(wxRect(ox + 15, oy + 14, 2, 2), kEye);
        canvas.FillRect(wxRect(ox + 23, oy + 14, 2, 2), kEye);
        canvas.FillRect(wxRect(ox + 17, oy + 21, 6, open ? 3 : 1), kMouth);
    }
    else
    {
        // Left (2) puts the eye at x 13 and the mouth at 12..16; right (3) puts the eye at 25 and
        // the mouth at 23..27, each within the head's x 10..29.
        const int side = direction == 2 ? 0 : 1;
        canvas.FillRect(wxRect(ox + (side ? 25 : 13), oy + 14, 2, 2), kEye);
        canvas.FillRect(wxRect(ox + (side ? 23 : 12), oy + 21, 5, open ? 3 : 1), kMouth);
    }
}

} // namespace

// Full-screen background: grass, with sky in rows 0..119 and the hedge in rows 120..194. Both
// clouds end left of x 470, so GARDEN_PROBE at (600, 40) stays sky.
TDemoCanvas DrawGarden()
{
    TDemoCanvas canvas(kWidth, kHeight);
    canvas.Fill(kGrass);
    canvas.FillRect(wxRect(0, 0, kWidth, 120), kSky);
    canvas.FillRect(wxRect(0, 120, kWidth, 75), kHedge);
    // The hedge's top grows into the sky.
    for (int x = -20; x < kWidth; x += 36)
        canvas.FillEllipse(wxRect(x, 108, 44, 28), kHedge);
    canvas.FillEllipse(wxRect(40, 14, 70, 26), 0xF8F8F8);
    canvas.FillEllipse(wxRect(380, 30, 90, 22), 0xF8F8F8);
    const wxRect house = Layout(kHouse).Rect();
    // The roof is 10 pixels wider on each side and overlaps the house's top two rows, which the
    // house fill then covers.
    canvas.FillRect(wxRect(house.x - 10, house.y - 22, house.width + 20, 24), 0x8A3A2A);
    canvas.FillRect(house, 0xB8A890);
    canvas.FillRect(wxRect(house.x + 130, house.y + 30, 40, 34), 0x5878A8);
    canvas.FrameRect(wxRect(house.x + 130, house.y + 30, 40, 34), 3, 0x6A5A48);
    const wxRect door = Layout(kDoor).Rect();
    // A surround on the top and sides only, ending where the door and the house both end, at y
    // 200.
    canvas.FillRect(wxRect(door.x - 4, door.y - 4, door.width + 8, door.height + 4), 0x6A5A48);
    // The background's doorway takes OPEN_DOOR's colour; the closed door is a separate picture of
    // the same rectangle.
    canvas.FillRect(door, Layout(kOpenDoor).colour);
    // A path from the door towards the viewer.
    for (int y = 200; y < 420; ++y)
    {
        // Widens and drifts left as it comes down. At y 200 it spans 98..141 inside the doorway;
        // at y 419 the half is 58 and the centre 93, so it spans 35..150.
        const int half = 22 + (y - 200) / 6;
        const int centre = 120 - (y - 200) / 8;
        canvas.FillRect(wxRect(centre - half, y, 2 * half, 1), 0xA08860);
    }
    DrawTufts(canvas, wxRect(0, 200, kWidth, 220), 0x3A7A2C);
    return canvas;
}

TDemoCanvas DrawHall()
{
    TDemoCanvas canvas(kWidth, kHeight);
    // Wall in rows 0..249 with a dark strip in 244..249. Floor lines at 290, 340, 390 and 440 miss
    // HALL_BAR_PROBE's row 455.
    canvas.Fill(kHallFloor);
    canvas.FillRect(wxRect(0, 0, kWidth, 250), kHallWall);
    canvas.FillRect(wxRect(0, 244, kWidth, 6), 0x3A2A44);
    for (int y = 290; y < kHeight; y += 50)
        canvas.FillRect(wxRect(0, y, kWidth, 1), 0x6A5038);
    canvas.FillRect(wxRect(60, 150, 60, 100), 0x1A0E06);
    canvas.FrameRect(wxRect(56, 146, 68, 104), 4, 0x4A3050);
    canvas.FillRect(wxRect(440, 60, 60, 80), 0x28385A);
    canvas.FrameRect(wxRect(440, 60, 60, 80), 4, 0x4A3050);
    return canvas;
}

TDemoCanvas DrawMenu()
{
    TDemoCanvas canvas(kWidth, kHeight);
    canvas.Fill(kMenuColour);
    DrawLabel(canvas, wxRect(0, 40, kWidth, 30), "MENU", 0xFFFFFF);
    const wxRect area = Layout(kSaveArea).Rect();
    // The frame runs 4 to 2 pixels outside SAVE_AREA, leaving a one-pixel gap of menu colour and
    // the area itself unpainted.
    canvas.FrameRect(wxRect(area.x - 4, area.y - 4, area.width + 8, area.height + 8), 3, 0x80A0C0);
    for (const auto& [which, label] : {std::pair{kSaveButton, "SAVE"}, std::pair{kBackButton, "BACK"}})
    {
        canvas.FillRect(Layout(which).Rect(), kMenuButtonColour);
        canvas.FrameRect(Layout(which).Rect(), 2, 0x80A0C0);
        DrawLabel(canvas, Layout(which).Rect(), label, 0xFFFFFF);
    }
    return canvas;
}

TDemoCanvas DrawClosedDoor()
{
    const wxRect door = Layout(kDoor).Rect();
    TDemoCanvas canvas(door.width, door.height);
    canvas.Fill(Layout(kDoor).colour);
    // Planks, leaving the middle of the door in its own colour for the probe.
    for (const int x : {10, 20, 40, 50})
        canvas.FillRect(wxRect(x, 0, 1, door.height), 0x5A3414);
    canvas.FrameRect(wxRect(0, 0, door.width, door.height), 2, 0x5A3414);
    canvas.FillEllipse(wxRect(46, 56, 6, 6), 0xD0B040);
    return canvas;
}

TDemoCanvas DrawOpenDoor()
{
    const wxRect door = Layout(kOpenDoor).Rect();
    TDemoCanvas canvas(door.width, door.height);
    canvas.Fill(Layout(kOpenDoor).colour);
    // The left 8 columns keep the closed door's colour and the bottom 20 rows get a threshold,
    // leaving the centre (30, 55) in OPEN_DOOR's colour.
    canvas.FillRect(wxRect(0, 0, 8, door.height), Layout(kDoor).colour);
    canvas.FillRect(wxRect(8, door.height - 20, door.width - 8, 20), 0x3A2A1A);
    return canvas;
}

TDemoCanvas DrawKey()
{
    const wxRect key = Layout(kKey).Rect();
    TDemoCanvas canvas(key.width, key.height);
    const uint32_t colour = Layout(kKey).colour;
    canvas.FillEllipse(wxRect(0, 1, 12, 12), colour);
    // Clears a 4 x 4 hole (x 4..7, y 5..8) out of the ring back to transparent. The centre (14, 7)
    // lies on the shaft in rows 5..8, matching KEY's colour.
    for (int y = 5; y < 9; ++y)
        for (int x = 4; x < 8; ++x)
            canvas.Clear(x, y);
    canvas.FillRect(wxRect(10, 5, 18, 4), colour);
    canvas.FillRect(wxRect(20, 9, 3, 4), colour);
    canvas.FillRect(wxRect(25, 9, 3, 4), colour);
    return canvas;
}

TDemoCanvas DrawChest()
{
    const wxRect chest = Layout(kChest).Rect();
    TDemoCanvas canvas(chest.width, chest.height);
    canvas.Fill(Layout(kChest).colour);
    canvas.FillRect(wxRect(0, 0, chest.width, 16), 0x6B4020);
    // Straps at x 8 and 56. The lock plate ends at row 23, so the centre (35, 25) keeps CHEST's
    // colour.
    for (const int x : {8, chest.width - 14})
        canvas.FillRect(wxRect(x, 0, 6, chest.height), 0xC8A040);
    canvas.FillRect(wxRect(chest.width / 2 - 5, 12, 10, 12), 0xC8A040);
    canvas.FillRect(wxRect(chest.width / 2 - 1, 16, 2, 5), 0x202020);
    return canvas;
}

TDemoCanvas DrawWell()
{
    const wxRect well = Layout(kWell).Rect();
    TDemoCanvas canvas(well.width, well.height);
    const uint32_t stone = kStoneColour;
    canvas.FillRect(wxRect(6, 0, 5, 30), 0x6B4020);
    canvas.FillRect(wxRect(well.width - 11, 0, 5, 30), 0x6B4020);
    canvas.FillRect(wxRect(0, 0, well.width, 6), 0x8A3A2A);
    canvas.FillRect(wxRect(0, 32, well.width, well.height - 32), stone);
    for (int y = 38; y < well.height; y += 10)
        for (int x = (y / 10 % 2) * 10; x < well.width; x += 20)
            canvas.FrameRect(wxRect(x, y, 20, 10), 1, 0x6C6C6C);
    canvas.FillEllipse(wxRect(0, 22, well.width, 20), 0x505050);
    // The water ellipse covers the centre (40, 35): dx 1 and dy 7 against rx 64 and ry 12 pass the
    // test. Pixels above row 32 outside the posts, roof and rim stay transparent.
    canvas.FillEllipse(wxRect(8, 26, well.width - 16, 12), Layout(kWell).colour);
    return canvas;
}

TDemoCanvas DrawFlower()
{
    const wxRect flower = Layout(kFlower).Rect();
    TDemoCanvas canvas(flower.width, flower.height);
    canvas.FillRect(wxRect(9, 14, 3, flower.height - 14), 0x208020);
    canvas.FillEllipse(wxRect(11, 22, 8, 5), 0x30A030);
    canvas.FillEllipse(wxRect(2, 26, 8, 5), 0x30A030);
    // FLOWER_PROBE is local (4, 8): inside the bloom but left of the centre disc at x 7..12.
    canvas.FillEllipse(wxRect(2, 0, 16, 16), kFlowerColour);
    canvas.FillEllipse(wxRect(7, 5, 6, 6), 0xF0E040);
    return canvas;
}

TDemoCanvas DrawLamp()
{
    const wxRect lamp = Layout(kLamp).Rect();
    TDemoCanvas canvas(lamp.width, lamp.height);
    canvas.FillRect(wxRect(lamp.width / 2 - 1, 0, 2, 12), 0x303030);
    // LAMP_PROBE is local (20, 30): inside the glow and below the highlight's rows 14..21.
    canvas.FillEllipse(wxRect(0, 10, lamp.width, lamp.height - 10), Layout(kLamp).colour);
    canvas.FillEllipse(wxRect(16, 14, 8, 8), 0xFFFFF0);
    return canvas;
}

TDemoCanvas DrawSparkle()
{
    // A plus sign whose four corners stay transparent.
    TDemoCanvas canvas(8, 8);
    canvas.FillRect(wxRect(3, 0, 2, 8), 0xFFFFE0);
    canvas.FillRect(wxRect(0, 3, 8, 2), 0xFFFFE0);
    return canvas;
}

TDemoCanvas DrawCursor()
{
    TDemoCanvas canvas(32, 16);
    for (int frame = 0; frame < 2; ++frame)
    {
        const uint32_t fill = frame == 0 ? Layout(kCursorFill).colour : 0xFFE040;
        // An arrow with its tip at the top-left pixel, outlined in black.
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x <= y / 2 + y / 4 && x < 11; ++x)
                canvas.SetPixel(frame * 16 + x, y, x == 0 || x == y / 2 + y / 4 || y == 13 ? 0x000000 : fill);
        // A 3 x 3 tail below the arrow at x 4..6, rows 13..15, in each frame.
        canvas.FillRect(wxRect(frame * 16 + 4, 13, 3, 3), 0x000000);
    }
    return canvas;
}

TDemoCanvas DrawCommandBar(bool highlighted)
{
    const wxRect bar = Layout(kCommandBar).Rect();
    TDemoCanvas canvas(bar.width, bar.height);
    canvas.Fill(kBarColour);
    canvas.FillRect(wxRect(0, 0, bar.width, 2), 0x5A4A38);
    for (const auto& [which, label] :
         {std::pair{kLookButton, "LOOK"}, std::pair{kUseButton, "USE"}, std::pair{kTakeButton, "TAKE"}})
    {
        // With the bar's origin at (0, 420), LOOK_CHOSEN_PROBE becomes local (16, 16). That is
        // inside the button's 2-pixel frame and left of the label, so the highlighted bar shows
        // kChosenColour there.
        const wxRect button = Local(which, bar.GetPosition());
        canvas.FillRect(button, highlighted ? kChosenColour : 0x4A3A28);
        canvas.FrameRect(button, 2, highlighted ? 0xF0D060 : 0x6A5A48);
        DrawLabel(canvas, button, label, highlighted ? 0xFFE060 : 0xFFFFFF);
    }
    return canvas;
}

TDemoCanvas DrawInventory()
{
    const wxRect inventory = Layout(kInventory).Rect();
    TDemoCanvas canvas(inventory.width, inventory.height);
    canvas.Fill(kBarColour);
    canvas.FillRect(wxRect(0, 0, inventory.width, 2), 0x5A4A38);
    for (const ELayout slot : {kSlot1, kSlot2, kSlot3, kSlot4})
    {
        const wxRect rect = Local(slot, inventory.GetPosition());
        // The frame sits directly against the slot, 2 pixels out. SLOT1_PROBE, local (34, 30),
        // lies in slot 1's fill at 10..57 x 6..53.
        canvas.FrameRect(wxRect(rect.x - 2, rect.y - 2, rect.width + 4, rect.height + 4), 2, 0x6A5A48);
        canvas.FillRect(rect, Layout(slot).colour);
    }
    return canvas;
}

TDemoCanvas DrawCharacterSheet(uint32_t shirt)
{
    // Makes a 280 x 384 sheet: frame (column, direction) starts at (column * 40, direction * 96).
    TDemoCanvas canvas(kSheetColumns * kFrameWidth, 4 * kFrameHeight);
    for (int direction = 0; direction < 4; ++direction)
        for (int column = 0; column < kSheetColumns; ++column)
            DrawFrame(canvas, column * kFrameWidth, direction * kFrameHeight, direction, column, shirt);
    return canvas;
}

} // namespace demo
