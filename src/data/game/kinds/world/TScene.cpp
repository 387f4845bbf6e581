// TScene: schema of the Scenes table, the defaults of new and read scenes, the shown name, the
// sound files of a scene and the console listing.
#include "data/game/kinds/world/TScene.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"
#include "data/model/TObjectList.h"

#include <algorithm>

namespace {

// The one table class of the Scenes table, shared through GetTableClass and filled by
// RegisterFields.
TTableClass gTableClass(XN_Scene, eScenes, kStoreBoth, 1, -1, 43, -1);

constexpr TFieldRow kFields[] = {
    {XN_SceneSprite, ftSprite, kAnyTable, 18},
    {XN_SceneName, ftLink, kAnyTable, 28},
    {XN_SceneBackgroundMusic, ftPath, kAnyTable, 1, -1, kStoreBoth, 43, -1},
    {XN_SceneContinueMusic, ftBool, kAnyTable, 29},
    {XN_CDTrack, ftInt, kAnyTable, 1},
    {XN_SceneMusicVolume, ftInt, kAnyTable, 23, -1, kStoreBoth, 100, -1},
    {XN_SceneMusicBalance, ftInt, kAnyTable, 23, -1, kStoreBoth, 100, -1},
    {XN_SceneObjects, ftLinkList, eObjects, 1},
    {XN_SceneScrollOnEdges, ftBool, kAnyTable, 17, -1, kStoreBoth, 100, -1},
    {XN_SceneIsMenu, ftBool, kAnyTable, 23},
    {XN_SceneCursor, ftLink, kAnyTable, 23},
    {XN_SceneSavegameAreas, ftRectList, kAnyTable, 23},
    {XN_SceneSavegameScrollStep, ftInt, kAnyTable, 23},
    {XN_SceneValues, ftLinkList, eValues, 24},
    {XN_SceneConditions, ftLinkList, eConditions, 24},
    {XN_SceneActions, ftLinkList, eActions, 24},
    {XN_SceneSavegameFont, ftLink, eFonts, 25},
    {XN_SceneParticleSystem, ftLink, eParticleContainers, 41},
    {XN_SceneLightMap, ftPath, kAnyTable, 46, -1, kStoreBoth, 46, -1},
    {XN_SceneScrollableArea, ftRect, kAnyTable, 54, -1, kStoreBoth, 54, -1},
    {XN_SceneBrightness, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 100, -1},
    {XN_SceneWaySystems, ftLinkList, eWaySystems, 99},
    {XN_SceneCurrentWaySystem, ftLink, eWaySystems, 99, -1, kStoreBoth, 99, -1},
    {XN_SceneActionAreas, ftLinkList, eActionAreas, 120},
};

// Action-part commands whose path names a sound or music file to play.
constexpr int kSoundCommands[] = {11, 24, 59, 72, 88};

bool IsSet(const wxFileName& path)
{
    // A path counts as set only when its full path is non-empty. A default wxFileName is therefore
    // unset.
    return !path.GetFullPath().empty();
}

// Appends the set sound paths of the parts of every action listed in fieldId of owner.
void CollectActionSounds(const TBrelloquinObject& owner, int fieldId, TPathList& files)
{
    // Walks each action linked in fieldId, then each part of that action, in link order.
    TObjectList actions;
    owner.GetLinks(fieldId, false, actions);
    for (const auto& action : actions) {
        TObjectList parts;
        action->GetLinks(XN_ActionActionParts, false, parts);
        for (const auto& part : parts) {
            const int command = part->GetInt(XN_ActionPartCommand);
            // A linear search of the five command numbers. Parts with any other command are
            // skipped even when their path is set.
            if (std::find(std::begin(kSoundCommands), std::end(kSoundCommands), command) == std::end(kSoundCommands))
                continue;
            const wxFileName& path = part->GetPath(XN_ActionPartPath);
            // Only set paths are appended. No check for duplicates is made, so a file used by two
            // parts appears twice.
            if (IsSet(path))
                files.push_back(path);
        }
    }
}

} // namespace

TTableClass* TScene::GetTableClass()
{
    return &gTableClass;
}

void TScene::RegisterFields(int versionLow, int versionHigh)
{
    RegisterFieldRows(gTableClass, versionLow, versionHigh, kFields);
    gTableClass.SetOnCreate(OnCreate);
    gTableClass.SetOnAfterRead(OnAfterRead);
}

// Hook for a new scene. It creates the scene's own name text and starts volume at 100, balance at
// 0, edge scrolling off and the savegame scroll step at 1.
void TScene::OnCreate(const TBrelloquinObject& scene)
{
    CreateOwnedObject(scene, eTexts, XN_SceneName);
    scene.SetBool(XN_SceneScrollOnEdges, false, true);
    scene.SetInt(XN_SceneMusicVolume, 100, true);
    scene.SetInt(XN_SceneMusicBalance, 0, true);
    scene.SetInt(XN_SceneSavegameScrollStep, 1, true);
}

void TScene::OnAfterRead(const TBrelloquinObject& scene)
{
    // Brightness is savegame-stored in the schema, and this hook sets it to 100 whenever it runs.
    scene.SetInt(XN_SceneBrightness, 100, true);
}

wxString& TScene::GetName(wxString& name) const
{
    // Unlike TObject::GetName, there is no fallback: an empty text gives an empty name.
    name = GetLinkedText(*this, XN_SceneName);
    return name;
}

void TScene::CollectSoundFiles(TPathList& files) const
{
    // The list is cleared first, so it holds only this scene's files. An empty scene returns an
    // empty list.
    files.clear();
    if (IsEmpty())
        return;
    // Order of results: the scene's own actions, then each linked object's actions in link order,
    // and the background music last.
    CollectActionSounds(*this, XN_SceneActions, files);
    TObjectList objects;
    GetLinks(XN_SceneObjects, false, objects);
    for (const auto& object : objects)
        CollectActionSounds(*object, XN_ObjectActions, files);
    const wxFileName& music = GetPath(XN_SceneBackgroundMusic);
    if (IsSet(music))
        files.push_back(music);
}

void TScene::ListAll(wxArrayString& lines, const TBrelloquin& game)
{
    TObjectList scenes;
    game.GetObjects(eScenes, scenes, false);
    // A game without scenes gets the single line "This Game Has No Scenes" and no header.
    if (scenes.Empty()) {
        lines.Add("This Game Has No Scenes");
        return;
    }
    lines.Add("All Scenes:");
    // Scenes are sorted by name before listing. Each scene then adds three lines: a summary, the
    // music line and a blank line.
    scenes.Sort(CompareObjectsByName);
    for (const auto& scene : scenes) {
        // GetName() here is the base-class name brought in by the using declaration, not the
        // SceneName text. The %% prints a literal percent sign after the brightness.
        lines.Add(wxString::Format("Scene: \"%s\" (Id: %d), %s, Brightness: %d%%", scene->GetName(),
                                   scene->GetId().fObjectId,
                                   scene->GetBool(XN_SceneIsMenu) ? "Menu" : "Playable Scene",
                                   scene->GetInt(XN_SceneBrightness)));
        // When ContinueMusic is on, its text replaces the path even if a background music path is
        // set.
        const wxString music = scene->GetBool(XN_SceneContinueMusic)
                                   ? wxString("Continue From Last Scene")
                                   : scene->GetPath(XN_SceneBackgroundMusic).GetFullPath();
        lines.Add(wxString::Format("Background Music: %s, Volume: %d, Balance: %d", music,
                                   scene->GetInt(XN_SceneMusicVolume), scene->GetInt(XN_SceneMusicBalance)));
        lines.Add(wxString());
    }
}
