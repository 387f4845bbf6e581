// Tests of playing, stopping and asking after animations of scene objects and of outfits, on a
// manual clock with a character that plays outfit animations through the animation list, and of
// the action parts that start, stop and wait for them.
#include "engine/action/AnimationPlayback.h"

#include "ActionFixtures.h"
#include "ScopedLogCapture.h"
#include "ScopedTempDir.h"
#include "engine/scene/SceneFixtures.h"
#include "render/gl/FakeRenderer.h"
#include "render/picture/SpriteFixtures.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using namespace actiontest;

// Plays outfit animations on the animation list as the character's current animation, sets the
// animation state as a character does, and records the calls.
class TPlayingCharacter : public scenetest::TFakeCharacter
{
public:
    TPlayingCharacter(const TBrelloquinObject& character, std::vector<TDisplayObject*>& registry)
        : TFakeCharacter(character)
        , fRegistry(registry)
    {
        fRegistry.push_back(this);
    }
    ~TPlayingCharacter() override
    {
        fRegistry.erase(std::find(fRegistry.begin(), fRegistry.end(), this));
        fCurrentAnimation = nullptr;
    }

    TAnimationInstanceBase* PlayCharacterAnimation(const TBrelloquinObject& animation, int state,
                                                   bool reverse) override
    {
        fPlays.push_back({animation, state, reverse});
        fCurrentAnimation = TAnimationList::Get().ShowAnimation(animation, reverse, 100, false);
        SetInt(XN_CharacterAnimState, state, false);
        return fCurrentAnimation;
    }
    void EndCharacterAnimation(bool hide, bool showStanding) override
    {
        fEnds.push_back({hide, showStanding});
        SetInt(XN_CharacterAnimState, eNoAnimation, false);
        TAnimationInstanceBase* current = std::exchange(fCurrentAnimation, nullptr);
        if (hide && current)
            TAnimationList::Get().HideAnimationInstance(current, false);
    }

    struct TPlay
    {
        TBrelloquinObject animation;
        int state;
        bool reverse;
    };
    struct TEnd
    {
        bool hide;
        bool showStanding;
    };
    std::vector<TPlay> fPlays;
    std::vector<TEnd> fEnds;

private:
    std::vector<TDisplayObject*>& fRegistry;
};

// A lamp in the hall with a flickering animation, and a hero whose coat has a wave and a bow.
struct PlaybackWorld
{
    PlaybackWorld()
    {
        WriteTestPng(dir.File("frame.png"), 8, 8, true, [](int, int) { return PixelRgba{10, 20, 30, 255}; });
        lamp = world.fGame.Create(eObjects, world.fScene, XN_SceneObjects, "Lamp");
        flicker = MakeAnimation(lamp, XN_ObjectAnimations, "Flicker", 3, 1);
        heroData = world.fGame.Create(eCharacters, TBrelloquinObject(), -1, "Hero");
        coat = world.fGame.Create(eOutfits, heroData, XN_CharacterOutfits, "Coat");
        wave = MakeAnimation(coat, XN_OutfitCharacterAnimations, "Wave", 2, 0);
        bow = MakeAnimation(coat, XN_OutfitCharacterAnimations, "Bow", 2, 0);
    }

    TBrelloquinObject MakeAnimation(const TBrelloquinObject& owner, int field, const wxString& name, int count,
                                    int loops)
    {
        return MakeFrameAnimation(world.fGame, owner, field, name, count, loops, dir.File("frame.png"));
    }
    void Step()
    {
        world.fClock.Advance(100);
        TAnimationList::Get().UpdateAnimations();
    }

    TActionWorld world;
    FakeRenderer renderer;
    ScopedTempDir dir;
    TAnimationList& list = TAnimationList::Get();
    TBrelloquinObject lamp, flicker, heroData, coat, wave, bow;
};

struct PlaybackTest : ::testing::Test, PlaybackWorld
{
    TRecordingOwner lampOwner{lamp, world.fDisplays};
    TPlayingCharacter hero{heroData, world.fDisplays};
};

TEST_F(PlaybackTest, ObjectAnimationStartsOnceAndTellsItsOwner)
{
    TAnimationInstanceBase* instance = PlayAnimation(flicker, true);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance, list.FindAnimationInstance(flicker));
    ASSERT_EQ(lampOwner.fStarted.size(), 1u);
    EXPECT_EQ(lampOwner.fStarted[0], instance);
    EXPECT_EQ(PlayAnimation(flicker, false), nullptr);
    EXPECT_EQ(lampOwner.fStarted.size(), 1u);
    EXPECT_TRUE(hero.fPlays.empty());
}

TEST_F(PlaybackTest, OutfitAnimationPlaysOnItsCharacterUnlessOneAlreadyPlays)
{
    TAnimationInstanceBase* instance = PlayAnimation(wave, true);
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(hero.fPlays.size(), 1u);
    EXPECT_EQ(hero.fPlays[0].animation, wave);
    EXPECT_EQ(hero.fPlays[0].state, TRuntimeCharacterBase::eGameAnimation);
    EXPECT_TRUE(hero.fPlays[0].reverse);
    EXPECT_EQ(hero.GetCurrentAnimation(), instance);

    EXPECT_EQ(PlayAnimation(bow, false), nullptr);
    EXPECT_EQ(hero.fPlays.size(), 1u);
}

TEST_F(PlaybackTest, OutfitAnimationOfACharacterWithoutRuntimeObjectPlaysNowhere)
{
    const TBrelloquinObject stranger = world.fGame.Create(eCharacters, TBrelloquinObject(), -1, "Stranger");
    const TBrelloquinObject cloak = world.fGame.Create(eOutfits, stranger, XN_CharacterOutfits, "Cloak");
    const TBrelloquinObject nod = MakeAnimation(cloak, XN_OutfitCharacterAnimations, "Nod", 2, 0);
    EXPECT_EQ(PlayAnimation(nod, false), nullptr);
    EXPECT_EQ(list.GetAnimationCount(), 0);
    EXPECT_TRUE(hero.fPlays.empty());
}

enum EStopTarget
{
    eStopNothing,
    eStopFlicker,
    eStopWave,
    eStopBow,
};

struct StopCase
{
    const char* name;
    EStopTarget target;
    int heroState; // the hero's animation state after it started the wave
    bool flickerShown;
    int heroEnds;
};

const StopCase kStopCases[] = {
    {"object animation is hidden", eStopFlicker, 4, false, 0},
    {"outfit animation the character plays is ended", eStopWave, 4, true, 1},
    {"another outfit animation leaves the character", eStopBow, 4, true, 0},
    {"outfit animation in another state is left", eStopWave, 3, true, 0},
    {"empty handle does nothing", eStopNothing, 4, true, 0},
};

TEST(AnimationPlayback, StopCases)
{
    for (const StopCase& c : kStopCases) {
        SCOPED_TRACE(c.name);
        PlaybackWorld w;
        TRecordingOwner lampOwner(w.lamp, w.world.fDisplays);
        TPlayingCharacter hero(w.heroData, w.world.fDisplays);
        ASSERT_NE(PlayAnimation(w.flicker, false), nullptr);
        ASSERT_NE(PlayAnimation(w.wave, false), nullptr);
        hero.SetInt(XN_CharacterAnimState, c.heroState, false);

        const TBrelloquinObject targets[] = {TBrelloquinObject(), w.flicker, w.wave, w.bow};
        StopAnimation(targets[c.target]);

        EXPECT_EQ(w.list.IsAnimationActive(w.flicker), c.flickerShown);
        ASSERT_EQ(static_cast<int>(hero.fEnds.size()), c.heroEnds);
        if (c.heroEnds == 1) {
            EXPECT_TRUE(hero.fEnds[0].hide);
            EXPECT_TRUE(hero.fEnds[0].showStanding);
        }
        if (!c.flickerShown) {
            EXPECT_EQ(lampOwner.fRemoved.size(), 1u);
        }
    }
}

TEST_F(PlaybackTest, WhatCountsAsPlaying)
{
    PlayAnimation(flicker, false);
    const TBrelloquinObject dark = MakeAnimation(lamp, XN_ObjectAnimations, "Dark", 2, 0);
    struct
    {
        const char* name;
        TBrelloquinObject object;
        int heroState;
        bool playing;
    } const cases[] = {
        {"empty handle", TBrelloquinObject(), 4, false},
        {"shown animation", flicker, 0, true},
        {"animation not shown", dark, 4, false},
        {"character playing an animation of the game", heroData, 4, true},
        {"character playing an idle animation", heroData, 5, false},
        {"scene object", lamp, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hero.SetInt(XN_CharacterAnimState, c.heroState, false);
        EXPECT_EQ(IsAnimationPlaying(c.object), c.playing);
    }
}

TEST_F(PlaybackTest, StartingPartWaitsUntilTheAnimationEnds)
{
    const TBrelloquinObject marks = world.MakeValue("Marks", 0);
    const TBrelloquinObject action = world.MakeAction("Flicker once");
    world.AddPart(action, 19, flicker, 0, 0, {}, 1);
    world.AddPart(action, 70, marks, 1, 1);
    world.AddPart(action, 30, {}, 60000);
    TActiveAction* running = TActionList::Get().StartAction(action);
    ASSERT_NE(running, nullptr);

    TActionList::Get().RunAllActions();
    ASSERT_TRUE(list.IsAnimationActive(flicker));
    EXPECT_TRUE(running->GetBool(XN_ActionActionPartStarted));
    for (int frame = 0; frame < 10 && list.IsAnimationActive(flicker); ++frame) {
        EXPECT_EQ(marks.GetInt(XN_ValueInt), 0);
        Step();
        TActionList::Get().RunAllActions();
    }
    EXPECT_FALSE(list.IsAnimationActive(flicker));
    EXPECT_EQ(marks.GetInt(XN_ValueInt), 1);
    EXPECT_FALSE(running->GetBool(XN_ActionActionPartStarted));
    EXPECT_EQ(lampOwner.fStarted.size(), 1u);
}

TEST_F(PlaybackTest, WaitingPartHoldsWhileTheCharacterPlays)
{
    const TBrelloquinObject marks = world.MakeValue("Marks", 0);
    const TBrelloquinObject action = world.MakeAction("Wave and wait");
    world.AddPart(action, 19, wave, 0, 0);
    world.AddPart(action, 22, heroData);
    world.AddPart(action, 70, marks, 1, 1);
    world.AddPart(action, 30, {}, 60000);
    TActionList::Get().StartAction(action);

    TActionList::Get().RunAllActions();
    ASSERT_EQ(hero.fPlays.size(), 1u);
    EXPECT_EQ(marks.GetInt(XN_ValueInt), 0);
    hero.EndCharacterAnimation(true, true);
    TActionList::Get().RunAllActions();
    EXPECT_EQ(marks.GetInt(XN_ValueInt), 1);
    EXPECT_EQ(hero.fPlays.size(), 1u);
}

TEST_F(PlaybackTest, StartingPartNamingACharacterOnlyWaitsForItsAnimation)
{
    ScopedLogCapture log;
    const TBrelloquinObject marks = world.MakeValue("Marks", 0);
    const TBrelloquinObject action = world.MakeAction("Wait for the wave");
    world.AddPart(action, 19, heroData, 0, 0, {}, 1);
    world.AddPart(action, 70, marks, 1, 1);
    PlayAnimation(wave, false);
    TActionList::Get().StartAction(action);

    TActionList::Get().RunAllActions();
    EXPECT_EQ(marks.GetInt(XN_ValueInt), 0) << "waits while the hero plays an animation of the game";
    EXPECT_EQ(list.GetAnimationCount(), 1);
    EXPECT_EQ(hero.fPlays.size(), 1u);
    hero.EndCharacterAnimation(true, true);
    TActionList::Get().RunAllActions();
    EXPECT_EQ(marks.GetInt(XN_ValueInt), 1);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(PlaybackTest, SkippedPartsStopButStartNothing)
{
    PlayAnimation(wave, false);
    PlayAnimation(flicker, false);
    const TBrelloquinObject action = world.MakeAction("Skipped");
    world.AddPart(action, 19, bow, 0, 0, {}, 1);
    world.AddPart(action, 22, flicker);
    world.AddPart(action, 19, heroData, 1);
    world.AddPart(action, 19, flicker, 1);
    TActiveAction* running = TActionList::Get().StartAction(action);
    ASSERT_NE(running, nullptr);
    running->Run(true, nullptr);

    EXPECT_EQ(hero.fPlays.size(), 1u);
    ASSERT_EQ(hero.fEnds.size(), 1u);
    EXPECT_TRUE(hero.fEnds[0].showStanding);
    EXPECT_FALSE(list.IsAnimationActive(flicker));
    EXPECT_TRUE(running->IsStopped());
}

} // namespace
