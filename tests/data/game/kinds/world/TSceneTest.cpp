// Tests of the scene kind: the sound files a scene uses and the console listing.
#include "data/game/kinds/KindsTestDatabase.h"

#include <gtest/gtest.h>

using namespace kindsdb;

namespace {

// Adds an action to owner's actions field with one part per (command, path).
void AddAction(TKindsDatabase& db, const TBrelloquinObject& owner, int fieldId,
               std::initializer_list<std::pair<int, const char*>> parts)
{
    // Each call adds a new action to owner's fieldId list; each (command, path) pair becomes one
    // child part in the order given.
    const TBrelloquinObject action = db.NewChild(owner, eActions, fieldId);
    for (const auto& [command, path] : parts) {
        const TBrelloquinObject part = db.NewChild(action, eActionParts, XN_ActionActionParts);
        part.SetInt(XN_ActionPartCommand, command, false);
        part.SetPath(XN_ActionPartPath, wxFileName(path), false);
    }
}

// Only the file names are kept, so that expected lists need no folders.
std::vector<wxString> Names(const TPathList& paths)
{
    std::vector<wxString> names;
    for (const wxFileName& path : paths)
        names.push_back(path.GetFullName());
    return names;
}

} // namespace

TEST(TScene, CollectsTheSoundsOfActionsAndObjectsThenTheMusic)
{
    TKindsDatabase db;
    const TScene scene(db.New(eScenes));
    scene.SetPath(XN_SceneBackgroundMusic, wxFileName("music.ogg"), false);
    // Only parts with commands 24, 11, 72 and 88 give a file here. Command 1 does not, nor 59 with
    // an empty path, while 59 with bell.wav does.
    AddAction(db, scene, XN_SceneActions, {{24, "door.wav"}, {11, "step.wav"}, {1, "notasound.wav"}, {59, ""}});
    AddAction(db, scene, XN_SceneActions, {{72, "door.wav"}, {88, "wind.ogg"}});
    const TBrelloquinObject object = db.NewChild(scene, eObjects, XN_SceneObjects);
    AddAction(db, object, XN_ObjectActions, {{59, "bell.wav"}, {25, "click.wav"}});

    // The stale entry is gone from the result, so the list is emptied before collecting. The
    // scene's actions come first, then its objects' actions, then the music last. door.wav appears
    // twice, so repeats are not removed.
    TPathList files{wxFileName("stale.wav")};
    scene.CollectSoundFiles(files);
    EXPECT_EQ((std::vector<wxString>{"door.wav", "step.wav", "door.wav", "wind.ogg", "bell.wav", "music.ogg"}),
              Names(files));

    scene.SetPath(XN_SceneBackgroundMusic, wxFileName(), false);
    // A new scene with no actions and no music gives an empty list, and so does an empty TScene.
    TScene(db.New(eScenes)).CollectSoundFiles(files);
    EXPECT_TRUE(files.empty());
    TScene().CollectSoundFiles(files);
    EXPECT_TRUE(files.empty());
}

TEST(TScene, ListsAllScenesByName)
{
    TKindsDatabase db;
    wxArrayString lines;
    // An empty database gives only this line, with no "All Scenes:" heading.
    TScene::ListAll(lines, db);
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("This Game Has No Scenes", lines[0]);

    const TBrelloquinObject menu = db.New(eScenes);
    menu.SetName("Menu");
    menu.SetBool(XN_SceneIsMenu, true, false);
    menu.SetBool(XN_SceneContinueMusic, true, false);
    menu.SetInt(XN_SceneBrightness, 100, false);
    const TBrelloquinObject beach = db.New(eScenes);
    beach.SetName("Beach");
    beach.SetInt(XN_SceneBrightness, 50, false);
    beach.SetInt(XN_SceneMusicVolume, 80, false);
    beach.SetInt(XN_SceneMusicBalance, -20, false);
    const wxFileName music("/games/music/sea.ogg");
    beach.SetPath(XN_SceneBackgroundMusic, music, false);

    lines.clear();
    TScene::ListAll(lines, db);
    // Beach is listed before Menu although Menu was made first. A menu scene shows "Menu" in place
    // of "Playable Scene", and when music continues, that phrase takes the path's place. Menu's
    // volume and balance were never set, and they read 100 and 0. The %% becomes a single %
    // through Format.
    const wxString expected[] = {
        "All Scenes:",
        wxString::Format("Scene: \"Beach\" (Id: %d), Playable Scene, Brightness: 50%%", beach.GetId().fObjectId),
        "Background Music: " + music.GetFullPath() + ", Volume: 80, Balance: -20",
        "",
        wxString::Format("Scene: \"Menu\" (Id: %d), Menu, Brightness: 100%%", menu.GetId().fObjectId),
        "Background Music: Continue From Last Scene, Volume: 100, Balance: 0",
        "",
    };
    ASSERT_EQ(std::size(expected), lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(expected[i], lines[i]);
}
