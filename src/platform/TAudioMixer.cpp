// TAudioMixer: the stream list and the render pass.
#include "platform/TAudioMixer.h"

#include "platform/TAudioStream.h"

#include <algorithm>
#include <cmath>

// A rate of zero or less falls back to 44100, so later rate arithmetic never divides by zero.
TAudioMixer::TAudioMixer(int sampleRate)
    : fSampleRate(sampleRate > 0 ? sampleRate : 44100)
{
}

void TAudioMixer::Add(TAudioStream* stream)
{
    std::lock_guard lock(fLock);
    // Ids start at 1 and rise under the lock, so no two streams of this mixer share one and 0
    // marks a stream never added.
    stream->fId = fNextId++;
    fStreams.push_back(stream);
}

void TAudioMixer::Remove(TAudioStream* stream)
{
    std::lock_guard lock(fLock);
    fStreams.erase(std::remove(fStreams.begin(), fStreams.end(), stream), fStreams.end());
}

void TAudioMixer::Render(float* out, int frames)
{
    if (frames <= 0)
        return;
    // The buffer is cleared before the lock is taken; out must hold 2 * frames floats, e.g. 1024
    // for 512 frames.
    std::fill(out, out + 2 * static_cast<int64_t>(frames), 0.0f);
    std::lock_guard lock(fLock);
    // A stream that ends stays in the list, stopped, and its id is queued once for
    // TakeEndedStreams.
    for (TAudioStream* stream : fStreams)
        if (stream->fPlaying && stream->MixInto(out, frames))
            fEnded.push_back(stream->fId);
}

std::vector<uint64_t> TAudioMixer::TakeEndedStreams()
{
    std::lock_guard lock(fLock);
    std::vector<uint64_t> ended;
    ended.swap(fEnded);
    return ended;
}

void TAudioMixer::ToInt16(const float* in, int16_t* out, int64_t count)
{
    for (int64_t i = 0; i < count; i++)
    {
        // E.g. 0.5 becomes 16384, while 1.0 gives 32768 and is clipped to 32767; a NaN sample
        // becomes silence.
        const float scaled = std::nearbyint(in[i] * 32768.0f);
        out[i] = std::isnan(scaled) ? 0 : static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
    }
}
