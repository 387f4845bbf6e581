// TAudioDevice: the opened sound device as the sound system sees it: an output fed by our
// mixer, streams opened from sound files in memory, and a stop callback for streams that end
// by themselves. End events wait in a queue until the main thread dispatches them, so the
// callback never runs on the audio thread.
#pragma once

#include "platform/TAudioDecoder.h"
#include "platform/TAudioMixer.h"
#include "platform/TAudioOutput.h"
#include "platform/TAudioStream.h"

#include <cstdint>
#include <functional>
#include <memory>

class TAudioDevice
{
public:
    static constexpr int kDefaultSampleRate = 44100;
    // Receives the id of a stream that played to its end.
    using TStopCallback = std::function<void(uint64_t streamId)>;

    // Opens the output; null when it cannot be opened (no device).
    static std::unique_ptr<TAudioDevice> Open(std::unique_ptr<TAudioOutput> output, int sampleRate = kDefaultSampleRate);
    ~TAudioDevice();
    TAudioDevice(const TAudioDevice&) = delete;
    TAudioDevice& operator=(const TAudioDevice&) = delete;

    int GetSampleRate() const { return fMixer.GetSampleRate(); }
    TAudioMixer& GetMixer() { return fMixer; }

    // A stream for the sound file in memory (the bytes must outlive the stream), decoded while it
    // plays or whole at once; null when it cannot be decoded. Streams must not outlive the device.
    std::unique_ptr<TAudioStream> OpenSound(const uint8_t* data, int64_t size, TAudioFormat hint, bool streaming);

    void SetStopCallback(TStopCallback callback) { fStopCallback = std::move(callback); }
    // Main thread: calls the stop callback once for each stream that ended since the last call.
    void DispatchStopEvents();

private:
    TAudioDevice(std::unique_ptr<TAudioOutput> output, int sampleRate);

    TAudioMixer fMixer;
    // After the mixer, so the output stops pulling before the mixer goes.
    std::unique_ptr<TAudioOutput> fOutput;
    TStopCallback fStopCallback;
};
