// How long the player takes to load, or refuse, game documents built to make a loader quadratic:
// one element with 100,000 attributes, one link list with 100,000 copies of an owning link, and
// 200,000 objects stored in descending id order. Each must finish in well under a second. The same
// objects in ascending order are timed alike beside them: a linear load gives a ratio near 1.
#include "TBenchFigures.h"

#include "data/files/TXMLReader.h"
#include "data/game/TBrelloquinGame.h"
#include "data/game/kinds/core/GameTables.h"

#include <benchmark/benchmark.h>
#include <wx/log.h>

#include <string>

namespace {

constexpr int kAttributes = 100000;
constexpr int kOwningLinks = 100000;
constexpr int kObjects = 200000;

std::string GameDocument(const std::string& gameAttributes, const std::string& tables)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><BrelloquinAdventure version=\"" +
           std::to_string(TBrelloquinGame::kCurrentVersion) + "\"><Game name=\"g\" id=\"0\" order=\"0\"" +
           gameAttributes + "/>" + tables + "</BrelloquinAdventure>";
}

std::string ObjectsTable(const std::string& objects, int newId)
{
    return "<Objects newId=\"" + std::to_string(newId) + "\" tableId=\"" + std::to_string(eObjects) + "\">" +
           objects + "</Objects>";
}

std::string ManyAttributes()
{
    std::string attributes;
    for (int i = 0; i < kAttributes; ++i)
        attributes += " a" + std::to_string(i) + "=\"1\"";
    return GameDocument(attributes, "");
}

std::string RepeatedOwningLinks()
{
    std::string links;
    const std::string link = "<Link parentLink=\"T\" id=\"0\" tableId=\"" + std::to_string(eObjects) + "\"/>";
    for (int i = 0; i < kOwningLinks; ++i)
        links += link;
    return GameDocument("", ObjectsTable("<Object name=\"child\" id=\"0\" order=\"0\"/>"
                                         "<Object name=\"holder\" id=\"1\" order=\"1\"><ObjectTexts>" +
                                             links + "</ObjectTexts></Object>",
                                         2));
}

std::string Objects(bool descending)
{
    std::string objects;
    for (int i = 0; i < kObjects; ++i)
    {
        const int id = descending ? kObjects - 1 - i : i;
        objects += "<Object id=\"" + std::to_string(id) + "\" order=\"" + std::to_string(id) + "\"/>";
    }
    return GameDocument("", ObjectsTable(objects, kObjects));
}

// One load from the bytes until the reader and the game are released. Refused documents count as
// done: refusing is what the attribute case must do quickly.
void LoadOnce(const std::string& document)
{
    TXMLReader reader;
    TBrelloquinGame game;
    if (reader.LoadFromBytes(document.data(), document.size()))
        game.LoadFromReader(reader, false, nullptr, nullptr);
}

void Measure(benchmark::State& state, const std::string& document)
{
    // The hostile documents log their repairs and refusals; the figures are what matters here.
    wxLogNull quiet;
    LoadOnce(document);
    for (auto _ : state)
        LoadOnce(document);
    state.counters["document_bytes"] = static_cast<double>(document.size());
}

} // namespace

static void ManyAttributesRefused(benchmark::State& state)
{
    Measure(state, ManyAttributes());
}
BENCHMARK(ManyAttributesRefused)->Unit(benchmark::kMillisecond)->Iterations(3);

static void RepeatedOwningLinksRepaired(benchmark::State& state)
{
    Measure(state, RepeatedOwningLinks());
}
BENCHMARK(RepeatedOwningLinksRepaired)->Unit(benchmark::kMillisecond)->Iterations(3);

static void DescendingIdsLoaded(benchmark::State& state)
{
    Measure(state, Objects(true));
}
BENCHMARK(DescendingIdsLoaded)->Unit(benchmark::kMillisecond)->Iterations(3);

static void AscendingIdsLoaded(benchmark::State& state)
{
    Measure(state, Objects(false));
}
BENCHMARK(AscendingIdsLoaded)->Unit(benchmark::kMillisecond)->Iterations(3);

[[maybe_unused]] static const bool kOrderRatio = (TBenchFigures::Get().AddTimeRatio(
    "descending_to_ascending_ids_ratio", "DescendingIdsLoaded", "AscendingIdsLoaded"), true);
