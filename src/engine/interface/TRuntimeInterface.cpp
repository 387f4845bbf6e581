// TRuntimeInterface: building from the Interfaces object and the reactions to its fields.
#include "engine/interface/TRuntimeInterface.h"

#include "data/files/GameXMLNames.h"
#include "engine/interface/TInterfaceHost.h"

namespace {

// Without an installed host, placement changes are ignored.
void Layout(bool placeAtMouse, TInterfaceBase* which)
{
    if (TInterfaceHost* host = TInterfaceHost::Get())
        host->LayoutInterfaces(placeAtMouse, which);
}

} // namespace

TRuntimeInterface::TRuntimeInterface(const TBrelloquinObject& interface)
    : TInterfaceBase(interface)
{
    Build();
    // An empty interface builds nothing and is not observed; the destructor removes the observer
    // under the same test.
    if (!IsEmpty())
        AddObserver(this, TFieldListener::kFieldChanged);
}

TRuntimeInterface::~TRuntimeInterface()
{
    if (!IsEmpty())
        RemoveObserver(this);
}

void TRuntimeInterface::OnFieldChanged(int, int fieldId, const TBrelloquinObject*)
{
    switch (fieldId) {
    case XN_InterfaceOffset:
    case XN_InterfaceDisplacement:
    case XN_InterfaceSize:
        // Placement fields lay out only this interface, keeping its place.
        Layout(false, this);
        break;
    case XN_InterfaceVisibility:
        StartFade(GetInt(XN_InterfaceVisibility), 0);
        break;
    case XN_InterfaceDestVisibility:
        StartFade(GetInt(XN_InterfaceDestVisibility), GetInt(XN_InterfaceTimeToDestVisibility));
        break;
    case XN_InterfaceVisible:
        ApplyVisible();
        // A change of visibility may place the interface at the pointer.
        Layout(true, this);
        break;
    case XN_InterfaceActiveCommand:
        SetActiveCommand(GetLink(XN_InterfaceActiveCommand), true);
        break;
    case XN_InterfaceItemsScrollPosition: {
        const int position = GetInt(XN_InterfaceItemsScrollPosition);
        const int count = static_cast<int>(GetItemDisplays().size());
        // Clamped to 0 up to the last item and written without notifying. Example: four items and
        // position 6 give 3.
        if (position < 0 || count == 0)
            SetInt(XN_InterfaceItemsScrollPosition, 0, false);
        else if (position >= count)
            SetInt(XN_InterfaceItemsScrollPosition, count - 1, false);
        UpdateScrolling();
        break;
    }
    default:
        break;
    }
}
