// TSdlAudioOutput: SDL's audio callback renders float frames and hands SDL 16-bit samples.
#include "platform/TSdlAudioOutput.h"

#include "platform/TAudioMixer.h"
#include "platform/TSignalStack.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

TSdlAudioOutput::~TSdlAudioOutput()
{
    Close();
}

bool TSdlAudioOutput::Open(int sampleRate, TRenderFunction render)
{
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0)
        return false;
    fRender = std::move(render);
    // SDL may ask for up to its buffer; room for a few times that covers any driver's choice.
    fMix.assign(8 * kBufferFrames, 0.0f);
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = kBufferFrames;
    wanted.callback = Callback;
    wanted.userdata = this;
    // Without an obtained spec SDL converts to exactly this format itself.
    if (SDL_OpenAudio(&wanted, nullptr) < 0)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        fRender = nullptr;
        return false;
    }
    fOpen = true;
    SDL_PauseAudio(0);
    return true;
}

void TSdlAudioOutput::Close()
{
    if (!fOpen)
        return;
    SDL_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    fOpen = false;
    fRender = nullptr;
}

void TSdlAudioOutput::Callback(void* user, uint8_t* stream, int length)
{
    // SDL's audio thread runs the mixer: a crash there is reported too.
    TSignalStack::ForThisThread();
    // No exception may leave this C callback: on any failure the rest of the buffer is silence.
    auto* output = static_cast<TSdlAudioOutput*>(user);
    int16_t* samples = reinterpret_cast<int16_t*>(stream);
    const int total = length / static_cast<int>(2 * sizeof(int16_t));
    int done = 0;
    try
    {
        const int step = static_cast<int>(output->fMix.size() / 2);
        while (done < total)
        {
            const int n = std::min(step, total - done);
            output->fRender(output->fMix.data(), n);
            TAudioMixer::ToInt16(output->fMix.data(), samples + 2 * done, 2 * n);
            done += n;
        }
    }
    catch (...)
    {
        std::memset(samples + 2 * done, 0, static_cast<size_t>(total - done) * 2 * sizeof(int16_t));
    }
}
