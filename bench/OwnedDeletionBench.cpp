// How deleting the objects of one owner grows with the number of objects it holds. One scene of a
// game whose name index a lookup has built owns N objects; they are deleted one by one (oldest
// first, newest first, oldest first each with a name of its own, oldest first all with one shared
// name), or the scene is deleted and takes them all with it. Only the deletions are timed, at
// 10,000 and 40,000 objects, each on a game of its own made before it is timed, the two counts
// alternating in rounds; the growth is the time per object at 40,000 over the time per object at
// 10,000 (1 when a deletion costs the same whatever its owner holds). The sides are timed in the
// process's processor time: a side lasts milliseconds, which a busy machine's scheduling would
// otherwise swamp. Figures are printed last.
#include "TAlternatingRounds.h"
#include "TBenchFigures.h"

#include "data/files/GameXMLNames.h"
#include "data/game/TBrelloquinGame.h"
#include "data/game/kinds/core/GameTables.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int kSmallCount = 10000;
constexpr int kLargeCount = 40000;
// Rounds, each timing both counts once.
constexpr int kRounds = 4;

enum class TOrder { OldestFirst, NewestFirst, OwnNames, SharedName, WithOwner };

// A game with one scene owning count objects, named as the order wants.
struct TOwnedObjects
{
    TOwnedObjects(int count, TOrder order)
    {
        game.GetGameObject(gameObject);
        TBrelloquinObject found;
        game.FindObjectByName("object 0", eObjects, found);
        scene = game.CreateNamedObject(eScenes, gameObject, XN_GameSceneLinks, "scene");
        objects.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            TBrelloquinObject object;
            game.CreateObject(object, eObjects, scene, XN_SceneObjects);
            if (order == TOrder::OwnNames)
                object.SetName(wxString::Format("object %d", i));
            else if (order == TOrder::SharedName)
                object.SetName("shared");
            objects.push_back(object);
        }
    }

    TBrelloquinGame game;
    TBrelloquinObject gameObject, scene;
    std::vector<TBrelloquinObject> objects;
};

// Makes count objects, then times their deletion in the order; milliseconds, or -1 when one fails.
double DeleteSide(int count, TOrder order)
{
    TOwnedObjects owned(count, order);
    bool ok = static_cast<int>(owned.objects.size()) == count && owned.game.GetObjectCount(eObjects) == count;
    const std::clock_t start = std::clock();
    if (order == TOrder::WithOwner) {
        ok = owned.game.DeleteObject(owned.scene) && ok;
    } else {
        for (int i = 0; i < count; ++i) {
            const int at = order == TOrder::NewestFirst ? count - 1 - i : i;
            ok = owned.game.DeleteObject(owned.objects[static_cast<size_t>(at)]) && ok;
        }
    }
    const double milliseconds = CpuMillisecondsSince(start);
    ok = ok && owned.game.GetObjectCount(eObjects) == 0 && owned.scene.IsEmpty() == (order == TOrder::WithOwner);
    return ok ? milliseconds : -1;
}

void Measure(benchmark::State& state, TOrder order, const std::string& figure)
{
    TAlternatingRounds rounds;
    bool failed = false;
    auto run = [&](int count) {
        const double milliseconds = DeleteSide(count, order);
        failed = failed || milliseconds < 0;
        return milliseconds;
    };
    for (auto _ : state) {
        rounds.Run([&] { return run(kLargeCount); }, [&] { return run(kSmallCount); });
        if (failed) {
            state.SkipWithError("an object could not be made or deleted");
            return;
        }
    }
    AddGrowthFigures(state, figure, rounds, kLargeCount, "40k", kSmallCount, "10k");
}

} // namespace

static void DeleteOwnedOldestFirst(benchmark::State& state)
{
    Measure(state, TOrder::OldestFirst, "delete_owned_oldest_first");
}
BENCHMARK(DeleteOwnedOldestFirst)->Iterations(kRounds)->Unit(benchmark::kMillisecond)->UseRealTime();

static void DeleteOwnedNewestFirst(benchmark::State& state)
{
    Measure(state, TOrder::NewestFirst, "delete_owned_newest_first");
}
BENCHMARK(DeleteOwnedNewestFirst)->Iterations(kRounds)->Unit(benchmark::kMillisecond)->UseRealTime();

static void DeleteOwnedWithOwnNames(benchmark::State& state)
{
    Measure(state, TOrder::OwnNames, "delete_owned_own_names");
}
BENCHMARK(DeleteOwnedWithOwnNames)->Iterations(kRounds)->Unit(benchmark::kMillisecond)->UseRealTime();

static void DeleteOwnedWithSharedName(benchmark::State& state)
{
    Measure(state, TOrder::SharedName, "delete_owned_shared_name");
}
BENCHMARK(DeleteOwnedWithSharedName)->Iterations(kRounds)->Unit(benchmark::kMillisecond)->UseRealTime();

static void DeleteOwnerWithOwned(benchmark::State& state)
{
    Measure(state, TOrder::WithOwner, "delete_owner_with_owned");
}
BENCHMARK(DeleteOwnerWithOwned)->Iterations(kRounds)->Unit(benchmark::kMillisecond)->UseRealTime();
