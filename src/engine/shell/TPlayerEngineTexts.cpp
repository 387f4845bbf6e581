// TPlayerEngine: the texts on screen. One current text, which the game waits for and which hides
// the cursor (GameCurrentText), and any number of background texts; each a TTextDisplay on its own
// ActiveTexts record. Shown, timed, skipped, drawn, stopped and restored here.
#include "engine/shell/TPlayerEngine.h"

#include "data/files/GameXMLNames.h"
#include "data/game/TBrelloquinGame.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/model/TObjectList.h"
#include "engine/interface/TTextDisplay.h"
#include "engine/scene/TRuntimeCharacterBase.h"
#include "engine/scene/TSceneRuntime.h"
#include "render/sound/TSoundSystem.h"

#include <algorithm>

namespace {

// A text with no speaker speaks for nobody.
bool SpeaksIn(const TTextDisplay& text, const TBrelloquinObject& character)
{
    return text.GetSpeaker() && *text.GetSpeaker() == character;
}

} // namespace

// The speaker's background text, only the first one found, gives way to the new text, and any
// current text is deleted first. The text gets an ActiveTexts record so that a savegame holds it:
// RestoreTexts rebuilds texts from these records.
void TPlayerEngine::ShowText(const TBrelloquinObject& text, TRuntimeCharacterBase* speaker, int alignment,
                             const TBrelloquinObject& font, const wxPoint& point)
{
    if (speaker)
    {
        auto same = std::find_if(fBackgroundTexts.begin(), fBackgroundTexts.end(),
                                 [&](const auto& shown) { return SpeaksIn(*shown, *speaker); });
        if (same != fBackgroundTexts.end())
            fBackgroundTexts.erase(same);
    }
    DeleteCurrentText();
    TBrelloquinObject record;
    fGame->CreateSaveGameObject(record, eActiveTexts, text);
    auto shown = std::make_unique<TTextDisplay>(record, text, *fFontList, GetSoundSystem(), speaker, alignment, font,
                                                point, false);
    // A text that ended at once (nothing to show, no speech awaited) never becomes current.
    if (!shown->IsActive())
        return;
    fCurrentText = std::move(shown);
    TBrelloquinObject game;
    fGame->GetGameObject(game);
    // Written with notification, as the current text hides the cursor.
    game.SetLink(XN_GameCurrentText, *fCurrentText, true);
}

// Unlike ShowText, a speaker who is already speaking, in the active current text or in any
// background text, keeps that text and the new one is dropped.
void TPlayerEngine::ShowBackgroundText(const TBrelloquinObject& text, TRuntimeCharacterBase* speaker, int alignment,
                                       const TBrelloquinObject& font, const wxPoint& point)
{
    if (speaker)
    {
        if (fCurrentText && fCurrentText->IsActive() && SpeaksIn(*fCurrentText, *speaker))
            return;
        for (const auto& shown : fBackgroundTexts)
            if (SpeaksIn(*shown, *speaker))
                return;
    }
    TBrelloquinObject record;
    fGame->CreateSaveGameObject(record, eActiveTexts, text);
    fBackgroundTexts.push_back(std::make_unique<TTextDisplay>(record, text, *fFontList, GetSoundSystem(), speaker,
                                                              alignment, font, point, true));
}

// Only the first matching background text goes; the current one goes through DeleteCurrentText, so
// its link is cleared too.
void TPlayerEngine::StopText(const TBrelloquinObject& text)
{
    auto same = std::find_if(fBackgroundTexts.begin(), fBackgroundTexts.end(),
                             [&](const auto& shown) { return shown->GetText() == text; });
    if (same != fBackgroundTexts.end())
        fBackgroundTexts.erase(same);
    if (fCurrentText && fCurrentText->GetText() == text)
        DeleteCurrentText();
}

// Background texts never count here, only the current one.
bool TPlayerEngine::IsTextActive(const TBrelloquinObject& text) const
{
    return fCurrentText && fCurrentText->GetText() == text && fCurrentText->IsActive();
}

void TPlayerEngine::DeleteCurrentText()
{
    // The link goes first, with its notification: the cursor comes back while the record exists.
    TBrelloquinObject game;
    fGame->GetGameObject(game);
    if (!game.GetLink(XN_GameCurrentText).IsEmpty())
        game.ClearLink(XN_GameCurrentText, true);
    fCurrentText.reset();
}

// PurgeTexts clears GameCurrentText with its notification. DropTexts below leaves the link as it
// is: ApplySaveGameState calls it before the read game's texts come back through RestoreTexts.
void TPlayerEngine::PurgeTexts()
{
    fBackgroundTexts.clear();
    DeleteCurrentText();
}

void TPlayerEngine::DropTexts()
{
    fBackgroundTexts.clear();
    fCurrentText.reset();
}

bool TPlayerEngine::IsSpeaking(const TBrelloquinObject& character)
{
    if (fCurrentText && fCurrentText->IsActive() && SpeaksIn(*fCurrentText, character))
        return true;
    // Background texts count until DrawTexts erases the ended ones, whether they are still active
    // or not.
    return std::any_of(fBackgroundTexts.begin(), fBackgroundTexts.end(),
                       [&](const auto& shown) { return SpeaksIn(*shown, character); });
}

bool TPlayerEngine::IsIdle()
{
    return !(fCurrentText && fCurrentText->IsActive()) && !fDialog.IsShown();
}

void TPlayerEngine::ShowText(const TBrelloquinObject& text, TRuntimeCharacterBase& speaker, int alignment)
{
    ShowText(text, &speaker, alignment, TBrelloquinObject(), wxPoint(0, 0));
}

// Ended background texts are erased before drawing. The current text is drawn last, and the result
// is true only when an active current text was drawn.
bool TPlayerEngine::DrawTexts()
{
    std::erase_if(fBackgroundTexts, [](const auto& shown) { return !shown->IsActive(); });
    fScene->MakeCurrent();
    const TBrelloquinObject& shownScene = fScene->GetSceneObject();
    for (const auto& shown : fBackgroundTexts)
        shown->Draw(*fScene, shownScene);
    if (!fCurrentText || !fCurrentText->IsActive())
        return false;
    fCurrentText->Draw(*fScene, shownScene);
    return true;
}

void TPlayerEngine::UpdateTexts()
{
    // A paused text (a menu is shown) keeps its time until the menu is left.
    for (const auto& shown : fBackgroundTexts)
        if (shown->IsActive() && !shown->IsPaused())
            shown->UpdateTiming();
    if (!fCurrentText)
        return;
    if (fCurrentText->IsActive() && !fCurrentText->IsPaused())
        fCurrentText->UpdateTiming();
    // Also a text ended from outside (a script cleared TextActive): it would hide the cursor for good.
    if (!fCurrentText->IsActive())
        DeleteCurrentText();
}

void TPlayerEngine::SkipText()
{
    TBrelloquinObject game;
    fGame->GetGameObject(game);
    // When HideCursor is true and AlwaysAllowSkipText is false, skipping is refused; when the
    // cursor is shown, any active current text may be skipped.
    const bool allowed = !game.GetBool(XN_GameHideCursor) || game.GetBool(XN_GameAlwaysAllowSkipText);
    if (!allowed || !fCurrentText || !fCurrentText->IsActive())
        return;
    fCurrentText->Skip();
    // A skip that ends the text also clears its link, so the cursor comes back.
    if (!fCurrentText->IsActive())
        DeleteCurrentText();
}

// StoreSaveGameState calls this before writing, so each text's elapsed time is saved with its
// record.
void TPlayerEngine::SaveTextTimes()
{
    if (fCurrentText)
        fCurrentText->SaveElapsed();
    for (const auto& shown : fBackgroundTexts)
        shown->SaveElapsed();
}

// Every ActiveTexts record that holds a text becomes a display. The one that GameCurrentText names
// becomes the current text, and the rest become background texts. A speaker with no runtime is
// passed as null, and nothing is cleared first.
void TPlayerEngine::RestoreTexts()
{
    TBrelloquinObject game;
    fGame->GetGameObject(game);
    const TBrelloquinObject current(game.GetLink(XN_GameCurrentText));
    TObjectList records;
    fGame->GetObjects(eActiveTexts, records, false);
    for (const auto& record : records)
    {
        const TBrelloquinObject& text = record->GetLink(XN_TextSavedObject);
        if (text.IsEmpty())
            continue;
        auto shown = std::make_unique<TTextDisplay>(*record, text, *fFontList, GetSoundSystem());
        shown->RestoreAfterLoad(FindCharacter(record->GetLink(XN_TextSpeaker)));
        if (*record == current)
            fCurrentText = std::move(shown);
        else
            fBackgroundTexts.push_back(std::move(shown));
    }
}
