// SoundFixtures: sound files made by the tests: PCM WAV and a small tracker module written here,
// Ogg Vorbis and MP3 converted from a WAV by sox and ffmpeg found on PATH.
#pragma once

#include <wx/string.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace SoundFixtures {

inline void PushLE(std::vector<uint8_t>& bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; i++)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A 16-bit PCM WAV file; samples are interleaved.
inline std::vector<uint8_t> MakeWav(int sampleRate, int channels, const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> bytes;
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    bytes.insert(bytes.end(), {'R', 'I', 'F', 'F'});
    PushLE(bytes, 36 + dataSize, 4);
    bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PushLE(bytes, 16, 4);
    PushLE(bytes, 1, 2);
    PushLE(bytes, static_cast<uint32_t>(channels), 2);
    PushLE(bytes, static_cast<uint32_t>(sampleRate), 4);
    PushLE(bytes, static_cast<uint32_t>(sampleRate * channels * 2), 4);
    PushLE(bytes, static_cast<uint32_t>(channels * 2), 2);
    PushLE(bytes, 16, 2);
    bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
    PushLE(bytes, dataSize, 4);
    for (const int16_t sample : samples)
        PushLE(bytes, static_cast<uint16_t>(sample), 2);
    return bytes;
}

// A mono sine of the given amplitude (of 32767).
inline std::vector<int16_t> Sine(int sampleRate, double frequency, double seconds, double amplitude = 0.5)
{
    std::vector<int16_t> samples(static_cast<size_t>(sampleRate * seconds));
    for (size_t i = 0; i < samples.size(); i++)
        samples[i] = static_cast<int16_t>(std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * frequency * i / sampleRate)));
    return samples;
}

// A four-channel ProTracker module: one square-wave sample played for four rows, then a
// pattern break that ends the song (about half a second).
inline std::vector<uint8_t> MakeMod()
{
    std::vector<uint8_t> bytes(20, 0);
    const char title[] = "brq test";
    std::copy(title, title + 8, bytes.begin());
    const int sampleWords = 32;
    for (int s = 0; s < 31; s++)
    {
        std::vector<uint8_t> header(30, 0);
        if (s == 0)
        {
            header[22] = 0;
            header[23] = sampleWords;
            header[25] = 64;
        }
        header[29] = 1;
        bytes.insert(bytes.end(), header.begin(), header.end());
    }
    bytes.push_back(1);
    bytes.push_back(127);
    std::vector<uint8_t> orders(128, 0);
    bytes.insert(bytes.end(), orders.begin(), orders.end());
    bytes.insert(bytes.end(), {'M', '.', 'K', '.'});
    std::vector<uint8_t> pattern(64 * 4 * 4, 0);
    const int period = 428;
    pattern[0] = static_cast<uint8_t>(period >> 8);
    pattern[1] = static_cast<uint8_t>(period & 0xFF);
    pattern[2] = 0x10;
    pattern[3 * 16 + 2] = 0x0D;
    bytes.insert(bytes.end(), pattern.begin(), pattern.end());
    for (int i = 0; i < 2 * sampleWords; i++)
        bytes.push_back(i % 16 < 8 ? 0x60 : 0xA0);
    return bytes;
}

inline bool HasTool(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Converts a WAV file with sox (Ogg Vorbis) or ffmpeg (MP3 without ID3 tags); false on failure.
inline bool ConvertWithSox(const wxString& wav, const wxString& out)
{
    const std::string command = "sox '" + wav.ToStdString() + "' '" + out.ToStdString() + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

inline bool ConvertToMp3(const wxString& wav, const wxString& out)
{
    const std::string command = "ffmpeg -nostdin -y -loglevel error -i '" + wav.ToStdString() +
        "' -c:a libmp3lame -id3v2_version 0 -write_id3v1 0 -write_xing 0 '" + out.ToStdString() + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

} // namespace SoundFixtures
