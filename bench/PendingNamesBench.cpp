// How removals and renames of objects made after the name index was built grow with their number.
// A game whose name index a first lookup has built gets N new objects (a hundred to a scene) before
// any other lookup, and then either removes them one by one or names them one by one (only the
// removals or the namings are timed). Each is timed at 50,000 and 200,000 objects, on a game
// of its own made before it is timed, the two counts alternating in rounds; the growth is the time
// per object at 200,000 over the time per object at 50,000 (1 when it stays flat).
// The removals go newest first, and again oldest first: every object's name text links to the
// game's language, whose list of handles grows with the objects, and each handle must leave it at
// a constant cost from wherever it stands.
// A third order renames them to names that a hundred objects share, looking each name up after
// its rename, and then removes them oldest first, looking the name up after each removal (the
// renames, lookups and removals are timed): a lookup after a rename must not cost the whole index.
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

// A name that the objects of one scene share.
wxString SharedName(int index)
{
    return wxString::Format("shared %d", index / kObjectsPerScene);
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

    // Makes count objects without a name, and the name that nameOf gives each.
    void CreateUnnamed(int count, wxString (*nameOf)(int), std::vector<TBrelloquinObject>& objects,
                       std::vector<wxString>& names)
    {
        objects.reserve(static_cast<size_t>(count));
        names.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            objects.push_back(Create(i, wxString()));
            names.push_back(nameOf(i));
        }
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
    indexed.CreateUnnamed(count, ObjectName, objects, names);
    bool ok = true;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
        ok = objects[static_cast<size_t>(i)].SetName(names[static_cast<size_t>(i)]) && ok;
    const double milliseconds = MillisecondsSince(start);
    TBrelloquinObject found;
    ok = ok && indexed.game.FindObjectByName(names.back(), eObjects, found) && found == objects.back();
    return ok ? milliseconds : -1;
}

// Makes count objects, then times renaming them to names shared by kObjectsPerScene objects, each
// rename followed by a lookup of the name, and their removal oldest first, each followed by a
// lookup of the removed object's name; milliseconds, or -1 when an answer is wrong.
double RenameLookUpRemoveSide(int count)
{
    TIndexedGame indexed;
    std::vector<TBrelloquinObject> objects;
    std::vector<wxString> names;
    indexed.CreateUnnamed(count, SharedName, objects, names);
    // The lowest id of a name answers: the first of its group while the group is renamed, the
    // next one of the group while it is removed.
    auto first = [](int i) { return static_cast<size_t>(i - i % kObjectsPerScene); };
    bool ok = true;
    TBrelloquinObject found;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        const size_t at = static_cast<size_t>(i);
        ok = objects[at].SetName(names[at]) && ok;
        ok = indexed.game.FindObjectByName(names[at], eObjects, found) && found == objects[first(i)] && ok;
    }
    for (int i = 0; i < count; ++i) {
        const size_t at = static_cast<size_t>(i);
        ok = indexed.game.DeleteObject(objects[at]) && ok;
        const bool last = (i + 1) % kObjectsPerScene == 0 || i + 1 == count;
        const bool answered = indexed.game.FindObjectByName(names[at], eObjects, found);
        ok = (last ? !answered : answered && found == objects[at + 1]) && ok;
    }
    const double milliseconds = MillisecondsSince(start);
    return ok && indexed.game.GetObjectCount(eObjects) == 0 ? milliseconds : -1;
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
            state.SkipWithError("an object could not be made, named or removed, or a lookup answered wrong");
            return;
        }
    }
    AddGrowthFigures(state, figure, rounds, kLargeCount, "200k", kSmallCount, "50k");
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

static void RenameLookUpAndRemovePendingObjects(benchmark::State& state)
{
    Measure(state, RenameLookUpRemoveSide, "rename_lookup_remove_pending");
}
BENCHMARK(RenameLookUpAndRemovePendingObjects)->Iterations(kRounds)->Unit(benchmark::kMillisecond)->UseRealTime();
