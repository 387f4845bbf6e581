// TParticleContainer: schema of the ParticleContainers table and the values of a new effect.
#include "data/game/kinds/world/TParticleContainer.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"

namespace {

// The one table class of the ParticleContainers table, shared through GetTableClass and filled by
// RegisterFields.
TTableClass gTableClass(XN_ParticleContainer, eParticleContainers, kStoreGame, 41, -1, -1, -1);

// The emitters are an ordered link list restricted to the Particles table.
constexpr TFieldRow kFields[] = {
    {XN_ParticleContainerParticles, ftLinkList, eParticles, 1},
    {XN_ParticleContainerCameraZPosition, ftFloat, kAnyTable, 41},
    {XN_ParticleContainerCameraZoom, ftFloat, kAnyTable, 41},
    {XN_ParticleContainerLeadTime, ftInt, kAnyTable, 41},
};

} // namespace

TTableClass* TParticleContainer::GetTableClass()
{
    return &gTableClass;
}

void TParticleContainer::RegisterFields(int versionLow, int versionHigh)
{
    RegisterFieldRows(gTableClass, versionLow, versionHigh, kFields);
    gTableClass.SetOnCreate(OnCreate);
    // An empty after-read hook is installed, so reading an effect changes no field.
    gTableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}

void TParticleContainer::OnCreate(const TBrelloquinObject& container)
{
    // A new effect starts with lead time 0 and the camera constants from the class.
    container.SetInt(XN_ParticleContainerLeadTime, 0, true);
    container.SetFloat(XN_ParticleContainerCameraZPosition, kDefaultCameraZPosition, true);
    container.SetFloat(XN_ParticleContainerCameraZoom, kDefaultCameraZoom, true);
}
