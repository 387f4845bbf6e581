// TGameParticleSystem: a particle system built from one of the game's ParticleContainers objects:
// one emitter per Particles object of the container, in their order, each with the texture made
// from the particle's picture, seen through the container's camera.
#pragma once

#include "render/particles/TParticleSystem.h"

class TBrelloquinObject;

class TGameParticleSystem : public TParticleSystem
{
public:
    TGameParticleSystem() = default;
    ~TGameParticleSystem() override = default;

    // Drops the current effect, then loads the container's: its camera depth and zoom (the camera's
    // x and y stay), and an emitter with its texture for each particle. A particle whose picture
    // cannot be loaded still gets its emitter, drawn without texture. False for an empty handle.
    bool LoadFromObject(const TBrelloquinObject& container);
};
