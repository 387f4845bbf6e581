// TAudioPushStream: a queue of pushed buffers read by the mixer as if it were a decoder. The
// mixer reads under its own lock on the output thread and then takes the queue's lock; the
// producer only ever takes the queue's lock, so the two cannot wait on each other.
#include "platform/TAudioPushStream.h"

#include "platform/TAudioDecoder.h"
#include "platform/TAudioStream.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

class TAudioPushStream::TQueue : public TAudioDecoder
{
public:
    TQueue(int sampleRate, int channels)
        : fSampleRate(sampleRate)
        , fChannels(channels)
    {
    }

    int GetChannels() const override { return fChannels; }
    int GetSampleRate() const override { return fSampleRate; }
    int64_t GetLength() const override { return -1; }
    bool IsSeekable() const override { return false; }
    bool SetPosition(int64_t) override { return false; }

    int Read(float* out, int frames) override
    {
        // Samples, not frames, are counted: with 2 channels a request for 1024 frames wants 2048
        // floats, taken across as many queued buffers as needed.
        std::lock_guard lock(fLock);
        const size_t wanted = static_cast<size_t>(std::max(frames, 0)) * static_cast<size_t>(fChannels);
        size_t done = 0;
        while (done < wanted && !fBuffers.empty())
        {
            const std::vector<float>& front = fBuffers.front();
            const size_t n = std::min(wanted - done, front.size() - fOffset);
            std::copy_n(front.begin() + static_cast<std::ptrdiff_t>(fOffset), n, out + done);
            fOffset += n;
            done += n;
            // A buffer counts as played, and waiters are woken, only once its last sample has been
            // copied.
            if (fOffset == front.size())
            {
                fBuffers.pop_front();
                fOffset = 0;
                fPlayed++;
                fSignal.notify_all();
            }
        }
        // Until Finish, a dry queue is padded with silence and the full request reported, so the
        // stream never reaches its end.
        if (!fFinished)
        {
            std::fill(out + done, out + wanted, 0.0f);
            done = wanted;
        }
        else if (done == 0 && wanted > 0 && !fPlayedOut)
        {
            // Once finished, only real frames count; the first read that finds nothing marks the
            // play-out, and the 0 it returns makes the stream end.
            fPlayedOut = true;
            fSignal.notify_all();
        }
        return static_cast<int>(done / static_cast<size_t>(fChannels));
    }

    void Push(std::vector<float> frames)
    {
        // Whole frames only, so a buffer never shifts the channels of the next one.
        frames.resize(frames.size() - frames.size() % static_cast<size_t>(fChannels));
        // E.g. 5 floats at 2 channels are cut to 4; a buffer shorter than one frame is empty after
        // the cut and is dropped without taking the lock.
        if (frames.empty())
            return;
        std::lock_guard lock(fLock);
        fBuffers.push_back(std::move(frames));
    }

    int WaitForPlayed(int milliseconds)
    {
        std::unique_lock lock(fLock);
        // The wait ends early on a played buffer, the play-out or a clear; fCleared is never
        // reset, so after a clear every later wait returns at once.
        fSignal.wait_for(lock, std::chrono::milliseconds(std::max(milliseconds, 0)),
            [this] { return fPlayed > 0 || fPlayedOut || fCleared; });
        // The count is zeroed as it is read, so each handed-back buffer is reported by one call
        // only.
        const int played = fPlayed;
        fPlayed = 0;
        return played;
    }

    void Finish()
    {
        std::lock_guard lock(fLock);
        fFinished = true;
    }

    bool HasPlayedOut() const
    {
        std::lock_guard lock(fLock);
        return fPlayedOut;
    }

    void Clear()
    {
        std::lock_guard lock(fLock);
        // Dropped buffers are not added to fPlayed.
        fBuffers.clear();
        fOffset = 0;
        fCleared = true;
        fSignal.notify_all();
    }

private:
    const int fSampleRate;
    const int fChannels;
    mutable std::mutex fLock;
    std::condition_variable fSignal;
    std::deque<std::vector<float>> fBuffers;
    size_t fOffset = 0;
    int fPlayed = 0;
    bool fFinished = false;
    bool fPlayedOut = false;
    bool fCleared = false;
};

TAudioPushStream::TAudioPushStream(std::unique_ptr<TAudioStream> stream, TQueue* queue)
    : fStream(std::move(stream))
    , fQueue(queue)
{
}

TAudioPushStream::~TAudioPushStream() = default;

std::unique_ptr<TAudioPushStream> TAudioPushStream::Open(TAudioMixer& mixer, int sampleRate, int channels)
{
    if (sampleRate <= 0 || channels <= 0)
        return nullptr;
    auto decoder = std::make_unique<TQueue>(sampleRate, channels);
    // The raw pointer stays valid as long as fStream, which owns the queue as its decoder.
    TQueue* queue = decoder.get();
    // Opened as streaming: a whole decode would read an unfinished queue that pads silence, until
    // the length limit refused the stream.
    std::unique_ptr<TAudioStream> stream = TAudioStream::Open(mixer, std::move(decoder), true);
    if (!stream)
        return nullptr;
    // The stream starts stopped; Resume starts it.
    return std::unique_ptr<TAudioPushStream>(new TAudioPushStream(std::move(stream), queue));
}

void TAudioPushStream::Push(std::vector<float> frames)
{
    fQueue->Push(std::move(frames));
}

int TAudioPushStream::WaitForPlayed(int milliseconds)
{
    return fQueue->WaitForPlayed(milliseconds);
}

void TAudioPushStream::Finish()
{
    fQueue->Finish();
}

bool TAudioPushStream::HasPlayedOut() const
{
    return fQueue->HasPlayedOut();
}

void TAudioPushStream::Resume()
{
    std::lock_guard lock(fControl);
    // The mixer still holds what it converted ahead of the reset.
    if (!fReset)
        fStream->Play();
}

void TAudioPushStream::Reset()
{
    std::lock_guard lock(fControl);
    // fReset is set under fControl, so a Resume on another thread either runs before and is undone
    // by the Stop, or runs after and does nothing.
    fReset = true;
    // The stream stops before the queue is cleared, and each step takes its own lock, so neither
    // lock is held inside the other.
    fStream->Stop();
    fQueue->Clear();
}
