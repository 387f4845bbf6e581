// TAudioMixer: sums the playing streams, each with its gain and pan, into stereo float frames at
// one output rate. The audio output pulls from Render on its own thread; tests call it directly
// and check the samples. Streams that end by themselves are queued for the main thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

class TAudioStream;

class TAudioMixer
{
public:
    explicit TAudioMixer(int sampleRate);
    TAudioMixer(const TAudioMixer&) = delete;
    TAudioMixer& operator=(const TAudioMixer&) = delete;

    int GetSampleRate() const { return fSampleRate; }
    // Replaces out (2 floats a frame) with the mix of every playing stream. A stream at volume v
    // and pan p adds v * left * (p > 0 ? 1 - p : 1) on the left and v * right * (p < 0 ? 1 + p : 1)
    // on the right; mono sounds feed both sides. Any thread.
    void Render(float* out, int frames);
    // The ids of streams that reached their end (not stopped by a call) since the last call, in order.
    std::vector<uint64_t> TakeEndedStreams();

    // Float samples to 16-bit, clipped.
    static void ToInt16(const float* in, int16_t* out, int64_t count);

private:
    friend class TAudioStream;

    void Add(TAudioStream* stream);
    void Remove(TAudioStream* stream);

    int fSampleRate;
    std::mutex fLock;
    std::vector<TAudioStream*> fStreams;
    std::vector<uint64_t> fEnded;
    uint64_t fNextId = 1;
};
