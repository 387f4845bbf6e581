// brq-tool sound: plays a sound file (or container entry) through the sound system into memory
// instead of a device and writes what the mixer renders as a 16-bit stereo WAV, so decoding,
// volume and pan can be checked from outside.
#include "ToolCommands.h"
#include "TToolOptions.h"

#include "data/files/TComposedFileRegistry.h"
#include "data/files/TDataFile.h"
#include "data/files/TMemoryBuffer.h"
#include "platform/TAudioDevice.h"
#include "platform/TAudioMixer.h"
#include "render/sound/TMixerSoundSystem.h"

#include <wx/log.h>

#include <algorithm>
#include <vector>

namespace {

// Frames rendered per pull. The block holds 2 floats a frame, for the left and right channels.
constexpr int kBlockFrames = 1024;
// Without --seconds the sound is rendered until it ends, but never beyond this.
constexpr int kMaxSeconds = 600;

// An output that renders only when asked, so the mix lands in memory.
class TMemoryOutput : public TAudioOutput
{
public:
    // Keeps the mixer's render callback instead of starting a device; the sample-rate argument is
    // ignored, and nothing renders until Render is called.
    bool Open(int, TRenderFunction render) override
    {
        fRender = std::move(render);
        return true;
    }
    void Close() override {}
    void Render(float* out, int frames) { fRender(out, frames); }

private:
    TRenderFunction fRender;
};

bool WriteWav(const wxString& path, const std::vector<int16_t>& samples, int sampleRate)
{
    TMemoryBuffer bytes;
    // Two bytes per 16-bit sample; 1 s of stereo at 44100 Hz is 88200 samples and 176400 bytes.
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    bytes.Append("RIFF", 4);
    // The RIFF size counts everything after this field: "WAVE" (4), the fmt chunk (8 + 16) and the
    // data header (8), that is 36 plus the data.
    bytes.PushUInt32(36 + dataSize);
    bytes.Append("WAVEfmt ", 8);
    bytes.PushUInt32(16u);
    // Format 1 is integer PCM, with 2 channels.
    bytes.PushUInt16(uint16_t{1});
    bytes.PushUInt16(uint16_t{2});
    bytes.PushUInt32(static_cast<uint32_t>(sampleRate));
    // Byte rate and block align follow from 2 channels × 2 bytes = 4 bytes a frame.
    bytes.PushUInt32(static_cast<uint32_t>(sampleRate * 4));
    bytes.PushUInt16(uint16_t{4});
    bytes.PushUInt16(uint16_t{16});
    bytes.Append("data", 4);
    bytes.PushUInt32(dataSize);
    for (const int16_t sample : samples)
        bytes.PushUInt16(sample);
    TDataFile output;
    if (!output.OpenWrite(path))
        return false;
    if (output.WriteBuffer(bytes) != bytes.GetLength())
    {
        output.Discard();
        return false;
    }
    return output.Close();
}

} // namespace

int SoundCommand(const TToolArguments& arguments)
{
    TToolOptions options;
    int volume = 100;
    int pan = 0;
    int seconds = 0;
    wxString container;
    std::vector<wxString> positional;
    // --container takes a file; --volume, --pan and --seconds take range-checked whole numbers;
    // anything else answers 0 and falls through to the shared checks.
    const auto ownOption = [&](const wxString& option, const wxString* value) {
        if (option == "--container")
        {
            if (!value)
            {
                wxLogError("--container needs a file");
                return -1;
            }
            container = *value;
            return 2;
        }
        if (option != "--volume" && option != "--pan" && option != "--seconds")
            return 0;
        int number;
        if (!value || !TToolOptions::ParseNumber(*value, number))
        {
            wxLogError("%s needs a whole number", option);
            return -1;
        }
        const bool valid = option == "--volume" ? number >= 0 && number <= 100
            : option == "--pan"                 ? number >= -100 && number <= 100
                                                : number > 0 && number <= kMaxSeconds;
        if (!valid)
        {
            wxLogError("%s %d is out of range (volume 0..100, pan -100..100, seconds 1..%d)", option, number,
                kMaxSeconds);
            return -1;
        }
        (option == "--volume" ? volume : option == "--pan" ? pan : seconds) = number;
        return 2;
    };
    if (!options.Parse(arguments, ownOption, positional))
        return kToolUsage;
    if (positional.size() != 2)
    {
        wxLogError("sound needs a sound file (or entry path) and an output file");
        return kToolUsage;
    }
    // The container must be registered before Play, so an entry path as input can be resolved.
    if (!container.empty() && !TComposedFileRegistry::OpenMainComposedFile(container, options.GetKeyString()))
    {
        wxLogError("Could not open the container '%s'", container);
        return kToolFailed;
    }

    auto output = std::make_unique<TMemoryOutput>();
    // The reference is taken before ownership moves into the sound system, so the loop can still
    // drive Render.
    TMemoryOutput& memory = *output;
    TMixerSoundSystem sounds(std::move(output));
    const wxString& input = positional[0];
    if (!sounds.Play(input, volume, pan, false, false, false))
        return kToolFailed;
    const int rate = sounds.GetDevice()->GetSampleRate();
    // Example: --seconds 2 at 44100 Hz gives 88200 frames. Without --seconds the cap is 600 ×
    // 44100 = 26460000 frames.
    const int64_t totalFrames = int64_t{seconds > 0 ? seconds : kMaxSeconds} * rate;
    std::vector<float> block(2 * kBlockFrames);
    std::vector<int16_t> samples;
    for (int64_t frames = 0; frames < totalFrames; frames += kBlockFrames)
    {
        // Only without --seconds does the loop stop when the sound ends, and that is checked
        // between blocks, so up to one block past the end is kept. With --seconds the full length
        // is rendered.
        if (seconds == 0 && !sounds.IsPlaying(input))
            break;
        // The last block is shortened to what is left: 88200 frames are 86 full blocks (88064) and
        // then 136.
        const int n = static_cast<int>(std::min<int64_t>(kBlockFrames, totalFrames - frames));
        memory.Render(block.data(), n);
        const size_t at = samples.size();
        samples.resize(at + 2 * static_cast<size_t>(n));
        // 2 × n floats become 2 × n interleaved 16-bit samples, appended after those already
        // rendered.
        TAudioMixer::ToInt16(block.data(), samples.data() + at, 2 * n);
    }
    return WriteWav(positional[1], samples, rate) ? kToolDone : kToolFailed;
}
