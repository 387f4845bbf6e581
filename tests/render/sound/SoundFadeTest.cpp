// Fades read from the mixed samples: the old sound plays hard left at level 0.5, the new music
// hard right at level 0.25, so each side shows one sound's gain at the manual clock's time.
#include "render/sound/SoundSystemFixture.h"

#include <gtest/gtest.h>

namespace {

class SoundFadeTest : public SoundSystemFixture
{
protected:
    SoundFadeTest()
    {
        fOld = ConstantWav("old.wav", 16384);
        fNew = ConstantWav("new.wav", 8192);
        EXPECT_TRUE(fSounds->Play(fOld, 100, -100, true, false, false));
        // Music starts silent as a fade-in.
        EXPECT_TRUE(fSounds->PlayByCategory(fNew, 100, 100, false, kSoundMusic));
    }

    // The gains of the old (left) and new (right) sound after a fade step at time ms.
    std::vector<float> StepAt(int ms, bool finishNow = false)
    {
        fClock.Advance(ms - fNow);
        fNow = ms;
        fSounds->FadeStep(finishNow);
        const std::vector<float> frame = NextFrame();
        return {frame[0] / 0.5f, frame[1] / 0.25f};
    }

    int fNow = 0;
    wxString fOld;
    wxString fNew;
};

using Gains = std::vector<float>;

} // namespace

TEST_F(SoundFadeTest, NewMusicIsSilentUntilAFadeBringsItIn)
{
    EXPECT_EQ((Gains{1.0f, 0.0f}), StepAt(0));
    EXPECT_TRUE(fSounds->IsPlaying(fOld));
    EXPECT_FALSE(fSounds->IsPlaying(fNew));
}

TEST_F(SoundFadeTest, KindNoFadeSwapsAtOnce)
{
    fSounds->StartFade(kSoundNoFade, 1000, true);
    EXPECT_EQ(kSoundNoFade, fSounds->GetFadeKind());
    EXPECT_EQ((Gains{0.0f, 1.0f}), StepAt(0));
    EXPECT_FALSE(fSounds->IsPlaying(fOld));
    EXPECT_EQ("Sound Fade: No Fade", Dump()[4]);
}

TEST_F(SoundFadeTest, FadeInRemovesTheOldAtOnceAndRaisesTheNew)
{
    fSounds->StartFade(kSoundFadeIn, 1000, true);
    EXPECT_EQ((Gains{0.0f, 0.0f}), StepAt(0));
    EXPECT_EQ((Gains{0.0f, 0.25f}), StepAt(250));
    EXPECT_EQ((Gains{0.0f, 0.5f}), StepAt(500));
    EXPECT_EQ(kSoundFadeIn, fSounds->GetFadeKind());
    EXPECT_EQ((Gains{0.0f, 1.0f}), StepAt(1000));
    EXPECT_EQ(kSoundNoFade, fSounds->GetFadeKind());
}

TEST_F(SoundFadeTest, FadeOutLowersTheOldThenStartsTheNewAtFullVolume)
{
    fSounds->StartFade(kSoundFadeOut, 1000, true);
    EXPECT_EQ((Gains{0.75f, 0.0f}), StepAt(250));
    EXPECT_EQ((Gains{0.25f, 0.0f}), StepAt(750));
    EXPECT_EQ((Gains{0.0f, 1.0f}), StepAt(1000));
    EXPECT_FALSE(fSounds->IsPlaying(fOld));
    EXPECT_EQ(kSoundNoFade, fSounds->GetFadeKind());
}

TEST_F(SoundFadeTest, InAndOutRunsTwoHalves)
{
    fSounds->StartFade(kSoundFadeInAndOut, 1000, true);
    EXPECT_EQ((Gains{0.5f, 0.0f}), StepAt(250));
    // The first half ends: the old sound goes, the second half starts its own stopwatch.
    EXPECT_EQ((Gains{0.0f, 0.0f}), StepAt(500));
    EXPECT_EQ(kSoundFadeIn, fSounds->GetFadeKind());
    EXPECT_EQ((Gains{0.0f, 0.5f}), StepAt(750));
    EXPECT_EQ((Gains{0.0f, 1.0f}), StepAt(1000));
    EXPECT_EQ(kSoundNoFade, fSounds->GetFadeKind());
}

TEST_F(SoundFadeTest, FinishNowInTheFirstHalfOnlyEndsThatHalf)
{
    fSounds->StartFade(kSoundFadeInAndOut, 1000, true);
    EXPECT_EQ((Gains{0.0f, 0.0f}), StepAt(100, true));
    EXPECT_EQ(kSoundFadeIn, fSounds->GetFadeKind());
    EXPECT_EQ((Gains{0.0f, 0.5f}), StepAt(350));
    EXPECT_EQ((Gains{0.0f, 1.0f}), StepAt(400, true));
    EXPECT_EQ(kSoundNoFade, fSounds->GetFadeKind());
}

TEST_F(SoundFadeTest, FadeToNewCrossFades)
{
    fSounds->StartFade(kSoundFadeToNew, 3000, false);
    // Without markAll only the music change marked the old music; a plain sound is not faded.
    EXPECT_EQ((Gains{1.0f, 0.25f}), StepAt(750));
    fSounds->StopAll();

    fSounds->StopMusic();
    ASSERT_TRUE(fSounds->Play(fOld, 100, -100, true, false, false));
    ASSERT_TRUE(fSounds->PlayByCategory(fNew, 100, 100, false, kSoundMusic));
    fSounds->StartFade(kSoundFadeToNew, 1000, true);
    EXPECT_EQ((Gains{0.75f, 0.25f}), StepAt(1000));
    EXPECT_EQ((Gains{0.25f, 0.75f}), StepAt(1500));
    EXPECT_EQ((Gains{0.0f, 1.0f}), StepAt(2000));
}

TEST_F(SoundFadeTest, KeptMusicSurvivesAFadeThatMarksAll)
{
    // Entering a scene that continues the music: the music keeps playing through the fade.
    fSounds->StartFade(kSoundNoFade, 0, true);
    fSounds->KeepMusic();
    ASSERT_TRUE(fSounds->Play(fOld, 100, -100, true, false, false));
    fSounds->StartFade(kSoundFadeOut, 1000, true);
    EXPECT_EQ((Gains{0.5f, 1.0f}), StepAt(500));
    EXPECT_EQ((Gains{0.0f, 1.0f}), StepAt(1000));
    EXPECT_EQ("Sound Fade: No Fade", Dump()[4]);
}

TEST_F(SoundFadeTest, FinishFadeCompletesAtOnce)
{
    fSounds->StartFade(kSoundFadeOut, 1000, true);
    EXPECT_EQ((Gains{0.75f, 0.0f}), StepAt(250));
    fSounds->FinishFade();
    EXPECT_EQ(kSoundNoFade, fSounds->GetFadeKind());
    EXPECT_EQ((Gains{0.0f, 1.0f}), StepAt(250));
}

TEST_F(SoundFadeTest, ZeroOrNegativeDurationsEndOnTheFirstStep)
{
    for (const int duration : {0, -40, 1})
    {
        SCOPED_TRACE(duration);
        fSounds->StopMusic();
        fSounds->StopAll();
        ASSERT_TRUE(fSounds->Play(fOld, 100, -100, true, false, false));
        ASSERT_TRUE(fSounds->PlayByCategory(fNew, 100, 100, false, kSoundMusic));
        fSounds->StartFade(kSoundFadeInAndOut, duration, true);
        StepAt(fNow);
        EXPECT_EQ((Gains{0.0f, 1.0f}), StepAt(fNow));
        EXPECT_EQ(kSoundNoFade, fSounds->GetFadeKind());
    }
}
