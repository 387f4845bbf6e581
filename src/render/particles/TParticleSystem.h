// TParticleSystem: an ordered set of particle emitters, each with the texture it is drawn with,
// and the camera the renderer draws them through. Owns its emitters and releases its textures.
#pragma once

#include "render/particles/TParticleEmitter.h"
#include "render/particles/TVector3.h"

#include <bit>
#include <memory>
#include <vector>

class TTexture;

class TParticleSystem
{
public:
    // The camera before any effect sets one: three units in front of the particles' plane z = 0,
    // at a zoom of two thirds, where a unit at depth 0 is a quarter of the screen height.
    static constexpr float kDefaultCameraZ = -3.0f;
    static constexpr float kDefaultCameraZoom = std::bit_cast<float>(0x3F2AAAABu);

    TParticleSystem();
    virtual ~TParticleSystem();
    TParticleSystem(const TParticleSystem&) = delete;
    TParticleSystem& operator=(const TParticleSystem&) = delete;

    // Deletes every emitter and gives every texture back to the renderer.
    void Clear();
    // Takes the emitter; the texture (or null) is released with it. A null emitter is not added
    // and its texture stays with the caller, so every listed emitter can be drawn.
    void AddEmitter(std::unique_ptr<TParticleEmitter> emitter, TTexture* texture);
    // Replaces the texture of the emitter without releasing the old one; nothing for a stranger.
    void SetEmitterTexture(const TParticleEmitter* emitter, TTexture* texture);
    // One 25-millisecond step of every emitter in order; false at the first that fails.
    bool Update();

    const std::vector<std::unique_ptr<TParticleEmitter>>& GetEmitters() const { return fEmitters; }
    // Parallel to the emitters: entry i is drawn with emitter i, null for none.
    const std::vector<TTexture*>& GetTextures() const { return fTextures; }
    const TVector3& GetCameraPosition() const { return fCameraPosition; }
    void SetCameraPosition(const TVector3& position) { fCameraPosition = position; }
    float GetCameraZoom() const { return fCameraZoom; }
    void SetCameraZoom(float zoom) { fCameraZoom = zoom; }

private:
    std::vector<std::unique_ptr<TParticleEmitter>> fEmitters;
    std::vector<TTexture*> fTextures;
    TVector3 fCameraPosition;
    float fCameraZoom;
};
