// How long loading a large game (over 30 MB of document) takes on the player's path, from the
// file's name until everything is released (the preliminary and the full read with their checks,
// link setup and upgrade checks), against libxml2's streaming reader reading every element and
// attribute value of the same file (xmllint --stream): the floor of any reader. Both sides read
// the file on disk, written once into a folder of the run's own, and take turns in rounds of one
// run, each timed alike; the goal is at most 3 times the floor. Also the peak memory of one load,
// the document's own bytes included, against the document size; the goal is at most 4 times.
// And the load of the same game written in UTF-16 against its load in UTF-8, in turns alike: the
// goal is at most 1.7 times the processor time, what decoding the wider text costs libxml2 and no
// more than a small part of it besides. And the forms ordinary tools write against their kin, the
// same bytes whose declaration names the encoding otherwise: UTF-16 still naming UTF-8 (a text
// editor's "Unicode") against UTF-16 named so, and Latin-1 named L1 against Latin-1 named
// ISO-8859-1; the goal is at most 1.1 times the processor time.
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
#include <initializer_list>
#include <string>
#include <system_error>
#include <vector>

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

// The document as written, its declaration naming UTF-8.
std::string InUTF8(const std::string& document)
{
    return document;
}

// The document's text, its declaration naming the encoding given; empty when it names none.
wxString Renamed(std::string document, const char* name)
{
    const std::string declared = "encoding=\"UTF-8\"";
    const size_t at = document.find(declared);
    if (at == std::string::npos || at > document.find("?>"))
        return wxString();
    document.replace(at, declared.size(), std::string("encoding=\"") + name + "\"");
    return wxString::FromUTF8(document.data(), document.size());
}

// The document in UTF-16 (little-endian, behind a byte order mark), its declaration naming the
// encoding given; empty when it cannot be converted.
std::string InUTF16Named(const std::string& document, const char* name)
{
    const wxString text = Renamed(document, name);
    const wxCharBuffer utf16 = wxMBConvUTF16LE().cWC2MB(text.wc_str());
    if (text.empty() || utf16.length() == 0)
        return std::string();
    return std::string("\xFF\xFE") + std::string(utf16.data(), utf16.length());
}

std::string InUTF16(const std::string& document)
{
    return InUTF16Named(document, "UTF-16");
}

// What a text editor writes when it saves the document as "Unicode": its declaration as it was.
std::string AsUnicode(const std::string& document)
{
    return InUTF16Named(document, "UTF-8");
}

// The document in Latin-1, its declaration naming it by the name given; empty when it cannot be
// converted.
std::string InLatin1Named(const std::string& document, const char* name)
{
    const wxString text = Renamed(document, name);
    const wxCharBuffer latin1 = text.mb_str(wxConvISO8859_1);
    if (text.empty() || latin1.length() == 0)
        return std::string();
    return std::string(latin1.data(), latin1.length());
}

std::string InLatin1(const std::string& document)
{
    return InLatin1Named(document, "ISO-8859-1");
}

// Latin-1 by one of its other names, which libxml2 hands to iconv when it goes by the declaration.
std::string InLatin1NamedL1(const std::string& document)
{
    return InLatin1Named(document, "L1");
}

// A form of the game's document: the name of its figures, and how it is made from the document
// as written.
struct TDocumentForm
{
    const char* name;
    std::string (*make)(const std::string& document);
};

// The same form may have two names, where it is compared twice: a program's figures each have
// a name of their own.
constexpr TDocumentForm kUTF8 = {"utf8", InUTF8};
constexpr TDocumentForm kUTF16 = {"utf16", InUTF16};
constexpr TDocumentForm kUTF16NamedUTF16 = {"utf16_named_utf16", InUTF16};
constexpr TDocumentForm kUnicode = {"utf16_named_utf8", AsUnicode};
constexpr TDocumentForm kLatin1 = {"latin1", InLatin1};
constexpr TDocumentForm kLatin1NamedL1 = {"latin1_named_l1", InLatin1NamedL1};

// The generated document written into a folder of the run's own, in UTF-8 and in the forms asked
// for beside it; the folder is removed with everything in it when the run ends.
class TGameDocumentFile
{
public:
    explicit TGameDocumentFile(std::initializer_list<TDocumentForm> forms = {})
        : fFolder(MakeBenchFolder("brq-load-game"))
        , fFormPaths(forms.size())
    {
        if (fFolder.empty())
            return;
        const std::string document = MakeLargeGame();
        fSize = document.size();
        fPath = Write("game.xml", document);
        size_t i = 0;
        for (const TDocumentForm& form : forms)
            fFormPaths[i++] = Write((std::string("game-") + form.name + ".xml").c_str(), form.make(document));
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
    // The file of the form at index i of those asked for; empty when it could not be written.
    const std::filesystem::path& GetFormPath(size_t i) const { return fFormPaths[i]; }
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
    std::vector<std::filesystem::path> fFormPaths;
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

// The same game loaded from its document in one form and in its kin, in turns as above: figures
// "load_game_<form>..." and their ratio "load_game_<form>_to_<kin>...".
void LoadGameForms(benchmark::State& state, const TDocumentForm& form, const TDocumentForm& kin)
{
    const wxString startFolder = wxGetCwd();
    const TGameDocumentFile file({form, kin});
    const std::filesystem::path& formPath = file.GetFormPath(0);
    const std::filesystem::path& kinPath = file.GetFormPath(1);
    if (formPath.empty() || kinPath.empty())
    {
        state.SkipWithError("the generated documents could not be written");
        return;
    }
    TBrelloquin::DisableIncomingLinks(true);
    const TTurns turns = TakeTurns(state, {LoadGameOnce, formPath}, {LoadGameOnce, kinPath});
    wxSetWorkingDirectory(startFolder);
    if (!turns.ok)
    {
        state.SkipWithError("the generated game did not load");
        return;
    }
    const std::string name = std::string("load_game_") + form.name;
    TBenchFigures::Get().Add(name + "_document_bytes", static_cast<double>(std::filesystem::file_size(formPath)));
    AddTurnFigures(turns, 0, name, std::string("load_game_") + kin.name, name + "_to_" + kin.name);
}

void LoadGameUTF16(benchmark::State& state)
{
    LoadGameForms(state, kUTF16, kUTF8);
}
BENCHMARK(LoadGameUTF16)->Unit(benchmark::kMillisecond)->Iterations(kRounds);

void LoadGameUnicode(benchmark::State& state)
{
    LoadGameForms(state, kUnicode, kUTF16NamedUTF16);
}
BENCHMARK(LoadGameUnicode)->Unit(benchmark::kMillisecond)->Iterations(kRounds);

void LoadGameLatin1NamedL1(benchmark::State& state)
{
    LoadGameForms(state, kLatin1NamedL1, kLatin1);
}
BENCHMARK(LoadGameLatin1NamedL1)->Unit(benchmark::kMillisecond)->Iterations(kRounds);

} // namespace
