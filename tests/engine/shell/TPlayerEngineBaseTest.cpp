// Tests of TPlayerEngineBase: the load-progress message, the quake and the movies with the sounds
// around them.
#include "engine/shell/TPlayerEngineBase.h"

#include "MovieFixtures.h"
#include "RecordingEngine.h"
#include "ScopedTempDir.h"
#include "SoundFixtures.h"
#include "data/model/TMessage.h"
#include "engine/shell/TLoadingScreen.h"
#include "platform/TRandom.h"
#include "render/gl/FakeRenderer.h"
#include "render/gl/GLContext.h"
#include "render/sound/TSoundSystem.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

// Adds only a way to delete the engine's loading screen, so a test can send load progress with no
// screen present.
class TestEngine : public RecordingEngine
{
public:
    void DropLoadingScreen()
    {
        delete fLoadingScreen;
        // The pointer is nulled after the delete so the next load-progress message finds no
        // screen; the test then expects nothing to be drawn.
        fLoadingScreen = nullptr;
    }
};

// The first two ints carry the message's arguments, such as the two load-progress values; any the
// caller leaves out stay -1.
TMessage Request(int code, int first = -1, int second = -1)
{
    TMessage request;
    request.code = code;
    request.ints[0] = first;
    request.ints[1] = second;
    return request;
}

TEST(TPlayerEngineBase, LoadProgressRedrawsTheLoadingScreenWhileThereIsOne)
{
    FakeRenderer renderer;
    TestEngine engine;
    TMessage reply;
    // Starting from 99 shows that the handler itself wrote the 0 checked below.
    reply.code = 99;
    engine.HandleMessage(Request(kMessageLoadProgress, 3, 34), reply);
    EXPECT_EQ(reply.code, 0);
    // A redraw is a whole frame on the renderer: it is cleared first and presented last.
    ASSERT_FALSE(renderer.calls.empty());
    EXPECT_EQ(renderer.calls.front(), "Clear");
    EXPECT_EQ(renderer.calls.back(), "Present");

    // int{} gives every element the type int, so the braced list can mix the message constants
    // with the unknown code 12345; each still replies 0 and draws nothing.
    for (int code : {int{kMessageDrawInterfaces}, int{kMessageFadeStep}, 12345})
    {
        renderer.calls.clear();
        reply.code = 99;
        engine.HandleMessage(Request(code), reply);
        EXPECT_EQ(reply.code, 0);
        EXPECT_TRUE(renderer.calls.empty()) << code;
    }

    engine.DropLoadingScreen();
    renderer.calls.clear();
    engine.HandleMessage(Request(kMessageLoadProgress, 3, 34), reply);
    EXPECT_TRUE(renderer.calls.empty());
}

TEST(TPlayerEngineBase, AQuakeTakesItsOffsetFromTheRandomNumbers)
{
    FakeRenderer renderer;
    TestEngine engine;
    TRandom::Seed(7);
    // With the same seed StartQuake gets these two numbers; each is taken modulo 10, twice the
    // force of 5, and shifted down by 5.
    const int x = TRandom::Next() % 10 - 5;
    const int y = TRandom::Next() % 10 - 5;
    // Reseeding replays the sequence, so StartQuake draws exactly the numbers just taken.
    TRandom::Seed(7);
    engine.StartQuake(5, 0);
    EXPECT_TRUE(engine.IsQuakeOn());
    EXPECT_EQ(engine.GetQuakeOffset(), wxPoint(x, y));
    // A speed of 0 comes back as 1, while the 3 below is kept.
    EXPECT_EQ(engine.GetQuakeSpeed(), 1);

    // A force of 0 or less shakes nothing; a huge one does not overflow.
    for (int force : {0, -4})
    {
        engine.StartQuake(force, 3);
        EXPECT_EQ(engine.GetQuakeOffset(), wxPoint(0, 0)) << force;
        EXPECT_EQ(engine.GetQuakeSpeed(), 3);
    }
    engine.StartQuake(INT_MAX, 2);
    // 32767 - INT_MAX + 1 is -2147450879, so the check asks for an x offset at least that far
    // below zero.
    EXPECT_LE(engine.GetQuakeOffset().x, 32767 - INT_MAX + 1);

    engine.StopQuake();
    EXPECT_FALSE(engine.IsQuakeOn());
}

TEST(TPlayerEngineBase, EachMouseKindReachesItsOperationAndEveryKindStoresThePoint)
{
    struct MouseCase
    {
        int kind;
        const char* call; // empty: nothing is called
    };
    // Kinds 2, 4, 5 and 9 click with the last argument 3, 0, 4 and 1; kinds 3 and 8 press with 0
    // and 1; kind 1 moves and 6 holds; -1, 0, 7 and 10 call nothing.
    const MouseCase cases[] = {
        {-1, ""}, {0, ""}, {1, "move 7,9"}, {2, "click 7,9 3"}, {3, "down 7,9 0"}, {4, "click 7,9 0"},
        {5, "click 7,9 4"}, {6, "hold 7,9"}, {7, ""}, {8, "down 7,9 1"}, {9, "click 7,9 1"}, {10, ""},
    };
    FakeRenderer renderer;
    TestEngine engine;
    for (const MouseCase& c : cases)
    {
        SCOPED_TRACE(c.kind);
        engine.fCalls.clear();
        // Kind 0 calls nothing but stores (1, 1), so the point checked below can only come from
        // the case's own dispatch.
        engine.DispatchMouse(0, wxPoint(1, 1));
        engine.DispatchMouse(c.kind, wxPoint(7, 9));
        int x = 0, y = 0;
        engine.GetMousePosition(x, y);
        EXPECT_EQ(wxPoint(x, y), wxPoint(7, 9));
        const std::string call = c.call;
        EXPECT_EQ(engine.fCalls, call.empty() ? std::vector<std::string>{} : std::vector<std::string>{call});
    }
}

TEST(TPlayerEngineBase, TheLoadingSettingsReachTheLoadingScreenWithTheWindowSize)
{
    FakeRenderer renderer;
    TestEngine engine;
    TLoadingSettings settings;
    settings.statusRect = wxRect(0, 0, 100, 5);
    engine.SetLoadingSettings(settings);
    engine.SetupLoadingScreen();
    engine.GetLoadingScreen()->SetProgress(1, 4);
    // One step of four over the status rectangle, 100 wide from x 0, gives a clip whose right edge
    // is at 25.
    EXPECT_EQ(engine.GetLoadingScreen()->GetProgressClip().GetRight(), 25);
}

class PlayVideoTest : public GLRendererTest
{
protected:
    void SetUp() override
    {
        GLRendererTest::SetUp();
        MovieRecipe recipe;
        // One red frame at 25 frames per second; a failed MakeMovie stops SetUp, and the test body
        // is then skipped.
        recipe.colours = {0xFF0000};
        recipe.framesPerColour = 1;
        recipe.rateNumerator = 25;
        fMovie = fDir.File("intro.avi");
        ASSERT_TRUE(MakeMovie(fMovie, recipe));
        // 2205 mono samples at 22050 Hz make a tenth of a second at a constant level of 1000.
        fSound = fDir.Write("loop.wav", SoundFixtures::MakeWav(22050, 1, std::vector<int16_t>(2205, 1000)));
    }

    // "Paused: True", "Paused: False" or "none" for the looping sound.
    std::string SoundState(TSoundSystem& sounds)
    {
        wxArrayString lines;
        sounds.DumpSounds(lines);
        // The first dumped line that names a paused state decides; when no sound is dumped the
        // answer is "none".
        for (const wxString& line : lines)
        {
            if (line.Contains("Paused: True"))
                return "paused";
            if (line.Contains("Paused: False"))
                return "playing";
        }
        return "none";
    }

    ScopedTempDir fDir;
    wxString fMovie;
    wxString fSound;
};

TEST_F(PlayVideoTest, TheKindDecidesWhatHappensToTheSounds)
{
    struct KindCase { int kind; const char* after; };
    const KindCase cases[] = {{0, "paused"}, {1, "playing"}, {2, "none"}};
    for (const KindCase& c : cases)
    {
        SCOPED_TRACE(c.kind);
        // Each case gets a fresh engine and sound system, so one kind's effect does not carry into
        // the next case.
        TestEngine engine;
        TSoundSystem& sounds = *engine.GetSoundSystem();
        ASSERT_TRUE(sounds.Play(fSound, 100, 0, true, false, false));
        ASSERT_EQ(SoundState(sounds), "playing");
        EXPECT_TRUE(engine.PlayVideo(wxFileName(fMovie), true, c.kind));
        EXPECT_EQ(SoundState(sounds), c.after);
    }
}

TEST_F(PlayVideoTest, NoMovieOrVideosOffLeaveTheSoundsAlone)
{
    TestEngine engine;
    TSoundSystem& sounds = *engine.GetSoundSystem();
    ASSERT_TRUE(sounds.Play(fSound, 100, 0, true, false, false));
    // A missing movie fails before the sounds are touched, even with kind 2, which would otherwise
    // leave no sound.
    EXPECT_FALSE(engine.PlayVideo(wxFileName(fDir.File("missing.avi")), true, 2));
    EXPECT_EQ(SoundState(sounds), "playing");
    engine.SetVideosEnabled(false);
    // With videos disabled the call fails the same way, even though the movie exists.
    EXPECT_FALSE(engine.PlayVideo(wxFileName(fMovie), true, 2));
    EXPECT_EQ(SoundState(sounds), "playing");
}

} // namespace
