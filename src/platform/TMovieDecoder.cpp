// TMovieDecoder: demuxing with libavformat (AVI only, local files only), decoding with
// libavcodec, pictures converted with libswscale and sound with libswresample.
#include "platform/TMovieDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <climits>

namespace {

// True only when both parts are above zero, so a rational with a zero or negative part is never
// used in a conversion or copied into the rate and scale.
bool IsPositive(AVRational value)
{
    return value.num > 0 && value.den > 0;
}

// A layout of count channels in a known order, so libswresample accepts it.
AVChannelLayout OrderedLayout(const AVChannelLayout& layout, int count)
{
    AVChannelLayout result{};
    // The given layout is kept only when its order is known and its channel count matches count;
    // otherwise the default layout for count is used, so count 2 gives plain stereo.
    if (layout.order != AV_CHANNEL_ORDER_UNSPEC && layout.nb_channels == count &&
        av_channel_layout_copy(&result, &layout) == 0)
        return result;
    av_channel_layout_default(&result, count);
    return result;
}

} // namespace

TMovieDecoder::TMovieDecoder(TKind kind)
    : fKind(kind)
{
}

// Each of these free calls accepts a null pointer, so a decoder whose Open failed halfway is
// released the same way as a complete one.
TMovieDecoder::~TMovieDecoder()
{
    sws_freeContext(fScaler);
    swr_free(&fResampler);
    av_frame_free(&fFrame);
    av_packet_free(&fPacket);
    avcodec_free_context(&fCodec);
    avformat_close_input(&fFormat);
}

std::unique_ptr<TMovieDecoder> TMovieDecoder::Open(const wxString& path, TKind kind)
{
    // Made here because the constructor is private; on either failure the unique_ptr destroys the
    // decoder, and the destructor releases whatever was already opened.
    std::unique_ptr<TMovieDecoder> decoder(new TMovieDecoder(kind));
    if (!decoder->OpenFile(path) || !decoder->OpenCodec())
        return nullptr;
    return decoder;
}

bool TMovieDecoder::OpenFile(const wxString& path)
{
    // Movie files are untrusted: probing could pick a playlist or concatenation demuxer that
    // reaches other files or the network, so the AVI demuxer is forced and only the file
    // protocol allowed. The explicit protocol keeps a ':' in the name from naming another one.
    const AVInputFormat* avi = av_find_input_format("avi");
    if (!avi)
        return false;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const wxString url = "file:" + path;
    // On failure avformat_open_input frees the context and leaves fFormat null; on return options
    // holds only the entries it did not use, and they are freed either way.
    const int opened = avformat_open_input(&fFormat, url.utf8_str().data(), avi, &options);
    av_dict_free(&options);
    if (opened < 0 || avformat_find_stream_info(fFormat, nullptr) < 0)
        return false;
    const AVMediaType wanted = fKind == TKind::Video ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO;
    // The loop stops at the first stream of the wanted kind, because fStreamIndex then becomes
    // non-negative; with none, OpenFile fails and OpenCodec is never reached.
    for (unsigned i = 0; i < fFormat->nb_streams && fStreamIndex < 0; i++)
        if (fFormat->streams[i]->codecpar->codec_type == wanted)
            fStreamIndex = static_cast<int>(i);
    return fStreamIndex >= 0;
}

bool TMovieDecoder::OpenCodec()
{
    // Relies on OpenFile having succeeded, since fStreamIndex is valid only after that.
    AVStream* stream = fFormat->streams[fStreamIndex];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return false;
    fCodec = avcodec_alloc_context3(codec);
    if (!fCodec || avcodec_parameters_to_context(fCodec, stream->codecpar) < 0)
        return false;
    // With the stream's time base set, best_effort_timestamp on decoded frames is in the units
    // that FrameIndexOf converts from.
    fCodec->pkt_timebase = stream->time_base;
    if (avcodec_open2(fCodec, codec, nullptr) < 0)
        return false;
    fPacket = av_packet_alloc();
    fFrame = av_frame_alloc();
    if (!fPacket || !fFrame)
        return false;

    // Sound takes its rate and channel count from the opened codec and leaves the video fields at
    // their defaults; a stream outside the rate or channel limits fails the open.
    if (fKind == TKind::Audio)
    {
        fSampleRate = fCodec->sample_rate;
        fChannels = fCodec->ch_layout.nb_channels;
        return fSampleRate >= kMinSampleRate && fSampleRate <= kMaxSampleRate && fChannels >= 1 &&
               fChannels <= kMaxChannels;
    }

    // The stream's size is the output size of every ReadFrame, so a zero or oversized side fails
    // the open before any caller sizes a buffer by it.
    fWidth = fCodec->width;
    fHeight = fCodec->height;
    if (fWidth < 1 || fHeight < 1 || fWidth > kMaxFrameSide || fHeight > kMaxFrameSide)
        return false;
    // An AVI stream's time base is its scale / rate, one unit a frame.
    if (IsPositive(stream->time_base))
    {
        // A time base of 1/25 gives rate 25 and scale 1, and 1001/30000 gives 30000 / 1001 frames
        // a second; with neither source positive, rate and scale stay 1 / 1.
        fRate = stream->time_base.den;
        fScale = stream->time_base.num;
    }
    else if (IsPositive(stream->avg_frame_rate))
    {
        fRate = stream->avg_frame_rate.num;
        fScale = stream->avg_frame_rate.den;
    }
    if (stream->start_time != AV_NOPTS_VALUE && IsPositive(stream->time_base))
        fStart = std::max<int64_t>(FrameIndexOf(stream->start_time), 0);
    // The header's frame count is preferred; otherwise the duration is converted to frames, and
    // fLength stays -1 when neither is usable.
    if (stream->nb_frames > 0)
        fLength = stream->nb_frames;
    else if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0 && IsPositive(stream->time_base))
        fLength = std::max<int64_t>(FrameIndexOf(stream->duration), -1);
    // Frames read from the beginning without a timestamp are numbered from fStart.
    fNextIndex = fStart;
    return true;
}

int64_t TMovieDecoder::FrameIndexOf(int64_t timestamp) const
{
    // Converts from the stream's time base to units of scale / rate seconds, one frame each;
    // av_rescale_q rounds to nearest, so with a time base of 1/50 and rate 25, scale 1, timestamp
    // 51 gives frame 26.
    return av_rescale_q(timestamp, fFormat->streams[fStreamIndex]->time_base, AVRational{fScale, fRate});
}

bool TMovieDecoder::DecodeNext()
{
    // The previous frame's buffers are dropped before the decoder fills fFrame again.
    av_frame_unref(fFrame);
    while (!fEnded)
    {
        // Frames the decoder already holds are handed out first; EAGAIN means it needs another
        // packet before it can give more.
        const int received = avcodec_receive_frame(fCodec, fFrame);
        if (received == 0)
            return true;
        // Any other result, or EAGAIN once the flush packet was sent, ends the stream; fEnded then
        // makes every later call return false at once until SeekTo clears it.
        if (received != AVERROR(EAGAIN) || fDraining)
        {
            fEnded = true;
            break;
        }
        if (av_read_frame(fFormat, fPacket) < 0)
        {
            // End of the file (or a read error): take what the decoder still holds.
            fDraining = true;
            // The null packet asks the decoder for its delayed frames; the following receives
            // return them and then end-of-file, which stops the loop above.
            avcodec_send_packet(fCodec, nullptr);
            continue;
        }
        // Packets of the other streams are only unreferenced, never sent.
        if (fPacket->stream_index == fStreamIndex)
        {
            // A damaged packet is skipped; the next one may decode.
            avcodec_send_packet(fCodec, fPacket);
        }
        // Unreferencing empties fPacket so av_read_frame can fill it again on the next pass.
        av_packet_unref(fPacket);
    }
    return false;
}

bool TMovieDecoder::SeekTo(int64_t index)
{
    AVStream* stream = fFormat->streams[fStreamIndex];
    // Without a usable time base the frame index cannot be turned into a timestamp.
    if (!IsPositive(stream->time_base))
        return false;
    // Frame 100 at rate 25, scale 1 with a time base of 1/25 is timestamp 100.
    const int64_t timestamp = av_rescale_q(index, AVRational{fScale, fRate}, stream->time_base);
    // With AVSEEK_FLAG_BACKWARD the demuxer lands at or before the timestamp, so any frames
    // between that point and index are decoded and dropped by ReadFrame's loop.
    if (av_seek_frame(fFormat, fStreamIndex, timestamp, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    // Frames and packets held from before the seek are discarded and the end state is cleared, so
    // DecodeNext reads again.
    avcodec_flush_buffers(fCodec);
    fDraining = false;
    fEnded = false;
    fNextIndex = index;
    return true;
}

bool TMovieDecoder::ReadFrame(int64_t& index, uint8_t* pixels, int64_t stride)
{
    // The stride must hold fWidth three-byte pixels and fit the int strides that sws_scale takes;
    // width 640 needs at least 1920.
    if (fKind != TKind::Video || !pixels || stride < 3 * int64_t{fWidth} || stride > INT_MAX)
        return false;
    // Only a request behind the decoder's position seeks; a forward request decodes on and drops
    // frames, and nothing is sought while no frame past fStart has been read.
    if (index < fNextIndex && fNextIndex > fStart && !SeekTo(index))
        return false;
    while (DecodeNext())
    {
        const int64_t timestamp = fFrame->best_effort_timestamp;
        const int64_t found = timestamp != AV_NOPTS_VALUE ? FrameIndexOf(timestamp) : fNextIndex;
        // The guard keeps a timestamp converting to INT64_MAX from overflowing when incremented.
        fNextIndex = found < INT64_MAX ? found + 1 : found;
        // Frames before the wanted index are decoded only to reach it and are dropped.
        if (found < index)
            continue;
        if (fFrame->width < 1 || fFrame->height < 1)
            return false;
        // A frame of another size than the stream's is scaled to it, so it always fits the pixels.
        fScaler = sws_getCachedContext(fScaler, fFrame->width, fFrame->height,
            static_cast<AVPixelFormat>(fFrame->format), fWidth, fHeight, AV_PIX_FMT_BGR24, SWS_BILINEAR,
            nullptr, nullptr, nullptr);
        if (!fScaler)
            return false;
        // Writing starts at the last row with a negative stride, so the picture lands bottom-up:
        // for height 480 and stride 1920 the first output row goes to byte 479 * 1920.
        uint8_t* rows[4] = {pixels + (fHeight - 1) * stride, nullptr, nullptr, nullptr};
        const int rowStrides[4] = {-static_cast<int>(stride), 0, 0, 0};
        // sws_scale returns the number of output rows written; anything but the full height counts
        // as failure.
        if (sws_scale(fScaler, fFrame->data, fFrame->linesize, 0, fFrame->height, rows, rowStrides) != fHeight)
            return false;
        // The caller learns the index of the frame actually delivered, which may lie past the one
        // asked for.
        index = found;
        return true;
    }
    return false;
}

bool TMovieDecoder::ConvertSound()
{
    // Each decoded frame is checked against the same limits as the stream, because its format,
    // rate or channel count may differ from the stream's.
    const int inChannels = fFrame->ch_layout.nb_channels;
    if (inChannels < 1 || inChannels > kMaxChannels || fFrame->sample_rate < kMinSampleRate ||
        fFrame->sample_rate > kMaxSampleRate || fFrame->nb_samples < 0)
        return false;
    // The resampler is rebuilt only when the frame's format, rate or channel count differs from
    // what it was made for; its output stays interleaved floats at the stream's rate and channel
    // count.
    if (!fResampler || fFrame->format != fResamplerFormat || fFrame->sample_rate != fResamplerRate ||
        inChannels != fResamplerChannels)
    {
        AVChannelLayout in = OrderedLayout(fFrame->ch_layout, inChannels);
        AVChannelLayout out = OrderedLayout(fCodec->ch_layout, fChannels);
        swr_free(&fResampler);
        const int made = swr_alloc_set_opts2(&fResampler, &out, AV_SAMPLE_FMT_FLT, fSampleRate, &in,
            static_cast<AVSampleFormat>(fFrame->format), fFrame->sample_rate, 0, nullptr);
        // Both layouts are released here whether or not the resampler was made.
        av_channel_layout_uninit(&in);
        av_channel_layout_uninit(&out);
        if (made < 0 || swr_init(fResampler) < 0)
            return false;
        fResamplerFormat = fFrame->format;
        fResamplerRate = fFrame->sample_rate;
        fResamplerChannels = inChannels;
    }
    // swr_get_out_samples bounds the output frames for this input, samples still buffered in the
    // resampler included, so fSound gets that many frames of fChannels floats.
    const int capacity = swr_get_out_samples(fResampler, fFrame->nb_samples);
    if (capacity < 0)
        return false;
    fSound.resize(static_cast<size_t>(capacity) * static_cast<size_t>(fChannels));
    // Replacing the buffer loses nothing, because ReadSound calls this only once fSound has been
    // fully handed out.
    fSoundOffset = 0;
    uint8_t* out[1] = {reinterpret_cast<uint8_t*>(fSound.data())};
    const int converted = swr_convert(fResampler, out, capacity,
        const_cast<const uint8_t**>(fFrame->extended_data), fFrame->nb_samples);
    if (converted < 0)
        return false;
    // Shrunk to what was actually produced; a frame may yield no output, and ReadSound then simply
    // decodes the next one.
    fSound.resize(static_cast<size_t>(converted) * static_cast<size_t>(fChannels));
    return true;
}

int TMovieDecoder::ReadSound(float* out, int frames)
{
    if (fKind != TKind::Audio || !out)
        return 0;
    // A negative frames counts as zero; wanted is in floats, so 512 frames of stereo is 1024.
    const size_t wanted = static_cast<size_t>(std::max(frames, 0)) * static_cast<size_t>(fChannels);
    size_t done = 0;
    while (done < wanted)
    {
        if (fSoundOffset < fSound.size())
        {
            const size_t n = std::min(wanted - done, fSound.size() - fSoundOffset);
            std::copy_n(fSound.begin() + static_cast<std::ptrdiff_t>(fSoundOffset), n, out + done);
            fSoundOffset += n;
            done += n;
            continue;
        }
        // Either failure ends reading: the partial count is returned and fEnded is set, so IsAtEnd
        // reports it.
        if (!DecodeNext() || !ConvertSound())
        {
            fEnded = true;
            break;
        }
    }
    // done stays a multiple of fChannels, because wanted and every size of fSound are, so the
    // division is exact.
    return static_cast<int>(done / static_cast<size_t>(fChannels));
}
