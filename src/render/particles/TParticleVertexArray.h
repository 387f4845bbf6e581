// TParticleVertexArray: turns an emitter's particle records into what the renderer draws: quads
// of 24-byte vertices (colour bytes, x, y, z, s, t), line segments of 16-byte vertices (colour
// bytes, x, y, z), or quads blending two tiles with one texture coordinate pair per texture unit.
// The buffers are kept between calls so that a frame does not allocate.
#pragma once

#include <cstdint>
#include <vector>

class TParticleEmitter;

// One corner of a tiled quad; the colour bytes are red, green, blue, alpha.
struct TParticleVertex
{
    uint8_t colour[4];
    float x, y, z;
    float s, t;
};
static_assert(sizeof(TParticleVertex) == 24);

// One end of a line segment.
struct TParticleLineVertex
{
    uint8_t colour[4];
    float x, y, z;
};
static_assert(sizeof(TParticleLineVertex) == 16);

// A quad that blends two tiles: unit 0 shows the second tile, unit 1 the first, mixed by the
// texture-environment colour (the second tile's weight in each channel, 0 to 1).
struct TParticleBlendedQuad
{
    struct Corner
    {
        float x, y, z;
        float s0, t0; // texture unit 0
        float s1, t1; // texture unit 1
    };
    float blendColour[4];
    uint8_t colour[4];
    Corner corners[4];
};

class TParticleVertexArray
{
public:
    // Fills the buffer of the emitter's particle type from its live particles and tile aspect:
    // tiled and blended quads back to front in the depth order when the emitter blends normally
    // (nothing without a depth order), else in record order; lines in record order. Plain
    // particles have no drawing and leave every buffer empty.
    void Build(TParticleEmitter& emitter);

    const std::vector<TParticleVertex>& GetQuadVertices() const { return fQuadVertices; }
    const std::vector<TParticleLineVertex>& GetLineVertices() const { return fLineVertices; }
    const std::vector<TParticleBlendedQuad>& GetBlendedQuads() const { return fBlendedQuads; }

private:
    std::vector<TParticleVertex> fQuadVertices;
    std::vector<TParticleLineVertex> fLineVertices;
    std::vector<TParticleBlendedQuad> fBlendedQuads;
};
