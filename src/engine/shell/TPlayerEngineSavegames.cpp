// TPlayerEngine: savegames: choosing the slot, writing, restoring, testing and deleting, and the
// running state stored before a write and applied after a restore.
#include "engine/shell/TPlayerEngine.h"

#include "data/files/GameXMLNames.h"
#include "data/files/TComposedEntryPath.h"
#include "data/files/TComposedFileRegistry.h"
#include "data/files/TScrambleKeys.h"
#include "data/files/TTempFile.h"
#include "data/files/TXMLReader.h"
#include "data/files/TXMLWriter.h"
#include "data/game/TBrelloquinGame.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/model/TGameIdentity.h"
#include "data/model/TLink.h"
#include "engine/interface/TRuntimeInterface.h"
#include "engine/scene/PauseStopwatch.h"
#include "engine/scene/TActionService.h"
#include "engine/scene/TAnimationService.h"
#include "engine/scene/TRuntimeCharacterBase.h"
#include "engine/scene/TSceneRuntime.h"
#include "engine/shell/TSaveGameSlot.h"

#include <wx/log.h>

#include <memory>

namespace {

// The slot an operation works on: the menu's selected slot (owned by the scene runtime) or a
// bookmark made for the call. Null when there is none or the number is refused.
TSaveGameSlot* ChooseSlot(TSceneRuntime& scene, int slot, bool create, std::unique_ptr<TSaveGameSlot>& temporary)
{
    if (slot == TSaveGameSlot::kMenuSlot)
        return scene.GetSelectedSlot(create);
    if (!TSaveGameSlot::IsValidNumber(slot))
        return nullptr;
    temporary = std::make_unique<TSaveGameSlot>(true, slot, 0, 0, nullptr);
    return temporary.get();
}

// A savegame goes on in the scene its game object names (GameCurrentScene), which must be one of
// the game's Scenes: one written before the game lost that scene, or naming an object of another
// table, would enter no scene at all. The reader is on the savegame's root, before anything of it
// is read; false with one warning. A savegame of another game, or whose game object cannot be
// found, passes: the read refuses it and says why.
bool ContinuesInASceneOfTheGame(const TBrelloquinGame& game, TXMLReader& reader, const wxString& file)
{
    TObjectId scene;
    bool named = false;
    {
        wxLogNull quiet;
        if (!TGameIdentity::IsSaveGameOfThisGame(game, reader) || !reader.FirstChild() || !reader.IsName(XN_Game))
            return true;
        for (bool more = reader.FirstChild(); more && !named; more = reader.NextSibling())
        {
            if (!reader.IsName(XN_GameCurrentScene))
                continue;
            TLink link;
            link.ReadXML(reader);
            scene = link.GetUnresolvedId();
            named = !link.IsAny() && scene.fObjectId >= 0;
        }
    }
    if (!named)
    {
        wxLogWarning("The savegame '%s' is not restored: it names no scene to go on in", file);
        return false;
    }
    TBrelloquinObject found;
    if (scene.fTableId == eScenes &&
        game.GetObject(TObjectId(scene.fObjectId, -1, eScenes, game.GetInstance()), found, false))
        return true;
    wxLogWarning("The savegame '%s' is not restored: it goes on in object %d of table %s, which is not a scene "
                 "of this game",
                 file, scene.fObjectId, game.GetTablePluralName(scene.fTableId, false));
    return false;
}

} // namespace

bool TPlayerEngine::LoadSaveGame(int slot)
{
    std::unique_ptr<TSaveGameSlot> temporary;
    TSaveGameSlot* chosen = ChooseSlot(*fScene, slot, false, temporary);
    return chosen && RestoreSaveGame(chosen);
}

bool TPlayerEngine::WriteSaveGame(int slot)
{
    std::unique_ptr<TSaveGameSlot> temporary;
    TSaveGameSlot* chosen = ChooseSlot(*fScene, slot, true, temporary);
    if (!chosen)
        return false;
    StoreSaveGameState();

    TXMLWriter writer;
    // The name only names the container's entry; nothing is written to that path.
    const wxFileName document(wxString::Format("kxt_savedata%d.xml", chosen->GetNumber()));
    bool written = fGame->SaveSaveGame(writer, document);
    if (!written)
        wxLogWarning("SaveGame: Write to disk failed");
    written = written && chosen->Write(writer);
    TTempFile::DeleteAll();
    if (TActionService* actions = TActionService::Get())
        actions->EndSaveActiveActions();

    // The menu shown is the current scene again, not the game scene the savegame returns to.
    TBrelloquinObject gameObject;
    fGame->GetGameObject(gameObject);
    gameObject.SetLink(XN_GameCurrentScene, fScene->GetSceneObject(), false);
    fScene->Draw();
    return written;
}

bool TPlayerEngine::SaveGameExists(int slot)
{
    std::unique_ptr<TSaveGameSlot> temporary;
    TSaveGameSlot* chosen = ChooseSlot(*fScene, slot, false, temporary);
    return chosen && chosen->FileExists();
}

bool TPlayerEngine::DeleteSaveGame(int slot)
{
    std::unique_ptr<TSaveGameSlot> temporary;
    TSaveGameSlot* chosen = ChooseSlot(*fScene, slot, false, temporary);
    if (!chosen || !chosen->DeleteFile())
        return false;
    // The slot may be the scene runtime's own: it goes with the listing.
    fScene->RefreshSaveSlots();
    return true;
}

bool TPlayerEngine::RestoreSaveGame(TSaveGameSlot* slot)
{
    if (!slot)
        return false;
    if (!slot->FileExists())
    {
        wxLogWarning("The savegame file '%s' does not exist", slot->GetFileName());
        return false;
    }
    if (!TComposedFileRegistry::OpenSaveGameComposedFile(slot->GetFileName(), TScrambleKeys::GetSaveGameKey()))
        return false;
    const wxFileName document(
        TComposedEntryPath::Make(wxFileName("kxt_savedata.xml"), kComposedSaveGame, -1, TSaveGameSlot::kDocumentEntry));
    int version = -1;
    // A savegame that cannot be read whole, or that goes on in no scene, leaves the game as it was
    // (the read checks it first).
    bool placed = true;
    const wxString file = slot->GetFileName();
    const auto check = [this, &placed, &file](TXMLReader& reader) {
        return placed = ContinuesInASceneOfTheGame(*fGame, reader, file);
    };
    if (!fGame->LoadSaveGame(document, fGameFileName, &version, check))
    {
        if (placed)
            wxLogWarning("The savegame '%s' could not be read", file);
        return false;
    }
    ApplySaveGameState();
    return true;
}

void TPlayerEngine::StoreSaveGameState()
{
    TBrelloquinObject gameObject;
    fGame->GetGameObject(gameObject);

    TBrelloquinObject saveScene;
    wxPoint savePosition;
    fScene->GetSavePosition(saveScene, savePosition);

    TBrelloquinObject titleScene;
    if (fCurrentCharacter)
        titleScene = fCurrentCharacter->GetLink(XN_CharacterScene);
    if (titleScene.IsEmpty())
        titleScene = saveScene;
    gameObject.SetString(XN_GameSaveGameName, TSaveGameSlot::MakeSaveGameTitle(titleScene), true);
    gameObject.SetLink(XN_GameCurrentScene, saveScene, false);
    gameObject.SetPoint(XN_GameScrollPosition, savePosition, false);

    TBrelloquinObject dialog;
    GetDialog(dialog);
    gameObject.SetLink(XN_GameDialog, dialog, false);
    fDialog.PrepareSave(gameObject);
    SaveTextTimes();
    if (TActionService* actions = TActionService::Get())
        actions->SaveActiveActions(&fDialog);
    if (TAnimationService* animations = TAnimationService::Get())
        animations->SaveAnimations();
    for (TRuntimeCharacterBase* character : fCharacters)
        character->SaveState();
}

void TPlayerEngine::ApplySaveGameState()
{
    TBrelloquinObject gameObject;
    fGame->GetGameObject(gameObject);

    PauseStopwatch().Restart();
    // The texts shown belong to the game left; the game read names its own current text.
    DropTexts();
    DeriveFromGame(XN_GameCurrentCharacter, true);

    // The dialog of the game as read replaces the one shown.
    if (fDialog.IsShown())
        fDialog.Reset();
    if (const TBrelloquinObject& dialog = gameObject.GetLink(XN_GameDialog); !dialog.IsEmpty())
        ShowDialog(dialog);
    fScene->ResetKeptObjects();
    if (TActionService* actions = TActionService::Get())
        actions->LoadActiveActions(&fDialog);
    if (TAnimationService* animations = TAnimationService::Get())
        animations->LoadAnimations();
    for (TRuntimeCharacterBase* character : fCharacters)
        character->LoadState();
    for (TRuntimeInterface* runtimeInterface : fInterfaces)
        runtimeInterface->RestoreAfterLoad();
    RebuildActiveInterfaces();
    DeriveRestoredGame();
    // Once the scene is entered, which ends the sounds of the scene left: the texts' speech plays
    // again.
    RestoreTexts();
    RefreshHover();
}

void TPlayerEngine::StartSavedOrNewGame(int saveGame)
{
    if (saveGame >= 0)
    {
        bool restored = false;
        if (TSaveGameSlot::IsValidNumber(saveGame))
        {
            TSaveGameSlot slot(false, saveGame, -1, -1, nullptr);
            restored = RestoreSaveGame(&slot);
        }
        if (restored)
            return;
        wxLogWarning("Savegame %d could not be restored; starting a new game", saveGame);
    }
    RestartScene();
    RunStartAction();
}
