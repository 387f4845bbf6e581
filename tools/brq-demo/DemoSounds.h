// DemoSounds: the demo's music and sound effect, synthesized as 16-bit mono PCM WAV files.
#pragma once

#include <cstdint>
#include <vector>

namespace demo {

constexpr int kSampleRate = 22050;

// A melody of notes (semitones above A 220 Hz; -100 is a rest) played with a soft organ tone,
// each note for the beat in milliseconds; the WAV file's bytes.
std::vector<uint8_t> MelodyWav(const std::vector<int>& notes, int beatMilliseconds);
// A short rising chirp for picking something up.
std::vector<uint8_t> PickupWav();

} // namespace demo
