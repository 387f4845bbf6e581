// Tests of TSdlEvents on SDL's dummy video driver.
#include "platform/TSdlEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace {

class SdlVideo
{
public:
    SdlVideo()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        fOk = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_SetVideoMode(64, 64, 0, SDL_SWSURFACE) != nullptr;
    }
    // All of SDL goes: SDL 2 under SDL 1.2's API keeps state until it is shut down whole.
    ~SdlVideo() { SDL_Quit(); }
    bool fOk;
};

void PushKey(Uint8 type, SDLKey key)
{
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

} // namespace

TEST(TSdlEvents, OnlyEscapeReleasedAndQuitCount)
{
    SdlVideo video;
    ASSERT_TRUE(video.fOk) << SDL_GetError();
    bool escape = true, quit = true;
    TSdlEvents::TakeMovieKeys(escape, quit);
    EXPECT_FALSE(escape);
    EXPECT_FALSE(quit);

    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    PushKey(SDL_KEYUP, SDLK_SPACE);
    TSdlEvents::TakeMovieKeys(escape, quit);
    EXPECT_FALSE(escape);
    EXPECT_FALSE(quit);

    PushKey(SDL_KEYUP, SDLK_ESCAPE);
    TSdlEvents::TakeMovieKeys(escape, quit);
    EXPECT_TRUE(escape);
    EXPECT_FALSE(quit);
    // Every event was taken.
    SDL_Event event;
    EXPECT_EQ(SDL_PollEvent(&event), 0);
}

TEST(TSdlEvents, AQuitRequestIsTakenAndPutBack)
{
    SdlVideo video;
    ASSERT_TRUE(video.fOk) << SDL_GetError();
    TSdlEvents::PostQuit();
    bool escape = true, quit = false;
    TSdlEvents::TakeMovieKeys(escape, quit);
    EXPECT_TRUE(quit);
    EXPECT_FALSE(escape);

    TSdlEvents::PostQuit();
    SDL_Event event;
    ASSERT_EQ(SDL_PollEvent(&event), 1);
    EXPECT_EQ(event.type, SDL_QUIT);
}

TEST(TSdlEvents, AHangUpIsAQuitRequestUnlessItWasIgnored)
{
    SdlVideo video;
    ASSERT_TRUE(video.fOk) << SDL_GetError();
    auto takeQuit = [] {
        bool quit = false;
        TSdlEvents::TEvent event;
        while (TSdlEvents::Poll(event))
            quit = quit || event.type == TSdlEvents::TEvent::eQuit;
        return quit;
    };

    // Ignored when the player started (nohup): it stays ignored.
    std::signal(SIGHUP, SIG_IGN);
    EXPECT_FALSE(TSdlEvents::QuitOnHangUp());
    std::raise(SIGHUP);
    EXPECT_FALSE(takeQuit());

    std::signal(SIGHUP, SIG_DFL);
    ASSERT_TRUE(TSdlEvents::QuitOnHangUp());
    std::raise(SIGHUP);
    // The wait ends for it, and the main loop takes it as a quit request, once.
    TSdlEvents::Wait();
    EXPECT_TRUE(takeQuit());
    EXPECT_FALSE(takeQuit());

    // A playing movie takes it too.
    std::raise(SIGHUP);
    bool escape = true, quit = false;
    TSdlEvents::TakeMovieKeys(escape, quit);
    EXPECT_TRUE(quit);
    EXPECT_FALSE(escape);
    std::signal(SIGHUP, SIG_DFL);
}
