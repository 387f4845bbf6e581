// EngineHarness: a game running in the engine for the engine's tests. Writes a small game at test
// time (EngineGameRecipe: scenes with generated backgrounds, objects with actions, characters,
// verbs, a cursor with generated animations, a font), loads it into a TPlayerGame the way
// start-up does (LoadGameFile, InitGame, the game listener) under Xvfb with an OpenGL renderer and
// a manual clock, and steps frames and calls the input operations directly.
//
//     EngineHarness harness;
//     ASSERT_TRUE(harness.Start());          // or Start(recipe), with recipe.extend to add objects
//     harness.StartNewGame();                // the first scene and the start action
//     harness.Move({100, 100});
//     harness.Frame();                       // clock + 16 ms, Update, Draw
//     EXPECT_EQ(harness.PixelAt(5, 5), (GLPixel{32, 64, 96}));
#pragma once

#include "PullAudioOutput.h"
#include "ScopedClock.h"
#include "ScopedCurrentFolder.h"
#include "ScopedTempDir.h"
#include "engine/scene/SceneRuntimeFixtures.h"
#include "data/game/TBrelloquinGame.h"
#include "engine/scene/TRuntimeCharacterBase.h"
#include "engine/shell/TPlayerGame.h"
#include "render/gl/GLContext.h"

#include <gtest/gtest.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TRendererGL;

class TRuntimeInterface;

namespace enginetest {

// What the generated game holds. Names are those the game's objects carry.
struct EngineGameRecipe
{
    wxPoint resolution{640, 480};
    // Scroll speed in pixels per second (GameScrollSpeed).
    int scrollSpeed = 300;
    // "Hall", the first scene: a background of this size in kHallColour; "Cellar": a window-sized
    // one in kCellarColour.
    wxSize hallSize{640, 480};
    bool hallScrollsOnEdges = false;
    // Hero talks: the dialog "Chat" and the dialog cursor "Talk" (below).
    bool dialog = false;
    // A menu scene "Menu" (SceneIsMenu) with the Cellar's picture.
    bool menu = false;
    // The sound system plays through an output that the test pulls (EngineHarness::PlaySound).
    bool pulledAudio = false;
    // The language asked for at start-up (as with -l); empty: none.
    wxString language;
    // Runs on the game before it is written, to add or change objects.
    std::function<void(TBrelloquinGame& game, const TBrelloquinObject& gameObject)> extend;
};

constexpr uint32_t kHallColour = 0x204060;
constexpr uint32_t kCellarColour = 0x603010;
// The cursor's looks: 8 x 8 with the centre at the top-left pixel.
constexpr uint32_t kCursorActiveColour = 0xF00000;
constexpr uint32_t kCursorInactiveColour = 0x00F000;
// The dialog cursor's looks, like the cursor's.
constexpr uint32_t kTalkActiveColour = 0x0000F0;
constexpr uint32_t kTalkInactiveColour = 0xF0F000;
// The dialog area of Hero, in the window: the choices are listed from its top-left corner on.
const wxRect kDialogArea(20, 300, 400, 100);

// The game (all names as in the game):
// - scenes "Hall" (first) and "Cellar"; in Hall the objects "Door" at (100, 100) and "Chest" at
//   (300, 200), each a 40-pixel square around its position with a left-click action "Open Door" /
//   "Open Chest"; "HeroStart" at (320, 400) in Hall and "SidekickStart" at (200, 300) in Cellar;
// - characters "Hero" (the first character) and "Sidekick";
// - interface "Verbs" with the buttons "Walk" (standard command) and "Look", both with the cursor
//   "Arrow"; font "Main" (letters 'a', 'b', 'c');
// - the game action "Start" (GameStartAction; no parts);
// - with recipe.dialog: Hero's dialog "Chat" with the available choices "ab" and "c" (each 20
//   high, 5 pixels apart, in the font "Main"), its dialog area kDialogArea and its dialog cursor
//   "Talk"; the game's active command is "Walk".
// Returns false when a file could not be written.
bool WriteEngineGame(const wxString& folder, const wxString& path, const EngineGameRecipe& recipe);

// Gives a Texts object the wording (and speech file) in every language of the game.
void SetWording(const TBrelloquinObject& text, const wxString& wording, const wxString& speech = {});

// A runtime character for the engine's tests: placed by SetScene, otherwise still. Counts the
// idle delays it drew.
class THarnessCharacter : public scenetest::TSceneCharacter
{
public:
    using TSceneCharacter::TSceneCharacter;
    void NewRandomDelay() override { ++fDelays; }
    int fDelays = 0;
};

class EngineHarness
{
public:
    // The game's runtime characters come from the factory; without one they are THarnessCharacters.
    explicit EngineHarness(TRuntimeCharacterBase::TFactory factory = {});
    ~EngineHarness();
    EngineHarness(const EngineHarness&) = delete;
    EngineHarness& operator=(const EngineHarness&) = delete;

    // Writes the game, makes the window and the renderer, and loads and initialises the game
    // into a TPlayerGame whose listener is registered.
    ::testing::AssertionResult Start(const EngineGameRecipe& recipe = EngineGameRecipe());
    // The player quits and is started again on the same game file and savegames, with the
    // language asked for at start-up (as with -l; empty: none).
    ::testing::AssertionResult StartAgain(const wxString& language);
    // The start of a new game: the first scene entered and the start action run.
    void StartNewGame();

    // One frame: the clock moves on, the engine updates and the frame is drawn.
    void Frame(int milliseconds = 16);
    // Input as the main loop delivers it: the mouse position first, then the operation.
    void Move(const wxPoint& point);
    void ButtonDown(const wxPoint& point, int button = 0);
    void Click(const wxPoint& point, int kind = 0);
    void Hold(const wxPoint& point);
    void Key(uint16_t character, int keyCode, int modifiers = 0);
    void KeyUp(uint16_t character, int keyCode, int modifiers = 0);

    // The pixel the last frame drew at (x, y) of the game.
    GLPixel PixelAt(int x, int y) const;
    // With recipe.pulledAudio: the sounds play on for that many frames (44100 a second); the
    // frames played, interleaved stereo.
    std::vector<float> PlaySound(int frames);

    TPlayerGame& Engine() { return *fEngine; }
    TBrelloquinGame& Game() { return *fEngine->GetGameDatabase(); }
    TBrelloquinObject GameObject();
    // The first object of the table with that name; an empty handle when none.
    TBrelloquinObject Find(int tableId, const wxString& name) { return FindIn(Game(), tableId, name); }
    static TBrelloquinObject FindIn(TBrelloquinGame& game, int tableId, const wxString& name);
    // The runtime character of the character named so, or null.
    TRuntimeCharacterBase* Character(const wxString& name);
    ScopedClock& Clock() { return fClock; }
    const ScopedTempDir& Folder() const { return fDir; }

private:
    wxString GamePath() const { return fDir.File("game.xml"); }
    // Loads and initialises the written game into a new TPlayerGame, as start-up does.
    ::testing::AssertionResult Load(const wxString& language);
    // The engine and its game are deleted, their containers closed.
    void Quit();

    // Loading the game makes its folder the current one.
    ScopedCurrentFolder fRestore;
    ScopedClock fClock;
    ScopedTempDir fDir;
    std::unique_ptr<TRendererGL> fRenderer;
    std::unique_ptr<TPlayerGame> fEngine;
    PullAudioOutput* fAudio = nullptr;
    bool fPulledAudio = false;
    wxPoint fResolution;
};

// The engine's runtime interfaces of the character's CharacterInterfaces, in that order, as the
// engine's list of all interfaces holds them (none while no engine offers them).
void LinkedRuntimeInterfaces(const TBrelloquinObject& character, std::vector<TRuntimeInterface*>& interfaces);

} // namespace enginetest
