// TPlayerEngine: the dialog choices. Showing a dialog gives the pointer to the dialog display with
// the current character's dialog cursor; ending it gives the pointer back to the game.
#include "engine/shell/TPlayerEngine.h"

#include "data/files/GameXMLNames.h"
#include "data/game/TBrelloquinGame.h"
#include "engine/scene/TRuntimeCharacterBase.h"
#include "engine/shell/TCursorManager.h"

void TPlayerEngine::ShowDialog(const TBrelloquinObject& dialog)
{
    if (fDialog.IsShown())
        return;
    if (fCursorManager && fCurrentCharacter)
    {
        // A character without a dialog cursor keeps the cursor shown so far.
        const TBrelloquinObject& cursor = fCurrentCharacter->GetLink(XN_CharacterDialogCursor);
        if (!cursor.IsEmpty())
            fCursorManager->SetCursor(cursor.GetId().fObjectId, true);
    }
    fDialog.Show(dialog, wxSize(fWindowSize.x, fWindowSize.y));
}

void TPlayerEngine::EndDialog()
{
    fDialog.Reset();
    TBrelloquinObject game;
    fGame->GetGameObject(game);
    const TBrelloquinObject& command = game.GetLink(XN_GameActiveCommand);
    if (fCursorManager && !command.IsEmpty())
        fCursorManager->SelectCursor(false, command.GetId().fObjectId, false);
}

bool TPlayerEngine::DrawDialog()
{
    if (!fDialog.IsShown())
        return false;
    if (fCursorManager)
        fCursorManager->SetVisible(true);
    MakeCurrent();
    fDialog.Draw();
    return true;
}
