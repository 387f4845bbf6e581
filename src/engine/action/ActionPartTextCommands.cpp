// ActionPartTextCommands: the action-part commands that show spoken and background texts, skip
// the current text, show and end dialogs, and set the game's text output, text speed and language.
// In a skipped cutscene no text is shown; a spoken text the part had started is taken away.
#include "data/game/kinds/core/GameTables.h"
#include "engine/action/ActionPartCommandGroups.h"
#include "engine/action/ActionPartCommandHelpers.h"
#include "engine/shell/TPlayerEngine.h"

namespace actionpart {

namespace {

// A text of the part: in the background (no wait) or spoken (waits while it is shown).
void ShowPartText(TActionCall& call, bool background, TRuntimeCharacterBase* speaker, int alignment,
                  const TBrelloquinObject& font, const wxPoint& point)
{
    TPlayerEngine* engine = Engine();
    const TBrelloquinObject text = Checked(call, Link(call), eTexts);
    if (!engine)
        return;
    TActiveAction& action = call.action;
    if (call.skip) {
        if (!background && action.GetBool(XN_ActionActionPartStarted))
            engine->StopText(text);
        return;
    }
    if (background) {
        engine->ShowBackgroundText(text, speaker, alignment, font, point);
        return;
    }
    StartAndWait(
        call, true, [&] { engine->ShowText(text, speaker, alignment, font, point); },
        [&] { return engine->IsTextActive(text); });
}

} // namespace

void ShowCharacterText(TActionCall& call)
{
    TPlayerEngine* engine = Engine();
    TRuntimeCharacterBase* speaker =
        engine ? engine->GetCharacterOrCurrent(Checked(call, AltLink(call), eCharacters)) : nullptr;
    ShowPartText(call, Int(call) != 0, speaker, call.game.GetInt(XN_GameTextAlignment), TBrelloquinObject(),
                 wxPoint(0, 0));
}

void ShowTextAtPoint(TActionCall& call)
{
    ShowPartText(call, AltInt2(call) != 0, nullptr, call.game.GetInt(XN_GameSpeakerTextAlignment), AltLink(call),
                 wxPoint(Int(call), AltInt(call)));
}

void SkipText(TActionCall&)
{
    if (TPlayerEngine* engine = Engine())
        engine->SkipText();
}

void ShowDialog(TActionCall& call)
{
    if (call.dialogEnded)
        return;
    if (TPlayerEngine* engine = Engine())
        engine->ShowDialog(Checked(call, Link(call), eDialogs));
}

void EndDialog(TActionCall& call)
{
    if (TPlayerEngine* engine = Engine())
        engine->EndDialog();
    call.dialogEnded = true;
}

void SetTextOutput(TActionCall& call)
{
    const int output = Int(call);
    if (output >= 0 && output <= 2)
        call.game.SetInt(XN_GameTextOutput, output, true);
}

void SetTextSpeed(TActionCall& call)
{
    const TBrelloquinObject value = Checked(call, Link(call), eValues);
    call.game.SetInt(XN_GameTextSpeed, value.IsEmpty() ? Int(call) : value.GetInt(XN_ValueInt), true);
}

void SetLanguage(TActionCall& call)
{
    call.game.SetLink(XN_GameStandardLanguage, Checked(call, Link(call), eLanguages), true);
}

} // namespace actionpart
