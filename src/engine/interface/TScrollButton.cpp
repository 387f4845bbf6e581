// TScrollButton: moving an interface's items by its scroll step.
#include "engine/interface/TScrollButton.h"

#include "data/files/GameXMLNames.h"
#include "data/game/kinds/display/TButton.h"
#include "engine/scene/ClampToInt.h"
#include "engine/scene/TEventRecord.h"

#include <algorithm>
#include <cstdint>

TScrollButton::TScrollButton(const TBrelloquinObject& button, TInterfaceBase* owner)
    : TConditionalButton(button, owner)
    , fScrollUp(button.GetInt(XN_ButtonType) == TButton::eButtonScrollUp)
{
}

void TScrollButton::HandleEvent(TEventRecord& event)
{
    if (event.fKind == eEventLeftClick || event.fKind == eEventDoubleClick || event.fKind == eEventRelease) {
        if (TBrelloquinObject interface; TButton(*this).GetInterface(interface)) {
            // Position and step come from game data: the sum is kept within int; the interface
            // clamps it to its items.
            const int64_t step = interface.GetInt(XN_InterfaceScrollStepSize);
            const int64_t position = int64_t{interface.GetInt(XN_InterfaceItemsScrollPosition)} +
                                     (fScrollUp ? -step : step);
            interface.SetInt(XN_InterfaceItemsScrollPosition,
                             ClampToInt(position), true);
        }
    }
    TConditionalButton::HandleEvent(event);
}

void TScrollButton::PostEvent(TEventRecord&, const TEventResult&)
{
}
