// TAudioOutput: where mixed sound goes. The output pulls stereo float frames from a render
// function on a thread of its own; the player uses SDL's audio, tests use outputs of their own.
#pragma once

#include <functional>

class TAudioOutput
{
public:
    // Fills frames stereo frames (2 floats each). Called on the output's thread.
    using TRenderFunction = std::function<void(float* out, int frames)>;

    virtual ~TAudioOutput() = default;

    // Starts pulling at the sample rate; false when there is no device.
    virtual bool Open(int sampleRate, TRenderFunction render) = 0;
    // Stops pulling; render is not called after this returns.
    virtual void Close() = 0;
};
