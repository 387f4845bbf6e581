// Tests of the engine's command reset and of the engine as the host of the scene's run-time objects.
#include "engine/shell/TPlayerEngine.h"

#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/TBrelloquinGame.h"
#include "engine/scene/TDisplayObject.h"
#include "render/gl/FakeRenderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test gets a new TPlayerEngine and works on that engine's game database and game object. The
// FakeRenderer is declared before the engine, so it is built before the engine and destroyed after
// it.
class ResetCommandTest : public ::testing::Test
{
protected:
    ResetCommandTest()
        : fEngine(std::make_unique<TPlayerEngine>())
    {
        fGame = fEngine->GetGameDatabase();
        fGame->GetGameObject(fGameObject);
    }
    // The engine is destroyed first, while the database it hands out still exists. The fixture
    // then deletes that database itself. A test that rebuilds the engine must leave fGame pointing
    // at the current engine's database, so this destructor deletes the right one.
    ~ResetCommandTest() override
    {
        fEngine.reset();
        delete fGame;
    }

    // Creates a row in table tableId, linked under the parent's field fieldId, and returns the new
    // object.
    TBrelloquinObject Create(int tableId, const TBrelloquinObject& parent, int fieldId)
    {
        TBrelloquinObject object;
        fGame->CreateObject(object, tableId, parent, fieldId);
        return object;
    }

    FakeRenderer fRenderer;
    std::unique_ptr<TPlayerEngine> fEngine;
    TBrelloquinGame* fGame = nullptr;
    TBrelloquinObject fGameObject;
};

TEST_F(ResetCommandTest, TheEngineHostsTheScenesObjectsWhileItLives)
{
    EXPECT_EQ(fEngine.get(), TSceneHost::Get());
    EXPECT_EQ(fEngine->GetCommandState(), TSceneHost::FindCommandState());
    EXPECT_EQ(nullptr, TSceneHost::FindCurrentCharacter());
    TBrelloquinObject game;
    TSceneHost::GetGameObject(game);
    EXPECT_EQ(fGameObject, game);
    // The old database is kept aside here. A new engine is built so that the destructor has one to
    // reset. Then the old database is deleted, and fGame takes the new engine's database for the
    // destructor to delete.
    TBrelloquinGame* database = fGame;
    fEngine.reset();
    EXPECT_EQ(nullptr, TSceneHost::Get());
    fEngine = std::make_unique<TPlayerEngine>();
    delete database;
    fGame = fEngine->GetGameDatabase();
}

TEST_F(ResetCommandTest, StartsAFreshCommandWithNothingSavedPickedOrHovered)
{
    // Builds the smallest game the command state needs: a current scene holding the door, an
    // interface with two buttons ("look" and "use"), and the item "key". "use" starts as the
    // active command.
    const TBrelloquinObject scene = Create(eScenes, fGameObject, XN_GameSceneLinks);
    const TBrelloquinObject interface = Create(eInterfaces, fGameObject, XN_GameInterfaces);
    const TBrelloquinObject look = Create(eButtons, interface, XN_InterfaceButtons);
    const TBrelloquinObject use = Create(eButtons, interface, XN_InterfaceButtons);
    const TBrelloquinObject key = Create(eObjects, fGameObject, XN_GameItems);
    TDisplayObject door(Create(eObjects, scene, XN_SceneObjects));
    fGameObject.SetLink(XN_GameCurrentScene, scene, false);
    fGameObject.SetLink(XN_GameActiveCommand, use, false);

    TCommandState& state = *fEngine->GetCommandState();
    // These steps leave the state used in every way the reset must undo. An item is picked, the
    // door is under the mouse and saved, and a right-click is pending. The ASSERT below proves
    // that SaveObject wrote the door into the game's saved-object link, so the reset has something
    // to clear there.
    state.ResetEvent();
    state.SetItem(key, true);
    state.SetObjectUnderMouse(&door);
    state.SaveObject();
    state.SendEvent(eEventRightClick);
    ASSERT_EQ(door, fGameObject.GetLink(XN_GameSavedObject));
    // The active command changes only after the event was sent. The reset's event therefore
    // carries "look", which shows that it reads the current command.
    fGameObject.SetLink(XN_GameActiveCommand, look, false);

    fEngine->ResetCommand();
    EXPECT_EQ(eEventNone, state.GetEvent().fKind);
    EXPECT_EQ(look, state.GetEvent().fCommand);
    EXPECT_TRUE(state.GetEvent().fItem.IsEmpty());
    EXPECT_FALSE(state.GetEvent().fItemPicked);
    EXPECT_EQ(nullptr, state.GetCurrentObjectPointer());
    EXPECT_EQ(nullptr, state.GetSavedObjectPointer());
    EXPECT_TRUE(fGameObject.GetLink(XN_GameSavedObject).IsEmpty());
}

} // namespace
