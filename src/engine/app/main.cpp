// main: the entry of brelloquin-player: the base library and SDL, start-up, the main loop, shutdown.
#include "engine/shell/PlayerStartup.h"
#include "engine/shell/TMainLoop.h"
#include "engine/shell/TPlayerEngine.h"
#include "engine/shell/TSdlEventSource.h"
#include "engine/shell/VideoMode.h"
#include "ext/mdump/TCrashDumper.h"

#include <SDL.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdlib>

namespace {
// Installed before main runs and kept for the life of the process.
TCrashDumper gCrashDumper(L"bqplayer");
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
    std::atexit(SDL_Quit);

    wxPoint windowSize(640, 480);
    float drawScale = 1.0f;
    if (!InitPlayer(programPath, windowSize, drawScale, argc, argv))
    {
        wxLogError("Init failed, could not load game");
        ShutdownPlayer();
        return 1;
    }

    TSdlEventSource events;
    TMainLoop loop(events, *TPlayerEngine::GetEngine(), GetVideoDrawingSize(), GetVideoWindowSize());
    loop.Run();

    ShutdownPlayer();
    return 0;
}
