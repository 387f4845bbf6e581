// TParticle: schema of the Particles table and the values of a new emitter.
#include "data/game/kinds/world/TParticle.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"

#include <iterator>

namespace {

// The one table class of the Particles table, shared through GetTableClass and filled by
// RegisterFields.
TTableClass gTableClass(XN_Particle, eParticles, kStoreGame, 41, -1, -1, -1);

// Rows registered for the Particles schema. OnCreate does not walk this array; it walks kDefaults
// and addresses each field by its id.
constexpr TFieldRow kFields[] = {
    {XN_ParticleTexture, ftPath, kAnyTable, 41},
    {XN_ParticleMaterialMode, ftInt, kAnyTable, 41},
    {XN_ParticleTilesX, ftInt, kAnyTable, 41},
    {XN_ParticleTilesY, ftInt, kAnyTable, 41},
    {XN_ParticleType, ftInt, kAnyTable, 41},
    {XN_ParticleXPos, ftFloat, kAnyTable, 41},
    {XN_ParticleYPos, ftFloat, kAnyTable, 41},
    {XN_ParticleEmitterType, ftInt, kAnyTable, 41},
    {XN_ParticleEmitterWidth, ftFloat, kAnyTable, 41},
    {XN_ParticleEmitterHeight, ftFloat, kAnyTable, 41},
    {XN_ParticleEmitterDepth, ftFloat, kAnyTable, 41},
    {XN_ParticleMaxParticles, ftInt, kAnyTable, 41},
    {XN_ParticlePerTime, ftFloat, kAnyTable, 41},
    {XN_ParticlePhiX, ftInt, kAnyTable, 41},
    {XN_ParticlePhiY, ftInt, kAnyTable, 41},
    {XN_ParticleMinSize, ftFloat, kAnyTable, 41},
    {XN_ParticleMaxSize, ftFloat, kAnyTable, 41},
    {XN_ParticleMinVelocity, ftFloat, kAnyTable, 41},
    {XN_ParticleMaxVelocity, ftFloat, kAnyTable, 41},
    {XN_ParticleMinLife, ftInt, kAnyTable, 41},
    {XN_ParticleMaxLife, ftInt, kAnyTable, 41},
    {XN_ParticleMinColor, ftInt, kAnyTable, 41},
    {XN_ParticleMaxColor, ftInt, kAnyTable, 41},
    {XN_ParticleRotationX, ftInt, kAnyTable, 41},
    {XN_ParticleRotationZ, ftInt, kAnyTable, 41},
    {XN_ParticleActiveStages, ftInt, kAnyTable, 41},
    {XN_ParticleBlendColor0, ftInt, kAnyTable, 41},
    {XN_ParticleBlendColor1, ftInt, kAnyTable, 41},
    {XN_ParticleBlendColor2, ftInt, kAnyTable, 41},
    {XN_ParticleBlendColor3, ftInt, kAnyTable, 41},
    {XN_ParticleBlendColorCurve0, ftFloatList, kAnyTable, 41},
    {XN_ParticleBlendColorCurve1, ftFloatList, kAnyTable, 41},
    {XN_ParticleBlendColorCurve2, ftFloatList, kAnyTable, 41},
    {XN_ParticleBlendColorCurve3, ftFloatList, kAnyTable, 41},
    {XN_ParticleColorControlPoints0, ftIntList, kAnyTable, 41},
    {XN_ParticleColorControlPoints1, ftIntList, kAnyTable, 41},
    {XN_ParticleColorControlPoints2, ftIntList, kAnyTable, 41},
    {XN_ParticleColorControlPoints3, ftIntList, kAnyTable, 41},
    {XN_ParticleForceType, ftInt, kAnyTable, 41},
    {XN_ParticleForceStrength, ftFloat, kAnyTable, 41},
    {XN_ParticleForceRotationX, ftInt, kAnyTable, 41},
    {XN_ParticleForceRotationZ, ftInt, kAnyTable, 41},
    {XN_ParticleForceXPos, ftFloat, kAnyTable, 41},
    {XN_ParticleForceYPos, ftFloat, kAnyTable, 41},
    {XN_ParticleForceZPos, ftFloat, kAnyTable, 41},
    {XN_ParticleForceBlend, ftFloat, kAnyTable, 41},
    {XN_ParticleBlendSizeCurve, ftFloatList, kAnyTable, 41},
    {XN_ParticleSizeControlPoints, ftIntList, kAnyTable, 41},
    {XN_ParticleBlendMaxTile, ftInt, kAnyTable, 41},
    {XN_ParticleBlendTilesCurve, ftFloatList, kAnyTable, 41},
    {XN_ParticleBlendTilesControlPoints, ftIntList, kAnyTable, 41},
};

// The value of each field in a new emitter, in schema order.
enum EDefaultKind { eInt, eFloat, ePath, eZeroCurve, eOneCurve, eControlMarks };
// One new-emitter value. kind chooses the setter OnCreate calls. fieldId is the field it writes.
struct TParticleDefault
{
    int fieldId;
    EDefaultKind kind;
    // A single float holds both int and float defaults. eInt entries are cast back with
    // static_cast<int>. Example: 0xFFFFFF is 16777215, below 2^24 = 16777216, so it survives the
    // round trip exactly. The value is ignored for ePath and the three list kinds.
    float value = 0.0f; // the int values (below 2^24) are exact in a float
};

// One entry per field. Curve kinds carry no number because OnCreate builds their lists itself.
constexpr TParticleDefault kDefaults[] = {
    {XN_ParticleTexture, ePath},
    {XN_ParticleMaterialMode, eInt, 2},
    {XN_ParticleTilesX, eInt, 1},
    {XN_ParticleTilesY, eInt, 1},
    {XN_ParticleType, eInt, 1},
    {XN_ParticleXPos, eFloat, 0.0f},
    {XN_ParticleYPos, eFloat, 0.0f},
    {XN_ParticleEmitterType, eInt, 1},
    {XN_ParticleEmitterWidth, eFloat, 1.0f},
    {XN_ParticleEmitterHeight, eFloat, 1.0f},
    {XN_ParticleEmitterDepth, eFloat, 0.0f},
    {XN_ParticleMaxParticles, eInt, 250},
    {XN_ParticlePerTime, eFloat, 1.0f},
    {XN_ParticlePhiX, eInt, 22},
    {XN_ParticlePhiY, eInt, 22},
    {XN_ParticleMinSize, eFloat, 0.03f},
    {XN_ParticleMaxSize, eFloat, 0.3f},
    {XN_ParticleMinVelocity, eFloat, 0.01f},
    {XN_ParticleMaxVelocity, eFloat, 0.02f},
    {XN_ParticleMinLife, eInt, 60},
    {XN_ParticleMaxLife, eInt, 60},
    {XN_ParticleMinColor, eInt, 0x7F7F7F},
    {XN_ParticleMaxColor, eInt, 0xFFFFFF},
    {XN_ParticleRotationX, eInt, 0},
    {XN_ParticleRotationZ, eInt, 0},
    {XN_ParticleActiveStages, eInt, 1},
    {XN_ParticleBlendColor0, eInt, 0},
    {XN_ParticleBlendColor1, eInt, 0},
    {XN_ParticleBlendColor2, eInt, 0},
    {XN_ParticleBlendColor3, eInt, 0},
    {XN_ParticleBlendColorCurve0, eZeroCurve},
    {XN_ParticleBlendColorCurve1, eZeroCurve},
    {XN_ParticleBlendColorCurve2, eZeroCurve},
    {XN_ParticleBlendColorCurve3, eZeroCurve},
    {XN_ParticleColorControlPoints0, eControlMarks},
    {XN_ParticleColorControlPoints1, eControlMarks},
    {XN_ParticleColorControlPoints2, eControlMarks},
    {XN_ParticleColorControlPoints3, eControlMarks},
    {XN_ParticleForceType, eInt, 0},
    {XN_ParticleForceStrength, eFloat, 0.0f},
    {XN_ParticleForceRotationX, eInt, 0},
    {XN_ParticleForceRotationZ, eInt, 0},
    {XN_ParticleForceXPos, eFloat, 0.0f},
    {XN_ParticleForceYPos, eFloat, 0.0f},
    {XN_ParticleForceZPos, eFloat, 0.0f},
    {XN_ParticleForceBlend, eFloat, 0.999f},
    {XN_ParticleBlendSizeCurve, eOneCurve},
    {XN_ParticleSizeControlPoints, eControlMarks},
    {XN_ParticleBlendMaxTile, eInt, -1},
    {XN_ParticleBlendTilesCurve, eZeroCurve},
    {XN_ParticleBlendTilesControlPoints, eControlMarks},
};
// Checks only the counts. A field added to kFields without an entry here stops the build, but a
// repeated or swapped field id still compiles.
static_assert(std::size(kDefaults) == std::size(kFields), "every particle field has its new-emitter value");

} // namespace

TTableClass* TParticle::GetTableClass()
{
    return &gTableClass;
}

void TParticle::RegisterFields(int versionLow, int versionHigh)
{
    RegisterFieldRows(gTableClass, versionLow, versionHigh, kFields);
    gTableClass.SetOnCreate(OnCreate);
    // An empty after-read hook is installed, so reading an emitter changes no field.
    gTableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}

void TParticle::OnCreate(const TBrelloquinObject& particle)
{
    // The three lists are built once and reused for every curve field of that kind. Each has
    // kCurveLength entries, so every curve and control list of a new emitter has 100 values.
    const TFloatList zeros(kCurveLength, 0.0f);
    const TFloatList ones(kCurveLength, 1.0f);
    TIntList controlMarks(kCurveLength, 0);
    // Marks the first and last entry, giving [1, 0, ..., 0, 1]. With kCurveLength 100 these are
    // indexes 0 and 99. The list needs at least one entry for front() and back().
    controlMarks.front() = 1;
    controlMarks.back() = 1;

    for (const TParticleDefault& entry : kDefaults) {
        // The switch has no default case. A kind without a case would leave its field unset.
        switch (entry.kind) {
        case eInt:
            // Truncation is exact here because every eInt value is a whole number; for example,
            // 250.0f gives 250 and -1.0f gives -1.
            particle.SetInt(entry.fieldId, static_cast<int>(entry.value), true);
            break;
        case eFloat:
            particle.SetFloat(entry.fieldId, entry.value, true);
            break;
        case ePath:
            // A default-constructed wxFileName, so the texture starts as an empty path.
            particle.SetPath(entry.fieldId, wxFileName(), true);
            break;
        case eZeroCurve:
            particle.SetFloats(entry.fieldId, zeros, true);
            break;
        case eOneCurve:
            particle.SetFloats(entry.fieldId, ones, true);
            break;
        case eControlMarks:
            particle.SetInts(entry.fieldId, controlMarks, true);
            break;
        }
    }
}
