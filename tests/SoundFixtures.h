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

inline void PushText(std::vector<uint8_t>& bytes, const char* text)
{
    for (; *text; text++)
        bytes.push_back(static_cast<uint8_t>(*text));
}

// A 16-bit PCM WAV file; samples are interleaved.
inline std::vector<uint8_t> MakeWav(int sampleRate, int channels, const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> bytes;
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    PushText(bytes, "RIFF");
    PushLE(bytes, 36 + dataSize, 4);
    PushText(bytes, "WAVEfmt ");
    PushLE(bytes, 16, 4);
    PushLE(bytes, 1, 2);
    PushLE(bytes, static_cast<uint32_t>(channels), 2);
    PushLE(bytes, static_cast<uint32_t>(sampleRate), 4);
    PushLE(bytes, static_cast<uint32_t>(sampleRate * channels * 2), 4);
    PushLE(bytes, static_cast<uint32_t>(channels * 2), 2);
    PushLE(bytes, 16, 2);
    PushText(bytes, "data");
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
    PushText(bytes, "M.K.");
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

// Little-endian fields for the module writers below.
struct Bytes
{
    std::vector<uint8_t> data;

    void U8(int value) { data.push_back(static_cast<uint8_t>(value)); }
    void U16(int value) { PushLE(data, static_cast<uint32_t>(value), 2); }
    void U32(uint32_t value) { PushLE(data, value, 4); }
    // Text in a field of the given size, padded with zeros.
    void Text(const std::string& text, size_t size)
    {
        for (size_t i = 0; i < size; i++)
            U8(i < text.size() ? text[i] : 0);
    }
    void Zeros(size_t count) { data.insert(data.end(), count, 0); }
    void PadTo(size_t size) { Zeros(size > data.size() ? size - data.size() : 0); }
    void Set16(size_t at, int value)
    {
        data[at] = static_cast<uint8_t>(value);
        data[at + 1] = static_cast<uint8_t>(value >> 8);
    }
    void Set32(size_t at, uint32_t value)
    {
        for (int i = 0; i < 4; i++)
            data[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
};

// 64 bytes of an 8-bit square wave, signed (or unsigned when asked).
inline std::vector<uint8_t> SquareSample(bool isUnsigned = false)
{
    std::vector<uint8_t> sample;
    for (int i = 0; i < 64; i++)
        sample.push_back(static_cast<uint8_t>((i % 16 < 8 ? 0x60 : -0x60) + (isUnsigned ? 0x80 : 0)));
    return sample;
}

// A Scream Tracker 3 module with the same four-row song as MakeMod.
inline std::vector<uint8_t> MakeS3m()
{
    Bytes b;
    b.Text("brq test", 28);
    b.U8(0x1A);
    b.U8(16);
    b.Zeros(2);
    b.U16(2);      // orders
    b.U16(1);      // instruments
    b.U16(1);      // patterns
    b.U16(0);      // flags
    b.U16(0x1320); // tracker version
    b.U16(2);      // unsigned samples
    b.Text("SCRM", 4);
    b.U8(64);
    b.U8(6);
    b.U8(125);
    b.U8(0xB0);
    b.U8(0);
    b.U8(0);
    b.Zeros(8);
    b.U16(0);
    for (int channel = 0; channel < 32; channel++)
        b.U8(channel < 2 ? channel * 8 : 255);
    b.U8(0);
    b.U8(255);
    const size_t instrumentPointer = b.data.size();
    b.U16(0);
    const size_t patternPointer = b.data.size();
    b.U16(0);

    b.PadTo((b.data.size() + 15) / 16 * 16);
    b.Set16(instrumentPointer, static_cast<int>(b.data.size() / 16));
    const size_t instrument = b.data.size();
    const std::vector<uint8_t> sample = SquareSample(true);
    b.U8(1);
    b.Text("square.raw", 12);
    b.Zeros(3); // sample pointer, set below
    b.U32(static_cast<uint32_t>(sample.size()));
    b.U32(0);
    b.U32(0);
    b.U8(64);
    b.U8(0);
    b.U8(0);
    b.U8(0);
    b.U32(8363);
    b.Zeros(12);
    b.Text("square", 28);
    b.Text("SCRS", 4);

    b.PadTo((b.data.size() + 15) / 16 * 16);
    b.Set16(patternPointer, static_cast<int>(b.data.size() / 16));
    const size_t pattern = b.data.size();
    b.U16(0);
    for (int row = 0; row < 64; row++)
    {
        if (row == 0)
        {
            b.U8(0x20 | 0);
            b.U8(0x40); // C-4
            b.U8(1);
        }
        if (row == 3)
        {
            b.U8(0x80 | 0);
            b.U8(3); // C: pattern break
            b.U8(0);
        }
        b.U8(0);
    }
    b.Set16(pattern, static_cast<int>(b.data.size() - pattern));

    b.PadTo((b.data.size() + 15) / 16 * 16);
    const size_t samplePointer = b.data.size() / 16;
    b.data[instrument + 13] = static_cast<uint8_t>(samplePointer >> 16);
    b.Set16(instrument + 14, static_cast<int>(samplePointer & 0xFFFF));
    b.data.insert(b.data.end(), sample.begin(), sample.end());
    return b.data;
}

// A FastTracker 2 module with the same four-row song.
inline std::vector<uint8_t> MakeXm()
{
    Bytes b;
    b.Text("Extended Module: ", 17);
    b.Text("brq test", 20);
    b.U8(0x1A);
    b.Text("brq", 20);
    b.U16(0x0104);
    b.U32(276);
    b.U16(1);   // song length
    b.U16(0);   // restart
    b.U16(2);   // channels
    b.U16(1);   // patterns
    b.U16(1);   // instruments
    b.U16(1);   // linear frequencies
    b.U16(6);   // speed
    b.U16(125); // tempo
    b.Zeros(256);

    Bytes rows;
    for (int row = 0; row < 64; row++)
    {
        if (row == 0)
        {
            rows.U8(0x83);
            rows.U8(49); // C-4
            rows.U8(1);
        }
        else if (row == 3)
        {
            rows.U8(0x98);
            rows.U8(0x0D); // pattern break
            rows.U8(0);
        }
        else
            rows.U8(0x80);
        rows.U8(0x80);
    }
    b.U32(9);
    b.U8(0);
    b.U16(64);
    b.U16(static_cast<int>(rows.data.size()));
    b.data.insert(b.data.end(), rows.data.begin(), rows.data.end());

    const std::vector<uint8_t> sample = SquareSample();
    b.U32(263);
    b.Text("square", 22);
    b.U8(0);
    b.U16(1);
    b.U32(40);
    b.Zeros(96 + 48 + 48);
    b.Zeros(14); // envelope points, sustain and loops, types, vibrato
    b.U16(0);    // fadeout
    b.Zeros(22);
    b.U32(static_cast<uint32_t>(sample.size()));
    b.U32(0);
    b.U32(0);
    b.U8(64);
    b.U8(0);
    b.U8(0);
    b.U8(128);
    b.U8(0);
    b.U8(0);
    b.Text("square", 22);
    // Sample data is stored as differences.
    uint8_t previous = 0;
    for (const uint8_t value : sample)
    {
        b.U8(static_cast<uint8_t>(value - previous));
        previous = value;
    }
    return b.data;
}

// An Impulse Tracker module (samples only, no instruments) with the same four-row song.
inline std::vector<uint8_t> MakeIt()
{
    Bytes b;
    b.Text("IMPM", 4);
    b.Text("brq test", 26);
    b.U16(0x1004);
    b.U16(2);      // orders
    b.U16(0);      // instruments
    b.U16(1);      // samples
    b.U16(1);      // patterns
    b.U16(0x0214); // created with
    b.U16(0x0200); // compatible with
    b.U16(1);      // stereo
    b.U16(0);
    b.U8(128);
    b.U8(48);
    b.U8(6);
    b.U8(125);
    b.U8(128);
    b.U8(0);
    b.U16(0);
    b.U32(0);
    b.U32(0);
    for (int channel = 0; channel < 64; channel++)
        b.U8(32);
    for (int channel = 0; channel < 64; channel++)
        b.U8(64);
    b.U8(0);
    b.U8(255);
    const size_t sampleOffset = b.data.size();
    b.U32(0);
    const size_t patternOffset = b.data.size();
    b.U32(0);

    const std::vector<uint8_t> sample = SquareSample();
    const size_t header = b.data.size();
    b.Set32(sampleOffset, static_cast<uint32_t>(header));
    b.Text("IMPS", 4);
    b.Text("square.raw", 12);
    b.U8(0);
    b.U8(64);
    b.U8(1); // sample present, 8-bit, no loop
    b.U8(64);
    b.Text("square", 26);
    b.U8(1); // signed
    b.U8(0);
    b.U32(static_cast<uint32_t>(sample.size()));
    b.U32(0);
    b.U32(0);
    b.U32(8363);
    b.U32(0);
    b.U32(0);
    const size_t samplePointer = b.data.size();
    b.U32(0);
    b.Zeros(4);

    b.Set32(patternOffset, static_cast<uint32_t>(b.data.size()));
    Bytes rows;
    for (int row = 0; row < 64; row++)
    {
        if (row == 0)
        {
            rows.U8(0x81);
            rows.U8(0x03);
            rows.U8(60); // C-5
            rows.U8(1);
        }
        if (row == 3)
        {
            rows.U8(0x81);
            rows.U8(0x08);
            rows.U8(3); // C: pattern break
            rows.U8(0);
        }
        rows.U8(0);
    }
    b.U16(static_cast<int>(rows.data.size()));
    b.U16(64);
    b.Zeros(4);
    b.data.insert(b.data.end(), rows.data.begin(), rows.data.end());

    b.Set32(samplePointer, static_cast<uint32_t>(b.data.size()));
    b.data.insert(b.data.end(), sample.begin(), sample.end());
    return b.data;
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
