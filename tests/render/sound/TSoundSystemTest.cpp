/*
 * Checks the logic TSoundSystem keeps above any mixer, through a subclass that records each call
 * it receives as a string and tracks playing names in a map. Messages built by Request drive
 * HandleMessage, and its replies and recorded calls are compared. The other tests call
 * PlayByCategory, SetVolumes, StopMusic and KeepMusic directly to see how user volumes scale
 * requests, how disabling blocks play, how new or repeated music is marked and played, and how the
 * static helpers strip and compare sound names.
 */
#include "data/model/TMessage.h"
#include "render/sound/TSoundSystem.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Records the calls the base makes; a name is playing once played until stopped.
class RecordingSoundSystem : public TSoundSystem
{
public:
    // Each logged override adds one string of its name and arguments, in call order; the tests
    // compare these lists.
    std::vector<std::string> calls;
    // IsPlaying reads through operator[], which adds false for a name never played, so an unknown
    // name reads as not playing.
    std::map<wxString, bool> playing;

    bool IsSeekable(const wxString&) override { return false; }
    void ResumeAll() override { calls.push_back("ResumeAll"); }
    void PauseAll() override { calls.push_back("PauseAll"); }
    void StopAll() override { calls.push_back("StopAll"); }
    bool Play(const wxString& name, int volume, int pan, bool repeat, bool loadWhole, bool fadeIn) override
    {
        calls.push_back(wxString::Format("Play %s %d %d %d %d %d", name, volume, pan, repeat, loadWhole, fadeIn).ToStdString());
        playing[name] = true;
        return true;
    }
    void Stop(const wxString& name) override
    {
        calls.push_back("Stop " + name.ToStdString());
        playing[name] = false;
    }
    void SetVolumeAndPan(const wxString& name, int volume, int pan) override
    {
        calls.push_back(wxString::Format("SetVolumeAndPan %s %d %d", name, volume, pan).ToStdString());
    }
    void SetPosition(const wxString&, int) override {}
    void SetPositionMilliseconds(const wxString& name, int milliseconds) override
    {
        calls.push_back(wxString::Format("SetPositionMilliseconds %s %d", name, milliseconds).ToStdString());
    }
    bool IsPlaying(const wxString& name) override { return playing[name]; }
    void FinishFade() override {}
    void StartFade(int, int, bool) override {}
    void FadeStep(bool finishNow) override { calls.push_back(finishNow ? "FadeStep 1" : "FadeStep 0"); }
    void DumpSounds(wxArrayString&) override {}
    void MarkKeep(const wxString& name) override { calls.push_back("MarkKeep " + name.ToStdString()); }
    void MarkFadeOut(const wxString& name) override { calls.push_back("MarkFadeOut " + name.ToStdString()); }
};

// Builds a request message, with unused int slots left at -1.
TMessage Request(int code, const wxString& path = wxString(), int i0 = -1, int i1 = -1, int i2 = -1, int i3 = -1)
{
    TMessage message;
    message.code = code;
    message.path = wxFileName(path);
    message.ints[0] = i0;
    message.ints[1] = i1;
    message.ints[2] = i2;
    message.ints[3] = i3;
    return message;
}

} // namespace

TEST(TSoundSystem, MessagesDriveTheOperationsAndReply)
{
    RecordingSoundSystem sounds;
    TMessage reply;
    // Seeding 77 shows that each handled message overwrites the reply code.
    reply.code = 77;

    // The ints carry volume, pan, repeat and category; the speech volume is still 100, so 80
    // passes through unchanged.
    sounds.HandleMessage(Request(kMessagePlaySound, "speech/a.ogg", 80, -20, 0, kSoundSpeech), reply);
    EXPECT_EQ(0, reply.code);
    sounds.HandleMessage(Request(kMessageSoundIsPlaying, "speech/a.ogg"), reply);
    // A playing query replies with its own code and the answer 1 in ints[0].
    EXPECT_EQ(4096, reply.code);
    EXPECT_EQ(1, reply.ints[0]);
    // The position int is passed on as milliseconds.
    sounds.HandleMessage(Request(kMessageSetSoundPosition, "speech/a.ogg", 1500), reply);
    EXPECT_EQ(0, reply.code);
    sounds.HandleMessage(Request(kMessageStopSound, "speech/a.ogg"), reply);
    EXPECT_EQ(0, reply.code);
    sounds.HandleMessage(Request(kMessageSoundIsPlaying, "speech/a.ogg"), reply);
    EXPECT_EQ(0, reply.ints[0]);

    // Each -1 leaves that volume as it was, so only speech changes, to 40.
    sounds.SetVolumes(-1, -1, 40);
    sounds.HandleMessage(Request(kMessageSpeechVolume), reply);
    EXPECT_EQ(4097, reply.code);
    EXPECT_EQ(40, reply.ints[0]);

    // ints[0] becomes FadeStep's finishNow flag, 0 and then 1.
    sounds.HandleMessage(Request(kMessageFadeStep, wxString(), 0), reply);
    sounds.HandleMessage(Request(kMessageFadeStep, wxString(), 1), reply);
    EXPECT_EQ(0, reply.code);

    const size_t before = sounds.calls.size();
    reply.code = 77;
    reply.ints[0] = 5;
    // A code the handler does not act on sets the reply code to 0, leaves ints[0] at 5 and makes
    // no call.
    sounds.HandleMessage(Request(4099, "speech/a.ogg", 1, 1, 1, 1), reply);
    EXPECT_EQ(0, reply.code);
    EXPECT_EQ(5, reply.ints[0]);
    EXPECT_EQ(before, sounds.calls.size());

    // The queries add nothing, so the log holds only these five calls.
    EXPECT_EQ((std::vector<std::string>{"Play speech/a.ogg 80 -20 0 0 0", "SetPositionMilliseconds speech/a.ogg 1500",
                                        "Stop speech/a.ogg", "FadeStep 0", "FadeStep 1"}),
        sounds.calls);
}

TEST(TSoundSystem, CategoriesApplyTheUserVolumes)
{
    struct Case
    {
        int category;
        std::string call;
    };
    // Sound volume 50 scales 75 to 37, the half dropped, and speech volume 80 scales it to 60; the
    // loaded-whole category only sets loadWhole.
    const Case cases[] = {
        {kSoundEffect, "Play e.wav 37 10 1 0 0"},
        {kSoundSpeech, "Play e.wav 60 10 1 0 0"},
        {kSoundEffectLoadedWhole, "Play e.wav 37 10 1 1 0"},
        // Any other category plays as an effect.
        {7, "Play e.wav 37 10 1 0 0"},
        {-3, "Play e.wav 37 10 1 0 0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.category);
        RecordingSoundSystem sounds;
        sounds.SetVolumes(-1, 50, 80);
        EXPECT_TRUE(sounds.PlayByCategory("e.wav", 75, 10, true, c.category));
        EXPECT_EQ(std::vector<std::string>{c.call}, sounds.calls);
    }
}

TEST(TSoundSystem, DisabledPlaysNothing)
{
    RecordingSoundSystem sounds;
    sounds.SetDisabled(true);
    // Disabled, each category from 0 to 3 returns false before any call reaches the subclass.
    for (int category = 0; category < 4; category++)
        EXPECT_FALSE(sounds.PlayByCategory("e.wav", 75, 0, false, category));
    EXPECT_TRUE(sounds.calls.empty());
}

TEST(TSoundSystem, NewMusicFadesTheOldOutAndStartsAsAFadeIn)
{
    RecordingSoundSystem sounds;
    // Music volume 50 halves each asked volume: 80 to 40 and 90 to 45.
    sounds.SetVolumes(50, -1, -1);
    sounds.calls.clear();
    // Each new music first marks the current music to fade out, an empty name at first, then plays
    // the new one repeating and as a fade-in, even though repeat false was asked.
    EXPECT_TRUE(sounds.PlayByCategory("music/one.ogg", 80, -10, false, kSoundMusic));
    EXPECT_TRUE(sounds.PlayByCategory("music/two.ogg#m#-01#00003#", 90, 0, false, kSoundMusic));
    // The current music keeps the full path, suffix included.
    EXPECT_EQ("music/two.ogg#m#-01#00003#", sounds.GetCurrentMusic());
    EXPECT_EQ((std::vector<std::string>{"MarkFadeOut ", "Play music/one.ogg 40 -10 1 0 1", "MarkFadeOut music/one.ogg",
                  "Play music/two.ogg#m#-01#00003# 45 0 1 0 1"}),
        sounds.calls);
}

TEST(TSoundSystem, TheSameMusicIsKeptNotRestarted)
{
    // Each path names the same sound: the '#' suffix is dropped and case is ignored when
    // comparing.
    const char* same[] = {"music/two.ogg#m#-01#00007#", "music/two.ogg", "MUSIC/Two.OGG"};
    for (const char* path : same)
    {
        SCOPED_TRACE(path);
        RecordingSoundSystem sounds;
        sounds.PlayByCategory("music/two.ogg#m#-01#00003#", 90, 0, false, kSoundMusic);
        sounds.calls.clear();
        // The same music returns false and only marks the playing one to keep, under its stored
        // full path.
        EXPECT_FALSE(sounds.PlayByCategory(path, 30, 20, false, kSoundMusic));
        EXPECT_EQ(std::vector<std::string>{"MarkKeep music/two.ogg#m#-01#00003#"}, sounds.calls);
        EXPECT_EQ("music/two.ogg#m#-01#00003#", sounds.GetCurrentMusic());
        // The asked volume and pan were stored: a new music volume applies them.
        sounds.calls.clear();
        sounds.SetVolumes(50, -1, -1);
        // The stored 30 at music volume 50 gives 15, sent with the stored pan of 20.
        EXPECT_EQ(std::vector<std::string>{"SetVolumeAndPan music/two.ogg#m#-01#00003# 15 20"}, sounds.calls);
    }
}

TEST(TSoundSystem, VolumesOutsideThePercentRangeAreIgnored)
{
    RecordingSoundSystem sounds;
    sounds.PlayByCategory("m.ogg", 80, 5, false, kSoundMusic);
    sounds.calls.clear();
    // 101 and 120 fall outside 0 to 100 and are ignored, leaving every volume at its default of
    // 100 and the music untouched.
    sounds.SetVolumes(101, 120, -1);
    EXPECT_TRUE(sounds.calls.empty());
    EXPECT_EQ(100, sounds.GetMusicVolume());
    EXPECT_EQ(100, sounds.GetSoundVolume());
    EXPECT_EQ(100, sounds.GetSpeechVolume());
    // 0 and 100 are accepted; music volume 0 sets the playing music to 0 with its pan of 5.
    sounds.SetVolumes(0, 0, 100);
    EXPECT_EQ(std::vector<std::string>{"SetVolumeAndPan m.ogg 0 5"}, sounds.calls);
    EXPECT_EQ(0, sounds.GetSoundVolume());
}

TEST(TSoundSystem, StopMusicAndKeepMusic)
{
    RecordingSoundSystem sounds;
    // With no current music StopMusic makes no call.
    sounds.StopMusic();
    EXPECT_TRUE(sounds.calls.empty());
    sounds.PlayByCategory("m.ogg", 100, 0, false, kSoundMusic);
    sounds.calls.clear();
    // KeepMusic marks the current music to keep, yet StopMusic still stops it and clears the
    // current music.
    sounds.KeepMusic();
    sounds.StopMusic();
    EXPECT_EQ((std::vector<std::string>{"MarkKeep m.ogg", "Stop m.ogg"}), sounds.calls);
    EXPECT_TRUE(sounds.GetCurrentMusic().empty());
}

TEST(TSoundSystem, NamesAndFadeNames)
{
    // GetSoundName drops everything from the '#' on and leaves a name without one unchanged.
    EXPECT_EQ("a/b.ogg", TSoundSystem::GetSoundName("a/b.ogg#s#003#00012#"));
    EXPECT_EQ("a/b.ogg", TSoundSystem::GetSoundName("a/b.ogg"));
    EXPECT_TRUE(TSoundSystem::IsSameSoundName("A/B.ogg", "a/b.OGG"));
    // Fade kinds 0 to 9 map to these names, and kinds with no name give an empty string.
    const wxString names[] = {"No Fade", "Fade In", "Fade Out", "Fade InAndOut", "Fade To New", "", "", "", "Keep", ""};
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(names[i], TSoundSystem::GetFadeName(i));
}
