/*
 * Tests how TGameParticleEmitter builds an emitter from a particle object of the game data, and
 * how it saves and loads that particle's parameter file. Each test makes a TKindTestGame with a
 * particle container and adds particles to it. It sets fields with SetInt, SetFloat, SetFloats,
 * SetInts and SetPath, then either loads an emitter and reads its state, or writes a file and
 * checks its words. The file tests depend on a fixed word layout: the version word, settings from
 * word 1, four colour curves of 200 words from word 29, the size curve, a UTF-16 texture path at
 * word 1037, then active stages, the tile curve, the last tile and the container's camera. Tests
 * that need the same random particles pin the clock with ScopedClock, since the clock's instant
 * picks the emitters' sequence.
 */
#include "ScopedClock.h"
#include "ScopedCurrentFolder.h"
#include "ScopedLogCapture.h"
#include "ScopedTempDir.h"
#include "data/game/KindTestGame.h"

#include "data/game/kinds/world/TParticle.h"
#include "data/game/kinds/world/TParticleContainer.h"
#include "data/files/TTempFile.h"
#include "render/particles/TGameParticleEmitter.h"
#include "render/particles/TParticleRandom.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

using kindtest::TKindTestGame;

namespace {

// Number of points in every curve; a curve of any other length counts as the wrong length in the
// tests below.
constexpr int kCurve = TParticle::kCurveLength;

// A test game with one particle container linked to the game; AddParticle puts each new particle
// in that container, so loading can reach the container's lead time and camera.
struct ParticleGame
{
    TKindTestGame game;
    // Its initialiser uses game, so this member must stay declared after game.
    TBrelloquinObject container = game.Create(eParticleContainers, game.Game(), XN_GameParticleContainerLinks);

    TBrelloquinObject AddParticle() { return game.Create(eParticles, container, XN_ParticleContainerParticles); }
};

// A particle whose particles live long and do not move, so the count tells how many steps ran.
void MakeCountable(const TBrelloquinObject& particle)
{
    // 5000 slots hold the 2401 particles of the longest lead time tested, at one particle per
    // step, and a life of 100000 keeps every particle alive for the whole test.
    particle.SetInt(XN_ParticleMaxParticles, 5000, false);
    particle.SetFloat(XN_ParticlePerTime, 1.0f, false);
    particle.SetInt(XN_ParticleMinLife, 100000, false);
    particle.SetInt(XN_ParticleMaxLife, 100000, false);
}

TFloatList Filled(int count, float value)
{
    return TFloatList(static_cast<size_t>(count), value);
}

// Reads 32-bit word number word of a file image in host byte order; the caller must keep (word +
// 1) · 4 within the vector.
uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t word)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + word * 4, 4);
    return value;
}

// Overwrites one 32-bit word in place, with the same bounds rule as WordAt.
void SetWordAt(std::vector<uint8_t>& bytes, size_t word, uint32_t value)
{
    std::memcpy(bytes.data() + word * 4, &value, 4);
}

// Scalar fields of the file and a value for each that differs from a new particle's.
struct IntField
{
    int fieldId;
    int value;
};
const IntField kIntFields[] = {
    {XN_ParticleMaterialMode, 1},     {XN_ParticleTilesX, 4},          {XN_ParticleTilesY, 2},
    {XN_ParticleType, 3},             {XN_ParticleRotationX, 30},      {XN_ParticleRotationZ, -45},
    {XN_ParticleEmitterType, 2},      {XN_ParticlePhiX, 10},           {XN_ParticlePhiY, 12},
    {XN_ParticleMaxParticles, 77},    {XN_ParticleMinLife, 5},         {XN_ParticleMaxLife, 9},
    {XN_ParticleMinColor, 0x010203},  {XN_ParticleMaxColor, 0x040506}, {XN_ParticleBlendColor0, 0x111111},
    {XN_ParticleBlendColor1, 0x222222}, {XN_ParticleBlendColor2, 0x333333}, {XN_ParticleBlendColor3, 0x444444},
    {XN_ParticleForceType, 2},        {XN_ParticleForceRotationX, 15}, {XN_ParticleForceRotationZ, 25},
    {XN_ParticleActiveStages, 3},     {XN_ParticleBlendMaxTile, 6},
};
struct FloatField
{
    int fieldId;
    float value;
};
const FloatField kFloatFields[] = {
    {XN_ParticleXPos, 1.25f},         {XN_ParticleYPos, -2.5f},        {XN_ParticleEmitterWidth, 3.0f},
    {XN_ParticleEmitterHeight, 4.0f}, {XN_ParticleEmitterDepth, 0.5f}, {XN_ParticlePerTime, 2.75f},
    {XN_ParticleMinSize, 0.1f},       {XN_ParticleMaxSize, 0.2f},      {XN_ParticleMinVelocity, 0.03f},
    {XN_ParticleMaxVelocity, 0.04f},  {XN_ParticleForceStrength, 0.5f}, {XN_ParticleForceXPos, 1.0f},
    {XN_ParticleForceYPos, 2.0f},     {XN_ParticleForceZPos, 3.0f},    {XN_ParticleForceBlend, 0.9f},
};
// Pairs of a curve field and its control-point field; CurveOf and MarksOf are both keyed on the
// curve's id, c[0], so each pair gets its own values.
const int kCurveFields[][2] = {
    {XN_ParticleBlendColorCurve0, XN_ParticleColorControlPoints0},
    {XN_ParticleBlendColorCurve1, XN_ParticleColorControlPoints1},
    {XN_ParticleBlendColorCurve2, XN_ParticleColorControlPoints2},
    {XN_ParticleBlendColorCurve3, XN_ParticleColorControlPoints3},
    {XN_ParticleBlendSizeCurve, XN_ParticleSizeControlPoints},
    {XN_ParticleBlendTilesCurve, XN_ParticleBlendTilesControlPoints},
};

// A curve and marks that differ per field, so that swapped sections show.
TFloatList CurveOf(int fieldId)
{
    // Point i holds fieldId + i/100, so point 3 is fieldId + 0.03, and curves of different fields
    // never share values.
    TFloatList curve(kCurve);
    for (int i = 0; i < kCurve; ++i)
        curve[static_cast<size_t>(i)] = static_cast<float>(fieldId) + static_cast<float>(i) / 100.0f;
    return curve;
}

TIntList MarksOf(int fieldId)
{
    // A point is marked when i + fieldId is a multiple of 3, so fields whose ids differ by 1 or 2
    // (mod 3) get shifted patterns.
    TIntList marks(kCurve);
    for (int i = 0; i < kCurve; ++i)
        marks[static_cast<size_t>(i)] = (i + fieldId) % 3 == 0;
    return marks;
}

// Sets every field in the tables, each curve with its marks, and the texture, so a round trip
// passes through each section of the file.
void SetEveryField(const TBrelloquinObject& particle, const wxString& texture)
{
    for (const IntField& f : kIntFields)
        particle.SetInt(f.fieldId, f.value, false);
    for (const FloatField& f : kFloatFields)
        particle.SetFloat(f.fieldId, f.value, false);
    for (const auto& c : kCurveFields) {
        particle.SetFloats(c[0], CurveOf(c[0]), false);
        particle.SetInts(c[1], MarksOf(c[0]), false);
    }
    particle.SetPath(XN_ParticleTexture, wxFileName(texture), false);
}

// Exact equality holds for floats because the file stores each float's bit pattern, as the word
// checks in ParameterFileRoundTrips show.
void ExpectEveryField(const TBrelloquinObject& particle, const wxString& texture)
{
    for (const IntField& f : kIntFields)
        EXPECT_EQ(f.value, particle.GetInt(f.fieldId)) << f.fieldId;
    for (const FloatField& f : kFloatFields)
        EXPECT_EQ(f.value, particle.GetFloat(f.fieldId)) << f.fieldId;
    for (const auto& c : kCurveFields) {
        TFloatList curve;
        TIntList marks;
        particle.GetFloats(c[0], curve);
        particle.GetInts(c[1], marks);
        EXPECT_EQ(CurveOf(c[0]), curve) << c[0];
        EXPECT_EQ(MarksOf(c[0]), marks) << c[1];
    }
    EXPECT_EQ(texture, particle.GetPath(XN_ParticleTexture).GetFullPath());
}

// The marks that come with a curve the loader or writer supplies itself: only the first and last
// points are set.
TIntList ControlMarks()
{
    TIntList marks(kCurve, 0);
    marks.front() = marks.back() = 1;
    return marks;
}

} // namespace

// A default TBrelloquinObject is an empty handle: loading returns false, and the emitter keeps a
// capacity of 0.
TEST(TGameParticleEmitter, EmptyHandleConfiguresNothing)
{
    TGameParticleEmitter emitter;
    EXPECT_FALSE(emitter.LoadFromObject(TBrelloquinObject()));
    EXPECT_EQ(0, emitter.GetCapacity());
}

// A freshly added particle, read back through the emitter's getters, shows the defaults each field
// starts with.
TEST(TGameParticleEmitter, NewParticleGivesTheDefaultEmitter)
{
    ParticleGame data;
    const TBrelloquinObject particle = data.AddParticle();
    TGameParticleEmitter emitter;
    ASSERT_TRUE(emitter.LoadFromObject(particle));
    EXPECT_EQ(TParticleEmitter::eScreenBlend, emitter.GetMaterialMode());
    EXPECT_EQ(TParticleEmitter::eTiledQuads, emitter.GetParticleType());
    EXPECT_EQ(250, emitter.GetCapacity());
    EXPECT_EQ(TParticleEmitter::ePointShape, emitter.GetEmitterShape());
    EXPECT_EQ(TVector3(0, 0, 0), emitter.GetPosition());
    EXPECT_EQ(TVector3(0, 1, 0), emitter.GetDirection());
    EXPECT_EQ(60, emitter.GetMinLife());
    EXPECT_EQ(-1, emitter.GetMaxTile());
    // One step has run: one particle per step.
    EXPECT_EQ(1, emitter.GetCount());
}

// The box spans the position plus or minus half of each size: x is 1 ± 2, giving −1..3; y is 1 ±
// 1, giving 0..2; and a depth of 0 puts both z bounds at 0.
TEST(TGameParticleEmitter, BoxEmitterIsCentredOnThePosition)
{
    ParticleGame data;
    const TBrelloquinObject particle = data.AddParticle();
    particle.SetInt(XN_ParticleEmitterType, 2, false);
    particle.SetFloat(XN_ParticleEmitterWidth, 4, false);
    particle.SetFloat(XN_ParticleEmitterHeight, 2, false);
    particle.SetFloat(XN_ParticleEmitterDepth, 0, false);
    particle.SetFloat(XN_ParticleXPos, 1, false);
    particle.SetFloat(XN_ParticleYPos, 1, false);
    particle.SetInt(XN_ParticleRotationZ, 90, false);
    TGameParticleEmitter emitter;
    ASSERT_TRUE(emitter.LoadFromObject(particle));
    EXPECT_EQ(TParticleEmitter::eBoxShape, emitter.GetEmitterShape());
    EXPECT_EQ(TVector3(-1, 0, 0), emitter.GetBoxMinimum());
    EXPECT_EQ(TVector3(3, 2, 0), emitter.GetBoxMaximum());
    // Degrees from the data turn the upward direction a quarter turn about z.
    EXPECT_NEAR(0.0f, emitter.GetDirection().y, 1e-6f);
    // Only the size of x is checked, because its sign depends on which way the rotation turns.
    EXPECT_NEAR(1.0f, std::abs(emitter.GetDirection().x), 1e-6f);
}

TEST(TGameParticleEmitter, LeadTimeRunsStepsInAdvance)
{
    struct Case
    {
        int leadTime;
        int steps;
    };
    // One step, then 40 a second of lead time, at most 60 seconds.
    const Case cases[] = {{0, 1}, {2, 81}, {-5, 1}, {1000, 2401}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leadTime);
        ParticleGame data;
        // Lead time is a field of the container, not of the particle.
        data.container.SetInt(XN_ParticleContainerLeadTime, c.leadTime, false);
        const TBrelloquinObject particle = data.AddParticle();
        MakeCountable(particle);
        ScopedLogCapture log;
        TGameParticleEmitter emitter;
        ASSERT_TRUE(emitter.LoadFromObject(particle));
        EXPECT_EQ(c.steps, emitter.GetCount());
    }
}

TEST(TGameParticleEmitter, CurvesOfTheWrongLengthAreReplaced)
{
    ParticleGame data;
    const TBrelloquinObject particle = data.AddParticle();
    // Equal minimum and maximum fix both the size and the colour, so the single particle's vertex
    // can be compared exactly.
    particle.SetFloat(XN_ParticleMinSize, 0.5f, false);
    particle.SetFloat(XN_ParticleMaxSize, 0.5f, false);
    particle.SetInt(XN_ParticleMinColor, 0x123456, false);
    particle.SetInt(XN_ParticleMaxColor, 0x123456, false);
    particle.SetInt(XN_ParticleBlendColor0, 0x0000FF, false);
    // Used as given, these would turn every particle red and three times as large.
    particle.SetFloats(XN_ParticleBlendColorCurve0, Filled(99, 1.0f), false);
    particle.SetFloats(XN_ParticleBlendSizeCurve, Filled(101, 3.0f), false);
    TGameParticleEmitter emitter;
    ASSERT_TRUE(emitter.LoadFromObject(particle));
    ASSERT_EQ(1, emitter.GetCount());
    // Vertices are floats indexed by TParticleEmitter's vertex slots; the colour slot holds the
    // bits of the int colour, hence the bit_cast.
    const float* v = emitter.GetVertices();
    EXPECT_EQ(0.5f, v[TParticleEmitter::eVertexSize]);
    EXPECT_EQ(0x123456, std::bit_cast<int>(v[TParticleEmitter::eVertexColour]));

    // A curve of the right length is used.
    particle.SetFloats(XN_ParticleBlendSizeCurve, Filled(kCurve, 3.0f), false);
    TGameParticleEmitter sized;
    ASSERT_TRUE(sized.LoadFromObject(particle));
    // A right-length curve of 3.0 scales the size: 0.5 · 3 = 1.5.
    EXPECT_EQ(1.5f, sized.GetVertices()[TParticleEmitter::eVertexSize]);
}

TEST(TGameParticleEmitter, ValuesFromTheGameAreClamped)
{
    struct Case
    {
        const char* name;
        int fieldId;
        int value;
    };
    // Each case breaks one field, and every case also sets a negative maximum life and a negative
    // rate, so those two limits are checked in all five cases.
    const Case cases[] = {
        {"particle count", XN_ParticleMaxParticles, 2000000000},
        {"negative particle count", XN_ParticleMaxParticles, -1},
        {"tiles", XN_ParticleTilesX, 0},
        {"life", XN_ParticleMinLife, 0},
        {"stages", XN_ParticleActiveStages, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleGame data;
        const TBrelloquinObject particle = data.AddParticle();
        particle.SetInt(c.fieldId, c.value, false);
        particle.SetInt(XN_ParticleMaxLife, -7, false);
        particle.SetFloat(XN_ParticlePerTime, -3.0f, false);
        ScopedLogCapture log;
        TGameParticleEmitter emitter;
        ASSERT_TRUE(emitter.LoadFromObject(particle));
        // After clamping, capacity lies within 0..kMaxParticles, there is at least one tile
        // across, the minimum life is at least 1 and the maximum life is not below it, there are
        // at most 4 stages, and a negative rate becomes 0.
        EXPECT_GE(emitter.GetCapacity(), 0);
        EXPECT_LE(emitter.GetCapacity(), TParticleEmitter::kMaxParticles);
        EXPECT_GE(emitter.GetTilesX(), 1);
        EXPECT_GE(emitter.GetMinLife(), 1);
        EXPECT_GE(emitter.GetMaxLife(), emitter.GetMinLife());
        EXPECT_LE(emitter.GetStageCount(), 4);
        EXPECT_EQ(0.0f, emitter.GetEmissionRate());
        EXPECT_TRUE(log.Contains("TParticleEmitter::", wxLOG_Warning));
    }
}

TEST(TGameParticleEmitter, UpdatesAreDeterministicWithAFixedClock)
{
    ParticleGame data;
    const TBrelloquinObject particle = data.AddParticle();
    // Type 2 selects the box shape, as BoxEmitterIsCentredOnThePosition shows.
    particle.SetInt(XN_ParticleEmitterType, 2, false);
    particle.SetFloat(XN_ParticlePerTime, 5.0f, false);
    ScopedClock clock;
    // The clock stays at this instant for each run below, so each emitter loaded here starts from
    // the same seed.
    clock.Advance(123456);
    // The generator is shared by all emitters, so each runs on its own after loading.
    auto run = [&](TGameParticleEmitter& emitter) {
        ASSERT_TRUE(emitter.LoadFromObject(particle));
        for (int step = 0; step < 20; ++step)
            emitter.Update();
        // One step in loading and 20 more, 5 particles each.
        ASSERT_EQ(105, emitter.GetCount());
    };
    // Compares 7 floats for each of the 105 particles in the three runs' vertex data.
    const size_t bytes = 105 * 7 * sizeof(float);
    TGameParticleEmitter first;
    run(first);
    TGameParticleEmitter second;
    run(second);
    EXPECT_EQ(0, std::memcmp(first.GetVertices(), second.GetVertices(), bytes));

    // Another instant seeds another sequence.
    clock.Advance(1);
    TGameParticleEmitter third;
    run(third);
    EXPECT_NE(0, std::memcmp(first.GetVertices(), third.GetVertices(), bytes));
}

TEST(TGameParticleEmitter, ParameterFileRoundTrips)
{
    ScopedTempDir dir;
    const wxString texture = dir.File("spark.png");
    ParticleGame source;
    const TBrelloquinObject written = source.AddParticle();
    SetEveryField(written, texture);
    // The camera values belong to the container; the file carries them, and loading writes them to
    // the target particle's container.
    source.container.SetFloat(XN_ParticleContainerCameraZPosition, -7.5f, false);
    source.container.SetFloat(XN_ParticleContainerCameraZoom, 1.25f, false);
    const wxString path = dir.File("spark.particle");
    ASSERT_TRUE(TGameParticleEmitter::SaveParameters(path, written));

    // Version 6, and 1241 words besides the path of L units, its 0 unit and padding.
    const std::vector<uint8_t> bytes = ScopedTempDir::Read(path);
    // A path of L units takes 2L + 2 bytes with its 0 unit, rounded up to whole words: (2L + 5) /
    // 4, so an L of 5 gives 3 words.
    const size_t pathWords = (2 * texture.length() + 5) / 4;
    ASSERT_EQ((1241 + pathWords) * 4, bytes.size());
    EXPECT_EQ(6u, WordAt(bytes, 0));
    EXPECT_EQ(1u, WordAt(bytes, 1));    // material mode
    EXPECT_EQ(std::bit_cast<uint32_t>(1.25f), WordAt(bytes, 5)); // x position
    // The colour curves start at word 29 and the first takes 200 words; point 3 of the second
    // curve lies 6 words into that curve.
    EXPECT_EQ(std::bit_cast<uint32_t>(CurveOf(XN_ParticleBlendColorCurve1)[3]), WordAt(bytes, 29 + 200 + 6));
    // 829 = 29 + 4 · 200 is the first word after the four colour curves.
    EXPECT_EQ(2u, WordAt(bytes, 829)); // force type

    ParticleGame target;
    const TBrelloquinObject read = target.AddParticle();
    ScopedLogCapture log;
    // The target is a new particle in another game, so every value checked below has to come from
    // the file.
    ASSERT_TRUE(TGameParticleEmitter::LoadParameters(path, read));
    EXPECT_FALSE(log.HasErrors());
    ExpectEveryField(read, texture);
    EXPECT_EQ(-7.5f, target.container.GetFloat(XN_ParticleContainerCameraZPosition));
    EXPECT_EQ(1.25f, target.container.GetFloat(XN_ParticleContainerCameraZoom));
}

TEST(TGameParticleEmitter, WriterFillsCurvesOfTheWrongLength)
{
    ScopedTempDir dir;
    ParticleGame data;
    const TBrelloquinObject particle = data.AddParticle();
    // A 99-point colour curve, a right-length size curve with a three-entry marks list, and an
    // empty tile curve: each is written kCurve points long.
    particle.SetFloats(XN_ParticleBlendColorCurve2, Filled(99, 0.5f), false);
    particle.SetFloats(XN_ParticleBlendSizeCurve, Filled(kCurve, 2.0f), false);
    particle.SetInts(XN_ParticleSizeControlPoints, TIntList{1, 1, 1}, false);
    particle.SetFloats(XN_ParticleBlendTilesCurve, TFloatList(), false);
    const wxString path = dir.File("a.particle");
    ASSERT_TRUE(TGameParticleEmitter::SaveParameters(path, particle));
    ASSERT_TRUE(TGameParticleEmitter::LoadParameters(path, particle));

    TFloatList curve;
    TIntList marks;
    particle.GetFloats(XN_ParticleBlendColorCurve2, curve);
    particle.GetInts(XN_ParticleColorControlPoints2, marks);
    // The short colour curve is written as zeros, and its marks are replaced by the two end marks.
    EXPECT_EQ(Filled(kCurve, 0.0f), curve);
    EXPECT_EQ(ControlMarks(), marks);
    particle.GetFloats(XN_ParticleBlendSizeCurve, curve);
    particle.GetInts(XN_ParticleSizeControlPoints, marks);
    EXPECT_EQ(Filled(kCurve, 2.0f), curve);
    // The short marks list keeps its three set entries and is padded with zeros.
    TIntList shortMarks(kCurve, 0);
    shortMarks[0] = shortMarks[1] = shortMarks[2] = 1;
    EXPECT_EQ(shortMarks, marks);
    particle.GetFloats(XN_ParticleBlendTilesCurve, curve);
    // An empty tile curve is written as 1.0 at every point, not as zeros like the short colour
    // curve.
    EXPECT_EQ(Filled(kCurve, 1.0f), curve);
}

TEST(TGameParticleEmitter, EmptyTexturePathTakesOneWord)
{
    ScopedTempDir dir;
    // A particle outside any container writes the camera of a new container.
    TKindTestGame game;
    TBrelloquinObject particle;
    // With an empty parent handle the particle has no container.
    game.CreateObject(particle, eParticles, TBrelloquinObject(), -1);
    ASSERT_FALSE(particle.IsEmpty());
    const wxString path = dir.File("empty.particle");
    ASSERT_TRUE(TGameParticleEmitter::SaveParameters(path, particle));
    const std::vector<uint8_t> bytes = ScopedTempDir::Read(path);
    // An empty path takes a single word for its 0 unit and padding, so the file is 1241 + 1 words.
    ASSERT_EQ(1242u * 4, bytes.size());
    // That path word is all zero, and active stages follow it directly.
    EXPECT_EQ(0u, WordAt(bytes, 1037));
    EXPECT_EQ(1u, WordAt(bytes, 1038)); // active stages
    // The last two words are the camera: a z position of −3.0 at word 1240 and the zoom's bits at
    // word 1241.
    EXPECT_EQ(std::bit_cast<uint32_t>(-3.0f), WordAt(bytes, 1240));
    EXPECT_EQ(0x3F2AAAABu, WordAt(bytes, 1241));
}

TEST(TGameParticleEmitter, OlderVersionsTakeTheDefaultsOfLaterSections)
{
    ScopedTempDir dir;
    ParticleGame data;
    const TBrelloquinObject particle = data.AddParticle();
    particle.SetPath(XN_ParticleTexture, wxFileName("a.png"), false);
    const wxString path = dir.File("v.particle");
    ASSERT_TRUE(TGameParticleEmitter::SaveParameters(path, particle));
    const std::vector<uint8_t> full = ScopedTempDir::Read(path);

    // Sizes of the older records: version 0 is the version word alone, version 1 runs up to the
    // path (1037 words), version 2 adds the 3-word path, and version 3 adds active stages.
    struct Case
    {
        int version;
        size_t words; // the record of that version
        const char* texture;
        int stages;
    };
    // The path "a.png" takes 3 words.
    const Case cases[] = {{0, 1, "", 1}, {1, 1037, "", 1}, {2, 1040, "a.png", 1}, {3, 1041, "a.png", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // Each old file is the start of the version 6 file, with its version word rewritten.
        std::vector<uint8_t> bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(c.words * 4));
        SetWordAt(bytes, 0, static_cast<uint32_t>(c.version));
        // Version 3 is the first to carry active stages, so a value other than the default 1 shows
        // that the word is read.
        if (c.version == 3)
            SetWordAt(bytes, 1040, 7);
        const wxString file = dir.Write("old.particle", bytes);
        const TBrelloquinObject target = data.AddParticle();
        // Values set before loading show what an older record leaves alone and what it resets: the
        // last tile keeps 5, while the tile curve and its marks are reset.
        target.SetInt(XN_ParticleBlendMaxTile, 5, false);
        target.SetFloats(XN_ParticleBlendTilesCurve, Filled(kCurve, 0.25f), false);
        target.SetPath(XN_ParticleTexture, wxFileName("before.png"), false);
        ASSERT_TRUE(TGameParticleEmitter::LoadParameters(file, target));
        EXPECT_EQ(5, target.GetInt(XN_ParticleBlendMaxTile));
        TFloatList curve;
        TIntList marks;
        target.GetFloats(XN_ParticleBlendTilesCurve, curve);
        target.GetInts(XN_ParticleBlendTilesControlPoints, marks);
        EXPECT_EQ(Filled(kCurve, 0.0f), curve);
        EXPECT_EQ(ControlMarks(), marks);
        // Records without a path section leave the texture empty rather than keeping before.png.
        EXPECT_EQ(c.texture, target.GetPath(XN_ParticleTexture).GetFullPath());
        EXPECT_EQ(c.stages, target.GetInt(XN_ParticleActiveStages));
    }
}

TEST(TGameParticleEmitter, DamagedFilesFailWithoutChangingTheParticle)
{
    ScopedTempDir dir;
    ParticleGame data;
    const TBrelloquinObject particle = data.AddParticle();
    // Four units, their 0 unit and two bytes of padding: three words.
    particle.SetPath(XN_ParticleTexture, wxFileName("abcd"), false);
    const wxString path = dir.File("ok.particle");
    ASSERT_TRUE(TGameParticleEmitter::SaveParameters(path, particle));
    const std::vector<uint8_t> full = ScopedTempDir::Read(path);
    ASSERT_EQ((1241u + 3) * 4, full.size());

    struct Case
    {
        const char* name;
        size_t length;
        const char* message;
    };
    // Each length cuts the file inside one section: 40 bytes ends in word 10 of the settings, 1037
    // · 4 + 6 falls among the path's units, + 10 falls in its padding, 1241 · 4 ends just before
    // the last tile, and (1244 − 1) · 4 drops the camera's final word.
    const Case cases[] = {
        {"empty", 0, "no format version"},
        {"part of the version", 2, "no format version"},
        {"in the settings", 40, "emitter settings"},
        {"in the colour curves", 29 * 4 + 10, "colour curves"},
        {"in the size curve", 1000 * 4, "size curve"},
        {"before the path's end", 1037 * 4 + 6, "texture path"},
        {"in the path's padding", 1037 * 4 + 10, "texture path"},
        {"in the tile curve", 1041 * 4 + 100, "tile curve"},
        {"before the last tile", 1241 * 4, "last tile"},
        {"in the camera", (1244 - 1) * 4, "camera"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(c.length));
        const wxString file = dir.Write("cut.particle", bytes);
        const TBrelloquinObject target = data.AddParticle();
        // Both this value and the new particle's empty texture must still be there after each
        // failed load.
        target.SetInt(XN_ParticleTilesX, 9, false);
        ScopedLogCapture log;
        EXPECT_FALSE(TGameParticleEmitter::LoadParameters(file, target));
        EXPECT_TRUE(log.Contains(c.message, wxLOG_Error));
        EXPECT_EQ(9, target.GetInt(XN_ParticleTilesX));
        EXPECT_EQ("", target.GetPath(XN_ParticleTexture).GetFullPath());
    }

    ScopedLogCapture log;
    // A file that does not exist also fails and logs an error.
    EXPECT_FALSE(TGameParticleEmitter::LoadParameters(dir.File("missing.particle"), particle));
    EXPECT_TRUE(log.HasErrors());
}

TEST(TGameParticleEmitter, TexturePathsStayInTheGameOrTemporaryFolder)
{
    // A game folder and a temporary folder side by side, so the answers do not depend on where
    // the tests run (the system's temporary folder may hold the build itself).
    ScopedTempDir dir;
    // Restores the working directory at the end, since the test moves it into the game folder.
    ScopedCurrentFolder keepFolder;
    const wxString gameFolder = dir.File("game"), tempFolder = dir.File("temp");
    ASSERT_TRUE(wxFileName::Mkdir(gameFolder) && wxFileName::Mkdir(tempFolder));
    ASSERT_TRUE(wxSetWorkingDirectory(gameFolder));
    // The temporary folder is set for this test and set back at its end.
    const wxFileName previousTemp = TTempFile::GetTempPath();
    ASSERT_TRUE(TTempFile::SetTempPath(wxFileName::DirName(tempFolder)));

    ParticleGame data;
    const TBrelloquinObject particle = data.AddParticle();
    const wxString path = dir.File("p.particle");
    struct Case
    {
        wxString texture;
        bool allowed;
    };
    // Relative paths resolve against the game folder, which is the working directory, and either
    // separator is accepted; absolute paths must lie in the game or temporary folder; any '..'
    // that climbs out of them is refused.
    const Case cases[] = {
        {"particles/spark.png", true},
        {"particles\\spark.png", true},
        {tempFolder + "/spark.png", true},
        {gameFolder + "/spark.png", true},
        {"/etc/passwd", false},
        {"../outside.png", false},
        {"particles/../../outside.png", false},
        {tempFolder + "/../../etc/passwd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texture);
        particle.SetPath(XN_ParticleTexture, wxFileName(c.texture), false);
        ASSERT_TRUE(TGameParticleEmitter::SaveParameters(path, particle));
        const TBrelloquinObject target = data.AddParticle();
        ScopedLogCapture log;
        EXPECT_EQ(c.allowed, TGameParticleEmitter::LoadParameters(path, target));
        EXPECT_EQ(!c.allowed, log.Contains("lies outside", wxLOG_Error));
    }
    TTempFile::SetTempPath(previousTemp);
}

TEST(TGameParticleEmitter, TexturePathMustBeValidUtf16)
{
    ScopedTempDir dir;
    ParticleGame data;
    const TBrelloquinObject particle = data.AddParticle();
    // A character beyond the basic plane travels as a surrogate pair.
    const wxString texture = wxString::FromUTF8("sp\xF0\x9F\x94\xA5rk.png");
    particle.SetPath(XN_ParticleTexture, wxFileName(texture), false);
    const wxString path = dir.File("u.particle");
    ASSERT_TRUE(TGameParticleEmitter::SaveParameters(path, particle));
    std::vector<uint8_t> bytes = ScopedTempDir::Read(path);
    // Ten UTF-16 units, with the pair counting as two: (2 · 10 + 5) / 4 = 6 path words.
    ASSERT_EQ((1241u + (2 * 10 + 5) / 4) * 4, bytes.size());
    const TBrelloquinObject target = data.AddParticle();
    ASSERT_TRUE(TGameParticleEmitter::LoadParameters(path, target));
    EXPECT_EQ(texture, target.GetPath(XN_ParticleTexture).GetFullPath());

    // The low surrogate alone.
    bytes[1037 * 4 + 4] = 0x00;
    bytes[1037 * 4 + 5] = 0xDC;
    const wxString damaged = dir.Write("d.particle", bytes);
    ScopedLogCapture log;
    EXPECT_FALSE(TGameParticleEmitter::LoadParameters(damaged, target));
    EXPECT_TRUE(log.Contains("UTF-16", wxLOG_Error));
}

TEST(TGameParticleEmitter, OversizedRecordIsNotWritten)
{
    ScopedTempDir dir;
    ParticleGame data;
    const TBrelloquinObject particle = data.AddParticle();
    // 600000 units make a path of about 1.2 MB; the save must fail before any file is created.
    particle.SetPath(XN_ParticleTexture, wxFileName(wxString('a', 600000)), false);
    ScopedLogCapture log;
    const wxString path = dir.File("big.particle");
    EXPECT_FALSE(TGameParticleEmitter::SaveParameters(path, particle));
    EXPECT_TRUE(log.Contains("larger than", wxLOG_Error));
    EXPECT_FALSE(wxFileName::FileExists(path));
}
