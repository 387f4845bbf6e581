// TMovie: opening, the frame timer, the sound feeder, the main thread's loop and clean-up.
#include "render/movie/TMovie.h"

#include "data/files/TComposedEntryPath.h"
#include "data/files/TComposedFileRegistry.h"
#include "data/files/TDataFile.h"
#include "data/files/TMemoryBuffer.h"
#include "data/files/TTempFile.h"
#include "platform/TAudioPushStream.h"
#include "platform/TClock.h"
#include "platform/TSignalStack.h"
#include "render/movie/TMovieScreen.h"

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/log.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <system_error>

namespace {

std::atomic<bool> gMoviePlaying{false};

// Longest the timer sleeps at once, so a stop is seen within it.
constexpr int kTimerSliceMs = 10;
// Longest the timer waits for the main thread to show the previous frame.
constexpr int kPresentWaitMs = 1000;
// Steps of half a second without a sound buffer played after which the output counts as stalled.
constexpr int kSoundStallSteps = 4;
constexpr int kSoundStepMs = 500;
// An entry inflated to more than this is refused rather than held in memory.
constexpr int kMaxInflatedEntry = 1 << 30;

// Copies a container entry into a new temporary file, unscrambled and decompressed as its flags
// say; the path of that file, empty on failure.
wxString ExtractEntry(const wxString& entryPath)
{
    TDataFile file;
    if (!TComposedFileRegistry::OpenComposedPath(file, entryPath))
        return wxEmptyString;
    if (file.GetFlags() == 0)
    {
        wxFileName extracted;
        if (!TComposedFileRegistry::ExtractComposedEntryToTempFile(entryPath, extracted))
            return wxEmptyString;
        return extracted.GetFullPath();
    }
    TMemoryBuffer bytes;
    if (file.ReadAll(bytes, 0) != file.GetLength())
        return wxEmptyString;
    if (file.IsScrambled() && !bytes.Unscramble(file.GetKeyString()))
        return wxEmptyString;
    if (file.IsCompressed())
    {
        // The original length comes from the container: bound it before it sizes the inflated block.
        const int original = file.GetOriginalLength();
        if (original < 0 || original > kMaxInflatedEntry || !bytes.Deompress(original))
            return wxEmptyString;
    }
    const wxString path = TTempFile::GetTempFileName(entryPath.AfterLast('.'));
    if (path.empty())
        return wxEmptyString;
    wxFile out;
    if (!out.Open(path, wxFile::write) ||
        out.Write(bytes.GetData(), static_cast<size_t>(bytes.GetLength())) != static_cast<size_t>(bytes.GetLength()))
    {
        wxRemoveFile(path);
        return wxEmptyString;
    }
    return path;
}

} // namespace

TMovie::TMovie(TMovieScreen& screen, TAudioMixer* mixer)
    : fScreen(screen)
    , fMixer(mixer)
{
}

TMovie::~TMovie()
{
    // Run always joins its threads; this only guards against an exit in between.
    Stop();
    if (fTimer.joinable())
        fTimer.join();
    if (fFeeder.joinable())
        fFeeder.join();
}

bool TMovie::ClearWindow()
{
    return true;
}

bool TMovie::IsMoviePlaying()
{
    return gMoviePlaying.load();
}

int TMovie::GetFrameDelay(int rate, int scale)
{
    if (rate <= 0 || scale <= 0)
        return 1000;
    if (rate >= scale)
        return std::max(1000 / (rate / scale), 1);
    return static_cast<int>(std::min<int64_t>(int64_t{1000} * scale / rate, 60000));
}

bool TMovie::Play(const wxString& path, bool unused, bool keepAspect)
{
    wxString file = path;
    wxString temporary;
    TComposedEntryPath entry;
    if (TComposedEntryPath::Parse(path, entry))
    {
        temporary = ExtractEntry(path);
        // Not extracted: the entry path itself then fails to open, with its message.
        if (!temporary.empty())
            file = temporary;
    }
    const bool played = Run(file, unused, keepAspect);
    if (!played)
        wxLogError("TMovie: All rendering methods failed");
    if (!temporary.empty())
        wxRemoveFile(temporary);
    return played;
}

bool TMovie::Run(const wxString& path, bool, bool keepAspect)
{
    fEnded = false;
    fFramesDrawn = 0;
    fFramesPresented = 0;
    fFailedTicks = 0;
    fStopRequested = false;
    fSoundRead = false;
    fAudioWaits = false;
    fVideo = TMovieDecoder::Open(path, TMovieDecoder::TKind::Video);
    if (!fVideo)
    {
        wxLogError("Unable to open video-stream from '%s'", path);
        return false;
    }
    const bool hasAudio = OpenSound(path);

    const int width = fVideo->GetWidth();
    const int height = fVideo->GetHeight();
    wxPoint size(width, height);
    unsigned char* bits = nullptr;
    if (!fScreen.CreateVideoSurface(bits, size, keepAspect))
    {
        CleanUp();
        return false;
    }
    fHasSurface = true;
    if (!bits || size.x < width || size.x < height || size.y != size.x)
    {
        CleanUp();
        return false;
    }
    fSurface = bits;
    fSurfaceSide = size.x;

    if (hasAudio)
    {
        std::lock_guard lock(fSoundLock);
        for (int i = 0; i < kSoundBuffers && !fSoundRead; i++)
            FillSoundBuffer();
        fAudioWaits = true;
    }

    fFrameDelay = GetFrameDelay(fVideo->GetRate(), fVideo->GetScale());
    fFrameIndex = fVideo->GetStart();
    // A length from the header near the largest index must not overflow the end.
    const int64_t length = fVideo->GetLength();
    fEndIndex = length >= 0 && length < INT64_MAX - fFrameIndex ? fFrameIndex + length : INT64_MAX;
    fCurrentFrame.resize(static_cast<size_t>(width) * 3 * static_cast<size_t>(height));
    int64_t index = fFrameIndex;
    fHasFrame = fVideo->ReadFrame(index, fCurrentFrame.data(), int64_t{width} * 3);
    if (fHasFrame)
        fFrameIndex = index;

    try
    {
        fTimer = std::thread([this] { RunTimer(); });
        if (fSound)
            fFeeder = std::thread([this] { RunFeeder(); });
    }
    catch (const std::system_error&)
    {
        wxLogError("TMovie: Unable to start the frame timer");
        Stop();
        std::lock_guard lock(fFrameLock);
        fEnded = true;
    }
    if (fTimer.joinable())
        RunMainLoop();
    CleanUp();
    return true;
}

bool TMovie::OpenSound(const wxString& path)
{
    fAudio = TMovieDecoder::Open(path, TMovieDecoder::TKind::Audio);
    if (!fAudio)
    {
        wxLogMessage("TMovie: Unable to open audio-stream from '%s'", path);
        return false;
    }
    if (fMixer)
        fSound = TAudioPushStream::Open(*fMixer, fAudio->GetSampleRate(), fAudio->GetChannels());
    if (!fSound)
    {
        wxLogWarning("TMovie: waveOutOpen() failed");
        fAudio.reset();
        return false;
    }
    return true;
}

void TMovie::FillSoundBuffer()
{
    const int frames = fAudio->GetSampleRate() / 2;
    std::vector<float> buffer(static_cast<size_t>(frames) * static_cast<size_t>(fAudio->GetChannels()));
    const int got = fAudio->ReadSound(buffer.data(), frames);
    buffer.resize(static_cast<size_t>(got) * static_cast<size_t>(fAudio->GetChannels()));
    fSound->Push(std::move(buffer));
    if (got < frames)
    {
        fSoundRead = true;
        fSound->Finish();
    }
}

void TMovie::RunTimer()
{
    TSignalStack::ForThisThread();
    TClock& clock = TClock::Get();
    const int64_t period = int64_t{fFrameDelay} * clock.GetFrequency() / 1000;
    int64_t deadline = clock.GetCounter();
    do
    {
        deadline += period;
        int64_t now = clock.GetCounter();
        // A late tick is not made up for: the schedule moves on from now.
        if (now - deadline > period)
            deadline = now;
        while (now < deadline && !fStopRequested)
        {
            const int64_t left = (deadline - now) * 1000 / clock.GetFrequency() + 1;
            clock.Sleep(static_cast<int>(std::min<int64_t>(left, kTimerSliceMs)));
            now = clock.GetCounter();
        }
    } while (Tick());
}

bool TMovie::Tick()
{
    if (fAudioWaits.exchange(false))
        fSound->Resume();

    std::unique_lock lock(fFrameLock);
    // Each frame is shown before the next one replaces it.
    fFrameSignal.wait_for(lock, std::chrono::milliseconds(kPresentWaitMs),
        [this] { return fFramesPresented >= fFramesDrawn || fStopRequested; });
    if (fHasFrame)
    {
        const int height = fVideo->GetHeight();
        const size_t row = static_cast<size_t>(fVideo->GetWidth()) * 3;
        const size_t surfaceRow = static_cast<size_t>(fSurfaceSide) * 3;
        // The frame's top row goes to the surface's top row; both are stored bottom-up.
        unsigned char* to = fSurface + static_cast<size_t>(fSurfaceSide - height) * surfaceRow;
        for (int y = 0; y < height; y++)
            std::memcpy(to + y * surfaceRow, fCurrentFrame.data() + y * row, row);
        fFramesDrawn++;
    }
    else
        fFailedTicks++;
    fFrameSignal.notify_all();
    lock.unlock();

    // Timestamps are the file's: the largest one must not overflow the next index.
    if (fFrameIndex < INT64_MAX)
        fFrameIndex++;
    if (fFrameIndex < fEndIndex && !fStopRequested)
    {
        int64_t index = fFrameIndex;
        fHasFrame = fVideo->ReadFrame(index, fCurrentFrame.data(), int64_t{fVideo->GetWidth()} * 3);
        if (fHasFrame)
            fFrameIndex = index;
        // A stream that ends before the length its header claims ends the movie there.
        if (fHasFrame || !fVideo->IsAtEnd())
            return true;
    }
    lock.lock();
    fEnded = true;
    fFrameSignal.notify_all();
    return false;
}

void TMovie::RunFeeder()
{
    TSignalStack::ForThisThread();
    int idle = 0;
    while (!fStopRequested && idle < kSoundStallSteps)
    {
        if (fSound->HasPlayedOut())
            break;
        const int played = fSound->WaitForPlayed(kSoundStepMs);
        if (played == 0)
        {
            // Before the first frame tick the sound is paused, not stalled.
            if (!fAudioWaits)
                idle++;
            continue;
        }
        idle = 0;
        std::lock_guard lock(fSoundLock);
        for (int i = 0; i < played && !fSoundRead && !fStopRequested; i++)
            FillSoundBuffer();
    }
}

void TMovie::RunMainLoop()
{
    gMoviePlaying = true;
    const int wait = std::min(fFrameDelay, kMaxInputWaitMs);
    bool quit = false;
    std::unique_lock lock(fFrameLock);
    while (true)
    {
        fFrameSignal.wait_for(lock, std::chrono::milliseconds(wait),
            [this] { return fEnded || fFramesDrawn > fFramesPresented; });
        const int failed = std::exchange(fFailedTicks, 0);
        lock.unlock();
        for (int i = 0; i < failed; i++)
            wxLogWarning("TMovie: Failed to read video-sample");
        const TMovieScreen::TInput input = fScreen.PollInput();
        if (input.escape || input.quit)
            Stop();
        quit = quit || input.quit;
        lock.lock();
        // The last frame is drawn by the tick that ends the movie: it is still shown.
        if (!fEnded || fFramesDrawn > fFramesPresented)
        {
            fScreen.DrawVideoFrame();
            fFramesPresented = fFramesDrawn;
            fFrameSignal.notify_all();
        }
        if (fEnded)
            break;
    }
    lock.unlock();
    if (quit)
        fScreen.RepostQuit();
    gMoviePlaying = false;
}

void TMovie::Stop()
{
    std::lock_guard sound(fSoundLock);
    fStopRequested = true;
    if (fSound)
        fSound->Reset();
    std::lock_guard frame(fFrameLock);
    fFrameSignal.notify_all();
}

void TMovie::CleanUp()
{
    if (fTimer.joinable())
        fTimer.join();
    if (fHasSurface)
    {
        fScreen.ClearAndPresent();
        fScreen.DestroyVideoSurface();
        fHasSurface = false;
    }
    fSurface = nullptr;
    fVideo.reset();
    // The feeder lets the sound play out (unless Escape reset it) in steps of half a second.
    if (fFeeder.joinable())
        fFeeder.join();
    std::lock_guard lock(fSoundLock);
    fSound.reset();
    fAudio.reset();
}
