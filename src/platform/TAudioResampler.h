// TAudioResampler: converts interleaved float frames of any channel count and rate into stereo
// float frames at the output rate with libswresample.
#pragma once

#include <cstdint>
#include <memory>

struct SwrContext;

class TAudioResampler
{
public:
    // Null when libswresample refuses the conversion.
    static std::unique_ptr<TAudioResampler> Create(int inRate, int inChannels, int outRate);
    ~TAudioResampler();
    TAudioResampler(const TAudioResampler&) = delete;
    TAudioResampler& operator=(const TAudioResampler&) = delete;

    // Converts inFrames frames (none, with a null in, drains what is buffered) into at most
    // outCapacity stereo frames; returns the frames written, 0 on an error.
    int Convert(const float* in, int inFrames, float* out, int outCapacity);
    // Drops what is buffered, for a jump to another position.
    bool Reset();

private:
    explicit TAudioResampler(SwrContext* context);

    SwrContext* fContext;
};
