// TModuleDecoder: libopenmpt over a block of memory; the module plays once (repeating is the
// stream's business) and its messages are not printed.
#include "platform/TModuleDecoder.h"

#include <algorithm>
#include <cmath>

namespace {

// libopenmpt renders between these rates.
constexpr int kMinSampleRate = 8000;
constexpr int kMaxSampleRate = 192000;

} // namespace

TModuleDecoder::TModuleDecoder(openmpt_module* module, int sampleRate)
    : fModule(module, openmpt_module_destroy)
    , fSampleRate(sampleRate)
    , fLength(-1)
{
    const double seconds = openmpt_module_get_duration_seconds(module);
    // A non-finite, negative or implausibly long duration leaves fLength at -1, the length
    // unknown; 90.5 seconds at 44100 gives 3,991,050 frames.
    if (std::isfinite(seconds) && seconds >= 0.0 && seconds < 1e7)
        fLength = static_cast<int64_t>(seconds * sampleRate);
}

std::unique_ptr<TModuleDecoder> TModuleDecoder::Open(const uint8_t* data, int64_t size, int sampleRate)
{
    // Empty data or a rate outside libopenmpt's range yields null before libopenmpt is called.
    if (!data || size <= 0 || sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate)
        return nullptr;
    openmpt_module* module = openmpt_module_create_from_memory2(data, static_cast<size_t>(size),
        openmpt_log_func_silent, nullptr, openmpt_error_func_ignore, nullptr, nullptr, nullptr, nullptr);
    if (!module)
        return nullptr;
    // A repeat count of 0 makes libopenmpt stop at the module's end instead of looping.
    openmpt_module_set_repeat_count(module, 0);
    return std::unique_ptr<TModuleDecoder>(new TModuleDecoder(module, sampleRate));
}

bool TModuleDecoder::SetPosition(int64_t frame)
{
    // Only a known length bounds the frame from above; with an unknown one only a negative frame
    // is corrected, below.
    if (fLength >= 0)
        frame = std::clamp<int64_t>(frame, 0, fLength);
    // The frame becomes seconds at the decoder's rate, so 88200 at 44100 seeks to 2.0 seconds.
    openmpt_module_set_position_seconds(fModule.get(), static_cast<double>(std::max<int64_t>(frame, 0)) / fSampleRate);
    return true;
}

int TModuleDecoder::Read(float* out, int frames)
{
    if (frames <= 0)
        return 0;
    // libopenmpt returns the frames it rendered, fewer than asked near the module's end and 0
    // after it.
    return static_cast<int>(
        openmpt_module_read_interleaved_float_stereo(fModule.get(), fSampleRate, static_cast<size_t>(frames), out));
}
