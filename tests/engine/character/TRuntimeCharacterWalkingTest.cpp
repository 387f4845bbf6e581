// Tests of walking on a manual clock: step distances by scale, speed and stalls, stopping, walls,
// broken way systems, arriving at objects, action areas, following and the walking sound.
#include "CharacterFixtures.h"

#include "render/gl/FakeRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace chartest;

namespace {

// Drives a TCharacterWorld fixture on a manual clock, where each Frame call advances time by the
// given milliseconds, and checks position, state, shown animation, started actions and sound plays
// of TRuntimeCharacter objects. Every test and every table case builds a fresh world, so no route,
// event or sound carries from one case to the next. Table-driven tests put each case under
// SCOPED_TRACE so a failure names its row. Loops that walk until IsWalking turns false are capped
// at a fixed frame count, so a walk that never ends fails the test instead of hanging it.
struct DistanceCase
{
    const char* name;
    int factor;
    int speed;
    int milliseconds;
    int x;
    bool walking;
};
// Worked numbers: at speed 350 and scale 100 a 20 ms frame moves 350 × 0.02 = 7 pixels, so x
// becomes 107. A 2000 ms stall counts as 500 ms, giving 175 pixels and x 275. Scale 50 halves
// these, and the fractions are dropped: 3.5 becomes 3 and 87.5 becomes 87. Scale 0 moves as scale
// 1: 350 × 0.5 × 0.01 = 1.75, so x 101.
const DistanceCase kDistances[] = {
    {"a frame at scale 100", 100, 350, 20, 107, true},
    {"a stall is cut to half a second", 100, 350, 2000, 275, true},
    {"scale 50, a frame", 50, 350, 20, 103, true},
    {"scale 50, a stall", 50, 350, 2000, 187, true},
    {"scale 0 still moves at scale 1", 0, 350, 2000, 101, true},
    {"speed 0 arrives at once", 100, 0, 20, 600, false},
    {"a negative speed arrives at once", 100, -5, 20, 600, false},
};

// Each case checks the position both through GetPosition and through the XN_CharacterPosition
// property, so the two must stay in step after every frame.
TEST(TRuntimeCharacterWalking, StepDistanceFollowsScaleSpeedAndTheStallCap)
{
    for (const DistanceCase& c : kDistances) {
        SCOPED_TRACE(c.name);
        TCharacterWorld world;
        TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300});
        hero.SetInt(XN_CharacterScaleFactor, c.factor, false);
        hero.GetOutfit().SetInt(XN_OutfitCharacterSpeed, c.speed, true);
        hero.SetPoint(XN_CharacterDestination, {600, 300}, true);
        ASSERT_TRUE(hero.IsWalking());
        // Exactly one frame of the case's length passes, so the distance checked is a single step.
        world.Frame(c.milliseconds);
        EXPECT_EQ(wxPoint(c.x, 300), hero.GetPosition());
        EXPECT_EQ(wxPoint(c.x, 300), hero.GetPoint(XN_CharacterPosition));
        // With speed 0 or below the first frame lands on the destination (600, 300) and ends the
        // walk.
        EXPECT_EQ(c.walking, hero.IsWalking());
    }
}

// The animation name joins the mode with the direction, as in "walk0" or "stand90".
TEST(TRuntimeCharacterWalking, WalkingShowsTheWalkAnimationOfTheDirectionAndStoppingTheStanding)
{
    TCharacterWorld world;
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300});
    // Before any walk the character shows the standing animation facing 270.
    EXPECT_EQ("stand270", TCharacterWorld::ShownAnimation(hero));
    hero.SetPoint(XN_CharacterDestination, {600, 300}, true);
    // A destination straight to the right turns the character to 0 and switches to the walk
    // animation as soon as the point is set, before any frame passes.
    EXPECT_EQ("walk0", TCharacterWorld::ShownAnimation(hero));
    EXPECT_EQ(TRuntimeCharacter::eWalking, hero.GetInt(XN_CharacterState));
    world.Frame(20);
    // Setting the direction during a walk swaps the walk animation at once, and the stop below
    // keeps that direction in its standing animation.
    hero.SetInt(XN_CharacterDirection, 90, true);
    EXPECT_EQ("walk90", TCharacterWorld::ShownAnimation(hero));

    // A click where the character stands stops it.
    hero.SetPoint(XN_CharacterDestination, hero.GetPosition(), true);
    EXPECT_FALSE(hero.IsWalking());
    EXPECT_EQ(TRuntimeCharacter::eStanding, hero.GetInt(XN_CharacterState));
    EXPECT_EQ("stand90", TCharacterWorld::ShownAnimation(hero));
    EXPECT_EQ(TRuntimeCharacterBase::eStandingAnimation, hero.GetInt(XN_CharacterAnimState));
}

// Going from (200, 100) to (400, 300) must dip below y 250 on the way, which shows the route goes
// round the wall rather than straight through it.
TEST(TRuntimeCharacterWalking, AWalkRoundTheWallFollowsTheWayPoints)
{
    TCharacterWorld world;
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {200, 100});
    hero.SetPoint(XN_CharacterDestination, {400, 300}, true);
    ASSERT_TRUE(hero.IsWalking());
    bool below = false;
    for (int i = 0; i < 2000 && hero.IsWalking(); ++i) {
        world.Frame(20);
        below = below || hero.GetPosition().y > 250;
    }
    EXPECT_TRUE(below);
    EXPECT_EQ(wxPoint(400, 300), hero.GetPosition());
}

// The first walk ends on a way point. Moving the character afterwards must drop that walk's route,
// or the second walk could start from the old way point and cut through the wall.
TEST(TRuntimeCharacterWalking, APlacementAfterAWalkEndingAtAWayPointLeavesTheRoute)
{
    TCharacterWorld world;
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {200, 100});
    // Beyond the floor: the walk ends at the way point nearest to it, round the wall.
    hero.SetPoint(XN_CharacterDestination, {700, 300}, true);
    for (int i = 0; i < 2000 && hero.IsWalking(); ++i)
        world.Frame(20);
    ASSERT_EQ(wxPoint(500, 300), hero.GetPosition());

    // The placement comes straight after arriving and before the new destination, which is the
    // order under test.
    hero.SetPoint(XN_CharacterPosition, {200, 100}, true);
    hero.SetPoint(XN_CharacterDestination, {400, 300}, true);
    ASSERT_TRUE(hero.IsWalking());
    bool throughTheWall = false;
    wxPoint last = hero.GetPosition();
    for (int i = 0; i < 2000 && hero.IsWalking(); ++i) {
        world.Frame(20);
        const wxPoint now = hero.GetPosition();
        // A step counts as crossing the wall when x passes 300 while either end of the step lies
        // above y 250.
        throughTheWall = throughTheWall || ((last.x < 300) != (now.x < 300) && std::min(last.y, now.y) < 250);
        last = now;
    }
    EXPECT_FALSE(throughTheWall);
    EXPECT_EQ(wxPoint(400, 300), hero.GetPosition());
}

// Each case checks both the corrected destination right after the click and where the character
// finally stands.
TEST(TRuntimeCharacterWalking, UnreachablePointsAndBrokenWaySystems)
{
    struct WayCase
    {
        const char* name;
        // 0: the room's ways; 1: a way system without border; 2: one without border and way points.
        int ways;
        wxPoint click;
        wxPoint destination;
        wxPoint arrival;
    };
    const WayCase kCases[] = {
        {"behind a wall without a way there", 0, {600, 60}, {200, 100}, {200, 100}},
        {"no border: the nearest way point", 1, {110, 280}, {100, 300}, {100, 300}},
        {"no border and no way points: stays", 2, {110, 280}, {200, 100}, {200, 100}},
    };
    for (const WayCase& c : kCases) {
        SCOPED_TRACE(c.name);
        TCharacterWorld world;
        TRuntimeCharacter& hero = world.MakeCharacter("Hero", {200, 100});
        // Cases 1 and 2 load a separate way system that is not valid; only case 1 points fWays at
        // it, so the two way points are added to that system and not to the room's.
        if (c.ways > 0) {
            const TBrelloquinObject broken = world.fGame.Create(eWaySystems, world.fRoom, XN_SceneWaySystems, "Broken");
            if (c.ways == 1) {
                world.fWays = broken;
                world.AddWayPoint({100, 300}, -1);
                world.AddWayPoint({500, 300}, -1);
            }
            hero.LoadWaySystem(broken);
            EXPECT_FALSE(hero.IsWaySystemValid());
        }
        hero.SetPoint(XN_CharacterDestination, c.click, true);
        // The destination is corrected as soon as it is set. In case 0 it stays at the start point
        // (200, 100). In case 1 the click (110, 280) goes to the nearer way point (100, 300). In
        // case 2 it stays at the start point.
        EXPECT_EQ(c.destination, hero.GetPoint(XN_CharacterDestination));
        world.WalkOut(hero);
        EXPECT_EQ(c.arrival, hero.GetPosition());
        EXPECT_EQ("stand270", TCharacterWorld::ShownAnimation(hero));
    }
}

// Both paths must end at the chest's walk point facing 90 with the destination object cleared;
// only a walk that arrives starts the chest's action.
TEST(TRuntimeCharacterWalking, ArrivingAtAnObjectTurnsAndRunsTheParkedEventFinishingOnlyTurns)
{
    for (const bool finish : {false, true}) {
        SCOPED_TRACE(finish ? "finished" : "walked");
        TCharacterWorld world;
        TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300});
        world.fCurrent = &hero;
        // The event is reset and a right click is parked as the destination event, so arriving can
        // deliver it.
        world.fState.ResetEvent();
        world.Game().SetInt(XN_GameDestinationEvent, eEventRightClick, false);
        hero.SetLink(XN_CharacterDestinationObject, world.fChest, true);
        // Linking an object replaces the destination with that object's walk point, here (450,
        // 350).
        EXPECT_EQ(wxPoint(450, 350), hero.GetPoint(XN_CharacterDestination));
        world.Frame(20);
        if (finish)
            hero.FinishWalk();
        else
            world.WalkOut(hero);
        EXPECT_EQ(wxPoint(450, 350), hero.GetPosition());
        EXPECT_EQ(90, hero.GetInt(XN_CharacterDirection));
        EXPECT_TRUE(hero.GetLink(XN_CharacterDestinationObject).IsEmpty());
        EXPECT_FALSE(hero.IsWalking());
        EXPECT_EQ(finish ? std::vector<wxString>{} : std::vector<wxString>{"open chest"},
                  world.fActions.StartedNames());
    }
}

// The mat's enter action belongs to the sister, so the hero crossing the mat on its way along y
// 300 must not start it.
TEST(TRuntimeCharacterWalking, WalkingThroughAreasStartsTheirEnterThenLeaveActionsForThisCharacterOnly)
{
    TCharacterWorld world;
    const TBrelloquinObject mat = world.fGame.Create(eActionAreas, world.fRoom, XN_SceneActionAreas, "Mat");
    mat.SetPoints(XN_ActionAreaPolygon, {{150, 280}, {200, 280}, {200, 320}, {150, 320}}, false);
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300});
    TRuntimeCharacter& sister = world.MakeCharacter("Sister", {100, 350});
    world.AddAreaAction(mat, "sister on mat", eExecutionTypeAreaEnter, sister);
    // The areas are built after the mat's polygon and action are set.
    BuildActionAreas(world.fGame);

    hero.SetPoint(XN_CharacterDestination, {430, 300}, true);
    world.WalkOut(hero);
    // After the first walk the hero stands in exactly one area, and its enter action has run once.
    EXPECT_EQ(std::vector<wxString>{"step on rug"}, world.fActions.StartedNames());
    ASSERT_EQ(1u, hero.GetAreasStoodIn().size());
    hero.SetPoint(XN_CharacterDestination, {600, 300}, true);
    world.WalkOut(hero);
    // The second walk leaves the area, which starts its leave action and empties the areas the
    // hero stands in.
    EXPECT_EQ((std::vector<wxString>{"step on rug", "step off rug"}), world.fActions.StartedNames());
    EXPECT_TRUE(hero.GetAreasStoodIn().empty());
}

// The follow action runs once when the follower stops within the reach distance.
TEST(TRuntimeCharacterWalking, AFollowerStopsWithinReachAndRetargetsOnceASecond)
{
    TCharacterWorld world;
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 200});
    TRuntimeCharacter& sister = world.MakeCharacter("Sister", {250, 200});
    sister.SetLink(XN_CharacterFollowAction, world.fGame.Create(eActions, TBrelloquinObject(), -1, "greet"), false);
    sister.SetInt(XN_CharacterFollowReachDistance, 40, true);
    sister.SetLink(XN_CharacterFollowCharacter, hero, true);
    // Linking the followed character sets the follower's destination to that character's position
    // at once.
    EXPECT_EQ(wxPoint(100, 200), sister.GetPoint(XN_CharacterDestination));
    ASSERT_TRUE(sister.IsWalking());
    for (int i = 0; i < 200 && sister.IsWalking(); ++i)
        world.Frame(20);
    EXPECT_FALSE(sister.IsWalking());
    EXPECT_LE(sister.GetPosition().x - 100, 40);
    EXPECT_EQ(std::vector<wxString>{"greet"}, world.fActions.StartedNames());

    hero.SetPoint(XN_CharacterPosition, {100, 100}, true);
    // A follower retargets once per second: after 999 ms it still stands, and the next millisecond
    // starts a walk to the hero's new position.
    world.Frame(999);
    EXPECT_FALSE(sister.IsWalking());
    world.Frame(1);
    EXPECT_TRUE(sister.IsWalking());
    EXPECT_EQ(wxPoint(100, 100), sister.GetPoint(XN_CharacterDestination));

    // Clearing the link stops the follower.
    sister.ClearLink(XN_CharacterFollowCharacter, true);
    EXPECT_FALSE(sister.IsWalking());
    EXPECT_TRUE(sister.GetFollowedCharacter().IsEmpty());
}

// The hero must stop short of the sister, within her reach, and only then get the parked right
// click that starts her action.
TEST(TRuntimeCharacterWalking, ApproachingACharacterDeliversTheParkedEventWithinReach)
{
    TCharacterWorld world;
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 200});
    TRuntimeCharacter& sister = world.MakeCharacter("Sister", {250, 200});
    world.fGame.Create(eActions, sister, XN_CharacterActions, "talk to sister")
        .SetInt(XN_ActionExecutionType, eExecutionTypeRightMouseClick, false);
    world.fCurrent = &hero;
    world.fState.ResetEvent();
    // SendCharacter links the sister as the hero's action character and sends the hero to her
    // position.
    sister.SendCharacter(hero);
    EXPECT_EQ(sister, hero.GetLink(XN_CharacterActionCharacter));
    EXPECT_EQ(wxPoint(250, 200), hero.GetPoint(XN_CharacterDestination));
    ASSERT_TRUE(hero.IsWalking());
    // The event is parked only after the walk has started; it is delivered on arrival, not when
    // the walk starts.
    world.Game().SetInt(XN_GameDestinationEvent, eEventRightClick, false);
    for (int i = 0; i < 200 && hero.IsWalking(); ++i)
        world.Frame(20);
    // Within the sister's reach: one and a half frame widths of 8 pixels at scale 75.
    EXPECT_LE(250 - hero.GetPosition().x, 9);
    // A distance above 0 shows the hero stopped before reaching the sister's exact position.
    EXPECT_GT(250 - hero.GetPosition().x, 0);
    EXPECT_EQ(std::vector<wxString>{"talk to sister"}, world.fActions.StartedNames());
    // Delivering the event clears the action character link.
    EXPECT_TRUE(hero.GetLink(XN_CharacterActionCharacter).IsEmpty());
}

// Whether the link names the character itself or a character object with no runtime character, the
// followed character resolves to the hero, and following must neither walk nor start the follow
// action.
TEST(TRuntimeCharacterWalking, ACharacterNeverFollowsItself)
{
    for (const bool throughTheCurrentCharacter : {false, true}) {
        SCOPED_TRACE(throughTheCurrentCharacter ? "a link without a runtime character" : "a link to itself");
        TCharacterWorld world;
        TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300});
        world.fCurrent = &hero;
        // A character object the engine has no runtime character for stands for the current one.
        const TBrelloquinObject ghost = world.fGame.Create(eCharacters, world.Game(), XN_GameCharacterLinks, "Ghost");
        const TBrelloquinObject link = throughTheCurrentCharacter ? ghost : TBrelloquinObject(hero);
        hero.SetLink(XN_CharacterFollowAction, world.fGame.Create(eActions, TBrelloquinObject(), -1, "greet"), false);
        hero.SetInt(XN_CharacterFollowReachDistance, 40, true);
        hero.SetLink(XN_CharacterFollowCharacter, link, true);
        EXPECT_EQ(hero, hero.GetFollowedCharacter());
        // Two full seconds pass, so any once-a-second retarget has run, yet the link stays, no
        // walk starts and no action runs.
        world.Frame(1000);
        world.Frame(1000);
        EXPECT_EQ(link, hero.GetLink(XN_CharacterFollowCharacter));
        EXPECT_FALSE(hero.IsWalking());
        EXPECT_TRUE(world.fActions.fStarted.empty());
    }
}

// Worked numbers: pan is (x − width/2) / (width/2) × 100, so x 0, 160 and 320 in a 320-pixel
// window give −100, 0 and 100. x 400 would give 150 and is capped at 100. The volume follows the
// scale factor but stops at 100, so 150 gives 100 and 50 gives 50. A window width of 0 gives pan
// 0.
TEST(TRuntimeCharacterWalking, TheWalkingSoundPansWithThePositionAndCapsTheVolume)
{
    struct SoundCase
    {
        int x;
        int factor;
        int windowWidth;
        int pan;
        int volume;
    };
    const SoundCase kCases[] = {
        {0, 100, 320, -100, 100}, {160, 100, 320, 0, 100}, {320, 100, 320, 100, 100}, {400, 100, 320, 100, 100},
        {160, 150, 320, 0, 100},  {160, 50, 320, 0, 50},   {160, 100, 0, 0, 100},
    };
    for (const SoundCase& c : kCases) {
        SCOPED_TRACE(c.x);
        SCOPED_TRACE(c.factor);
        SCOPED_TRACE(c.windowWidth);
        TCharacterWorld world;
        world.fWindowSize.x = c.windowWidth;
        TRuntimeCharacter& hero = world.MakeCharacter("Hero", {c.x, 300});
        hero.SetInt(XN_CharacterScaleFactor, c.factor, false);
        hero.SetPath(XN_CharacterWalkingSound, wxFileName("step.wav"), true);
        EXPECT_TRUE(world.fPanSound.fPlays.empty());
        // The walk is straight down, so x and the pan do not change while walking.
        hero.SetPoint(XN_CharacterDestination, {c.x, 350}, true);
        ASSERT_EQ(1u, world.fPanSound.fPlays.size());
        EXPECT_EQ(c.pan, world.fPanSound.fPlays[0].pan);
        EXPECT_EQ(c.volume, world.fPanSound.fPlays[0].volume);
        // The sound starts once, looping, when the walk starts, and stops once when the walk ends.
        EXPECT_TRUE(world.fPanSound.fPlays[0].repeat);
        EXPECT_TRUE(hero.IsWalkingSoundPlaying());
        world.WalkOut(hero);
        EXPECT_EQ(std::vector<std::string>{"step.wav"}, world.fPanSound.fStops);
        EXPECT_FALSE(hero.IsWalkingSoundPlaying());
    }
}

// Setting a new sound during a walk stops the old one and plays the new one; the path read back is
// the new one.
TEST(TRuntimeCharacterWalking, ANewWalkingSoundReplacesTheOldOneWhileWalking)
{
    TCharacterWorld world;
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300});
    hero.SetPath(XN_CharacterWalkingSound, wxFileName("step.wav"), true);
    hero.SetPoint(XN_CharacterDestination, {200, 300}, true);
    hero.SetPath(XN_CharacterWalkingSound, wxFileName("splash.wav"), true);
    ASSERT_EQ(2u, world.fPanSound.fPlays.size());
    EXPECT_EQ("splash.wav", world.fPanSound.fPlays[1].name);
    EXPECT_EQ(std::vector<std::string>{"step.wav"}, world.fPanSound.fStops);
    wxFileName path;
    hero.GetWalkingSoundPath(path);
    EXPECT_EQ("splash.wav", path.GetFullName());
}

// Deleting the followed character during the follower's walk must not clear the link or crash
// later frames.
TEST(TRuntimeCharacterWalking, AFollowerOutlivesTheCharacterItFollows)
{
    TCharacterWorld world;
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 200});
    TRuntimeCharacter& sister = world.MakeCharacter("Sister", {250, 200});
    const TBrelloquinObject heroObject = hero;
    sister.SetInt(XN_CharacterFollowReachDistance, 40, true);
    sister.SetLink(XN_CharacterFollowCharacter, hero, true);
    ASSERT_TRUE(sister.IsWalking());
    world.DeleteCharacter(hero);
    // The frames after the walk ends give the once-a-second retarget a chance to run; with the
    // target gone it does not start a new walk.
    world.Frame(1000);
    world.WalkOut(sister);
    world.Frame(1000);
    world.Frame(1000);
    // The link stays; with nobody to follow the follower stands where its last walk ended.
    EXPECT_EQ(heroObject, sister.GetFollowedCharacter());
    EXPECT_FALSE(sister.IsWalking());
    EXPECT_EQ(wxPoint(100, 200), sister.GetPosition());
    // Saving the state keeps the link to the deleted character.
    sister.SaveState();
    EXPECT_EQ(heroObject, sister.GetLink(XN_CharacterFollowCharacter));
}

// The hero starts inside the rug before the areas are built; after the build the walk away must
// still start the enter action once and the leave action once.
TEST(TRuntimeCharacterWalking, AreasRebuiltWhileTheCharacterStandsInOneAreLeftOnce)
{
    TCharacterWorld world;
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {430, 300});
    BuildActionAreas(world.fGame);
    hero.SetPoint(XN_CharacterDestination, {600, 300}, true);
    world.WalkOut(hero);
    EXPECT_EQ((std::vector<wxString>{"step on rug", "step off rug"}), world.fActions.StartedNames());
    EXPECT_TRUE(hero.GetAreasStoodIn().empty());
}

// Worked numbers: with a frame 8 pixels wide at scale 100, reach is 1.5 × 8 = 12 measured as x
// plus y distance, so 6 + 6 is within and 7 + 6 is not. With no frame, reach is 50. For following,
// reach is 40 scaled: 40 at scale 100 and 30 at scale 75.
TEST(TRuntimeCharacterWalking, ReachIsOneAndAHalfFrameWidthsFiftyWithoutAFrameOrTheScaledFollowDistance)
{
    struct ReachCase
    {
        const char* name;
        bool frame;
        bool follow;
        int y;
        wxPoint other;
        bool within;
    };
    // The frames are 8 pixels wide; scale 100 at y 300, 75 at y 200; the follow distance is 40.
    const ReachCase kCases[] = {
        {"frame, in a row", true, false, 300, {112, 300}, true},
        {"frame, a pixel too far", true, false, 300, {113, 300}, false},
        {"frame, Manhattan", true, false, 300, {106, 306}, true},
        {"frame, Manhattan too far", true, false, 300, {107, 306}, false},
        {"no frame", false, false, 300, {150, 300}, true},
        {"no frame, too far", false, false, 300, {151, 300}, false},
        {"follow at scale 100", true, true, 300, {140, 300}, true},
        {"follow at scale 100, too far", true, true, 300, {141, 300}, false},
        {"follow at scale 75", true, true, 200, {130, 200}, true},
        {"follow at scale 75, too far", true, true, 200, {131, 200}, false},
    };
    // The renderer lets Draw run, so the character has a current frame with a width.
    FakeRenderer renderer;
    for (const ReachCase& c : kCases) {
        SCOPED_TRACE(c.name);
        TCharacterWorld world;
        TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, c.y});
        TRuntimeCharacter& sister = world.MakeCharacter("Sister", c.other);
        hero.SetInt(XN_CharacterFollowReachDistance, 40, true);
        // The frame and Draw come before the checks so the frame size is known.
        world.Frame(1);
        hero.Draw();
        if (!c.frame)
            hero.EndCharacterAnimation(true, false);
        EXPECT_EQ(c.within, hero.IsWithinReach(sister, c.follow));
        // IsCharacterAt matches the non-follow reach.
        if (!c.follow) {
            EXPECT_EQ(c.within, hero.IsCharacterAt(sister));
        }
        // The floor does not matter, the scene does.
        sister.SetScene(world.MakeScene("Yard"), c.other, -1);
        EXPECT_FALSE(hero.IsWithinReach(sister, c.follow));
    }
}

} // namespace
