// AudioStreamFuzz: feeds arbitrary bytes to the audio layer as a sound file: the first byte picks
// the format hint and whether the stream is decoded whole, then the mixer renders a few blocks
// with a seek and a repeat in between. Nothing may crash, hang or read out of bounds.
#include "platform/TAudioDecoder.h"
#include "platform/TAudioMixer.h"
#include "platform/TAudioStream.h"

#include <cstdint>
#include <vector>

namespace {

const TAudioFormat kHints[] = {
    kAudioFormatAutodetect, kAudioFormatWav, kAudioFormatOggVorbis, kAudioFormatMp3, kAudioFormatModule};
constexpr int kRate = 22050;
constexpr int kBlockFrames = 4096;

} // namespace

// libsndfile loses the Vorbis header block of some damaged Ogg files; that leak is the
// library's, not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:vorbis_info_init\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t choice = data[0];
    // The sound's bytes live in their own block, so reads past them are caught.
    const std::vector<uint8_t> bytes(data + 1, data + size);
    TAudioMixer mixer(kRate);
    std::unique_ptr<TAudioStream> stream = TAudioStream::Open(mixer,
        TAudioDecoder::Open(bytes.data(), static_cast<int64_t>(bytes.size()), kHints[choice % 5], kRate),
        (choice & 0x80) == 0);
    if (!stream)
        return 0;
    std::vector<float> out(2 * kBlockFrames);
    stream->SetRepeat((choice & 0x40) != 0);
    stream->SetVolume(0.5f);
    stream->SetPan(-0.25f);
    stream->Play();
    for (int block = 0; block < 4; block++)
    {
        mixer.Render(out.data(), kBlockFrames);
        if (block == 1)
            stream->SetPosition(stream->GetLength() / 2);
    }
    mixer.TakeEndedStreams();
    return 0;
}
