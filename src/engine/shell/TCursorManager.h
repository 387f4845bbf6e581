// TCursorManager: the game's mouse cursor. Chooses the cursor of the verb, the dialog or an action,
// shows its active or inactive animation by what lies under the pointer, draws it (or the item
// picked up instead) at the pointer, and says where an action text at the cursor starts.
#pragma once

#include "data/model/TBrelloquinObject.h"
#include "render/picture/TScrollView.h"

#include <wx/gdicmn.h>

#include <memory>
#include <optional>
#include <vector>

class TAnimationInstanceBase;
class TBrelloquinGame;
class TCursorEntry;
class TItemDisplay;

class TCursorManager final : public TScrollView
{
public:
    TCursorManager();
    // Deletes the item display and every entry (each gives its animations back).
    ~TCursorManager();

    // An entry for every Cursors object, then every button's ButtonCursor joins its cursor.
    void AddGameCursors(const TBrelloquinGame& game);
    // Adds an entry for the Cursors object unless its id has one; the animations loop and are preloaded.
    void AddCursor(const TBrelloquinObject& cursor);
    // The button's command chooses that cursor.
    void AddCommandToCursor(int cursorId, int buttonId);
    // Selects a cursor keeping the current look (inactive without a current cursor).
    void SetCursor(int id, bool byCursorId);
    // Selects a cursor by its id or by a button id and shows its active or inactive animation. An
    // unknown id leaves no current cursor: the picture shown so far stays, frozen.
    void SelectCursor(bool active, int id, bool byCursorId);
    // The current cursor shows its active (inactive) animation; nothing when it already does.
    void Activate();
    void Deactivate();
    bool IsActiveState() const;
    void SetMousePosition(int x, int y) { fMousePosition = wxPoint(x, y); }
    wxPoint GetMousePosition() const { return fMousePosition; }
    // Where an action text at the cursor starts: the right edge of the cursor picture at the
    // pointer's height.
    wxPoint GetTextAnchor() const;
    // The item's picture replaces the cursor's; an empty object only removes the previous item.
    void ShowItem(const TBrelloquinObject& item);
    void ClearItem();
    bool HasItem() const { return fItemDisplay != nullptr; }
    // The animation showing the current look, or null (also once the animation list let it go).
    TAnimationInstanceBase* GetRunningAnimation() const;
    int GetCursorCount() const { return static_cast<int>(fEntries.size()); }

    // The item centred on the pointer, or else the running animation with its centre at the pointer.
    void Draw() override;

private:
    TCursorEntry* GetCurrentEntry() const;
    // Shows the current entry's animation of that look in place of the running one.
    void ShowLook(bool active);
    void HideRunningAnimation();

    std::vector<std::unique_ptr<TCursorEntry>> fEntries;
    std::optional<size_t> fCurrentEntry;
    wxPoint fMousePosition{0, 0};
    TAnimationInstanceBase* fRunningAnimation = nullptr;
    // The Animations object the running animation plays: the instance is looked up by it before
    // each use, since the list may delete it (an action may unload any animation).
    TBrelloquinObject fRunningObject;
    std::unique_ptr<TItemDisplay> fItemDisplay;
};
