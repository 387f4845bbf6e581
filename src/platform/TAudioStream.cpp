// TAudioStream: decoding, channel mapping, rate conversion and gain of one sound. Everything the
// render thread touches is guarded by the mixer's lock.
#include "platform/TAudioStream.h"

#include "platform/TAudioMixer.h"

#include <algorithm>
#include <cmath>

namespace {

// Frames decoded and mixed at a time.
constexpr int kChunkFrames = 1024;

float Clamp(float value, float low, float high)
{
    // NaN (from a hostile caller's arithmetic) counts as the low end.
    if (!(value >= low))
        return low;
    return value > high ? high : value;
}

// Mono feeds both sides; stereo passes through.
void ToStereo(const float* in, int channels, int frames, float* out)
{
    for (int i = 0; i < frames; i++)
    {
        // Mono reads sample i for both sides; stereo reads samples 2 * i and 2 * i + 1.
        out[2 * i] = in[i * channels];
        out[2 * i + 1] = in[i * channels + (channels > 1 ? 1 : 0)];
    }
}

} // namespace

// The decoder's properties are read and kept before it is moved into fDecoder, because a
// whole-decoded stream drops its decoder.
TAudioStream::TAudioStream(TAudioMixer& mixer, std::unique_ptr<TAudioDecoder> decoder)
    : fMixer(mixer)
    , fSourceRate(decoder->GetSampleRate())
    , fChannels(decoder->GetChannels())
    , fSourceLength(decoder->GetLength())
    , fSeekable(decoder->IsSeekable())
    , fDecoder(std::move(decoder))
{
}

TAudioStream::~TAudioStream()
{
    // The stream leaves the list under the mixer's lock before its members, the decoder among
    // them, are destroyed, so a render pass never reaches a stream being torn down.
    fMixer.Remove(this);
}

std::unique_ptr<TAudioStream> TAudioStream::Open(
    TAudioMixer& mixer, std::unique_ptr<TAudioDecoder> decoder, bool streaming)
{
    // The rate limits are checked before any buffer is sized from the rate.
    if (!decoder || decoder->GetSampleRate() < kMinSourceRate || decoder->GetSampleRate() > kMaxSourceRate
        || decoder->GetChannels() <= 0)
        return nullptr;
    std::unique_ptr<TAudioStream> stream(new TAudioStream(mixer, std::move(decoder)));
    if (!stream->Prepare(streaming))
        return nullptr;
    // Added only after Prepare succeeds; Add assigns the id, and a failed stream is never seen by
    // the render thread.
    mixer.Add(stream.get());
    return stream;
}

bool TAudioStream::Prepare(bool streaming)
{
    const int outRate = fMixer.GetSampleRate();
    int pendingCapacity = kChunkFrames;
    // A resampler is needed for a rate change or more than two channels; mono or stereo at the
    // output rate only goes through ToStereo.
    if (fSourceRate != outRate || fChannels > 2)
    {
        // Mono reaches the resampler already doubled to stereo, hence at least 2 input channels.
        fResampler = TAudioResampler::Create(fSourceRate, std::max(fChannels, 2), outRate);
        if (!fResampler)
            return false;
        // Twice the converted chunk leaves room for what the filter holds back.
        pendingCapacity = static_cast<int>(2 * (int64_t{kChunkFrames} * outRate / fSourceRate) + 256);
        fStereo.resize(2 * kChunkFrames);
    }
    fDecoded.resize(static_cast<size_t>(kChunkFrames) * fChannels);
    fPending.resize(2 * static_cast<size_t>(pendingCapacity));
    fScratch.resize(2 * kChunkFrames);
    if (streaming)
        return true;

    // At 44100 the limit is 300 * 44100 = 13,230,000 frames, about 106 MB of stereo floats.
    const int64_t maxFrames = kMaxWholeSeconds * outRate;
    std::vector<float> whole;
    while (Refill())
    {
        // Checked before appending, so the buffer never grows past the limit.
        if (static_cast<int64_t>(whole.size() / 2) + fPendingFrames > maxFrames)
            return false;
        whole.insert(whole.end(), fPending.begin(), fPending.begin() + 2 * fPendingFrames);
        fPendingFrames = 0;
    }
    if (whole.empty())
        return false;
    fWhole = std::move(whole);
    // Everything used for streamed decoding is freed; IsStreaming then reports false.
    fDecoder.reset();
    fResampler.reset();
    fDecoded = {};
    fStereo = {};
    fPending = {};
    fSeekable = true;
    // An unknown length is derived from the decoded frames, converted back to source frames.
    if (fSourceLength < 0)
        fSourceLength = ToSourceFrames(static_cast<int64_t>(fWhole.size() / 2));
    return true;
}

void TAudioStream::Play()
{
    // Play, Stop and the setters take the mixer's lock, which Render holds for a whole pass, so
    // each change lands between passes.
    std::lock_guard lock(fMixer.fLock);
    fPlaying = true;
}

void TAudioStream::Stop()
{
    std::lock_guard lock(fMixer.fLock);
    fPlaying = false;
}

bool TAudioStream::IsPlaying() const
{
    std::lock_guard lock(fMixer.fLock);
    return fPlaying;
}

void TAudioStream::SetRepeat(bool repeat)
{
    std::lock_guard lock(fMixer.fLock);
    fRepeat = repeat;
}

void TAudioStream::SetVolume(float volume)
{
    std::lock_guard lock(fMixer.fLock);
    fVolume = Clamp(volume, 0.0f, 1.0f);
}

void TAudioStream::SetPan(float pan)
{
    std::lock_guard lock(fMixer.fLock);
    fPan = Clamp(pan, -1.0f, 1.0f);
}

bool TAudioStream::IsSeekable() const
{
    // fSeekable and fSourceLength change only in Prepare, before the mixer holds the stream, so
    // they are read without the lock.
    return fSeekable;
}

int64_t TAudioStream::GetLength() const
{
    return fSourceLength;
}

void TAudioStream::SetPosition(int64_t frame)
{
    std::lock_guard lock(fMixer.fLock);
    // A seek the decoder refuses is dropped and the position stays where it was.
    SeekTo(frame);
}

int64_t TAudioStream::GetPosition() const
{
    std::lock_guard lock(fMixer.fLock);
    // E.g. after a seek to 1000, 44100 output frames at 44100 of a 22050 sound give 1000 + 22050.
    return fBaseSourceFrame + ToSourceFrames(fOutputFrames);
}

int64_t TAudioStream::ToSourceFrames(int64_t outputFrames) const
{
    // Integer division truncates: 3 output frames at 44100 of a 22050 sound count as 1.
    return outputFrames * fSourceRate / fMixer.GetSampleRate();
}

bool TAudioStream::SeekTo(int64_t sourceFrame)
{
    sourceFrame = std::max<int64_t>(sourceFrame, 0);
    if (fSourceLength >= 0)
        sourceFrame = std::min(sourceFrame, fSourceLength);
    if (!fWhole.empty())
    {
        const int64_t wholeFrames = static_cast<int64_t>(fWhole.size() / 2);
        // A whole sound seeks by index: source frames are scaled to output frames and held at the
        // end.
        fOutputFrames = std::min(sourceFrame * fMixer.GetSampleRate() / fSourceRate, wholeFrames);
        return true;
    }
    // A streamed seek fails when the decoder cannot seek, and nothing is changed then.
    if (!fSeekable || !fDecoder->SetPosition(sourceFrame))
        return false;
    // The resampler's buffered samples belong to the old position; the pending chunk and the
    // flushed mark are reset too, so Refill decodes again.
    if (fResampler)
        fResampler->Reset();
    fBaseSourceFrame = sourceFrame;
    fOutputFrames = 0;
    fPendingFrames = 0;
    fPendingOffset = 0;
    fFlushed = false;
    return true;
}

bool TAudioStream::Refill()
{
    fPendingFrames = 0;
    fPendingOffset = 0;
    // The room for converted frames is fPending's size in stereo frames.
    const int capacity = static_cast<int>(fPending.size() / 2);
    // Loops because a chunk can yield no output while the resampler holds it back in its filter.
    while (fPendingFrames == 0)
    {
        if (fFlushed || !fDecoder)
            return false;
        // The decoder returns 0 at its end and on an error; both lead to the end of the sound.
        const int got = fDecoder->Read(fDecoded.data(), kChunkFrames);
        if (got > 0 && !fResampler)
        {
            ToStereo(fDecoded.data(), fChannels, got, fPending.data());
            fPendingFrames = got;
        }
        else if (got > 0)
        {
            const float* in = fDecoded.data();
            // Only mono is widened to stereo before conversion; stereo and multichannel input go
            // to the resampler as decoded, matching the channel count it was created with.
            if (fChannels == 1)
            {
                ToStereo(fDecoded.data(), fChannels, got, fStereo.data());
                in = fStereo.data();
            }
            fPendingFrames = fResampler->Convert(in, got, fPending.data(), capacity);
        }
        else if (fResampler)
        {
            // The end: take what the filter still holds, until it gives no more.
            fPendingFrames = fResampler->Convert(nullptr, 0, fPending.data(), capacity);
            // The flush repeats over later refills until the filter gives no frames.
            fFlushed = fPendingFrames == 0;
        }
        else
            fFlushed = true;
    }
    return true;
}

int TAudioStream::Produce(float* out, int frames)
{
    int done = 0;
    while (done < frames)
    {
        const float* from = nullptr;
        int n = 0;
        if (!fWhole.empty())
        {
            // At the end of a whole sound left is 0, so n is 0 and the loop stops.
            const int64_t left = static_cast<int64_t>(fWhole.size() / 2) - fOutputFrames;
            n = static_cast<int>(std::min<int64_t>(frames - done, left));
            from = fWhole.data() + 2 * fOutputFrames;
            fOutputFrames += std::max(n, 0);
        }
        else
        {
            // A streamed sound refills only when every pending frame is used; Refill's false is
            // the end.
            if (fPendingOffset >= fPendingFrames && !Refill())
                break;
            n = std::min(frames - done, fPendingFrames - fPendingOffset);
            from = fPending.data() + 2 * fPendingOffset;
            fPendingOffset += n;
            fOutputFrames += n;
        }
        if (n <= 0)
            break;
        std::copy(from, from + 2 * n, out + 2 * done);
        done += n;
    }
    return done;
}

bool TAudioStream::MixInto(float* out, int frames)
{
    // The gains are fixed for the call: volume 0.8 and pan 0.5 give 0.4 left and 0.8 right.
    const float left = fVolume * (fPan > 0.0f ? 1.0f - fPan : 1.0f);
    const float right = fVolume * (fPan < 0.0f ? 1.0f + fPan : 1.0f);
    bool restarted = false;
    int done = 0;
    while (done < frames)
    {
        // At most one chunk at a time, the size of fScratch.
        const int n = Produce(fScratch.data(), std::min(frames - done, kChunkFrames));
        if (n > 0)
        {
            float* to = out + 2 * done;
            for (int i = 0; i < n; i++)
            {
                to[2 * i] += fScratch[2 * i] * left;
                to[2 * i + 1] += fScratch[2 * i + 1] * right;
            }
            done += n;
            // Any produced frame clears the mark, so a repeating sound may restart at each end
            // within one call.
            restarted = false;
            continue;
        }
        // A repeat that yields nothing at once would spin: such a sound ends instead.
        if (fRepeat && !restarted && SeekTo(0))
        {
            restarted = true;
            continue;
        }
        // Ended: stopped and rewound, so Play begins again at 0; frames not filled keep the other
        // streams' sum.
        fPlaying = false;
        SeekTo(0);
        return true;
    }
    return false;
}
