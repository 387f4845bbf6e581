// Tests of what every runtime character shares: hit tests, name, actions, the opposite direction,
// the walking sound's pan and the factory through which the engine makes characters.
#include "SceneFixtures.h"

#include "engine/scene/EventTypes.h"
#include "engine/scene/THitFilter.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace scenetest;

namespace {

TEST(TRuntimeCharacterBase, IsHitInsideItsActiveFrame)
{
    TSceneWorld world;
    auto hero = world.MakeCharacter("Hero", {100, 100});
    hero->fFrame = wxRect(90, 60, 20, 40);
    EXPECT_TRUE(hero->HitTest({95, 70}));
    EXPECT_FALSE(hero->HitTest({95, 101}));
    hero->SetActiveFlag(false);
    EXPECT_FALSE(hero->HitTest({95, 70}));
}

TEST(TRuntimeCharacterBase, NamesDrawOrderAndActionsComeFromTheCharacter)
{
    TSceneWorld world;
    auto hero = world.MakeCharacter("Hero", {30, 240});
    wxString name;
    hero->GetName(name);
    EXPECT_EQ("Hero", name);
    EXPECT_EQ(240, hero->GetDrawOrder());

    world.AddAction(*hero, XN_CharacterActions, "talk", eExecutionTypeActionCommand, world.fUse);
    world.AddAction(*hero, XN_CharacterActions, "push", eExecutionTypeActionCommand, world.fUse);
    TObjectList actions;
    hero->GetActions(actions);
    ASSERT_EQ(2u, actions.Size());
    EXPECT_EQ("talk", actions.At(0)->GetName());
    EXPECT_EQ("push", actions.At(1)->GetName());
}

TEST(TRuntimeCharacterBase, TakesTheFirstAnimationItIsTold)
{
    TSceneWorld world;
    auto hero = world.MakeCharacter("Hero", {30, 240});
    TFakeAnimationInstance walk, wave;
    hero->OnAnimationStarted(&walk);
    hero->OnAnimationStarted(&wave);
    EXPECT_EQ(&walk, hero->GetCurrentAnimation());
    EXPECT_TRUE(hero->GetOtherAnimations().empty());
    hero->SetCurrent(nullptr);
}

TEST(TRuntimeCharacterBase, OppositeDirections)
{
    const int kCases[][2] = {{0, 180}, {90, 270}, {179, 359}, {180, 0}, {270, 90}, {360, 180}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(c[1], TRuntimeCharacterBase::OppositeDirection(c[0]));
    }
}

// The pan a walking sound starts with and the one the frame places it at later come from here, so
// a walking character's sound does not jump when the frame first places it.
TEST(TRuntimeCharacterBase, WalkingSoundPanFollowsThePlaceInTheView)
{
    struct PanCase
    {
        int64_t offset, width;
        int pan;
    };
    const PanCase kCases[] = {
        {0, 640, -100},
        {320, 640, 0},
        {640, 640, 100},
        {700, 640, 100},
        {-50, 640, -100},
        {1, 640, -99},
        {639, 640, 99},
        // Computed in float and truncated towards zero: 192 / 640 * 200 lies just above 60.
        {192, 640, -39},
        {160, 0, 0},
        {160, -640, 0},
        {INT64_MAX, INT64_MAX, 100},
        {INT64_MIN, 640, -100},
        {int64_t{INT32_MAX} - int64_t{INT32_MIN}, 640, 100},
    };
    for (const PanCase& c : kCases) {
        SCOPED_TRACE(c.offset);
        SCOPED_TRACE(c.width);
        EXPECT_EQ(c.pan, TRuntimeCharacterBase::WalkingSoundPan(c.offset, c.width));
    }
}

TEST(TRuntimeCharacterBase, TheEngineMakesCharactersThroughTheInstalledFactory)
{
    TSceneWorld world;
    const TBrelloquinObject data = world.fGame.Create(eCharacters, world.Game(), XN_GameCharacterLinks, "Hero");
    EXPECT_EQ(nullptr, TRuntimeCharacterBase::Create(data, world.fScene));

    TBrelloquinObject madeIn;
    TRuntimeCharacterBase::InstallFactory([&](const TBrelloquinObject& character, const TBrelloquinObject& scene) {
        madeIn = scene;
        return std::make_unique<TFakeCharacter>(character);
    });
    const auto hero = TRuntimeCharacterBase::Create(data, world.fScene);
    TRuntimeCharacterBase::InstallFactory(nullptr);
    ASSERT_NE(nullptr, hero);
    EXPECT_EQ(data, *hero);
    EXPECT_EQ(world.fScene, madeIn);
    EXPECT_EQ(nullptr, TRuntimeCharacterBase::Create(data, world.fScene));
}

} // namespace
