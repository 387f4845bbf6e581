// TParticleContainer: schema of the ParticleContainers table and the values of a new effect.
#include "data/TParticleContainer.h"

#include "data/FieldRow.h"
#include "data/GameTables.h"
#include "data/GameXMLNames.h"
#include "data/KindSupport.h"

namespace {

TTableClass gTableClass(XN_ParticleContainer, eParticleContainers, kStoreGame, 41, -1, -1, -1);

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
    // Reading needs no fix-up for this kind, so the after-read hook is an empty lambda and only
    // OnCreate gives values.
    gTableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}

// Runs for a new container only: lead time starts at 0, and the camera depth and zoom start at
// their defaults instead of zero.
void TParticleContainer::OnCreate(const TBrelloquinObject& container)
{
    container.SetInt(XN_ParticleContainerLeadTime, 0, true);
    container.SetFloat(XN_ParticleContainerCameraZPosition, kDefaultCameraZPosition, true);
    container.SetFloat(XN_ParticleContainerCameraZoom, kDefaultCameraZoom, true);
}
