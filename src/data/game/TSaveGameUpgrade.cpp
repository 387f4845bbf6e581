// TSaveGameUpgrade: the savegame steps by version, oldest first.
#include "data/game/TSaveGameUpgrade.h"

#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/model/TBrelloquin.h"
#include "data/model/TObjectList.h"

bool TSaveGameUpgrade::Run(TBrelloquin& game, int saveVersion)
{
    TBrelloquinObject gameObject;
    game.GetGameObject(gameObject);
    TObjectList characters;
    game.GetObjects(eCharacters, characters, false);

    if (saveVersion < 42) {
        // These savegames lack the direction and frame count of the running animations: each
        // plays as its animation says, from its first frame.
        TObjectList running;
        game.GetObjects(eActiveAnimations, running, false);
        for (const auto& record : running) {
            const TBrelloquinObject& animation = record->GetLink(XN_AnimationSavedObject);
            record->SetBool(XN_PlayOppositeDirection, animation.GetInt(XN_AnimationReplay) == 1, true);
            record->SetInt(XN_FrameCount, 0, true);
        }
    }
    if (saveVersion < 47) {
        for (const auto& character : characters) {
            character->SetInt(XN_CharacterAlpha, 100, true);
            character->SetInt(XN_CharacterDestAlpha, 100, true);
            character->SetInt(XN_CharacterTimeToDestAlpha, 0, true);
        }
        gameObject.SetInt(XN_GameSceneBrightness, 100, true);
    }
    if (saveVersion < 50)
        gameObject.SetBool(XN_GameScrollCenterCharacter, true, true);
    if (saveVersion < 59)
        gameObject.SetInt(XN_GameTextOutput, 0, true);

    // Older savegames kept the same runtime state under other fields; carry it over rather
    // than leave the game's values in place.
    if (saveVersion < 100) {
        for (const auto& character : characters) {
            character->SetInt(XN_CharacterVisibility, character->GetInt(XN_CharacterAlpha), true);
            character->SetInt(XN_CharacterDestVisibility, character->GetInt(XN_CharacterDestAlpha), true);
            character->SetInt(XN_CharacterTimeToDestVisibility, character->GetInt(XN_CharacterTimeToDestAlpha),
                              true);
        }
    }
    if (saveVersion < 99) {
        const TBrelloquinObject& scene = gameObject.GetLink(XN_GameCurrentScene);
        if (!scene.IsEmpty())
            scene.SetInt(XN_SceneBrightness, gameObject.GetInt(XN_GameSceneBrightness), true);
    }
    if (saveVersion >= 100 && saveVersion < 114) {
        // The inventory lived in the interface that showed a character's items.
        for (const auto& character : characters) {
            const TBrelloquinObject& inventory = character->GetLink(XN_CharacterInterfaceWithItems);
            if (inventory.IsEmpty())
                continue;
            TObjectList items;
            inventory.GetLinks(XN_InterfaceItems, false, items);
            character->SetLinks(XN_CharacterItems, items, true);
        }
    }
    return true;
}
