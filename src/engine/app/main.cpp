// main: the entry of brelloquin-player: the base library and SDL, start-up, the main loop, shutdown.
#include "engine/shell/PlayerStartup.h"
#include "engine/shell/TMainLoop.h"
#include "engine/shell/TPlayerEngine.h"
#include "engine/shell/TSdlEventSource.h"
#include "engine/shell/VideoMode.h"
#include "ext/mdump/TCrashDumper.h"
#include "script/commands/TPlayerScriptService.h"
#include "script/console/TDebugConsole.h"

#include <SDL.h>
#include <wx/init.h>
#include <wx/log.h>

namespace {
// Installed before main runs and kept for the life of the process.
TCrashDumper gCrashDumper(L"bqplayer");

// The script commands and the Lua state: start-up opens them, shutdown closes them.
TPlayerScriptService gScriptService;
} // namespace

int main(int argc, char** argv)
{
    wxInitialize();
    const wxString programPath = argc > 0 ? wxString(argv[0]) : wxString();

    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        wxLogError("Unable to open SDL: %s\n", wxString::FromUTF8(SDL_GetError()));
        return 1;
    }
    SDL_EnableUNICODE(1);
    SDL_EnableKeyRepeat(500, 50);
    // SDL is shut down at the end of main, not at exit: when the display goes away, the X library
    // ends the process with exit, and an SDL_Quit run then would wait for the dead display forever.

    TScriptService::Install(&gScriptService);

    wxPoint windowSize(640, 480);
    float drawScale = 1.0f;
    if (!InitPlayer(programPath, windowSize, drawScale, argc, argv))
    {
        wxLogError("Init failed, could not load game");
        ShutdownPlayer();
        TScriptService::Install(nullptr);
        SDL_Quit();
        return 1;
    }

    // The debug console lives while the engine does; the game was laid out before it came, so it
    // takes the window's layout now.
    TDebugConsole console;
    TConsoleService::Install(&console);
    console.UpdateLayout();

    TSdlEventSource events;
    TMainLoop loop(events, *TPlayerEngine::GetEngine(), GetVideoDrawingSize(), GetVideoWindowSize());
    loop.Run();

    TConsoleService::Install(nullptr);
    ShutdownPlayer();
    TScriptService::Install(nullptr);
    SDL_Quit();
    return 0;
}
