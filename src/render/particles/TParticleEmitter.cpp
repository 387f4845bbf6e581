// TParticleEmitter: buffers, emitter shapes, the update step and the clamped configuration.
#include "render/particles/TParticleEmitter.h"

#include "render/particles/FloatMath.h"
#include "render/particles/TParticleRandom.h"

#include <wx/log.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Ints share the float arrays by bit pattern: bit_cast copies the bits unchanged, so LoadInt
// returns exactly what StoreInt stored.
void StoreInt(float* slot, int value)
{
    *slot = std::bit_cast<float>(value);
}

int LoadInt(const float* slot)
{
    return std::bit_cast<int>(*slot);
}

// Tile indices of the blended-tiles layout at a point t of the tile range: the first tile, the
// next one (the same at the last tile) and the weight of the next one as a byte in all four bytes.
void StoreBlendedTiles(float* vertex, float t, float maxTile, int tilesX)
{
    // t is never negative here, because tile curve entries are at least 0, so the cast truncates
    // down to the tile below. With t 5.5, maxTile 7 and 4 tiles per row: first is 5 (column 1, row
    // 1), weight is 127 and second is 6 (column 2, row 1).
    const int first = static_cast<int>(t);
    const uint32_t weight = static_cast<uint32_t>((t - static_cast<float>(first)) * 255.0f);
    StoreInt(vertex + TParticleEmitter::eVertexTileWeight, static_cast<int>(weight * 0x01010101u));
    // At the top of the range the second tile repeats the first, so the pair never points past
    // maxTile.
    const int second = static_cast<float>(first) < maxTile ? first + 1 : first;
    vertex[TParticleEmitter::eVertexFirstColumn] = static_cast<float>(first % tilesX);
    vertex[TParticleEmitter::eVertexFirstRow] = static_cast<float>(first / tilesX);
    vertex[TParticleEmitter::eVertexSecondColumn] = static_cast<float>(second % tilesX);
    vertex[TParticleEmitter::eVertexSecondRow] = static_cast<float>(second / tilesX);
}

} // namespace

TParticleEmitter::TParticleEmitter()
    : fPosition(std::bit_cast<float>(0x47C34FF3u), 0, 0) // 99999.9: far off until placed
    , fForceVector(0, -1, 0)
{
    // Stage colours start white and the size curve starts at 1, so an unconfigured particle keeps
    // its base size; the tile curve starts at 0, the first tile.
    fOrientation.SetIdentity();
    std::fill(std::begin(fStageColours), std::end(fStageColours), 0xFFFFFF);
    std::fill(std::begin(fSizeCurve), std::end(fSizeCurve), 1.0f);
}

TParticleEmitter::~TParticleEmitter() = default;

int TParticleEmitter::FloatsPerVertex(int particleType)
{
    switch (particleType) {
    case ePlainParticles:
        return 5;
    case eTiledQuads:
        return 7;
    case eLineSegments:
        return 8;
    case eBlendedTiles:
        return 10;
    default:
        return 0;
    }
}

void TParticleEmitter::SetBuffers(int capacity, int particleType)
{
    FreeBuffers();
    // The type is checked before it is applied. An unknown type therefore keeps the old record
    // layout, and the buffers are rebuilt for that old layout.
    if (FloatsPerVertex(particleType) != 0) {
        fParticleType = particleType;
        fFloatsPerVertex = FloatsPerVertex(particleType);
    }
    if (capacity < 0 || capacity > kMaxParticles) {
        const int clamped = std::clamp(capacity, 0, kMaxParticles);
        wxLogWarning("TParticleEmitter::SetBuffers: particle count %d outside 0..%d, using %d", capacity,
                     kMaxParticles, clamped);
        capacity = clamped;
    }
    // Fractional emission left over from the old buffers is dropped, so a fresh buffer starts
    // counting from zero.
    fEmissionCarry = 0;
    // Zeroed, so a particle of an emitter without a shape starts at the origin, not at stale memory.
    const size_t records = static_cast<size_t>(capacity);
    fVertices = std::make_unique<float[]>(records * static_cast<size_t>(fFloatsPerVertex));
    fStates = std::make_unique<float[]>(records * kFloatsPerState);
    fCapacity = capacity;
    fCount = 0;
    TParticleRandom::SeedFromClock();
}

void TParticleEmitter::FreeBuffers()
{
    // With capacity and count at zero, Update moves nothing, emits nothing and skips the sort.
    fVertices.reset();
    fStates.reset();
    fCapacity = 0;
    fCount = 0;
}

void TParticleEmitter::SetPointEmitter(const TVector3& position, const TVector3& direction, float spreadX,
                                       float spreadY)
{
    fPosition = position;
    fDirection = direction;
    fSpreadX = spreadX;
    fSpreadY = spreadY;
    ComputeOrientation(direction);
    fEmitterShape = ePointShape;
}

void TParticleEmitter::SetBoxEmitter(const TVector3& corner1, const TVector3& corner2, const TVector3& direction,
                                     float spreadX, float spreadY)
{
    fBoxMinimum = corner1;
    fBoxMaximum = corner2;
    // Each coordinate is ordered separately, so fBoxSize has no negative component. Corners
    // (3,0,5) and (1,2,4) give minimum (1,0,4), maximum (3,2,5) and size (2,2,1).
    if (fBoxMaximum.x < fBoxMinimum.x)
        std::swap(fBoxMinimum.x, fBoxMaximum.x);
    if (fBoxMaximum.y < fBoxMinimum.y)
        std::swap(fBoxMinimum.y, fBoxMaximum.y);
    if (fBoxMaximum.z < fBoxMinimum.z)
        std::swap(fBoxMinimum.z, fBoxMaximum.z);
    fBoxSize = fBoxMaximum - fBoxMinimum;
    fDirection = direction;
    fSpreadX = spreadX;
    fSpreadY = spreadY;
    ComputeOrientation(direction);
    fEmitterShape = eBoxShape;
}

void TParticleEmitter::ComputeOrientation(const TVector3& direction)
{
    TVector3 d = direction;
    TMatrix3 q;
    // q turns about y by the angle between the x–z part of the direction and +z, with the sign
    // following x. The turned direction then yields p, a turn about x by the angle between its y–z
    // part and +z. For direction (0,1,0), l1 is 0, so q is the identity; l2 is 1, so b is π/2 and
    // the turn is by −π/2.
    const float l1 = std::sqrt(d.z * d.z + d.x * d.x);
    if (l1 == 0) {
        q.SetIdentity();
    } else {
        const float a = FloatAcos(d.z / l1);
        q.SetRotationY(d.x > 0 ? a : -a);
    }
    d *= q;
    TMatrix3 p;
    const float l2 = std::sqrt(d.z * d.z + d.y * d.y);
    // Only a zero direction leaves nothing to turn; emitting along +z is as good as any.
    if (l2 == 0) {
        p.SetIdentity();
    } else {
        const float b = FloatAcos(d.z / l2);
        p.SetRotationX(d.y <= 0 ? b : -b);
    }
    // The transposed product is what EmitParticle applies to velocities that start along +z.
    fOrientation = p * q;
    fOrientation.Transpose();
}

float TParticleEmitter::MaxTileIndex() const
{
    // With 4 × 2 tiles the last index is 7: a max tile of −1 or 9 yields 7, and a max tile of 3
    // yields 3.
    const int lastTile = fTilesX * fTilesY - 1;
    return static_cast<float>(fMaxTile < 0 || fMaxTile > lastTile ? lastTile : fMaxTile);
}

void TParticleEmitter::StyleParticle(float* vertex, const float* state, int step, float maxTile) const
{
    // Restyling starts from the stored base colour, not from the previous step's result, so stage
    // blends never compound across steps. BlendColour receives each stage colour, the colour so
    // far and that stage's curve value at this step.
    int colour = LoadInt(state + eStateBaseColour);
    for (int k = 0; k < fStageCount; ++k)
        colour = BlendColour(fStageColours[k], colour, fStageCurves[k][step]);
    StoreInt(vertex + eVertexColour, colour);
    vertex[eVertexSize] = fSizeCurve[step] * state[eStateBaseSize];
    if (fParticleType == eBlendedTiles)
        StoreBlendedTiles(vertex, maxTile * fTileCurve[step], maxTile, fTilesX);
}

void TParticleEmitter::EmitParticle(float* vertex, float* state, float maxTile)
{
    const float angleX = TParticleRandom::Float(fSpreadX) - fSpreadX / 2;
    const float angleY = TParticleRandom::Float(fSpreadY) - fSpreadY / 2;
    const float colourBlend = TParticleRandom::Float(1.0f);

    // Velocity starts along +z at fMinSpeed plus a random part. It is turned about x and y by the
    // spread angles, then by fOrientation.
    TVector3 velocity = TVector3(0, 0, 1) * (TParticleRandom::Float(fMaxSpeed - fMinSpeed) + fMinSpeed);
    velocity.RotateX(angleX);
    velocity.RotateY(angleY);
    velocity *= fOrientation;

    // With no shape neither branch runs, and the position stays whatever the slot already holds.
    if (fEmitterShape == ePointShape) {
        vertex[eVertexX] = fPosition.x;
        vertex[eVertexY] = fPosition.y;
        vertex[eVertexZ] = fPosition.z;
    } else if (fEmitterShape == eBoxShape) {
        // Drawn z first: the order fixes which random numbers land where.
        vertex[eVertexZ] = TParticleRandom::Float(fBoxSize.z) + fBoxMinimum.z;
        vertex[eVertexY] = TParticleRandom::Float(fBoxSize.y) + fBoxMinimum.y;
        vertex[eVertexX] = TParticleRandom::Float(fBoxSize.x) + fBoxMinimum.x;
    }

    const float baseSize = TParticleRandom::Float(fMaxSize - fMinSize) + fMinSize;
    vertex[eVertexSize] = baseSize * fSizeCurve[0];

    const int baseColour = BlendColour(fMinColour, fMaxColour, colourBlend);
    int colour = baseColour;
    for (int k = 0; k < fStageCount; ++k)
        colour = BlendColour(fStageColours[k], colour, fStageCurves[k][0]);
    StoreInt(vertex + eVertexColour, colour);

    if (fParticleType == eTiledQuads) {
        // Tiles 0 to maxTile inclusive are candidates. With 4 tiles per row, tile 6 lands in row
        // 1, column 6 − 4 = 2.
        const int tile = TParticleRandom::Int(static_cast<int>(maxTile + 1.0f));
        vertex[eVertexTileRow] = static_cast<float>(tile / fTilesX);
        vertex[eVertexTileColumn] = static_cast<float>(tile - (tile / fTilesX) * fTilesX);
    } else if (fParticleType == eLineSegments) {
        // Both ends of the segment start at the emission point, so it has zero length until the
        // first Update moves it.
        vertex[eVertexPreviousX] = vertex[eVertexX];
        vertex[eVertexPreviousY] = vertex[eVertexY];
        vertex[eVertexPreviousZ] = vertex[eVertexZ];
    } else if (fParticleType == eBlendedTiles) {
        StoreBlendedTiles(vertex, maxTile * fTileCurve[0], maxTile, fTilesX);
    }

    state[eStateVelocityX] = velocity.x;
    state[eStateVelocityY] = velocity.y;
    state[eStateVelocityZ] = velocity.z;
    // Remaining and total life start equal; Update counts remaining down and picks the curve step
    // from the ratio of the two.
    const int life = TParticleRandom::Int(fMaxLife - fMinLife) + fMinLife;
    StoreInt(state + eStateRemainingLife, life);
    StoreInt(state + eStateTotalLife, life);
    StoreInt(state + eStateBaseColour, baseColour);
    state[eStateBaseSize] = baseSize;
}

bool TParticleEmitter::Update()
{
    const float maxTile = MaxTileIndex();
    const int vertexFloats = fFloatsPerVertex;
    const float blend = fForceBlend;
    // keep weights the force term and blend weights the old velocity. With blend 0.999, a uniform
    // force F gives v' = 0.999·v + 0.001·F each step, so the velocity drifts toward F.
    const float keep = 1.0f - blend;

    int i = 0;
    while (i < fCount) {
        float* vertex = fVertices.get() + static_cast<size_t>(i) * vertexFloats;
        float* state = fStates.get() + static_cast<size_t>(i) * kFloatsPerState;
        TVector3 position(vertex[eVertexX], vertex[eVertexY], vertex[eVertexZ]);
        TVector3 velocity(state[eStateVelocityX], state[eStateVelocityY], state[eStateVelocityZ]);

        // Saving the position before the move makes each segment span the last step.
        if (fParticleType == eLineSegments) {
            vertex[eVertexPreviousX] = position.x;
            vertex[eVertexPreviousY] = position.y;
            vertex[eVertexPreviousZ] = position.z;
        }
        // The move uses the velocity from before this step's force, so a change of force shows in
        // the positions one step later.
        position += velocity;

        switch (fForceType) {
        case eUniformForce:
            velocity = blend * velocity + keep * fForceVector;
            break;
        case eDistanceForce: {
            const float r = (position - fForcePosition).Length();
            // At the force position itself the force has no defined pull.
            velocity = r > 0 ? blend * velocity + keep * (fForceVector / r) : blend * velocity;
            break;
        }
        case eRadialForce: {
            TVector3 d = position - fForcePosition;
            // The distance is floored at 0.1, so a particle at or near the force position divides
            // by 0.1 rather than by zero.
            const float r = std::max(d.Length(), 0.1f);
            d /= r;
            velocity = blend * velocity + keep * (d * fForceStrength / r);
            break;
        }
        default:
            break;
        }
        vertex[eVertexX] = position.x;
        vertex[eVertexY] = position.y;
        vertex[eVertexZ] = position.z;
        state[eStateVelocityX] = velocity.x;
        state[eStateVelocityY] = velocity.y;
        state[eStateVelocityZ] = velocity.z;

        const int total = LoadInt(state + eStateTotalLife);
        const int remaining = LoadInt(state + eStateRemainingLife) - 1;
        StoreInt(state + eStateRemainingLife, remaining);
        // 64-bit, since a long life times 99 does not fit an int.
        const int step = static_cast<int>((static_cast<int64_t>(total - remaining) * 99) / total);
        StyleParticle(vertex, state, step, maxTile);

        if (remaining > 0) {
            ++i;
            continue;
        }
        // Removal moves the last live record into this slot and leaves i unchanged, so the
        // particle order changes. If the dead particle was the last one, the loop ends.
        --fCount;
        if (i >= fCount)
            break;
        // The last live particle takes the dead one's place and gets its step now.
        std::memcpy(vertex, fVertices.get() + static_cast<size_t>(fCount) * vertexFloats,
                    sizeof(float) * static_cast<size_t>(vertexFloats));
        std::memcpy(state, fStates.get() + static_cast<size_t>(fCount) * kFloatsPerState,
                    sizeof(float) * kFloatsPerState);
    }

    // Fractional rates accumulate: a rate of 0.4 emits 0, 0 and then 1 particle over three steps,
    // carrying 0.2. Particles that find the buffers full are dropped, not carried. New particles
    // are first moved and aged on the next Update.
    fEmissionCarry += fEmissionRate;
    const int emitted = static_cast<int>(fEmissionCarry);
    fEmissionCarry -= static_cast<float>(emitted);
    for (int n = 0; n < emitted && fCount < fCapacity; ++n) {
        EmitParticle(fVertices.get() + static_cast<size_t>(fCount) * vertexFloats,
                     fStates.get() + static_cast<size_t>(fCount) * kFloatsPerState, maxTile);
        ++fCount;
    }

    // Only normal blending needs depth order. The key pointer starts at the first vertex's z, and
    // Prepare receives the number of floats per vertex record.
    if (fMaterialMode == eNormalBlend && fCount > 0) {
        fSorter.Prepare(static_cast<unsigned>(fCapacity), static_cast<unsigned>(fCount),
                        static_cast<unsigned>(vertexFloats));
        fSorter.Sort(fVertices.get() + eVertexZ, static_cast<unsigned>(fCount));
    }
    return true;
}

void TParticleEmitter::RunLeadTime(int seconds)
{
    if (seconds <= 0)
        return;
    if (seconds > kMaxLeadTimeSeconds) {
        wxLogWarning("TParticleEmitter::RunLeadTime: lead time of %d s shortened to %d s", seconds,
                     kMaxLeadTimeSeconds);
        seconds = kMaxLeadTimeSeconds;
    }
    // That is 40 steps per second, so the 60-second cap means at most 2400 updates.
    const int steps = seconds * 1000 / kStepMilliseconds;
    for (int i = 0; i < steps; ++i)
        Update();
}

const unsigned* TParticleEmitter::GetSortedRanks()
{
    // Prepare's result decides whether a fresh sort runs; the ranks are returned whenever the
    // capacity is above zero.
    if (fSorter.Prepare(static_cast<unsigned>(fCapacity), static_cast<unsigned>(fCount),
                        static_cast<unsigned>(fFloatsPerVertex)))
        fSorter.Sort(fVertices.get() + eVertexZ, static_cast<unsigned>(fCount));
    return fCapacity > 0 ? fSorter.GetRanks() : nullptr;
}

void TParticleEmitter::SetMaterialMode(int mode)
{
    // Values outside the enum leave the current mode in place, without a warning.
    if (mode >= eNormalBlend && mode <= eScreenBlend)
        fMaterialMode = mode;
}

void TParticleEmitter::SetTiles(int tilesX, int tilesY)
{
    // Each count is clamped separately: 0 × 40000 becomes 1 × 32767, and the change is logged.
    const int x = std::clamp(tilesX, 1, kMaxTiles);
    const int y = std::clamp(tilesY, 1, kMaxTiles);
    if (x != tilesX || y != tilesY)
        wxLogWarning("TParticleEmitter::SetTiles: tiles %d x %d outside 1..%d, using %d x %d", tilesX, tilesY,
                     kMaxTiles, x, y);
    fTilesX = x;
    fTilesY = y;
}

void TParticleEmitter::SetMaxTile(int maxTile)
{
    // Stored as given; MaxTileIndex resolves negative or oversized values at every Update.
    fMaxTile = maxTile;
}

void TParticleEmitter::SetEmissionRate(float particlesPerStep)
{
    // NaN fails both comparisons and becomes 0; the rate never needs to exceed a full emitter.
    float rate = particlesPerStep > 0 ? particlesPerStep : 0.0f;
    // For example, −2 becomes 0 and 200000 becomes 100000, each with a warning.
    rate = std::min(rate, static_cast<float>(kMaxParticles));
    if (rate != particlesPerStep)
        wxLogWarning("TParticleEmitter::SetEmissionRate: rate %g outside 0..%d, using %g",
                     static_cast<double>(particlesPerStep), kMaxParticles, static_cast<double>(rate));
    fEmissionRate = rate;
}

void TParticleEmitter::SetSizeRange(float minSize, float maxSize)
{
    fMinSize = minSize;
    fMaxSize = maxSize;
}

void TParticleEmitter::SetSpeedRange(float minSpeed, float maxSpeed)
{
    fMinSpeed = minSpeed;
    fMaxSpeed = maxSpeed;
}

void TParticleEmitter::SetLifeRange(int minLife, int maxLife)
{
    // A life below one step never ends and a life of 0 divides by zero.
    const int low = std::max(minLife, 1);
    // For example, 0..5 becomes 1..5 and 10..3 becomes 10..10.
    const int high = std::max(maxLife, low);
    if (low != minLife || high != maxLife)
        wxLogWarning("TParticleEmitter::SetLifeRange: lives %d..%d out of range, using %d..%d", minLife, maxLife,
                     low, high);
    fMinLife = low;
    fMaxLife = high;
}

void TParticleEmitter::SetColourRange(int minColour, int maxColour)
{
    fMinColour = minColour;
    fMaxColour = maxColour;
}

void TParticleEmitter::SetStageCount(int stages)
{
    // For example, 6 stages become 4; the colours and curves of stages beyond the count are kept
    // but not applied.
    const int clamped = std::clamp(stages, 0, kStageCount);
    if (clamped != stages)
        wxLogWarning("TParticleEmitter::SetStageCount: %d colour stages outside 0..%d, using %d", stages,
                     kStageCount, clamped);
    fStageCount = clamped;
}

void TParticleEmitter::SetStageColour(int stage, int colour)
{
    if (stage >= 0 && stage < kStageCount)
        fStageColours[stage] = colour;
}

void TParticleEmitter::SetStageCurve(int stage, std::span<const float, kCurveSteps> curve)
{
    if (stage >= 0 && stage < kStageCount)
        std::copy(curve.begin(), curve.end(), fStageCurves[stage]);
}

void TParticleEmitter::SetSizeCurve(std::span<const float, kCurveSteps> curve)
{
    std::copy(curve.begin(), curve.end(), fSizeCurve);
}

// NaN fails the comparison and becomes 0; for example, −0.2 becomes 0 and 1.5 becomes 1.
void TParticleEmitter::SetTileCurve(std::span<const float, kCurveSteps> curve)
{
    // Outside 0..1 a tile index would leave the sheet (or, for huge values, the int range).
    for (int i = 0; i < kCurveSteps; ++i)
        fTileCurve[i] = curve[i] > 0 ? std::min(curve[i], 1.0f) : 0.0f;
}

void TParticleEmitter::SetForceType(int forceType)
{
    if (forceType >= eUniformForce && forceType <= eRadialForce)
        fForceType = forceType;
}

void TParticleEmitter::SetForce(float strength, float rotationX, float rotationZ)
{
    fForceStrength = strength;
    fForceRotationX = rotationX;
    fForceRotationZ = rotationZ;
    // The angles and strength are kept for the getters. With both angles 0 and strength 9.8, the
    // vector is (0, −9.8, 0).
    TVector3 force(0, -1, 0);
    force.RotateX(rotationX);
    force.RotateZ(rotationZ);
    fForceVector = force * strength;
}
