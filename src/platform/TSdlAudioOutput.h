// TSdlAudioOutput: the audio output on SDL 1.2 (16-bit stereo). SDL has one audio device per
// process, so only one of these may be open at a time.
#pragma once

#include "platform/TAudioOutput.h"

#include <cstdint>
#include <vector>

class TSdlAudioOutput : public TAudioOutput
{
public:
    // Frames SDL asks for at a time.
    static constexpr int kBufferFrames = 1024;

    TSdlAudioOutput() = default;
    ~TSdlAudioOutput() override;
    TSdlAudioOutput(const TSdlAudioOutput&) = delete;
    TSdlAudioOutput& operator=(const TSdlAudioOutput&) = delete;

    bool Open(int sampleRate, TRenderFunction render) override;
    void Close() override;

private:
    static void Callback(void* user, uint8_t* stream, int length);

    TRenderFunction fRender;
    std::vector<float> fMix;
    bool fOpen = false;
};
