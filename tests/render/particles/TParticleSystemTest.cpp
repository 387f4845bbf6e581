/*
 * Tests TParticleSystem, which keeps emitters with one texture slot each, steps them in order on
 * Update and releases its textures on Clear or destruction. FakeRenderer records calls by name and
 * counts live pages, so releases can be checked without a GPU.
 */
#include "render/gl/FakeRenderer.h"

#include "render/particles/TParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

namespace {

// A 50-particle tiled emitter that emits rate particles per step.
std::unique_ptr<TParticleEmitter> MakeEmitter(float rate)
{
    auto emitter = std::make_unique<TParticleEmitter>();
    emitter->SetBuffers(50, TParticleEmitter::eTiledQuads);
    emitter->SetPointEmitter(TVector3(0, 0, 0), TVector3(0, 1, 0), 0.5f, 0.5f);
    emitter->SetEmissionRate(rate);
    return emitter;
}

// An 8 × 8 texture with 4 bytes per pixel and 32-byte rows, created through the fake renderer.
TTexture* MakeTexture(FakeRenderer& renderer)
{
    const std::vector<unsigned char> pixels(8 * 8 * 4, 0xFF);
    TTexture* texture = nullptr;
    EXPECT_TRUE(renderer.CreateTexture(texture, pixels.data(), 8, 8, 4, 8 * 4, false, false));
    return texture;
}

int Count(const std::vector<std::string>& calls, const std::string& call)
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

} // namespace

TEST(TParticleSystem, StartsWithTheDefaultCamera)
{
    TParticleSystem system;
    EXPECT_EQ(TVector3(0, 0, -3.0f), system.GetCameraPosition());
    // The zoom is checked bit for bit.
    EXPECT_EQ(0x3F2AAAABu, std::bit_cast<uint32_t>(system.GetCameraZoom()));
    EXPECT_TRUE(system.GetEmitters().empty());
    EXPECT_TRUE(system.Update());
}

TEST(TParticleSystem, StepsEveryEmitterInOrder)
{
    TParticleSystem system;
    system.AddEmitter(MakeEmitter(1), nullptr);
    system.AddEmitter(MakeEmitter(2), nullptr);
    system.AddEmitter(MakeEmitter(3), nullptr);
    // A null emitter is not added and gets no texture slot, so both lists hold three entries.
    system.AddEmitter(nullptr, nullptr);
    ASSERT_EQ(3u, system.GetEmitters().size());
    ASSERT_EQ(3u, system.GetTextures().size());
    for (int step = 0; step < 4; ++step)
        EXPECT_TRUE(system.Update());
    // Each emitter adds its rate on each of the 4 steps, staying under its capacity of 50.
    EXPECT_EQ(4, system.GetEmitters()[0]->GetCount());
    EXPECT_EQ(8, system.GetEmitters()[1]->GetCount());
    EXPECT_EQ(12, system.GetEmitters()[2]->GetCount());
}

TEST(TParticleSystem, ReleasesItsTexturesThroughTheRenderer)
{
    FakeRenderer renderer;
    {
        TParticleSystem system;
        TTexture* first = MakeTexture(renderer);
        TTexture* replacement = MakeTexture(renderer);
        system.AddEmitter(MakeEmitter(1), first);
        system.AddEmitter(MakeEmitter(1), nullptr);
        // The replaced texture is not released by the system: its caller keeps it.
        system.SetEmitterTexture(system.GetEmitters()[0].get(), replacement);
        EXPECT_EQ(replacement, system.GetTextures()[0]);
        TParticleEmitter stranger;
        // An emitter the system does not hold changes nothing.
        system.SetEmitterTexture(&stranger, first);
        EXPECT_EQ(replacement, system.GetTextures()[0]);
        EXPECT_EQ(nullptr, system.GetTextures()[1]);

        system.Clear();
        EXPECT_TRUE(system.GetEmitters().empty());
        EXPECT_TRUE(system.GetTextures().empty());
        EXPECT_EQ(0, Count(renderer.calls, "DeletePageTexture")); // the first texture still holds the page
        renderer.ReleaseTexture(first);
        EXPECT_EQ(1, Count(renderer.calls, "DeletePageTexture"));

        // The destructor clears as well.
        system.AddEmitter(MakeEmitter(1), MakeTexture(renderer));
    }
    // Destroying the system released the last texture, so no pages remain.
    EXPECT_EQ(0, renderer.livePages);
}

TEST(TParticleSystem, ReleasesTexturesWithoutARenderer)
{
    // With no renderer set, Clear must still free the textures itself.
    TRenderer::SetRenderer(nullptr);
    TParticleSystem system;
    system.AddEmitter(MakeEmitter(1), new TTexture);
    system.Clear(); // the leak check of the sanitizer run catches a texture left behind
    EXPECT_TRUE(system.GetTextures().empty());
}
