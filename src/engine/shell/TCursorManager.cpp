// TCursorManager: the game's mouse cursor.
#include "engine/shell/TCursorManager.h"

#include "data/files/GameXMLNames.h"
#include "data/game/TBrelloquinGame.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/model/TObjectList.h"
#include "engine/scene/TAnimationInstanceBase.h"
#include "engine/scene/TAnimationService.h"
#include "engine/scene/TItemDisplay.h"
#include "engine/shell/TCursorEntry.h"

TCursorManager::TCursorManager() = default;

// The running pointer is dropped without a hide call; the entries' destructors then unload its
// animation with the rest.
TCursorManager::~TCursorManager()
{
    // The entries unload the animations, the running one among them.
    fRunningAnimation = nullptr;
    fItemDisplay.reset();
    fEntries.clear();
}

// Cursors are added before buttons so that AddCommandToCursor finds their entries. A button whose
// cursor has no entry is dropped there.
void TCursorManager::AddGameCursors(const TBrelloquinGame& game)
{
    TObjectList cursors;
    game.GetObjects(eCursors, cursors, false);
    for (const auto& cursor : cursors)
        AddCursor(*cursor);
    TObjectList buttons;
    game.GetObjects(eButtons, buttons, false);
    for (const auto& button : buttons) {
        const TBrelloquinObject& cursor = button->GetLink(XN_ButtonCursor);
        if (!cursor.IsEmpty())
            AddCommandToCursor(cursor.GetId().fObjectId, button->GetId().fObjectId);
    }
}

void TCursorManager::AddCursor(const TBrelloquinObject& cursor)
{
    if (cursor.IsEmpty())
        return;
    const int cursorId = cursor.GetId().fObjectId;
    // A cursor whose object id is already listed is ignored.
    for (const auto& entry : fEntries)
        if (entry->GetCursorId() == cursorId)
            return;
    auto entry = std::make_unique<TCursorEntry>(cursor);
    TAnimationService* animations = TAnimationService::Get();
    for (const TBrelloquinObject* animation : {&entry->GetActiveAnimation(), &entry->GetInactiveAnimation()}) {
        if (animation->IsEmpty())
            continue;
        // Cursor animations always loop.
        animation->SetInt(XN_AnimationNumberOfLoops, 0, true);
        if (animations)
            animations->PreloadAnimation(*animation, true);
    }
    fEntries.push_back(std::move(entry));
    // Adding a cursor clears the current choice, so a cursor must be selected again afterwards.
    fCurrentEntry.reset();
}

void TCursorManager::AddCommandToCursor(int cursorId, int buttonId)
{
    for (const auto& entry : fEntries)
        if (entry->GetCursorId() == cursorId) {
            entry->AddCommand(buttonId);
            return;
        }
}

// The new cursor keeps the current look, active or inactive; with no current entry it starts
// inactive.
void TCursorManager::SetCursor(int id, bool byCursorId)
{
    const TCursorEntry* current = GetCurrentEntry();
    SelectCursor(current && current->IsActiveState(), id, byCursorId);
}

// The first entry that matches wins, by cursor id or by a command button id. When nothing matches,
// no entry is current, and the running animation is not hidden.
void TCursorManager::SelectCursor(bool active, int id, bool byCursorId)
{
    fCurrentEntry.reset();
    for (size_t i = 0; i < fEntries.size(); ++i) {
        const TCursorEntry& entry = *fEntries[i];
        if (byCursorId ? entry.GetCursorId() != id : !entry.HasCommand(id))
            continue;
        HideRunningAnimation();
        fCurrentEntry = i;
        // The flag is set against the wish so that the look is always shown afresh.
        fEntries[i]->SetActiveState(!active);
        if (active)
            Activate();
        else
            Deactivate();
        return;
    }
}

void TCursorManager::Activate()
{
    ShowLook(true);
}

void TCursorManager::Deactivate()
{
    ShowLook(false);
}

void TCursorManager::ShowLook(bool active)
{
    TCursorEntry* entry = GetCurrentEntry();
    // Asking for the look that is already set does nothing, so repeated calls do not restart the
    // animation.
    if (!entry || entry->IsActiveState() == active)
        return;
    entry->SetActiveState(active);
    HideRunningAnimation();
    const TBrelloquinObject& animation = active ? entry->GetActiveAnimation() : entry->GetInactiveAnimation();
    TAnimationService* animations = TAnimationService::Get();
    if (animations && !animation.IsEmpty()) {
        fRunningAnimation = animations->ShowAnimation(animation, false, 100, false);
        if (fRunningAnimation)
            fRunningObject = animation;
    }
}

bool TCursorManager::IsActiveState() const
{
    const TCursorEntry* entry = GetCurrentEntry();
    return entry && entry->IsActiveState();
}

TAnimationInstanceBase* TCursorManager::GetRunningAnimation() const
{
    if (!fRunningAnimation)
        return nullptr;
    const TAnimationService* animations = TAnimationService::Get();
    // The pointer is returned only while the service still finds that same instance for the
    // object; a pointer the list has dropped is never handed out.
    if (!animations || animations->FindInstance(fRunningObject) != fRunningAnimation)
        return nullptr;
    return fRunningAnimation;
}

wxPoint TCursorManager::GetTextAnchor() const
{
    TAnimationInstanceBase* running = GetRunningAnimation();
    if (!running || !running->GetCurrentSprite())
        return fMousePosition;
    const int width = running->GetFrameSize().x;
    // The anchor is the right edge of the frame: with the mouse at x 100, a frame 32 wide and a
    // centre at x 8, it is at x 124.
    return wxPoint(fMousePosition.x + width - running->GetCenter().x, fMousePosition.y);
}

void TCursorManager::ShowItem(const TBrelloquinObject& item)
{
    fItemDisplay.reset();
    if (!item.IsEmpty())
        fItemDisplay = std::make_unique<TItemDisplay>(item);
}

void TCursorManager::ClearItem()
{
    fItemDisplay.reset();
}

void TCursorManager::Draw()
{
    // A held item replaces the cursor animation while it is shown.
    if (fItemDisplay) {
        fItemDisplay->CenterAt(fMousePosition);
        fItemDisplay->Draw();
        return;
    }
    TAnimationInstanceBase* running = GetRunningAnimation();
    if (!running)
        return;
    // The animation follows the mouse, moved there every frame before it is drawn.
    running->SetPosition(fMousePosition, -1);
    running->Draw(1.0f, -1);
}

TCursorEntry* TCursorManager::GetCurrentEntry() const
{
    // fCurrentEntry holds an index into fEntries, or nothing.
    return fCurrentEntry ? fEntries[*fCurrentEntry].get() : nullptr;
}

void TCursorManager::HideRunningAnimation()
{
    // The pointer is cleared either way; the service is asked to hide the animation only while it
    // still lists the instance.
    const bool listed = GetRunningAnimation() != nullptr;
    fRunningAnimation = nullptr;
    if (!listed)
        return;
    if (TAnimationService* animations = TAnimationService::Get())
        animations->HideAnimation(fRunningObject, true);
}
