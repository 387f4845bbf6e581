/*
 * Builds TParticleVertexArray from emitters set up by Configure and checks the geometry for each
 * particle type against the emitter's own records. Tiled quads give four corners per particle,
 * line segments two ends, blended tiles one blended quad, and plain particles or empty emitters
 * nothing.
 */
#include "ScopedClock.h"

#include "render/particles/TParticleEmitter.h"
#include "render/particles/TParticleVertexArray.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Still particles of half size 10 and colour 0x332211 on a 4 x 2 tile sheet of tile aspect 0.5.
void Configure(TParticleEmitter& emitter, int type, int capacity, int materialMode)
{
    // A rate equal to the capacity fills every record in the single Update. Zero speed leaves
    // particles where the box placed them.
    emitter.SetBuffers(capacity, type);
    emitter.SetBoxEmitter(TVector3(-5, -5, -5), TVector3(5, 5, 5), TVector3(0, 1, 0), 0, 0);
    emitter.SetSpeedRange(0, 0);
    emitter.SetSizeRange(10, 10);
    emitter.SetColourRange(0x332211, 0x332211);
    emitter.SetStageCount(0);
    emitter.SetTiles(4, 2);
    emitter.SetTileAspect(0.5f);
    emitter.SetMaterialMode(materialMode);
    emitter.SetEmissionRate(static_cast<float>(capacity));
    emitter.Update();
}

// Colour bytes come low byte first: 0x11, 0x22, 0x33 from 0x332211, then alpha 0xFF.
void ExpectColour(const uint8_t* colour)
{
    EXPECT_EQ(0x11, colour[0]);
    EXPECT_EQ(0x22, colour[1]);
    EXPECT_EQ(0x33, colour[2]);
    EXPECT_EQ(0xFF, colour[3]);
}

} // namespace

TEST(TParticleVertexArray, TiledQuadsSpanTheTileAspectAndTheirTile)
{
    ScopedClock clock; // a fixed seed: the same tiles every run
    TParticleEmitter emitter;
    Configure(emitter, TParticleEmitter::eTiledQuads, 64, TParticleEmitter::eAdditiveBlend);
    TParticleVertexArray array;
    array.Build(emitter);
    const auto& vertices = array.GetQuadVertices();
    // 64 particles × 4 corners.
    ASSERT_EQ(64u * 4, vertices.size());

    bool sawLastTile = false;
    for (int n = 0; n < emitter.GetCount(); ++n) {
        SCOPED_TRACE(n);
        const float* v = emitter.GetVertices() + n * emitter.GetFloatsPerVertex();
        const TParticleVertex* q = &vertices[static_cast<size_t>(n) * 4];
        // Record order without depth sorting; 20 units across and 40 down.
        EXPECT_EQ(v[2], q[0].z);
        // Half size 10 gives a width of 20. Tile aspect 0.5 doubles the height to 40, so half
        // height 20. Corners run top-left, top-right, bottom-right, bottom-left.
        EXPECT_FLOAT_EQ(v[0] - 10, q[0].x);
        EXPECT_FLOAT_EQ(v[1] + 20, q[0].y);
        EXPECT_FLOAT_EQ(v[0] + 10, q[1].x);
        EXPECT_FLOAT_EQ(v[1] + 20, q[1].y);
        EXPECT_FLOAT_EQ(v[0] + 10, q[2].x);
        EXPECT_FLOAT_EQ(v[1] - 20, q[2].y);
        EXPECT_FLOAT_EQ(v[0] - 10, q[3].x);
        EXPECT_FLOAT_EQ(v[1] - 20, q[3].y);
        ExpectColour(q[2].colour);
        // In texture coordinates a tile is 1/4 wide for 4 columns and 1/2 high for 2 rows.
        EXPECT_FLOAT_EQ(q[0].s + 0.25f, q[1].s);
        EXPECT_FLOAT_EQ(q[0].t + 0.5f, q[3].t);
        // The last tile, column 3 and row 1, spans s 0.75 to 1 and t 0.5 to 1.
        if (v[5] == 3 && v[6] == 1) {
            sawLastTile = true;
            EXPECT_EQ(0.75f, q[0].s);
            EXPECT_EQ(0.5f, q[0].t);
            EXPECT_EQ(1.0f, q[2].s);
            EXPECT_EQ(1.0f, q[2].t);
        }
    }
    EXPECT_TRUE(sawLastTile);
}

TEST(TParticleVertexArray, NormalBlendingDrawsBackToFront)
{
    TParticleEmitter emitter;
    Configure(emitter, TParticleEmitter::eTiledQuads, 100, TParticleEmitter::eNormalBlend);
    TParticleVertexArray array;
    array.Build(emitter);
    const auto& vertices = array.GetQuadVertices();
    ASSERT_EQ(400u, vertices.size());
    for (size_t i = 4; i < vertices.size(); i += 4)
        ASSERT_GE(vertices[i - 4].z, vertices[i].z);
}

TEST(TParticleVertexArray, LinesRunFromThePositionToThePreviousOne)
{
    TParticleEmitter emitter;
    Configure(emitter, TParticleEmitter::eLineSegments, 10, TParticleEmitter::eNormalBlend);
    // The force gives every particle a velocity of (0, -1, 0); the next step moves them by it.
    emitter.SetForce(1, 0, 0);
    emitter.SetForceBlend(0);
    emitter.SetEmissionRate(0);
    emitter.Update();
    emitter.Update();
    TParticleVertexArray array;
    array.Build(emitter);
    const auto& ends = array.GetLineVertices();
    // 10 particles × 2 ends.
    ASSERT_EQ(20u, ends.size());
    for (int n = 0; n < 10; ++n) {
        const float* v = emitter.GetVertices() + n * emitter.GetFloatsPerVertex();
        // The first end is the current position and the second the previous one, which carries the
        // colour as well.
        EXPECT_EQ(v[0], ends[n * 2].x);
        EXPECT_EQ(v[1], ends[n * 2].y);
        EXPECT_EQ(v[2], ends[n * 2].z);
        EXPECT_EQ(v[0], ends[n * 2 + 1].x);
        EXPECT_FLOAT_EQ(v[1] + 1, ends[n * 2 + 1].y);
        EXPECT_EQ(v[2], ends[n * 2 + 1].z);
        ExpectColour(ends[n * 2 + 1].colour);
    }
    EXPECT_TRUE(array.GetQuadVertices().empty());
}

TEST(TParticleVertexArray, BlendedQuadsPutTheSecondTileOnUnitZero)
{
    TParticleEmitter emitter;
    std::array<float, TParticleEmitter::kCurveSteps> half;
    half.fill(0.5f);
    // The curve is set before Configure, because Configure runs the only Update.
    emitter.SetTileCurve(half); // 3.5 of 7: tiles 3 and 4, half and half
    Configure(emitter, TParticleEmitter::eBlendedTiles, 3, TParticleEmitter::eScreenBlend);
    TParticleVertexArray array;
    array.Build(emitter);
    ASSERT_EQ(3u, array.GetBlendedQuads().size());
    const TParticleBlendedQuad& quad = array.GetBlendedQuads()[0];
    // Every channel of the blend colour carries the half weight.
    for (float channel : quad.blendColour)
        EXPECT_FLOAT_EQ(127.0f / 255.0f, channel);
    ExpectColour(quad.colour);
    // Tile 4 (column 0, row 1) on unit 0, tile 3 (column 3, row 0) on unit 1.
    EXPECT_EQ(0.0f, quad.corners[0].s0);
    EXPECT_EQ(0.5f, quad.corners[0].t0);
    EXPECT_EQ(0.25f, quad.corners[2].s0);
    EXPECT_EQ(1.0f, quad.corners[2].t0);
    EXPECT_EQ(0.75f, quad.corners[0].s1);
    EXPECT_EQ(0.0f, quad.corners[0].t1);
    EXPECT_EQ(1.0f, quad.corners[2].s1);
    EXPECT_EQ(0.5f, quad.corners[2].t1);
}

TEST(TParticleVertexArray, PlainAndEmptyEmittersGiveNothing)
{
    TParticleVertexArray array;
    TParticleEmitter plain;
    Configure(plain, TParticleEmitter::ePlainParticles, 5, TParticleEmitter::eNormalBlend);
    array.Build(plain);
    EXPECT_TRUE(array.GetQuadVertices().empty());
    EXPECT_TRUE(array.GetLineVertices().empty());
    EXPECT_TRUE(array.GetBlendedQuads().empty());

    TParticleEmitter empty;
    Configure(empty, TParticleEmitter::eTiledQuads, 0, TParticleEmitter::eNormalBlend);
    array.Build(empty);
    EXPECT_TRUE(array.GetQuadVertices().empty());
}
