// MovieFixtures: small AVI movies made at test time by ffmpeg (found on PATH): solid-colour
// frames, optionally with a PCM sound track of constant samples; and a mixer pulled as an
// output would pull it, counting the frames at the sound track's level.
#pragma once

#include "platform/TAudioMixer.h"

#include <wx/string.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

struct MovieRecipe
{
    // Colours as 0xRRGGBB, each shown for framesPerColour frames.
    std::vector<unsigned> colours = {0xFF0000, 0x00FF00, 0x0000FF};
    int framesPerColour = 2;
    // Frames a second as rateNumerator / rateDenominator.
    int rateNumerator = 5;
    int rateDenominator = 1;
    int width = 32;
    int height = 24;
    const char* videoCodec = "rawvideo";
    // No sound track when 0; the track's two channels hold the constant samples below.
    double soundSeconds = 0.0;
    int sampleRate = 22050;
    double left = 0.5;
    double right = -0.25;
};

// Writes the movie to path; false when ffmpeg failed.
inline bool MakeMovie(const wxString& path, const MovieRecipe& recipe)
{
    const std::string rate = std::to_string(recipe.rateNumerator) + "/" + std::to_string(recipe.rateDenominator);
    const double seconds = static_cast<double>(recipe.framesPerColour) * recipe.rateDenominator / recipe.rateNumerator;
    std::string graph;
    std::string labels;
    char part[256];
    for (size_t i = 0; i < recipe.colours.size(); i++)
    {
        std::snprintf(part, sizeof part, "color=c=0x%06X:s=%dx%d:r=%s:d=%.6f,format=bgr24[v%zu];",
                      recipe.colours[i], recipe.width, recipe.height, rate.c_str(), seconds, i);
        graph += part;
        labels += "[v" + std::to_string(i) + "]";
    }
    graph += labels + "concat=n=" + std::to_string(recipe.colours.size()) + ":v=1:a=0";
    std::string command = "ffmpeg -nostdin -y -loglevel error -f lavfi -i '" + graph + "'";
    if (recipe.soundSeconds > 0)
    {
        std::snprintf(part, sizeof part, " -f lavfi -i 'aevalsrc=%.6f|%.6f:s=%d:d=%.6f' -c:a pcm_s16le", recipe.left,
                      recipe.right, recipe.sampleRate, recipe.soundSeconds);
        command += part;
    }
    command += std::string(" -c:v ") + recipe.videoCodec;
    if (std::string(recipe.videoCodec) == "rawvideo")
        command += " -pix_fmt bgr24";
    command += " -fps_mode passthrough -r " + rate + " '" + path.ToStdString() + "'";
    return std::system(command.c_str()) == 0;
}

// Frames of the mixer's output at the level of the test movies' sound track.
inline int64_t CountLevelFrames(const std::vector<float>& out)
{
    int64_t count = 0;
    for (size_t i = 0; i + 1 < out.size(); i += 2)
        count += std::fabs(out[i] - 0.5f) < 1e-3f && std::fabs(out[i + 1] + 0.25f) < 1e-3f;
    return count;
}

// Pulls the mixer as an output would, as fast as it can, counting the frames at the track's level.
class MixerPuller
{
public:
    explicit MixerPuller(TAudioMixer& mixer)
        : fThread([this, &mixer] {
            std::vector<float> out(2 * 512);
            while (!fDone)
            {
                mixer.Render(out.data(), 512);
                fLevelFrames += CountLevelFrames(out);
                std::this_thread::yield();
            }
        })
    {
    }
    ~MixerPuller() { Finish(); }
    int64_t Finish()
    {
        fDone = true;
        if (fThread.joinable())
            fThread.join();
        return fLevelFrames;
    }

private:
    std::atomic<bool> fDone{false};
    std::atomic<int64_t> fLevelFrames{0};
    std::thread fThread;
};
