// Tests of TMovie on a screen and a mixer of the test's own, with a manual clock.
#include "render/movie/TMovie.h"

#include "data/files/TComposedFile.h"
#include "data/files/TComposedFileRegistry.h"
#include "data/files/TTempFile.h"
#include "platform/TAudioMixer.h"
#include "render/movie/TMovieScreen.h"

#include "MovieFixtures.h"
#include "ScopedClock.h"
#include "ScopedLogCapture.h"
#include "ScopedTempDir.h"

#include <gtest/gtest.h>
#include <wx/dir.h>

#include <functional>
#include <vector>

namespace {

// Keeps a square surface like the renderer's and records the frame shown at each presentation.
// The movie presents at every wait that times out, also before its timer thread has drawn the
// first frame; those presentations show the empty surface and are counted but not recorded.
class RecordingScreen : public TMovieScreen
{
public:
    static constexpr unsigned char kEmpty = 0x5A;

    bool CreateVideoSurface(unsigned char*& bits, wxPoint& size, bool fit) override
    {
        frameSize = size;
        fitted = fit;
        side = 4;
        while (side < size.x || side < size.y)
            side *= 2;
        surface.assign(static_cast<size_t>(side) * side * 3, kEmpty);
        bits = surface.data();
        size = wxPoint(side, side);
        created++;
        return true;
    }
    void DrawVideoFrame() override
    {
        // The frame's top-left pixel: the surface's last row holds the frame's top row.
        const unsigned char* pixel = &surface[static_cast<size_t>(side - 1) * side * 3];
        const unsigned colour = pixel[2] << 16 | pixel[1] << 8 | pixel[0];
        presented++;
        if (colour == kEmpty * 0x010101u)
            return;
        if (shown.empty() || shown.back() != colour)
            shown.push_back(colour);
    }
    void DestroyVideoSurface() override { destroyed++; }
    void ClearAndPresent() override
    {
        cleared++;
        if (onPoll)
            onPoll();
    }
    TInput PollInput() override
    {
        polls++;
        if (!shown.empty())
            framePolls++;
        if (onPoll)
            onPoll();
        TInput input;
        input.escape = polls == escapeAtPoll || framePolls == escapeAtFramePoll;
        input.quit = polls == quitAtPoll;
        return input;
    }
    void RepostQuit() override { reposted++; }

    // Runs at each poll and when the screen is cleared at the end.
    std::function<void()> onPoll;
    int escapeAtPoll = -1;
    // Polls since the first frame was shown: the movie's sound plays from the first frame on, and
    // a busy machine may poll more than once before the frame timer first runs.
    int framePolls = 0;
    int escapeAtFramePoll = -1;
    int quitAtPoll = -1;
    wxPoint frameSize;
    bool fitted = false;
    int side = 0;
    std::vector<unsigned char> surface;
    // Colours shown, each run of equal colours once.
    std::vector<unsigned> shown;
    int created = 0, presented = 0, destroyed = 0, cleared = 0, polls = 0, reposted = 0;
};

} // namespace

struct DelayCase
{
    int rate, scale, delay;
};

TEST(TMovie, FrameDelayFollowsTheRateWithoutDividingByZero)
{
    const DelayCase cases[] = {
        {25, 1, 40}, {30000, 1001, 34}, {15, 1, 66}, {24, 1, 41}, {5000, 1, 1},
        {1, 2, 2000}, {1, 1000000, 60000}, {0, 1, 1000}, {1, 0, 1000}, {0, 0, 1000}, {-5, 1, 1000},
    };
    for (const DelayCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.rate << "/" << c.scale);
        EXPECT_EQ(TMovie::GetFrameDelay(c.rate, c.scale), c.delay);
    }
}

TEST(TMovie, PlaysEveryFrameAtItsRateWithTheSoundTrack)
{
    ScopedTempDir dir;
    MovieRecipe recipe;
    recipe.soundSeconds = 1.2;
    const wxString path = dir.File("movie.avi");
    ASSERT_TRUE(MakeMovie(path, recipe));

    ScopedClock clock;
    TAudioMixer mixer(44100);
    RecordingScreen screen;
    MixerPuller puller(mixer);
    TMovie movie(screen, &mixer);
    EXPECT_TRUE(movie.ClearWindow());
    EXPECT_FALSE(TMovie::IsMoviePlaying());
    ASSERT_TRUE(movie.Play(path, false, true));
    const int64_t levelFrames = puller.Finish();

    EXPECT_EQ(screen.frameSize, wxPoint(32, 24));
    EXPECT_TRUE(screen.fitted);
    EXPECT_EQ(screen.shown, (std::vector<unsigned>{0xFF0000, 0x00FF00, 0x0000FF}));
    EXPECT_GE(screen.presented, 6);
    // Six frames at 5 a second: one tick every 200 ms.
    EXPECT_EQ(clock.GetCounter(), 1200 * (TManualClock::kFrequency / 1000));
    EXPECT_EQ(screen.created, 1);
    EXPECT_EQ(screen.cleared, 1);
    EXPECT_EQ(screen.destroyed, 1);
    // The whole track played at the mixer's rate: 1.2 s less what the resampler's edges change.
    EXPECT_NEAR(static_cast<double>(levelFrames), 1.2 * 44100, 100);
    EXPECT_FALSE(TMovie::IsMoviePlaying());
}

TEST(TMovie, EscapeEndsThePicturesAndSilencesTheSound)
{
    ScopedTempDir dir;
    MovieRecipe recipe;
    recipe.soundSeconds = 1.2;
    const wxString path = dir.File("movie.avi");
    ASSERT_TRUE(MakeMovie(path, recipe));

    ScopedClock clock;
    TAudioMixer mixer(44100);
    RecordingScreen screen;
    // Once the first frame is shown, a tenth of a second of sound plays at each look at the keys
    // and at the end; Escape comes at the second such look, so what plays after it must be silence.
    int64_t levelFrames = 0;
    screen.onPoll = [&] {
        if (screen.shown.empty())
            return;
        std::vector<float> out(2 * 4410);
        mixer.Render(out.data(), 4410);
        levelFrames += CountLevelFrames(out);
    };
    screen.escapeAtFramePoll = 2;
    TMovie movie(screen, &mixer);
    ASSERT_TRUE(movie.Play(path, false, false));

    EXPECT_FALSE(screen.fitted);
    ASSERT_FALSE(screen.shown.empty());
    EXPECT_EQ(screen.shown.front(), 0xFF0000u);
    // Of the six frames, at most the one drawn while Escape was read follows the two looks.
    EXPECT_LE(screen.shown.size(), 3u);
    EXPECT_LT(clock.GetCounter(), 1200 * (TManualClock::kFrequency / 1000));
    EXPECT_EQ(levelFrames, 2 * 4410);
    EXPECT_EQ(screen.destroyed, 1);
    EXPECT_EQ(screen.reposted, 0);
}

TEST(TMovie, AQuitRequestStopsTheMovieAndIsPutBack)
{
    ScopedTempDir dir;
    MovieRecipe recipe;
    const wxString path = dir.File("movie.avi");
    ASSERT_TRUE(MakeMovie(path, recipe));

    ScopedClock clock;
    RecordingScreen screen;
    screen.quitAtPoll = 1;
    ScopedLogCapture log;
    TMovie movie(screen, nullptr);
    ASSERT_TRUE(movie.Play(path, false, true));
    EXPECT_EQ(screen.reposted, 1);
    EXPECT_LE(screen.shown.size(), 2u);
    // Without a sound track the movie says so once and plays silently.
    int audioMessages = 0;
    for (const auto& entry : log.Entries())
        audioMessages += entry.text == "TMovie: Unable to open audio-stream from '" + path + "'";
    EXPECT_EQ(audioMessages, 1);
    EXPECT_FALSE(log.HasErrors());
}

TEST(TMovie, PlaysSilentlyWithoutAMixer)
{
    ScopedTempDir dir;
    MovieRecipe recipe;
    recipe.soundSeconds = 1.0;
    recipe.rateNumerator = 1;
    recipe.rateDenominator = 2;
    recipe.framesPerColour = 1;
    const wxString path = dir.File("slow.avi");
    ASSERT_TRUE(MakeMovie(path, recipe));

    ScopedClock clock;
    RecordingScreen screen;
    ScopedLogCapture log;
    TMovie movie(screen, nullptr);
    ASSERT_TRUE(movie.Play(path, false, true));
    EXPECT_TRUE(log.Contains("TMovie: waveOutOpen() failed", wxLOG_Warning));
    EXPECT_EQ(screen.shown, (std::vector<unsigned>{0xFF0000, 0x00FF00, 0x0000FF}));
    // Half a frame a second: two seconds a frame.
    EXPECT_EQ(clock.GetCounter(), 6000 * (TManualClock::kFrequency / 1000));
}

TEST(TMovie, ReportsMoviesThatCannotStart)
{
    ScopedTempDir dir;
    RecordingScreen screen;
    ScopedLogCapture log;
    TMovie movie(screen, nullptr);
    const wxString path = dir.Write("broken.avi", std::vector<uint8_t>{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '});
    EXPECT_FALSE(movie.Play(path, false, true));
    EXPECT_TRUE(log.Contains("Unable to open video-stream from '" + path + "'", wxLOG_Error));
    EXPECT_TRUE(log.Contains("TMovie: All rendering methods failed", wxLOG_Error));
    EXPECT_EQ(screen.created, 0);
}

TEST(TMovie, PlaysContainerEntriesThroughTemporaryFiles)
{
    ScopedTempDir dir;
    MovieRecipe recipe;
    recipe.colours = {0x00FF00, 0x0000FF};
    const wxString path = dir.File("movie.avi");
    ASSERT_TRUE(MakeMovie(path, recipe));

    TComposedFile container;
    container.Reset(-1, kComposedMain);
    std::vector<wxString> entries;
    // Plain, compressed, scrambled, and both.
    for (const int flags : {0, 1, 2, 3})
    {
        wxString entryPath;
        ASSERT_TRUE(container.AddFile(wxFileName(path), entryPath, flags, false));
        entries.push_back(entryPath);
    }
    const wxString game = dir.File("game.brq");
    ASSERT_TRUE(container.Write(wxFileName(game), "MOVIEKEY"));
    ASSERT_TRUE(TComposedFileRegistry::OpenMainComposedFile(game, "MOVIEKEY"));
    wxRemoveFile(path);
    const wxString temporary = dir.Path() + "/temporary/";
    ASSERT_TRUE(TTempFile::SetTempPath(wxFileName(temporary)));

    for (const wxString& entry : entries)
    {
        SCOPED_TRACE(entry.ToStdString());
        ScopedClock clock;
        RecordingScreen screen;
        ScopedLogCapture log;
        TMovie movie(screen, nullptr);
        ASSERT_TRUE(movie.Play(entry, false, true));
        EXPECT_EQ(screen.shown, (std::vector<unsigned>{0x00FF00, 0x0000FF}));
        EXPECT_FALSE(log.HasErrors());
        // The temporary copy is gone once the movie has played.
        wxArrayString left;
        wxDir::GetAllFiles(temporary, &left);
        EXPECT_TRUE(left.empty());
    }
    TTempFile::SetTempPath(wxFileName());
    TComposedFileRegistry::CloseAllComposedFiles();
}

TEST(TMovie, ATruncatedMovieEndsWhereItsFramesEnd)
{
    ScopedTempDir dir;
    MovieRecipe recipe;
    recipe.soundSeconds = 1.2;
    const wxString whole = dir.File("whole.avi");
    ASSERT_TRUE(MakeMovie(whole, recipe));
    std::vector<uint8_t> bytes = ScopedTempDir::Read(whole);
    bytes.resize(bytes.size() / 2);
    const wxString path = dir.Write("cut.avi", bytes);

    ScopedClock clock;
    TAudioMixer mixer(44100);
    RecordingScreen screen;
    MixerPuller puller(mixer);
    TMovie movie(screen, &mixer);
    ASSERT_TRUE(movie.Play(path, false, true));
    puller.Finish();
    ASSERT_FALSE(screen.shown.empty());
    EXPECT_EQ(screen.shown.front(), 0xFF0000u);
    // The header still claims six frames; the movie does not wait for the missing ones.
    EXPECT_LT(clock.GetCounter(), 1200 * (TManualClock::kFrequency / 1000));
    EXPECT_EQ(screen.destroyed, 1);
}
