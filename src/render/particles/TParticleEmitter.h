// TParticleEmitter: animates 3-D particles in fixed-capacity record arrays. It emits them from a
// point or a box in a spread around a direction, moves them, applies a force, ages them, colours,
// sizes and tiles them along 100-step curves over their life and keeps them sorted by depth.
// One Update is one 25-millisecond step; every rate and life counts such steps.
#pragma once

#include "render/particles/TMatrix3.h"
#include "render/particles/TRadixSort.h"
#include "render/particles/TVector3.h"

#include <memory>
#include <span>

class TParticleEmitter
{
public:
    static constexpr int kCurveSteps = 100;
    static constexpr int kStageCount = 4;
    static constexpr int kMaxParticles = 100000;
    static constexpr int kMaxTiles = 32767; // per direction, so that the tile count fits an int
    static constexpr int kFloatsPerState = 7;
    static constexpr int kStepMilliseconds = 25;
    static constexpr int kMaxLeadTimeSeconds = 60;

    // Record layouts, selected by the particle type; type 0 has no drawing.
    enum ParticleType
    {
        ePlainParticles = 0,
        eTiledQuads = 1,
        eLineSegments = 2,
        eBlendedTiles = 3,
    };
    enum EmitterShape
    {
        eNoShape = 0,
        ePointShape = 1,
        eBoxShape = 2,
    };
    // 0 keeps the particles depth-sorted for normal alpha blending.
    enum MaterialMode
    {
        eNormalBlend = 0,
        eAdditiveBlend = 1,
        eScreenBlend = 2,
    };
    // 0 pulls every particle along the force vector; 1 does so weakened by the distance from the
    // force position; 2 pushes away from the force position, weakening with distance.
    enum ForceType
    {
        eUniformForce = 0,
        eDistanceForce = 1,
        eRadialForce = 2,
    };
    // Float positions within a vertex record. Colour and tile weight are ints in float slots.
    enum VertexField
    {
        eVertexX = 0,
        eVertexY = 1,
        eVertexZ = 2,
        eVertexSize = 3, // half the width of the drawn quad
        eVertexColour = 4, // packed 0x00BBGGRR
        eVertexTileColumn = 5, // tiled quads
        eVertexTileRow = 6,
        eVertexPreviousX = 5, // line segments: the other end
        eVertexPreviousY = 6,
        eVertexPreviousZ = 7,
        eVertexTileWeight = 5, // blended tiles: weight of the second tile, one byte repeated four times
        eVertexFirstColumn = 6,
        eVertexFirstRow = 7,
        eVertexSecondColumn = 8,
        eVertexSecondRow = 9,
    };
    // Float positions within a state record.
    enum StateField
    {
        eStateVelocityX = 0,
        eStateVelocityY = 1,
        eStateVelocityZ = 2,
        eStateRemainingLife = 3, // int
        eStateTotalLife = 4, // int
        eStateBaseColour = 5, // int
        eStateBaseSize = 6,
    };

    TParticleEmitter();
    virtual ~TParticleEmitter();
    TParticleEmitter(const TParticleEmitter&) = delete;
    TParticleEmitter& operator=(const TParticleEmitter&) = delete;

    // Discards all particles and allocates room for capacity (0..kMaxParticles) of the type;
    // an unknown type keeps the previous one. Reseeds the generator from the clock.
    void SetBuffers(int capacity, int particleType);
    void FreeBuffers();
    void SetPointEmitter(const TVector3& position, const TVector3& direction, float spreadX, float spreadY);
    // The corners may come in any order per coordinate.
    void SetBoxEmitter(const TVector3& corner1, const TVector3& corner2, const TVector3& direction, float spreadX,
                       float spreadY);

    // One step: move, force, age and restyle every particle, emit new ones, sort by depth.
    bool Update();
    // Runs the steps of a lead time (at most kMaxLeadTimeSeconds), as if the effect had already run.
    void RunLeadTime(int seconds);
    // The depth order of the live particles, each rank the float offset of a vertex record;
    // null while no buffers exist.
    const unsigned* GetSortedRanks();

    // Configuration. Values outside their range are clamped (or, for modes and types, ignored).
    void SetMaterialMode(int mode);
    void SetTiles(int tilesX, int tilesY);
    // Highest tile index used; negative or beyond the sheet means every tile.
    void SetMaxTile(int maxTile);
    void SetEmissionRate(float particlesPerStep);
    void SetSizeRange(float minSize, float maxSize);
    void SetSpeedRange(float minSpeed, float maxSpeed);
    // Lives are at least one step and max is at least min.
    void SetLifeRange(int minLife, int maxLife);
    void SetColourRange(int minColour, int maxColour);
    void SetStageCount(int stages);
    void SetStageColour(int stage, int colour);
    void SetStageCurve(int stage, std::span<const float, kCurveSteps> curve);
    void SetSizeCurve(std::span<const float, kCurveSteps> curve);
    // Entries are tile positions from 0 (first tile) to 1 (max tile).
    void SetTileCurve(std::span<const float, kCurveSteps> curve);
    void SetForceType(int forceType);
    // Force vector := (0, −1, 0) turned about x, then about z (radians), times the strength.
    void SetForce(float strength, float rotationX, float rotationZ);
    void SetForcePosition(const TVector3& position) { fForcePosition = position; }
    void SetForceBlend(float blend) { fForceBlend = blend; }
    // Width-to-height ratio of one tile, stored by the drawer.
    void SetTileAspect(float aspect) { fTileAspect = aspect; }

    int GetParticleType() const { return fParticleType; }
    int GetMaterialMode() const { return fMaterialMode; }
    int GetEmitterShape() const { return fEmitterShape; }
    int GetTilesX() const { return fTilesX; }
    int GetTilesY() const { return fTilesY; }
    int GetMaxTile() const { return fMaxTile; }
    int GetCount() const { return fCount; }
    int GetCapacity() const { return fCapacity; }
    int GetFloatsPerVertex() const { return fFloatsPerVertex; }
    // count × GetFloatsPerVertex floats of live particles; null while no buffers exist.
    const float* GetVertices() const { return fVertices.get(); }
    const float* GetStates() const { return fStates.get(); }
    float GetTileAspect() const { return fTileAspect; }
    float GetEmissionRate() const { return fEmissionRate; }
    int GetMinLife() const { return fMinLife; }
    int GetMaxLife() const { return fMaxLife; }
    int GetStageCount() const { return fStageCount; }
    const TVector3& GetPosition() const { return fPosition; }
    const TVector3& GetBoxMinimum() const { return fBoxMinimum; }
    const TVector3& GetBoxMaximum() const { return fBoxMaximum; }
    const TVector3& GetDirection() const { return fDirection; }
    const TMatrix3& GetOrientation() const { return fOrientation; }
    const TVector3& GetForceVector() const { return fForceVector; }
    float GetForceStrength() const { return fForceStrength; }
    float GetForceRotationX() const { return fForceRotationX; }
    float GetForceRotationZ() const { return fForceRotationZ; }

    // Floats per vertex record of a particle type, 0 for an unknown type.
    static int FloatsPerVertex(int particleType);

private:
    void ComputeOrientation(const TVector3& direction);
    float MaxTileIndex() const;
    void StyleParticle(float* vertex, const float* state, int step, float maxTile) const;
    void EmitParticle(float* vertex, float* state, float maxTile);

    float fEmissionCarry = 0;
    TVector3 fPosition;
    TVector3 fBoxMinimum;
    TVector3 fBoxMaximum;
    TVector3 fBoxSize;
    TVector3 fDirection;
    float fSpreadX = 0;
    float fSpreadY = 0;
    TMatrix3 fOrientation;
    TRadixSort fSorter;
    int fTilesX = 1;
    int fTilesY = 1;
    int fMaxTile = -1;
    int fEmitterShape = eNoShape;
    int fParticleType = ePlainParticles;
    int fForceType = eUniformForce;
    int fMaterialMode = eNormalBlend;
    std::unique_ptr<float[]> fVertices;
    int fFloatsPerVertex = 5;
    std::unique_ptr<float[]> fStates;
    int fCapacity = 0;
    int fCount = 0;
    float fEmissionRate = 10.0f;
    TVector3 fForcePosition;
    TVector3 fForceVector;
    float fForceRotationX = 0;
    float fForceRotationZ = 0;
    float fForceStrength = 0;
    float fForceBlend = 0.999f;
    float fMinSize = 0.03f;
    float fMaxSize = 0.3f;
    float fTileAspect = 1.0f;
    float fMinSpeed = 1.0f;
    float fMaxSpeed = 1.0f;
    int fMinLife = 10000;
    int fMaxLife = 10000;
    int fMinColour = 0xFFFFFF;
    int fMaxColour = 0xFFFFFF;
    int fStageCount = 1;
    int fStageColours[kStageCount];
    float fStageCurves[kStageCount][kCurveSteps] = {};
    float fSizeCurve[kCurveSteps];
    float fTileCurve[kCurveSteps] = {};
};
