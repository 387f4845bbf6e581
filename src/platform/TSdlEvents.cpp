// TSdlEvents: SDL 1.2 event polling for the main loop and for movies, and the hang-up signal.
#include "platform/TSdlEvents.h"

#include <SDL.h>

#include <atomic>
#include <csignal>

namespace {

// Set by the hang-up handler and taken by the event calls: a signal handler may do no more than
// this (SDL's queue takes locks and allocates).
std::atomic<bool> gHangUp{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the hang-up flag is set in a signal handler");

void OnHangUp(int)
{
    gHangUp.store(true);
}

bool TakeHangUp()
{
    return gHangUp.exchange(false);
}

TSdlEvents::TEvent::TButton ButtonOf(Uint8 button)
{
    if (button == SDL_BUTTON_LEFT)
        return TSdlEvents::TEvent::eLeftButton;
    if (button == SDL_BUTTON_RIGHT)
        return TSdlEvents::TEvent::eRightButton;
    return TSdlEvents::TEvent::eNoButton;
}

} // namespace

bool TSdlEvents::Poll(TEvent& out)
{
    if (TakeHangUp())
    {
        out = TEvent();
        out.type = TEvent::eQuit;
        return true;
    }
    SDL_Event event;
    if (!SDL_PollEvent(&event))
        return false;
    out = TEvent();
    switch (event.type)
    {
    case SDL_ACTIVEEVENT:
        out.type = TEvent::eActivation;
        out.gain = event.active.gain != 0;
        out.applicationActive = (event.active.state & SDL_APPACTIVE) != 0;
        out.inputFocus = (event.active.state & SDL_APPINPUTFOCUS) != 0;
        out.mouseFocus = (event.active.state & SDL_APPMOUSEFOCUS) != 0;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        out.type = event.type == SDL_KEYDOWN ? TEvent::eKeyDown : TEvent::eKeyUp;
        out.character = event.key.keysym.unicode;
        out.keyCode = event.key.keysym.sym;
        out.modifiers = event.key.keysym.mod;
        break;
    case SDL_MOUSEMOTION:
        out.type = TEvent::eMotion;
        out.x = event.motion.x;
        out.y = event.motion.y;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        out.type = event.type == SDL_MOUSEBUTTONDOWN ? TEvent::eButtonDown : TEvent::eButtonUp;
        out.x = event.button.x;
        out.y = event.button.y;
        out.button = ButtonOf(event.button.button);
        break;
    case SDL_VIDEORESIZE:
        out.type = TEvent::eResize;
        out.width = event.resize.w;
        out.height = event.resize.h;
        break;
    case SDL_QUIT:
        out.type = TEvent::eQuit;
        break;
    default:
        break;
    }
    return true;
}

void TSdlEvents::Wait()
{
    // SDL's own wait looks for an event every 10 ms and would not see a hang-up: the same wait,
    // which sees both.
    while (!gHangUp.load() && SDL_PollEvent(nullptr) == 0)
        SDL_Delay(10);
}

void TSdlEvents::TakeMovieKeys(bool& escape, bool& quit)
{
    escape = false;
    quit = TakeHangUp();
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        if (event.type == SDL_KEYUP && event.key.keysym.sym == SDLK_ESCAPE)
            escape = true;
        else if (event.type == SDL_QUIT)
            quit = true;
    }
}

void TSdlEvents::PostQuit()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

bool TSdlEvents::QuitOnHangUp()
{
    struct sigaction current = {};
    if (sigaction(SIGHUP, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) != 0 ||
        current.sa_handler != SIG_DFL)
        return false;
    struct sigaction action = {};
    action.sa_handler = &OnHangUp;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return sigaction(SIGHUP, &action, nullptr) == 0;
}
