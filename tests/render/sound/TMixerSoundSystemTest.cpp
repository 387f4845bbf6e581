/*
 * Checks the mixer sound system against a pull-driven output, where constant-level WAV files make
 * each mixed sample an exact Level(n) that can be compared with EXPECT_EQ. The fixture tests cover
 * volume and pan with clamping, how streamed and loaded-whole sounds end, stop and are reused,
 * pause, resume and seeking by frame and by milliseconds, failed loads and the dump text. The
 * plain tests build their own system: one on an output that cannot open, one on SDL's dummy
 * driver, and one that checks the static format hint chosen from a path's extension.
 */
#include "ScopedLogCapture.h"
#include "platform/TSdlAudioOutput.h"
#include "render/sound/SoundSystemFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using TMixerSoundSystemTest = SoundSystemFixture;

// True only when every pulled sample is exactly zero; an empty vector counts as silent.
bool Silent(const std::vector<float>& frames)
{
    for (const float s : frames)
        if (s != 0.0f)
            return false;
    return true;
}

} // namespace

TEST(TMixerSoundSystemNoDevice, LogsOnceAndStaysSilent)
{
    ScopedLogCapture log;
    // The test expects both device errors to be logged while the system is being constructed.
    TMixerSoundSystem sounds(std::make_unique<PullAudioOutput>(false));
    EXPECT_TRUE(log.Contains("Unable to open Sound Device!", wxLOG_Error));
    EXPECT_TRUE(log.Contains("You might need to call bqplayer with artsdsp", wxLOG_Error));
    EXPECT_EQ(nullptr, sounds.GetDevice());
    // Once the log is cleared, every later call must fail or do nothing without logging again.
    log.Clear();
    EXPECT_FALSE(sounds.Play("any.wav", 100, 0, false, false, false));
    EXPECT_FALSE(sounds.PlayByCategory("any.ogg", 100, 0, true, kSoundMusic));
    EXPECT_FALSE(sounds.IsPlaying("any.wav"));
    // Starting and finishing a fade with no device and no sounds still runs without error.
    sounds.StartFade(kSoundFadeToNew, 100, true);
    sounds.FadeStep(true);
    wxArrayString lines;
    sounds.DumpSounds(lines);
    EXPECT_EQ(wxArrayString(1, "No Loaded Sounds"), lines);
    EXPECT_FALSE(log.HasErrors());
}

TEST_F(TMixerSoundSystemTest, PlaysAtTheAskedVolumeAndPanClampingAboveOne)
{
    const wxString path = ConstantWav("c.wav", 16384);
    ASSERT_TRUE(fSounds->Play(path, 50, -50, true, false, false));
    // Level 16384 is 0.5; volume 50 halves it to 0.25 on the left, and pan -50 halves the right
    // once more to 0.125, so a pan lowers only the side away from it.
    EXPECT_EQ((std::vector<float>{Level(8192), Level(4096)}), NextFrame());
    fSounds->SetVolumeAndPan(path, 150, 300);
    // Volume 150 and pan 300 act as 100 and 100: full level on the right and nothing on the left.
    EXPECT_EQ((std::vector<float>{0.0f, Level(16384)}), NextFrame());
    fSounds->SetVolumeAndPan(path, -5, 0);
    // A negative volume gives silence on both sides.
    EXPECT_EQ((std::vector<float>{0.0f, 0.0f}), NextFrame());
    fSounds->StopAll();

    ASSERT_TRUE(fSounds->Play(path, 150, -300, true, false, false));
    EXPECT_EQ((std::vector<float>{Level(16384), 0.0f}), NextFrame());
    // With one sound the dump is six lines and index 2 is its volume line, which shows the clamped
    // values rather than the asked ones.
    EXPECT_EQ("Volume: 100, Balance: -100", Dump()[2]);
}

TEST_F(TMixerSoundSystemTest, StreamedSoundsAreForgottenWhenTheyEnd)
{
    const wxString path = ConstantWav("short.wav", 1000, 10);
    ASSERT_TRUE(fSounds->Play(path, 100, 0, false, false, false));
    EXPECT_TRUE(fSounds->IsPlaying(path));
    // Ten frames of sound end within twenty pulled frames, and a streamed sound that ends is
    // removed, leaving the dump empty.
    Pull(20);
    EXPECT_FALSE(fSounds->IsPlaying(path));
    EXPECT_EQ(wxArrayString(1, "No Loaded Sounds"), Dump());
}

TEST_F(TMixerSoundSystemTest, SamePathTwiceMakesTwoSoundsAndStopTakesTheFirst)
{
    const wxString a = ConstantWav("a.wav", 1000);
    ASSERT_TRUE(fSounds->Play(a, 100, -100, true, false, false));
    ASSERT_TRUE(fSounds->Play(a, 100, 100, true, false, false));
    // One copy plays hard left and one hard right, so each side shows one of the two sounds.
    EXPECT_EQ((std::vector<float>{Level(1000), Level(1000)}), NextFrame());
    // Names compare without regard to case.
    fSounds->Stop(a.BeforeLast('/') + "/A.WAV");
    // Stop removes only the first sound with that name, which is the left one.
    EXPECT_EQ((std::vector<float>{0.0f, Level(1000)}), NextFrame());
    // Six dump lines mean one sound is left, and its balance of 100 shows it is the second.
    EXPECT_EQ(6u, Dump().size());
    EXPECT_EQ("Volume: 100, Balance: 100", Dump()[2]);
}

TEST_F(TMixerSoundSystemTest, LoadedWholeEffectsAreReusedNotPiledUp)
{
    const wxString path = ConstantWav("hit.wav", 2000, 10);
    // Loaded whole, the stopped sound stays in the list marked stopped instead of being removed.
    ASSERT_TRUE(fSounds->Play(path, 100, 0, false, true, false));
    fSounds->Stop(path);
    EXPECT_FALSE(fSounds->IsPlaying(path));
    EXPECT_EQ("Paused: False, Streamed: False, Stopped: True", Dump()[3]);

    // The stopped sound is reused from its start, its file not read again.
    wxRemoveFile(path);
    ASSERT_TRUE(fSounds->Play(path, 100, 0, false, true, false));
    // Still one sound in the dump, and at pan 0 both sides play the full level 2000.
    EXPECT_EQ(6u, Dump().size());
    EXPECT_EQ((std::vector<float>{Level(2000), Level(2000)}), NextFrame());

    // Ended by itself, it waits stopped as well; playing it again still makes no second sound.
    Pull(20);
    EXPECT_FALSE(fSounds->IsPlaying(path));
    EXPECT_EQ("Paused: False, Streamed: False, Stopped: True", Dump()[3]);
    ASSERT_TRUE(fSounds->Play(path, 100, 0, false, true, false));
    EXPECT_TRUE(fSounds->IsPlaying(path));
    EXPECT_EQ(6u, Dump().size());

    // Stopping all forgets loaded-whole sounds too.
    fSounds->StopAll();
    EXPECT_EQ(wxArrayString(1, "No Loaded Sounds"), Dump());
}

TEST_F(TMixerSoundSystemTest, PauseKeepsThePlaceAndResumeGoesOn)
{
    std::vector<int16_t> ramp;
    // Samples rise by 100 per frame from 100 to 800, so a frame's level tells its position.
    for (int i = 1; i <= 8; i++)
        ramp.push_back(static_cast<int16_t>(i * 100));
    const wxString path = fDir.Write("ramp.wav", SoundFixtures::MakeWav(kRate, 1, ramp));
    ASSERT_TRUE(fSounds->Play(path, 100, 0, false, false, false));
    EXPECT_EQ(Level(100), NextFrame()[0]);
    fSounds->PauseAll();
    EXPECT_FALSE(fSounds->IsPlaying(path));
    // Paused output is silent and does not move the sound on.
    EXPECT_TRUE(Silent(Pull(4)));
    EXPECT_EQ("Paused: True, Streamed: True, Stopped: False", Dump()[3]);
    // One ResumeAll undoes two PauseAll calls, so pauses do not nest; playback goes on at the
    // second frame, 200.
    fSounds->PauseAll();
    fSounds->ResumeAll();
    EXPECT_TRUE(fSounds->IsPlaying(path));
    EXPECT_EQ(Level(200), NextFrame()[0]);

    EXPECT_TRUE(fSounds->IsSeekable(path));
    // Position 6 counts frames from zero, so the seventh sample, 700, plays next.
    fSounds->SetPosition(path, 6);
    EXPECT_EQ(Level(700), NextFrame()[0]);
    // A name with no loaded sound is not seekable.
    EXPECT_FALSE(fSounds->IsSeekable("other.wav"));
}

TEST_F(TMixerSoundSystemTest, APositionInMillisecondsCountsFramesOfTheSoundsOwnRate)
{
    // Half a second at one level, then half a second at another, at half the output's rate.
    constexpr int kHalfRate = kRate / 2;
    // At 22050 Hz each half is 11025 frames, half a second.
    std::vector<int16_t> samples(kHalfRate / 2, 1000);
    samples.insert(samples.end(), kHalfRate / 2, 3000);
    const wxString path = fDir.Write("steps.wav", SoundFixtures::MakeWav(kHalfRate, 1, samples));
    ASSERT_TRUE(fSounds->Play(path, 100, 0, false, false, false));
    // 600 ms is 13230 frames at the sound's 22050 Hz, past the 11025-frame step, so level 3000
    // plays; counted at the output's 44100 Hz it would be 26460, beyond the sound's end.
    fSounds->SetPositionMilliseconds(path, 600);
    // Past what the resampler holds back, the second level plays.
    const std::vector<float> out = Pull(512);
    // out[size - 2] is the left sample of the last pulled frame, and Level(30) allows for
    // resampling error.
    EXPECT_NEAR(Level(3000), out[out.size() - 2], Level(30));
    EXPECT_TRUE(fSounds->IsPlaying(path));
    // 100 ms is 2205 frames, inside the first half, so seeking backwards works too.
    fSounds->SetPositionMilliseconds(path, 100);
    const std::vector<float> early = Pull(512);
    EXPECT_NEAR(Level(1000), early[early.size() - 2], Level(30));
}

TEST_F(TMixerSoundSystemTest, UnreadableOrUndecodableFilesFailAndLeaveNothing)
{
    // Three failures: 3000 bytes of 'x' named as Ogg, an empty WAV and a file that does not exist;
    // only the missing file logs the extra open error.
    const wxString garbage = fDir.Write("noise.ogg", std::string(3000, 'x'));
    const wxString empty = fDir.Write("empty.wav", std::string());
    struct Case
    {
        wxString path;
        const char* extra;
    };
    const Case cases[] = {
        {garbage, nullptr},
        {empty, nullptr},
        {fDir.File("missing.wav"), "Could not open file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path.ToStdString());
        ScopedLogCapture log;
        EXPECT_FALSE(fSounds->Play(c.path, 100, 0, false, false, false));
        EXPECT_TRUE(log.Contains("Failed to open soundfile '" + c.path +
                "'. Audio format is probably not supported or file is corrupt.",
            wxLOG_Error));
        if (c.extra)
        {
            EXPECT_TRUE(log.Contains(c.extra, wxLOG_Error));
        }
        EXPECT_EQ(wxArrayString(1, "No Loaded Sounds"), Dump());
    }
}

TEST_F(TMixerSoundSystemTest, DumpListsEverySound)
{
    const wxString a = ConstantWav("a.wav", 1000);
    const wxString b = ConstantWav("b.wav", 1000);
    ASSERT_TRUE(fSounds->Play(a, 70, -25, true, false, false));
    // b is loaded whole and started as a fade-in; the fade that marks all leaves it at Fade In
    // while the streamed a is marked Fade Out.
    ASSERT_TRUE(fSounds->Play(b, 100, 0, false, true, true));
    fSounds->StartFade(kSoundFadeOut, 1000, true);
    // While a fade runs, the dump opens with the current fade and a blank line before the sound
    // list, and each sound then takes five lines plus a blank.
    const wxString lines[] = {
        "Current Sound Fade: Fade Out",
        "",
        "Loaded Sounds:",
        "Sound File: " + a,
        // 0.7 held as a float lies just below 0.7.
        "Volume: 69, Balance: -25",
        "Paused: False, Streamed: True, Stopped: False",
        "Sound Fade: Fade Out",
        "",
        "Sound File: " + b,
        "Volume: 100, Balance: 0",
        "Paused: False, Streamed: False, Stopped: False",
        "Sound Fade: Fade In",
        "",
    };
    EXPECT_EQ(wxArrayString(std::size(lines), lines), Dump());
}

TEST(TMixerSoundSystem, FormatHintsFollowTheExtension)
{
    struct Case
    {
        const char* path;
        TAudioFormat hint;
    };
    // The hint comes from the extension of the last path component, compared without regard to
    // case, with a trailing '#' suffix ignored; a dot in a folder name under either slash, an
    // unknown extension or an empty path all give autodetect.
    const Case cases[] = {
        {"a/b.ogg", kAudioFormatOggVorbis},
        {"a/b.MP3", kAudioFormatMp3},
        {"a/b.wav#s#003#00012#", kAudioFormatWav},
        {"a/b.XM", kAudioFormatModule},
        {"b.mod", kAudioFormatModule},
        {"b.s3m", kAudioFormatModule},
        {"b.It", kAudioFormatModule},
        {"b.flac", kAudioFormatAutodetect},
        {"dir.ogg/noextension", kAudioFormatAutodetect},
        {"dir.ogg\\noextension", kAudioFormatAutodetect},
        {"", kAudioFormatAutodetect},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.hint, TMixerSoundSystem::GetFormatHint(c.path));
    }
}

TEST(TMixerSoundSystemSdl, PlaysThroughTheDummySdlDriver)
{
    // SDL reads SDL_AUDIODRIVER when its audio opens, so setting it to dummy before the output is
    // made lets the test run with no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ScopedTempDir dir;
    const wxString path = dir.Write("c.wav", SoundFixtures::MakeWav(22050, 1, std::vector<int16_t>(22050, 1000)));
    ScopedLogCapture log;
    TMixerSoundSystem sounds(std::make_unique<TSdlAudioOutput>());
    // Unlike the failing pull output, the dummy driver yields a real device.
    ASSERT_NE(nullptr, sounds.GetDevice());
    EXPECT_TRUE(sounds.Play(path, 100, 0, true, false, false));
    EXPECT_TRUE(sounds.IsPlaying(path));
    sounds.PauseAll();
    // Pausing makes IsPlaying false on this output as well.
    EXPECT_FALSE(sounds.IsPlaying(path));
    sounds.StopAll();
    EXPECT_FALSE(log.HasErrors());
}
