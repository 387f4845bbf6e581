// How fast a game document is written as it grows: a game of about 30 MB of document and one ten
// times as large (objects with large polygons), each written whole by the XML writer into memory,
// the step that savegames, `brq-tool convert` and the export share. Both sizes are timed alike in
// the same run; the larger must be written at no less than 1/1.3 of the smaller one's speed.
// Figures are printed last.
#include "TBenchFigures.h"

#include "data/files/GameXMLNames.h"
#include "data/files/TXMLWriter.h"
#include "data/game/TBrelloquinGame.h"
#include "data/game/kinds/core/GameTables.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

namespace {

// Each object's polygon: about 100 KB of document.
constexpr int kPointsPerObject = 3500;
constexpr int kObjectsPer30MB = 300;
constexpr int kIterations = 3;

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

// Megabytes per second by document size, as measured.
std::map<int, double>& Speeds()
{
    static std::map<int, double> speeds;
    return speeds;
}

void DocumentWrite(benchmark::State& state)
{
    const int megabytes = static_cast<int>(state.range(0));
    const std::unique_ptr<TBrelloquinGame> game = MakeGame(megabytes);
    double milliseconds = 0;
    double bytes = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TXMLWriter writer;
        writer.SetSaveGame(false);
        bool written = writer.Begin(wxFileName()) && game->Write(TBrelloquin::kGameDocument, writer, nullptr);
        writer.Finish(false);
        milliseconds += MillisecondsSince(start);
        bytes += writer.GetBuffer().GetLength();
        if (!written) {
            state.SkipWithError("the document could not be written");
            return;
        }
    }
    const std::string size = std::to_string(megabytes) + "mb";
    const double speed = bytes / 1e6 / (milliseconds / 1000.0);
    Speeds()[megabytes] = speed;
    TBenchFigures& figures = TBenchFigures::Get();
    figures.Add("document_write_bytes_" + size, bytes / static_cast<double>(state.iterations()));
    figures.Add("document_write_mb_per_s_" + size, speed);
    if (Speeds().count(30) && Speeds().count(300))
        figures.Add("document_write_speed_ratio_30mb_to_300mb", Speeds()[30] / Speeds()[300]);
}
BENCHMARK(DocumentWrite)->Arg(30)->Arg(300)->Iterations(kIterations)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
