// How long loading a large game (over 30 MB of document) takes on the player's path, from the
// file's name until everything is released (the preliminary and the full read with their checks,
// link setup and upgrade checks), against libxml2's streaming reader reading every element and
// attribute value of the same file (xmllint --stream): the floor of any reader. Both sides read
// the file on disk, written once into a folder of the run's own, and take turns in rounds of one
// run, each timed alike; the goal is at most 3 times the floor. Also the peak memory of one load,
// the document's own bytes included, against the document size; the goal is at most 4 times.
#include "BenchFixtures.h"
#include "TBenchFigures.h"

#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/TBrelloquinGame.h"
#include "data/files/TXMLReader.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <chrono>
#include <ctime>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>

namespace {

constexpr int kScenes = 900;
// The figures count on a document at least this large.
constexpr size_t kMinimumDocumentBytes = 30u * 1000 * 1000;
constexpr int kObjectsPerScene = 8;
constexpr int kActionsPerObject = 2;
constexpr int kPartsPerAction = 3;

// A game of thousands of scenes with their objects, actions, action parts and texts.
std::string MakeLargeGame()
{
    TBrelloquinGame game;
    TBrelloquinObject gameObject;
    game.GetGameObject(gameObject);
    TBrelloquinObject hero = game.CreateNamedObject(eCharacters, gameObject, XN_GameCharacterLinks, "hero");
    gameObject.SetLink(XN_GameFirstCharacter, hero, false);
    for (int s = 0; s < kScenes; ++s) {
        TBrelloquinObject scene = game.CreateNamedObject(eScenes, gameObject, XN_GameSceneLinks, wxString::Format("scene %d", s));
        for (int o = 0; o < kObjectsPerScene; ++o) {
            TBrelloquinObject object =
                game.CreateNamedObject(eObjects, scene, XN_SceneObjects, wxString::Format("object %d/%d", s, o));
            object.SetPoint(XN_ObjectPosition, wxPoint(o * 10, s % 480), false);
            for (int a = 0; a < kActionsPerObject; ++a) {
                TBrelloquinObject action = game.CreateNamedObject(eActions, object, XN_ObjectActions, "look");
                for (int p = 0; p < kPartsPerAction; ++p) {
                    TBrelloquinObject part = game.CreateNamedObject(eActionParts, action, XN_ActionActionParts, "");
                    part.SetInt(XN_ActionPartCommand, 30 + p, false);
                    part.SetInt(XN_ActionPartInt, s * 1000 + o, false);
                    part.SetLink(XN_ActionPartAltLink, object, false);
                }
            }
        }
    }
    wxString text;
    game.SaveToString(text);
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

// The generated document written into a folder of the run's own; the folder is removed with
// everything in it when the run ends.
class TGameDocumentFile
{
public:
    TGameDocumentFile() : fFolder(MakeBenchFolder("brq-load-game"))
    {
        if (fFolder.empty())
            return;
        const std::string document = MakeLargeGame();
        fSize = document.size();
        fPath = fFolder / "game.xml";
        std::ofstream out(fPath, std::ios::binary | std::ios::trunc);
        if (!out.write(document.data(), static_cast<std::streamsize>(document.size())) || !out.flush())
            fPath.clear();
    }
    ~TGameDocumentFile()
    {
        std::error_code ignored;
        if (!fFolder.empty())
            std::filesystem::remove_all(fFolder, ignored);
    }
    TGameDocumentFile(const TGameDocumentFile&) = delete;
    TGameDocumentFile& operator=(const TGameDocumentFile&) = delete;

    // Empty when the file could not be written.
    const std::filesystem::path& GetPath() const { return fPath; }
    size_t GetSize() const { return fSize; }

private:
    std::filesystem::path fFolder;
    std::filesystem::path fPath;
    size_t fSize = 0;
};

bool StreamFloor(const std::filesystem::path& path)
{
    return ReadFileWithStreamFloor(path);
}

// The player's load, with the player's settings: the preliminary read from the file's name, then
// the full read from the same reader, then the reader and the game released.
bool LoadGameOnce(const std::filesystem::path& path)
{
    TXMLReader reader;
    TBrelloquinGame game;
    return game.Load(wxFileName(wxString(path.string())), reader) && game.LoadFromReader(reader, false, nullptr, nullptr);
}

// A "VmRSS:" or "VmHWM:" line of /proc/self/status in bytes; -1 when it cannot be read.
int64_t StatusBytes(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == key)
        {
            int64_t kib = -1;
            status >> kib;
            return kib < 0 ? -1 : kib * 1024;
        }
    return -1;
}

// How far resident memory rises above what the process holds before work while it runs: freed
// heap is handed back and the kernel's peak mark reset first, so that the peak is work's own.
// -1 when the peak mark cannot be reset.
double PeakMemoryOf(const std::function<bool()>& work)
{
    malloc_trim(0);
    {
        std::ofstream reset("/proc/self/clear_refs");
        if (!(reset << "5" << std::flush))
            return -1;
    }
    const int64_t before = StatusBytes("VmRSS:");
    work();
    const int64_t peak = StatusBytes("VmHWM:");
    return before < 0 || peak < 0 ? -1 : static_cast<double>(peak - before);
}

// Each run goes from the bytes until everything is released, the freed memory included: it is
// handed back to the system at the end of the run, as a player process does not keep it either.
// Otherwise whichever side leaves long-lived blocks at the top of the heap keeps its memory
// between runs and skips the page faults the other side pays for.
// The processor time (user and system) of the run is added to cpuMs: unlike the time that passes,
// it does not grow when other processes share the machine.
double TimeOnce(const std::function<bool(const std::filesystem::path&)>& work, const std::filesystem::path& document,
                bool& ok, double& cpuMs)
{
    const std::clock_t cpuStart = std::clock();
    const auto start = std::chrono::steady_clock::now();
    ok = work(document) && ok;
    malloc_trim(0);
    const double ms = MillisecondsSince(start);
    cpuMs += 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    return ms;
}

constexpr int kRounds = 6;

// Both sides run once untimed first, so that neither pays for first use; then in each round both
// run, taking turns at going first.
void LoadGame(benchmark::State& state)
{
    // Loading makes the game's folder the current one; the run's folder goes at the end.
    const wxString startFolder = wxGetCwd();
    const TGameDocumentFile file;
    const std::filesystem::path& document = file.GetPath();
    if (document.empty())
    {
        state.SkipWithError("the generated document could not be written");
        return;
    }
    if (file.GetSize() < kMinimumDocumentBytes)
    {
        state.SkipWithError("the generated document is smaller than 30 MB");
        return;
    }
    // The player records no incoming links while it runs.
    TBrelloquin::DisableIncomingLinks(true);
    bool ok = true;
    double untimedCpuMs = 0;
    TimeOnce(LoadGameOnce, document, ok, untimedCpuMs);
    TimeOnce(StreamFloor, document, ok, untimedCpuMs);
    double loadMs = 0;
    double floorMs = 0;
    double loadCpuMs = 0;
    double floorCpuMs = 0;
    int rounds = 0;
    for (auto _ : state)
    {
        if (rounds % 2 == 0)
        {
            floorMs += TimeOnce(StreamFloor, document, ok, floorCpuMs);
            loadMs += TimeOnce(LoadGameOnce, document, ok, loadCpuMs);
        }
        else
        {
            loadMs += TimeOnce(LoadGameOnce, document, ok, loadCpuMs);
            floorMs += TimeOnce(StreamFloor, document, ok, floorCpuMs);
        }
        ++rounds;
    }
    const double loadPeak = PeakMemoryOf([&] { return LoadGameOnce(document); });
    const double floorPeak = PeakMemoryOf([&] { return StreamFloor(document); });
    wxSetWorkingDirectory(startFolder);
    if (!ok)
    {
        state.SkipWithError("the generated game did not load");
        return;
    }
    const auto size = static_cast<double>(file.GetSize());
    TBenchFigures& figures = TBenchFigures::Get();
    figures.Add("load_game_document_bytes", size);
    figures.Add("load_game_ms", loadMs / rounds);
    figures.Add("stream_floor_ms", floorMs / rounds);
    figures.Add("load_game_to_stream_floor_ratio", loadMs / floorMs);
    figures.Add("load_game_cpu_ms", loadCpuMs / rounds);
    figures.Add("stream_floor_cpu_ms", floorCpuMs / rounds);
    if (floorCpuMs > 0)
        figures.Add("load_game_to_stream_floor_cpu_ratio", loadCpuMs / floorCpuMs);
    if (loadPeak >= 0 && floorPeak >= 0)
    {
        figures.Add("load_peak_memory_bytes", loadPeak);
        figures.Add("stream_floor_peak_memory_bytes", floorPeak);
        figures.Add("load_peak_memory_to_document_ratio", loadPeak / size);
    }
}
BENCHMARK(LoadGame)->Unit(benchmark::kMillisecond)->Iterations(kRounds);

} // namespace
