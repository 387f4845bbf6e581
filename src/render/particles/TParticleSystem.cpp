// TParticleSystem: emitter list, texture release and the system step.
#include "render/particles/TParticleSystem.h"

#include "render/picture/TTextureDevice.h"
#include "render/picture/TTexturePage.h"

TParticleSystem::TParticleSystem()
    : fCameraPosition(0, 0, kDefaultCameraZ)
    , fCameraZoom(kDefaultCameraZoom)
{
}

TParticleSystem::~TParticleSystem()
{
    Clear();
}

void TParticleSystem::Clear()
{
    // The textures run parallel to the emitters; null entries are skipped, and the device is
    // looked up again for each texture.
    for (TTexture* texture : fTextures) {
        if (!texture)
            continue;
        if (TTextureDevice* device = TTextureDevice::GetDevice())
            device->ReleaseTexture(texture);
        else
            FreeTexturePieces(texture); // what a renderer's release does, without its overrides
    }
    // Both vectors are emptied together after the releases, which keeps them the same length.
    fEmitters.clear();
    fTextures.clear();
}

void TParticleSystem::AddEmitter(std::unique_ptr<TParticleEmitter> emitter, TTexture* texture)
{
    if (!emitter)
        return;
    // Pushed side by side so entry i of the textures stays with emitter i.
    fEmitters.push_back(std::move(emitter));
    fTextures.push_back(texture);
}

void TParticleSystem::SetEmitterTexture(const TParticleEmitter* emitter, TTexture* texture)
{
    // Matched by address; only the first match changes, and the old texture is not released.
    for (size_t i = 0; i < fEmitters.size(); ++i) {
        if (fEmitters[i].get() == emitter) {
            fTextures[i] = texture;
            return;
        }
    }
}

bool TParticleSystem::Update()
{
    // Emitters after the first failure are not stepped in that call.
    for (const auto& emitter : fEmitters)
        if (!emitter->Update())
            return false;
    return true;
}
