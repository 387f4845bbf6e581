// TDialogDisplay: the choices of the dialog being shown. Lists the available dialog parts of the
// current character's dialog, word-wrapped into its dialog area, highlights the one under the
// pointer, scrolls a list that does not fit with arrows, and turns a chosen part into one assembled
// action (the spoken line, the answer, the part's own action and the way back) that it starts.
// The engine owns one and hands it the pointer while a dialog is shown. A savegame names an
// assembled action by the dialog part chosen, and a restore assembles it again from that.
#pragma once

#include "data/game/kinds/story/TDialog.h"
#include "data/model/TObjectList.h"
#include "engine/scene/TActionService.h"
#include "render/gl/TTextureSprite.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <utility>
#include <vector>

class TRuntimeFontList;

class TDialogDisplay : public TDialog, public TAssembledActions
{
public:
    // fonts: the engine's font list, through which the choices are measured and drawn.
    explicit TDialogDisplay(TRuntimeFontList& fonts);
    TDialogDisplay(const TDialogDisplay&) = delete;
    TDialogDisplay& operator=(const TDialogDisplay&) = delete;
    ~TDialogDisplay() override;

    // Shows the dialog's available choices in the current character's dialog area; an area of no
    // height covers the window. An empty dialog shows nothing.
    void Show(const TBrelloquinObject& dialog, const wxSize& window);
    // Shows nothing any more.
    void Reset();
    // A dialog is shown while the display is a handle of it.
    bool IsShown() const { return !IsEmpty(); }

    // Updates the arrow hover flags and the highlighted choice for the pointer at point.
    void OnMouseMove(const wxPoint& point);
    // Scrolls by one choice on an arrow, or takes the highlighted choice: its assembled action is
    // started and the display is reset.
    void OnClick();
    // The background, the choices inside the area and the arrows that can scroll.
    void Draw();

    bool HasHighlight() const { return fHighlighted >= 0; }
    // The index of the highlighted choice, -1 for none.
    int GetHighlighted() const { return fHighlighted; }

    // What is shown: each choice's wrapped text and screen rectangle, in list order.
    const std::vector<wxString>& GetChoiceTexts() const { return fChoiceTexts; }
    const std::vector<wxRect>& GetChoiceRects() const { return fChoiceRects; }
    bool CanScrollUp() const { return fCanScrollUp; }
    bool CanScrollDown() const { return fCanScrollDown; }

    // Before a savegame is written. The game file a savegame is restored onto holds no action
    // made while playing: the assembled actions that nothing runs any more are deleted, and the
    // last one (GameDialogAction) is set aside while it runs, so the savegame names none of them.
    void PrepareSave(const TBrelloquinObject& game);
    // The dialog part chosen for an assembled action; any other action itself.
    TBrelloquinObject GetSavedName(const TBrelloquinObject& action) const override;
    // A restore: for a dialog part, its action assembled again as when it was chosen (it becomes
    // GameDialogAction); any other object itself.
    TBrelloquinObject AssembleAgain(const TBrelloquinObject& saved) override;

private:
    void UpdateScrollFlags();
    void Scroll(bool down);
    void Choose(const TBrelloquinObject& part);
    // The assembled action of the part of the dialog, spoken by speaker, made under the game
    // object's GameDialogAction (the previous one set aside first).
    TBrelloquinObject Assemble(const TBrelloquinObject& part, const TBrelloquinObject& dialog,
                               const TBrelloquinObject& speaker, const TBrelloquinObject& game);
    // Deletes the assembled actions that nothing runs any more: those set aside and the last one.
    void DeleteFinishedActions(const TBrelloquinObject& game);
    // Keeps the last assembled action aside (out of GameDialogAction) until nothing runs it.
    void SetAsideLastAction(const TBrelloquinObject& game);

    TRuntimeFontList& fFonts;
    std::vector<wxString> fChoiceTexts;
    std::vector<wxRect> fChoiceRects;
    TObjectList fChoiceParts;
    int fHighlighted = -1;
    bool fCanScrollUp = false;
    bool fCanScrollDown = false;
    bool fOverUpArrow = false;
    bool fOverDownArrow = false;
    TBrelloquinObject fActiveFont;
    TBrelloquinObject fInactiveFont;
    TBrelloquinObject fSpeaker;
    wxRect fArea;
    TTextureSprite fUpActive;
    TTextureSprite fUpInactive;
    TTextureSprite fDownActive;
    TTextureSprite fDownInactive;
    TTextureSprite fBackground;
    int fScrollOffset = 0;
    int fVerticalSpace = 0;
    // Where the pointer was last, so that a scroll can tell what lies under it afterwards.
    wxPoint fPointer{-1, -1};
    // Assembled actions that a newer choice replaced while an action still ran them; each is
    // deleted once nothing runs it.
    TObjectList fRetiredActions;
    // Every assembled action not yet deleted, with the dialog part it was made for.
    std::vector<std::pair<TBrelloquinObject, TBrelloquinObject>> fChosenParts;
};
