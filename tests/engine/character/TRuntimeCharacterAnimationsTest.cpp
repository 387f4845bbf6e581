// Tests of a character's outfit animations: the choice by direction, outfit changes, what is
// started outside the scene shown, idle animations and the animation operations of the game.
#include "CharacterFixtures.h"

#include "engine/action/AnimationPlayback.h"

#include <gtest/gtest.h>

using namespace chartest;

namespace {

// A new outfit of the character whose walk animations face the directions given, made current.
TBrelloquinObject WearWalkDirections(TCharacterWorld& world, TRuntimeCharacter& character,
                                     const std::vector<int>& directions)
{
    // Made among the character's outfits and named Suit.
    const TBrelloquinObject outfit = world.fGame.Create(eOutfits, character, XN_CharacterOutfits, "Suit");
    // Emptied first, so the walk list holds just the directions given, in their order; an empty
    // vector leaves it empty.
    outfit.SetLinks(XN_OutfitWalkAnimations, TObjectList(), false);
    for (const int direction : directions) {
        // Each walk animation gets no name, just a direction.
        const TBrelloquinObject animation = world.fGame.Create(eAnimations, outfit, XN_OutfitWalkAnimations, "");
        animation.SetInt(XN_AnimationDirection, direction, false);
    }
    // Written with notification, so the character takes the outfit at once; the tests read its
    // speed, shown animation and direction index after this write.
    character.SetLink(XN_CharacterCurrentOutfit, outfit, true);
    return outfit;
}

// Lets the idle time run out; the next idle update then picks an idle animation.
void RunOutIdleTime(TCharacterWorld& world, TRuntimeCharacter& character)
{
    // One millisecond past the delay: as the idle timer test shows, advancing by exactly the delay
    // does not yet count as run out.
    world.fClock.Advance(character.GetRandomDelay() + 1);
    character.UpdateRandomAnimation();
}

// Each case gives the outfit's walk directions, the anim index stored beforehand, the angle asked
// for and the index expected.
TEST(TRuntimeCharacterAnimations, ChoosesTheAnimationNearestToTheDirection)
{
    struct DirectionCase
    {
        std::vector<int> directions;
        int animIndex;
        int angle;
        int index;
    };
    // Traced: 45 is as near to 0 as to 90 and takes index 0, while 46 takes 1; 350 wraps round to
    // 0, and 300 goes to 270 at index 3; among several walks facing the nearest direction the
    // stored anim index decides, 1 giving index 2 and 5 giving index 1 in the list with three 90s;
    // an empty list gives -1.
    const DirectionCase kCases[] = {
        {{0, 90, 180, 270}, 0, 45, 0},      {{0, 90, 180, 270}, 0, 46, 1},
        {{0, 90, 180, 270}, 0, 350, 0},     {{0, 90, 180, 270}, 0, 300, 3},
        {{0, 90, 180, 270}, -3, 10, 0},     {{0, 90, 90, 90, 180}, 1, 90, 2},
        {{0, 90, 90, 90, 180}, 5, 90, 1},   {{0, 180, 315, 315}, 1, 330, 2},
        {{0, 180, 315, 315}, 1, 350, 0},    {{90, 180}, 0, 10, 0},
        {{}, 0, 90, -1},
    };
    TCharacterWorld world;
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300});
    for (const DirectionCase& c : kCases) {
        // Names the directions and the angle in any failure, since all cases share one character.
        SCOPED_TRACE(testing::PrintToString(c.directions) + " angle " + std::to_string(c.angle));
        // Each case puts a new outfit on the same character, in place of the previous case's.
        WearWalkDirections(world, hero, c.directions);
        // An unlistened write: the character does not react to it, and ChooseDirectionIndex reads
        // the value.
        hero.SetInt(XN_CharacterAnimIndex, c.animIndex, false);
        EXPECT_EQ(c.index, hero.ChooseDirectionIndex(c.angle, TRuntimeCharacterBase::eWalkAnimation));
    }
}

TEST(TRuntimeCharacterAnimations, AnEmptyWalkListShowsNothingButTheCharacterWalks)
{
    TCharacterWorld world;
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300});
    // With no walk animations ChooseDirectionIndex gives -1, as the last direction case shows; the
    // walk itself still runs.
    WearWalkDirections(world, hero, {});
    // A listened destination write starts the walk.
    hero.SetPoint(XN_CharacterDestination, {200, 300}, true);
    EXPECT_TRUE(hero.IsWalking());
    EXPECT_EQ("", TCharacterWorld::ShownAnimation(hero));
    // Even without an animation the position reaches the destination.
    world.WalkOut(hero);
    EXPECT_EQ(wxPoint(200, 300), hero.GetPosition());
}

TEST(TRuntimeCharacterAnimations, TheStoredOutfitIsNotLoadedAgain)
{
    TCharacterWorld world;
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300});
    const TBrelloquinObject outfit = hero.GetOutfit();
    // Unlistened, so the character does not yet see the new speed.
    outfit.SetInt(XN_OutfitCharacterSpeed, 100, false);
    // Setting the outfit already worn does not read it again, so the speed stays 350 rather than
    // 100 and the standing animation stays shown.
    hero.SetOutfit(outfit);
    EXPECT_FLOAT_EQ(350.0f, hero.GetSpeed());
    EXPECT_EQ("stand270", TCharacterWorld::ShownAnimation(hero));

    // A listened write of the outfit's speed does reach the character.
    outfit.SetInt(XN_OutfitCharacterSpeed, 120, true);
    EXPECT_FLOAT_EQ(120.0f, hero.GetSpeed());

    // The suit's speed is never written here; after the change the speed is 350 again, not the old
    // outfit's 120.
    const TBrelloquinObject suit = WearWalkDirections(world, hero, {0, 180});
    EXPECT_EQ(suit, hero.GetOutfit());
    EXPECT_FLOAT_EQ(350.0f, hero.GetSpeed());
    // The old outfit is no longer listened to.
    outfit.SetInt(XN_OutfitCharacterSpeed, 10, true);
    EXPECT_FLOAT_EQ(350.0f, hero.GetSpeed());
}

// Each case plays one of the sister's idle animations under a different animation state while she
// stands outside the scene shown.
TEST(TRuntimeCharacterAnimations, OutsideTheSceneShownOnlyAnAnimationOfTheGameStarts)
{
    struct StateCase
    {
        int state;
        bool started;
    };
    const StateCase kCases[] = {
        {TRuntimeCharacterBase::eWalkAnimation, false},     {TRuntimeCharacterBase::eTalkAnimation, false},
        {TRuntimeCharacterBase::eStandingAnimation, false}, {TRuntimeCharacterBase::eRandomAnimation, false},
        {TRuntimeCharacterBase::eGameAnimation, true},
    };
    TCharacterWorld world;
    TRuntimeCharacter& sister = world.MakeCharacter("Sister", {100, 300});
    // Yard is not the scene shown; she faces 90 there.
    sister.SetScene(world.MakeScene("Yard"), {50, 50}, 90);
    TObjectList random;
    // Her outfit's idle animations, sorted; the first one is played under every state.
    sister.GetOutfit().GetSortedLinks(XN_OutfitRandomAnimations, random);
    for (const StateCase& c : kCases) {
        SCOPED_TRACE(c.state);
        // Only the game state returns an instance; for the other states nullptr comes back.
        TAnimationInstanceBase* instance = sister.PlayCharacterAnimation(*random.Front(), c.state, false);
        EXPECT_EQ(c.started, instance != nullptr);
        // A refused start leaves the anim state at 0.
        EXPECT_EQ(c.started ? c.state : 0, sister.GetInt(XN_CharacterAnimState));
        // Ends whatever started, so the next case begins with no animation.
        sister.EndCharacterAnimation(true, false);
    }
    // Standing, talk and an idle update after 40000 ms, more than the idle delays under 30000 seen
    // elsewhere, all leave her anim state at 0.
    sister.ShowStandingAnimation();
    sister.ShowTalkAnimation();
    world.fClock.Advance(40000);
    sister.UpdateRandomAnimation();
    EXPECT_EQ(0, sister.GetInt(XN_CharacterAnimState));
}

TEST(TRuntimeCharacterAnimations, IdleAnimationsFitTheDirectionAndEndInStanding)
{
    TCharacterWorld world;
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300});
    RunOutIdleTime(world, hero);
    // Facing 270 only the animation for any direction fits.
    EXPECT_EQ("yawn", TCharacterWorld::ShownAnimation(hero));
    EXPECT_EQ(TRuntimeCharacterBase::eRandomAnimation, hero.GetInt(XN_CharacterAnimState));
    // Five frames of 100 ms: within these 500 ms the yawn has run out and the standing animation
    // is shown again.
    for (int i = 0; i < 5; ++i)
        world.Frame(100);
    EXPECT_EQ("stand270", TCharacterWorld::ShownAnimation(hero));

    // While a text is spoken the idle time does not run.
    world.fTexts.fIdle = false;
    // With the texts not idle, the run-out time starts no yawn.
    RunOutIdleTime(world, hero);
    EXPECT_EQ("stand270", TCharacterWorld::ShownAnimation(hero));
}

TEST(TRuntimeCharacterAnimations, WithoutAFittingIdleAnimationTheIdleTimerStillRestarts)
{
    TCharacterWorld world;
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300});
    // No idle animations at all, so running out the time can show none.
    hero.GetOutfit().SetLinks(XN_OutfitRandomAnimations, TObjectList(), false);
    // The delay drawn when the character was made.
    const int first = hero.GetRandomDelay();
    world.fClock.Advance(first + 1);
    hero.UpdateRandomAnimation();
    const int second = hero.GetRandomDelay();
    // A new delay was drawn on run-out although nothing played.
    EXPECT_NE(first, second);
    EXPECT_EQ("stand270", TCharacterWorld::ShownAnimation(hero));
    // Exactly the new delay: the update keeps it, so the run-out needs one millisecond more, as
    // the step after shows.
    world.fClock.Advance(second);
    hero.UpdateRandomAnimation();
    EXPECT_EQ(second, hero.GetRandomDelay());
    world.fClock.Advance(1);
    hero.UpdateRandomAnimation();
    EXPECT_NE(second, hero.GetRandomDelay());
}

TEST(TRuntimeCharacterAnimations, SpeakingShowsTheTalkAnimationAndItsEndTheStanding)
{
    TCharacterWorld world;
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300});
    // The hero is the speaker of the shown text.
    world.fTexts.fSpeaker = hero;
    hero.EndCharacterAnimation(true, false);
    // With the hero speaking, the standing update picks the talk animation for direction 270.
    hero.UpdateStandingAnimation();
    EXPECT_EQ("talk270", TCharacterWorld::ShownAnimation(hero));
    // A listened turn while speaking switches to the talk animation of 180.
    hero.SetInt(XN_CharacterDirection, 180, true);
    EXPECT_EQ("talk180", TCharacterWorld::ShownAnimation(hero));
    // When the talk ends, the standing animation is chosen for the direction reached, 180, not the
    // 270 of the start.
    hero.EndTalkAnimation();
    EXPECT_EQ("stand180", TCharacterWorld::ShownAnimation(hero));
}

TEST(TRuntimeCharacterAnimations, TheGamesAnimationsPlayOnTheCharacter)
{
    TCharacterWorld world;
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300});
    TObjectList random;
    hero.GetOutfit().GetSortedLinks(XN_OutfitRandomAnimations, random);
    // The second idle animation, shown as wave.
    const TBrelloquinObject wave = *random.At(1);
    ASSERT_NE(nullptr, PlayAnimation(wave, false));
    EXPECT_TRUE(IsAnimationPlaying(hero));
    EXPECT_EQ("wave", TCharacterWorld::ShownAnimation(hero));
    // A second start while it runs gives nullptr.
    EXPECT_EQ(nullptr, PlayAnimation(wave, false));
    // Stopping it shows the standing animation.
    StopAnimation(wave);
    EXPECT_FALSE(IsAnimationPlaying(hero));
    EXPECT_EQ("stand270", TCharacterWorld::ShownAnimation(hero));

    // An animation of the game that runs out shows the standing animation again.
    ASSERT_NE(nullptr, PlayAnimation(wave, false));
    // The same 500 ms that end the yawn end the wave.
    for (int i = 0; i < 5; ++i)
        world.Frame(100);
    EXPECT_FALSE(IsAnimationPlaying(hero));
    EXPECT_EQ("stand270", TCharacterWorld::ShownAnimation(hero));
}

TEST(TRuntimeCharacterAnimations, AnOutfitChangePreloadsTheNewAnimationsAndUnloadsTheOldUnlessKept)
{
    // Where the hero stands, whether the old outfit's animations are to be unloaded, and whether
    // the second walk of the new and of the old outfit has an instance afterwards.
    struct OutfitCase
    {
        const char* name;
        bool inCurrentScene;
        bool unloadOld;
        bool newPreloaded;
        bool oldPreloaded;
    };
    const OutfitCase kCases[] = {
        {"in the scene shown", true, true, true, false},
        {"keeping the old outfit's animations", true, false, true, true},
        {"in another scene", false, true, false, false},
    };
    // A new world per case, so nothing preloaded in one case carries over.
    for (const OutfitCase& c : kCases) {
        SCOPED_TRACE(c.name);
        TCharacterWorld world;
        TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300});
        const TBrelloquinObject old = hero.GetOutfit();
        // Preloaded so the old walk instances exist and their unloading can be seen.
        hero.PreloadOutfitAnimations();
        TObjectList oldWalks;
        old.GetSortedLinks(XN_OutfitWalkAnimations, oldWalks);
        ASSERT_NE(nullptr, TAnimationList::Get().FindAnimationInstance(*oldWalks.At(1)));
        if (!c.inCurrentScene)
            hero.SetScene(world.MakeScene("Yard"), {50, 50}, -1);

        const TBrelloquinObject suit = world.fGame.Create(eOutfits, hero, XN_CharacterOutfits, "Suit");
        // Walk and standing animations for the suit per direction; its standing animation of 270
        // shows as suitstand270.
        world.FillDirections(suit, XN_OutfitWalkAnimations, "suitwalk");
        world.FillDirections(suit, XN_OutfitStandingAnimations, "suitstand");
        suit.SetInt(XN_OutfitCharacterSpeed, 200, false);
        // The flag is read at the listened outfit write below; the next line sets it back to true
        // once the change is done.
        hero.SetUnloadOldOutfit(c.unloadOld);
        hero.SetLink(XN_CharacterCurrentOutfit, suit, true);
        hero.SetUnloadOldOutfit(true);

        TObjectList walks;
        suit.GetSortedLinks(XN_OutfitWalkAnimations, walks);
        // In Yard neither the new nor the old outfit's walk has an instance afterwards.
        EXPECT_EQ(c.newPreloaded, TAnimationList::Get().FindAnimationInstance(*walks.At(1)) != nullptr);
        EXPECT_EQ(c.oldPreloaded, TAnimationList::Get().FindAnimationInstance(*oldWalks.At(1)) != nullptr);
        EXPECT_FLOAT_EQ(200.0f, hero.GetSpeed());
        // Index 3 of the four directions, the hero still facing 270.
        EXPECT_EQ(3, hero.GetDirectionIndex());
        // The new standing animation is shown only in the scene shown.
        EXPECT_EQ(c.inCurrentScene ? "suitstand270" : "", TCharacterWorld::ShownAnimation(hero));
        EXPECT_TRUE(walks.At(0)->GetBool(XN_AnimationMove));
        EXPECT_EQ(0, walks.At(0)->GetInt(XN_AnimationNumberOfLoops));
    }
}

TEST(TRuntimeCharacterAnimations, TurningDuringAnIdleAnimationEndsItInStanding)
{
    TCharacterWorld world;
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300});
    RunOutIdleTime(world, hero);
    ASSERT_EQ("yawn", TCharacterWorld::ShownAnimation(hero));
    // A listened turn ends the yawn and shows the standing animation of the new direction.
    hero.SetInt(XN_CharacterDirection, 90, true);
    EXPECT_EQ("stand90", TCharacterWorld::ShownAnimation(hero));
    EXPECT_EQ(TRuntimeCharacterBase::eStandingAnimation, hero.GetInt(XN_CharacterAnimState));

    // An animation of the game stays while the character turns.
    TObjectList random;
    hero.GetOutfit().GetSortedLinks(XN_OutfitRandomAnimations, random);
    // A game animation started on the character.
    ASSERT_NE(nullptr, PlayAnimation(*random.At(1), false));
    // The turn neither ends nor replaces it.
    hero.SetInt(XN_CharacterDirection, 180, true);
    EXPECT_EQ("wave", TCharacterWorld::ShownAnimation(hero));
    EXPECT_TRUE(IsAnimationPlaying(hero));
}

TEST(TRuntimeCharacterAnimations, UnloadingTheOutfitShowsNothingUntilTheSceneIsEnteredAgain)
{
    TCharacterWorld world;
    TRuntimeCharacter& hero = world.MakeCharacter("Hero", {100, 300});
    ASSERT_EQ("stand270", TCharacterWorld::ShownAnimation(hero));
    // As the scene runtime does when the scene shown changes away from the character and back.
    world.Game().SetLink(XN_GameCurrentScene, world.MakeScene("Yard"), false);
    // After unloading nothing is shown and the anim state is none, but the walk state stays
    // standing.
    hero.UnloadOutfitAnimations();
    EXPECT_EQ("", TCharacterWorld::ShownAnimation(hero));
    EXPECT_EQ(TRuntimeCharacterBase::eNoAnimation, hero.GetInt(XN_CharacterAnimState));
    EXPECT_EQ(TRuntimeCharacter::eStanding, hero.GetWalkState());
    world.Game().SetLink(XN_GameCurrentScene, world.fRoom, false);
    // Preloading is followed here by the standing update, which shows stand270 again.
    hero.PreloadOutfitAnimations();
    hero.UpdateStandingAnimation();
    EXPECT_EQ("stand270", TCharacterWorld::ShownAnimation(hero));
}

} // namespace
