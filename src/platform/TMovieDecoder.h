// TMovieDecoder: one stream of an AVI movie file (its first video or its first audio stream)
// demuxed and decoded with FFmpeg, whatever codec it holds. Video frames come out as
// blue-green-red pixels with rows bottom-up, sound as interleaved float frames at the stream's
// own rate. One thread at a time uses a decoder; the movie opens one for each stream.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;
struct SwsContext;

class TMovieDecoder
{
public:
    enum class TKind
    {
        Video,
        Audio
    };

    // Frames larger than this on a side are refused: a hostile header would size the surface.
    static constexpr int kMaxFrameSide = 8192;
    static constexpr int kMaxChannels = 8;
    static constexpr int kMinSampleRate = 1000;
    static constexpr int kMaxSampleRate = 384000;

    // The first stream of the kind in the AVI file; null when there is none or it cannot be decoded.
    static std::unique_ptr<TMovieDecoder> Open(const wxString& path, TKind kind);
    ~TMovieDecoder();
    TMovieDecoder(const TMovieDecoder&) = delete;
    TMovieDecoder& operator=(const TMovieDecoder&) = delete;

    // Video: rate / scale frames a second, both at least 1 (1 / 1 when the file gives none);
    // the first frame's index, and the number of frames (-1 when the file does not tell).
    int GetRate() const { return fRate; }
    int GetScale() const { return fScale; }
    int64_t GetStart() const { return fStart; }
    int64_t GetLength() const { return fLength; }
    int GetWidth() const { return fWidth; }
    int GetHeight() const { return fHeight; }
    // Decodes the first frame whose index is at least index into pixels (stride bytes a row,
    // GetHeight rows, the last row first) and sets index to that frame's. False at the end of
    // the stream, on a decoding error or when stride is below three bytes a pixel.
    bool ReadFrame(int64_t& index, uint8_t* pixels, int64_t stride);
    // Every frame of the stream has been decoded (or decoding failed for good).
    bool IsAtEnd() const { return fEnded; }

    // Sound: channels and frames a second.
    int GetChannels() const { return fChannels; }
    int GetSampleRate() const { return fSampleRate; }
    // Decodes up to frames frames (channels floats each); fewer only at the end of the stream
    // or on an error.
    int ReadSound(float* out, int frames);

private:
    TMovieDecoder(TKind kind);
    bool OpenFile(const wxString& path);
    bool OpenCodec();
    // The next decoded frame of the stream into fFrame; false at the end or on an error.
    bool DecodeNext();
    bool SeekTo(int64_t index);
    int64_t FrameIndexOf(int64_t timestamp) const;
    bool ConvertSound();

    TKind fKind;
    AVFormatContext* fFormat = nullptr;
    AVCodecContext* fCodec = nullptr;
    AVPacket* fPacket = nullptr;
    AVFrame* fFrame = nullptr;
    SwsContext* fScaler = nullptr;
    SwrContext* fResampler = nullptr;
    int fStreamIndex = -1;
    bool fDraining = false;
    bool fEnded = false;

    int fRate = 1;
    int fScale = 1;
    int64_t fStart = 0;
    int64_t fLength = -1;
    int fWidth = 0;
    int fHeight = 0;
    // The index the next decoded frame gets when it carries no timestamp.
    int64_t fNextIndex = 0;

    int fChannels = 0;
    int fSampleRate = 0;
    // The input format fResampler was made for.
    int fResamplerFormat = -1;
    int fResamplerRate = 0;
    int fResamplerChannels = 0;
    // Converted sound not yet handed out.
    std::vector<float> fSound;
    size_t fSoundOffset = 0;
};
