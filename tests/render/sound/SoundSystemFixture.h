// SoundSystemFixture: a sound system on an output that renders only when the test pulls, with
// a manual clock, a temporary folder and constant-level WAV files whose mixed samples are exact.
#pragma once

#include "PullAudioOutput.h"
#include "ScopedClock.h"
#include "ScopedTempDir.h"
#include "SoundFixtures.h"
#include "render/sound/TMixerSoundSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class SoundSystemFixture : public ::testing::Test
{
protected:
    static constexpr int kRate = 44100;

    SoundSystemFixture()
    {
        auto output = std::make_unique<PullAudioOutput>();
        fOutput = output.get();
        // The clock is installed first: the fade stopwatch reads it from its construction on.
        fSounds = std::make_unique<TMixerSoundSystem>(std::move(output));
    }

    // A mono WAV holding frames samples of one level (of 32768).
    wxString ConstantWav(const wxString& name, int level, int frames = 64)
    {
        return fDir.Write(name, SoundFixtures::MakeWav(kRate, 1, std::vector<int16_t>(frames, static_cast<int16_t>(level))));
    }

    // The next frame the output plays: {left, right}.
    std::vector<float> NextFrame() { return fOutput->Pull(1); }

    std::vector<float> Pull(int frames) { return fOutput->Pull(frames); }

    wxArrayString Dump()
    {
        wxArrayString lines;
        fSounds->DumpSounds(lines);
        return lines;
    }

    static constexpr float Level(int n) { return static_cast<float>(n) / 32768.0f; }

    ScopedClock fClock;
    ScopedTempDir fDir;
    PullAudioOutput* fOutput = nullptr;
    std::unique_ptr<TMixerSoundSystem> fSounds;
};
