// TAudioPushStream: a sound that a producer thread feeds buffer by buffer instead of one decoded
// from a file. The mixer plays the queued buffers in order and hands each one back when it has
// played through; when the queue runs dry before the producer has finished, silence plays.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class TAudioMixer;
class TAudioStream;

class TAudioPushStream
{
public:
    // A stream of channels-channel float frames at sampleRate, registered with the mixer and
    // paused; null when the mixer cannot convert that format. The mixer must outlive the stream.
    static std::unique_ptr<TAudioPushStream> Open(TAudioMixer& mixer, int sampleRate, int channels);
    ~TAudioPushStream();
    TAudioPushStream(const TAudioPushStream&) = delete;
    TAudioPushStream& operator=(const TAudioPushStream&) = delete;

    // Queues interleaved frames behind those queued before; an empty buffer is ignored.
    void Push(std::vector<float> frames);
    // Waits at most milliseconds (real time) for a buffer to be handed back, the play-out or a
    // reset; returns how many buffers were handed back since the last call.
    int WaitForPlayed(int milliseconds);
    // No buffer follows: once the queue has played, the stream ends instead of playing silence.
    void Finish();
    // Finished, and the mixer asked for more after the last queued frame; a wait for played
    // buffers ends then too.
    bool HasPlayedOut() const;

    void Resume();
    // Silences the stream for good: it stops at once, every queued buffer is dropped without
    // being handed back, and Resume no longer plays it.
    void Reset();

private:
    // The queued buffers, read by the mixer as a decoder.
    class TQueue;

    TAudioPushStream(std::unique_ptr<TAudioStream> stream, TQueue* queue);

    std::unique_ptr<TAudioStream> fStream;
    // Owned by fStream.
    TQueue* fQueue;
    // Resume and reset may come from different threads.
    std::mutex fControl;
    bool fReset = false;
};
