// TModuleDecoder: renders MOD, XM, S3M and IT tracker modules held in memory with libopenmpt,
// as stereo float frames at a rate chosen by the caller.
#pragma once

#include "platform/TAudioDecoder.h"

#include <libopenmpt/libopenmpt.h>

#include <cstdint>
#include <memory>

class TModuleDecoder : public TAudioDecoder
{
public:
    // Null when libopenmpt cannot load the data or the rate is unusable.
    static std::unique_ptr<TModuleDecoder> Open(const uint8_t* data, int64_t size, int sampleRate);

    int GetChannels() const override { return 2; }
    int GetSampleRate() const override { return fSampleRate; }
    int64_t GetLength() const override { return fLength; }
    bool IsSeekable() const override { return true; }
    bool SetPosition(int64_t frame) override;
    int Read(float* out, int frames) override;

private:
    TModuleDecoder(openmpt_module* module, int sampleRate);

    std::unique_ptr<openmpt_module, void (*)(openmpt_module*)> fModule;
    int fSampleRate;
    int64_t fLength;
};
