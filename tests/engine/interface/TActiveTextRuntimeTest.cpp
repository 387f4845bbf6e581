// Shown texts over time: pause tags, segments and their waits on a manual clock, invalid tags, and
// the speech a text asks the sound system for.
#include "engine/interface/TextFixtures.h"

#include "ScopedLogCapture.h"

#include <gtest/gtest.h>

using namespace texttest;

namespace {

// One ParsePauseTag call: the tag body (the text between "<p" and ">"), the length of the segment
// before it, the text speed and whether there is speech. Then come the expected validity, the wait
// in milliseconds (-1 for none) and whether the wait follows the speech.
struct PauseTagCase
{
    const char* body;
    size_t segmentLength;
    int speed;
    bool hasSpeech;
    bool valid;
    int wait;
    bool waitForAudio;
};

// The "t" wait comes to 200 ms per character: 5 at speed 100 give 1000, and 10 at speed 50 give
// 2000. Plain numbers mean seconds and scale with a positive speed (4 s at 50 gives 2000) but not
// with speeds of 0 or below. 2147484 s exceeds the int maximum of 2147483647 ms and is refused, as
// are unknown units, negatives and an upper-case T.
const PauseTagCase kPauseTags[] = {
    {"", 5, 100, false, true, -1, false},
    {"t", 5, 100, false, true, 1000, false},
    {"t", 10, 50, false, true, 2000, false},
    {"a", 0, 100, true, true, -1, true},
    {"a", 0, 100, false, true, -1, false},
    {"2", 0, 100, false, true, 2000, false},
    {"2s", 0, 100, false, true, 2000, false},
    {"500ms", 0, 100, false, true, 500, false},
    {"4", 0, 50, false, true, 2000, false},
    {"4", 0, 0, false, true, 4000, false},
    {"4", 0, -20, false, true, 4000, false},
    {"0", 0, 100, false, true, 0, false},
    {"2147483647ms", 0, 100, false, true, 2147483647, false},
    {"2147484", 0, 100, false, false, 0, false},
    {"99999999999ms", 0, 100, false, false, 0, false},
    {"10x", 0, 100, false, false, 0, false},
    {"foo", 0, 100, false, false, 0, false},
    {"s", 0, 100, false, false, 0, false},
    {"ms", 0, 100, false, false, 0, false},
    {"2m", 0, 100, false, false, 0, false},
    {"-2", 0, 100, false, false, 0, false},
    {"T", 3, 100, false, false, 0, false},
};

TEST(PauseTag, GivesTheWaitOfItsBody)
{
    for (const PauseTagCase& c : kPauseTags) {
        SCOPED_TRACE(c.body);
        int wait = 0;
        bool waitForAudio = false;
        EXPECT_EQ(TActiveTextRuntime::ParsePauseTag(c.body, c.segmentLength, c.speed, c.hasSpeech, wait, waitForAudio),
                  c.valid);
        // Wait and audio flag are only compared for valid bodies.
        if (c.valid) {
            EXPECT_EQ(wait, c.wait);
            EXPECT_EQ(waitForAudio, c.waitForAudio);
        }
    }
}

// A text, the text remaining while one segment shows, and the speed, with the millisecond at which
// that segment's speech starts, or -1.
struct SpeechStartCase
{
    const char* text;
    // TextRemainingText while the segment is shown.
    const char* remaining;
    int speed;
    int64_t start;
};

// Starts add up the timed waits before the segment: 1000 + 500 = 1500 in the third case, two
// characters at 200 ms under <pt> in the fourth, and <p2> halved to 1000 at speed 50 in the fifth.
const SpeechStartCase kSpeechStarts[] = {
    {"a<p1>b<pa>c", "b<pa>c", 100, 0},
    {"a<p1>b<pa>c", "c", 100, 1000},
    {"a<p1>b<p500ms>c<pa>d", "d", 100, 1500},
    {"ab<pt>c<pa>", "", 100, 400},
    {"a<p2>b", "", 50, 1000},
    // Whether anything follows tells the last two segments apart.
    {"a<p1>b", "b", 100, 0},
    {"a<p1>b<p1>", "", 100, 1000},
    // A wait for the user has no known length.
    {"a<p>b<p1>c", "", 100, 1000},
    // After a wait for the speech to end, nothing is left to say.
    {"a<pa>b", "", 100, -1},
    {"a<pa>b<p1>c", "", 100, -1},
    // Values that changed since the text started: the tags still count.
    {"a<p1>bbbbb<pa>cc", "c", 100, 1000},
    // An invalid tag ends the walk where it stands.
    {"a<p1>b<px>c<pa>d", "d", 100, 1000},
};

TEST(ActiveText, TheSpeechOfASegmentStartsAfterTheTimedSegmentsBeforeIt)
{
    for (const SpeechStartCase& c : kSpeechStarts) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.remaining);
        EXPECT_EQ(TActiveTextRuntime::SpeechStartOfSegment(c.text, c.remaining, c.speed), c.start);
    }
}

// One step of a text's life: the clock moves on (then the frame's timing) or the player skips;
// then the segment shown (or nullptr once the text ended).
struct Step
{
    int advance; // -1: a skip
    const char* shown;
};

// A wording, the text speed, and the steps applied in order to one shown text.
struct TimingCase
{
    const char* wording;
    int speed;
    std::vector<Step> steps;
};

// At speed 100, "Hello" holds for 2000 ms and "World" for 5 × 200 = 1000. A last segment with no
// tag after it stays until skipped. A leading tag shows an empty segment first, a bare <p> holds
// until a skip, a trailing tag ends the text when it runs out, and an empty wording ends at once.
const TimingCase kTimings[] = {
    {"Hello<p2>World<pt>Bye",
     100,
     {{0, "Hello"}, {1999, "Hello"}, {1, "World"}, {999, "World"}, {1, "Bye"}, {100000, "Bye"}, {-1, nullptr}}},
    {"<p1>Hello", 100, {{0, ""}, {999, ""}, {1, "Hello"}, {5000, "Hello"}, {-1, nullptr}}},
    {"one<p4>two", 50, {{0, "one"}, {1999, "one"}, {1, "two"}}},
    {"aaaaaaaaaa<pt>b", 50, {{0, "aaaaaaaaaa"}, {1999, "aaaaaaaaaa"}, {1, "b"}}},
    {"wait<p>for me", 100, {{0, "wait"}, {60000, "wait"}, {-1, "for me"}, {-1, nullptr}}},
    {"skip<p5>me", 100, {{0, "skip"}, {-1, "me"}}},
    {"last<p1>", 100, {{0, "last"}, {1000, nullptr}}},
    {"", 100, {{0, nullptr}}},
};

TEST(ActiveText, ShowsEachSegmentForItsTime)
{
    for (const TimingCase& c : kTimings) {
        SCOPED_TRACE(c.wording);
        TTextWorld world;
        world.Game().SetInt(XN_GameTextSpeed, c.speed, false);
        const auto text = world.Show(world.MakeText("Line", c.wording));
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            const Step& step = c.steps[i];
            // An advance of 0 neither moves the clock nor calls UpdateTiming, so the step checks
            // the state as it stands.
            if (step.advance < 0) {
                text->Skip();
            } else if (step.advance > 0) {
                world.fClock.Advance(step.advance);
                text->UpdateTiming();
            }
            if (step.shown) {
                EXPECT_TRUE(text->IsActive());
                EXPECT_EQ(text->GetString(XN_TextCurrentText), step.shown);
            } else {
                EXPECT_FALSE(text->IsActive());
                // An ended text also clears its current text.
                EXPECT_EQ(text->GetString(XN_TextCurrentText), "");
            }
        }
    }
}

TEST(ActiveText, AnInvalidTagIsReportedAndEndsTheText)
{
    struct Case
    {
        const char* wording;
        const char* reported;
    };
    // Each warning quotes the whole wording: an unknown body, an unknown unit, a tag never closed,
    // or another kind of tag left open.
    const Case cases[] = {
        {"Hi<p10x>there", "Invalid tag in text: 'Hi<p10x>there'"},
        {"<pfoo>", "Invalid tag in text: '<pfoo>'"},
        {"a<ps>b", "Invalid tag in text: 'a<ps>b'"},
        {"Hello<p2", "Invalid tag in text: 'Hello<p2'"},
        {"You have <v=Gold coins", "Invalid tag in text: 'You have <v=Gold coins'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wording);
        TTextWorld world;
        ScopedLogCapture log;
        const auto text = world.Show(world.MakeText("Line", c.wording));
        EXPECT_FALSE(text->IsActive());
        // Exactly one warning is logged, and the text is already inactive right after Show.
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].level, wxLOG_Warning);
        EXPECT_EQ(log.Entries()[0].text, c.reported);
    }
}

TEST(ActiveText, ALaterInvalidTagEndsTheTextWhenItIsReached)
{
    TTextWorld world;
    const auto text = world.Show(world.MakeText("Line", "fine<p1>then<pbad>"));
    EXPECT_EQ(text->GetString(XN_TextCurrentText), "fine");
    // Capture starts here, after the first segment is shown and before the bad tag is reached.
    ScopedLogCapture log;
    world.fClock.Advance(1000);
    text->UpdateTiming();
    EXPECT_FALSE(text->IsActive());
    // The warning quotes the text from the segment reached onward, not the whole wording.
    EXPECT_TRUE(log.Contains("Invalid tag in text: 'then<pbad>'", wxLOG_Warning));
}

TEST(ActiveText, ASegmentWithTheAudioTagEndsWhenTheSpeechStops)
{
    TTextWorld world;
    const wxString speech = world.Speech("hi.wav", 1000);
    const auto text = world.Show(world.MakeText("Line", "Hi<pa>Next", speech));
    // Showing a text with a speech file starts that speech at once.
    EXPECT_TRUE(world.fSounds->IsPlaying(speech));
    // Sixty seconds on the clock alone do not end a <pa> segment while its speech plays.
    world.fClock.Advance(60000);
    text->UpdateTiming();
    EXPECT_EQ(text->GetString(XN_TextCurrentText), "Hi");
    world.Play(2000);
    text->UpdateTiming();
    EXPECT_EQ(text->GetString(XN_TextCurrentText), "Next");
    // A text without tags stays after its speech until skipped.
    world.fClock.Advance(60000);
    text->UpdateTiming();
    EXPECT_TRUE(text->IsActive());
}

TEST(ActiveText, WithoutSpeechTheAudioTagWaitsForTheUser)
{
    TTextWorld world;
    // With no speech, time never ends the <pa> segment; only a skip moves on.
    const auto text = world.Show(world.MakeText("Line", "Hi<pa>Next"));
    world.fClock.Advance(60000);
    text->UpdateTiming();
    EXPECT_EQ(text->GetString(XN_TextCurrentText), "Hi");
    text->Skip();
    EXPECT_EQ(text->GetString(XN_TextCurrentText), "Next");
}

TEST(ActiveText, SpeechOnlyLastsAsLongAsTheSpeech)
{
    TTextWorld world;
    // With text output 1 no words are shown, and the text lives until its speech ends.
    world.Game().SetInt(XN_GameTextOutput, 1, false);
    const wxString speech = world.Speech("hi.wav", 1000);
    const auto spoken = world.Show(world.MakeText("Spoken", "Hello<p2>World", speech));
    EXPECT_EQ(spoken->GetString(XN_TextCurrentText), "");
    world.fClock.Advance(60000);
    spoken->UpdateTiming();
    EXPECT_TRUE(spoken->IsActive());
    world.Play(2000);
    spoken->UpdateTiming();
    EXPECT_FALSE(spoken->IsActive());

    // Without a speech file the first frame ends it.
    const auto silent = world.Show(world.MakeText("Silent", "Hello"));
    EXPECT_TRUE(silent->IsActive());
    silent->UpdateTiming();
    EXPECT_FALSE(silent->IsActive());
}

TEST(ActiveText, TextOnlyPlaysNoSpeechAndAnEndedTextStopsItsSpeech)
{
    TTextWorld world;
    const wxString speech = world.Speech("hi.wav", 100000);
    // Text output 2 plays no speech; output 0 plays it, and both a skip and destroying the text
    // stop it.
    world.Game().SetInt(XN_GameTextOutput, 2, false);
    const auto quiet = world.Show(world.MakeText("Quiet", "Hello", speech));
    EXPECT_FALSE(world.fSounds->IsPlaying(speech));

    world.Game().SetInt(XN_GameTextOutput, 0, false);
    auto spoken = world.Show(world.MakeText("Spoken", "Hello", speech));
    EXPECT_TRUE(world.fSounds->IsPlaying(speech));
    spoken->Skip();
    EXPECT_FALSE(spoken->IsActive());
    EXPECT_FALSE(world.fSounds->IsPlaying(speech));

    spoken = world.Show(world.MakeText("Again", "Hello", speech));
    EXPECT_TRUE(world.fSounds->IsPlaying(speech));
    spoken.reset();
    EXPECT_FALSE(world.fSounds->IsPlaying(speech));
}

TEST(ActiveText, TheRecordLivesAsLongAsTheText)
{
    TTextWorld world;
    auto text = world.Show(world.MakeText("Greeting", "Hello"));
    // Each shown text adds one eActiveTexts object named after the text, removed when the runtime
    // text is destroyed.
    EXPECT_EQ(world.fGame.GetObjectCount(eActiveTexts), 1);
    EXPECT_EQ(text->GetName(), "Greeting");
    text.reset();
    EXPECT_EQ(world.fGame.GetObjectCount(eActiveTexts), 0);
}

} // namespace
