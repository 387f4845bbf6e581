// Fuzz target: runs arbitrary bytes as script text through the Lua host on a small game (scenes
// with objects, a value, a character), with the host's instruction, memory and time limits lowered
// so that runaway inputs end quickly. Each input gets a new game and a new state. The time budget
// is the fuzzing thread's processor time, which a busy machine does not spend; a run that ends more
// than half a second past it is a failure (the process aborts).
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/TBrelloquinGame.h"
#include "platform/TClock.h"
#include "script/lua/TLuaHost.h"

#include <wx/init.h>
#include <wx/log.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{

TBrelloquinObject Create(TBrelloquinGame& game, int tableId, const TBrelloquinObject& parent, int fieldId,
                         const char* name)
{
    TBrelloquinObject object;
    game.CreateObject(object, tableId, parent, fieldId);
    object.SetName(name);
    return object;
}

std::unique_ptr<TBrelloquinGame> MakeGame()
{
    auto game = std::make_unique<TBrelloquinGame>();
    TBrelloquinObject root;
    game->GetGameObject(root);
    const TBrelloquinObject kitchen = Create(*game, eScenes, root, XN_GameSceneLinks, "Kitchen");
    Create(*game, eScenes, root, XN_GameSceneLinks, "Hall");
    Create(*game, eObjects, kitchen, XN_SceneObjects, "Door");
    Create(*game, eValues, kitchen, XN_SceneValues, "Counter");
    Create(*game, eCharacters, root, XN_GameCharacterLinks, "Hero");
    return game;
}

constexpr int64_t kTimeLimitMilliseconds = 1'000;
constexpr int64_t kMostPastTheBudgetMilliseconds = 500;

// The clock of the thread that runs the inputs, made by it.
TThreadTimeClock* gThreadTime = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wxInitialize();
    wxLog::EnableLogging(false);
    TLuaHost::SetLimits(1'000'000, size_t{32} << 20, kTimeLimitMilliseconds);
    gThreadTime = new TThreadTimeClock();
    TClock::Install(gThreadTime);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<TBrelloquinGame> game = MakeGame();
    if (!TLuaHost::Init(game.get(), true))
        return 0;
    const int64_t start = gThreadTime->GetCounter();
    TLuaHost::RunString(reinterpret_cast<const char*>(data), size);
    const int64_t pastMilliseconds =
        (gThreadTime->GetCounter() - start) / (TThreadTimeClock::kFrequency / 1000) - kTimeLimitMilliseconds;
    TLuaHost::Close();
    if (pastMilliseconds > kMostPastTheBudgetMilliseconds) {
        std::fprintf(stderr, "the run ended %lld ms past its budget of %lld ms\n", static_cast<long long>(pastMilliseconds),
                     static_cast<long long>(kTimeLimitMilliseconds));
        std::abort();
    }
    return 0;
}
