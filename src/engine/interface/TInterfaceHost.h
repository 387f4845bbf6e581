// TInterfaceHost: what the run-time interfaces need of the engine that places and draws them:
// laying the interfaces out again, handling the pointer's last position again, and the font list
// their action text is drawn with. The engine installs itself while it exists; without a host an
// interface is neither laid out nor draws an action text.
#pragma once

#include "engine/scene/TServiceSlot.h"

class TInterfaceBase;
class TRuntimeFontList;

class TInterfaceHost : public TServiceSlot<TInterfaceHost>
{
public:
    virtual ~TInterfaceHost() = default;

    // Places the visible active interfaces; with placeAtMouse an interface placed relative to the
    // pointer that is which goes to the pointer. A which that is not active changes nothing.
    virtual void LayoutInterfaces(bool placeAtMouse, TInterfaceBase* which) = 0;
    // The pointer's last position is handled again (nothing before the first move).
    virtual void RefreshHover() = 0;
    // The engine's font list, or null.
    virtual TRuntimeFontList* GetInterfaceFontList() = 0;
};
