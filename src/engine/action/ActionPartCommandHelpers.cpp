// ActionPartCommandHelpers: the look-ups of characters and scenes that the command groups share.
#include "engine/action/ActionPartCommandHelpers.h"

#include "data/game/kinds/core/GameTables.h"
#include "data/model/TBrelloquin.h"
#include "engine/scene/TRuntimeCharacterBase.h"
#include "engine/scene/TSceneEngine.h"
#include "engine/scene/TSceneRuntime.h"
#include "engine/shell/TPlayerEngine.h"

#include <wx/log.h>

namespace actionpart {

// An empty link passes unchecked; a wrong table is logged with the part counted from 1, so
// position 0 shows as part 1.
TBrelloquinObject Checked(const TActionCall& call, const TBrelloquinObject& link, int tableId)
{
    if (link.IsEmpty() || link.GetId().fTableId == tableId)
        return link;
    const TBrelloquinObject& source = call.action.GetSourceAction();
    wxLogWarning("Action \"%s\" (Id: %d): part %d (command %d) links \"%s\" of the wrong table; the part does "
                 "nothing with it.",
                 source.GetName(), source.GetId().fObjectId, static_cast<int>(call.position) + 1,
                 call.part->GetInt(XN_ActionPartCommand), link.GetName());
    return TBrelloquinObject();
}

TPlayerEngine* Engine()
{
    return TPlayerEngine::GetEngine();
}

TSceneRuntime* Scene()
{
    return TSceneEngine::FindScene();
}

TBrelloquinObject CurrentScene()
{
    TSceneRuntime* scene = Scene();
    return scene ? scene->GetSceneObject() : TBrelloquinObject();
}

TBrelloquinObject SceneOrCurrent(const TActionCall& call, const TBrelloquinObject& scene)
{
    // The empty test comes first, so an empty scene is never reported as being of the wrong table.
    return scene.IsEmpty() ? CurrentScene() : Checked(call, scene, eScenes);
}

TBrelloquinObject CharacterOrCurrent(const TActionCall& call, const TBrelloquinObject& character)
{
    // A given link is only checked, never replaced, so a wrong-table link gives an empty handle
    // rather than the current character.
    if (!character.IsEmpty())
        return Checked(call, character, eCharacters);
    TPlayerEngine* engine = Engine();
    TRuntimeCharacterBase* current = engine ? engine->GetCurrentCharacter() : nullptr;
    // The runtime character is turned into its object handle; with no engine or no current
    // character the result is empty.
    return current ? TBrelloquinObject(*current) : TBrelloquinObject();
}

TRuntimeCharacterBase* RuntimeCharacterOf(const TBrelloquinObject& character)
{
    TPlayerEngine* engine = Engine();
    // The look-up is left to the engine; no engine means null.
    return engine ? engine->GetCharacter(character) : nullptr;
}

} // namespace actionpart
