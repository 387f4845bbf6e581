// How lookups by name fare between deletions. A game of N named objects (a hundred to a scene)
// whose name index is in use loses 2R of them and looks R names up: interleaved, in R rounds of
// "delete two objects, look one name up", and batched, every deletion first and then the same
// lookups with no deletion between them. Both sides do the same work through the game's own
// operations, each on a game of its own made before it is timed, alternating in rounds; the
// interleaved side may take at most 1.5 times as long as the batched one. Two sizes: 20,000 objects
// and 2,000 rounds, 100,000 objects and 500 rounds.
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
// Rounds, each timing both sides once.
constexpr int kRounds = 4;

wxString ObjectName(int index)
{
    return wxString::Format("object %d", index);
}

// A game with count named objects whose name index has been built by a first lookup.
struct TNamedGame
{
    explicit TNamedGame(int count)
    {
        TBrelloquinObject gameObject;
        game.GetGameObject(gameObject);
        TBrelloquinObject scene;
        for (int i = 0; i < count; ++i) {
            if (i % kObjectsPerScene == 0)
                scene = game.CreateNamedObject(eScenes, gameObject, XN_GameSceneLinks, wxString::Format("scene %d", i));
            objects.push_back(game.CreateNamedObject(eObjects, scene, XN_SceneObjects, ObjectName(i)));
        }
        TBrelloquinObject found;
        game.FindObjectByName(ObjectName(0), eObjects, found);
    }

    TBrelloquinGame game;
    std::vector<TBrelloquinObject> objects;
};

// The work of both sides: the objects deleted (every stride-th one, two a round) and the names
// looked up (one a round, of objects that stay).
struct TWork
{
    int count, rounds, stride;

    int Deleted(int round, int which) const { return (2 * round + which) * stride; }
    int LookedUp(int round) const { return 2 * round * stride + 1; }
};

// Deletes the round's two objects; false when a deletion fails.
bool DeleteTwo(TNamedGame& named, const TWork& work, int round)
{
    return named.game.DeleteObject(named.objects[static_cast<size_t>(work.Deleted(round, 0))]) &&
           named.game.DeleteObject(named.objects[static_cast<size_t>(work.Deleted(round, 1))]);
}

// Looks the round's name up; false when it is not found.
bool LookUp(TNamedGame& named, const TWork& work, int round)
{
    TBrelloquinObject found;
    return named.game.FindObjectByName(ObjectName(work.LookedUp(round)), eObjects, found);
}

// One side on a new game; milliseconds, or -1 when an operation failed.
double RunSide(const TWork& work, bool interleaved)
{
    TNamedGame named(work.count);
    bool ok = true;
    const auto start = std::chrono::steady_clock::now();
    if (interleaved) {
        for (int round = 0; round < work.rounds; ++round)
            ok = DeleteTwo(named, work, round) && LookUp(named, work, round) && ok;
    } else {
        for (int round = 0; round < work.rounds; ++round)
            ok = DeleteTwo(named, work, round) && ok;
        for (int round = 0; round < work.rounds; ++round)
            ok = LookUp(named, work, round) && ok;
    }
    const double milliseconds = MillisecondsSince(start);
    return ok ? milliseconds : -1;
}

void Measure(benchmark::State& state, const TWork& work, const std::string& ratioName)
{
    TAlternatingRounds rounds;
    bool failed = false;
    auto side = [&](bool interleaved) {
        const double milliseconds = RunSide(work, interleaved);
        failed = failed || milliseconds < 0;
        return milliseconds;
    };
    for (auto _ : state) {
        rounds.Run([&] { return side(true); }, [&] { return side(false); });
        if (failed) {
            state.SkipWithError("a deletion or a lookup failed");
            return;
        }
    }
    state.counters["interleaved_ms"] = rounds.GetFirstMeanMs();
    state.counters["batched_ms"] = rounds.GetSecondMeanMs();
    TBenchFigures::Get().Add(ratioName, rounds.GetRatio());
}

} // namespace

static void NameLookups20kObjects2kRounds(benchmark::State& state)
{
    Measure(state, TWork{20000, 2000, 5}, "name_lookup_interleaved_to_batched_ratio_20k_objects");
}
BENCHMARK(NameLookups20kObjects2kRounds)->Iterations(kRounds)->Unit(benchmark::kMillisecond)->UseRealTime();

static void NameLookups100kObjects500Rounds(benchmark::State& state)
{
    Measure(state, TWork{100000, 500, 100}, "name_lookup_interleaved_to_batched_ratio_100k_objects");
}
BENCHMARK(NameLookups100kObjects500Rounds)->Iterations(kRounds)->Unit(benchmark::kMillisecond)->UseRealTime();
