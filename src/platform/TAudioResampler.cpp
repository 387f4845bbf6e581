// TAudioResampler: libswresample with packed float on both sides.
#include "platform/TAudioResampler.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

TAudioResampler::TAudioResampler(SwrContext* context)
    : fContext(context)
{
}

TAudioResampler::~TAudioResampler()
{
    swr_free(&fContext);
}

std::unique_ptr<TAudioResampler> TAudioResampler::Create(int inRate, int inChannels, int outRate)
{
    if (inRate <= 0 || outRate <= 0 || inChannels <= 0)
        return nullptr;
    AVChannelLayout inLayout;
    AVChannelLayout outLayout;
    // Input gets the default layout for its channel count; output is always stereo, the only
    // layout the mixer sums.
    av_channel_layout_default(&inLayout, inChannels);
    av_channel_layout_default(&outLayout, 2);
    SwrContext* context = nullptr;
    const int made = swr_alloc_set_opts2(&context, &outLayout, AV_SAMPLE_FMT_FLT, outRate, &inLayout,
        AV_SAMPLE_FMT_FLT, inRate, 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
    // The wrapper owns the context before the checks, so a failed init still frees it through the
    // destructor when null is returned.
    std::unique_ptr<TAudioResampler> resampler(new TAudioResampler(context));
    if (made < 0 || !context || swr_init(context) < 0)
        return nullptr;
    return resampler;
}

int TAudioResampler::Convert(const float* in, int inFrames, float* out, int outCapacity)
{
    const uint8_t* inPlanes[1] = {reinterpret_cast<const uint8_t*>(in)};
    uint8_t* outPlanes[1] = {reinterpret_cast<uint8_t*>(out)};
    // Packed float keeps all channels interleaved in one plane; a null in passes no input, which
    // flushes what the filter holds, and a negative error result is reported as 0 frames.
    const int n = swr_convert(fContext, outPlanes, outCapacity, in ? inPlanes : nullptr, in ? inFrames : 0);
    return n > 0 ? n : 0;
}

bool TAudioResampler::Reset()
{
    // Closing and initialising again keeps the options set in Create but drops buffered samples,
    // so frames from before a seek do not reach the new position.
    swr_close(fContext);
    return swr_init(fContext) >= 0;
}
