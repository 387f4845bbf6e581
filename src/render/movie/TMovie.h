// TMovie: plays an AVI movie full screen with its sound track and blocks until it has ended or
// the user pressed Escape. A timer thread draws each frame into the video surface at the movie's
// rate, a feeder thread keeps the sound track's buffers queued in the mixer, and the calling
// thread (the one owning the screen) presents the frames and watches the keys.
#pragma once

#include "platform/TMovieDecoder.h"

#include <wx/string.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TAudioMixer;
class TAudioPushStream;
class TMovieScreen;

class TMovie
{
public:
    // Sound buffers kept queued, each half a second long.
    static constexpr int kSoundBuffers = 4;
    // The longest the main thread waits between looks at the keys.
    static constexpr int kMaxInputWaitMs = 50;

    // Frames go to screen; the sound track plays through mixer (null: the movie is silent).
    TMovie(TMovieScreen& screen, TAudioMixer* mixer);
    ~TMovie();
    TMovie(const TMovie&) = delete;
    TMovie& operator=(const TMovie&) = delete;

    // Every window's events reach the movie; there is no window to forget. Always true.
    bool ClearWindow();
    // Plays a file or a packed-container entry (copied to a temporary file first, decoded as its
    // flags say); the second argument has no effect. False, logged, when it could not start.
    bool Play(const wxString& path, bool unused, bool keepAspect);
    // The playback of a plain file; false when it could not start.
    bool Run(const wxString& path, bool unused, bool keepAspect);
    // Escape: silences the sound at once; the next frame tick ends the movie. Any thread.
    void Stop();
    static bool IsMoviePlaying();

    // Milliseconds between frames at rate / scale frames a second: 1000 / (rate / scale) in
    // integers as the movie format intends; below 1 frame a second the exact frame duration, and
    // 1 frame a second for a rate or scale of 0 or less. Always 1 to 60000.
    static int GetFrameDelay(int rate, int scale);

private:
    bool OpenSound(const wxString& path);
    // Reads the next half second of sound into a new queued buffer. Sound lock held.
    void FillSoundBuffer();
    void RunTimer();
    void RunFeeder();
    // Draws the current frame and reads the next; false once the movie has ended.
    bool Tick();
    void RunMainLoop();
    void CleanUp();

    TMovieScreen& fScreen;
    TAudioMixer* fMixer;

    // Guards the surface and everything below up to the sound lock.
    std::mutex fFrameLock;
    std::condition_variable fFrameSignal;
    bool fEnded = false;
    int64_t fFramesDrawn = 0;
    int64_t fFramesPresented = 0;
    int fFailedTicks = 0;

    std::atomic<bool> fStopRequested{false};
    int fFrameDelay = 1000;

    // The timer thread's once it runs.
    std::unique_ptr<TMovieDecoder> fVideo;
    int64_t fFrameIndex = 0;
    // One past the last frame's index.
    int64_t fEndIndex = 0;
    // The frame the next tick draws: rows bottom-up, frame width * 3 bytes each.
    std::vector<uint8_t> fCurrentFrame;
    bool fHasFrame = false;
    unsigned char* fSurface = nullptr;
    int fSurfaceSide = 0;
    bool fHasSurface = false;

    // Guards the sound track's reading and its reset.
    std::mutex fSoundLock;
    std::unique_ptr<TMovieDecoder> fAudio;
    std::unique_ptr<TAudioPushStream> fSound;
    bool fSoundRead = false;
    // The sound waits for the first frame tick.
    std::atomic<bool> fAudioWaits{false};

    std::thread fTimer;
    std::thread fFeeder;
};
