// How fast a game document is written as it grows: a game of about 30 MB of document and one ten
// times as large (objects with large polygons), each written whole by the XML writer into memory,
// the step that savegames, `brq-tool convert` and the export share. Both sizes are timed alike in
// the same run, in alternating rounds; the larger must be written at no less than 1/1.3 of the
// smaller one's speed.
// Figures are printed last.
#include "TAlternatingRounds.h"
#include "TBenchFigures.h"

#include "data/files/GameXMLNames.h"
#include "data/files/TXMLWriter.h"
#include "data/game/TBrelloquinGame.h"
#include "data/game/kinds/core/GameTables.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

// Each object's polygon: about 100 KB of document.
constexpr int kPointsPerObject = 3500;
constexpr int kObjectsPer30MB = 300;
// Rounds, each writing both documents once.
constexpr int kRounds = 4;

// A game whose document is about megabytes MB: scenes of objects with large polygons.
std::unique_ptr<TBrelloquinGame> MakeGame(int megabytes)
{
    auto game = std::make_unique<TBrelloquinGame>();
    TBrelloquinObject gameObject;
    game->GetGameObject(gameObject);
    const int objects = kObjectsPer30MB * megabytes / 30;
    TBrelloquinObject scene;
    for (int o = 0; o < objects; ++o) {
        if (o % 100 == 0)
            scene = game->CreateNamedObject(eScenes, gameObject, XN_GameSceneLinks, wxString::Format("scene %d", o));
        TBrelloquinObject object =
            game->CreateNamedObject(eObjects, scene, XN_SceneObjects, wxString::Format("object %d", o));
        TPointList polygon;
        polygon.reserve(kPointsPerObject);
        for (int p = 0; p < kPointsPerObject; ++p)
            polygon.emplace_back((p * 7 + o) % 1280, (p * 13 + o) % 960);
        object.SetPoints(XN_ObjectPolygon, polygon, false);
    }
    return game;
}

// Writes the game's document once into memory; its length in bytes, or -1 when it failed.
double WriteOnce(TBrelloquinGame& game, double& milliseconds)
{
    const auto start = std::chrono::steady_clock::now();
    TXMLWriter writer;
    writer.SetSaveGame(false);
    const bool written = writer.Begin(wxFileName()) && game.Write(TBrelloquin::kGameDocument, writer, nullptr);
    writer.Finish(false);
    milliseconds = MillisecondsSince(start);
    return written ? static_cast<double>(writer.GetBuffer().GetLength()) : -1;
}

// Each round writes both documents, in alternating order, so that a change of the machine's speed
// during the run falls on both sizes alike.
void DocumentWrite(benchmark::State& state)
{
    const std::unique_ptr<TBrelloquinGame> small = MakeGame(30);
    const std::unique_ptr<TBrelloquinGame> large = MakeGame(300);
    TAlternatingRounds rounds;
    double smallBytes = 0, largeBytes = 0;
    bool failed = false;
    auto side = [&failed](TBrelloquinGame& game, double& bytes) {
        double milliseconds = 0;
        const double length = WriteOnce(game, milliseconds);
        failed = failed || length < 0;
        bytes = length;
        return milliseconds;
    };
    for (auto _ : state) {
        rounds.Run([&] { return side(*small, smallBytes); }, [&] { return side(*large, largeBytes); });
        if (failed) {
            state.SkipWithError("the document could not be written");
            return;
        }
    }
    const double smallSpeed = smallBytes / 1e6 / (rounds.GetFirstMeanMs() / 1000.0);
    const double largeSpeed = largeBytes / 1e6 / (rounds.GetSecondMeanMs() / 1000.0);
    TBenchFigures& figures = TBenchFigures::Get();
    figures.Add("document_write_bytes_30mb", smallBytes);
    figures.Add("document_write_mb_per_s_30mb", smallSpeed);
    figures.Add("document_write_bytes_300mb", largeBytes);
    figures.Add("document_write_mb_per_s_300mb", largeSpeed);
    figures.Add("document_write_speed_ratio_30mb_to_300mb", smallSpeed / largeSpeed);
}
BENCHMARK(DocumentWrite)->Iterations(kRounds)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
