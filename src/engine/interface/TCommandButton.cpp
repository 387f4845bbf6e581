// TCommandButton: choosing the verb of the next click.
#include "engine/interface/TCommandButton.h"

#include "data/files/GameXMLNames.h"
#include "data/game/kinds/display/TButton.h"
#include "engine/scene/TEventRecord.h"

void TCommandButton::HandleEvent(TEventRecord& event)
{
    if (event.fKind == eEventLeftClick || event.fKind == eEventDoubleClick || event.fKind == eEventRelease) {
        // The interface's reaction resets the command state's event, which may be this record:
        // the click keeps its kind so that the button's actions still match it.
        const int kind = event.fKind;
        if (TBrelloquinObject interface; TButton(*this).GetInterface(interface))
            interface.SetLink(XN_InterfaceActiveCommand, *this, true);
        event.fKind = kind;
    }
    TConditionalButton::HandleEvent(event);
}

bool TCommandButton::IsStandardCommand() const
{
    return TButton(*this).IsStandardCommand();
}
