// TAudioStream: one sound playing through the mixer, either decoded while it plays (streamed)
// or decoded whole into memory at open. Carries play/stop (stop keeps the position), repeat,
// volume 0..1, pan -1..1 and the position, all safe to change while the mixer renders.
#pragma once

#include "platform/TAudioDecoder.h"
#include "platform/TAudioResampler.h"

#include <cstdint>
#include <memory>
#include <vector>

class TAudioMixer;

class TAudioStream
{
public:
    // Streamed decoding bounds what one sound may hold in memory when decoded whole.
    static constexpr int64_t kMaxWholeSeconds = 300;
    // Sounds outside these rates are refused: a rate from a hostile header would size the
    // conversion buffers.
    static constexpr int kMinSourceRate = 1000;
    static constexpr int kMaxSourceRate = 384000;

    // A stream over the decoder, registered with the mixer until it is destroyed; null when the
    // sound cannot be converted (its rate is outside the limits above, or, decoded whole, it
    // yields nothing or is too long). The mixer must outlive the stream. A new stream is
    // stopped, at volume 1, pan 0, without repeat.
    static std::unique_ptr<TAudioStream> Open(TAudioMixer& mixer, std::unique_ptr<TAudioDecoder> decoder, bool streaming);
    ~TAudioStream();
    TAudioStream(const TAudioStream&) = delete;
    TAudioStream& operator=(const TAudioStream&) = delete;

    // Unique for the life of the mixer; end-of-stream events name streams by it.
    uint64_t GetId() const { return fId; }
    bool IsStreaming() const { return fDecoder != nullptr; }

    void Play();
    // Stops where it is; Play goes on from there.
    void Stop();
    bool IsPlaying() const;
    void SetRepeat(bool repeat);
    // Clamped to 0..1.
    void SetVolume(float volume);
    // Clamped to -1 (left only) .. 1 (right only).
    void SetPan(float pan);
    bool IsSeekable() const;
    // The sound's own rate, frames a second.
    int GetSampleRate() const { return fSourceRate; }
    // Positions and lengths count frames of the sound's own rate; -1 length when unknown.
    int64_t GetLength() const;
    void SetPosition(int64_t frame);
    int64_t GetPosition() const;

private:
    friend class TAudioMixer;

    TAudioStream(TAudioMixer& mixer, std::unique_ptr<TAudioDecoder> decoder);
    bool Prepare(bool streaming);

    // The rest runs under the mixer's lock.
    // Adds up to frames stereo frames into out; true when the sound ended by itself.
    bool MixInto(float* out, int frames);
    // Stereo frames at the output rate; 0 at the end.
    int Produce(float* out, int frames);
    bool Refill();
    bool SeekTo(int64_t sourceFrame);
    int64_t ToSourceFrames(int64_t outputFrames) const;

    TAudioMixer& fMixer;
    uint64_t fId = 0;
    int fSourceRate;
    int fChannels;
    int64_t fSourceLength;
    bool fSeekable;

    // Streamed: the decoder, an optional resampler and the converted frames not yet mixed.
    std::unique_ptr<TAudioDecoder> fDecoder;
    std::unique_ptr<TAudioResampler> fResampler;
    bool fFlushed = false;
    std::vector<float> fDecoded;
    std::vector<float> fStereo;
    std::vector<float> fPending;
    int fPendingFrames = 0;
    int fPendingOffset = 0;
    int64_t fBaseSourceFrame = 0;
    int64_t fOutputFrames = 0;

    // Decoded whole: every frame, stereo at the output rate.
    std::vector<float> fWhole;

    std::vector<float> fScratch;
    bool fPlaying = false;
    bool fRepeat = false;
    float fVolume = 1.0f;
    float fPan = 0.0f;
};
