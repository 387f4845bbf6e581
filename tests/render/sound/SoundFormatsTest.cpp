// Every supported format plays from a plain file and from a container entry stored plain,
// compressed and scrambled.
#include "ScopedLogCapture.h"
#include "render/sound/SoundSystemFixture.h"
#include "data/files/TComposedFile.h"
#include "data/files/TComposedFileRegistry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Both tests pass this same key to Write and to OpenMainComposedFile, so the container they write
// can be opened again.
const wxString kKey = "SOUNDKEY";

class SoundFormatsTest : public SoundSystemFixture
{
protected:
    // Closes any container a test opened through the registry, so the next test starts with none
    // open.
    ~SoundFormatsTest() override { TComposedFileRegistry::CloseAllComposedFiles(); }

    // The loudest sample of a second of output.
    float PeakOfNextSecond()
    {
        float peak = 0.0f;
        // Pull(kRate) takes one second of interleaved output, and the largest absolute sample over
        // it is the peak.
        for (const float s : Pull(kRate))
            peak = std::max(peak, std::fabs(s));
        return peak;
    }

    void ExpectPlays(const wxString& path)
    {
        SCOPED_TRACE(path.ToStdString());
        ScopedLogCapture log;
        // Each path is played twice, once streamed and once loaded whole, with StopAll between so
        // the second run finds nothing left from the first.
        for (const bool whole : {false, true})
        {
            ASSERT_TRUE(fSounds->Play(path, 100, 0, false, whole, false));
            EXPECT_TRUE(fSounds->IsPlaying(path));
            // The 0.05 floor checks only that sound came through, not an exact level, since these
            // sources are not constant-level files.
            EXPECT_GT(PeakOfNextSecond(), 0.05f);
            fSounds->StopAll();
        }
        // The capture spans both runs, so an error logged by either one fails this check.
        EXPECT_FALSE(log.HasErrors());
    }
};

} // namespace

TEST_F(SoundFormatsTest, EveryFormatPlaysFromAFileAndFromAContainerEntry)
{
    // Making the Ogg and MP3 files needs external tools; without them the test is skipped rather
    // than failed.
    if (!SoundFixtures::HasTool("sox") || !SoundFixtures::HasTool("ffmpeg"))
        GTEST_SKIP() << "sox and ffmpeg are needed (scripts/setup installs them)";
    const wxString wav = fDir.Write("sine.wav", SoundFixtures::MakeWav(22050, 1, SoundFixtures::Sine(22050, 440.0, 0.5)));
    // A mono 22050 Hz WAV is converted to Ogg and MP3, so all three files carry the same sound.
    ASSERT_TRUE(SoundFixtures::ConvertWithSox(wav, fDir.File("sine.ogg")));
    ASSERT_TRUE(SoundFixtures::ConvertToMp3(wav, fDir.File("sine.mp3")));
    fDir.Write("tune.mod", SoundFixtures::MakeMod());
    fDir.Write("tune.s3m", SoundFixtures::MakeS3m());
    fDir.Write("tune.xm", SoundFixtures::MakeXm());
    fDir.Write("tune.it", SoundFixtures::MakeIt());
    const wxString names[] = {"sine.wav", "sine.ogg", "sine.mp3", "tune.mod", "tune.s3m", "tune.xm", "tune.it"};

    for (const wxString& name : names)
        ExpectPlays(fDir.File(name));

    TComposedFile container;
    container.Reset(-1, kComposedMain);
    std::vector<wxString> entries;
    for (const wxString& name : names)
        for (const int flags : {0, 1, 2, 3})
        {
            wxString entryPath;
            // Each file is added four times, once per flags value from 0 to 3, and AddFile returns
            // the entry path the sound is later played by.
            ASSERT_TRUE(container.AddFile(wxFileName(fDir.File(name)), entryPath, flags, false));
            entries.push_back(entryPath);
        }
    const wxString game = fDir.File("game.brq");
    ASSERT_TRUE(container.Write(wxFileName(game), kKey));
    // The container is opened as the main one before playing, so the entry paths resolve through
    // the registry.
    ASSERT_TRUE(TComposedFileRegistry::OpenMainComposedFile(game, kKey));
    // Entries are read from the container alone.
    for (const wxString& name : names)
        wxRemoveFile(fDir.File(name));
    for (const wxString& entry : entries)
        ExpectPlays(entry);
}

TEST_F(SoundFormatsTest, EntriesTooLargeOrMissingFailCleanly)
{
    // A compressed entry that would inflate beyond what a sound may hold in memory.
    TMemoryBuffer huge;
    const std::vector<uint8_t> header = SoundFixtures::MakeWav(kRate, 1, {});
    huge.Append(header.data(), static_cast<int>(header.size()));
    // Sixteen mebibytes of zeros follow a WAV header with no samples; zeros compress to very
    // little, so the stored entry stays small while its inflated size is large.
    const std::vector<uint8_t> mebibyte(1 << 20, 0);
    for (int i = 0; i < 16; i++)
        huge.Append(mebibyte.data(), static_cast<int>(mebibyte.size()));
    TComposedFile container;
    container.Reset(-1, kComposedMain);
    wxString entry;
    ASSERT_TRUE(container.AddBuffer(huge, wxFileName(fDir.File("huge.wav")), entry, 1));
    const wxString game = fDir.File("game.brq");
    ASSERT_TRUE(container.Write(wxFileName(game), kKey));
    ASSERT_TRUE(TComposedFileRegistry::OpenMainComposedFile(game, kKey));

    struct Case
    {
        wxString path;
        const char* message;
    };
    // Each case must fail with its own logged error: the oversized entry cannot have its memory
    // reserved, while the second path, which keeps the entry's text before its last two '#' and
    // appends a new ending, and the made-up path do not open.
    const Case cases[] = {
        {entry, "could not be reserved"},
        {entry.BeforeLast('#').BeforeLast('#') + "#00005#", "Failed to open soundfile"},
        {"x.wav#s#002#00000#", "Failed to open soundfile"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path.ToStdString());
        ScopedLogCapture log;
        EXPECT_FALSE(fSounds->Play(c.path, 100, 0, false, false, false));
        EXPECT_TRUE(log.Contains(c.message, wxLOG_Error));
        // A failed Play leaves no sound behind in the dump.
        EXPECT_EQ(wxArrayString(1, "No Loaded Sounds"), Dump());
    }
}
