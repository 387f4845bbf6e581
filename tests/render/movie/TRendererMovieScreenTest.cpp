// Tests of movies played through the OpenGL renderer and SDL's event queue (under Xvfb).
#include "render/movie/TRendererMovieScreen.h"

#include "render/movie/TMovie.h"

#include "render/gl/GLContext.h"
#include "MovieFixtures.h"
#include "ScopedClock.h"
#include "ScopedLogCapture.h"
#include "ScopedTempDir.h"

#include <vector>

namespace {

class MovieGLTest : public GLRendererTest
{
protected:
    void SetUp() override
    {
        GLRendererTest::SetUp();
        // Each presentation records the middle of the screen, where every fitted frame lies. The
        // movie presents at every wait that times out, also before its timer thread has drawn
        // the first frame: the black of the empty surface shown then is not recorded.
        renderer->SetTarget(
            [this] {
                const GLPixel pixel = PixelAt(kWidth / 2, kHeight / 2);
                if (shown.empty() && pixel == GLPixel{0, 0, 0})
                    return;
                if (shown.empty() || !(shown.back() == pixel))
                    shown.push_back(pixel);
            },
            wxPoint(kWidth, kHeight));
        // Events left by another test would reach the movie.
        SDL_Event event;
        while (SDL_PollEvent(&event))
        {
        }
    }

    wxString MakeTestMovie()
    {
        MovieRecipe recipe;
        recipe.soundSeconds = 1.2;
        const wxString path = dir.File("movie.avi");
        EXPECT_TRUE(MakeMovie(path, recipe));
        return path;
    }

    ScopedTempDir dir;
    // The colours shown, each run of equal colours once.
    std::vector<GLPixel> shown;
};

} // namespace

TEST_F(MovieGLTest, AMoviePlaysToItsEndWithFramesDrawnAndItsSoundMixed)
{
    const wxString path = MakeTestMovie();
    ScopedClock clock;
    TAudioMixer mixer(44100);
    MixerPuller puller(mixer);
    TRendererMovieScreen screen(*renderer);
    TMovie movie(screen, &mixer);
    ASSERT_TRUE(movie.Play(path, false, true));
    const int64_t levelFrames = puller.Finish();

    // Red, green and blue frames, then the screen cleared at the end.
    EXPECT_EQ(shown, (std::vector<GLPixel>{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}}));
    EXPECT_EQ(clock.GetCounter(), 1200 * (TManualClock::kFrequency / 1000));
    EXPECT_NEAR(static_cast<double>(levelFrames), 1.2 * 44100, 100);
}

TEST_F(MovieGLTest, EscapeStopsAMovie)
{
    const wxString path = MakeTestMovie();
    ScopedClock clock;
    ScopedLogCapture log;
    TRendererMovieScreen screen(*renderer);
    TMovie movie(screen, nullptr);
    SDL_Event escape{};
    escape.type = SDL_KEYUP;
    escape.key.type = SDL_KEYUP;
    escape.key.keysym.sym = SDLK_ESCAPE;
    ASSERT_EQ(SDL_PushEvent(&escape), 0);
    ASSERT_TRUE(movie.Play(path, false, true));

    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), (GLPixel{255, 0, 0}));
    EXPECT_EQ(shown.back(), (GLPixel{0, 0, 0}));
    // Stopped in the first colour's frames: neither green nor blue was shown.
    EXPECT_LE(shown.size(), 2u);
    EXPECT_LT(clock.GetCounter(), 1200 * (TManualClock::kFrequency / 1000));
}

TEST_F(MovieGLTest, AQuitRequestDuringAMovieIsKept)
{
    const wxString path = MakeTestMovie();
    ScopedClock clock;
    ScopedLogCapture log;
    TRendererMovieScreen screen(*renderer);
    TMovie movie(screen, nullptr);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 0);
    ASSERT_TRUE(movie.Play(path, false, true));
    EXPECT_LE(shown.size(), 2u);
    SDL_Event event;
    ASSERT_EQ(SDL_PollEvent(&event), 1);
    EXPECT_EQ(event.type, SDL_QUIT);
}
