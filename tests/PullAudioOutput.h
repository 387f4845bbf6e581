// PullAudioOutput: an audio output with no device behind it; it renders only when the test
// pulls frames, so tests read the exact mixed samples. It can also play an unavailable device.
#pragma once

#include "platform/TAudioOutput.h"

#include <vector>

class PullAudioOutput : public TAudioOutput
{
public:
    explicit PullAudioOutput(bool available = true, bool* closed = nullptr)
        : fAvailable(available)
        , fClosed(closed)
    {
    }
    bool Open(int, TRenderFunction render) override
    {
        fRender = std::move(render);
        return fAvailable;
    }
    void Close() override
    {
        if (fClosed)
            *fClosed = true;
    }
    // Interleaved stereo frames.
    std::vector<float> Pull(int frames)
    {
        std::vector<float> out(2 * frames);
        fRender(out.data(), frames);
        return out;
    }

private:
    bool fAvailable;
    bool* fClosed;
    TRenderFunction fRender;
};
