// Fuzz target: arbitrary bytes as a particle parameter file read into a particle of a new game,
// which an emitter then takes up as the engine would.
#include "FuzzInputFile.h"

#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/TBrelloquinGame.h"
#include "platform/TClock.h"
#include "render/particles/TGameParticleEmitter.h"

#include <wx/init.h>
#include <wx/log.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static wxInitializer initializer;
    wxLog::EnableLogging(false);
    FuzzInputFile::Path(".particle");
    // The emitter seeds its random numbers from the clock: a still clock keeps runs repeatable.
    static TManualClock clock;
    TClock::Install(&clock);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TBrelloquinGame game;
    TBrelloquinObject root;
    game.GetGameObject(root);
    TBrelloquinObject container;
    game.CreateObject(container, eParticleContainers, root, XN_GameParticleContainerLinks);
    TBrelloquinObject particle;
    game.CreateObject(particle, eParticles, container, XN_ParticleContainerParticles);
    if (!TGameParticleEmitter::LoadParameters(FuzzInputFile::Write(data, size), particle))
        return 0;
    TGameParticleEmitter emitter;
    emitter.LoadFromObject(particle);
    return 0;
}
