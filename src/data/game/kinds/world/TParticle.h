// TParticle: the kind of the Particles table: one emitter of a particle effect (texture, emitter
// shape, rates, size, speed, life and colour ranges, colour stages with curves, force, size curve
// and tile animation).
#pragma once

#include "data/game/kinds/core/ObjectKind.h"

class TParticle : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TParticle)

    // Entries of every curve and control-point list: one per hundredth of a particle's life.
    static constexpr int kCurveLength = 100;

    // Sets every field to the value of a new emitter.
    static void OnCreate(const TBrelloquinObject& particle);
};
