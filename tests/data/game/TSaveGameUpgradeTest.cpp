/*
 * Tests TSaveGameUpgrade::Run, which takes a game database and a savegame version number and
 * rewrites fields of the saved state to match the current layout. Each test builds a fresh
 * TSavedState, runs the upgrade with one version, and checks which values stayed, which were reset
 * to defaults and which were copied into newer fields. Running the same state twice with versions
 * in a given order shows that a later run still applies the older version's steps.
 */
#include "data/game/TSaveGameUpgrade.h"

#include "data/game/GameTestDatabase.h"

#include <gtest/gtest.h>

using namespace gametest;

namespace {

// A game with one character and a current scene. Every field the upgrade can touch holds a value
// unlike the defaults the tests expect (100, 0, true), so each check shows whether Run changed
// that field.
struct TSavedState
{
    TGameTestDatabase db;
    TBrelloquinObject hero, scene;

    TSavedState()
    {
        hero = db.Create(eCharacters, db.Game(), XN_GameCharacterLinks, "hero");
        scene = db.Create(eScenes, db.Game(), XN_GameSceneLinks, "hall");
        // The scene must be current: the version-80 test expects the game-wide brightness 60 to
        // land on this scene's brightness.
        db.Game().SetLink(XN_GameCurrentScene, scene, false);
        // Alpha 40, destination 30 and time 500 are the values the version-80 test expects to find
        // in the matching visibility fields.
        hero.SetInt(XN_CharacterAlpha, 40, false);
        hero.SetInt(XN_CharacterDestAlpha, 30, false);
        hero.SetInt(XN_CharacterTimeToDestAlpha, 500, false);
        // Visibility 77 differs from alpha 40, so finding 77 after a run proves alpha was not
        // copied over it.
        hero.SetInt(XN_CharacterVisibility, 77, false);
        db.Game().SetInt(XN_GameSceneBrightness, 60, false);
        scene.SetInt(XN_SceneBrightness, 90, false);
        db.Game().SetBool(XN_GameScrollCenterCharacter, false, false);
        db.Game().SetInt(XN_GameTextOutput, 2, false);
    }
};

} // namespace

// At version 121, Run returns true and every fixture value is unchanged.
TEST(TSaveGameUpgrade, CurrentSavegameIsLeftAlone)
{
    TSavedState state;
    EXPECT_TRUE(TSaveGameUpgrade::Run(state.db, 121));
    EXPECT_EQ(40, state.hero.GetInt(XN_CharacterAlpha));
    EXPECT_EQ(77, state.hero.GetInt(XN_CharacterVisibility));
    EXPECT_EQ(90, state.scene.GetInt(XN_SceneBrightness));
    EXPECT_FALSE(state.db.Game().GetBool(XN_GameScrollCenterCharacter));
    EXPECT_EQ(2, state.db.Game().GetInt(XN_GameTextOutput));
}

// At version 46, the alpha fields reset to 100, 100 and 0 and the game brightness to 100.
// Visibility and scene brightness then read 100, not 40 and 60, so the defaults are applied before
// the values are copied into their newer fields.
TEST(TSaveGameUpgrade, VeryOldSavegameGetsItsDefaultsAndTheirVisibleForm)
{
    TSavedState state;
    EXPECT_TRUE(TSaveGameUpgrade::Run(state.db, 46));
    EXPECT_EQ(100, state.hero.GetInt(XN_CharacterAlpha));
    EXPECT_EQ(100, state.hero.GetInt(XN_CharacterDestAlpha));
    EXPECT_EQ(0, state.hero.GetInt(XN_CharacterTimeToDestAlpha));
    EXPECT_EQ(100, state.db.Game().GetInt(XN_GameSceneBrightness));
    EXPECT_TRUE(state.db.Game().GetBool(XN_GameScrollCenterCharacter));
    EXPECT_EQ(0, state.db.Game().GetInt(XN_GameTextOutput));
    EXPECT_EQ(100, state.hero.GetInt(XN_CharacterVisibility));
    EXPECT_EQ(100, state.scene.GetInt(XN_SceneBrightness));
}

// At version 80, alpha 40, destination 30 and time 500 move to the visibility fields, and game
// brightness 60 moves to the current scene. Text output keeps its 2.
TEST(TSaveGameUpgrade, OlderRuntimeValuesMoveToTheirNewFields)
{
    TSavedState state;
    EXPECT_TRUE(TSaveGameUpgrade::Run(state.db, 80));
    EXPECT_EQ(40, state.hero.GetInt(XN_CharacterVisibility)) << "visibility from alpha";
    EXPECT_EQ(30, state.hero.GetInt(XN_CharacterDestVisibility));
    EXPECT_EQ(500, state.hero.GetInt(XN_CharacterTimeToDestVisibility));
    EXPECT_EQ(60, state.scene.GetInt(XN_SceneBrightness)) << "the current scene's brightness";
    EXPECT_EQ(2, state.db.Game().GetInt(XN_GameTextOutput));
}

TEST(TSaveGameUpgrade, InventoryMovesFromTheInterfaceToTheCharacter)
{
    TSavedState state;
    TBrelloquinObject inventory = state.db.Create(eInterfaces, state.db.Game(), XN_GameInterfaces, "inventory");
    TBrelloquinObject key = state.db.Create(eObjects, state.db.Game(), XN_GameItems, "key");
    TBrelloquinObject coin = state.db.Create(eObjects, state.db.Game(), XN_GameItems, "coin");
    inventory.SetLink(XN_InterfaceItems, key, false);
    inventory.SetLink(XN_InterfaceItems, coin, false);
    state.hero.SetLink(XN_CharacterInterfaceWithItems, inventory, false);

    // Version 121 leaves the inventory on the interface, so the character's item list stays empty.
    TSaveGameUpgrade::Run(state.db, 121);
    EXPECT_EQ(0, state.hero.GetListLength(XN_CharacterItems));
    // At version 105, the interface's item links move to the character in their order (key, coin).
    // Visibility stays 77, so the alpha copy is limited to versions below 105.
    TSaveGameUpgrade::Run(state.db, 105);
    TObjectList items;
    state.hero.GetLinks(XN_CharacterItems, false, items);
    ASSERT_EQ(2u, items.Size());
    EXPECT_EQ(key, *items.At(0));
    EXPECT_EQ(coin, *items.At(1));
    EXPECT_EQ(77, state.hero.GetInt(XN_CharacterVisibility)) << "a version-105 savegame has visibility already";
}

// A running-animation record of an animation whose XN_AnimationReplay is 1 keeps its frame count 9
// at version 42. At version 41 it is switched to the opposite direction and its frame count is
// reset to 0.
TEST(TSaveGameUpgrade, RunningAnimationsOfVeryOldSavegamesPlayAsTheirAnimation)
{
    TSavedState state;
    TBrelloquinObject outfit = state.db.Create(eOutfits, state.hero, XN_CharacterOutfits, "outfit");
    TBrelloquinObject backwards = state.db.Create(eAnimations, outfit, XN_OutfitWalkAnimations, "backwards");
    backwards.SetInt(XN_AnimationReplay, 1, false);
    TBrelloquinObject record;
    // Creates a savegame record in the active-animations table that refers to the animation
    // "backwards".
    state.db.CreateSaveGameObject(record, eActiveAnimations, backwards);
    record.SetInt(XN_FrameCount, 9, false);

    TSaveGameUpgrade::Run(state.db, 42);
    EXPECT_EQ(9, record.GetInt(XN_FrameCount));
    TSaveGameUpgrade::Run(state.db, 41);
    EXPECT_TRUE(record.GetBool(XN_PlayOppositeDirection));
    EXPECT_EQ(0, record.GetInt(XN_FrameCount));
}
