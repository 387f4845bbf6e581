// How long loading a large game takes (parse, read, link setup, upgrade checks) against
// libxml2's parse of the same bytes alone; the goal is at most twice the bare parse.
#include "data/GameTables.h"
#include "data/GameXMLNames.h"
#include "data/TBrelloquinGame.h"
#include "data/TXMLReader.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <sys/resource.h>

#include <chrono>
#include <string>

namespace {

constexpr int kScenes = 1000;
constexpr int kObjectsPerScene = 8;
constexpr int kActionsPerObject = 2;
constexpr int kPartsPerAction = 3;

TBrelloquinObject Create(TBrelloquinGame& game, int tableId, const TBrelloquinObject& parent, int fieldId,
                         const wxString& name)
{
    TBrelloquinObject object;
    game.CreateObject(object, tableId, parent, fieldId);
    object.SetName(name);
    return object;
}

// A game of thousands of scenes with their objects, actions, action parts and texts.
std::string MakeLargeGame()
{
    TBrelloquinGame game;
    TBrelloquinObject gameObject;
    game.GetGameObject(gameObject);
    TBrelloquinObject hero = Create(game, eCharacters, gameObject, XN_GameCharacterLinks, "hero");
    gameObject.SetLink(XN_GameFirstCharacter, hero, false);
    for (int s = 0; s < kScenes; ++s) {
        TBrelloquinObject scene = Create(game, eScenes, gameObject, XN_GameSceneLinks, wxString::Format("scene %d", s));
        for (int o = 0; o < kObjectsPerScene; ++o) {
            TBrelloquinObject object =
                Create(game, eObjects, scene, XN_SceneObjects, wxString::Format("object %d/%d", s, o));
            object.SetPoint(XN_ObjectPosition, wxPoint(o * 10, s % 480), false);
            for (int a = 0; a < kActionsPerObject; ++a) {
                TBrelloquinObject action = Create(game, eActions, object, XN_ObjectActions, "look");
                for (int p = 0; p < kPartsPerAction; ++p) {
                    TBrelloquinObject part = Create(game, eActionParts, action, XN_ActionActionParts, "");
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

long PeakMemoryKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double Milliseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

} // namespace

static void LoadGame(benchmark::State& state)
{
    const std::string document = MakeLargeGame();
    double parse = 0, load = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        xmlDocPtr parsed = xmlReadMemory(document.data(), static_cast<int>(document.size()), nullptr, nullptr,
                                         XML_PARSE_NOBLANKS);
        xmlFreeDoc(parsed);
        const auto parsedAt = std::chrono::steady_clock::now();
        TBrelloquinGame game;
        TXMLReader reader;
        const bool ok =
            reader.LoadFromBytes(document.data(), document.size()) && game.LoadFromReader(reader, false, nullptr, nullptr);
        const auto loadedAt = std::chrono::steady_clock::now();
        if (!ok)
            state.SkipWithError("the generated game did not load");
        parse += Milliseconds(parsedAt - start);
        load += Milliseconds(loadedAt - parsedAt);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["document_mb"] = static_cast<double>(document.size()) / (1024.0 * 1024.0);
    state.counters["parse_ms"] = parse / runs;
    state.counters["load_ms"] = load / runs;
    state.counters["ratio"] = parse > 0 ? load / parse : 0;
    state.counters["peak_memory_kb"] = static_cast<double>(PeakMemoryKiB());
}
BENCHMARK(LoadGame)->Iterations(3);
