// TGameParticleEmitter: a particle emitter configured from one of the game's Particles objects,
// and the particle parameter file: a binary dump of one Particles object's values that is written
// and read back so that an emitter's settings can be kept apart from the game.
#pragma once

#include "render/particles/TParticleEmitter.h"

#include <wx/string.h>

class TBrelloquinObject;

class TGameParticleEmitter : public TParticleEmitter
{
public:
    // The format version written; older files lack the sections added after them.
    static constexpr int kParameterVersion = 6;
    // The largest parameter file read or written.
    static constexpr int kMaxParameterBytes = 1048576;

    TGameParticleEmitter() = default;
    ~TGameParticleEmitter() override = default;

    // Configures the emitter from the particle's values (clamped to their ranges), steps it once
    // and runs the lead time of the container that owns it. False for an empty handle.
    bool LoadFromObject(const TBrelloquinObject& particle);

    // Writes the particle's parameter file; the camera words come from its container. False
    // (logged) when the file cannot be written or the record would be too large to read back.
    static bool SaveParameters(const wxString& fileName, const TBrelloquinObject& particle);
    // Sets the particle's fields (and its container's camera) from a parameter file, notifying
    // observers. The whole file is checked first: a file that cannot be opened, a section cut
    // short, a damaged texture path or one outside the game's folder and the temporary folder
    // gives a logged error, false, and no field changed.
    static bool LoadParameters(const wxString& fileName, const TBrelloquinObject& particle);
};
