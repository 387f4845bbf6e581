// TDisplayWatch: Xlib's exit handler for a broken connection, reached through SDL's window.
#include "platform/TDisplayWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace {

std::atomic<bool> gLost{false};
// The status of a process whose connection breaks during the last step of shutdown; -1 before it.
std::atomic<int> gEndStatus{-1};

using TErrorHandler = int (*)(Display*);
using TSetErrorHandler = TErrorHandler (*)(TErrorHandler);
using TExitHandler = void (*)(Display*, void*);
using TSetExitHandler = void (*)(Display*, TExitHandler, void*);

// Xlib's own I/O error handler prints a line and calls exit() itself; this one returns, and the
// display's exit handler decides what follows.
int OnIOError(Display*)
{
    return 0;
}

// Called by Xlib after the I/O error handler, in place of exit(): from now on every request on the
// display fails at once, and the quit request ends the main loop (or a playing movie, which hands
// it on to the loop). During SDL's shutdown nothing would end it: SDL waits for its window's events
// in a loop that the failing reads keep going, so the process ends here, without exit(): the
// destructors of static objects would run in the middle of SDL's shutdown.
void OnConnectionBroken(Display*, void*)
{
    if (const int status = gEndStatus.load(); status >= 0)
    {
        std::fflush(nullptr);
        _exit(status);
    }
    if (gLost.exchange(true))
        return;
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

} // namespace

bool TDisplayWatch::Start()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return false;
    // SDL loads the X library itself; the handler goes to that same, already loaded, library. The
    // handle only adds a reference and is kept: the library stays loaded while SDL uses it.
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!x11)
        return false;
    // The exit handler came with libX11 1.7; an older library offers only exit().
    const auto setErrorHandler = reinterpret_cast<TSetErrorHandler>(dlsym(x11, "XSetIOErrorHandler"));
    const auto setExitHandler = reinterpret_cast<TSetExitHandler>(dlsym(x11, "XSetIOErrorExitHandler"));
    if (!setErrorHandler || !setExitHandler)
        return false;
    setErrorHandler(&OnIOError);
    setExitHandler(info.info.x11.display, &OnConnectionBroken, nullptr);
    return true;
}

bool TDisplayWatch::IsLost()
{
    return gLost.load();
}

void TDisplayWatch::EndOnLoss(int status)
{
    gEndStatus.store(status);
}
