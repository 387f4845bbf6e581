/*
 * Tests that loading a particle container into a game particle system builds one emitter and one
 * texture per particle, sorted by the particles' order, with the emitter's capacity from the
 * particle's maximum and the camera depth and zoom from the container. A particle whose picture is
 * missing or empty still gets an emitter, with a null texture. Loading again replaces the effect,
 * and the old textures go back to the renderer. Loading an empty handle clears the effect. When
 * drawing, the renderer walks the emitters in step with their textures and stops at the first one
 * that fails.
 */
#include "render/gl/FakeRenderer.h"
#include "ScopedLogCapture.h"
#include "ScopedTempDir.h"
#include "render/picture/SpriteFixtures.h"
#include "data/game/KindTestGame.h"

#include "render/particles/TGameParticleEmitter.h"
#include "render/gl/TGameParticleSystem.h"

#include <gtest/gtest.h>

using kindtest::TKindTestGame;

namespace {

// A game with one particle container, and the renderer that makes the particle textures.
struct TGameParticleSystemTest : testing::Test
{
    // A particle of the container with its capacity as a mark and the picture at path.
    TBrelloquinObject AddParticle(int capacity, const wxString& picture, int order)
    {
        // The particle hangs under the fixture's container through the container's particle link,
        // so each call adds one more particle to what the next load reads.
        TBrelloquinObject particle = game.Create(eParticles, container, XN_ParticleContainerParticles);
        particle.SetInt(XN_ParticleMaxParticles, capacity, false);
        particle.SetPath(XN_ParticleTexture, wxFileName(picture), false);
        // Loading sorts by this order, not by creation order: orders 3, 1, 2 with capacities 10,
        // 20, 30 come out as 20, 30, 10.
        particle.SetOrder(order);
        return particle;
    }

    // Members are destroyed in reverse order, so the system goes before the renderer it hands its
    // textures back to.
    FakeRenderer renderer;
    ScopedTempDir dir;
    TKindTestGame game;
    TBrelloquinObject container = game.Create(eParticleContainers, game.Game(), XN_GameParticleContainerLinks);
    TGameParticleSystem system;
};

} // namespace

TEST_F(TGameParticleSystemTest, EmittersFollowTheParticlesOrderWithTheirTextures)
{
    WriteSolidPng(dir.File("a.png"), 8, 8, {255, 0, 0, 255});
    WriteSolidPng(dir.File("b.png"), 16, 8, {0, 255, 0, 255}, true);
    WriteSolidPng(dir.File("c.png"), 4, 4, {0, 0, 255, 255});
    AddParticle(10, dir.File("a.png"), 3);
    AddParticle(20, dir.File("b.png"), 1);
    AddParticle(30, dir.File("c.png"), 2);
    // Only the depth comes from the container: the position set below keeps its x and y, and its z
    // of 9 becomes -5.
    container.SetFloat(XN_ParticleContainerCameraZPosition, -5.0f, false);
    container.SetFloat(XN_ParticleContainerCameraZoom, 2.0f, false);
    system.SetCameraPosition(TVector3(7, 8, 9));

    ASSERT_TRUE(system.LoadFromObject(container));
    ASSERT_EQ(3u, system.GetEmitters().size());
    const int capacities[] = {20, 30, 10};
    // The texture widths follow the same sorted order: b.png is 16 wide, c.png 4, a.png 8.
    const int widths[] = {16, 4, 8};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(capacities[i], system.GetEmitters()[i]->GetCapacity());
        // Game emitters, each stepped once while loading.
        EXPECT_NE(nullptr, dynamic_cast<TGameParticleEmitter*>(system.GetEmitters()[i].get()));
        // A count of 1 right after loading shows that each emitter was stepped once during the
        // load.
        EXPECT_EQ(1, system.GetEmitters()[i]->GetCount());
        const TTexture* texture = system.GetTextures()[i];
        ASSERT_NE(nullptr, texture);
        ASSERT_EQ(1u, texture->GetPieces().size());
        EXPECT_EQ(widths[i], texture->GetPieces()[0].source.GetWidth());
    }
    EXPECT_EQ(TVector3(7, 8, -5.0f), system.GetCameraPosition());
    EXPECT_EQ(2.0f, system.GetCameraZoom());
}

TEST_F(TGameParticleSystemTest, ParticleWithoutPictureStillEmits)
{
    WriteSolidPng(dir.File("a.png"), 8, 8, {255, 0, 0, 255});
    // A path to no file and an empty path both still produce an emitter; only their textures are
    // null.
    AddParticle(10, dir.File("missing.png"), 1);
    AddParticle(20, "", 2);
    AddParticle(30, dir.File("a.png"), 3);
    ScopedLogCapture log;
    ASSERT_TRUE(system.LoadFromObject(container));
    ASSERT_EQ(3u, system.GetEmitters().size());
    EXPECT_EQ(nullptr, system.GetTextures()[0]);
    EXPECT_EQ(nullptr, system.GetTextures()[1]);
    EXPECT_NE(nullptr, system.GetTextures()[2]);
    EXPECT_EQ(10, system.GetEmitters()[0]->GetCapacity());
    // One more step of the system raises the first emitter's count from 1 to 2, even though that
    // emitter has no picture.
    EXPECT_TRUE(system.Update());
    EXPECT_EQ(2, system.GetEmitters()[0]->GetCount());
}

TEST_F(TGameParticleSystemTest, LoadingReplacesTheEffectAndAnEmptyHandleClearsIt)
{
    WriteSolidPng(dir.File("a.png"), 8, 8, {255, 0, 0, 255});
    AddParticle(10, dir.File("a.png"), 1);
    AddParticle(20, dir.File("a.png"), 2);
    ASSERT_TRUE(system.LoadFromObject(container));
    // The second load of the same container must not add to the first: there are still two
    // emitters, and the renderer holds two pages, not four.
    ASSERT_TRUE(system.LoadFromObject(container));
    EXPECT_EQ(2u, system.GetEmitters().size());
    // The textures of the first load went back to the renderer: only two pages are in use.
    EXPECT_EQ(2, renderer.livePages);

    // An empty handle makes the load fail, but the old effect is still dropped, down to zero live
    // pages.
    EXPECT_FALSE(system.LoadFromObject(TBrelloquinObject()));
    EXPECT_TRUE(system.GetEmitters().empty());
    EXPECT_TRUE(system.GetTextures().empty());
    EXPECT_EQ(0, renderer.livePages);
}

TEST_F(TGameParticleSystemTest, ContainerWithoutParticlesGivesAnEmptySystem)
{
    // A container with no particles loads successfully into an empty system, and updating that
    // system also succeeds.
    EXPECT_TRUE(system.LoadFromObject(container));
    EXPECT_TRUE(system.GetEmitters().empty());
    EXPECT_TRUE(system.Update());
}

TEST_F(TGameParticleSystemTest, RendererDrawsEachEmitterWithItsTextureUntilOneFails)
{
    WriteSolidPng(dir.File("a.png"), 8, 8, {255, 0, 0, 255});
    AddParticle(10, dir.File("a.png"), 1);
    AddParticle(20, "", 2);
    AddParticle(30, dir.File("a.png"), 3);
    ASSERT_TRUE(system.LoadFromObject(container));
    const auto& emitters = system.GetEmitters();

    EXPECT_TRUE(renderer.DrawParticleSystem(system));
    ASSERT_EQ(3u, renderer.particleDraws.size());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(emitters[i].get(), renderer.particleDraws[i].first);
        EXPECT_EQ(system.GetTextures()[i], renderer.particleDraws[i].second);
    }

    renderer.particleDraws.clear();
    // Once the second emitter fails, the whole draw reports failure and the third emitter is never
    // drawn, so only two draws are recorded.
    renderer.failParticles = emitters[1].get();
    EXPECT_FALSE(renderer.DrawParticleSystem(system));
    EXPECT_EQ(2u, renderer.particleDraws.size());
}
