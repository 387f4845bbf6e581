// TInterfaceBase: a run-time interface: a panel over or beside the scene (verbs, inventory) with its
// background, hit area, buttons and the item displays of the current character's items. It is a
// handle of its Interfaces object and the view it is drawn through (placed by the engine's layout,
// never scrolled). It owns its buttons and item displays: a change of a button's condition makes it
// check every button again, and an item display clicked asks it for the item slot that shows it.
#pragma once

#include "data/files/TPerfTimer.h"
#include "data/files/TPointList.h"
#include "data/model/TBrelloquinObject.h"
#include "render/gl/TTextureSprite.h"
#include "render/picture/TScrollView.h"

#include <wx/gdicmn.h>

#include <vector>

class TDisplayObject;
class TItemDisplay;
class TObjectList;
class TRuntimeButton;

class TInterfaceBase : public TScrollView, public TBrelloquinObject
{
public:
    // An interface of no object: nothing to show, hit or draw.
    TInterfaceBase();
    explicit TInterfaceBase(const TBrelloquinObject& interface);
    // Deletes every button and item display, first telling the command state.
    ~TInterfaceBase() override;
    TInterfaceBase(const TInterfaceBase&) = delete;
    TInterfaceBase& operator=(const TInterfaceBase&) = delete;

    // Shows or hides every button by its condition; with refreshHover the pointer's last position
    // is handled again, so what lies under it follows.
    virtual void UpdateButtonConditions(bool refreshHover);
    // The item-slot button that shows the item display now, or null.
    virtual TDisplayObject* FindItemSlotOf(const TItemDisplay& display);

    // The button or the shown item display under a window point, or null (also while hidden).
    TDisplayObject* FindButtonAt(const wxPoint& point);
    // The button, else the item display, of a data object; null when none.
    TDisplayObject* FindButtonOf(const TBrelloquinObject& object);
    // Visible, and the window point lies in the hit rectangle and in the border (when there is one).
    bool ContainsPoint(const wxPoint& point) const;
    // The item displays follow the items (in that order); the scroll position stays within them.
    void UpdateItems(const TObjectList& items);
    // A visibility fade to percent over milliseconds (0: at once).
    void StartFade(int percent, int milliseconds);
    // The view shows or hides by InterfaceVisible.
    void ApplyVisible();
    // Background, buttons, the shown items and the action text.
    void Draw() override;
    // No button and no item display reacts any more.
    void DeactivateButtons();
    // Highlights the command button of the object; with apply it becomes the game's command.
    void SetActiveCommand(const TBrelloquinObject& command, bool apply);
    // The stored state applies again after a savegame was read.
    void RestoreAfterLoad();
    // The target visibility in percent.
    int GetVisibility() const;
    // The object of the current command button, or an empty handle.
    TBrelloquinObject GetActiveCommand() const;

    int GetWidth() const { return fSize.x; }
    int GetHeight() const { return fSize.y; }
    float GetCurrentVisibility() const { return fVisibility; }
    const wxRect& GetHitRect() const { return fHitRect; }
    const std::vector<TRuntimeButton*>& GetButtons() const { return fButtons; }
    const std::vector<TItemDisplay*>& GetItemDisplays() const { return fItemDisplays; }
    TRuntimeButton* GetScrollUpButton() const { return fScrollUp; }
    TRuntimeButton* GetScrollDownButton() const { return fScrollDown; }
    TRuntimeButton* GetCurrentCommand() const { return fCurrentCommand; }
    int GetActiveItemSlotCount() const { return fActiveItemSlots; }

protected:
    // Builds background, border, size and buttons from the Interfaces object.
    void Build();
    // The scroll buttons and the item displays follow the scroll position.
    void UpdateScrolling();

private:
    void SelectStandardCommand();
    void CreateButton(const TBrelloquinObject& button);
    void UpdateFade();
    // The item display shown by the k-th active item slot, or null.
    TItemDisplay* ShownItem(int activeSlot) const;

    float fVisibility = 1.0f;
    float fFadeStart = 1.0f;
    float fFadeTarget = 1.0f;
    int fFadeDuration = 0;
    TPerfTimer fFadeTimer;
    wxRect fHitRect;
    TPolygonList fBorder;
    TTextureSprite fBackground;
    wxPoint fSize{0, 0};
    std::vector<TRuntimeButton*> fActionAreas;
    std::vector<TRuntimeButton*> fCommands;
    std::vector<TItemDisplay*> fItemDisplays;
    std::vector<TRuntimeButton*> fItemSlots;
    TRuntimeButton* fScrollUp = nullptr;
    TRuntimeButton* fScrollDown = nullptr;
    // In InterfaceButtons order; the buttons are owned through the lists above.
    std::vector<TRuntimeButton*> fButtons;
    TRuntimeButton* fCurrentCommand = nullptr;
    int fActiveItemSlots = 0;
};
