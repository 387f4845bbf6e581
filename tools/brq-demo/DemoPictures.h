// DemoPictures: every picture of the demo game, drawn by code from the layout table.
#pragma once

#include "TDemoCanvas.h"

#include <cstdint>

namespace demo {

// Frames of a character sheet: one row per direction (front, back, left, right), in each row
// four walk frames, one standing frame and two talk frames.
constexpr int kFrameWidth = 40;
constexpr int kFrameHeight = 96;
constexpr int kWalkFrames = 4;
constexpr int kStandingColumn = 4;
constexpr int kTalkColumn = 5;
constexpr int kTalkFrames = 2;
constexpr int kSheetColumns = 7;
// The feet: the point of a frame that stands on the character's position.
constexpr int kFeetX = 20;
constexpr int kFeetY = 95;

TDemoCanvas DrawGarden();
TDemoCanvas DrawHall();
TDemoCanvas DrawMenu();
TDemoCanvas DrawClosedDoor();
TDemoCanvas DrawOpenDoor();
TDemoCanvas DrawKey();
TDemoCanvas DrawChest();
TDemoCanvas DrawWell();
TDemoCanvas DrawFlower();
TDemoCanvas DrawLamp();
TDemoCanvas DrawSparkle();
// Two 16 x 16 arrows side by side: inactive (white), then active (yellow).
TDemoCanvas DrawCursor();
// The command bar with its three buttons, plain or highlighted.
TDemoCanvas DrawCommandBar(bool highlighted);
TDemoCanvas DrawInventory();
TDemoCanvas DrawCharacterSheet(uint32_t shirt);

} // namespace demo
