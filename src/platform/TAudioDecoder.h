// TAudioDecoder: turns the bytes of a sound file held in memory into interleaved float frames.
// The factory picks the decoding library from a format hint (or tries them all).
#pragma once

#include <cstdint>
#include <memory>

// Format hints; the values are those the game data's players have always used.
enum TAudioFormat : int
{
    kAudioFormatAutodetect = 0,
    kAudioFormatWav = 1,
    kAudioFormatOggVorbis = 2,
    kAudioFormatMp3 = 4,
    // MOD, XM, S3M and IT tracker modules.
    kAudioFormatModule = 5,
};

class TAudioDecoder
{
public:
    virtual ~TAudioDecoder() = default;

    // A decoder over size bytes at data, which must stay valid and unchanged for the decoder's
    // life. moduleRate is the rate tracker modules are rendered at (they have none of their own).
    // Null when the data cannot be decoded.
    static std::unique_ptr<TAudioDecoder> Open(const uint8_t* data, int64_t size, TAudioFormat hint, int moduleRate);

    virtual int GetChannels() const = 0;
    virtual int GetSampleRate() const = 0;
    // Length in frames; -1 when unknown.
    virtual int64_t GetLength() const = 0;
    virtual bool IsSeekable() const = 0;
    // Moves to a frame (clamped to the sound); false when the decoder cannot seek.
    virtual bool SetPosition(int64_t frame) = 0;
    // Decodes up to frames frames (channels floats each) into out; 0 at the end or on an error.
    virtual int Read(float* out, int frames) = 0;
};
