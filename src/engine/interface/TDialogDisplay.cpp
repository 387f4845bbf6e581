// TDialogDisplay: offering, wrapping, laying out, scrolling and drawing dialog choices, and the
// action a choice assembles.
#include "engine/interface/TDialogDisplay.h"

#include "data/files/GameXMLNames.h"
#include "data/game/kinds/story/TActionPart.h"
#include "data/game/TGameClipboard.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/game/kinds/core/TText.h"
#include "data/game/kinds/story/TCondition.h"
#include "data/model/TBrelloquin.h"
#include "engine/scene/TActionService.h"
#include "engine/scene/TRuntimeCharacterBase.h"
#include "engine/scene/TSceneHost.h"
#include "render/gl/TRuntimeFontList.h"

#include <unordered_set>

namespace {

// DialogPartReturn.
constexpr int kReturnToSame = 0;
constexpr int kReturnToUpper = 1;
constexpr int kReturnToEnd = 2;

// Where a new action part goes in its action (TBrelloquinObject::Move).
constexpr int kMoveToFirst = 2;
constexpr int kMoveToLast = 3;

bool IsBreak(wxUniChar c)
{
    return c == '\n' || c == '\r';
}

// Wraps a choice text for the width with the advances of the current font. A line ends at a space
// met once the characters before it are wider than the width: at the space remembered before it
// when there is one, else there; the line and "\n" go out and the rest is scanned afresh. A line
// break ends a line where it stands (CR LF and LF CR count as one) and is kept. A word wider than
// the width is never broken.
wxString WrapChoiceText(const wxString& text, int width, const TRuntimeFontList& fonts)
{
    wxString result;
    const size_t length = text.length();
    size_t start = 0;
    size_t pos = 0;
    size_t space = wxString::npos;
    int running = 0;
    auto restart = [&](size_t next) {
        start = pos = next;
        space = wxString::npos;
        running = 0;
    };
    while (pos < length) {
        const wxUniChar c = text[pos];
        if (c == ' ') {
            if (running > width) {
                const size_t cut = space != wxString::npos ? space : pos;
                result += text.substr(start, cut - start) + "\n";
                restart(cut + 1);
                continue;
            }
            space = pos;
        } else if (IsBreak(c)) {
            size_t end = pos + 1;
            if (end < length && IsBreak(text[end]) && text[end] != c)
                ++end;
            result += text.substr(start, end - start);
            restart(end);
            continue;
        }
        running += fonts.GetCharWidth(c);
        ++pos;
    }
    if (running > width && space != wxString::npos) {
        result += text.substr(start, space - start) + "\n";
        start = space + 1;
    }
    result += text.substr(start);
    return result;
}

// A choice is offered while it is available and its condition (when it has one) differs from the
// negate flag.
bool IsOffered(const TBrelloquinObject& part)
{
    if (!part.GetBool(XN_DialogPartAvailable))
        return false;
    const TBrelloquinObject& condition = part.GetLink(XN_DialogPartCondition);
    return condition.IsEmpty() || TCondition(condition).Evaluate() != part.GetBool(XN_DialogPartConditionNegate);
}

bool HasAvailablePart(const TBrelloquinObject& dialog)
{
    TObjectList parts;
    dialog.GetLinks(XN_DialogDialogParts, false, parts);
    for (const auto& part : parts)
        if (part->GetBool(XN_DialogPartAvailable))
            return true;
    return false;
}

// The first object of table Characters from the object up through its parents, or an empty handle.
TBrelloquinObject FindOwningCharacter(const TBrelloquinObject& object)
{
    TBrelloquinObject current(object);
    // Parents come from game data; a cycle among them must not hang the walk.
    std::unordered_set<const TBrelloquinObject*> visited;
    while (!current.IsEmpty() && visited.insert(current.GetTarget()).second) {
        if (current.GetId().fTableId == eCharacters)
            return current;
        TBrelloquinObject parent;
        current.GetParent(parent);
        current = parent;
    }
    return TBrelloquinObject();
}

// The dialog that a nested dialog returns to: the owner of the dialog part that owns it.
TBrelloquinObject FindUpperDialog(const TBrelloquinObject& dialog)
{
    TBrelloquinObject part, upper;
    dialog.GetParent(part);
    part.GetParent(upper);
    return !upper.IsEmpty() && upper.GetId().fTableId == eDialogs ? upper : TBrelloquinObject();
}

bool Contains(const wxRect& outer, const wxRect& inner)
{
    return inner.GetTop() >= outer.GetTop() && inner.GetBottom() <= outer.GetBottom();
}

// A new part of the action, last in its list, with its command and link.
TBrelloquinObject AddPart(const TBrelloquinObject& action, int command, const TBrelloquinObject& link)
{
    TBrelloquinObject part;
    action.GetDatabase()->CreateObject(part, eActionParts, action, XN_ActionActionParts);
    part.SetInt(XN_ActionPartCommand, command, false);
    part.SetLink(XN_ActionPartLink, link, false);
    return part;
}

// A text part that a character speaks comes first; without a speaker it keeps its place.
void AddSpokenText(const TBrelloquinObject& action, const TBrelloquinObject& text, const TBrelloquinObject& speaker)
{
    const TBrelloquinObject part = AddPart(action, TActionPart::eCommandShowCharacterText, text);
    if (speaker.IsEmpty())
        return;
    part.SetLink(XN_ActionPartAltLink, speaker, false);
    part.Move(kMoveToFirst);
}

void AddShowDialog(const TBrelloquinObject& action, const TBrelloquinObject& dialog)
{
    AddPart(action, TActionPart::eCommandShowDialog, dialog).Move(kMoveToLast);
}

bool IsRunning(const TBrelloquinObject& action)
{
    const TActionService* actions = TActionService::Get();
    return actions && actions->IsActionRunning(action);
}

// Whether the game object owns the object through its GameDialogAction: only such an assembled
// action is the display's to delete.
bool IsAssembledAction(const TBrelloquinObject& action, const TBrelloquinObject& game)
{
    TBrelloquinObject parent;
    action.GetParent(parent);
    return !action.IsEmpty() && parent == game && action.GetParentFieldId() == XN_GameDialogAction;
}

// The dialog action of a choice, made under the game object's GameDialogAction: a copy of the part's
// action with copies of the linked action's parts appended, or a copy of the linked action alone.
void AssembleAction(TBrelloquinObject& action, const TBrelloquinObject& part, const TBrelloquinObject& game)
{
    const TBrelloquinObject& own = part.GetLink(XN_DialogPartAction);
    const TBrelloquinObject& linked = part.GetLink(XN_DialogPartLinkedAction);
    TGameClipboard clipboard;
    if (own.IsEmpty() && linked.IsEmpty()) {
        // Still an action of its own, so that the choice is said and leads on.
        game.GetDatabase()->CreateObject(action, eActions, game, XN_GameDialogAction);
        return;
    }
    if (own.IsEmpty()) {
        clipboard.DeepCopy(action, linked, game, XN_GameDialogAction, true, false);
        return;
    }
    clipboard.DeepCopy(action, own, game, XN_GameDialogAction, true, false);
    TObjectList linkedParts;
    linked.GetSortedLinks(XN_ActionActionParts, linkedParts);
    for (const auto& linkedPart : linkedParts) {
        TBrelloquinObject copy;
        clipboard.DeepCopy(copy, *linkedPart, action, XN_ActionActionParts, true, false);
    }
}

// The lines spoken (the answer by the dialog's owner, the choice by the speaker) and the way back.
void AddSpeechAndReturn(const TBrelloquinObject& action, const TBrelloquinObject& part, const TBrelloquinObject& dialog,
                        const TBrelloquinObject& speaker, bool showsDialog)
{
    const TBrelloquinObject owner = FindOwningCharacter(dialog);
    const TBrelloquinObject& answer = part.GetLink(XN_DialogPartAnswerText);
    if (!answer.IsEmpty())
        AddSpokenText(action, answer, owner);
    const TBrelloquinObject& line =
        part.GetLink(part.GetBool(XN_DialogPartUseAltText) ? XN_DialogPartAltText : XN_DialogPartText);
    if (!line.IsEmpty())
        AddSpokenText(action, line, speaker);

    const TBrelloquinObject& next = part.GetLink(XN_DialogPartNextDialog);
    if (!next.IsEmpty() && HasAvailablePart(next)) {
        AddShowDialog(action, next);
        return;
    }
    const int back = part.GetInt(XN_DialogPartReturn);
    const bool sameHasChoices = HasAvailablePart(dialog);
    bool returns = false;
    if (back == kReturnToSame && sameHasChoices) {
        AddShowDialog(action, dialog);
        returns = true;
    }
    if (back == kReturnToUpper || (back == kReturnToSame && !sameHasChoices)) {
        const TBrelloquinObject upper = FindUpperDialog(dialog);
        if (!upper.IsEmpty() && HasAvailablePart(upper)) {
            AddShowDialog(action, upper);
            returns = true;
        }
    }
    if ((back == kReturnToEnd || !returns) && !showsDialog)
        AddPart(action, TActionPart::eCommandEndDialog, dialog).Move(kMoveToLast);
}

} // namespace

TDialogDisplay::TDialogDisplay(TRuntimeFontList& fonts)
    : fFonts(fonts)
{
}

TDialogDisplay::~TDialogDisplay() = default;

void TDialogDisplay::Reset()
{
    Release(true);
    fChoiceTexts.clear();
    fChoiceRects.clear();
    fChoiceParts.Clear();
    fHighlighted = -1;
    fCanScrollUp = fCanScrollDown = false;
    fOverUpArrow = fOverDownArrow = false;
    fSpeaker.Release(true);
    fScrollOffset = 0;
}

void TDialogDisplay::Show(const TBrelloquinObject& dialog, const wxSize& window)
{
    const TBrelloquinObject shown(dialog);
    Reset();
    if (shown.IsEmpty() || shown.IsAny())
        return;
    TBrelloquinObject::operator=(shown);
    if (const TRuntimeCharacterBase* character = TSceneHost::FindCurrentCharacter())
        fSpeaker = *character;

    fActiveFont = fSpeaker.GetLink(XN_CharacterActiveDialogFont);
    fInactiveFont = fSpeaker.GetLink(XN_CharacterInactiveDialogFont);
    fArea = fSpeaker.GetRect(XN_CharacterDialogArea);
    if (fArea.y == -1 || fArea.height <= 1)
        fArea = wxRect(0, 0, window.x, window.y);
    fUpActive.Assign(fSpeaker.GetSprite(XN_CharacterDialogActiveScrollUp));
    fUpInactive.Assign(fSpeaker.GetSprite(XN_CharacterDialogInactiveScrollUp));
    fDownActive.Assign(fSpeaker.GetSprite(XN_CharacterDialogActiveScrollDown));
    fDownInactive.Assign(fSpeaker.GetSprite(XN_CharacterDialogInactiveScrollDown));
    fBackground.Assign(fSpeaker.GetSprite(XN_CharacterDialogSprite));
    fVerticalSpace = fSpeaker.IsEmpty() ? 0 : fSpeaker.GetInt(XN_CharacterDialogVerticalSpace);

    fFonts.SelectFont(fInactiveFont);
    TObjectList values;
    GetDatabase()->GetObjects(eValues, values, false);
    TObjectList parts;
    GetSortedLinks(XN_DialogDialogParts, parts);
    for (const auto& part : parts) {
        if (!IsOffered(*part))
            continue;
        wxString text = TText(part->GetLink(XN_DialogPartText)).GetText();
        TText::ReplaceValueTags(text, values);
        // A pause tag and what follows it belong to speech, never to a choice.
        const size_t pause = text.find("<p");
        if (pause != wxString::npos)
            text.erase(pause);
        fChoiceTexts.push_back(WrapChoiceText(text, fArea.width, fFonts));
        fChoiceRects.push_back(wxRect());
        fChoiceParts.PushBack(*part);
    }

    wxPoint position = fArea.GetTopLeft();
    for (size_t i = 0; i < fChoiceTexts.size(); ++i) {
        wxPoint size;
        fFonts.MeasureText(fChoiceTexts[i], size);
        fChoiceRects[i] = wxRect(position.x, position.y, size.x, size.y);
        position.y += size.y + fVerticalSpace;
    }

    // The pointer tests use the arrows' screen rectangles before the arrows are first drawn.
    wxRect source, destination;
    for (TTextureSprite* arrow : {&fUpActive, &fUpInactive, &fDownActive, &fDownInactive})
        arrow->ComputeScreenRects(source, destination);
    UpdateScrollFlags();
}

void TDialogDisplay::UpdateScrollFlags()
{
    fCanScrollUp = fScrollOffset > 0;
    fCanScrollDown = !fChoiceRects.empty() && fChoiceRects.back().GetBottom() > fArea.GetBottom();
}

void TDialogDisplay::OnMouseMove(const wxPoint& point)
{
    fPointer = point;
    fHighlighted = -1;
    wxRect arrow;
    fUpActive.GetScreenRect(arrow);
    fOverUpArrow = fCanScrollUp && arrow.Contains(point);
    fDownActive.GetScreenRect(arrow);
    fOverDownArrow = fCanScrollDown && arrow.Contains(point);
    if (!fArea.Contains(point))
        return;
    for (size_t i = 0; i < fChoiceRects.size(); ++i) {
        if (fChoiceRects[i].Contains(point) && Contains(fArea, fChoiceRects[i])) {
            fHighlighted = static_cast<int>(i);
            return;
        }
    }
}

void TDialogDisplay::Draw()
{
    fBackground.Draw(1.0f, -1);
    const bool overArrow = fOverUpArrow || fOverDownArrow;
    for (size_t i = 0; i < fChoiceRects.size(); ++i) {
        if (!Contains(fArea, fChoiceRects[i]))
            continue;
        const bool active = static_cast<int>(i) == fHighlighted && !overArrow;
        fFonts.SelectFont(active ? fActiveFont : fInactiveFont);
        fFonts.DrawText(fChoiceTexts[i], 0, fChoiceRects[i].GetTopLeft(), 1.0f);
    }
    if (fCanScrollUp)
        (fOverUpArrow ? fUpActive : fUpInactive).Draw(1.0f, -1);
    if (fCanScrollDown)
        (fOverDownArrow ? fDownActive : fDownInactive).Draw(1.0f, -1);
}

void TDialogDisplay::OnClick()
{
    if (fOverUpArrow) {
        Scroll(false);
        return;
    }
    if (fOverDownArrow) {
        Scroll(true);
        return;
    }
    if (fHighlighted < 0 || static_cast<size_t>(fHighlighted) >= fChoiceParts.Size())
        return;
    // A handle of its own: choosing resets the display, which empties the list.
    const TBrelloquinObject part(*fChoiceParts.At(static_cast<size_t>(fHighlighted)));
    Choose(part);
}

void TDialogDisplay::Scroll(bool down)
{
    const int count = static_cast<int>(fChoiceRects.size());
    const bool can = down ? fScrollOffset < count : fScrollOffset > 0 && fScrollOffset < count;
    if (count == 0 || !can)
        return;
    const int moved = down ? fScrollOffset : fScrollOffset - 1;
    const int distance = fChoiceRects[static_cast<size_t>(moved)].height + fVerticalSpace;
    for (wxRect& rect : fChoiceRects)
        rect.y += down ? -distance : distance;
    fScrollOffset += down ? 1 : -1;
    UpdateScrollFlags();
    // The list moved under the pointer: an arrow that went away is no longer under it, and another
    // choice may be.
    OnMouseMove(fPointer);
}

void TDialogDisplay::Choose(const TBrelloquinObject& part)
{
    if (part.GetBool(XN_DialogPartRemove))
        part.SetBool(XN_DialogPartAvailable, false, false);
    TBrelloquinObject game;
    GetDatabase()->GetGameObject(game);
    DeleteFinishedActions(game);
    const TBrelloquinObject action = Assemble(part, *this, fSpeaker, game);
    if (TActionService* actions = TActionService::Get())
        actions->StartAction(action);
    Reset();
}

TBrelloquinObject TDialogDisplay::Assemble(const TBrelloquinObject& part, const TBrelloquinObject& dialog,
                                           const TBrelloquinObject& speaker, const TBrelloquinObject& game)
{
    SetAsideLastAction(game);
    TBrelloquinObject action;
    AssembleAction(action, part, game);

    TObjectList parts;
    action.GetSortedLinks(XN_ActionActionParts, parts);
    bool showsDialog = false;
    for (const auto& actionPart : parts)
        showsDialog = showsDialog || actionPart->GetInt(XN_ActionPartCommand) == TActionPart::eCommandShowDialog;
    // An action that starts by naming the choice itself says and leads on by itself.
    if (!action.IsEmpty() && (parts.Empty() || parts.Front()->GetLink(XN_ActionPartLink) != part))
        AddSpeechAndReturn(action, part, dialog, speaker, showsDialog);
    if (!action.IsEmpty())
        fChosenParts.emplace_back(action, part);
    return action;
}

TBrelloquinObject TDialogDisplay::GetSavedName(const TBrelloquinObject& action) const
{
    for (const auto& [assembled, part] : fChosenParts)
        if (!assembled.IsEmpty() && assembled == action)
            return part;
    return action;
}

TBrelloquinObject TDialogDisplay::AssembleAgain(const TBrelloquinObject& saved)
{
    if (saved.GetId().fTableId != eDialogParts)
        return saved;
    TBrelloquinObject dialog;
    saved.GetParent(dialog);
    TBrelloquinObject game;
    saved.GetDatabase()->GetGameObject(game);
    if (dialog.GetId().fTableId != eDialogs)
        return TBrelloquinObject();
    // The speaker is the current character, as when the dialog was shown.
    TBrelloquinObject speaker;
    if (const TRuntimeCharacterBase* character = TSceneHost::FindCurrentCharacter())
        speaker = *character;
    return Assemble(saved, dialog, speaker, game);
}

void TDialogDisplay::PrepareSave(const TBrelloquinObject& game)
{
    DeleteFinishedActions(game);
    SetAsideLastAction(game);
}

void TDialogDisplay::DeleteFinishedActions(const TBrelloquinObject& game)
{
    for (auto it = fRetiredActions.begin(); it != fRetiredActions.end();) {
        const TBrelloquinObject& retired = **it;
        if (!retired.IsEmpty() && IsRunning(retired)) {
            ++it;
            continue;
        }
        if (!retired.IsEmpty())
            retired.GetDatabase()->DeleteChildren(retired);
        it = fRetiredActions.Erase(it);
    }
    const TBrelloquinObject last(game.GetLink(XN_GameDialogAction));
    if (IsAssembledAction(last, game) && !IsRunning(last))
        last.Delete();
    std::erase_if(fChosenParts, [](const auto& chosen) { return chosen.first.IsEmpty(); });
}

void TDialogDisplay::SetAsideLastAction(const TBrelloquinObject& game)
{
    // What is left of the previous action still runs: it is set aside until it ends.
    const TBrelloquinObject previous(game.GetLink(XN_GameDialogAction));
    if (!IsAssembledAction(previous, game))
        return;
    previous.GetDatabase()->ReleaseFromParent(previous);
    fRetiredActions.PushBack(previous);
}
