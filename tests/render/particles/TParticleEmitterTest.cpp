/*
 * Exercises TParticleEmitter through its setters, its Update step and the raw vertex and state
 * buffers it exposes. Helpers below build curves, find a particle's record by stride, and read
 * float slots that hold integers bit for bit. Most tests set an emitter up with MakeStill so
 * positions and velocities are predictable, run Update a set number of times, then read slots by
 * index. Tests that touch randomness either check ranges over many particles or fix the clock with
 * ScopedClock so that runs repeat exactly.
 */
#include "ScopedClock.h"
#include "ScopedLogCapture.h"

#include "render/particles/TParticleEmitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using TCurve = std::array<float, TParticleEmitter::kCurveSteps>;

// A curve with every entry equal to value, for a stage weight or tile position that must not
// change as a particle ages.
TCurve Filled(float value)
{
    TCurve curve;
    curve.fill(value);
    return curve;
}

// Entry i is i: a particle's size then shows the step it is at.
TCurve Steps()
{
    TCurve curve;
    for (int i = 0; i < TParticleEmitter::kCurveSteps; ++i)
        curve[i] = static_cast<float>(i);
    return curve;
}

// The vertex record length depends on the particle type, so the stride is read from the emitter.
// The index is widened to size_t before multiplying.
const float* Vertex(const TParticleEmitter& emitter, int i)
{
    return emitter.GetVertices() + static_cast<size_t>(i) * emitter.GetFloatsPerVertex();
}

// State records have a fixed length, unlike vertex records.
const float* State(const TParticleEmitter& emitter, int i)
{
    return emitter.GetStates() + static_cast<size_t>(i) * TParticleEmitter::kFloatsPerState;
}

// Some float slots store integers bit for bit (life, remaining steps, colours), so they are read
// back with bit_cast and not converted numerically.
int IntAt(const float* slot)
{
    return std::bit_cast<int>(*slot);
}

// A point emitter at the origin sending particles straight up at a fixed speed, with no force.
void MakeStill(TParticleEmitter& emitter, int capacity, int type)
{
    // Fixed speed and size remove random spread. Force blend 1 keeps the whole velocity, so
    // particles move a steady 0.5 per step. Additive blending leaves records in emission order,
    // without depth sorting.
    emitter.SetBuffers(capacity, type);
    emitter.SetPointEmitter(TVector3(0, 0, 0), TVector3(0, 1, 0), 0, 0);
    emitter.SetSpeedRange(0.5f, 0.5f);
    emitter.SetSizeRange(1, 1);
    emitter.SetForce(0, 0, 0);
    emitter.SetForceBlend(1);
    emitter.SetMaterialMode(TParticleEmitter::eAdditiveBlend);
}

void ExpectNear(const TVector3& expected, const TVector3& actual, float tolerance = 1e-5f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

} // namespace

TEST(TParticleEmitter, StartsWithTheDocumentedValues)
{
    TParticleEmitter emitter;
    // The default x is compared as bits, so only the exact stored float passes.
    EXPECT_EQ(0x47C34FF3u, std::bit_cast<uint32_t>(emitter.GetPosition().x));
    EXPECT_EQ(10.0f, emitter.GetEmissionRate());
    EXPECT_EQ(10000, emitter.GetMinLife());
    EXPECT_EQ(TVector3(0, -1, 0), emitter.GetForceVector());
    EXPECT_EQ(0, emitter.GetCapacity());
    EXPECT_EQ(nullptr, emitter.GetVertices());
    EXPECT_EQ(nullptr, emitter.GetSortedRanks());
    // Without buffers a step does nothing.
    EXPECT_TRUE(emitter.Update());
    EXPECT_EQ(0, emitter.GetCount());
}

TEST(TParticleEmitter, BoxCornersAreOrderedPerCoordinate)
{
    TParticleEmitter emitter;
    // The corners are given in mixed order. The minimum and maximum are taken per coordinate: x
    // from 2 and 0, y from 0 and 3, z from 1 and -1.
    emitter.SetBoxEmitter(TVector3(2, 0, 1), TVector3(0, 3, -1), TVector3(0, 1, 0), 0, 0);
    EXPECT_EQ(TVector3(0, 0, -1), emitter.GetBoxMinimum());
    EXPECT_EQ(TVector3(2, 3, 1), emitter.GetBoxMaximum());
    EXPECT_EQ(TParticleEmitter::eBoxShape, emitter.GetEmitterShape());

    // Every particle starts inside the box (emitted particles have not moved yet).
    emitter.SetBuffers(200, TParticleEmitter::ePlainParticles);
    // A rate equal to the capacity fills all 200 records in one step.
    emitter.SetEmissionRate(200);
    emitter.Update();
    ASSERT_EQ(200, emitter.GetCount());
    for (int i = 0; i < emitter.GetCount(); ++i) {
        const float* v = Vertex(emitter, i);
        // Each range is half open: the lower corner is inclusive and the upper one exclusive.
        ASSERT_GE(v[0], 0.0f);
        ASSERT_LT(v[0], 2.0f);
        ASSERT_GE(v[1], 0.0f);
        ASSERT_LT(v[1], 3.0f);
        ASSERT_GE(v[2], -1.0f);
        ASSERT_LT(v[2], 1.0f);
    }
}

TEST(TParticleEmitter, OrientationTurnsPlusZIntoTheDirection)
{
    TParticleEmitter emitter;
    emitter.SetPointEmitter(TVector3(0, 0, 0), TVector3(0, 1, 0), 0, 0);
    const TMatrix3& m = emitter.GetOrientation();
    // These are the nine entries for direction (0, 1, 0), each compared within 1e-6.
    const float expected[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(expected[i], m.m[i], 1e-6f) << i;

    // The cases cover the axes, lengths other than one (compared against the normalised direction)
    // and the direct opposite (0, -1, 0).
    const TVector3 directions[] = {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, -2}, {1, 1, 1}, {-2, 0.5f, 3}, {0, -1, 0}};
    for (const TVector3& d : directions) {
        SCOPED_TRACE(testing::Message() << d.x << " " << d.y << " " << d.z);
        emitter.SetPointEmitter(TVector3(0, 0, 0), d, 0, 0);
        TVector3 z(0, 0, 1);
        // The orientation applied to +z must give the unit direction.
        z *= emitter.GetOrientation();
        ExpectNear(d / d.Length(), z);
    }

    // A zero direction has nothing to turn towards: particles go along +z rather than NaN.
    emitter.SetPointEmitter(TVector3(0, 0, 0), TVector3(0, 0, 0), 0, 0);
    TVector3 z(0, 0, 1);
    z *= emitter.GetOrientation();
    EXPECT_EQ(TVector3(0, 0, 1), z);
}

TEST(TParticleEmitter, EmitsTheRatePerStepCarryingFractions)
{
    TParticleEmitter emitter;
    MakeStill(emitter, 10, TParticleEmitter::ePlainParticles);
    // Fractions carry between steps. Running totals of 0.5, 1.0, 1.5 and so on give the counts 0,
    // 1, 1, 2, 2, 3. The default minimum life of 10000 steps keeps every particle alive here.
    emitter.SetEmissionRate(0.5f);
    const int counts[] = {0, 1, 1, 2, 2, 3};
    for (int expected : counts) {
        emitter.Update();
        EXPECT_EQ(expected, emitter.GetCount());
    }

    // Emission stops at capacity; the surplus is dropped, not owed.
    emitter.SetEmissionRate(100);
    // 100 are asked for with 3 alive, but only 7 records are free, so the count stops at 10.
    emitter.Update();
    EXPECT_EQ(10, emitter.GetCount());
    // A rate of zero then emits nothing, which shows the dropped surplus was not stored.
    emitter.SetEmissionRate(0);
    emitter.Update();
    EXPECT_EQ(10, emitter.GetCount());
}

TEST(TParticleEmitter, MovesParticlesAndAppliesTheForce)
{
    TParticleEmitter emitter;
    // Line segments keep the previous position in vertex slots 5 to 7.
    MakeStill(emitter, 4, TParticleEmitter::eLineSegments);
    emitter.SetPointEmitter(TVector3(1, 2, 3), TVector3(0, 1, 0), 0, 0);
    emitter.SetEmissionRate(1);
    emitter.Update();
    ASSERT_EQ(1, emitter.GetCount());
    const float* v = Vertex(emitter, 0);
    const float* s = State(emitter, 0);
    // A particle does not move in the step that emits it. Its velocity is direction times speed:
    // (0, 0.5, 0).
    ExpectNear(TVector3(1, 2, 3), TVector3(v[0], v[1], v[2]));
    ExpectNear(TVector3(0, 0.5f, 0), TVector3(s[0], s[1], s[2]));

    emitter.SetEmissionRate(0);
    emitter.Update();
    // 2 plus the velocity 0.5.
    ExpectNear(TVector3(1, 2.5f, 3), TVector3(v[0], v[1], v[2]));
    // A line segment runs from where the particle was before the step.
    ExpectNear(TVector3(1, 2, 3), TVector3(v[5], v[6], v[7]));

    // Uniform force: half the velocity is kept, half becomes the force vector (0, -2, 0).
    emitter.SetForce(2, 0, 0);
    // Strength 2 with no rotation gives the force vector (0, -2, 0).
    EXPECT_EQ(2.0f, emitter.GetForceStrength());
    emitter.SetForceBlend(0.5f);
    // The position first moves by the old velocity (2.5 + 0.5 = 3.0). Then the velocity becomes
    // 0.5 × 0.5 + 0.5 × (-2) = -0.75.
    emitter.Update();
    ExpectNear(TVector3(1, 3.0f, 3), TVector3(v[0], v[1], v[2]));
    ExpectNear(TVector3(0, -0.75f, 0), TVector3(s[0], s[1], s[2]));

    // Radial force: pushes away from the force position, weakened by the distance (here 2).
    emitter.SetForceType(TParticleEmitter::eRadialForce);
    // After the next move y is 3.0 - 0.75 = 2.25, so a force position at y 0.25 is 2 below.
    emitter.SetForcePosition(TVector3(1, 0.25f, 3)); // 2 below the position after the next move
    emitter.Update();
    ExpectNear(TVector3(1, 2.25f, 3), TVector3(v[0], v[1], v[2]));
    // The unit direction away from the force (+1) times strength 2, divided by distance 2, gives
    // 1. Blended half and half with -0.75, that is 0.125.
    ExpectNear(TVector3(0, 0.5f * -0.75f + 0.5f * (1 * 2 / 2.0f), 0), TVector3(s[0], s[1], s[2]));

    // Distance force at the force position itself: no pull, only the kept share of the velocity.
    emitter.SetForceType(TParticleEmitter::eDistanceForce);
    // The particle will be at 2.25 + s[1] after the move, so the force position sits exactly on it
    // and the distance is zero.
    emitter.SetForcePosition(TVector3(1, 2.25f + s[1], 3));
    const float before = s[1];
    emitter.Update();
    EXPECT_FLOAT_EQ(0.5f * before, s[1]);
    EXPECT_FALSE(std::isnan(s[1]));
}

TEST(TParticleEmitter, ForceVectorTurnsAboutXThenZ)
{
    const float quarter = std::numbers::pi_v<float> / 2;
    struct ForceCase
    {
        float strength, rotationX, rotationZ;
        TVector3 expected;
    };
    // The last case shows the order of the turns. About x first, (0, -1, 0) becomes +z, and a turn
    // about z leaves +z alone. About z first would give +x, as in the third case.
    const ForceCase cases[] = {
        {2, 0, 0, {0, -2, 0}},
        {2, quarter, 0, {0, 0, 2}},
        {1, 0, quarter, {1, 0, 0}},
        {1, quarter, quarter, {0, 0, 1}},
    };
    for (const ForceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rotationX << " " << c.rotationZ);
        TParticleEmitter emitter;
        emitter.SetForce(c.strength, c.rotationX, c.rotationZ);
        ExpectNear(c.expected, emitter.GetForceVector());
        // The angles are stored as given.
        EXPECT_EQ(c.rotationX, emitter.GetForceRotationX());
        EXPECT_EQ(c.rotationZ, emitter.GetForceRotationZ());
    }
}

TEST(TParticleEmitter, AgesParticlesAndMovesTheLastIntoADeadOnesPlace)
{
    TParticleEmitter emitter;
    MakeStill(emitter, 4, TParticleEmitter::ePlainParticles);
    // The size slot (vertex slot 3) now shows the curve step reached.
    emitter.SetSizeCurve(Steps());
    emitter.SetEmissionRate(1);
    emitter.SetLifeRange(2, 2);
    emitter.Update(); // A: life 2
    emitter.SetLifeRange(5, 5);
    emitter.Update(); // A at step 49, B: life 5
    ASSERT_EQ(2, emitter.GetCount());
    // Curve step = elapsed steps × 99 / life, in integers: (1 × 99) / 2 = 49. The new particle B
    // is at step 0.
    EXPECT_EQ(49.0f, Vertex(emitter, 0)[3]);
    EXPECT_EQ(0.0f, Vertex(emitter, 1)[3]);

    emitter.SetEmissionRate(0);
    // A reaches its life of 2 here.
    emitter.Update(); // A dies; B moves into record 0 and takes its step there
    ASSERT_EQ(1, emitter.GetCount());
    // State slot 4 holds the life and slot 3 the steps left: 5 at emission, 4 after one step.
    EXPECT_EQ(5, IntAt(State(emitter, 0) + 4));
    EXPECT_EQ(4, IntAt(State(emitter, 0) + 3));
    EXPECT_EQ(19.0f, Vertex(emitter, 0)[3]); // (1 × 99) / 5
    // B has moved once, by 0.5.
    EXPECT_NEAR(0.5f, Vertex(emitter, 0)[1], 1e-6f);

    // A particle in the last record dies without a copy; one of life 1 gets step 99 and dies.
    emitter.SetLifeRange(1, 1);
    emitter.SetEmissionRate(1);
    // A new particle C of life 1 is appended after B, in record 1.
    emitter.Update();
    ASSERT_EQ(2, emitter.GetCount());
    emitter.SetEmissionRate(0);
    emitter.Update();
    ASSERT_EQ(1, emitter.GetCount());
    // B now has 5 - 3 = 2 steps left, with 3 elapsed.
    EXPECT_EQ(2, IntAt(State(emitter, 0) + 3));
    EXPECT_EQ(59.0f, Vertex(emitter, 0)[3]); // (3 × 99) / 5
}

TEST(TParticleEmitter, ColoursFollowTheStages)
{
    struct StageCase
    {
        const char* name;
        int stages;
        float weight;
        int expected;
    };
    // Half weight blends each channel halfway and rounds down, e.g. (0x10 + 0xFF) / 2 = 0x87 and
    // (0x20 + 0xFF) / 2 = 0x8F.
    const StageCase cases[] = {
        {"no stage: base colour", 0, 1.0f, 0x102030},
        {"full weight: stage colour", 1, 1.0f, 0xFFFFFF},
        {"half weight", 1, 0.5f, 0x878F97},
        {"second stage over the first", 2, 1.0f, 0x0000FF},
    };
    for (const StageCase& c : cases) {
        SCOPED_TRACE(c.name);
        TParticleEmitter emitter;
        MakeStill(emitter, 2, TParticleEmitter::ePlainParticles);
        emitter.SetColourRange(0x102030, 0x102030);
        emitter.SetStageCount(c.stages);
        emitter.SetStageColour(0, 0xFFFFFF);
        // Stage 1 is set in every case, but only stages within the stage count change the colour.
        emitter.SetStageColour(1, 0x0000FF);
        emitter.SetStageCurve(0, Filled(c.weight));
        emitter.SetStageCurve(1, Filled(c.weight));
        emitter.SetEmissionRate(1);
        emitter.Update();
        // Vertex slot 4 holds the displayed colour. State slot 5 keeps the base colour unchanged.
        EXPECT_EQ(c.expected, IntAt(Vertex(emitter, 0) + 4));
        EXPECT_EQ(0x102030, IntAt(State(emitter, 0) + 5));
        // A second step gives the same colour, so stages are applied to the base colour again
        // rather than compounding.
        emitter.Update();
        EXPECT_EQ(c.expected, IntAt(Vertex(emitter, 0) + 4));
    }
}

TEST(TParticleEmitter, TiledQuadsPickTilesUpToTheMaxTile)
{
    struct TileCase
    {
        int maxTile;
        int highest;
    };
    // A 4 × 2 sheet has tiles 0 to 7. A negative or too large maximum allows all of them; 2 limits
    // the tiles to 0 to 2.
    const TileCase cases[] = {{-1, 7}, {2, 2}, {99, 7}, {-5, 7}};
    for (const TileCase& c : cases) {
        SCOPED_TRACE(c.maxTile);
        TParticleEmitter emitter;
        MakeStill(emitter, 500, TParticleEmitter::eTiledQuads);
        emitter.SetTiles(4, 2);
        emitter.SetMaxTile(c.maxTile);
        // Many particles, so the highest allowed tile is expected to turn up.
        emitter.SetEmissionRate(500);
        emitter.Update();
        int highest = 0;
        for (int i = 0; i < emitter.GetCount(); ++i) {
            const float* v = Vertex(emitter, i);
            ASSERT_GE(v[5], 0.0f);
            ASSERT_LT(v[5], 4.0f);
            // v[5] is the column and v[6] the row, so the tile index is row × 4 + column.
            highest = std::max(highest, static_cast<int>(v[6] * 4 + v[5]));
        }
        EXPECT_EQ(c.highest, highest);
    }
}

TEST(TParticleEmitter, BlendedTilesFollowTheTileCurve)
{
    struct BlendCase
    {
        float position;
        uint32_t weight;
        float first[2];
        float second[2];
    };
    // The curve value is scaled over tiles 0 to 7, e.g. 0.5 gives 3.5. Tile 3 is column 3, row 0
    // and tile 4 is column 0, row 1. A NaN position falls back to tiles 0 and 1, like 0.
    const BlendCase cases[] = {
        {0.5f, 0x7F7F7F7Fu, {3, 0}, {0, 1}}, // 3.5 of 7: halfway from tile 3 to tile 4
        {1.0f, 0u, {3, 1}, {3, 1}},          // the last tile blends with itself
        {0.0f, 0u, {0, 0}, {1, 0}},
        {5.0f, 0u, {3, 1}, {3, 1}},          // beyond the range: held at the last tile
        {std::numeric_limits<float>::quiet_NaN(), 0u, {0, 0}, {1, 0}},
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.position);
        TParticleEmitter emitter;
        MakeStill(emitter, 1, TParticleEmitter::eBlendedTiles);
        emitter.SetTiles(4, 2);
        emitter.SetTileCurve(Filled(c.position));
        emitter.SetEmissionRate(1);
        // Two steps check that the tile pair is rewritten on each update, not only at emission.
        for (int step = 0; step < 2; ++step) {
            emitter.Update();
            const float* v = Vertex(emitter, 0);
            // The weight in v[5] is compared bit for bit. The first tile is in v[6..7] and the
            // second in v[8..9], as column then row.
            EXPECT_EQ(c.weight, std::bit_cast<uint32_t>(v[5]));
            EXPECT_EQ(c.first[0], v[6]);
            EXPECT_EQ(c.first[1], v[7]);
            EXPECT_EQ(c.second[0], v[8]);
            EXPECT_EQ(c.second[1], v[9]);
        }
    }
}

TEST(TParticleEmitter, KeepsParticlesDepthSortedInNormalBlending)
{
    TParticleEmitter emitter;
    emitter.SetBuffers(300, TParticleEmitter::eTiledQuads);
    emitter.SetBoxEmitter(TVector3(-1, -1, -5), TVector3(1, 1, 5), TVector3(0, 0, 1), 1.0f, 1.0f);
    emitter.SetMaterialMode(TParticleEmitter::eNormalBlend);
    emitter.SetLifeRange(5, 20);
    emitter.SetEmissionRate(30);
    for (int step = 0; step < 40; ++step) {
        emitter.Update();
        // Ranks are float offsets of record starts in the vertex buffer, so each must be a
        // multiple of the stride below count × stride.
        const unsigned* ranks = emitter.GetSortedRanks();
        ASSERT_NE(nullptr, ranks);
        const int stride = emitter.GetFloatsPerVertex();
        for (int i = 1; i < emitter.GetCount(); ++i) {
            ASSERT_LT(ranks[i], static_cast<unsigned>(emitter.GetCount() * stride));
            ASSERT_EQ(0u, ranks[i] % stride);
            // Slot 2 is z: the ranked records must have z ascending.
            ASSERT_LE(emitter.GetVertices()[ranks[i - 1] + 2], emitter.GetVertices()[ranks[i] + 2]);
        }
    }
}

TEST(TParticleEmitter, IsDeterministicForAFixedClock)
{
    // Each run advances a fixed clock by the given milliseconds before building the emitter, which
    // makes the random seed depend only on that value.
    auto run = [](int64_t milliseconds) {
        ScopedClock clock;
        clock.Advance(milliseconds);
        TParticleEmitter emitter;
        emitter.SetBuffers(100, TParticleEmitter::eBlendedTiles);
        emitter.SetBoxEmitter(TVector3(-1, -1, -1), TVector3(1, 1, 1), TVector3(0.3f, 1, 0.2f), 0.8f, 0.4f);
        emitter.SetSpeedRange(0.01f, 0.05f);
        emitter.SetLifeRange(10, 30);
        emitter.SetColourRange(0x000000, 0xFFFFFF);
        emitter.SetTiles(3, 3);
        emitter.SetTileCurve(Steps());
        emitter.SetEmissionRate(3.5f);
        for (int step = 0; step < 60; ++step)
            emitter.Update();
        const float* v = emitter.GetVertices();
        return std::vector<float>(v, v + static_cast<size_t>(emitter.GetCount()) * emitter.GetFloatsPerVertex());
    };
    const std::vector<float> first = run(5000);
    const std::vector<float> second = run(5000);
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.size(), second.size());
    // The same milliseconds must give byte-identical vertices, and 5001 must differ in size or
    // content.
    EXPECT_EQ(0, std::memcmp(first.data(), second.data(), first.size() * sizeof(float)));
    const std::vector<float> other = run(5001);
    EXPECT_TRUE(other.size() != first.size() ||
                std::memcmp(first.data(), other.data(), first.size() * sizeof(float)) != 0);
}

TEST(TParticleEmitter, ClampsConfigurationFromGameData)
{
    ScopedLogCapture log;
    TParticleEmitter emitter;

    // The capacity is capped at kMaxParticles and a warning names the allowed range.
    emitter.SetBuffers(200000, TParticleEmitter::eTiledQuads);
    EXPECT_EQ(TParticleEmitter::kMaxParticles, emitter.GetCapacity());
    EXPECT_TRUE(log.Contains("particle count 200000 outside 0..100000", wxLOG_Warning));
    // A negative capacity becomes 0. Type 9 is unknown, so tiled quads stay, with 7 floats per
    // vertex.
    emitter.SetBuffers(-5, 9); // an unknown type keeps the previous one
    EXPECT_EQ(0, emitter.GetCapacity());
    EXPECT_EQ(TParticleEmitter::eTiledQuads, emitter.GetParticleType());
    EXPECT_EQ(7, emitter.GetFloatsPerVertex());
    emitter.SetEmissionRate(5);
    // Update still succeeds with no records and emits nothing.
    EXPECT_TRUE(emitter.Update());
    EXPECT_EQ(0, emitter.GetCount());

    // Tile counts below 1 become 1, and counts above kMaxTiles are capped.
    emitter.SetTiles(0, -3);
    EXPECT_EQ(1, emitter.GetTilesX());
    EXPECT_EQ(1, emitter.GetTilesY());
    emitter.SetTiles(100000, 4);
    EXPECT_EQ(TParticleEmitter::kMaxTiles, emitter.GetTilesX());

    struct LifeCase
    {
        int min, max, expectedMin, expectedMax;
    };
    // A minimum below 1 becomes 1, and a maximum below the minimum becomes the minimum, e.g. 10..5
    // gives 10..10 and 0..-5 gives 1..1.
    const LifeCase lives[] = {{0, -5, 1, 1}, {10, 5, 10, 10}, {-3, 7, 1, 7}, {4, 9, 4, 9}};
    for (const LifeCase& c : lives) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        emitter.SetLifeRange(c.min, c.max);
        EXPECT_EQ(c.expectedMin, emitter.GetMinLife());
        EXPECT_EQ(c.expectedMax, emitter.GetMaxLife());
    }

    struct RateCase
    {
        float rate, expected;
    };
    // NaN and negative rates become 0. Very large and infinite rates are capped at 100000.
    const RateCase rates[] = {{std::numeric_limits<float>::quiet_NaN(), 0},
                              {-3, 0},
                              {1e9f, 100000},
                              {std::numeric_limits<float>::infinity(), 100000},
                              {2.5f, 2.5f}};
    for (const RateCase& c : rates) {
        SCOPED_TRACE(c.rate);
        emitter.SetEmissionRate(c.rate);
        EXPECT_EQ(c.expected, emitter.GetEmissionRate());
    }

    // Stage counts are kept within 0 to 4.
    emitter.SetStageCount(7);
    EXPECT_EQ(4, emitter.GetStageCount());
    emitter.SetStageCount(-1);
    EXPECT_EQ(0, emitter.GetStageCount());

    // Mode 3 is refused and the previous mode 1 stays.
    emitter.SetMaterialMode(1);
    emitter.SetMaterialMode(3);
    EXPECT_EQ(1, emitter.GetMaterialMode());
}

TEST(TParticleEmitter, LeadTimeRunsAtMostOneMinuteOfSteps)
{
    struct LeadCase
    {
        int seconds;
        int steps;
    };
    // The lead time runs 40 steps per second (2 s gives 80), capped at 60 s, which is 2400 steps.
    // Zero, negative and minimum-int values run nothing.
    const LeadCase cases[] = {{0, 0}, {-4, 0}, {2, 80}, {60, 2400}, {3600, 2400}, {std::numeric_limits<int>::min(), 0}};
    for (const LeadCase& c : cases) {
        SCOPED_TRACE(c.seconds);
        ScopedLogCapture log;
        TParticleEmitter emitter;
        // One long-lived particle from the first step on: its age counts the steps run.
        MakeStill(emitter, 1, TParticleEmitter::ePlainParticles);
        emitter.SetLifeRange(100000, 100000);
        emitter.SetEmissionRate(1);
        emitter.RunLeadTime(c.seconds);
        // The particle is emitted on the first step with 100000 steps left and loses one on each
        // later step, so steps run = 100000 - left + 1.
        const int steps = emitter.GetCount() == 0 ? 0 : 100000 - IntAt(State(emitter, 0) + 3) + 1;
        EXPECT_EQ(c.steps, steps);
        // The warning appears only when the seconds exceed 60.
        EXPECT_EQ(c.seconds > 60, log.Contains("shortened to 60 s", wxLOG_Warning));
    }
}
