// DemoSounds: additive synthesis of the demo's music and effect into WAV bytes.
#include "DemoSounds.h"

#include <algorithm>
#include <cmath>

namespace demo {

namespace {

constexpr int kRest = -100;

// Writes the lowest byte first; each cast keeps only the low 8 bits.
void PushLittleEndian(std::vector<uint8_t>& bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Copies exactly four characters, with no terminator.
void PushTag(std::vector<uint8_t>& bytes, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(tag[i]));
}

std::vector<uint8_t> Wav(const std::vector<float>& samples)
{
    std::vector<uint8_t> bytes;
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    PushTag(bytes, "RIFF");
    // The RIFF size counts everything after its own 8 bytes: the 36 header bytes that follow plus
    // the samples.
    PushLittleEndian(bytes, 36 + dataSize, 4);
    PushTag(bytes, "WAVE");
    PushTag(bytes, "fmt ");
    PushLittleEndian(bytes, 16, 4);
    // PCM format 1 and one channel. The byte rate is 44100 and the block is 2 bytes, for 16-bit
    // mono.
    PushLittleEndian(bytes, 1, 2);
    PushLittleEndian(bytes, 1, 2);
    PushLittleEndian(bytes, kSampleRate, 4);
    PushLittleEndian(bytes, kSampleRate * 2, 4);
    PushLittleEndian(bytes, 2, 2);
    PushLittleEndian(bytes, 16, 2);
    PushTag(bytes, "data");
    PushLittleEndian(bytes, dataSize, 4);
    for (const float sample : samples)
    {
        // Clamps, then scales to ±32767. For example, -0.5 gives lround(-16383.5) = -16384, and
        // the casts store its two's-complement bits 0xC000.
        const long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
        PushLittleEndian(bytes, static_cast<uint16_t>(static_cast<int16_t>(value)), 2);
    }
    return bytes;
}

} // namespace

std::vector<uint8_t> MelodyWav(const std::vector<int>& notes, int beatMilliseconds)
{
    // A 500 ms beat is 22050 * 500 / 1000 = 11025 samples. Rests keep their zeros as silence.
    const int beat = kSampleRate * beatMilliseconds / 1000;
    std::vector<float> samples(notes.size() * static_cast<size_t>(beat), 0.0f);
    for (size_t n = 0; n < notes.size(); ++n)
    {
        if (notes[n] == kRest)
            continue;
        // Twelve semitones per octave: note 12 is 440 Hz and note 3 is about 261.6 Hz.
        const double frequency = 220.0 * std::pow(2.0, notes[n] / 12.0);
        for (int i = 0; i < beat; ++i)
        {
            const double t = static_cast<double>(i) / kSampleRate;
            // A short attack and a decay to the end of the beat keep the notes apart without clicks.
            const double envelope = std::min(1.0, i / 200.0) * (1.0 - static_cast<double>(i) / beat);
            // A fundamental with the second and third harmonics at 0.4 and 0.2. The peak of 1.6
            // times 0.25 stays within ±0.4.
            const double tone = std::sin(2.0 * M_PI * frequency * t) + 0.4 * std::sin(4.0 * M_PI * frequency * t) +
                                0.2 * std::sin(6.0 * M_PI * frequency * t);
            samples[n * static_cast<size_t>(beat) + static_cast<size_t>(i)] = static_cast<float>(0.25 * envelope * tone);
        }
    }
    return Wav(samples);
}

std::vector<uint8_t> PickupWav()
{
    // 6615 samples, 0.3 seconds.
    const int length = kSampleRate * 3 / 10;
    std::vector<float> samples(static_cast<size_t>(length));
    double phase = 0.0;
    for (int i = 0; i < length; ++i)
    {
        const double progress = static_cast<double>(i) / length;
        // The phase is accumulated so the pitch sweeps from 600 to 1800 Hz without jumps, while
        // the amplitude falls linearly from 0.5.
        phase += 2.0 * M_PI * (600.0 + 1200.0 * progress) / kSampleRate;
        samples[static_cast<size_t>(i)] = static_cast<float>(0.5 * (1.0 - progress) * std::sin(phase));
    }
    return Wav(samples);
}

} // namespace demo
