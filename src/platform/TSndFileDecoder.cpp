// TSndFileDecoder: libsndfile over a block of memory.
#include "platform/TSndFileDecoder.h"

#include <algorithm>
#include <cstring>

namespace {

// Limits that keep a hostile header from sizing buffers or rates beyond reason.
constexpr int kMaxChannels = 16;
constexpr int kMaxSampleRate = 384000;

using TSource = TSndFileDecoder::TMemorySource;

// libsndfile gets the byte length from this callback; the source's size is reported as it stands.
sf_count_t SourceLength(void* user)
{
    return static_cast<TSource*>(user)->size;
}

sf_count_t SourceSeek(sf_count_t offset, int whence, void* user)
{
    TSource& source = *static_cast<TSource*>(user);
    // With SEEK_SET the base stays 0, so the offset is the absolute position.
    int64_t base = 0;
    if (whence == SEEK_CUR)
        base = source.position;
    else if (whence == SEEK_END)
        base = source.size;
    else if (whence != SEEK_SET)
        return -1;
    // Offsets come from the file being decoded: refuse any that would overflow or go before the start.
    if ((offset > 0 && base > INT64_MAX - offset) || base + offset < 0)
        return -1;
    // A position past the end is accepted; SourceRead then returns 0 bytes.
    source.position = base + offset;
    return source.position;
}

sf_count_t SourceRead(void* destination, sf_count_t count, void* user)
{
    TSource& source = *static_cast<TSource*>(user);
    // A return of 0 tells libsndfile there is no more data.
    if (count <= 0 || source.position >= source.size)
        return 0;
    // With size 100, position 90 and count 32, only 10 bytes are copied.
    const int64_t n = std::min<int64_t>(count, source.size - source.position);
    std::memcpy(destination, source.data + source.position, static_cast<size_t>(n));
    source.position += n;
    return n;
}

sf_count_t SourceTell(void* user)
{
    return static_cast<TSource*>(user)->position;
}

SF_VIRTUAL_IO gMemoryIO = {SourceLength, SourceSeek, SourceRead, nullptr, SourceTell};

} // namespace

// fFile starts empty with sf_close as its deleter, so a file opened in Open is closed together
// with the decoder.
TSndFileDecoder::TSndFileDecoder(const uint8_t* data, int64_t size)
    : fSource{data, size, 0}
    , fInfo{}
    , fFile(nullptr, sf_close)
{
}

std::unique_ptr<TSndFileDecoder> TSndFileDecoder::Open(const uint8_t* data, int64_t size)
{
    std::unique_ptr<TSndFileDecoder> decoder(new TSndFileDecoder(data, size));
    // fSource is a member, so libsndfile's user pointer stays valid as long as fFile does; the
    // caller's bytes must outlive the decoder, since every read copies from them.
    decoder->fFile.reset(sf_open_virtual(&gMemoryIO, SFM_READ, &decoder->fInfo, &decoder->fSource));
    if (!decoder->fFile)
        return nullptr;
    const SF_INFO& info = decoder->fInfo;
    if (info.channels < 1 || info.channels > kMaxChannels || info.samplerate < 1 || info.samplerate > kMaxSampleRate)
        return nullptr;
    return decoder;
}

bool TSndFileDecoder::SetPosition(int64_t frame)
{
    if (!IsSeekable())
        return false;
    // When the length is known the frame is clamped into 0..length, so frame 5000 of a 4410-frame
    // sound seeks to 4410, its end.
    if (fInfo.frames >= 0)
        frame = std::clamp<int64_t>(frame, 0, fInfo.frames);
    return sf_seek(fFile.get(), frame, SEEK_SET) >= 0;
}

int TSndFileDecoder::Read(float* out, int frames)
{
    if (frames <= 0)
        return 0;
    const sf_count_t got = sf_readf_float(fFile.get(), out, frames);
    // A zero result and an error result both come back as 0.
    return got > 0 ? static_cast<int>(got) : 0;
}
