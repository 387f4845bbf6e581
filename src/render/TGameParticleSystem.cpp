// TGameParticleSystem: loading an effect from a container and its particles.
#include "render/TGameParticleSystem.h"

#include "data/GameXMLNames.h"
#include "data/TBrelloquinObject.h"
#include "data/TObjectList.h"
#include "data/TSprite.h"
#include "render/TGameParticleEmitter.h"
#include "render/TTextureSprite.h"

bool TGameParticleSystem::LoadFromObject(const TBrelloquinObject& container)
{
    Clear();
    if (container.IsEmpty())
        return false;

    const TVector3& camera = GetCameraPosition();
    SetCameraPosition(TVector3(camera.x, camera.y, container.GetFloat(XN_ParticleContainerCameraZPosition)));
    SetCameraZoom(container.GetFloat(XN_ParticleContainerCameraZoom));

    TObjectList particles;
    container.GetLinks(XN_ParticleContainerParticles, true, particles);
    for (const auto& particle : particles) {
        auto emitter = std::make_unique<TGameParticleEmitter>();
        emitter->LoadFromObject(*particle);
        TTexture* texture = nullptr;
        // Line particles usually have no picture; only a path that is there is worth an attempt.
        const wxFileName& path = particle->GetPath(XN_ParticleTexture);
        if (!path.GetFullPath().empty()) {
            TSprite sprite;
            sprite.SetPath(path);
            texture = LoadTexture(sprite);
        }
        AddEmitter(std::move(emitter), texture);
    }
    return true;
}
