// TItemDisplay: placing inventory items and taking them up as a command's item.
#include "engine/scene/TItemDisplay.h"

#include "data/files/GameXMLNames.h"
#include "engine/interface/TInterfaceBase.h"
#include "engine/scene/EventTypes.h"
#include "engine/scene/TAnimationInstanceBase.h"
#include "engine/scene/TCommandState.h"
#include "engine/scene/TEventRecord.h"
#include "engine/scene/TSceneHost.h"

namespace {

// ButtonCommandType of the commands that take an item along.
constexpr int kCombinedCommand = 1;
constexpr int kGiveCommand = 2;

} // namespace

TItemDisplay::TItemDisplay(const TBrelloquinObject& item, TInterfaceBase* owner)
    : TObjectDisplay(item)
    , fOwner(owner)
{
    fNoApproach = true;
    fNoPostEvent = false;
    SetActive(true);
}

template <typename TPlace>
void TItemDisplay::Place(TPlace place)
{
    if (fCurrentAnimation && fCurrentAnimation->HasValidFrame()) {
        const wxSize size = fCurrentAnimation->GetFrameSize();
        fCurrentAnimation->SetSpritePosition(place(size.x, size.y));
        return;
    }
    fPicture.SetPosition(place(fPicture.GetCutWidth(), fPicture.GetCutHeight()));
}

void TItemDisplay::PlaceInRect(const wxRect& rect)
{
    Place([&](int width, int height) {
        return wxPoint(rect.x + ((rect.width - width) >> 1), rect.y + ((rect.height - height) >> 1));
    });
}

void TItemDisplay::CenterAt(const wxPoint& point)
{
    Place([&](int width, int height) { return wxPoint(point.x - (width >> 1), point.y - (height >> 1)); });
}

void TItemDisplay::RestartAnimation()
{
    if (fActive && !GetLink(XN_ObjectAnimation).IsEmpty() && !fCurrentAnimation) {
        SetActive(false);
        SetActive(true);
    }
}

void TItemDisplay::PreEvent(TEventRecord& event)
{
    // The game owns its items, so the interface cannot be found from the item's data: the item
    // display keeps the interface that made it.
    if (!fOwner)
        return;
    if (TDisplayObject* slot = fOwner->FindItemSlotOf(*this))
        slot->HandleEvent(event);
}

void TItemDisplay::PostEvent(TEventRecord& event, const TEventResult& result)
{
    const bool click = event.fKind == eEventLeftClick || event.fKind == eEventDoubleClick ||
                       event.fKind == eEventRelease;
    if (!result.fFound && event.fItem.IsEmpty() && click) {
        TBrelloquinObject game;
        TSceneHost::GetGameObject(game);
        const bool picked = game.GetBool(XN_GameDraggableItems) && event.fCommand.GetBool(XN_ButtonDraggable);
        const int commandType = event.fCommand.GetInt(XN_ButtonCommandType);
        if (commandType == kCombinedCommand || commandType == kGiveCommand || picked) {
            // A picked item hangs at the cursor, where a right click can put it away again.
            if (TCommandState* state = TSceneHost::FindCommandState(); picked && state)
                state->SetItem(*this, true);
            event.fItem = *this;
            event.fItemPicked = picked;
            return;
        }
    }
    TDisplayObject::PostEvent(event, result);
}
