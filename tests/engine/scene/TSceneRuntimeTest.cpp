// Tests of the scene runtime: entering scenes with their objects and characters, the draw order
// and hit tests, menu scenes and the scroll position, kept objects, transitions and music, the
// snoop fade and the brightness.
#include "SceneRuntimeFixtures.h"

#include "ScopedClock.h"
#include "ScopedLogCapture.h"
#include "ScopedTempDir.h"
#include "render/picture/SpriteFixtures.h"

#include "engine/scene/EventTypes.h"
#include "engine/scene/TSceneObject.h"

#include <gtest/gtest.h>

using namespace scenetest;

namespace {

// Collects the names of the draw list in drawing order. The qualified call uses
// TBrelloquinObject's own GetName, so an override further down the display object's class is not
// called.
std::vector<wxString> DrawNames(const TSceneRuntime& scene)
{
    std::vector<wxString> names;
    for (TDisplayObject* object : scene.GetDrawList())
        names.push_back(object->TBrelloquinObject::GetName());
    return names;
}

// Table is made before Lamp but Lamp comes first among the scene objects, so entering builds them
// in reverse order. Only the hero is taken as a scene character, because Guard belongs to Yard.
TEST(TSceneRuntime, EnteringBuildsObjectsInReverseOrderAndSortsCharactersBehindOnEqualKeys)
{
    ScopedClock clock;
    TSceneEngineWorld world;
    const TBrelloquinObject hall = world.MakeScene("Hall");
    world.MakeObject(hall, "Table", {100, 100}, 150);
    world.MakeObject(hall, "Lamp", {300, 100}, 50);
    TSceneCharacter& hero = world.MakeCharacter("Hero", hall, {200, 150});
    world.MakeCharacter("Guard", world.MakeScene("Yard"), {10, 10});

    world.Scene().EnterScene(hall, false);
    // Entering records the scene as the game's current scene.
    EXPECT_EQ(hall, world.Game().GetLink(XN_GameCurrentScene));
    ASSERT_EQ(2u, world.Scene().GetSceneObjects().size());
    EXPECT_EQ("Lamp", world.Scene().GetSceneObjects()[0]->TBrelloquinObject::GetName());
    ASSERT_EQ(1u, world.Scene().GetSceneCharacters().size());
    EXPECT_EQ(&hero, world.Scene().GetSceneCharacters()[0]);
    // One entry clears the command once and drops pending mouse events once; the world's counters
    // start at zero, so each must be exactly 1.
    EXPECT_EQ(1, world.fCommandResets);
    EXPECT_EQ(1, world.fDroppedMouseEvents);

    // The hero's feet at 150 equal the table's key: the hero is drawn first, behind it.
    EXPECT_EQ((std::vector<wxString>{"Lamp", "Hero", "Table"}), DrawNames(world.Scene()));
    // The display object found for the hero is the same pointer as its entry in the draw list, not
    // a second copy.
    EXPECT_EQ(world.Scene().GetDrawList()[1], world.Scene().FindDisplayObject(hero));
}

// Front has the higher key (300 against 100), so it is drawn after Back. Where both cover the
// point, the later-drawn one is hit. At x 92 only Back answers, nothing lies at (500, 300), and a
// hidden scene hits nothing at all.
TEST(TSceneRuntime, ThePointerHitsTheLaterDrawnOfTwoOverlappingObjects)
{
    ScopedClock clock;
    TSceneEngineWorld world;
    const TBrelloquinObject hall = world.MakeScene("Hall");
    world.MakeObject(hall, "Front", {105, 100}, 300);
    world.MakeObject(hall, "Back", {100, 100}, 100);
    world.Scene().EnterScene(hall, false);

    TDisplayObject* hit = world.Scene().FindObjectAt({103, 100});
    ASSERT_NE(nullptr, hit);
    EXPECT_EQ("Front", hit->TBrelloquinObject::GetName());
    EXPECT_EQ("Back", world.Scene().FindObjectAt({92, 100})->TBrelloquinObject::GetName());
    EXPECT_EQ(nullptr, world.Scene().FindObjectAt({500, 300}));
    world.Scene().SetVisible(false);
    EXPECT_EQ(nullptr, world.Scene().FindObjectAt({103, 100}));
}

// The view is 320 x 200. Entering the hall centres on the hero at (800, 300): 800 - 160 = 640 and
// 300 - 100 = 200. Both lie within the limits of 1000 - 320 = 680 and 400 - 200 = 200.
TEST(TSceneRuntime, AMenuKeepsTheGameScrollPositionAndLeavingItCentresOnTheCharacter)
{
    ScopedClock clock;
    TSceneEngineWorld world;
    const TBrelloquinObject hall = world.MakeScene("Hall", 1000, 400);
    const TBrelloquinObject menu = world.MakeScene("Menu", 500, 400, true);
    TSceneCharacter& hero = world.MakeCharacter("Hero", hall, {800, 300});
    world.MakeCurrent(hero);

    world.Scene().EnterScene(hall, false);
    EXPECT_FALSE(world.Scene().IsMenuActive());
    EXPECT_EQ(1, hero.fResumes); // the first game scene resumes the game once
    EXPECT_EQ(wxPoint(640, 200), world.Scene().GetScrollPosition());
    world.Scene().SetScrollX(300);

    world.Scene().EnterScene(menu, false);
    EXPECT_TRUE(world.Scene().IsMenuActive());
    // The game scene's 300 clamped to the menu's area (500 wide, a view of 320).
    EXPECT_EQ(180, world.Scene().GetScrollPosition().x);
    // On menu entry the save position is taken from the game scene as it was left: the hall and
    // the scroll of 300 set above, not the clamped menu value.
    TBrelloquinObject saved;
    wxPoint savedPoint;
    world.Scene().GetSavePosition(saved, savedPoint);
    EXPECT_EQ(hall, saved);
    EXPECT_EQ(wxPoint(300, 200), savedPoint);
    // Entering a menu leaves the action text empty.
    wxString text;
    world.fState.GetActionText(text);
    EXPECT_TRUE(text.empty());

    // Returning from the menu resumes the game a second time. It centres on the hero again rather
    // than restoring the saved 300, and the save position then follows the new scroll.
    world.Scene().EnterScene(hall, false);
    EXPECT_FALSE(world.Scene().IsMenuActive());
    EXPECT_EQ(2, hero.fResumes);
    EXPECT_EQ(wxPoint(640, 200), world.Scene().GetScrollPosition());
    world.Scene().GetSavePosition(saved, savedPoint);
    EXPECT_EQ(wxPoint(640, 200), savedPoint);

    // A restored savegame asks for its scroll position on the next entry.
    world.Scene().SetMenuScrollPosition({120, 0});
    world.Scene().EnterScene(hall, false);
    EXPECT_EQ(wxPoint(120, 0), world.Scene().GetScrollPosition());
}

// fCursors records each cursor selection as an object id and a flag. The first hall entry adds
// nothing, and the menu adds its own cursor with true. The return to the hall adds the active
// command Look with false, so exactly two entries are expected in that order.
TEST(TSceneRuntime, EnteringSelectsTheCursorOfTheCommandOrOfTheMenu)
{
    ScopedClock clock;
    TSceneEngineWorld world;
    const TBrelloquinObject hall = world.MakeScene("Hall");
    const TBrelloquinObject menu = world.MakeScene("Menu", 500, 400, true);
    const TBrelloquinObject cursor = world.fGame.Create(eCursors, world.Game(), XN_GameCursors, "Hand");
    menu.SetLink(XN_SceneCursor, cursor, false);
    const TBrelloquinObject verbs = world.fGame.Create(eInterfaces, world.Game(), XN_GameInterfaces, "Verbs");
    const TBrelloquinObject look = world.fGame.Create(eButtons, verbs, XN_InterfaceButtons, "Look");

    world.Scene().EnterScene(hall, false); // no command in use: no selection
    world.Game().SetLink(XN_GameActiveCommand, look, false);
    world.Scene().EnterScene(menu, false);
    world.Scene().EnterScene(hall, false);
    const std::vector<std::pair<int, bool>> expected{{cursor.GetId().fObjectId, true}, {look.GetId().fObjectId, false}};
    EXPECT_EQ(expected, world.fCursors);
}

// With a countdown of 2, the clock's display lives through one change away and back. The return
// reuses the same pointer rather than rebuilding it, and its countdown has run down to 0.
TEST(TSceneRuntime, KeptObjectsSurviveTwoSceneChangesAndAreReusedOnReturn)
{
    ScopedClock clock;
    TSceneEngineWorld world;
    const TBrelloquinObject hall = world.MakeScene("Hall");
    const TBrelloquinObject yard = world.MakeScene("Yard");
    const TBrelloquinObject attic = world.MakeScene("Attic");
    world.MakeObject(hall, "Clock", {100, 100});

    world.Scene().EnterScene(hall, false);
    // Kept so it can be compared by address after the return.
    TDisplayObject* clockDisplay = world.Scene().GetSceneObjects().at(0);
    world.Scene().SetSceneCountdown(1, 2);
    world.Scene().SetSceneCountdown(1, 2); // listed once
    world.Scene().EnterScene(yard, false);
    world.Scene().EnterScene(hall, false);
    ASSERT_EQ(1u, world.Scene().GetSceneObjects().size());
    EXPECT_EQ(clockDisplay, world.Scene().GetSceneObjects()[0]);
    EXPECT_EQ(0, clockDisplay->GetSceneCountdown());

    // Kept again, the display goes after its second change away.
    world.Scene().SetSceneCountdown(0, 2);
    // Two changes away, to Yard and then Attic, use up a countdown of 2; the hall still has a
    // display on return.
    world.Scene().EnterScene(yard, false);
    world.Scene().EnterScene(attic, false);
    world.Scene().EnterScene(hall, false);
    EXPECT_NE(nullptr, world.Scene().GetSceneObjects().at(0));
    EXPECT_EQ(0, world.Scene().GetSceneObjects()[0]->GetSceneCountdown());
}

// After ResetKeptObjects the shown display's countdown reads 0 again. Leaving the hall then
// removes it, so the new scene's object list is empty.
TEST(TSceneRuntime, ResetKeptObjectsDeletesOnlyThoseOutsideTheScene)
{
    ScopedClock clock;
    TSceneEngineWorld world;
    const TBrelloquinObject hall = world.MakeScene("Hall");
    world.MakeObject(hall, "Clock", {100, 100});
    world.Scene().EnterScene(hall, false);
    world.Scene().SetSceneCountdown(1, 3);
    world.Scene().ResetKeptObjects();
    EXPECT_EQ(0, world.Scene().GetSceneObjects().at(0)->GetSceneCountdown());
    // Nothing kept any more: leaving deletes the display (the sanitizer sees a double delete).
    world.Scene().EnterScene(world.MakeScene("Yard"), false);
    EXPECT_TRUE(world.Scene().GetSceneObjects().empty());
}

// effect is written to XN_GameFadeEffect and fade is passed to EnterScene. grabs is the renderer's
// expected grab count, and fadeKind is the single sound fade the entry must record.
struct TransitionCase
{
    int effect;
    bool fade;
    int grabs;
    int fadeKind;
};
// With fade on, effect 0 grabs nothing, 1 and 2 grab one picture, and 3 to 7 grab two. Effects 5
// and 6 share fade kind 4 with effect 4, and 7 shares kind 3 with effect 3. Without fade, no
// picture is grabbed and kind 0 is used.
const TransitionCase kTransitions[] = {
    {0, true, 0, 0}, {1, true, 1, 1}, {2, true, 1, 2}, {3, true, 2, 3}, {4, true, 2, 4},
    {5, true, 2, 4}, {6, true, 2, 4}, {7, true, 2, 3}, {3, false, 0, 0}, {7, false, 0, 0},
};

TEST(TSceneRuntime, TransitionsGrabThePicturesTheirEffectNeedsAndPickTheSoundFade)
{
    // Each case builds its own clock, renderer and world, so the grab count and the fade list
    // start empty.
    for (const auto& c : kTransitions) {
        SCOPED_TRACE(testing::Message() << "effect " << c.effect << " fade " << c.fade);
        ScopedClock clock;
        TGrabRenderer renderer;
        TSceneEngineWorld world;
        world.Game().SetInt(XN_GameFadeEffect, c.effect, false);
        world.Scene().EnterScene(world.MakeScene("Hall"), c.fade);
        EXPECT_EQ(c.grabs, renderer.fGrabs);
        ASSERT_EQ(1u, world.fSound.fFadeKinds.size());
        EXPECT_EQ(c.fadeKind, world.fSound.fFadeKinds[0]);
    }
}

// Effect 3 still attempts both of its grabs. When they fail, no frame is presented, so the
// transition is not played.
TEST(TSceneRuntime, AFailedGrabSkipsTheTransition)
{
    ScopedClock clock;
    TGrabRenderer renderer;
    renderer.fFailGrabs = true;
    TSceneEngineWorld world;
    world.Game().SetInt(XN_GameFadeEffect, 3, false);
    world.Scene().EnterScene(world.MakeScene("Hall"), true);
    EXPECT_EQ(2, renderer.fGrabs);
    EXPECT_EQ(0, std::count(renderer.calls.begin(), renderer.calls.end(), "Present"));
}

// Hall sets its own music. Yard sets only the continue flag and keeps the hall's track, logging a
// Keep call. Attic has neither, so entering it stops the music.
TEST(TSceneRuntime, SceneMusicPlaysContinuesOrStops)
{
    ScopedClock clock;
    TSceneEngineWorld world;
    const TBrelloquinObject hall = world.MakeScene("Hall");
    hall.SetPath(XN_SceneBackgroundMusic, wxFileName("hall.ogg"), false);
    const TBrelloquinObject yard = world.MakeScene("Yard");
    yard.SetBool(XN_SceneContinueMusic, true, false);
    const TBrelloquinObject attic = world.MakeScene("Attic");

    world.Scene().EnterScene(hall, false);
    EXPECT_EQ("hall.ogg", world.fSound.GetCurrentMusic());
    world.Scene().EnterScene(yard, false);
    EXPECT_EQ("hall.ogg", world.fSound.GetCurrentMusic());
    EXPECT_EQ("Keep hall.ogg", world.fSound.fCalls.back());
    world.Scene().EnterScene(attic, false);
    EXPECT_TRUE(world.fSound.GetCurrentMusic().empty());
}

TEST(TSceneRuntime, SnoopFadeSwitchedOffMidwayFadesOutFromWhereItWas)
{
    ScopedClock clock;
    TSceneEngineWorld world;
    world.Scene().EnterScene(world.MakeScene("Hall"), false);
    world.Scene().SetSnoopMode(true, 1000);
    clock.Advance(400);
    world.Scene().UpdateSnoopFade();
    EXPECT_FLOAT_EQ(0.4f, world.Scene().GetSnoopAlpha());
    world.Scene().SetSnoopMode(false, 1000);
    clock.Advance(200);
    world.Scene().UpdateSnoopFade();
    EXPECT_NEAR(0.2f, world.Scene().GetSnoopAlpha(), 1e-5);
    clock.Advance(200);
    world.Scene().UpdateSnoopFade();
    EXPECT_FLOAT_EQ(0.0f, world.Scene().GetSnoopAlpha());
    // The update that reaches 0 still reports fading out; only the next update returns to idle.
    EXPECT_EQ(TSceneRuntime::eSnoopFadingOut, world.Scene().GetSnoopState());
    world.Scene().UpdateSnoopFade();
    EXPECT_EQ(TSceneRuntime::eSnoopIdle, world.Scene().GetSnoopState());
}

// A stored brightness of 150 is cut to 100 on entry and written back to the scene. GetBrightness
// reports it as a fraction of 1.
TEST(TSceneRuntime, BrightnessIsKeptWithinAHundredPercent)
{
    ScopedClock clock;
    TSceneEngineWorld world;
    const TBrelloquinObject hall = world.MakeScene("Hall");
    hall.SetInt(XN_SceneBrightness, 150, false);
    world.Scene().EnterScene(hall, false);
    EXPECT_EQ(100, hall.GetInt(XN_SceneBrightness));
    EXPECT_FLOAT_EQ(1.0f, world.Scene().GetBrightness());
    hall.SetInt(XN_SceneBrightness, 50, true);
    EXPECT_FLOAT_EQ(0.5f, world.Scene().GetBrightness());
    // With no light map the light colour is the brightness tint. At 0.5 each of the three channels
    // is 0x7F (255 * 0.5 = 127.5, kept as 127) under a full 0xFF alpha.
    EXPECT_EQ(static_cast<int>(0xFF7F7F7Fu), world.Scene().GetLightColour({10, 10}));
    EXPECT_EQ(static_cast<int>(0xFF7F7F7Fu), TSceneRuntime::BrightnessTint(0.5f));
    // At full brightness the tint is 0xFFFFFFFF, which reads as -1 as an int.
    EXPECT_EQ(-1, TSceneRuntime::BrightnessTint(1.0f));
}

// 60 ms leaves 10 ms on the timer, so whole steps are taken and the remainder carries over. A
// further 10 ms, still short of a step, just accumulates to 20.
TEST(TSceneRuntime, ParticleCatchUpStepsWholeStepsAndDropsTimeBeyondASecond)
{
    ScopedClock clock;
    TParticleSystem particles;
    TPerfTimer timer;
    clock.Advance(60);
    TSceneRuntime::StepParticles(particles, timer);
    EXPECT_EQ(10, timer.GetElapsed());
    clock.Advance(10);
    TSceneRuntime::StepParticles(particles, timer);
    EXPECT_EQ(20, timer.GetElapsed()); // below a step the timer runs on
    // After 100 s the backlog beyond a second is dropped, and what remains on the timer is less
    // than one step.
    clock.Advance(100000);
    TSceneRuntime::StepParticles(particles, timer);
    EXPECT_LT(timer.GetElapsed(), TSceneRuntime::kParticleStepMs);
}

// The parked right-click destination event goes only to an object of the shown scene. Arriving at
// Gate in Yard starts nothing, while arriving at Door starts its right-click action "open".
TEST(TSceneRuntime, AnArrivingCharacterDeliversTheParkedEventToTheSceneObject)
{
    ScopedClock clock;
    TSceneEngineWorld world;
    const TBrelloquinObject hall = world.MakeScene("Hall");
    const TBrelloquinObject door = world.MakeObject(hall, "Door", {100, 100});
    const TBrelloquinObject gone = world.MakeObject(world.MakeScene("Yard"), "Gate", {100, 100});
    TSceneCharacter& hero = world.MakeCharacter("Hero", hall, {100, 100});
    world.MakeCurrent(hero);
    world.AddAction(door, "open", eExecutionTypeRightMouseClick);
    world.Scene().EnterScene(hall, false);
    world.fState.ResetEvent();
    world.Game().SetInt(XN_GameDestinationEvent, eEventRightClick, false);

    world.fState.OnCharacterArrived(hero, gone);
    EXPECT_TRUE(world.fActions.fStarted.empty());
    world.fState.OnCharacterArrived(hero, door);
    EXPECT_EQ(std::vector<wxString>{"open"}, world.fActions.StartedNames());
}

// Placing the hero in the scene already shown sets its position without setting its scene
// (fSceneSets stays 0).
TEST(TSceneRuntime, PlacingACharacterInTheSceneShownOnlyMovesIt)
{
    ScopedClock clock;
    TSceneEngineWorld world;
    const TBrelloquinObject hall = world.MakeScene("Hall");
    const TBrelloquinObject yard = world.MakeScene("Yard");
    const TBrelloquinObject well = world.MakeObject(yard, "Well", {40, 50});
    TSceneCharacter& hero = world.MakeCharacter("Hero", hall, {100, 100});
    world.Scene().EnterScene(hall, false);

    world.Scene().PlaceCharacter(hero, hall, {7, 8});
    EXPECT_EQ(wxPoint(7, 8), hero.GetPoint(XN_CharacterPosition));
    EXPECT_EQ(0, hero.fSceneSets);
    // Placing at an object in another scene moves the hero to that scene at the object's position
    // (40, 50). It also removes the hero from the shown scene's characters and releases it once.
    world.Scene().PlaceCharacterAtObject(hero, well, 90);
    EXPECT_EQ(yard, hero.GetLink(XN_CharacterScene));
    EXPECT_EQ(wxPoint(40, 50), hero.GetPosition());
    EXPECT_TRUE(world.Scene().GetSceneCharacters().empty());
    EXPECT_EQ(1, hero.fReleases);
}

// Key is made under the game's items, not under a scene. Entering at it leaves the shown scene,
// the game's current scene and the hero's scene unchanged, and sets no scene.
TEST(TSceneRuntime, EnteringAtAnObjectOutsideAnySceneChangesNothing)
{
    ScopedClock clock;
    TSceneEngineWorld world;
    const TBrelloquinObject hall = world.MakeScene("Hall");
    TSceneCharacter& hero = world.MakeCharacter("Hero", hall, {100, 100});
    world.Scene().EnterScene(hall, false);
    const TBrelloquinObject key = world.fGame.Create(eObjects, world.Game(), XN_GameItems, "Key");

    world.Scene().EnterSceneAtObject(hero, key, false, -1);
    EXPECT_EQ(hall, world.Scene().GetSceneObject());
    EXPECT_EQ(hall, world.Game().GetLink(XN_GameCurrentScene));
    EXPECT_EQ(hall, hero.GetLink(XN_CharacterScene));
    EXPECT_EQ(0, hero.fSceneSets);
}

} // namespace

namespace {

// The 10 x 4 light map is red 200 in its left half and blue 100 in its right. The colour comes
// back with red in the low byte and blue at bit 16.
TEST(TSceneRuntime, ALightMapPointOutsideThePictureTakesTheNearestEdgePixel)
{
    ScopedClock clock;
    ScopedTempDir dir;
    FakeRenderer renderer;
    WriteTestPng(dir.File("light.png"), 10, 4, false, [](int x, int) {
        return x < 5 ? PixelRgba{200, 0, 0, 255} : PixelRgba{0, 0, 100, 255};
    });
    TSceneEngineWorld world;
    const TBrelloquinObject hall = world.MakeScene("Hall", 1000, 400);
    hall.SetPath(XN_SceneLightMap, wxFileName(dir.File("light.png")), false);
    world.Scene().EnterScene(hall, false);
    // (-50, 10) lies left of the picture and takes the left edge's red. (5000, 1000) lies beyond
    // the bottom right and takes the right edge's blue.
    EXPECT_EQ(200, world.Scene().GetLightColour({-50, 10}));
    EXPECT_EQ(100 << 16, world.Scene().GetLightColour({5000, 1000}));
    // At brightness 50 the red of 200 becomes 100.
    hall.SetInt(XN_SceneBrightness, 50, true);
    EXPECT_EQ(100, world.Scene().GetLightColour({0, 0}) & 0xFF);

    // A background without size has no light map: the brightness alone gives the colour.
    const TBrelloquinObject empty = world.MakeScene("Empty", 0, 0);
    empty.SetPath(XN_SceneLightMap, wxFileName(dir.File("light.png")), false);
    world.Scene().EnterScene(empty, false);
    EXPECT_EQ(static_cast<int>(0xFFFFFFFFu), world.Scene().GetLightColour({0, 0}));
}

} // namespace
