// TActionAreaRuntime: the run-time form of an action area, a polygon on a scene's floor whose
// actions run when a character walks into or out of it; and the process-wide map of every scene's
// areas, filled once when a game starts and read on every walking step.
#pragma once

#include "data/model/TBrelloquinObject.h"
#include "data/files/TPointList.h"

#include <wx/gdicmn.h>

#include <memory>
#include <vector>

class TBrelloquin;
class TRuntimeCharacterBase;

class TActionAreaRuntime : public TBrelloquinObject
{
public:
    // A handle of the ActionAreas object; a border that does not split into polygons is logged.
    explicit TActionAreaRuntime(const TBrelloquinObject& area);
    TActionAreaRuntime(const TActionAreaRuntime&) = delete;
    TActionAreaRuntime& operator=(const TActionAreaRuntime&) = delete;
    ~TActionAreaRuntime() override = default;

    // Whether the area's actions concern the character where it walks: in the scene shown
    // (anywhere when an entry runs always), with an entry for any character or for that one.
    bool AppliesTo(const TRuntimeCharacterBase& character) const;
    // Inside an odd number of the area's polygons, so inner polygons are holes.
    bool Contains(const wxPoint& point) const;

    const TPolygonList& GetPolygons() const { return fPolygons; }
    const wxRect& GetBounds() const { return fBounds; }
    bool IsExecutedAlways() const { return fExecuteAlways; }

private:
    TPolygonList fPolygons;
    wxRect fBounds;
    bool fExecuteAlways = false;
};

// The areas of one scene, in the order of its SceneActionAreas.
using TActionAreaList = std::vector<std::unique_ptr<TActionAreaRuntime>>;

// Fills the map from every scene of the game; areas made before are deleted first.
void BuildActionAreas(const TBrelloquin& game);
// Deletes every area; the map is empty afterwards.
void DeleteActionAreas();
// The areas of a scene (a Scenes object), or null when it has none.
const TActionAreaList* FindSceneActionAreas(const TBrelloquinObject& scene);
