// TGameParticleEmitter: the emitter set-up from a Particles object and the parameter file's layout,
// reader and writer.
#include "render/particles/TGameParticleEmitter.h"

#include "data/files/GameXMLNames.h"
#include "data/model/TBrelloquinObject.h"
#include "data/files/TDataFile.h"
#include "data/files/TMemoryBuffer.h"
#include "data/game/kinds/world/TParticle.h"
#include "data/game/kinds/world/TParticleContainer.h"
#include "data/files/TTempFile.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <iterator>
#include <vector>

namespace {

// The static_assert binds the emitter's curve length to TParticle's. Every curve in the file, in a
// TCurveRecord and in the std::array below then has the same number of entries.
constexpr int kCurveSteps = TParticleEmitter::kCurveSteps;
static_assert(kCurveSteps == TParticle::kCurveLength);

float Radians(int degrees)
{
    // Converts degrees, which the object stores as ints. For example 90 gives 90 · 3.1415927 / 180
    // ≈ 1.5707964.
    return static_cast<float>(degrees) * 3.1415927f / 180.0f;
}

// The container that owns the particle; empty when the particle stands alone.
TBrelloquinObject OwningContainer(const TBrelloquinObject& particle)
{
    // Stays empty unless the particle hangs in a container's particle list. A particle stored in
    // any other field counts as standalone.
    TBrelloquinObject container;
    if (!particle.IsEmpty() && particle.GetParentFieldId() == XN_ParticleContainerParticles)
        particle.GetParent(container);
    return container;
}

// The curve of a field when it has one entry per step, else the curve filled with a default.
std::array<float, kCurveSteps> CurveOrDefault(const TBrelloquinObject& particle, int fieldId, float fallback)
{
    std::array<float, kCurveSteps> curve;
    TFloatList values;
    // GetFloats returns how many values it read. Only an exact match is copied, so std::copy
    // cannot run past the array. A missing list or one of 3 entries gives a curve filled with the
    // fallback.
    if (particle.GetFloats(fieldId, values) == kCurveSteps)
        std::copy(values.begin(), values.end(), curve.begin());
    else
        curve.fill(fallback);
    return curve;
}

// --- The parameter file ----------------------------------------------------------------------

// Words 1 to 28 of the file, in order.
struct TWordField
{
    int fieldId;
    // Picks whether the word holds GetFloat's bit pattern or GetInt's value.
    bool isFloat;
};

// The order of this table is the file layout. Reordering or inserting an entry moves every later
// word and breaks reading existing files.
constexpr TWordField kHeadWords[] = {
    {XN_ParticleMaterialMode, false},  {XN_ParticleTilesX, false},        {XN_ParticleTilesY, false},
    {XN_ParticleType, false},          {XN_ParticleXPos, true},           {XN_ParticleYPos, true},
    {XN_ParticleRotationX, false},     {XN_ParticleRotationZ, false},     {XN_ParticleEmitterType, false},
    {XN_ParticlePhiX, false},          {XN_ParticlePhiY, false},          {XN_ParticleEmitterWidth, true},
    {XN_ParticleEmitterHeight, true},  {XN_ParticleEmitterDepth, true},   {XN_ParticleMaxParticles, false},
    {XN_ParticlePerTime, true},        {XN_ParticleMinSize, true},        {XN_ParticleMaxSize, true},
    {XN_ParticleMinVelocity, true},    {XN_ParticleMaxVelocity, true},    {XN_ParticleMinLife, false},
    {XN_ParticleMaxLife, false},       {XN_ParticleMinColor, false},      {XN_ParticleMaxColor, false},
    {XN_ParticleBlendColor0, false},   {XN_ParticleBlendColor1, false},   {XN_ParticleBlendColor2, false},
    {XN_ParticleBlendColor3, false},
};

// Words 829 to 836.
constexpr TWordField kForceWords[] = {
    {XN_ParticleForceType, false},     {XN_ParticleForceStrength, true}, {XN_ParticleForceRotationX, false},
    {XN_ParticleForceRotationZ, false}, {XN_ParticleForceXPos, true},     {XN_ParticleForceYPos, true},
    {XN_ParticleForceZPos, true},      {XN_ParticleForceBlend, true},
};

// A curve with its control-point list; the default fills a curve that has not one entry a step.
struct TCurveField
{
    int curveId;
    int controlId;
    float fallback;
};

// The colour curves default to 0, while the size and tile curves below default to 1.
constexpr TCurveField kColourCurves[] = {
    {XN_ParticleBlendColorCurve0, XN_ParticleColorControlPoints0, 0.0f},
    {XN_ParticleBlendColorCurve1, XN_ParticleColorControlPoints1, 0.0f},
    {XN_ParticleBlendColorCurve2, XN_ParticleColorControlPoints2, 0.0f},
    {XN_ParticleBlendColorCurve3, XN_ParticleColorControlPoints3, 0.0f},
};
// The same ids as the last four head words. LoadFromObject uses them to give each stage its
// colour.
constexpr int kStageColours[] = {XN_ParticleBlendColor0, XN_ParticleBlendColor1, XN_ParticleBlendColor2,
                                 XN_ParticleBlendColor3};
constexpr TCurveField kSizeCurve = {XN_ParticleBlendSizeCurve, XN_ParticleSizeControlPoints, 1.0f};
constexpr TCurveField kTileCurve = {XN_ParticleBlendTilesCurve, XN_ParticleBlendTilesControlPoints, 1.0f};

constexpr int kHeadWordCount = static_cast<int>(std::size(kHeadWords));
constexpr int kForceWordCount = static_cast<int>(std::size(kForceWords));
constexpr int kStageCount = static_cast<int>(std::size(kColourCurves));

// Words of a version-6 file besides the texture path.
constexpr int64_t kFixedWords = 1 + kHeadWordCount + kStageCount * 2 * kCurveSteps + kForceWordCount
    + 2 * kCurveSteps + 1 + 2 * kCurveSteps + 1 + 2;
// The total is 1 + 28 + 4·2·steps + 8 + 2·steps + 1 + 2·steps + 1 + 2 = 41 + 12·steps. This assert
// therefore holds only with 100 curve steps, and any change to the layout must update this count.
static_assert(kFixedWords == 1241);

struct TCurveRecord
{
    // Sized in advance, so TWordReader::Curve and PushCurve can index without resizing.
    TFloatList values = TFloatList(kCurveSteps);
    TIntList marks = TIntList(kCurveSteps);
};

// Everything a file holds, as its words; ints and floats of the word tables as raw bits.
struct TParameterRecord
{
    // Stays 0 until the version word is read.
    int version = 0;
    uint32_t headWords[kHeadWordCount] = {};
    TCurveRecord colourCurves[kStageCount];
    uint32_t forceWords[kForceWordCount] = {};
    TCurveRecord sizeCurve;
    wxString texture;
    // Defaults are kept for sections an older file lacks.
    int activeStages = 1;
    TCurveRecord tileCurve;
    int maxTile = -1;
    // A standalone particle writes these container defaults as its camera.
    float cameraZ = TParticleContainer::kDefaultCameraZPosition;
    float cameraZoom = TParticleContainer::kDefaultCameraZoom;
};

// 1 at the first and the last entry: the curve editor's two fixed control points.
TIntList ControlMarks()
{
    // Needs at least one step, because front and back on an empty list are undefined.
    TIntList marks(kCurveSteps, 0);
    marks.front() = 1;
    marks.back() = 1;
    return marks;
}

// The path's UTF-16 code units; characters beyond the basic plane become surrogate pairs.
std::vector<uint16_t> ToUtf16(const wxString& text)
{
    std::vector<uint16_t> units;
    // Reserves one unit per character; characters beyond the basic plane add a second unit.
    units.reserve(text.length());
    for (const wxUniChar c : text) {
        const uint32_t code = c.GetValue();
        if (code < 0x10000) {
            units.push_back(static_cast<uint16_t>(code));
        } else {
            // Example: U+10000 becomes 0xD800 followed by 0xDC00.
            units.push_back(static_cast<uint16_t>(0xD800 + ((code - 0x10000) >> 10)));
            units.push_back(static_cast<uint16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        }
    }
    return units;
}

// False for a lone or reversed surrogate.
bool FromUtf16(const std::vector<uint16_t>& units, wxString& text)
{
    // On failure, text keeps the characters decoded before the bad unit.
    text.clear();
    for (size_t i = 0; i < units.size(); ++i) {
        const uint32_t unit = units[i];
        // A low surrogate here has no high surrogate before it.
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            return false;
        if (unit < 0xD800 || unit > 0xDBFF) {
            text += wxUniChar(unit);
            continue;
        }
        // A high surrogate must be followed by a low one, so a high surrogate as the last unit
        // also fails.
        if (i + 1 == units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF)
            return false;
        text += wxUniChar(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00u));
        // Skips the low surrogate just combined.
        ++i;
    }
    return true;
}

// Words taken by a path of n code units: the units, one 0 unit, and padding to whole words.
int64_t PathWords(int64_t units)
{
    // This is 2·units bytes plus 2 for the terminator, rounded up to 4 bytes. For example, 3 units
    // take (11 & ~3) / 4 = 2 words, and an empty path takes 1 word, the terminator and its
    // padding.
    return ((2 * units + 5) & ~int64_t{3}) / 4;
}

TCurveRecord CollectCurve(const TBrelloquinObject& particle, const TCurveField& field)
{
    TCurveRecord curve;
    TFloatList values;
    // The values are used only when there is exactly one per step. Otherwise the curve becomes the
    // fallback with the editor's two fixed marks.
    if (particle.GetFloats(field.curveId, values) == kCurveSteps) {
        TIntList marks;
        particle.GetInts(field.controlId, marks);
        curve.values = values;
        // A control-point list shorter than its curve has no mark for the rest.
        for (size_t i = 0; i < curve.marks.size(); ++i)
            curve.marks[i] = i < marks.size() ? marks[i] : 0;
    } else {
        std::fill(curve.values.begin(), curve.values.end(), field.fallback);
        curve.marks = ControlMarks();
    }
    return curve;
}

void CollectWords(const TBrelloquinObject& particle, const TWordField* fields, int count, uint32_t* words)
{
    for (int i = 0; i < count; ++i)
        words[i] = fields[i].isFloat ? std::bit_cast<uint32_t>(particle.GetFloat(fields[i].fieldId))
                                     : static_cast<uint32_t>(particle.GetInt(fields[i].fieldId));
}

TParameterRecord CollectParameters(const TBrelloquinObject& particle)
{
    TParameterRecord record;
    // Always the current version, so SerializeParameters writes every section.
    record.version = TGameParticleEmitter::kParameterVersion;
    CollectWords(particle, kHeadWords, kHeadWordCount, record.headWords);
    for (int k = 0; k < kStageCount; ++k)
        record.colourCurves[k] = CollectCurve(particle, kColourCurves[k]);
    CollectWords(particle, kForceWords, kForceWordCount, record.forceWords);
    record.sizeCurve = CollectCurve(particle, kSizeCurve);
    record.texture = particle.GetPath(XN_ParticleTexture).GetFullPath();
    record.activeStages = particle.GetInt(XN_ParticleActiveStages);
    record.tileCurve = CollectCurve(particle, kTileCurve);
    record.maxTile = particle.GetInt(XN_ParticleBlendMaxTile);
    // The camera belongs to the container; a particle on its own writes the camera of a new one.
    const TBrelloquinObject container = OwningContainer(particle);
    if (!container.IsEmpty()) {
        record.cameraZ = container.GetFloat(XN_ParticleContainerCameraZPosition);
        record.cameraZoom = container.GetFloat(XN_ParticleContainerCameraZoom);
    }
    return record;
}

void PushCurve(TMemoryBuffer& buffer, const TCurveRecord& curve)
{
    // Each step takes two words, its value and then its mark.
    for (int i = 0; i < kCurveSteps; ++i) {
        buffer.PushUInt32(std::bit_cast<uint32_t>(curve.values[i]));
        buffer.PushUInt32(static_cast<uint32_t>(curve.marks[i]));
    }
}

// The record as the words of the current version, in a buffer of exactly their size.
bool SerializeParameters(const TParameterRecord& record, TMemoryBuffer& buffer, const wxString& fileName)
{
    const std::vector<uint16_t> path = ToUtf16(record.texture);
    // Example: a 10-unit path takes PathWords = 24 / 4 = 6 words, so the file is (1241 + 6) · 4 =
    // 4988 bytes.
    const int64_t bytes = (kFixedWords + PathWords(static_cast<int64_t>(path.size()))) * 4;
    // LoadParameters reads at most this many bytes, so a larger file could never be read back
    // whole.
    if (bytes > TGameParticleEmitter::kMaxParameterBytes) {
        wxLogError("TGameParticleEmitter::SaveParameters: the texture path of %zu characters makes '%s' larger "
                   "than %d bytes",
                   path.size(), fileName, TGameParticleEmitter::kMaxParameterBytes);
        return false;
    }
    // The buffer is sized to exactly the expected byte count.
    if (!buffer.Allocate(static_cast<int>(bytes)))
        return false;
    buffer.PushUInt32(static_cast<uint32_t>(record.version));
    for (const uint32_t word : record.headWords)
        buffer.PushUInt32(word);
    for (const TCurveRecord& curve : record.colourCurves)
        PushCurve(buffer, curve);
    for (const uint32_t word : record.forceWords)
        buffer.PushUInt32(word);
    PushCurve(buffer, record.sizeCurve);
    for (const uint16_t unit : path)
        buffer.PushUInt16(unit);
    // The 0 unit ends the path for TWordReader::Path. The padding bytes that follow realign the
    // remaining words to 4 bytes.
    buffer.PushUInt16(uint16_t{0});
    while (buffer.GetLength() % 4 != 0)
        buffer.PushByte(uint8_t{0});
    buffer.PushUInt32(static_cast<uint32_t>(record.activeStages));
    PushCurve(buffer, record.tileCurve);
    buffer.PushUInt32(static_cast<uint32_t>(record.maxTile));
    buffer.PushUInt32(std::bit_cast<uint32_t>(record.cameraZ));
    buffer.PushUInt32(std::bit_cast<uint32_t>(record.cameraZoom));
    // A mismatch means the pushes and kFixedWords disagree, for example after a field is
    // serialized without updating the count.
    return buffer.GetLength() == bytes;
}

// Reads little-endian words from the bytes of a file, never past the bytes actually read.
class TWordReader
{
public:
    TWordReader(const uint8_t* data, size_t size)
        : fData(data)
        , fSize(size)
    {
    }

    bool Word(uint32_t& word)
    {
        // fPosition never exceeds fSize, so the subtraction cannot wrap.
        if (fSize - fPosition < 4)
            return false;
        const uint8_t* p = fData + fPosition;
        // Assembles the word little-endian whatever the host's byte order.
        word = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16
            | static_cast<uint32_t>(p[3]) << 24;
        fPosition += 4;
        return true;
    }

    bool Int(int& value)
    {
        uint32_t word = 0;
        if (!Word(word))
            return false;
        value = static_cast<int>(word);
        return true;
    }

    bool Float(float& value)
    {
        uint32_t word = 0;
        if (!Word(word))
            return false;
        value = std::bit_cast<float>(word);
        return true;
    }

    bool Curve(TCurveRecord& curve)
    {
        // Stops at the first short read. The curve may then be partly filled, but parsing fails.
        for (int i = 0; i < kCurveSteps; ++i)
            if (!Float(curve.values[i]) || !Int(curve.marks[i]))
                return false;
        return true;
    }

    // The code units up to the 0 unit; false when the bytes end before it or before its padding.
    bool Path(std::vector<uint16_t>& units)
    {
        units.clear();
        // Scans from fPosition without moving it until the terminator is found. The loop condition
        // guarantees two bytes for each unit.
        for (size_t at = fPosition; fSize - at >= 2; at += 2) {
            const uint16_t unit = static_cast<uint16_t>(fData[at] | fData[at + 1] << 8);
            if (unit == 0) {
                const int64_t words = PathWords(static_cast<int64_t>(units.size()));
                // Checks that the padding after the terminator is also present before advancing by
                // whole words.
                if (static_cast<int64_t>(fSize - fPosition) < words * 4)
                    return false;
                fPosition += static_cast<size_t>(words * 4);
                return true;
            }
            units.push_back(unit);
        }
        // No 0 unit appears before the bytes end.
        return false;
    }

private:
    const uint8_t* fData;
    size_t fSize;
    size_t fPosition = 0;
};

// Whether path lies inside folder, compared after making both absolute and removing "." and "..".
bool IsInsideFolder(const wxFileName& path, const wxString& folder)
{
    // An empty folder contains nothing.
    if (folder.empty())
        return false;
    wxFileName base = wxFileName::DirName(folder);
    base.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    // The trailing separator keeps "/game" from matching "/gamedata/x".
    const wxString prefix = base.GetPath(wxPATH_GET_SEPARATOR);
    return path.GetFullPath().StartsWith(prefix);
}

// Game data is authored on Windows, so a stored path may separate with '\'. Relative paths count
// from the current folder, which is the game's folder once a game is loaded.
bool IsAllowedTexturePath(const wxString& text)
{
    // An empty path means no texture.
    if (text.empty())
        return true;
    wxString slashed = text;
    slashed.Replace("\\", "/");
    wxFileName path(slashed);
    // A relative path resolves against the current folder, and ".." is removed. "../x" seen from
    // the game's folder therefore fails the prefix test.
    path.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    const wxFileName tempPath = TTempFile::GetTempPath();
    // When TTempFile's path has no folder part, the system's temporary folder is used.
    const wxString tempFolder = tempPath.GetPath().empty() ? wxFileName::GetTempDir() : tempPath.GetPath();
    return IsInsideFolder(path, wxFileName::GetCwd()) || IsInsideFolder(path, tempFolder);
}

// Fills the record from a file's bytes; the problem names what is wrong when it fails.
bool ParseParameters(const uint8_t* data, size_t size, TParameterRecord& record, wxString& problem)
{
    // Sections are read in file order, each only when the version includes it, so an older file
    // stops early with the record's defaults left.
    TWordReader reader(data, size);
    if (!reader.Int(record.version)) {
        problem = "it has no format version";
        return false;
    }
    // The lambda always returns false, so `return truncated(...)` both records the problem and
    // fails.
    auto truncated = [&](const char* section) {
        problem.Printf("it ends inside the %s (format version %d)", section, record.version);
        return false;
    };
    if (record.version >= 1) {
        for (uint32_t& word : record.headWords)
            if (!reader.Word(word))
                return truncated("emitter settings");
        for (TCurveRecord& curve : record.colourCurves)
            if (!reader.Curve(curve))
                return truncated("colour curves");
        for (uint32_t& word : record.forceWords)
            if (!reader.Word(word))
                return truncated("force settings");
        if (!reader.Curve(record.sizeCurve))
            return truncated("size curve");
    }
    if (record.version >= 2) {
        std::vector<uint16_t> units;
        if (!reader.Path(units))
            return truncated("texture path");
        if (!FromUtf16(units, record.texture)) {
            problem = "its texture path is not valid UTF-16";
            return false;
        }
        // Checked at parse time, so a disallowed path leaves the particle untouched.
        if (!IsAllowedTexturePath(record.texture)) {
            problem.Printf("its texture path '%s' lies outside the game's folder and the temporary folder",
                           record.texture);
            return false;
        }
    }
    if (record.version >= 3 && !reader.Int(record.activeStages))
        return truncated("colour stage count");
    if (record.version >= 4 && !reader.Curve(record.tileCurve))
        return truncated("tile curve");
    if (record.version >= 5 && !reader.Int(record.maxTile))
        return truncated("last tile");
    // Short-circuits, so the zoom is not read once the Z position is missing.
    if (record.version >= 6 && (!reader.Float(record.cameraZ) || !reader.Float(record.cameraZoom)))
        return truncated("camera");
    return true;
}

void ApplyWords(const TBrelloquinObject& particle, const TWordField* fields, int count, const uint32_t* words)
{
    for (int i = 0; i < count; ++i) {
        if (fields[i].isFloat)
            particle.SetFloat(fields[i].fieldId, std::bit_cast<float>(words[i]), true);
        else
            particle.SetInt(fields[i].fieldId, static_cast<int>(words[i]), true);
    }
}

void ApplyCurve(const TBrelloquinObject& particle, const TCurveField& field, const TCurveRecord& curve)
{
    particle.SetFloats(field.curveId, curve.values, true);
    particle.SetInts(field.controlId, curve.marks, true);
}

void ApplyParameters(const TParameterRecord& record, const TBrelloquinObject& particle)
{
    if (record.version >= 1) {
        ApplyWords(particle, kHeadWords, kHeadWordCount, record.headWords);
        for (int k = 0; k < kStageCount; ++k)
            ApplyCurve(particle, kColourCurves[k], record.colourCurves[k]);
        ApplyWords(particle, kForceWords, kForceWordCount, record.forceWords);
        ApplyCurve(particle, kSizeCurve, record.sizeCurve);
    }
    // A file before version 2 clears the texture.
    particle.SetPath(XN_ParticleTexture, record.version >= 2 ? wxFileName(record.texture) : wxFileName(), true);
    // Before version 3 the stage count becomes 1.
    particle.SetInt(XN_ParticleActiveStages, record.version >= 3 ? record.activeStages : 1, true);
    if (record.version >= 4) {
        ApplyCurve(particle, kTileCurve, record.tileCurve);
    } else {
        // Before version 4 the tile curve becomes zeros with the fixed marks, not kTileCurve's
        // fallback of 1.
        particle.SetFloats(kTileCurve.curveId, TFloatList(kCurveSteps, 0.0f), true);
        particle.SetInts(kTileCurve.controlId, ControlMarks(), true);
    }
    // Before version 5 the particle's last tile is left as it was.
    if (record.version >= 5)
        particle.SetInt(XN_ParticleBlendMaxTile, record.maxTile, true);
    const TBrelloquinObject container = OwningContainer(particle);
    // The camera is written only when the file has it and the particle has a container to hold it.
    if (record.version >= 6 && !container.IsEmpty()) {
        container.SetFloat(XN_ParticleContainerCameraZPosition, record.cameraZ, true);
        container.SetFloat(XN_ParticleContainerCameraZoom, record.cameraZoom, true);
    }
}

} // namespace

bool TGameParticleEmitter::LoadFromObject(const TBrelloquinObject& particle)
{
    if (particle.IsEmpty())
        return false;

    SetMaterialMode(particle.GetInt(XN_ParticleMaterialMode));
    SetTiles(particle.GetInt(XN_ParticleTilesX), particle.GetInt(XN_ParticleTilesY));

    // Starts as +Y and rotates about X first and then about Z. Rotations do not commute, so
    // swapping these two calls changes the direction.
    TVector3 direction(0, 1, 0);
    direction.RotateX(Radians(particle.GetInt(XN_ParticleRotationX)));
    direction.RotateZ(Radians(particle.GetInt(XN_ParticleRotationZ)));
    const float x = particle.GetFloat(XN_ParticleXPos);
    const float y = particle.GetFloat(XN_ParticleYPos);
    const float spreadX = Radians(particle.GetInt(XN_ParticlePhiX));
    const float spreadY = Radians(particle.GetInt(XN_ParticlePhiY));
    // Any emitter type other than point or box leaves the emitter shape unset.
    switch (particle.GetInt(XN_ParticleEmitterType)) {
    case ePointShape:
        SetPointEmitter(TVector3(x, y, 0), direction, spreadX, spreadY);
        break;
    case eBoxShape: {
        const float halfWidth = particle.GetFloat(XN_ParticleEmitterWidth) / 2.0f;
        const float halfHeight = particle.GetFloat(XN_ParticleEmitterHeight) / 2.0f;
        const float halfDepth = particle.GetFloat(XN_ParticleEmitterDepth) / 2.0f;
        // The box is centred on (x, y, 0). For example, a width of 4 at x = 1 spans x from −1 to
        // 3.
        SetBoxEmitter(TVector3(x - halfWidth, y - halfHeight, -halfDepth),
                      TVector3(x + halfWidth, y + halfHeight, halfDepth), direction, spreadX, spreadY);
        break;
    }
    default:
        break;
    }

    SetBuffers(particle.GetInt(XN_ParticleMaxParticles), particle.GetInt(XN_ParticleType));

    SetEmissionRate(particle.GetFloat(XN_ParticlePerTime));
    SetSizeRange(particle.GetFloat(XN_ParticleMinSize), particle.GetFloat(XN_ParticleMaxSize));
    SetSpeedRange(particle.GetFloat(XN_ParticleMinVelocity), particle.GetFloat(XN_ParticleMaxVelocity));
    SetLifeRange(particle.GetInt(XN_ParticleMinLife), particle.GetInt(XN_ParticleMaxLife));
    SetColourRange(particle.GetInt(XN_ParticleMinColor), particle.GetInt(XN_ParticleMaxColor));
    SetStageCount(particle.GetInt(XN_ParticleActiveStages));
    for (int k = 0; k < kStageCount; ++k) {
        SetStageColour(k, particle.GetInt(kStageColours[k]));
        SetStageCurve(k, CurveOrDefault(particle, kColourCurves[k].curveId, kColourCurves[k].fallback));
    }

    SetForceType(particle.GetInt(XN_ParticleForceType));
    SetForce(particle.GetFloat(XN_ParticleForceStrength), Radians(particle.GetInt(XN_ParticleForceRotationX)),
             Radians(particle.GetInt(XN_ParticleForceRotationZ)));
    SetForcePosition(TVector3(particle.GetFloat(XN_ParticleForceXPos), particle.GetFloat(XN_ParticleForceYPos),
                              particle.GetFloat(XN_ParticleForceZPos)));
    SetForceBlend(particle.GetFloat(XN_ParticleForceBlend));

    SetSizeCurve(CurveOrDefault(particle, kSizeCurve.curveId, kSizeCurve.fallback));
    SetMaxTile(particle.GetInt(XN_ParticleBlendMaxTile));
    SetTileCurve(CurveOrDefault(particle, kTileCurve.curveId, kTileCurve.fallback));

    // Update runs after every setter, before the lead time is run.
    Update();
    RunLeadTime(OwningContainer(particle).GetInt(XN_ParticleContainerLeadTime));
    return true;
}

bool TGameParticleEmitter::SaveParameters(const wxString& fileName, const TBrelloquinObject& particle)
{
    TMemoryBuffer buffer;
    // The record is built and checked before the file is opened, so a path that is too long leaves
    // an existing file untouched.
    if (!SerializeParameters(CollectParameters(particle), buffer, fileName))
        return false;
    TDataFile file;
    if (!file.OpenWrite(wxFileName(fileName)))
        return false;
    if (file.WriteBuffer(buffer) != buffer.GetLength()) {
        // A short write discards the file instead of keeping a partial one.
        file.Discard();
        wxLogError("TGameParticleEmitter::SaveParameters: could not write '%s'", fileName);
        return false;
    }
    // The result of Close is returned, so a failure while closing also yields false.
    return file.Close();
}

bool TGameParticleEmitter::LoadParameters(const wxString& fileName, const TBrelloquinObject& particle)
{
    TDataFile file;
    if (!file.OpenRead(wxFileName(fileName)))
        return false;
    TMemoryBuffer buffer;
    // Reading is capped at the same limit SaveParameters enforces.
    const int length = file.ReadAll(buffer, kMaxParameterBytes);
    file.Close();
    TParameterRecord record;
    wxString problem;
    // A negative length counts as 0 bytes, which fails with "no format version".
    if (!ParseParameters(buffer.GetData(), static_cast<size_t>(std::max(length, 0)), record, problem)) {
        wxLogError("TGameParticleEmitter::LoadParameters: '%s' is no particle parameter file: %s", fileName,
                   problem);
        return false;
    }
    // Runs only after the whole file parsed, so a failure never leaves the particle half-changed.
    ApplyParameters(record, particle);
    return true;
}
