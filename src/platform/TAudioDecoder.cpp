// TAudioDecoder: chooses between the sample decoder (WAV, Ogg Vorbis, MP3) and the module renderer.
#include "platform/TAudioDecoder.h"

#include "platform/TModuleDecoder.h"
#include "platform/TSndFileDecoder.h"

std::unique_ptr<TAudioDecoder> TAudioDecoder::Open(
    const uint8_t* data, int64_t size, TAudioFormat hint, int moduleRate)
{
    // Null or empty data gives null before either library is tried.
    if (!data || size <= 0)
        return nullptr;
    // A known hint goes to its one decoder with no fallback, so a mislabelled file fails; only the
    // autodetect hint falls through to trying both.
    switch (hint)
    {
    case kAudioFormatWav:
    case kAudioFormatOggVorbis:
    case kAudioFormatMp3:
        return TSndFileDecoder::Open(data, size);
    case kAudioFormatModule:
        return TModuleDecoder::Open(data, size, moduleRate);
    case kAudioFormatAutodetect:
        break;
    }
    // Autodetect tries the sample decoder first and turns to the module renderer only when it
    // refuses the bytes.
    if (std::unique_ptr<TAudioDecoder> decoder = TSndFileDecoder::Open(data, size))
        return decoder;
    return TModuleDecoder::Open(data, size, moduleRate);
}
