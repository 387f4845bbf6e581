// How long loading a large game (over 30 MB of document) takes on the player's path, from the
// file's name until everything is released (the preliminary and the full read with their checks,
// link setup and upgrade checks), against libxml2's streaming reader reading every element and
// attribute value of the same file (xmllint --stream): the floor of any reader. Both sides read
// the file on disk, written once into a folder of the run's own, and take turns in rounds of one
// run, each timed alike; the goal is at most 3 times the floor. Also the peak memory of one load,
// the document's own bytes included, against the document size; the goal is at most 4 times.
// And the load of the same game written in UTF-16 against its load in UTF-8, in turns alike: the
// goal is at most 1.7 times the processor time, what decoding the wider text costs libxml2 and no
// more than a small part of it besides.
#include "BenchFixtures.h"
#include "TBenchFigures.h"

#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/TBrelloquinGame.h"
#include "data/files/TXMLReader.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <wx/filefn.h>
#include <wx/strconv.h>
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

// The document in UTF-16 (little-endian, behind a byte order mark), its declaration naming
// UTF-16; empty when it cannot be converted.
std::string InUTF16(std::string document)
{
    const std::string declared = "encoding=\"UTF-8\"";
    const size_t at = document.find(declared);
    if (at == std::string::npos || at > document.find("?>"))
        return std::string();
    document.replace(at, declared.size(), "encoding=\"UTF-16\"");
    const wxString text = wxString::FromUTF8(document.data(), document.size());
    const wxCharBuffer utf16 = wxMBConvUTF16LE().cWC2MB(text.wc_str());
    if (utf16.length() == 0)
        return std::string();
    return std::string("\xFF\xFE") + std::string(utf16.data(), utf16.length());
}

// The generated document written into a folder of the run's own, in UTF-8 and, when asked for, in
// UTF-16 beside it; the folder is removed with everything in it when the run ends.
class TGameDocumentFile
{
public:
    explicit TGameDocumentFile(bool utf16 = false) : fFolder(MakeBenchFolder("brq-load-game"))
    {
        if (fFolder.empty())
            return;
        const std::string document = MakeLargeGame();
        fSize = document.size();
        fPath = Write("game.xml", document);
        if (utf16)
            fUTF16Path = Write("game-utf16.xml", InUTF16(document));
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
    const std::filesystem::path& GetUTF16Path() const { return fUTF16Path; }
    size_t GetSize() const { return fSize; }

private:
    // The path of the file written; empty when it could not be written.
    std::filesystem::path Write(const char* name, const std::string& bytes) const
    {
        const std::filesystem::path path = fFolder / name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (bytes.empty() || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush())
            return std::filesystem::path();
        return path;
    }

    std::filesystem::path fFolder;
    std::filesystem::path fPath;
    std::filesystem::path fUTF16Path;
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

using TWork = std::function<bool(const std::filesystem::path&)>;

// One side of a ratio: the work and the document it reads.
struct TSide
{
    TWork work;
    std::filesystem::path document;
};

// The times of two sides (0 and 1) run in turns.
struct TTurns
{
    double ms[2] = {0, 0};
    double cpuMs[2] = {0, 0};
    int rounds = 0;
    bool ok = true;
};

// Both sides run once untimed first, so that neither pays for first use; then in each round both
// run, taking turns at going first (the first side in even rounds).
TTurns TakeTurns(benchmark::State& state, const TSide& first, const TSide& second)
{
    TTurns turns;
    double untimedCpuMs = 0;
    TimeOnce(first.work, first.document, turns.ok, untimedCpuMs);
    TimeOnce(second.work, second.document, turns.ok, untimedCpuMs);
    const TSide* const sides[2] = {&first, &second};
    for (auto _ : state)
    {
        for (int step = 0; step < 2; ++step)
        {
            const int side = (turns.rounds + step) % 2;
            turns.ms[side] += TimeOnce(sides[side]->work, sides[side]->document, turns.ok, turns.cpuMs[side]);
        }
        ++turns.rounds;
    }
    return turns;
}

// The mean time of each side in wall and processor time, named "<name>_ms" and "<name>_cpu_ms",
// and the numerator side's over the other's, "<ratio>_ratio" and "<ratio>_cpu_ratio".
void AddTurnFigures(const TTurns& turns, int numerator, const std::string& numeratorName,
                    const std::string& denominatorName, const std::string& ratio)
{
    const int denominator = 1 - numerator;
    TBenchFigures& figures = TBenchFigures::Get();
    figures.Add(numeratorName + "_ms", turns.ms[numerator] / turns.rounds);
    figures.Add(denominatorName + "_ms", turns.ms[denominator] / turns.rounds);
    figures.Add(ratio + "_ratio", turns.ms[numerator] / turns.ms[denominator]);
    figures.Add(numeratorName + "_cpu_ms", turns.cpuMs[numerator] / turns.rounds);
    figures.Add(denominatorName + "_cpu_ms", turns.cpuMs[denominator] / turns.rounds);
    if (turns.cpuMs[denominator] > 0)
        figures.Add(ratio + "_cpu_ratio", turns.cpuMs[numerator] / turns.cpuMs[denominator]);
}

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
    const TTurns turns = TakeTurns(state, {StreamFloor, document}, {LoadGameOnce, document});
    const double loadPeak = PeakMemoryOf([&] { return LoadGameOnce(document); });
    const double floorPeak = PeakMemoryOf([&] { return StreamFloor(document); });
    wxSetWorkingDirectory(startFolder);
    if (!turns.ok)
    {
        state.SkipWithError("the generated game did not load");
        return;
    }
    const auto size = static_cast<double>(file.GetSize());
    TBenchFigures& figures = TBenchFigures::Get();
    figures.Add("load_game_document_bytes", size);
    AddTurnFigures(turns, 1, "load_game", "stream_floor", "load_game_to_stream_floor");
    if (loadPeak >= 0 && floorPeak >= 0)
    {
        figures.Add("load_peak_memory_bytes", loadPeak);
        figures.Add("stream_floor_peak_memory_bytes", floorPeak);
        figures.Add("load_peak_memory_to_document_ratio", loadPeak / size);
    }
}
BENCHMARK(LoadGame)->Unit(benchmark::kMillisecond)->Iterations(kRounds);

// The same game loaded from its UTF-16 and its UTF-8 document, in turns as above.
void LoadGameUTF16(benchmark::State& state)
{
    const wxString startFolder = wxGetCwd();
    const TGameDocumentFile file(true);
    const std::filesystem::path& utf8 = file.GetPath();
    const std::filesystem::path& utf16 = file.GetUTF16Path();
    if (utf8.empty() || utf16.empty())
    {
        state.SkipWithError("the generated documents could not be written");
        return;
    }
    TBrelloquin::DisableIncomingLinks(true);
    const TTurns turns = TakeTurns(state, {LoadGameOnce, utf16}, {LoadGameOnce, utf8});
    wxSetWorkingDirectory(startFolder);
    if (!turns.ok)
    {
        state.SkipWithError("the generated game did not load");
        return;
    }
    TBenchFigures::Get().Add("load_game_utf16_document_bytes", static_cast<double>(std::filesystem::file_size(utf16)));
    AddTurnFigures(turns, 0, "load_game_utf16", "load_game_utf8", "load_game_utf16_to_utf8");
}
BENCHMARK(LoadGameUTF16)->Unit(benchmark::kMillisecond)->Iterations(kRounds);

} // namespace
