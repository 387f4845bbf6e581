// Fuzz target: arbitrary bytes as an AVI movie through the movie decoder: the video stream's
// frames (with a skip ahead and a seek back) and the sound track, as the movie player reads them.
#include "FuzzInputFile.h"

#include "platform/TMovieDecoder.h"

#include <wx/init.h>
#include <wx/log.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Frames larger than this are sound to decode but too slow to do thousands of times a second.
constexpr int64_t kMaxPixels = 1 << 20;
constexpr int kMaxFrames = 16;
constexpr int kMaxSoundFrames = 1 << 16;

void ReadVideo(const wxString& path)
{
    std::unique_ptr<TMovieDecoder> video = TMovieDecoder::Open(path, TMovieDecoder::TKind::Video);
    if (!video || int64_t{video->GetWidth()} * video->GetHeight() > kMaxPixels)
        return;
    const int64_t stride = int64_t{video->GetWidth()} * 3;
    std::vector<uint8_t> pixels(static_cast<size_t>(stride * video->GetHeight()));
    int64_t index = video->GetStart();
    for (int frame = 0; frame < kMaxFrames && video->ReadFrame(index, pixels.data(), stride); ++frame)
        index += frame == 2 ? 3 : 1;
    index = video->GetStart();
    video->ReadFrame(index, pixels.data(), stride);
}

void ReadSound(const wxString& path)
{
    std::unique_ptr<TMovieDecoder> sound = TMovieDecoder::Open(path, TMovieDecoder::TKind::Audio);
    if (!sound)
        return;
    std::vector<float> out(static_cast<size_t>(4096 * sound->GetChannels()));
    for (int read = 0; read < kMaxSoundFrames;) {
        const int frames = sound->ReadSound(out.data(), 4096);
        if (frames <= 0)
            break;
        read += frames;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static wxInitializer initializer;
    wxLog::EnableLogging(false);
    FuzzInputFile::Path(".avi");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString& path = FuzzInputFile::Write(data, size);
    ReadVideo(path);
    ReadSound(path);
    return 0;
}
