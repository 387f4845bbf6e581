// Tests of action areas at run time: containment with holes, which characters an area concerns,
// the warning of a broken border and the map of every scene's areas.
#include "SceneFixtures.h"

#include "ScopedLogCapture.h"

#include "engine/scene/TActionAreaRuntime.h"

#include <gtest/gtest.h>

using namespace scenetest;

namespace {

// D sits between the outer square and the inner square in kSquareWithHole; the first test shows
// the inner square acting as a hole.
const wxPoint D(-10000, -10000);

// An area of the scene with the border and one entry per character given (empty: any character).
TBrelloquinObject MakeArea(TSceneWorld& world, const TBrelloquinObject& scene, const wxString& name,
                           const TPointList& border, const std::vector<TBrelloquinObject>& characters)
{
    const TBrelloquinObject area = world.fGame.Create(eActionAreas, scene, XN_SceneActionAreas, name);
    area.SetPoints(XN_ActionAreaPolygon, border, false);
    for (const TBrelloquinObject& character : characters) {
        const TBrelloquinObject entry = world.fGame.Create(eAreaActions, area, XN_ActionAreaActions);
        entry.SetLink(XN_AreaActionCharacter, character, false);
    }
    return area;
}

const TPointList kSquareWithHole = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, D, {40, 40}, {60, 40}, {60, 60}, {40, 60}};

TEST(TActionAreaRuntime, APointInAHoleIsOutside)
{
    TSceneWorld world;
    const TActionAreaRuntime area(MakeArea(world, world.fScene, "rug", kSquareWithHole, {TBrelloquinObject()}));
    // The bounds cover only the outer square: corners 0 to 100 inclusive give a width and height
    // of 101, and D does not stretch them.
    EXPECT_EQ(wxRect(0, 0, 101, 101), area.GetBounds());
    // (20, 20) is inside the outer square, (50, 50) is inside the hole and (150, 50) is outside
    // everything.
    EXPECT_TRUE(area.Contains({20, 20}));
    EXPECT_FALSE(area.Contains({50, 50}));
    EXPECT_FALSE(area.Contains({150, 50}));
}

TEST(TActionAreaRuntime, EntriesDecideWhichCharactersAreConcerned)
{
    TSceneWorld world;
    auto hero = world.MakeCharacter("Hero", {10, 10});
    auto sister = world.MakeCharacter("Sister", {10, 10}, false);
    struct AppliesCase
    {
        const char* name;
        std::vector<TBrelloquinObject> characters;
        bool applies;
    };
    // One matching entry is enough for an area to concern the hero, even beside an entry for
    // another character.
    const AppliesCase kCases[] = {
        {"for another character", {*sister}, false},
        {"for the character", {*hero}, true},
        {"for another and the character", {*sister, *hero}, true},
        {"empty entry", {TBrelloquinObject()}, true},
        {"any character", {TBrelloquinObject(1)}, true},
        {"no entry", {}, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const TActionAreaRuntime area(MakeArea(world, world.fScene, c.name, kSquareWithHole, c.characters));
        EXPECT_EQ(c.applies, area.AppliesTo(*hero));
    }
}

// The hero stands in the cellar while the game's current scene is still the test's own scene.
TEST(TActionAreaRuntime, OutsideTheSceneShownOnlyAreasThatRunAlwaysApply)
{
    TSceneWorld world;
    const TBrelloquinObject cellar = world.fGame.Create(eScenes, world.Game(), XN_GameSceneLinks, "Cellar");
    auto hero = world.MakeCharacter("Hero", {10, 10});
    hero->SetLink(XN_CharacterScene, cellar, false);

    const TBrelloquinObject plain = MakeArea(world, cellar, "plain", kSquareWithHole, {TBrelloquinObject()});
    const TBrelloquinObject always = MakeArea(world, cellar, "always", kSquareWithHole, {*hero, TBrelloquinObject()});
    TObjectList entries;
    always.GetLinks(XN_ActionAreaActions, false, entries);
    // Back() is the entry made last, the one with no character; only it is marked to run always,
    // which is enough for the whole area.
    entries.Back()->SetBool(XN_AreaActionExecuteAlways, true, false);

    EXPECT_FALSE(TActionAreaRuntime(plain).AppliesTo(*hero));
    const TActionAreaRuntime runsAlways(always);
    EXPECT_TRUE(runsAlways.IsExecutedAlways());
    EXPECT_TRUE(runsAlways.AppliesTo(*hero));
    world.Game().SetLink(XN_GameCurrentScene, cellar, false);
    // Once the cellar is the current scene, the area with no execute-always entry concerns the
    // hero too.
    EXPECT_TRUE(TActionAreaRuntime(plain).AppliesTo(*hero));
}

// A border of only two points is reported as a warning naming the area and its id, and the area
// then contains no point.
TEST(TActionAreaRuntime, BrokenBordersAreLoggedWithNameAndId)
{
    TSceneWorld world;
    const TBrelloquinObject broken = MakeArea(world, world.fScene, "Puddle", {{0, 0}, {10, 10}}, {});
    ScopedLogCapture log;
    const TActionAreaRuntime area(broken);
    EXPECT_TRUE(log.Contains(
        wxString::Format("Illegal polygon border for action area 'Puddle' (id: %d)", broken.GetId().fObjectId),
        wxLOG_Warning));
    EXPECT_FALSE(area.Contains({5, 5}));

    // An area with no border points at all contains nothing either.
    const TActionAreaRuntime empty(MakeArea(world, world.fScene, "Nothing", {}, {}));
    EXPECT_FALSE(empty.Contains({0, 0}));
}

TEST(TActionAreaRuntime, TheMapHoldsEveryScenesAreasInOrder)
{
    TSceneWorld world;
    const TBrelloquinObject cellar = world.fGame.Create(eScenes, world.Game(), XN_GameSceneLinks, "Cellar");
    const TBrelloquinObject attic = world.fGame.Create(eScenes, world.Game(), XN_GameSceneLinks, "Attic");
    MakeArea(world, world.fScene, "door mat", kSquareWithHole, {});
    MakeArea(world, cellar, "stairs", kSquareWithHole, {});
    MakeArea(world, cellar, "barrel", kSquareWithHole, {});

    // A second game start must not double the areas.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        BuildActionAreas(world.fGame);
        const TActionAreaList* hall = FindSceneActionAreas(world.fScene);
        ASSERT_NE(nullptr, hall);
        ASSERT_EQ(1u, hall->size());
        EXPECT_EQ("door mat", hall->front()->GetName());
        const TActionAreaList* below = FindSceneActionAreas(cellar);
        ASSERT_NE(nullptr, below);
        ASSERT_EQ(2u, below->size());
        EXPECT_EQ("stairs", (*below)[0]->GetName());
        EXPECT_EQ("barrel", (*below)[1]->GetName());
        // A scene without areas yields null rather than an empty list, and so does an empty
        // object.
        EXPECT_EQ(nullptr, FindSceneActionAreas(attic));
        EXPECT_EQ(nullptr, FindSceneActionAreas(TBrelloquinObject()));
    }
    // After DeleteActionAreas, no scene's areas are found any more.
    DeleteActionAreas();
    EXPECT_EQ(nullptr, FindSceneActionAreas(cellar));
}

} // namespace
