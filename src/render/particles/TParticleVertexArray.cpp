// TParticleVertexArray: corner rules of the particle quads and the record walks per type.
#include "render/particles/TParticleVertexArray.h"

#include "render/particles/TParticleEmitter.h"

#include <bit>

namespace {

// The particle colour with alpha forced opaque, in memory order red, green, blue, alpha.
void OpaqueColour(const float* vertex, uint8_t* colour)
{
    // The colour float is read as its 32-bit pattern, low byte first: 0x80402010 gives red 0x10,
    // green 0x20, blue 0x40, and the high byte is replaced by 0xFF.
    const uint32_t packed = std::bit_cast<uint32_t>(vertex[TParticleEmitter::eVertexColour]);
    colour[0] = static_cast<uint8_t>(packed & 0xFF);
    colour[1] = static_cast<uint8_t>((packed >> 8) & 0xFF);
    colour[2] = static_cast<uint8_t>((packed >> 16) & 0xFF);
    colour[3] = 0xFF;
}

// Corners run 0 top left, 1 top right, 2 bottom right, 3 bottom left: right for 1 and 2, the
// lower row (y down by the tile's height) for 2 and 3.
bool IsRight(int corner)
{
    return corner == 1 || corner == 2;
}

bool IsLower(int corner)
{
    return corner >= 2;
}

// Half extents of a particle quad in world units, and one tile's extent in texture coordinates.
struct TQuadFrame
{
    float halfWidth;
    float halfHeight;
    float tileWidth; // in texture coordinates
    float tileHeight;
};

TQuadFrame Frame(const TParticleEmitter& emitter, const float* vertex)
{
    // The particle size is the half-width and the height follows the tile aspect; size 2 and
    // aspect 2 on a 4 by 2 tile grid give half-width 2, half-height 1, tile width 0.25 and tile
    // height 0.5.
    const float r = vertex[TParticleEmitter::eVertexSize];
    return {r, r / emitter.GetTileAspect(), 1.0f / static_cast<float>(emitter.GetTilesX()),
            1.0f / static_cast<float>(emitter.GetTilesY())};
}

float CornerX(const float* v, const TQuadFrame& f, int corner)
{
    return IsRight(corner) ? v[TParticleEmitter::eVertexX] + f.halfWidth : v[TParticleEmitter::eVertexX] - f.halfWidth;
}

float CornerY(const float* v, const TQuadFrame& f, int corner)
{
    // Upper corners add the half height, so world y rises toward the top while the texture's t
    // grows toward the lower row.
    return IsLower(corner) ? v[TParticleEmitter::eVertexY] - f.halfHeight : v[TParticleEmitter::eVertexY] + f.halfHeight;
}

float CornerS(const TQuadFrame& f, float column, int corner)
{
    // Column 1 with tile width 0.25 gives s 0.25 on the left corners and 0.5 on the right.
    return IsRight(corner) ? f.tileWidth * column + f.tileWidth : f.tileWidth * column;
}

float CornerT(const TQuadFrame& f, float row, int corner)
{
    return IsLower(corner) ? f.tileHeight * row + f.tileHeight : f.tileHeight * row;
}

} // namespace

void TParticleVertexArray::Build(TParticleEmitter& emitter)
{
    // Every buffer is cleared first so the two this type does not use stay empty; their capacity
    // is kept.
    fQuadVertices.clear();
    fLineVertices.clear();
    fBlendedQuads.clear();
    const int count = emitter.GetCount();
    const int type = emitter.GetParticleType();
    if (count == 0 || type == TParticleEmitter::ePlainParticles)
        return;

    const float* records = emitter.GetVertices();
    // Records are stride floats apart, so record i starts at i × stride.
    const size_t stride = static_cast<size_t>(emitter.GetFloatsPerVertex());
    if (type == TParticleEmitter::eLineSegments) {
        // Each particle yields two line ends with the same colour: its current position, then its
        // previous one.
        fLineVertices.reserve(static_cast<size_t>(count) * 2);
        for (int i = 0; i < count; ++i) {
            const float* v = records + static_cast<size_t>(i) * stride;
            TParticleLineVertex end{};
            OpaqueColour(v, end.colour);
            end.x = v[TParticleEmitter::eVertexX];
            end.y = v[TParticleEmitter::eVertexY];
            end.z = v[TParticleEmitter::eVertexZ];
            fLineVertices.push_back(end);
            end.x = v[TParticleEmitter::eVertexPreviousX];
            end.y = v[TParticleEmitter::eVertexPreviousY];
            end.z = v[TParticleEmitter::eVertexPreviousZ];
            fLineVertices.push_back(end);
        }
        return;
    }

    // Normal blending needs the farthest particle first: the depth order read from its end.
    const bool sorted = emitter.GetMaterialMode() == TParticleEmitter::eNormalBlend;
    const unsigned* ranks = sorted ? emitter.GetSortedRanks() : nullptr;
    // Normal blending without ranks returns with every buffer empty.
    if (sorted && !ranks)
        return;
    // Ranks are float offsets rather than indices, so they are added to records without the
    // stride; reading from the end reverses their ascending order, so with 3 particles n 0 takes
    // ranks[2].
    auto record = [&](int n) {
        return sorted ? records + ranks[count - 1 - n] : records + static_cast<size_t>(n) * stride;
    };

    if (type == TParticleEmitter::eTiledQuads) {
        fQuadVertices.reserve(static_cast<size_t>(count) * 4);
        for (int n = 0; n < count; ++n) {
            const float* v = record(n);
            const TQuadFrame frame = Frame(emitter, v);
            // Colour and z are set once per particle; only position and texture coordinates change
            // per corner, which are pushed in the order 0 to 3.
            TParticleVertex corner{};
            OpaqueColour(v, corner.colour);
            corner.z = v[TParticleEmitter::eVertexZ];
            for (int k = 0; k < 4; ++k) {
                corner.x = CornerX(v, frame, k);
                corner.y = CornerY(v, frame, k);
                corner.s = CornerS(frame, v[TParticleEmitter::eVertexTileColumn], k);
                corner.t = CornerT(frame, v[TParticleEmitter::eVertexTileRow], k);
                fQuadVertices.push_back(corner);
            }
        }
        return;
    }

    if (type == TParticleEmitter::eBlendedTiles) {
        fBlendedQuads.reserve(static_cast<size_t>(count));
        for (int n = 0; n < count; ++n) {
            const float* v = record(n);
            const TQuadFrame frame = Frame(emitter, v);
            TParticleBlendedQuad quad{};
            // The weight float's bits hold one byte per channel, low byte first; each becomes a 0
            // to 1 value, so byte 128 gives about 0.502.
            const uint32_t weight = std::bit_cast<uint32_t>(v[TParticleEmitter::eVertexTileWeight]);
            for (int c = 0; c < 4; ++c)
                quad.blendColour[c] = static_cast<float>((weight >> (8 * c)) & 0xFF) / 255.0f;
            OpaqueColour(v, quad.colour);
            for (int k = 0; k < 4; ++k) {
                TParticleBlendedQuad::Corner& corner = quad.corners[k];
                corner.x = CornerX(v, frame, k);
                corner.y = CornerY(v, frame, k);
                corner.z = v[TParticleEmitter::eVertexZ];
                // Both tiles share the quad frame, so they have the same tile size and differ only
                // in column and row.
                corner.s0 = CornerS(frame, v[TParticleEmitter::eVertexSecondColumn], k);
                corner.t0 = CornerT(frame, v[TParticleEmitter::eVertexSecondRow], k);
                corner.s1 = CornerS(frame, v[TParticleEmitter::eVertexFirstColumn], k);
                corner.t1 = CornerT(frame, v[TParticleEmitter::eVertexFirstRow], k);
            }
            // One record per particle holds all four corners and the blend colour.
            fBlendedQuads.push_back(quad);
        }
    }
}
