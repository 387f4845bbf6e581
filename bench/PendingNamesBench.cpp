// How removals and renames of objects made after the name index was built grow with their number.
// A game whose name index a first lookup has built gets N new objects (a hundred to a scene) before
// any other lookup, and then either removes them one by one or names them one by one (only the
// removals or the namings are timed). Each is timed at 50,000 and 200,000 objects, on a game
// of its own made before it is timed, the two counts alternating in rounds; the growth is the time
// per object at 200,000 over the time per object at 50,000 (1 when it stays flat).
// The removals go newest first, and again oldest first: every object's name text links to the
// game's language, whose list of handles grows with the objects, and each handle must leave it at
// a constant cost from wherever it stands.
// Figures are printed last.
#include "TAlternatingRounds.h"
#include "TBenchFigures.h"

#include "data/files/GameXMLNames.h"
#include "data/game/TBrelloquinGame.h"
#include "data/game/kinds/core/GameTables.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kObjectsPerScene = 100;
constexpr int kSmallCount = 50000;
constexpr int kLargeCount = 200000;
// Rounds, each timing both counts once.
constexpr int kRounds = 4;

wxString ObjectName(int index)
{
    return wxString::Format("object %d", index);
}

// A game whose name index has been built by a lookup, and which makes objects in scenes of a hundred.
struct TIndexedGame
{
    TIndexedGame()
    {
        game.GetGameObject(gameObject);
        TBrelloquinObject found;
        game.FindObjectByName(ObjectName(0), eObjects, found);
    }

    // Makes the next object, named when name is not empty.
    TBrelloquinObject Create(int index, const wxString& name)
    {
        if (index % kObjectsPerScene == 0)
            scene = game.CreateNamedObject(eScenes, gameObject, XN_GameSceneLinks, wxString::Format("scene %d", index));
        TBrelloquinObject object;
        game.CreateObject(object, eObjects, scene, XN_SceneObjects);
        if (!name.empty())
            object.SetName(name);
        return object;
    }

    TBrelloquinGame game;
    TBrelloquinObject gameObject, scene;
};

// Makes count objects, then times their removal one by one, newest or oldest first; milliseconds,
// or -1 when one fails.
double RemoveSide(int count, bool newestFirst)
{
    TIndexedGame indexed;
    std::vector<TBrelloquinObject> objects;
    objects.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        objects.push_back(indexed.Create(i, wxString()));
    bool ok = true;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
        ok = indexed.game.DeleteObject(objects[static_cast<size_t>(newestFirst ? count - 1 - i : i)]) && ok;
    const double milliseconds = MillisecondsSince(start);
    return ok && indexed.game.GetObjectCount(eObjects) == 0 ? milliseconds : -1;
}

// Makes count objects, then times naming them one by one; milliseconds, or -1 when one fails.
double NameSide(int count)
{
    TIndexedGame indexed;
    std::vector<TBrelloquinObject> objects;
    std::vector<wxString> names;
    objects.reserve(static_cast<size_t>(count));
    names.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        objects.push_back(indexed.Create(i, wxString()));
        names.push_back(ObjectName(i));
    }
    bool ok = true;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
        ok = objects[static_cast<size_t>(i)].SetName(names[static_cast<size_t>(i)]) && ok;
    const double milliseconds = MillisecondsSince(start);
    TBrelloquinObject found;
    ok = ok && indexed.game.FindObjectByName(names.back(), eObjects, found) && found == objects.back();
    return ok ? milliseconds : -1;
}

void Measure(benchmark::State& state, double (*side)(int), const std::string& figure)
{
    TAlternatingRounds rounds;
    bool failed = false;
    auto run = [&](int count) {
        const double milliseconds = side(count);
        failed = failed || milliseconds < 0;
        return milliseconds;
    };
    // The process's first game of the large count pays for mapping its memory: one run before
    // the rounds, so that no round of either count does.
    run(kLargeCount);
    for (auto _ : state) {
        rounds.Run([&] { return run(kLargeCount); }, [&] { return run(kSmallCount); });
        if (failed) {
            state.SkipWithError("an object could not be made, named or removed");
            return;
        }
    }
    const double smallNs = rounds.GetSecondMeanMs() * 1e6 / kSmallCount;
    const double largeNs = rounds.GetFirstMeanMs() * 1e6 / kLargeCount;
    state.counters["ns_per_object_50k"] = smallNs;
    state.counters["ns_per_object_200k"] = largeNs;
    TBenchFigures::Get().Add(figure + "_50k_ns_per_object", smallNs);
    TBenchFigures::Get().Add(figure + "_200k_ns_per_object", largeNs);
    TBenchFigures::Get().Add(figure + "_growth", smallNs > 0 ? largeNs / smallNs : 0);
    const double bestSmallNs = rounds.GetSecondBestMs() * 1e6 / kSmallCount;
    const double bestLargeNs = rounds.GetFirstBestMs() * 1e6 / kLargeCount;
    TBenchFigures::Get().Add(figure + "_best_growth", bestSmallNs > 0 ? bestLargeNs / bestSmallNs : 0);
}

} // namespace

static void RemovePendingObjects(benchmark::State& state)
{
    Measure(state, [](int count) { return RemoveSide(count, true); }, "remove_pending");
}
BENCHMARK(RemovePendingObjects)->Iterations(kRounds)->Unit(benchmark::kMillisecond)->UseRealTime();

static void RemovePendingObjectsOldestFirst(benchmark::State& state)
{
    Measure(state, [](int count) { return RemoveSide(count, false); }, "remove_pending_oldest_first");
}
BENCHMARK(RemovePendingObjectsOldestFirst)->Iterations(kRounds)->Unit(benchmark::kMillisecond)->UseRealTime();

static void NamePendingObjects(benchmark::State& state)
{
    Measure(state, NameSide, "name_pending");
}
BENCHMARK(NamePendingObjects)->Iterations(kRounds)->Unit(benchmark::kMillisecond)->UseRealTime();
