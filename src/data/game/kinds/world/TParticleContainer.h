// TParticleContainer: the kind of the ParticleContainers table: one particle effect with its
// camera setting, lead time and ordered emitters.
#pragma once

#include "data/game/kinds/core/ObjectKind.h"

class TParticleContainer : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TParticleContainer)

    // The camera of a particle system before any effect is loaded.
    static constexpr float kDefaultCameraZPosition = -3.0f;
    static constexpr float kDefaultCameraZoom = 0.6666667f;

    static void OnCreate(const TBrelloquinObject& container);
};
