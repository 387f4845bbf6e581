// Making and dropping a small game database, as every test, every fuzz input and every restore's
// scratch game does: a new game with a scene, a few objects with pictures, an action with parts,
// a character, a value and a cursor, then deleted. The same databases made in the block pool
// (the player's path) against the pool bypassed, every block from the general heap; the two sides
// take turns at going first in each round, timed alike. The regions the pool maps per database
// after the first show what a database costs the system. Figures are printed last; goal:
// small_database_pool_to_heap_ratio at most 1.2.
#include "TAlternatingRounds.h"
#include "TBenchFigures.h"

#include "data/files/GameXMLNames.h"
#include "data/game/TBrelloquinGame.h"
#include "data/game/kinds/core/GameTables.h"
#include "platform/TBlockPool.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace
{
constexpr int kDatabasesPerSide = 100;
constexpr int kRounds = 30;

TSprite PictureSprite(const char* name, int width, int height)
{
    TSprite sprite{wxFileName(name)};
    sprite.SetCutting(wxRect(0, 0, width, height));
    return sprite;
}

void MakeAndDropSmallDatabase()
{
    auto game = std::make_unique<TBrelloquinGame>();
    TBrelloquinObject gameObject;
    game->GetGameObject(gameObject);
    gameObject.SetPoint(XN_GameWindowResolution, wxPoint(640, 480), false);

    const TBrelloquinObject scene = game->CreateNamedObject(eScenes, gameObject, XN_GameSceneLinks, "street");
    scene.SetSprite(XN_SceneSprite, PictureSprite("background.png", 640, 480), false);
    gameObject.SetLink(XN_GameFirstScene, scene, false);
    for (int i = 0; i < 4; ++i)
    {
        const TBrelloquinObject object =
            game->CreateNamedObject(eObjects, scene, XN_SceneObjects, wxString::Format("object %d", i));
        object.SetPoint(XN_ObjectPosition, wxPoint(100 + 50 * i, 100), false);
        object.SetPoints(XN_ObjectPolygon, {{0, 0}, {63, 0}, {63, 63}, {0, 63}}, false);
        TBrelloquinObject(&object.GetLink(XN_ObjectSprite))
            .SetSprite(XN_SpriteSprite, PictureSprite("object.png", 64, 64), false);
        const TBrelloquinObject action = game->CreateNamedObject(eActions, object, XN_ObjectActions, "look");
        for (int part = 0; part < 3; ++part)
        {
            TBrelloquinObject actionPart;
            game->CreateObject(actionPart, eActionParts, action, XN_ActionActionParts);
            actionPart.SetInt(XN_ActionPartCommand, 70, false);
            actionPart.SetInt(XN_ActionPartInt, part, false);
        }
    }
    TBrelloquinObject value;
    game->CreateObject(value, eValues, scene, XN_SceneValues);
    value.SetInt(XN_ValueInt, 7, false);

    const TBrelloquinObject hero = game->CreateNamedObject(eCharacters, gameObject, XN_GameCharacterLinks, "hero");
    const TBrelloquinObject start = game->CreateNamedObject(eObjects, scene, XN_SceneObjects, "hero start");
    start.SetPoint(XN_ObjectPosition, wxPoint(40, 460), false);
    hero.SetLink(XN_CharacterStartObject, start, false);
    gameObject.SetLink(XN_GameFirstCharacter, hero, false);
    game->CreateNamedObject(eCursors, gameObject, XN_GameCursors, "pointer");
    benchmark::DoNotOptimize(game.get());
}

double TimeDatabases()
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kDatabasesPerSide; ++i)
        MakeAndDropSmallDatabase();
    return MillisecondsSince(start);
}

void SmallDatabase(benchmark::State& state)
{
    TBlockPool& pool = TBlockPool::Shared();
    // Each side's first databases untimed, so that neither pays for first use.
    MakeAndDropSmallDatabase();
    if (!pool.SetBypassed(true))
    {
        state.SkipWithError("blocks of the pool are in use before the benchmark");
        return;
    }
    MakeAndDropSmallDatabase();
    pool.SetBypassed(false);
    MakeAndDropSmallDatabase();

    const size_t mappedBefore = pool.GetMappedRegionCount();
    int pooledDatabases = 0;
    bool bypassed = true;
    TAlternatingRounds rounds;
    for (auto _ : state)
    {
        rounds.Run(
            [&] {
                pooledDatabases += kDatabasesPerSide;
                return TimeDatabases();
            },
            [&] {
                bypassed = pool.SetBypassed(true) && bypassed;
                const double ms = TimeDatabases();
                pool.SetBypassed(false);
                return ms;
            });
    }
    if (!bypassed)
    {
        state.SkipWithError("the pool could not be bypassed: blocks of it were in use");
        return;
    }
    const size_t mapped = pool.GetMappedRegionCount() - mappedBefore;
    TBenchFigures& figures = TBenchFigures::Get();
    figures.Add("small_database_pool_us", 1000.0 * rounds.GetFirstMeanMs() / kDatabasesPerSide);
    figures.Add("small_database_heap_us", 1000.0 * rounds.GetSecondMeanMs() / kDatabasesPerSide);
    figures.Add("pool_regions_mapped_per_database", static_cast<double>(mapped) / pooledDatabases);
    figures.Add("small_database_pool_to_heap_ratio", rounds.GetRatio());
}
BENCHMARK(SmallDatabase)->Iterations(kRounds)->Unit(benchmark::kMillisecond);

} // namespace
