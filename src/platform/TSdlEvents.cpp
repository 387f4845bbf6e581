// TSdlEvents: SDL 1.2 event polling for movies.
#include "platform/TSdlEvents.h"

#include <SDL.h>

void TSdlEvents::TakeMovieKeys(bool& escape, bool& quit)
{
    escape = false;
    quit = false;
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
