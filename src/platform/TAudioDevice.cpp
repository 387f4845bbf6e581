// TAudioDevice: ties an output to the mixer and queues end-of-stream events for the main thread.
#include "platform/TAudioDevice.h"

TAudioDevice::TAudioDevice(std::unique_ptr<TAudioOutput> output, int sampleRate)
    : fMixer(sampleRate)
    , fOutput(std::move(output))
{
}

TAudioDevice::~TAudioDevice()
{
    // Closing in the body, before any member is destroyed, means the render function, which refers
    // to fMixer, is not called while the device is torn down.
    fOutput->Close();
}

std::unique_ptr<TAudioDevice> TAudioDevice::Open(std::unique_ptr<TAudioOutput> output, int sampleRate)
{
    if (!output || sampleRate <= 0)
        return nullptr;
    // The device is on the heap before the output starts, so the mixer the lambda captures by
    // reference keeps one address for the device's life.
    std::unique_ptr<TAudioDevice> device(new TAudioDevice(std::move(output), sampleRate));
    TAudioMixer& mixer = device->fMixer;
    if (!device->fOutput->Open(sampleRate, [&mixer](float* out, int frames) { mixer.Render(out, frames); }))
        return nullptr;
    return device;
}

std::unique_ptr<TAudioStream> TAudioDevice::OpenSound(
    const uint8_t* data, int64_t size, TAudioFormat hint, bool streaming)
{
    // Modules are rendered at the device's own rate, so they need no rate conversion; a null
    // decoder gives a null stream.
    return TAudioStream::Open(fMixer, TAudioDecoder::Open(data, size, hint, GetSampleRate()), streaming);
}

void TAudioDevice::DispatchStopEvents()
{
    // The ids are taken under the mixer's lock and the callback runs after it is released, so a
    // callback may call into streams, which take that lock; with no callback set the ids are
    // dropped.
    for (const uint64_t id : fMixer.TakeEndedStreams())
        if (fStopCallback)
            fStopCallback(id);
}
