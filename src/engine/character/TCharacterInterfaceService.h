// TCharacterInterfaceService: what runtime characters need of the engine's runtime interfaces:
// every interface of the game, the data object of one, its buttons and items, and rebuilding and
// laying out the active interfaces. The engine implements it once it builds runtime interfaces;
// while none is installed a character has no runtime interfaces.
#pragma once

#include "engine/scene/TServiceSlot.h"

#include <vector>

class TBrelloquinObject;
class TObjectList;
class TRuntimeInterface;

class TCharacterInterfaceService : public TServiceSlot<TCharacterInterfaceService>
{
public:
    virtual ~TCharacterInterfaceService() = default;

    // Every runtime interface of the game, in the engine's order.
    virtual void GetAllInterfaces(std::vector<TRuntimeInterface*>& interfaces) = 0;
    // The Interfaces object the runtime interface shows.
    virtual const TBrelloquinObject& GetInterfaceObject(TRuntimeInterface& runtimeInterface) = 0;
    virtual void DeactivateButtons(TRuntimeInterface& runtimeInterface) = 0;
    // The item buttons of the interface show the items (in that order).
    virtual void UpdateItems(TRuntimeInterface& runtimeInterface, const TObjectList& items) = 0;
    // The active interfaces follow the current character's interfaces.
    virtual void RebuildActiveInterfaces() = 0;
    virtual void LayoutInterfaces() = 0;
};
