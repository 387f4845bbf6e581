// TActionAreaRuntime: action areas at run time and the map of the areas of every scene.
#include "engine/scene/TActionAreaRuntime.h"

#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/model/TBrelloquin.h"
#include "data/model/TObjectList.h"
#include "engine/character/Polygons.h"
#include "engine/scene/TRuntimeCharacterBase.h"
#include "engine/scene/TSceneHost.h"

#include <wx/log.h>

#include <unordered_map>

namespace {

// Scene object id -> the scene's areas.
using TSceneAreaMap = std::unordered_map<int, std::unique_ptr<TActionAreaList>>;

TSceneAreaMap& SceneAreas()
{
    // Reserves 100 buckets; the map owns each scene's list, and each list owns its areas.
    static TSceneAreaMap areas(100);
    return areas;
}

} // namespace

TActionAreaRuntime::TActionAreaRuntime(const TBrelloquinObject& area)
    : TBrelloquinObject(area)
{
    TPointList points;
    GetPoints(XN_ActionAreaPolygon, points);
    // A polygon that cannot be split is only logged; the area is still built and its bounds come
    // from fPolygons.
    if (!SplitPolygons(points, fPolygons))
        wxLogWarning("Illegal polygon border for action area '%s' (id: %d)", GetName(), GetId().fObjectId);
    fBounds = GetPolygonsBoundingBox(fPolygons);

    TObjectList entries;
    GetLinks(XN_ActionAreaActions, false, entries);
    // One entry with ExecuteAlways is enough; the search stops there.
    for (const auto& entry : entries)
        if (entry->GetBool(XN_AreaActionExecuteAlways)) {
            fExecuteAlways = true;
            break;
        }
}

bool TActionAreaRuntime::AppliesTo(const TRuntimeCharacterBase& character) const
{
    // Without such an entry an area acts only for characters in the game's current scene.
    if (!fExecuteAlways) {
        TBrelloquinObject game;
        TSceneHost::GetGameObject(game);
        if (character.GetLink(XN_CharacterScene) != game.GetLink(XN_GameCurrentScene))
            return false;
    }
    TObjectList entries;
    GetLinks(XN_ActionAreaActions, false, entries);
    for (const auto& entry : entries) {
        const TBrelloquinObject& who = entry->GetLink(XN_AreaActionCharacter);
        // An entry for any character, no character, or this one applies; with no entries at all
        // the area does not apply.
        if (who.IsAny() || who.IsEmpty() || who == character)
            return true;
    }
    return false;
}

bool TActionAreaRuntime::Contains(const wxPoint& point) const
{
    // The bounding box is tested first, before the polygon test.
    return fBounds.Contains(point) && PointInPolygons(point, fPolygons);
}

void BuildActionAreas(const TBrelloquin& game)
{
    // Rebuilding starts from an empty map, so a second call does not duplicate areas.
    DeleteActionAreas();
    TObjectList scenes;
    game.GetObjects(eScenes, scenes, false);
    for (const auto& scene : scenes) {
        TObjectList areas;
        scene->GetLinks(XN_SceneActionAreas, false, areas);
        for (const auto& area : areas) {
            // A scene gets a list only once it has an area, so a scene without areas has no entry
            // and FindSceneActionAreas gives null for it.
            std::unique_ptr<TActionAreaList>& list = SceneAreas()[scene->GetId().fObjectId];
            if (!list)
                list = std::make_unique<TActionAreaList>();
            list->push_back(std::make_unique<TActionAreaRuntime>(*area));
        }
    }
}

void DeleteActionAreas()
{
    SceneAreas().clear();
}

const TActionAreaList* FindSceneActionAreas(const TBrelloquinObject& scene)
{
    // The list returned is owned by the map and lasts until DeleteActionAreas or the next
    // BuildActionAreas.
    if (scene.IsEmpty())
        return nullptr;
    const auto found = SceneAreas().find(scene.GetId().fObjectId);
    return found == SceneAreas().end() ? nullptr : found->second.get();
}
