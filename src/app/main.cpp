// main: the entry of brelloquin-player: the base library and SDL, start-up, the main loop, shutdown.
#include "engine/shell/PlayerStartup.h"
#include "engine/shell/TMainLoop.h"
#include "engine/shell/TPlayerEngine.h"
#include "engine/shell/TSdlEventSource.h"
#include "engine/shell/VideoMode.h"
#include "ext/mdump/TCrashDumper.h"
#include "platform/TDisplayWatch.h"
#include "platform/TSdlEvents.h"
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

// The end of every run that is not a crash: the engine (with its audio), the scripts and SDL are
// shut down before the process ends with the status.
int ShutDown(int status)
{
    ShutdownPlayer();
    TScriptService::Install(nullptr);
    // On a broken display SDL would wait for the dead X server to close its window, for ever; a
    // display that breaks while SDL shuts down ends the process with the status.
    if (!TDisplayWatch::IsLost())
    {
        TDisplayWatch::EndOnLoss(status);
        SDL_Quit();
    }
    return status;
}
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
    // SDL is shut down by ShutDown, after the engine and its audio, not at exit.
    // SIGINT and SIGTERM end the main loop through SDL, and a hang-up (the terminal closed) alike.
    TSdlEvents::QuitOnHangUp();

    TScriptService::Install(&gScriptService);

    wxPoint windowSize(640, 480);
    float drawScale = 1.0f;
    if (!InitPlayer(programPath, windowSize, drawScale, argc, argv))
    {
        wxLogError("Init failed, could not load game");
        return ShutDown(1);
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
    if (TDisplayWatch::IsLost())
    {
        wxLogError("The connection to the display was lost: the player ends");
        return ShutDown(1);
    }
    return ShutDown(0);
}
