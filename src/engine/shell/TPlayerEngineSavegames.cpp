// TPlayerEngine: savegames: choosing the slot, writing, restoring, testing and deleting, and the
// running state stored before a write and applied after a restore.
#include "engine/shell/TPlayerEngine.h"

#include "data/files/GameXMLNames.h"
#include "data/files/TComposedEntryPath.h"
#include "data/files/TComposedFileRegistry.h"
#include "data/files/TScrambleKeys.h"
#include "data/files/TTempFile.h"
#include "data/files/TXMLWriter.h"
#include "data/game/TBrelloquinGame.h"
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
    // A savegame that cannot be read whole leaves the game as it was (it is tried on a scratch game).
    if (!fGame->LoadSaveGame(document, fGameFileName, &version))
    {
        wxLogWarning("The savegame '%s' could not be read", slot->GetFileName());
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
