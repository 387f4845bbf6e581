// Tests of a runtime character's set-up, field reactions, scale, tint, turning, pause and the state
// kept across a savegame, on a manual clock.
#include "CharacterFixtures.h"

#include "engine/action/TAnimationInstance.h"
#include "engine/scene/PauseStopwatch.h"
#include "render/gl/FakeRenderer.h"

#include <gtest/gtest.h>

using namespace chartest;

namespace {

TEST(TRuntimeCharacter, TheFactoryMakesStandingCharactersOfTheOutfit)
{
    TCharacterWorld world;
    // Made at (100, 300) in the room, facing 180.
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300}, 180);
    EXPECT_EQ(TRuntimeCharacter::eStanding, hero.GetInt(XN_CharacterState));
    EXPECT_EQ(world.fRoom, hero.GetLink(XN_CharacterScene));
    EXPECT_EQ(wxPoint(100, 300), hero.GetPoint(XN_CharacterPosition));
    EXPECT_EQ(180, hero.GetInt(XN_CharacterDirection));
    // Index 2 for 180, as 90 gives 1 and 270 gives 3 elsewhere in these tests.
    EXPECT_EQ(2, hero.GetDirectionIndex());
    EXPECT_TRUE(hero.IsWaySystemValid());
    EXPECT_FLOAT_EQ(350.0f, hero.GetSpeed());
    EXPECT_EQ("stand180", TCharacterWorld::ShownAnimation(hero));
    // The first idle delay lies from 10000 up to but not including 30000 ms.
    EXPECT_GE(hero.GetRandomDelay(), 10000);
    EXPECT_LT(hero.GetRandomDelay(), 30000);

    // An empty factory: Create then makes nothing and returns nullptr.
    TRuntimeCharacterBase::InstallFactory({});
    EXPECT_EQ(nullptr, TRuntimeCharacterBase::Create(hero, world.fRoom));
}

TEST(TRuntimeCharacter, ScaleComesFromTheTableTheFactorAndTheSwitch)
{
    struct ScaleCase
    {
        const char* name;
        bool scaled;
        int factor;
        wxPoint at;
        int scale;
    };
    // The room's scaling points give 50 at y 100 and 100 at y 300, linear between, so y 200 gives
    // 75; the factor is a percentage of that, 50 of 75 being 37.5 and giving 37; the result is
    // held to -32768..32767; with scaling off the scale is 100 whatever the factor.
    const ScaleCase kCases[] = {
        {"at the far scaling point", true, 100, {100, 100}, 50},
        {"between the scaling points", true, 100, {100, 200}, 75},
        {"at the near scaling point", true, 100, {100, 300}, 100},
        {"factor 50 of 75", true, 50, {100, 200}, 37},
        {"factor 150 of 100", true, 150, {100, 300}, 150},
        {"a factor beyond the largest scale", true, 100000, {100, 300}, 32767},
        {"a factor below the smallest scale", true, -100000, {100, 300}, -32768},
        {"not scaled", false, 50, {100, 200}, 100},
    };
    TCharacterWorld world;
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300});
    for (const ScaleCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Unlistened; the scale is checked after the listened position write below.
        hero.SetBool(XN_CharacterScale, c.scaled, false);
        hero.SetInt(XN_CharacterScaleFactor, c.factor, false);
        hero.SetPoint(XN_CharacterPosition, c.at, true);
        // The listened write moves the character itself.
        EXPECT_EQ(c.at, hero.GetPosition());
        EXPECT_EQ(c.scale, hero.GetScale());
    }
}

TEST(TRuntimeCharacter, FieldWritesChangeWhatIsShown)
{
    TCharacterWorld world;
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300});
    // Listened writes of Active switch IsActive.
    hero.SetBool(XN_CharacterActive, false, true);
    EXPECT_FALSE(hero.IsActive());
    hero.SetBool(XN_CharacterActive, true, true);
    EXPECT_TRUE(hero.IsActive());
    // Visibility is a percentage: 40 reads as 0.4.
    hero.SetInt(XN_CharacterVisibility, 40, true);
    EXPECT_FLOAT_EQ(0.4f, hero.GetVisibility());
    // Fade time written first, unlistened; the listened target write starts the fade over 1000 ms.
    hero.SetInt(XN_CharacterTimeToDestVisibility, 1000, false);
    hero.SetInt(XN_CharacterDestVisibility, 80, true);
    // Halfway, 500 of 1000 ms from 40 to 80: Draw computes 0.6 and writes 60 back into the field.
    world.fClock.Advance(500);
    hero.Draw();
    EXPECT_FLOAT_EQ(0.6f, hero.GetVisibility());
    EXPECT_EQ(60, hero.GetInt(XN_CharacterVisibility));

    // The character's active command is mirrored into the game.
    hero.SetLink(XN_CharacterActiveCommand, world.fUse, true);
    EXPECT_EQ(world.fUse, world.Game().GetLink(XN_GameActiveCommand));

    // Walking east toward (600, 300) faces direction 0.
    hero.SetPoint(XN_CharacterDestination, {600, 300}, true);
    ASSERT_TRUE(hero.IsWalking());
    // A listened state write of standing stops the walk and shows the standing animation of 0.
    hero.SetInt(XN_CharacterState, TRuntimeCharacter::eStanding, true);
    EXPECT_FALSE(hero.IsWalking());
    EXPECT_EQ("stand0", TCharacterWorld::ShownAnimation(hero));
}

TEST(TRuntimeCharacter, ClearingTheDestinationObjectKeepsTheWalkAndAPositionWriteStopsIt)
{
    TCharacterWorld world;
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300});
    // Walking to the chest gives a destination point.
    hero.SetLink(XN_CharacterDestinationObject, world.fChest, true);
    ASSERT_TRUE(hero.IsWalking());
    // Clearing the object leaves the walk running toward the point (450, 350) set for the chest.
    hero.ClearLink(XN_CharacterDestinationObject, true);
    EXPECT_TRUE(hero.IsWalking());
    EXPECT_EQ(wxPoint(450, 350), hero.GetPoint(XN_CharacterDestination));

    // One frame of 20 ms, so the hero is under way.
    world.Frame(20);
    // A listened position write stops the walk where written and switches to standing.
    hero.SetPoint(XN_CharacterPosition, {200, 320}, true);
    EXPECT_FALSE(hero.IsWalking());
    EXPECT_EQ(TRuntimeCharacterBase::eStandingAnimation, hero.GetInt(XN_CharacterAnimState));
    // A further frame does not move him on.
    world.Frame(20);
    EXPECT_EQ(wxPoint(200, 320), hero.GetPosition());
    EXPECT_EQ(wxPoint(200, 320), hero.GetPoint(XN_CharacterPosition));
}

TEST(TRuntimeCharacter, EnteringASceneStartsOnlyTheEnterActionsOfTheAreasAtThePoint)
{
    TCharacterWorld world;
    // (430, 300) lies in the rug area, so making the character there starts the rug's enter action
    // once.
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {430, 300});
    EXPECT_EQ(std::vector<wxString>{"step on rug"}, world.fActions.StartedNames());
    EXPECT_EQ(std::vector<TBrelloquinObject>{world.fArea}, hero.GetAreasStoodIn());

    // Put elsewhere, the rug is forgotten without its leave actions; -1 keeps the direction.
    hero.SetScene(world.fRoom, {100, 300}, -1);
    EXPECT_EQ(std::vector<wxString>{"step on rug"}, world.fActions.StartedNames());
    EXPECT_TRUE(hero.GetAreasStoodIn().empty());
    EXPECT_EQ(270, hero.GetInt(XN_CharacterDirection));

    // Back onto the rug: its enter action runs again, and 90 is taken as the direction.
    hero.SetScene(world.fRoom, {430, 300}, 90);
    EXPECT_EQ((std::vector<wxString>{"step on rug", "step on rug"}), world.fActions.StartedNames());
    EXPECT_EQ(90, hero.GetInt(XN_CharacterDirection));
    EXPECT_EQ(1, hero.GetDirectionIndex());
    EXPECT_EQ("stand90", TCharacterWorld::ShownAnimation(hero));
}

TEST(TRuntimeCharacter, TheSceneCountdownReachesTheRunningOutfitAnimations)
{
    TCharacterWorld world;
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300});
    // The standing animation the hero shows, as a full animation instance.
    auto* shown = dynamic_cast<TAnimationInstance*>(hero.GetCurrentAnimation());
    ASSERT_NE(nullptr, shown);
    // Stored on the character and passed on to the running instance; 0 is passed on as well.
    hero.SetAnimationCountdown(3);
    EXPECT_EQ(3, hero.GetSceneCountdown());
    EXPECT_EQ(3, shown->GetSceneCountdown());
    hero.SetAnimationCountdown(0);
    EXPECT_EQ(0, shown->GetSceneCountdown());
}

TEST(TRuntimeCharacter, AnotherSceneMovesTheCharacterThere)
{
    TCharacterWorld world;
    const TBrelloquinObject yard = world.MakeScene("Yard");
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300});
    TRuntimeCharacter& sister = world.MakeCharacter("Sister", {200, 300});
    // Unlistened: the hero is the current character.
    world.Game().SetLink(XN_GameCurrentCharacter, hero, false);
    // Sister is not the current character, so her move leaves the scene shown at the room, and her
    // way system is not valid there.
    sister.SetLink(XN_CharacterScene, yard, true);
    EXPECT_EQ(yard, sister.GetLink(XN_CharacterScene));
    EXPECT_EQ(world.fRoom, world.Game().GetLink(XN_GameCurrentScene));
    EXPECT_FALSE(sister.IsWaySystemValid());
    // Outside the scene shown a character shows nothing.
    EXPECT_EQ("", TCharacterWorld::ShownAnimation(sister));

    // Moving the current character changes the scene shown to Yard.
    hero.SetLink(XN_CharacterScene, yard, true);
    EXPECT_EQ(yard, world.Game().GetLink(XN_GameCurrentScene));
}

TEST(TRuntimeCharacter, TheTintIsTheCharactersOwnOrTheLightOfTheScene)
{
    struct TintCase
    {
        int tint;
        int drawn;
    };
    // The room is at half brightness: its light is 0xFF7F7F7F.
    const int kLight = static_cast<int>(0xFF7F7F7Fu);
    // -1 and 0x01102030 are drawn in the scene's light; 0x00FFFFFF, 0x00102030 and 0 are drawn as
    // they are.
    const TintCase kCases[] = {
        {-1, kLight}, {0x00FFFFFF, 0x00FFFFFF}, {0x00102030, 0x00102030}, {0, 0}, {0x01102030, kLight},
    };
    // The fake renderer collects each draw with its colour.
    FakeRenderer renderer;
    TCharacterWorld world;
    // Listened, before the character is made.
    world.fRoom.SetInt(XN_SceneBrightness, 50, true);
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300});
    world.Frame(1);
    for (const TintCase& c : kCases) {
        SCOPED_TRACE(c.tint);
        hero.SetInt(XN_CharacterTint, c.tint, false);
        // Cleared, so the one draw of this case is checked.
        renderer.draws.clear();
        hero.Draw();
        ASSERT_EQ(1u, renderer.draws.size());
        EXPECT_EQ(c.drawn, renderer.draws[0].colour);
    }
    // The drawn animation sits at the character's position and has a non-empty frame.
    EXPECT_EQ(wxPoint(100, 300), hero.GetCurrentAnimation()->GetAnimationObject().GetPoint(XN_AnimationPosition));
    EXPECT_FALSE(hero.GetFrameRect().IsEmpty());
}

TEST(TRuntimeCharacter, TheSpriteSizeIsTheFrameAtTheScaleWhereTheCharacterIs)
{
    FakeRenderer renderer;
    TCharacterWorld world;
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300});
    world.Frame(1);
    hero.Draw();
    // Scale 100 at y 300 draws the frame at 8 by 8.
    EXPECT_EQ(wxSize(8, 8), hero.GetSpriteSize());
    // Walking away the character shrinks; the size follows without a new animation.
    hero.SetPoint(XN_CharacterDestination, {100, 100}, true);
    // Frames of 20 ms until y is 160 or less, at most 200 frames; near y 160 the scale is about 65
    // (50 + 60 * 50 / 200), and 8 * 0.65 = 5.2 gives 5.
    for (int i = 0; i < 200 && hero.GetPosition().y > 160; ++i)
        world.Frame(20);
    hero.Draw();
    ASSERT_LT(hero.GetScale(), 70);
    EXPECT_EQ(hero.GetFrameRect().GetSize(), hero.GetSpriteSize());
    EXPECT_EQ(wxSize(5, 5), hero.GetSpriteSize());
    // With no animation the sprite has no size.
    hero.EndCharacterAnimation(true, false);
    EXPECT_EQ(wxSize(0, 0), hero.GetSpriteSize());
}

TEST(TRuntimeCharacter, IsHitInItsDrawnFrameUnlessScaledToNothing)
{
    struct HitCase
    {
        int factor;
        bool active;
        bool hit;
    };
    // A hit needs an active character and a positive scale factor: 0 and -50 miss even inside the
    // frame.
    const HitCase kCases[] = {{100, true, true}, {100, false, false}, {0, true, false}, {-50, true, false}};
    FakeRenderer renderer;
    TCharacterWorld world;
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300});
    world.Frame(1);
    hero.Draw();
    const wxRect frame = hero.GetFrameRect();
    ASSERT_FALSE(frame.IsEmpty());
    // Centre of the frame drawn at full scale, used for every case.
    const wxPoint inside(frame.x + frame.width / 2, frame.y + frame.height / 2);
    for (const HitCase& c : kCases) {
        SCOPED_TRACE(c.factor);
        SCOPED_TRACE(c.active);
        hero.SetInt(XN_CharacterScaleFactor, c.factor, false);
        hero.SetBool(XN_CharacterActive, c.active, true);
        hero.Draw();
        EXPECT_EQ(c.hit, hero.HitTest(inside));
        // A point just left of the frame misses in every case.
        EXPECT_FALSE(hero.HitTest({frame.x - 1, frame.y}));
    }
}

TEST(TRuntimeCharacter, TurningFacesTheOtherCharacterOrTheObject)
{
    TCharacterWorld world;
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300});
    TRuntimeCharacter& sister = world.MakeCharacter("Sister", {200, 300});
    // Sister, at (200, 300) east of the hero, turns to face him: 180.
    hero.TurnCharacter(sister);
    EXPECT_EQ(180, sister.GetInt(XN_CharacterDirection));
    EXPECT_EQ("stand180", TCharacterWorld::ShownAnimation(sister));
    // Turning to oneself leaves the 270 unchanged.
    hero.TurnCharacter(hero);
    EXPECT_EQ(270, hero.GetInt(XN_CharacterDirection));

    // Object direction -1 turns nothing; 90 turns the hero to 90.
    world.fChest.SetInt(XN_ObjectDirection, -1, false);
    hero.TurnToObjectDirection(world.fChest);
    EXPECT_EQ(270, hero.GetInt(XN_CharacterDirection));
    world.fChest.SetInt(XN_ObjectDirection, 90, false);
    hero.TurnToObjectDirection(world.fChest);
    EXPECT_EQ(90, hero.GetInt(XN_CharacterDirection));
}

TEST(TRuntimeCharacter, ThePausedTimeDoesNotCountForTheStep)
{
    TCharacterWorld world;
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300});
    hero.SetPoint(XN_CharacterDestination, {600, 300}, true);
    world.fClock.Advance(20);
    // The pause starts 20 ms into the walk.
    PauseStopwatch().Restart();
    world.fClock.Advance(400);
    // The 400 ms since the restart are left out of the step: only 20 ms count, and at speed 350
    // that is 350 * 0.02 = 7, so x goes from 100 to 107.
    hero.ResumeTimers();
    hero.UpdateWalking();
    EXPECT_EQ(wxPoint(107, 300), hero.GetPosition());
}

TEST(TRuntimeCharacter, ThePausedTimeDoesNotCountForAFade)
{
    TCharacterWorld world;
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300});
    hero.SetInt(XN_CharacterTimeToDestVisibility, 1000, false);
    // Fade to 0 over 1000 ms.
    hero.SetInt(XN_CharacterDestVisibility, 0, true);
    world.fClock.Advance(250);
    PauseStopwatch().Restart();
    world.fClock.Advance(600);
    // The 600 ms of pause are left out: 250 of 1000 ms is a quarter of the way down, 0.75.
    hero.ResumeTimers();
    hero.Draw();
    EXPECT_FLOAT_EQ(0.75f, hero.GetVisibility());
}

TEST(TRuntimeCharacter, ASavedWalkStateThatIsNeitherWalkingNorStandingLoadsAsStanding)
{
    struct StateCase
    {
        int saved;
        int loaded;
        bool walking;
    };
    // Saved values 2, 3 and 0 load unchanged, and only 3 walks; 1, 7 and -1 load as 2, standing.
    const StateCase kCases[] = {
        {2, 2, false}, {3, 3, true}, {0, 0, false}, {1, 2, false}, {7, 2, false}, {-1, 2, false},
    };
    for (const StateCase& c : kCases) {
        SCOPED_TRACE(c.saved);
        TCharacterWorld world;
        TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300});
        // Unlistened destination, so only a state loaded as walking heads for it.
        hero.SetPoint(XN_CharacterDestination, {150, 300}, false);
        hero.SetInt(XN_CharacterState, c.saved, false);
        hero.LoadState();
        EXPECT_EQ(c.walking, hero.IsWalking());
        EXPECT_EQ(c.loaded, hero.GetWalkState());
        EXPECT_EQ(c.loaded, hero.GetInt(XN_CharacterState));
        // Only the walking case reaches (150, 300); the others stay at (100, 300).
        world.WalkOut(hero);
        EXPECT_FALSE(hero.IsWalking());
        EXPECT_EQ(c.walking ? wxPoint(150, 300) : wxPoint(100, 300), hero.GetPosition());
    }
}

TEST(TRuntimeCharacter, SavedMidWalkAndLoadedItWalksOnAndArrives)
{
    TCharacterWorld world;
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300});
    TRuntimeCharacter& sister = world.MakeCharacter("Sister", {100, 200});
    // Sister follows the hero within a reach of 30.
    sister.SetInt(XN_CharacterFollowReachDistance, 30, true);
    sister.SetLink(XN_CharacterFollowCharacter, hero, true);
    hero.SetPoint(XN_CharacterDestination, {600, 300}, true);
    // 200 ms of walking before the save.
    for (int i = 0; i < 10; ++i)
        world.Frame(20);
    const wxPoint saved = hero.GetPosition();
    // Both saved; the hero's position field then holds where he stands.
    hero.SaveState();
    sister.SaveState();
    EXPECT_EQ(hero, sister.GetLink(XN_CharacterFollowCharacter));
    EXPECT_EQ(saved, hero.GetPoint(XN_CharacterPosition));

    // Meanwhile the game went on; the load puts the saved fields and the walk animation back.
    hero.SetInt(XN_CharacterState, TRuntimeCharacter::eStanding, true);
    hero.EndCharacterAnimation(true, false);
    sister.ClearLink(XN_CharacterFollowCharacter, true);
    sister.SetLink(XN_CharacterFollowCharacter, hero, false);
    hero.SetInt(XN_CharacterState, TRuntimeCharacter::eWalking, false);
    hero.SetInt(XN_CharacterAnimState, TRuntimeCharacterBase::eWalkAnimation, false);
    TObjectList walks;
    hero.GetLink(XN_CharacterCurrentOutfit).GetSortedLinks(XN_OutfitWalkAnimations, walks);
    // A walk animation is already shown when the load runs.
    ASSERT_NE(nullptr, TAnimationList::Get().ShowAnimation(*walks.Front(), false, 100, false));
    // Hero first, then sister, whose followed character is the hero again after her load.
    hero.LoadState();
    sister.LoadState();
    EXPECT_TRUE(hero.IsWalking());
    EXPECT_EQ(saved, hero.GetPosition());
    EXPECT_EQ("walk0", TCharacterWorld::ShownAnimation(hero));
    EXPECT_EQ(TRuntimeCharacterBase::eWalkAnimation, hero.GetInt(XN_CharacterAnimState));
    EXPECT_EQ(hero, sister.GetFollowedCharacter());
    // After the load the walk goes on to (600, 300) and ends in stand0.
    world.WalkOut(hero);
    EXPECT_EQ(wxPoint(600, 300), hero.GetPosition());
    EXPECT_EQ("stand0", TCharacterWorld::ShownAnimation(hero));
}

} // namespace
