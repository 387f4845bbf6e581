// TGameParticleSystem: loading an effect from a container and its particles.
#include "render/gl/TGameParticleSystem.h"

#include "data/files/GameXMLNames.h"
#include "data/model/TBrelloquinObject.h"
#include "data/model/TObjectList.h"
#include "data/files/TSprite.h"
#include "render/particles/TGameParticleEmitter.h"
#include "render/gl/TTextureSprite.h"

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
