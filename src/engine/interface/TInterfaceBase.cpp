// TInterfaceBase: building an interface, its buttons' conditions, hit tests, item slots and
// scrolling, fading, the command choice and drawing.
#include "engine/interface/TInterfaceBase.h"

#include "data/files/GameXMLNames.h"
#include "data/game/kinds/display/TButton.h"
#include "data/game/kinds/display/TInterface.h"
#include "data/model/TObjectList.h"
#include "engine/character/Polygons.h"
#include "engine/interface/TActionAreaButton.h"
#include "engine/interface/TCommandButton.h"
#include "engine/interface/TInterfaceHost.h"
#include "engine/interface/TItemSlotButton.h"
#include "engine/interface/TScrollButton.h"
#include "engine/scene/ClampToInt.h"
#include "engine/scene/TCommandState.h"
#include "engine/scene/TItemDisplay.h"
#include "engine/scene/TRuntimeCharacterBase.h"
#include "engine/scene/TSceneHost.h"
#include "render/gl/TRuntimeFont.h"
#include "render/gl/TRuntimeFontList.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// Plain commands and commands inside a group both count as commands when a first command is picked
// without a standard command.
bool IsCommandType(int type)
{
    return type == TButton::eButtonCommand || type == TButton::eButtonCommandInGroup;
}

} // namespace

TInterfaceBase::TInterfaceBase() = default;

TInterfaceBase::TInterfaceBase(const TBrelloquinObject& interface)
    : TBrelloquinObject(interface)
{
}

TInterfaceBase::~TInterfaceBase()
{
    // The command state may be absent; then buttons and displays are only deleted, with nothing
    // told to forget them.
    TCommandState* state = TSceneHost::FindCommandState();
    // Every button once: a scroll button replaced by a later one stays in the list of all buttons
    // and is deleted from there.
    for (TRuntimeButton* button : fButtons) {
        if (state)
            state->ForgetObject(*button);
        delete button;
    }
    for (TItemDisplay* display : fItemDisplays) {
        if (state)
            state->ForgetObject(*display);
        delete display;
    }
}

void TInterfaceBase::Build()
{
    // An empty handle builds nothing, so fSize stays 0,0 and there are no buttons.
    if (IsEmpty())
        return;
    ApplyVisible();
    // Writes InterfaceActiveCommand without notifying; SetActiveCommand further down reads it once
    // the command buttons exist.
    SelectStandardCommand();

    fBackground.Assign(GetSprite(XN_InterfaceSprite));
    fSize = wxPoint(fBackground.GetCutWidth(), fBackground.GetCutHeight());
    // The hit rectangle starts as the background's cut and is replaced by the border polygons'
    // bounding box when a border is given.
    fHitRect = fBackground.GetCutting();

    TPointList border;
    GetPoints(XN_InterfaceBorder, border);
    SplitPolygons(border, fBorder);
    if (!fBorder.Empty())
        fHitRect = GetPolygonsBoundingBox(fBorder);

    // View and scene get the same size, so the interface itself never has anything to scroll.
    SetViewSize(fSize.x, fSize.y);
    SetSceneSize(fSize.x, fSize.y);

    TObjectList buttons;
    // The sorted order becomes the order of fButtons, which the hit test and drawing use to map
    // active item slots to items.
    GetSortedLinks(XN_InterfaceButtons, buttons);
    for (const auto& button : buttons)
        if (!button->IsEmpty())
            CreateButton(*button);

    // Without apply this only highlights the button and sets fCurrentCommand; cursor, character
    // and game stay untouched.
    SetActiveCommand(GetLink(XN_InterfaceActiveCommand), false);
    UpdateButtonConditions(true);
}

void TInterfaceBase::SelectStandardCommand()
{
    // The standard command wins; otherwise the first non-empty command button in sorted order;
    // with neither, the link is left as it was.
    const TBrelloquinObject& standard = GetLink(XN_InterfaceStandardCommand);
    if (!standard.IsEmpty()) {
        SetLink(XN_InterfaceActiveCommand, standard, false);
        return;
    }
    TObjectList buttons;
    GetSortedLinks(XN_InterfaceButtons, buttons);
    for (const auto& button : buttons)
        if (!button->IsEmpty() && IsCommandType(button->GetInt(XN_ButtonType))) {
            SetLink(XN_InterfaceActiveCommand, *button, false);
            return;
        }
}

void TInterfaceBase::CreateButton(const TBrelloquinObject& data)
{
    TRuntimeButton* button = nullptr;
    switch (data.GetInt(XN_ButtonType)) {
    case TButton::eButtonPlaceholder:
        button = new TItemSlotButton(data, this);
        fItemSlots.push_back(button);
        break;
    case TButton::eButtonScrollUp:
        button = new TScrollButton(data, this);
        fScrollUp = button;
        break;
    case TButton::eButtonScrollDown:
        button = new TScrollButton(data, this);
        fScrollDown = button;
        break;
    case TButton::eButtonCommand:
    case TButton::eButtonCommandInGroup:
        button = new TCommandButton(data, this);
        fCommands.push_back(button);
        break;
    case TButton::eButtonActionArea:
        button = new TActionAreaButton(data, this);
        fActionAreas.push_back(button);
        break;
    // Types without a case never enter fButtons, so they are never tested, drawn or deleted.
    default:
        // A command group is only a heading of its commands: nothing to show or click.
        return;
    }
    fButtons.push_back(button);
}

void TInterfaceBase::UpdateButtonConditions(bool refreshHover)
{
    // Recounted from zero on every call, since conditions may have changed for any slot.
    fActiveItemSlots = 0;
    for (TRuntimeButton* button : fButtons) {
        if (button->IsEmpty()) {
            button->SetActive(false);
            continue;
        }
        // Scroll buttons also depend on the scroll position, so UpdateScrolling decides them.
        if (button == fScrollUp || button == fScrollDown)
            continue;
        button->SetActive(TButton(*button).IsConditionMet());
        if (button->GetInt(XN_ButtonType) == TButton::eButtonPlaceholder && button->IsActive())
            ++fActiveItemSlots;
    }
    // A current command that has just been hidden cannot stay chosen, so the data interface moves
    // on to the next command.
    if (fCurrentCommand && !fCurrentCommand->IsActive())
        TInterface(*this).SelectNextCommand();
    // Must follow the count above, since the visible item range depends on fActiveItemSlots.
    UpdateScrolling();
    if (refreshHover)
        if (TInterfaceHost* host = TInterfaceHost::Get())
            host->RefreshHover();
}

void TInterfaceBase::UpdateScrolling()
{
    const int64_t first = GetInt(XN_InterfaceItemsScrollPosition);
    // Example: position 2, three active slots and seven items give first 2 and last 4, so up and
    // down are both active and displays 2 to 4 are active. With no active slot, last is first-1
    // and no display is active.
    const int64_t last = first + fActiveItemSlots - 1;
    const int64_t count = static_cast<int64_t>(fItemDisplays.size());
    if (fScrollUp)
        fScrollUp->SetActive(first > 0 && TButton(*fScrollUp).IsConditionMet());
    if (fScrollDown)
        fScrollDown->SetActive(last < count - 1 && TButton(*fScrollDown).IsConditionMet());
    for (int64_t i = 0; i < count; ++i)
        fItemDisplays[static_cast<size_t>(i)]->SetActive(first <= i && i <= last);
}

TItemDisplay* TInterfaceBase::ShownItem(int activeSlot) const
{
    // Computed in 64 bits so a large stored position plus the slot cannot overflow.
    const int64_t index = int64_t{GetInt(XN_InterfaceItemsScrollPosition)} + activeSlot;
    if (index < 0 || index >= static_cast<int64_t>(fItemDisplays.size()))
        return nullptr;
    return fItemDisplays[static_cast<size_t>(index)];
}

TDisplayObject* TInterfaceBase::FindItemSlotOf(const TItemDisplay& display)
{
    // k counts only active slots, so the k-th active slot shows the item at scroll position plus
    // k.
    int k = 0;
    for (TRuntimeButton* slot : fItemSlots) {
        if (!slot->IsActive())
            continue;
        if (ShownItem(k) == &display)
            return slot;
        ++k;
    }
    return nullptr;
}

TDisplayObject* TInterfaceBase::FindButtonAt(const wxPoint& point)
{
    if (!IsVisible())
        return nullptr;
    // Turns the window point into the interface's own coordinates.
    const wxPoint local = point + GetScrollPosition() - GetOrigin();
    int k = 0;
    for (TRuntimeButton* button : fButtons) {
        const bool slot = button->GetInt(XN_ButtonType) == TButton::eButtonPlaceholder;
        // A hit slot that shows an item returns that display; an empty slot returns itself.
        // Example: slots A inactive, B and C active, position 3: a hit on C has k 1 and gives item
        // 4.
        if (button->HitTest(local)) {
            if (slot)
                if (TItemDisplay* shown = ShownItem(k))
                    return shown;
            return button;
        }
        if (slot && button->IsActive())
            ++k;
    }
    return nullptr;
}

TDisplayObject* TInterfaceBase::FindButtonOf(const TBrelloquinObject& object)
{
    // Buttons are searched before item displays; equality compares the data objects.
    for (TRuntimeButton* button : fButtons)
        if (*button == object)
            return button;
    for (TItemDisplay* display : fItemDisplays)
        if (*display == object)
            return display;
    return nullptr;
}

bool TInterfaceBase::ContainsPoint(const wxPoint& point) const
{
    if (!IsVisible())
        return false;
    const wxPoint local = point - GetOrigin();
    if (!fHitRect.Contains(local))
        return false;
    // The rectangle is a fast reject; the border polygons then decide the exact shape.
    return fBorder.Empty() || PointInPolygons(local, fBorder);
}

void TInterfaceBase::UpdateItems(const TObjectList& items)
{
    TCommandState* state = TSceneHost::FindCommandState();
    // kept is built in the order of items, reusing a display with an equal object; what is left in
    // fItemDisplays afterwards is no longer listed and is deleted.
    std::vector<TItemDisplay*> kept;
    for (const auto& item : items) {
        auto found = std::find_if(fItemDisplays.begin(), fItemDisplays.end(),
                                  [&](TItemDisplay* display) { return *display == *item; });
        if (found != fItemDisplays.end()) {
            kept.push_back(*found);
            // An item listed twice gets a display of its own the second time.
            fItemDisplays.erase(found);
            continue;
        }
        auto* display = new TItemDisplay(*item, this);
        // A new display takes the current visibility at once, so it matches an interface in the
        // middle of a fade.
        display->SetVisibility(static_cast<int>(fVisibility * 100.0f), 0);
        kept.push_back(display);
    }
    for (TItemDisplay* gone : fItemDisplays) {
        if (state)
            state->ForgetObject(*gone);
        delete gone;
    }
    fItemDisplays = std::move(kept);

    int64_t position = GetInt(XN_InterfaceItemsScrollPosition);
    const int64_t count = static_cast<int64_t>(fItemDisplays.size());
    const int step = GetInt(XN_InterfaceScrollStepSize);
    if (count == 0) {
        position = 0;
    } else if (step > 0) {
        // Steps back by whole scroll steps until the position lies below the count. Example: five
        // items, step 3, position 6: (6-5)/3+1 is 1, so the position becomes 3. With a step of 0
        // or less, only an empty list resets the position.
        if (position >= count)
            position -= ((position - count) / step + 1) * step;
        if (position < 0)
            position = 0;
    }
    // Written without notifying, so the field listener does not clamp it a second time.
    SetInt(XN_InterfaceItemsScrollPosition, static_cast<int>(position), false);
    UpdateScrolling();
}

void TInterfaceBase::StartFade(int percent, int milliseconds)
{
    // Starting from the current value lets a fade that is interrupted go on from where it stands.
    fFadeStart = fVisibility;
    // Game data may hold any number: an interface is at most fully opaque.
    fFadeTarget = static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
    fFadeDuration = milliseconds;
    fFadeTimer.Restart();
    // With zero duration the elapsed time is never below it, so the target applies at once.
    if (milliseconds == 0)
        UpdateFade();
}

void TInterfaceBase::UpdateFade()
{
    if (fVisibility == fFadeTarget)
        return;
    const int elapsed = fFadeTimer.GetElapsed();
    // Linear in time. Example: start 1.0, target 0.0, 400 ms, 100 ms elapsed gives 0.75, and every
    // child gets 75 percent.
    if (elapsed < fFadeDuration)
        fVisibility = fFadeStart + (fFadeTarget - fFadeStart) * static_cast<float>(elapsed) /
                                       static_cast<float>(fFadeDuration);
    else
        fVisibility = fFadeTarget;
    const int percent = static_cast<int>(fVisibility * 100.0f);
    for (TRuntimeButton* button : fButtons)
        button->SetVisibility(percent, 0);
    for (TItemDisplay* display : fItemDisplays)
        display->SetVisibility(percent, 0);
}

void TInterfaceBase::ApplyVisible()
{
    const bool visible = GetBool(XN_InterfaceVisible);
    // Acts only on a change. Showing checks conditions again, which also restores the scroll
    // buttons; hiding turns off only scroll buttons and item displays, and other buttons keep
    // their state.
    if (visible == IsVisible())
        return;
    SetVisible(visible);
    if (visible) {
        UpdateButtonConditions(true);
        return;
    }
    if (fScrollUp)
        fScrollUp->SetActive(false);
    if (fScrollDown)
        fScrollDown->SetActive(false);
    for (TItemDisplay* display : fItemDisplays)
        display->SetActive(false);
}

void TInterfaceBase::DeactivateButtons()
{
    for (TRuntimeButton* button : fButtons)
        button->SetActive(false);
    for (TItemDisplay* display : fItemDisplays)
        display->SetActive(false);
}

void TInterfaceBase::SetActiveCommand(const TBrelloquinObject& command, bool apply)
{
    for (TRuntimeButton* button : fCommands) {
        // Every command button is highlighted only when it is the command; fCurrentCommand changes
        // only on a match, so an unknown command keeps the previous button current but
        // unhighlighted.
        const bool match = *button == command;
        button->SetHighlighted(match);
        if (match)
            fCurrentCommand = button;
    }
    if (!apply || command.IsEmpty())
        return;
    if (fCurrentCommand)
        if (TSceneHost* host = TSceneHost::Get())
            host->SetCursor(fCurrentCommand->GetId().fObjectId, false);
    if (TRuntimeCharacterBase* character = TSceneHost::FindCurrentCharacter())
        character->SetLink(XN_CharacterActiveCommand, command, false);
    TBrelloquinObject game;
    TSceneHost::GetGameObject(game);
    if (!game.IsEmpty())
        game.SetLink(XN_GameActiveCommand, command, false);
    if (TCommandState* state = TSceneHost::FindCommandState())
        state->ResetEvent();
}

void TInterfaceBase::Draw()
{
    if (!IsVisible() || IsEmpty())
        return;
    // Fades advance here, once per drawn frame.
    UpdateFade();
    MakeCurrent();
    fBackground.Draw(fVisibility, -1);

    const int64_t first = GetInt(XN_InterfaceItemsScrollPosition);
    const int64_t count = static_cast<int64_t>(fItemDisplays.size());
    // Buttons are drawn from last to first, and the active slots are filled from the last shown
    // item backwards. Example: position 2, three active slots, four items: last is 3, so the third
    // slot stays empty, the second shows item 3 and the first shows item 2.
    int64_t last = std::min(first + fActiveItemSlots - 1, count - 1);
    int64_t slot = fActiveItemSlots - 1;
    for (auto it = fButtons.rbegin(); it != fButtons.rend(); ++it) {
        TRuntimeButton* button = *it;
        if (button->GetInt(XN_ButtonType) != TButton::eButtonPlaceholder) {
            button->Draw();
            continue;
        }
        if (!button->IsActive())
            continue;
        button->Draw();
        // last above first only while items remain for this slot; the bound checks guard against a
        // position outside the list.
        if (last >= first && slot == last - first && last >= 0 && last < count) {
            TItemDisplay* display = fItemDisplays[static_cast<size_t>(last)];
            display->PlaceInRect(button->GetBounds());
            display->Draw();
            --last;
        }
        --slot;
    }

    if (!GetBool(XN_InterfaceDrawActionText))
        return;
    TInterfaceHost* host = TInterfaceHost::Get();
    TRuntimeFontList* fonts = host ? host->GetInterfaceFontList() : nullptr;
    TCommandState* state = TSceneHost::FindCommandState();
    // Without a host font list or a command state no action text is drawn.
    if (!fonts || !state)
        return;
    fonts->SelectFont(GetLink(XN_InterfaceActionTextFont));
    wxString text;
    state->GetActionText(text);
    wxPoint size(0, 0);
    fonts->MeasureText(text, size);
    const wxRect& rect = GetRect(XN_InterfaceActionTextRect);
    // Centred horizontally at the rectangle's top edge. Example: x 100, width 200, text 60 wide
    // gives 170. Computed in 64 bits and clamped back to int.
    const int64_t x = int64_t{rect.x} + (rect.width >> 1) - (size.x >> 1);
    fonts->DrawText(text, TRuntimeFont::eAlignLeft,
                    wxPoint(ClampToInt(x), rect.y), fVisibility);
}

void TInterfaceBase::RestoreAfterLoad()
{
    ApplyVisible();
    for (TItemDisplay* display : fItemDisplays)
        display->RestartAnimation();
    // The first fade jumps to the saved visibility; the second fades from there to the saved
    // destination over the saved time.
    StartFade(GetInt(XN_InterfaceVisibility), 0);
    StartFade(GetInt(XN_InterfaceDestVisibility), GetInt(XN_InterfaceTimeToDestVisibility));
    SetActiveCommand(GetLink(XN_InterfaceActiveCommand), false);
}

// Reports the fade's target, not the value reached so far.
int TInterfaceBase::GetVisibility() const
{
    return static_cast<int>(fFadeTarget * 100.0f);
}

TBrelloquinObject TInterfaceBase::GetActiveCommand() const
{
    return fCurrentCommand ? TBrelloquinObject(*fCurrentCommand) : TBrelloquinObject();
}
