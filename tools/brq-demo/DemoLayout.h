// DemoLayout: the one table of places and colours of the demo game. The pictures are drawn from
// it, the objects are placed by it, and demo-layout.sh is written from it, so the game and the
// tests that drive it cannot drift apart.
#pragma once

#include <wx/gdicmn.h>

#include <cstdint>

namespace demo {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// A layout entry without a colour.
constexpr uint32_t kNoColour = 0xFFFFFFFFu;

// One entry: a point (width and height 0) or a rectangle, with the colour expected at the point or
// at the rectangle's centre; for a text area (*_TEXT_AREA), the colour of the text's pixels in it.
struct TLayoutEntry
{
    const char* name;
    int x, y, width, height;
    uint32_t colour;

    wxPoint Point() const { return wxPoint(x, y); }
    wxRect Rect() const { return wxRect(x, y, width, height); }
    wxPoint Centre() const { return wxPoint(x + width / 2, y + height / 2); }
};

// Colours the layout names more than once.
constexpr uint32_t kSky = 0x80B8E8;
constexpr uint32_t kHedge = 0x2E6B2E;
constexpr uint32_t kGrass = 0x4C9A3C;
constexpr uint32_t kHallWall = 0x6A4A7A;
constexpr uint32_t kHallFloor = 0x8A6A4A;
constexpr uint32_t kMenuColour = 0x182848;
constexpr uint32_t kHeroShirt = 0x3050C0;
constexpr uint32_t kKeeperShirt = 0x30A040;
constexpr uint32_t kKeyColour = 0xF0D020;
constexpr uint32_t kSlotColour = 0x3A2A1A;
constexpr uint32_t kTextColour = 0xFFFFFF;
constexpr uint32_t kSpeechColour = 0xFFE060;
constexpr uint32_t kBarColour = 0x2A2018;
constexpr uint32_t kChosenColour = 0x8A6A30;
constexpr uint32_t kMenuButtonColour = 0x406080;
constexpr uint32_t kFlowerColour = 0xE040C0;
constexpr uint32_t kStoneColour = 0x8C8C8C;

enum ELayout
{
    // Garden.
    kGardenProbe,
    kHeroStart,
    kHeroStartProbe,
    kFarPoint,
    kFarHeadProbe,
    kFarBodyProbe,
    kNearScaling,
    kLookTextArea,
    kHouse,
    kDoor,
    kOpenDoor,
    kKey,
    kKeyProbe,
    kChest,
    kSparkleBox,
    kWell,
    kFlower,
    kFlowerProbe,
    kGardenFloor,
    // Interfaces.
    kActionText,
    kCommandBar,
    kLookButton,
    kUseButton,
    kTakeButton,
    kLookChosenProbe,
    kUseChosenProbe,
    kTakeChosenProbe,
    kCursorFill,
    kInventory,
    kSlot1,
    kSlot2,
    kSlot3,
    kSlot4,
    kSlot1Probe,
    // Hall.
    kHallProbe,
    kHallFloorArea,
    kHallBarProbe,
    kHallEntrance,
    kCutsceneTarget,
    kCutsceneProbe,
    kCutsceneTextArea,
    kKeeper,
    kKeeperProbe,
    kDialogArea,
    kChoice1,
    kChoice2,
    kChoice3,
    kAnswerTextArea,
    kLamp,
    kLampProbe,
    // Menu.
    kMenuProbe,
    kSaveArea,
    kSaveButton,
    kBackButton,
    kThumbnailProbe,
    kLayoutCount
};

// The dialog's choices are lines of the font, this far apart.
constexpr int kFontHeight = 16;
constexpr int kDialogSpace = 10;

constexpr TLayoutEntry kLayout[kLayoutCount] = {
    {"GARDEN_PROBE", 600, 40, 0, 0, kSky},
    {"HERO_START", 320, 400, 0, 0, kNoColour},
    {"HERO_START_PROBE", 320, 355, 0, 0, kHeroShirt},
    // Drawn at half size there: the head of a full-size character would cover the probe above.
    {"FAR_POINT", 260, 205, 0, 0, kNoColour},
    {"FAR_HEAD_PROBE", 260, 126, 0, 0, kHedge},
    // The shirt of the character standing there at half size.
    {"FAR_BODY_PROBE", 260, 183, 0, 0, kHeroShirt},
    {"NEAR_POINT", 330, 400, 0, 0, kNoColour},
    {"LOOK_TEXT_AREA", 140, 130, 240, 34, kTextColour},
    {"HOUSE", 30, 50, 190, 150, kNoColour},
    {"DOOR", 90, 90, 60, 110, 0x7A4A22},
    {"OPEN_DOOR", 90, 90, 60, 110, 0x1A0E06},
    {"KEY", 286, 323, 28, 14, kKeyColour},
    {"KEY_PROBE", 300, 330, 0, 0, kGrass},
    {"CHEST", 440, 180, 70, 50, 0x8B5A2B},
    {"SPARKLE_BOX", 430, 130, 90, 100, kNoColour},
    {"WELL", 520, 250, 80, 70, 0x203060},
    {"FLOWER", 480, 290, 20, 36, kNoColour},
    {"FLOWER_PROBE", 484, 298, 0, 0, kFlowerColour},
    {"GARDEN_FLOOR", 20, 195, 600, 210, kNoColour},
    {"ACTION_TEXT", 0, 402, 400, 16, kTextColour},
    {"COMMAND_BAR", 0, 420, 400, 60, kNoColour},
    {"LOOK_BUTTON", 10, 430, 120, 40, kNoColour},
    {"USE_BUTTON", 140, 430, 120, 40, kNoColour},
    {"TAKE_BUTTON", 270, 430, 120, 40, kNoColour},
    // Inside each command button, beside its label: the fill of the chosen command.
    {"LOOK_CHOSEN_PROBE", 16, 436, 0, 0, kChosenColour},
    {"USE_CHOSEN_PROBE", 146, 436, 0, 0, kChosenColour},
    {"TAKE_CHOSEN_PROBE", 276, 436, 0, 0, kChosenColour},
    // A pixel of the arrow cursor's fill, from its tip (the pointer's place), over nothing.
    {"CURSOR_FILL", 2, 8, 0, 0, kTextColour},
    {"INVENTORY", 400, 420, 240, 60, kNoColour},
    {"SLOT1", 410, 426, 48, 48, kSlotColour},
    {"SLOT2", 466, 426, 48, 48, kSlotColour},
    {"SLOT3", 522, 426, 48, 48, kSlotColour},
    {"SLOT4", 578, 426, 48, 48, kSlotColour},
    {"SLOT1_PROBE", 434, 450, 0, 0, kSlotColour},
    {"HALL_PROBE", 600, 40, 0, 0, kHallWall},
    {"HALL_FLOOR", 20, 255, 600, 150, kNoColour},
    // The floor where the command bar is drawn: seen while a cutscene hides the interfaces.
    {"HALL_BAR_PROBE", 70, 455, 0, 0, kHallFloor},
    {"HALL_ENTRANCE", 120, 380, 0, 0, kNoColour},
    {"CUTSCENE_TARGET", 320, 330, 0, 0, kNoColour},
    {"CUTSCENE_PROBE", 320, 285, 0, 0, kHeroShirt},
    {"CUTSCENE_TEXT_AREA", 120, 205, 400, 32, kTextColour},
    {"KEEPER", 480, 330, 0, 0, kNoColour},
    {"KEEPER_PROBE", 480, 285, 0, 0, kKeeperShirt},
    {"DIALOG_AREA", 20, 20, 600, 3 * kFontHeight + 2 * kDialogSpace, kNoColour},
    {"CHOICE1", 40, 20 + kFontHeight / 2, 0, 0, kNoColour},
    {"CHOICE2", 40, 20 + kFontHeight + kDialogSpace + kFontHeight / 2, 0, 0, kNoColour},
    {"CHOICE3", 40, 20 + 2 * (kFontHeight + kDialogSpace) + kFontHeight / 2, 0, 0, kNoColour},
    {"ANSWER_TEXT_AREA", 280, 205, 360, 32, kSpeechColour},
    {"LAMP", 300, 100, 40, 50, 0xFFE060},
    {"LAMP_PROBE", 320, 130, 0, 0, 0xFFE060},
    {"MENU_PROBE", 40, 40, 0, 0, kMenuColour},
    {"SAVE_AREA", 220, 100, 200, 150, kNoColour},
    {"SAVE_BUTTON", 220, 300, 90, 40, kNoColour},
    {"BACK_BUTTON", 330, 300, 90, 40, kNoColour},
    // The Hall probe in a thumbnail of the savegame area's size.
    {"THUMBNAIL_PROBE", 600 * 200 / kWidth, 40 * 150 / kHeight, 0, 0, kHallWall},
};

constexpr const TLayoutEntry& Layout(ELayout which)
{
    return kLayout[which];
}

// Writes OUT as shell variables NAME_X, NAME_Y (and NAME_W, NAME_H for a rectangle, NAME_RGB
// as six hex digits for a colour); false when it cannot be written.
bool WriteLayoutScript(const wxString& path);

} // namespace demo
