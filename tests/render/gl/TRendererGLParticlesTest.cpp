// Particle drawing through the OpenGL renderer, read back from the frame: where a particle lands,
// the system's camera, tile aspect, the three blending modes, lines, two blended tiles, list order,
// and the state the frame's other drawing finds afterwards.
#include "render/gl/GLContext.h"

#include "render/particles/TParticleSystem.h"
#include "render/picture/TTexture.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace
{
// An emitter holding one still particle of the given half size and colour at (x, y, 0); configure
// runs before the particle is emitted.
std::unique_ptr<TParticleEmitter> StillParticle(int type, int materialMode, float halfSize, int colour,
                                                float x = 0, float y = 0,
                                                const std::function<void(TParticleEmitter&)>& configure = {})
{
    // Builds an emitter with one particle that stays still: zero speed and force, a fixed size and
    // colour, and a life of 1000. configure runs before the single Update so that settings such as
    // tiles reach the emitted particle.
    auto emitter = std::make_unique<TParticleEmitter>();
    emitter->SetBuffers(4, type);
    emitter->SetMaterialMode(materialMode);
    emitter->SetPointEmitter(TVector3(x, y, 0), TVector3(1, 0, 0), 0, 0);
    emitter->SetSpeedRange(0, 0);
    emitter->SetSizeRange(halfSize, halfSize);
    emitter->SetColourRange(colour, colour);
    emitter->SetStageCount(0);
    emitter->SetLifeRange(1000, 1000);
    emitter->SetForce(0, 0, 0);
    emitter->SetEmissionRate(1);
    if (configure)
        configure(*emitter);
    // At an emission rate of 1, this step emits exactly one particle.
    emitter->Update();
    // With the rate at zero, any later updates move the existing particle but add no new ones.
    emitter->SetEmissionRate(0);
    return emitter;
}

// A picture on a page of its own whose pixel (x, y) is colourAt(x, y), opaque.
TTexture* MakeTexture(TRendererGL& renderer, int width, int height, const std::function<GLPixel(int, int)>& colourAt)
{
    // The buffer holds 4 bytes per pixel, and each row is width * 4 bytes, the stride passed to
    // CreateTexture.
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const GLPixel c = colourAt(x, y);
            uint8_t* p = &pixels[static_cast<size_t>((y * width + x) * 4)];
            p[0] = static_cast<uint8_t>(c.r);
            p[1] = static_cast<uint8_t>(c.g);
            p[2] = static_cast<uint8_t>(c.b);
            p[3] = 255;
        }
    TTexture* texture = nullptr;
    EXPECT_TRUE(renderer.CreateTexture(texture, pixels.data(), width, height, 4, width * 4, false, true));
    return texture;
}

TTexture* WhiteTexture(TRendererGL& renderer, int width = 8, int height = 8)
{
    return MakeTexture(renderer, width, height, [](int, int) { return GLPixel{255, 255, 255}; });
}

bool IsLit(const GLPixel& p)
{
    // The threshold lets a particle's blended or filtered edges count as drawn, while the cleared
    // background, at 0, never does.
    return p.r + p.g + p.b > 60;
}

const GLPixel kBlack{0, 0, 0};

class GLParticleTest : public GLRendererTest
{
protected:
    static constexpr int kCentreX = kWidth / 2;
    static constexpr int kCentreY = kHeight / 2;
    // Screen pixels per particle unit at depth 0: a quarter of the screen height.
    static constexpr int kUnit = kHeight / 4;
};
} // namespace

TEST_F(GLParticleTest, EmitterWithoutParticlesDrawsNothing)
{
    TParticleEmitter emitter;
    emitter.SetBuffers(4, TParticleEmitter::eTiledQuads);
    // The flat projection is set beforehand; the draw of an emitter with no particles still leaves
    // both that projection and the normal alpha blending in place.
    renderer->SetProjection(TRendererGL::eFlatProjection);
    GLint blendSource = 0;
    EXPECT_TRUE(renderer->DrawParticles(emitter, nullptr));
    glGetIntegerv(GL_BLEND_SRC, &blendSource);
    EXPECT_EQ(GL_SRC_ALPHA, blendSource);
    EXPECT_EQ(TRendererGL::eFlatProjection, renderer->GetProjectionMode());
    EXPECT_EQ(PixelAt(kCentreX, kCentreY), kBlack);
}

TEST_F(GLParticleTest, TexturedParticleCoversItsSquareAtTheScreenCentre)
{
    TTexture* texture = WhiteTexture(*renderer);
    // A green tint on a white texture gives pure green across the whole kUnit-wide square.
    auto emitter = StillParticle(TParticleEmitter::eTiledQuads, TParticleEmitter::eNormalBlend, 0.5f, 0x00FF00);
    ASSERT_TRUE(renderer->DrawParticles(*emitter, texture));
    EXPECT_EQ(1.0f, emitter->GetTileAspect());
    const int half = kUnit / 2;
    EXPECT_EQ(PixelAt(kCentreX, kCentreY), (GLPixel{0, 255, 0}));
    // Points 2 pixels inside the edges and 3 pixels outside them allow for rasterisation at the
    // border.
    EXPECT_EQ(PixelAt(kCentreX - half + 2, kCentreY - half + 2), (GLPixel{0, 255, 0}));
    EXPECT_EQ(PixelAt(kCentreX + half - 2, kCentreY + half - 2), (GLPixel{0, 255, 0}));
    EXPECT_EQ(PixelAt(kCentreX - half - 3, kCentreY), kBlack);
    EXPECT_EQ(PixelAt(kCentreX + half + 3, kCentreY), kBlack);
    EXPECT_EQ(PixelAt(kCentreX, kCentreY - half - 3), kBlack);
    EXPECT_EQ(PixelAt(kCentreX, kCentreY + half + 3), kBlack);
    renderer->ReleaseTexture(texture);
}

TEST_F(GLParticleTest, ParticlesMoveUpAndRightWithTheirCoordinates)
{
    auto emitter = StillParticle(TParticleEmitter::eTiledQuads, TParticleEmitter::eNormalBlend, 0.1f, 0xFFFFFF, 1.0f,
                                 1.0f);
    ASSERT_TRUE(renderer->DrawParticles(*emitter, nullptr));
    // Particle y grows upwards while screen rows grow downwards, so (1, 1) lands a unit right of
    // the centre and a unit above it.
    EXPECT_TRUE(IsLit(PixelAt(kCentreX + kUnit, kCentreY - kUnit)));
    EXPECT_EQ(PixelAt(kCentreX, kCentreY), kBlack);
}

TEST_F(GLParticleTest, TileAspectStretchesTallTiles)
{
    // Tiles 4 x 2 of a 256 x 256 page are 64 x 128: the quad is twice as high as wide.
    TTexture* texture = WhiteTexture(*renderer, 256, 256);
    auto emitter = StillParticle(TParticleEmitter::eTiledQuads, TParticleEmitter::eNormalBlend, 0.25f, 0xFFFFFF, 0, 0,
                                 [](TParticleEmitter& e) { e.SetTiles(4, 2); });
    ASSERT_TRUE(renderer->DrawParticles(*emitter, texture));
    // The aspect is tile width over tile height: 64 / 128 = 0.5.
    EXPECT_EQ(0.5f, emitter->GetTileAspect());
    // A half size of 0.25 gives a half width of kUnit / 4; the half height is twice that.
    const int halfWidth = kUnit / 4;
    EXPECT_TRUE(IsLit(PixelAt(kCentreX, kCentreY - 2 * halfWidth + 3)));
    EXPECT_TRUE(IsLit(PixelAt(kCentreX, kCentreY + 2 * halfWidth - 3)));
    EXPECT_EQ(PixelAt(kCentreX + halfWidth + 3, kCentreY), kBlack);
    EXPECT_EQ(PixelAt(kCentreX, kCentreY - 2 * halfWidth - 3), kBlack);
    renderer->ReleaseTexture(texture);
}

TEST_F(GLParticleTest, TileColumnAndRowPickThePartOfTheSheet)
{
    // A 2 x 2 sheet: red, green / blue, white. Particles pick a random tile; every particle shows
    // one whole tile in one colour.
    TTexture* texture = MakeTexture(*renderer, 16, 16, [](int x, int y) {
        if (y < 8)
            return x < 8 ? GLPixel{255, 0, 0} : GLPixel{0, 255, 0};
        return x < 8 ? GLPixel{0, 0, 255} : GLPixel{255, 255, 255};
    });
    // Additive blending over the cleared black background with a white tint shows each tile's
    // colour unchanged.
    auto emitter = StillParticle(TParticleEmitter::eTiledQuads, TParticleEmitter::eAdditiveBlend, 0.25f, 0xFFFFFF, 0,
                                 0, [](TParticleEmitter& e) { e.SetTiles(2, 2); });
    ASSERT_TRUE(renderer->DrawParticles(*emitter, texture));
    const float* v = emitter->GetVertices();
    // The particle's tile column and row are read from its first vertex; row * 2 + column picks
    // the colour, in the sheet's order.
    const int tile = static_cast<int>(v[TParticleEmitter::eVertexTileRow]) * 2 +
                     static_cast<int>(v[TParticleEmitter::eVertexTileColumn]);
    const GLPixel colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    // The inset keeps the probes 3 pixels inside the quad's half width of kUnit / 4.
    const int inset = kUnit / 4 - 3;
    for (const auto& [dx, dy] : {std::pair{0, 0}, {-inset, -inset}, {inset, inset}, {-inset, inset}})
        EXPECT_EQ(PixelAt(kCentreX + dx, kCentreY + dy), colours[tile]) << dx << "," << dy;
    renderer->ReleaseTexture(texture);
}

TEST_F(GLParticleTest, MaterialModesBlendWithTheBackground)
{
    struct Case
    {
        const char* name;
        int mode;
        int background; // 0x00BBGGRR
        int colour;
        GLPixel expected;
    };
    // Colours are 0x00BBGGRR, so 0x102030 is red 0x30, green 0x20, blue 0x10. Additive: 0x40 +
    // 0x80 = 0xC0, while 0xC0 + 0x80 is clamped to 0xFF. Screen: 1 - (1 - 0.5)(1 - 0.5) = 0.75,
    // about 0xC0; over black it leaves 0x80.
    const Case cases[] = {
        {"normal replaces", TParticleEmitter::eNormalBlend, 0x404040, 0x102030, {0x30, 0x20, 0x10}},
        {"additive brightens", TParticleEmitter::eAdditiveBlend, 0x404040, 0x808080, {0xC0, 0xC0, 0xC0}},
        {"additive saturates", TParticleEmitter::eAdditiveBlend, 0xC0C0C0, 0x808080, {0xFF, 0xFF, 0xFF}},
        {"screen lightens", TParticleEmitter::eScreenBlend, 0x808080, 0x808080, {0xC0, 0xC0, 0xC0}},
        {"screen never darkens", TParticleEmitter::eScreenBlend, 0x808080, 0x000000, {0x80, 0x80, 0x80}},
    };
    TTexture* texture = WhiteTexture(*renderer);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case repaints the whole frame, so no case sees what the previous case drew.
        renderer->FillRect(wxRect(0, 0, kWidth, kHeight), c.background, 1.0f);
        auto emitter = StillParticle(TParticleEmitter::eTiledQuads, c.mode, 0.5f, c.colour);
        ASSERT_TRUE(renderer->DrawParticles(*emitter, texture));
        EXPECT_TRUE(PixelAt(kCentreX, kCentreY).Near(c.expected, 2)) << PixelAt(kCentreX, kCentreY);
        // Outside the particle the background stays.
        const GLPixel background{c.background & 0xFF, (c.background >> 8) & 0xFF, (c.background >> 16) & 0xFF};
        EXPECT_EQ(PixelAt(5, 5), background);
    }
    renderer->ReleaseTexture(texture);
}

TEST_F(GLParticleTest, LineParticlesJoinTheirLastTwoPositions)
{
    TParticleEmitter emitter;
    emitter.SetBuffers(4, TParticleEmitter::eLineSegments);
    // With speed 1 along x, the first Update emits the particle at (0, 0.125) and the second moves
    // it; the line joins its previous and its current position.
    emitter.SetPointEmitter(TVector3(0, 0.125f, 0), TVector3(1, 0, 0), 0, 0);
    emitter.SetSpeedRange(1, 1);
    emitter.SetForceBlend(1);
    // In 0x00BBGGRR form this is red and green, so the line is yellow.
    emitter.SetColourRange(0x00FFFF, 0x00FFFF);
    emitter.SetStageCount(0);
    emitter.SetLifeRange(1000, 1000);
    emitter.SetEmissionRate(1);
    emitter.Update();
    emitter.SetEmissionRate(0);
    emitter.Update();
    // Lines are drawn even with a texture given, untextured.
    TTexture* texture = MakeTexture(*renderer, 8, 8, [](int, int) { return GLPixel{0, 0, 0}; });
    ASSERT_TRUE(renderer->DrawParticles(emitter, texture));
    // From (0, 0.125) to (1, 0.125): screen row kCentreY - kUnit / 8, from the centre a unit right.
    const int row = kCentreY - kUnit / 8;
    // The probe checks the row above and the row below as well, in case the line is rasterised one
    // row off.
    auto litNear = [&](int x) {
        for (int y = row - 1; y <= row + 1; ++y)
            if (PixelAt(x, y).Near({255, 255, 0}, 2))
                return true;
        return false;
    };
    EXPECT_TRUE(litNear(kCentreX + kUnit / 4));
    EXPECT_TRUE(litNear(kCentreX + kUnit * 3 / 4));
    EXPECT_FALSE(litNear(kCentreX - kUnit / 4));
    EXPECT_FALSE(litNear(kCentreX + kUnit + 10));
    renderer->ReleaseTexture(texture);
}

TEST_F(GLParticleTest, BlendedTilesMixTheTwoTilesByTheirWeight)
{
    // Blended tiles need multitexturing, so this test cannot run without it.
    ASSERT_TRUE(GLEW_ARB_multitexture);
    // Two tiles side by side: red, then blue. Half-way along the tile curve both count half.
    TTexture* texture = MakeTexture(*renderer, 16, 8, [](int x, int) {
        return x < 8 ? GLPixel{255, 0, 0} : GLPixel{0, 0, 255};
    });
    struct Case
    {
        float position;
        GLPixel expected;
    };
    // Half-way along the curve, the two tiles mix half and half: about 128 red and 127 blue.
    const Case cases[] = {{0.0f, {255, 0, 0}}, {0.5f, {128, 0, 127}}, {1.0f, {0, 0, 255}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.position);
        renderer->Clear();
        auto emitter = StillParticle(TParticleEmitter::eBlendedTiles, TParticleEmitter::eNormalBlend, 0.5f, 0xFFFFFF,
                                     0, 0, [&](TParticleEmitter& e) {
                                         e.SetTiles(2, 1);
                                         // Filling every step of the curve with one position keeps
                                         // the particle's tile mix constant over its life.
                                         float curve[TParticleEmitter::kCurveSteps];
                                         std::fill(std::begin(curve), std::end(curve), c.position);
                                         e.SetTileCurve(curve);
                                     });
        ASSERT_TRUE(renderer->DrawParticles(*emitter, texture));
        EXPECT_TRUE(PixelAt(kCentreX, kCentreY).Near(c.expected, 3)) << PixelAt(kCentreX, kCentreY);
    }
    renderer->ReleaseTexture(texture);
}

TEST_F(GLParticleTest, SystemDrawsEveryEmitterInListOrder)
{
    TParticleSystem system;
    // Three overlapping particles: with normal blending the last one drawn shows.
    system.AddEmitter(StillParticle(TParticleEmitter::eTiledQuads, TParticleEmitter::eNormalBlend, 0.5f, 0x0000FF),
                      WhiteTexture(*renderer));
    system.AddEmitter(StillParticle(TParticleEmitter::eTiledQuads, TParticleEmitter::eNormalBlend, 0.3f, 0x00FF00,
                                    1.0f),
                      nullptr);
    system.AddEmitter(StillParticle(TParticleEmitter::eTiledQuads, TParticleEmitter::eNormalBlend, 0.2f, 0xFF0000),
                      WhiteTexture(*renderer));
    // The particle projection is set before the draw, and the flat projection is expected after
    // it: drawing the system ends in the flat projection either way.
    renderer->SetProjection(TRendererGL::eParticleProjection);
    EXPECT_TRUE(renderer->DrawParticleSystem(system));
    EXPECT_EQ(TRendererGL::eFlatProjection, renderer->GetProjectionMode());
    EXPECT_EQ(PixelAt(kCentreX, kCentreY), (GLPixel{0, 0, 255}));
    // Between the blue particle's edge and the red one's, only red shows.
    EXPECT_EQ(PixelAt(kCentreX - kUnit / 2 + 3, kCentreY), (GLPixel{255, 0, 0}));
    EXPECT_EQ(PixelAt(kCentreX + kUnit, kCentreY), (GLPixel{0, 255, 0}));
    system.Clear();
}

TEST_F(GLParticleTest, SystemIsDrawnThroughItsCamera)
{
    // The engine sets the camera from the scroll position so that particles at depth 0 move with
    // the scene: camera x = scroll x * k, camera y = scroll y * -k, k = -2 * z * zoom / height.
    struct Case
    {
        const char* name;
        float z, zoom;
        int scrollX, scrollY;
    };
    const float defaultZoom = TParticleSystem().GetCameraZoom();
    const Case cases[] = {
        {"default camera", -3.0f, defaultZoom, 0, 0},
        {"scrolled", -3.0f, defaultZoom, 40, 30},
        {"farther away", -6.0f, defaultZoom, 40, -20},
        {"zoomed in", -3.0f, defaultZoom / 2, -50, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        renderer->Clear();
        TParticleSystem system;
        system.AddEmitter(StillParticle(TParticleEmitter::eTiledQuads, TParticleEmitter::eNormalBlend, 0.5f, 0x00FF00),
                          nullptr);
        // Worked case: a scroll of 40 pixels right puts the camera 40 * k units right, so a
        // particle at the origin appears 40 pixels left of the centre, at kCentreX - 40.
        const float k = -2 * c.z * c.zoom / kHeight;
        system.SetCameraPosition(TVector3(c.scrollX * k, c.scrollY * -k, c.z));
        system.SetCameraZoom(c.zoom);
        ASSERT_TRUE(renderer->DrawParticleSystem(system));

        // A unit at depth 0 is height / (2 * zoom * -z) pixels; the particle is a unit wide.
        const int half = static_cast<int>(kHeight / (2 * c.zoom * -c.z) / 2 + 0.5f);
        const int x = kCentreX - c.scrollX;
        const int y = kCentreY - c.scrollY;
        EXPECT_EQ(PixelAt(x, y), (GLPixel{0, 255, 0}));
        EXPECT_EQ(PixelAt(x - half + 2, y - half + 2), (GLPixel{0, 255, 0}));
        EXPECT_EQ(PixelAt(x + half - 2, y + half - 2), (GLPixel{0, 255, 0}));
        EXPECT_EQ(PixelAt(x - half - 3, y), kBlack);
        EXPECT_EQ(PixelAt(x + half + 3, y), kBlack);
        EXPECT_EQ(PixelAt(x, y - half - 3), kBlack);
        EXPECT_EQ(PixelAt(x, y + half + 3), kBlack);
    }
}

TEST_F(GLParticleTest, ACameraThatCannotSeeDrawsNothing)
{
    // Camera values come from game data: one on or behind the particles' plane, or without a
    // zoom, would give the drawing a singular projection.
    struct Case
    {
        const char* name;
        float z, zoom;
    };
    const Case cases[] = {{"on the plane", 0.0f, 0.5f}, {"behind it", 2.0f, 0.5f}, {"no zoom", -3.0f, 0.0f},
                          {"negative zoom", -3.0f, -1.0f}, {"not a number", std::nanf(""), 0.5f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        renderer->Clear();
        TParticleSystem system;
        system.AddEmitter(StillParticle(TParticleEmitter::eTiledQuads, TParticleEmitter::eNormalBlend, 2.0f, 0x00FF00),
                          nullptr);
        system.SetCameraPosition(TVector3(0, 0, c.z));
        system.SetCameraZoom(c.zoom);
        // The draw still reports success; it just leaves the frame black.
        EXPECT_TRUE(renderer->DrawParticleSystem(system));
        for (const auto& [x, y] : {std::pair{kCentreX, kCentreY}, {10, 10}, {kWidth - 10, kHeight - 10}})
            EXPECT_EQ(PixelAt(x, y), kBlack) << x << "," << y;
    }
}

TEST_F(GLParticleTest, BlendedTilesWithoutMultitextureFailAndKeepTexturing)
{
    TTexture* texture = WhiteTexture(*renderer);
    auto emitter = StillParticle(TParticleEmitter::eBlendedTiles, TParticleEmitter::eNormalBlend, 0.5f, 0x00FF00);
    // As on a driver without the extension.
    const GLboolean present = __GLEW_ARB_multitexture;
    // This is the flag behind GLEW_ARB_multitexture. It is cleared only for this one draw and
    // restored straight after, so later drawing sees the real value.
    __GLEW_ARB_multitexture = GL_FALSE;
    const bool drawn = renderer->DrawParticles(*emitter, texture);
    __GLEW_ARB_multitexture = present;
    EXPECT_FALSE(drawn);
    EXPECT_EQ(PixelAt(kCentreX, kCentreY), kBlack);
    EXPECT_EQ(TRendererGL::eFlatProjection, renderer->GetProjectionMode());

    // The frame's own drawing still finds texturing on and the flat camera.
    renderer->DrawTexture(texture, wxRect(0, 0, 8, 8), wxRect(10, 10, 8, 8), 1.0f, 0x00FF00);
    EXPECT_EQ(PixelAt(12, 12), (GLPixel{0, 255, 0}));
    EXPECT_EQ(PixelAt(20, 12), kBlack);
    renderer->ReleaseTexture(texture);
}

TEST_F(GLParticleTest, FrameDrawingIsUnchangedAfterEveryParticleType)
{
    const int types[] = {TParticleEmitter::ePlainParticles, TParticleEmitter::eTiledQuads,
                         TParticleEmitter::eLineSegments, TParticleEmitter::eBlendedTiles};
    TTexture* sheet = WhiteTexture(*renderer);
    // A gradient picture with exact expected values shows up any leftover tint, blending or
    // texture unit state.
    TTexture* picture = MakeTexture(*renderer, 4, 4, [](int x, int y) { return GLPixel{x * 60, y * 60, 200}; });
    for (int type : types)
    {
        SCOPED_TRACE(type);
        renderer->Clear();
        glMatrixMode(GL_MODELVIEW);
        // A translation, rather than identity, checks that the draw restores the caller's matrix
        // instead of resetting it.
        glTranslatef(3, 4, 0);
        GLfloat before[16], after[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, before);
        auto emitter = StillParticle(type, TParticleEmitter::eAdditiveBlend, 0.5f, 0x808080);
        ASSERT_TRUE(renderer->DrawParticles(*emitter, sheet));
        glGetFloatv(GL_MODELVIEW_MATRIX, after);
        EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(after)));
        // The identity matrix makes the picture drawn below land on exact pixels.
        glLoadIdentity();
        GLint source = 0, destination = 0, unit = 0;
        glGetIntegerv(GL_BLEND_SRC, &source);
        glGetIntegerv(GL_BLEND_DST, &destination);
        glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &unit);
        EXPECT_EQ(GL_SRC_ALPHA, source);
        EXPECT_EQ(GL_ONE_MINUS_SRC_ALPHA, destination);
        EXPECT_EQ(GL_TEXTURE0_ARB, unit);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        // A colour of -1 draws untinted, so each pixel must match the picture exactly.
        renderer->DrawTexture(picture, wxRect(0, 0, 4, 4), wxRect(300, 200, 4, 4), 1.0f, -1);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(PixelAt(300 + x, 200 + y), (GLPixel{x * 60, y * 60, 200})) << x << "," << y;
    }
    renderer->ReleaseTexture(sheet);
    renderer->ReleaseTexture(picture);
}
