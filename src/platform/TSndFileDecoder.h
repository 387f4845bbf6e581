// TSndFileDecoder: decodes WAV, Ogg Vorbis and MP3 sound files held in memory with libsndfile,
// which reads them through its virtual I/O callbacks.
#pragma once

#include "platform/TAudioDecoder.h"

#include <sndfile.h>

#include <cstdint>
#include <memory>

class TSndFileDecoder : public TAudioDecoder
{
public:
    // Null when libsndfile does not recognise the data or it describes an unusable sound.
    static std::unique_ptr<TSndFileDecoder> Open(const uint8_t* data, int64_t size);

    int GetChannels() const override { return fInfo.channels; }
    int GetSampleRate() const override { return fInfo.samplerate; }
    int64_t GetLength() const override { return fInfo.frames; }
    bool IsSeekable() const override { return fInfo.seekable != 0; }
    bool SetPosition(int64_t frame) override;
    int Read(float* out, int frames) override;

    // The libsndfile view of the bytes: where the next read starts.
    struct TMemorySource
    {
        const uint8_t* data;
        int64_t size;
        int64_t position;
    };

private:
    TSndFileDecoder(const uint8_t* data, int64_t size);

    TMemorySource fSource;
    SF_INFO fInfo;
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> fFile;
};
