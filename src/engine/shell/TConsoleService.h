// TConsoleService: what the engine needs of the debug console: every key first, a draw over the
// frame, and a layout for the game's window. The script layer installs its console at start;
// until one is installed the engine offers it nothing.
#pragma once

#include "engine/scene/TServiceSlot.h"

#include <cstdint>

class TConsoleService : public TServiceSlot<TConsoleService>
{
public:
    virtual ~TConsoleService() = default;

    // True when the console took the key (character 0 for none, key symbol, modifier mask).
    virtual bool HandleKey(uint16_t character, int keyCode, int modifiers) = 0;
    // Draws the open console; nothing while it is closed.
    virtual void Draw() = 0;
    // Fits the console to the game's window resolution.
    virtual void UpdateLayout() = 0;
};
