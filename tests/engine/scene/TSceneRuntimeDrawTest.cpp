// The scene runtime drawn through the OpenGL renderer and read back: the background under the
// scene's brightness, and particles that move with the scene when the view scrolls.
#include "SceneRuntimeFixtures.h"

#include "ScopedClock.h"
#include "ScopedTempDir.h"
#include "render/gl/GLContext.h"
#include "render/picture/SpriteFixtures.h"

#include "render/particles/TParticleEmitter.h"
#include "render/particles/TParticleSystem.h"

#include <gtest/gtest.h>

using namespace scenetest;

namespace {

// The engine at the size of the test window, so that the scene's view and the renderer agree.
class SceneDrawTest : public GLRendererTest
{
protected:
    class TWindowSizedWorld : public TSceneEngineWorld
    {
    public:
        wxSize GetGameWindowSize() const override { return {kWidth, kHeight}; }
    };
};

TEST_F(SceneDrawTest, BrightnessDarkensTheBackground)
{
    ScopedClock clock;
    ScopedTempDir dir;
    WriteTestPng(dir.File("hall.png"), 16, 16, false, [](int, int) { return PixelRgba{200, 100, 50, 255}; });
    TWindowSizedWorld world;
    const TBrelloquinObject hall = world.MakeScene("Hall", kWidth, kHeight);
    TSprite background;
    background.SetPath(wxFileName(dir.File("hall.png")));
    background.SetCutting(wxRect(0, 0, 16, 16));
    hall.SetSprite(XN_SceneSprite, background, false);
    world.Scene().EnterScene(hall, false);

    struct Case
    {
        int brightness;
        GLPixel expected;
    };
    for (const Case& c : {Case{100, {200, 100, 50}}, Case{50, {100, 50, 25}}, Case{0, {0, 0, 0}}})
    {
        SCOPED_TRACE(c.brightness);
        hall.SetInt(XN_SceneBrightness, c.brightness, true);
        renderer->Clear();
        world.Scene().Draw();
        const GLPixel pixel = PixelAt(8, 8);
        EXPECT_TRUE(pixel.Near(c.expected, 2)) << pixel;
    }
}

TEST_F(SceneDrawTest, ParticlesMoveWithTheSceneWhenTheViewScrolls)
{
    ScopedClock clock;
    TWindowSizedWorld world;
    const TBrelloquinObject hall = world.MakeScene("Hall", 1000, kHeight);
    world.Scene().EnterScene(hall, false);

    // One still particle at depth 0, at the centre of the screen before any scroll.
    TParticleSystem particles;
    auto emitter = std::make_unique<TParticleEmitter>();
    emitter->SetBuffers(4, TParticleEmitter::eTiledQuads);
    emitter->SetMaterialMode(TParticleEmitter::eNormalBlend);
    emitter->SetPointEmitter(TVector3(0, 0, 0), TVector3(1, 0, 0), 0, 0);
    emitter->SetSpeedRange(0, 0);
    emitter->SetSizeRange(0.05f, 0.05f);
    emitter->SetColourRange(0x00FF00, 0x00FF00);
    emitter->SetStageCount(0);
    emitter->SetLifeRange(1000, 1000);
    emitter->SetForce(0, 0, 0);
    emitter->SetEmissionRate(1);
    emitter->Update();
    emitter->SetEmissionRate(0);
    particles.AddEmitter(std::move(emitter), nullptr);

    const GLPixel green{0, 255, 0};
    for (const int scroll : {0, 40, 250})
    {
        SCOPED_TRACE(scroll);
        world.Scene().SetScrollPosition(wxPoint(scroll, 0));
        ASSERT_EQ(scroll, world.Scene().GetScrollPosition().x);
        world.Scene().PlaceParticleCamera(particles);
        renderer->Clear();
        ASSERT_TRUE(renderer->DrawParticleSystem(particles));
        // The scene moved left by the scroll; so did the particle.
        const int x = kWidth / 2 - scroll;
        if (x >= 0) {
            EXPECT_EQ(PixelAt(x, kHeight / 2), green);
        }
        if (scroll > 0) {
            EXPECT_EQ(PixelAt(kWidth / 2, kHeight / 2), (GLPixel{0, 0, 0}));
        }
    }
    particles.Clear();
}

} // namespace
