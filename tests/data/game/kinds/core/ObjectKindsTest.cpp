// Tests of what the object kinds share: the values and owned sub-objects of new objects, the
// runtime values after a game document is read, and registration for older data versions.
#include "data/game/kinds/KindsTestDatabase.h"

#include "data/model/TObjectList.h"
#include "data/model/TTable.h"
#include "data/files/TXMLReader.h"
#include "data/files/XMLNames.h"
#include "ScopedLogCapture.h"
#include "ScopedTempDir.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

using namespace kindsdb;

namespace {

// Expected int on a freshly created object of tableId, before any reading of a file.
struct IntCase { int tableId; int fieldId; int value; };
const IntCase kNewInts[] = {
    {eCharacters, XN_CharacterScaleFactor, 100},
    {eCharacters, XN_CharacterDialogVerticalSpace, 10},
    {eCharacters, XN_CharacterVisibility, -1}, // runtime values come only with reading
    {eInterfaces, XN_InterfaceDisplacement, 1},
    {eInterfaces, XN_InterfaceScrollStepSize, 1},
    {eButtons, XN_ButtonType, 0},
    {eButtons, XN_ButtonCommandType, 0},
    {eButtons, XN_ButtonUse, 2},
    {eFonts, XN_FontLetterSpacing, 2},
    {eFonts, XN_VerticalLetterSpacing, 3},
    {eFonts, XN_FontSpaceWidth, 10},
    {eFonts, XN_FontLineWidth, 100},
    {eScenes, XN_SceneMusicVolume, 100},
    {eScenes, XN_SceneMusicBalance, 0},
    {eScenes, XN_SceneSavegameScrollStep, 1},
    {eScenes, XN_SceneBrightness, -1},
    {ePoints, XN_PointSize, -1},
    {eObjects, XN_ObjectScrollFactorX, 100},
    {eObjects, XN_ObjectScrollFactorY, 100},
    {eAnimations, XN_AnimationNumberOfLoops, 1},
    {eAnimations, XN_AnimationPause, 20},
    {eAnimations, XN_AnimationReplay, 0},
    {eAnimations, XN_AnimationDirection, -1},
    {eDialogParts, XN_DialogPartReturn, 0},
    {eOutfits, XN_OutfitCharacterSpeed, 350},
    {eAnimationFrames, XN_AnimationFrameSoundVolume, 100},
    {eAnimationFrames, XN_AnimationFrameSoundBalance, 0},
    {eAnimationFrames, XN_AnimationFrameIndex, -1},
    {eScripts, XN_ScriptType, 0},
    {eParticleContainers, XN_ParticleContainerLeadTime, 0},
    {eParticles, XN_ParticleMaterialMode, 2},
    {eParticles, XN_ParticleTilesX, 1},
    {eParticles, XN_ParticleType, 1},
    {eParticles, XN_ParticleEmitterType, 1},
    {eParticles, XN_ParticleMaxParticles, 250},
    {eParticles, XN_ParticlePhiY, 22},
    {eParticles, XN_ParticleMinLife, 60},
    {eParticles, XN_ParticleMaxLife, 60},
    {eParticles, XN_ParticleMinColor, 0x7F7F7F},
    {eParticles, XN_ParticleMaxColor, 0xFFFFFF},
    {eParticles, XN_ParticleActiveStages, 1},
    {eParticles, XN_ParticleBlendColor3, 0},
    {eParticles, XN_ParticleForceRotationZ, 0},
    {eParticles, XN_ParticleBlendMaxTile, -1},
    {eActiveAnimations, XN_AnimationCurrentSpriteIndex, -1},
    {eActiveAnimations, XN_AnimationSize, -1},
    {eActiveAnimations, XN_FrameCount, 0},
    {eActiveAnimations, XN_AnimationWaitingTime, 0},
    {eActiveAnimations, XN_AnimationLoops, -1},
};

struct BoolCase { int tableId; int fieldId; bool value; };
const BoolCase kNewBools[] = {
    {eCharacters, XN_CharacterScale, true},
    {eInterfaces, XN_InterfaceVisible, true},
    {eButtons, XN_ButtonDraggable, false},
    {eScenes, XN_SceneScrollOnEdges, false},
    {eFonts, XN_FontAutoLineBreak, false},
    {eActiveAnimations, XN_PlayOppositeDirection, false},
};

// Float defaults are given as IEEE bit patterns and compared with bit_cast, so the default must
// match exactly, sign of zero included, with no tolerance.
struct FloatCase { int tableId; int fieldId; uint32_t bits; };
const FloatCase kNewFloats[] = {
    {eParticleContainers, XN_ParticleContainerCameraZPosition, 0xC0400000}, // -3.0
    {eParticleContainers, XN_ParticleContainerCameraZoom, 0x3F2AAAAB},
    {eParticles, XN_ParticleXPos, 0x00000000},
    {eParticles, XN_ParticleEmitterWidth, 0x3F800000},
    {eParticles, XN_ParticleEmitterDepth, 0x00000000},
    {eParticles, XN_ParticlePerTime, 0x3F800000},
    {eParticles, XN_ParticleMinSize, 0x3CF5C28F},
    {eParticles, XN_ParticleMaxSize, 0x3E99999A},
    {eParticles, XN_ParticleMinVelocity, 0x3C23D70A},
    {eParticles, XN_ParticleMaxVelocity, 0x3CA3D70A},
    {eParticles, XN_ParticleForceBlend, 0x3F7FBE77},
};

// The sub-objects a new object owns: count objects of childTable owned through fieldId.
struct OwnedCase { int tableId; int fieldId; int childTable; int count; };
// Rows with count 0 check that the field starts out empty, such as an outfit's talk animations or
// a container's particles.
const OwnedCase kOwned[] = {
    {eCharacters, XN_CharacterName, eTexts, 1},
    {eCharacters, XN_CharacterOutfits, eOutfits, 1},
    {eScenes, XN_SceneName, eTexts, 1},
    {eObjects, XN_ObjectName, eTexts, 1},
    {eObjects, XN_ObjectSprite, eSprites, 1},
    {eButtons, XN_ButtonName, eTexts, 1},
    {eButtons, XN_ButtonActiveSprite, eSprites, 1},
    {eButtons, XN_ButtonInactiveSprite, eSprites, 1},
    {eDialogParts, XN_DialogPartText, eTexts, 1},
    {eDialogParts, XN_DialogPartAnswerText, eTexts, 1},
    {eDialogParts, XN_DialogPartAltText, eTexts, 1},
    {eCommentSetEntries, XN_CommentSetEntryText, eTexts, 1},
    {eCursors, XN_CursorActiveAnimation, eAnimations, 1},
    {eCursors, XN_CursorInactiveAnimation, eAnimations, 1},
    {eOutfits, XN_OutfitWalkAnimations, eAnimations, 4},
    {eOutfits, XN_OutfitStandingAnimations, eAnimations, 4},
    {eOutfits, XN_OutfitTalkAnimations, eAnimations, 0},
    {eAreaActions, XN_AreaActionAction, eActions, 1},
    {eCommentSets, XN_CommentSetEntries, eCommentSetEntries, 0},
    {eParticleContainers, XN_ParticleContainerParticles, eParticles, 0},
};

// All objects a new object brings with it, by table.
struct TreeCase { int tableId; int childTable; int count; };
// Counts every object of childTable in the database after a single New, grandchildren included: a
// character has 1 outfit, and that outfit has 4 walk and 4 standing animations, so the character
// brings 8 animations in all.
const TreeCase kTrees[] = {
    {eCharacters, eTexts, 1},   {eCharacters, eOutfits, 1}, {eCharacters, eAnimations, 8},
    {eOutfits, eAnimations, 8}, {eDialogParts, eTexts, 3},  {eButtons, eSprites, 2},
    {eFonts, eTexts, 0},        {eScripts, eTexts, 0},
};

// Returns the objects linked through fieldId that name owner as their parent and fieldId as their
// parent field; objects that are only referenced from there and owned elsewhere are left out.
std::vector<TBrelloquinObject> OwnedThrough(const TBrelloquinObject& owner, int fieldId)
{
    std::vector<TBrelloquinObject> owned;
    TObjectList linked;
    // Link lists are read with GetLinks, while a single link is read with GetLink and skipped when
    // it is empty, so an unset link yields an empty result.
    if (owner.GetFieldType(fieldId) == ftLinkList)
        owner.GetLinks(fieldId, false, linked);
    else if (!owner.GetLink(fieldId).IsEmpty())
        linked.PushBack(owner.GetLink(fieldId));
    for (const auto& object : linked) {
        TBrelloquinObject parent;
        object->GetParent(parent);
        // Both checks are needed, because an object the owner holds through another field can also
        // be linked here, and it must not be counted for this field.
        if (parent == owner && object->GetParentFieldId() == fieldId)
            owned.push_back(*object);
    }
    return owned;
}

} // namespace

// One database and one log capture cover all rows, but each row creates its own new object, so no
// row sees values set by another.
TEST(ObjectKinds, NewObjectsGetTheirValues)
{
    TKindsDatabase db;
    ScopedLogCapture log;
    for (const auto& c : kNewInts) {
        SCOPED_TRACE(GetXMLName(c.fieldId).ToStdString());
        // A row whose field is not on its table would read a default here and log a warning; the
        // log checks at the end catch that.
        EXPECT_EQ(c.value, db.New(c.tableId).GetInt(c.fieldId));
    }
    for (const auto& c : kNewBools) {
        SCOPED_TRACE(GetXMLName(c.fieldId).ToStdString());
        EXPECT_EQ(c.value, db.New(c.tableId).GetBool(c.fieldId));
    }
    for (const auto& c : kNewFloats) {
        SCOPED_TRACE(GetXMLName(c.fieldId).ToStdString());
        // bit_cast reads the raw bits of the float so they can be compared with the row.
        EXPECT_EQ(c.bits, std::bit_cast<uint32_t>(db.New(c.tableId).GetFloat(c.fieldId)));
    }
    // A new font's alphabet is the shared default alphabet, which the next line pins at 62
    // characters.
    EXPECT_EQ(TFont::GetDefaultAlphabet(), db.New(eFonts).GetString(XN_FontAlphabet));
    EXPECT_EQ(62u, TFont::GetDefaultAlphabet().length());
    // No row may produce an error, and none may touch a field its table lacks.
    EXPECT_FALSE(log.HasErrors());
    EXPECT_FALSE(log.Contains("invalid field"));
}

// Each owned row gets a fresh database, so objects made by earlier rows cannot change its count.
TEST(ObjectKinds, NewObjectsOwnTheirSubObjects)
{
    for (const auto& c : kOwned) {
        SCOPED_TRACE(GetXMLName(c.fieldId).ToStdString());
        TKindsDatabase db;
        const TBrelloquinObject object = db.New(c.tableId);
        const auto owned = OwnedThrough(object, c.fieldId);
        // ASSERT ends the whole test on a wrong count, and the table of each child is only checked
        // once the count is right.
        ASSERT_EQ(static_cast<size_t>(c.count), owned.size());
        for (const auto& child : owned)
            EXPECT_EQ(c.childTable, child.GetId().fTableId);
    }
    // kTrees rows also use a fresh database, since GetObjectCount counts across the whole database
    // and not just under one owner.
    for (const auto& c : kTrees) {
        SCOPED_TRACE(c.tableId);
        TKindsDatabase db;
        db.New(c.tableId);
        EXPECT_EQ(c.count, db.GetObjectCount(c.childTable));
    }
}

// A new character's current-outfit link points to the one outfit it owns, so it starts dressed.
TEST(ObjectKinds, NewCharacterWearsItsOutfit)
{
    TKindsDatabase db;
    const TBrelloquinObject character = db.New(eCharacters);
    TObjectList outfits;
    character.GetLinks(XN_CharacterOutfits, false, outfits);
    ASSERT_EQ(1u, outfits.Size());
    EXPECT_EQ(*outfits.Front(), character.GetLink(XN_CharacterCurrentOutfit));
}

// Walk and standing lists each hold four animations in the same order, front, back, left and
// right, with the matching direction number and name; for example index 2 is "left" with direction
// 180.
TEST(ObjectKinds, NewOutfitHasOneAnimationPerDirection)
{
    struct DirectionCase { int direction; const char* name; };
    const DirectionCase kDirections[] = {{270, "front"}, {90, "back"}, {180, "left"}, {0, "right"}};
    TKindsDatabase db;
    const TBrelloquinObject outfit = db.New(eOutfits);
    for (int fieldId : {XN_OutfitWalkAnimations, XN_OutfitStandingAnimations}) {
        TObjectList animations;
        outfit.GetLinks(fieldId, false, animations);
        ASSERT_EQ(4u, animations.Size());
        for (size_t i = 0; i < animations.Size(); ++i) {
            SCOPED_TRACE(kDirections[i].name);
            EXPECT_EQ(kDirections[i].direction, animations.At(i)->GetInt(XN_AnimationDirection));
            EXPECT_EQ(kDirections[i].name, animations.At(i)->GetName());
        }
    }
}

// Each curve of a new particle is kCurveLength floats all set to one value, 1.0 for the size curve
// and 0.0 for the others.
TEST(ObjectKinds, NewParticleCurvesSpanALife)
{
    TKindsDatabase db;
    const TBrelloquinObject particle = db.New(eParticles);
    const std::pair<int, float> kCurves[] = {
        {XN_ParticleBlendColorCurve0, 0.0f}, {XN_ParticleBlendColorCurve3, 0.0f},
        {XN_ParticleBlendSizeCurve, 1.0f},   {XN_ParticleBlendTilesCurve, 0.0f},
    };
    for (const auto& [fieldId, value] : kCurves) {
        SCOPED_TRACE(GetXMLName(fieldId).ToStdString());
        TFloatList curve;
        particle.GetFloats(fieldId, curve);
        EXPECT_EQ(TFloatList(TParticle::kCurveLength, value), curve);
    }
    // The expected control points are all 0 except for a 1 at the first and last positions, which
    // marks the two ends of the curve.
    TIntList marks(TParticle::kCurveLength, 0);
    marks.front() = marks.back() = 1;
    for (int fieldId : {XN_ParticleColorControlPoints0, XN_ParticleColorControlPoints2, XN_ParticleSizeControlPoints,
                        XN_ParticleBlendTilesControlPoints}) {
        SCOPED_TRACE(GetXMLName(fieldId).ToStdString());
        TIntList list;
        particle.GetInts(fieldId, list);
        EXPECT_EQ(marks, list);
    }
}

// A new area action's character link is the "any" link, not an empty one, and the action it owns
// starts with execution type 29.
TEST(ObjectKinds, NewAreaActionRunsForAnyCharacter)
{
    TKindsDatabase db;
    const TBrelloquinObject areaAction = db.New(eAreaActions);
    EXPECT_TRUE(areaAction.GetLink(XN_AreaActionCharacter).IsAny());
    EXPECT_EQ(29, areaAction.GetLink(XN_AreaActionAction).GetInt(XN_ActionExecutionType));
}

// With no interface classes, a new interface has an empty class link; once two classes exist, a
// new interface links to the first one created, not the second.
TEST(ObjectKinds, NewInterfaceTakesTheFirstInterfaceClass)
{
    TKindsDatabase db;
    EXPECT_TRUE(db.New(eInterfaces).GetLink(XN_InterfaceInterfaceClass).IsEmpty());
    const TBrelloquinObject first = db.NewChild(db.Game(), eInterfaceClasses, XN_GameInterfaceClasses);
    db.NewChild(db.Game(), eInterfaceClasses, XN_GameInterfaceClasses);
    EXPECT_EQ(first, db.New(eInterfaces).GetLink(XN_InterfaceInterfaceClass));
}

// Stores a value with SetInt(..., false) and then runs OnAfterRead, as reading a file does;
// runtime values are reset, for example a character's visibility stored as 30 comes back as 100,
// while an object's time to dest visibility keeps its 7.
TEST(ObjectKinds, ReadObjectsStartWithFreshRuntimeValues)
{
    struct AfterReadCase { int tableId; int fieldId; int stored; int value; };
    const AfterReadCase kCases[] = {
        {eCharacters, XN_CharacterVisibility, 30, 100},
        {eCharacters, XN_CharacterDestVisibility, 30, 100},
        {eCharacters, XN_CharacterTimeToDestVisibility, 5, 0},
        {eCharacters, XN_CharacterAnimIndex, 3, 0},
        {eCharacters, XN_CharacterDirection, 90, 0},
        {eCharacters, XN_CharacterFollowReachDistance, 20, -1},
        {eCharacters, XN_CharacterTint, 0x00FF00, -1},
        {eInterfaces, XN_InterfaceVisibility, 0, 100},
        {eInterfaces, XN_InterfaceDestVisibility, 0, 100},
        {eInterfaces, XN_InterfaceTimeToDestVisibility, 9, 0},
        {eInterfaces, XN_InterfaceItemsScrollPosition, 8, 0},
        {eScenes, XN_SceneBrightness, 40, 100},
        {eObjects, XN_ObjectVisibility, 0, 100},
        {eObjects, XN_ObjectDestVisibility, 0, 100},
        {eObjects, XN_ObjectTimeToDestVisibility, 7, 7},
    };
    struct AfterReadBool { int tableId; int fieldId; };
    const AfterReadBool kBools[] = {
        {eCharacters, XN_CharacterActive},
        {eDialogParts, XN_DialogPartAvailable},
    };
    // One database serves all rows, but each row makes a new object, so one reset cannot mask
    // another.
    TKindsDatabase db;
    for (const auto& c : kCases) {
        SCOPED_TRACE(GetXMLName(c.fieldId).ToStdString());
        const TBrelloquinObject object = db.New(c.tableId);
        object.SetInt(c.fieldId, c.stored, false);
        object.GetObjectClass()->CallOnAfterRead(object);
        EXPECT_EQ(c.value, object.GetInt(c.fieldId));
    }
    // These flags are never set; OnAfterRead alone has to turn them on.
    for (const auto& c : kBools) {
        SCOPED_TRACE(GetXMLName(c.fieldId).ToStdString());
        const TBrelloquinObject object = db.New(c.tableId);
        object.GetObjectClass()->CallOnAfterRead(object);
        EXPECT_TRUE(object.GetBool(c.fieldId));
    }
}

// At 98 the cursor has only its older sprite and hotspot fields, at 100 those are gone, across
// 98..121 both kinds exist with the older ones flagged obsolete, and at 121 the hotspot is absent.
TEST(ObjectKinds, RegistrationFollowsTheDataVersions)
{
    struct VersionCase { int low; int high; int fieldId; bool present; bool obsolete; };
    const VersionCase kCases[] = {
        {98, 98, XN_CursorSpritesActive, true, false},
        {98, 98, XN_CursorHotspot, true, false},
        {98, 98, XN_CursorActiveAnimation, false, false},
        {100, 100, XN_CursorSpritesActive, false, false},
        {100, 100, XN_CursorHotspot, false, false},
        {98, 121, XN_CursorSpritesInActive, true, true},
        {98, 121, XN_CursorHotspot, true, true},
        {98, 121, XN_CursorInactiveAnimation, true, false},
        {121, 121, XN_CursorHotspot, false, false},
    };
    TKindsDatabase db;
    for (const auto& c : kCases) {
        SCOPED_TRACE(wxString::Format("%s at %d..%d", GetXMLName(c.fieldId), c.low, c.high).ToStdString());
        // Each row re-registers the whole schema for its own range before TCursor's fields are
        // searched.
        db.RegisterSchema(c.low, c.high);
        const TFieldDefinition* found = nullptr;
        for (const auto& field : TCursor::GetTableClass()->GetFields())
            if (field->GetFieldId() == c.fieldId)
                found = field.get();
        // ASSERT ends the test on a wrong presence, so found is only dereferenced when the row
        // expects the field to exist.
        ASSERT_EQ(c.present, found != nullptr);
        if (found) {
            EXPECT_EQ(c.obsolete, found->IsObsolete());
        }
    }
    // Restores the current schema for the later tests that share the static descriptors.
    db.RegisterSchema(121, 121);
}

// Checks each descriptor's table, storage and starting versions, where -1 means none; for example
// scenes start at version 1 in games and at 43 in save games.
TEST(ObjectKinds, TableClassesCarryTheirDocuments)
{
    struct ClassCase { TTableClass* tableClass; int tableId; int storage; int from; int saveFrom; };
    const ClassCase kCases[] = {
        {TCharacter::GetTableClass(), eCharacters, kStoreBoth, -1, -1},
        {TInterface::GetTableClass(), eInterfaces, kStoreBoth, 1, 100},
        {TScene::GetTableClass(), eScenes, kStoreBoth, 1, 43},
        {TOutfit::GetTableClass(), eOutfits, kStoreBoth, 23, 100},
        {TActiveAnimationObject::GetTableClass(), eActiveAnimations, kStoreSaveGame, -1, -1},
        {TLoading::GetTableClass(), eLoadings, kStoreGame, 26, -1},
        {TAreaAction::GetTableClass(), eAreaActions, kStoreGame, 120, -1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.tableId);
        EXPECT_EQ(c.tableId, c.tableClass->GetTableId());
        EXPECT_EQ(c.storage, c.tableClass->GetStorage());
        EXPECT_EQ(c.from, c.tableClass->GetVersionFrom());
        EXPECT_EQ(c.saveFrom, c.tableClass->GetSaveGameVersionFrom());
    }
}

// Builds a game with one object of each kind checked, saves it to a temporary file and reads it
// into a fresh database as a game document; the stored game values survive, while the runtime
// values that were stored are reset by the read.
TEST(ObjectKinds, AGameDocumentKeepsGameValuesAndFreshensRuntimeValues)
{
    TKindsDatabase source;
    const TBrelloquinObject game = source.Game();
    const TBrelloquinObject character = source.NewChild(game, eCharacters, XN_GameCharacterLinks);
    // Visibility 30 is a runtime value and comes back as 100, while scale factor 70 is a game
    // value and is kept.
    character.SetInt(XN_CharacterVisibility, 30, false);
    character.SetInt(XN_CharacterScaleFactor, 70, false);
    const TBrelloquinObject dialog = source.NewChild(character, eDialogs, XN_CharacterDialogs);
    source.NewChild(dialog, eDialogParts, XN_DialogDialogParts);
    const TBrelloquinObject scene = source.NewChild(game, eScenes, XN_GameSceneLinks);
    scene.SetInt(XN_SceneBrightness, 20, false);
    source.NewChild(scene, eObjects, XN_SceneObjects);
    source.NewChild(game, eInterfaces, XN_GameInterfaces);
    const TBrelloquinObject effect = source.NewChild(game, eParticleContainers, XN_GameParticleContainerLinks);
    source.NewChild(effect, eParticles, XN_ParticleContainerParticles);
    source.NewChild(game, eFonts, XN_GameFontLinks);
    ScopedTempDir folder;
    const wxFileName path(folder.File("game.xml"));
    ASSERT_TRUE(source.SaveFile(path, nullptr));

    TKindsDatabase db;
    TXMLReader reader;
    // Load fills in the file's version, which LoadFromReader then reads with.
    int version = -1;
    ASSERT_TRUE(db.Load(path, reader, version));
    ASSERT_TRUE(db.LoadFromReader(reader, version, TBrelloquin::kGameDocument, false, nullptr, nullptr));

    struct ReadCase { int tableId; int fieldId; int value; };
    const ReadCase kCases[] = {
        {eCharacters, XN_CharacterVisibility, 100}, {eCharacters, XN_CharacterScaleFactor, 70},
        {eScenes, XN_SceneBrightness, 100},         {eObjects, XN_ObjectVisibility, 100},
        {eObjects, XN_ObjectScrollFactorX, 100},    {eInterfaces, XN_InterfaceVisibility, 100},
        {eOutfits, XN_OutfitCharacterSpeed, 350},   {eParticles, XN_ParticleBlendMaxTile, -1},
        {eFonts, XN_FontLineWidth, 100},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(GetXMLName(c.fieldId).ToStdString());
        TObjectList objects;
        db.GetObjects(c.tableId, objects, false);
        // Only one object of each of these tables was created, so exactly one must come back from
        // the file.
        ASSERT_EQ(1u, objects.Size());
        EXPECT_EQ(c.value, objects.Front()->GetInt(c.fieldId));
    }
    TObjectList parts;
    db.GetObjects(eDialogParts, parts, false);
    ASSERT_EQ(1u, parts.Size());
    EXPECT_TRUE(parts.Front()->GetBool(XN_DialogPartAvailable));
    // The 8 animations are the 4 walk and 4 standing ones of the character's single outfit,
    // written out and read back.
    EXPECT_EQ(8, db.GetObjectCount(eAnimations));
    TObjectList particles;
    db.GetObjects(eParticles, particles, false);
    ASSERT_EQ(1u, particles.Size());
    // The particle's curves keep their full length through the saving and reading.
    EXPECT_EQ(TParticle::kCurveLength, particles.Front()->GetListLength(XN_ParticleBlendSizeCurve));
}

// Kind classes such as TScene are handles on the object: copies and assignment compare equal to it
// and write through to it, and destroying them leaves the object and its new value in place.
TEST(ObjectKinds, KindsAreHandles)
{
    TKindsDatabase db;
    const TBrelloquinObject object = db.New(eScenes);
    {
        TScene first(object);
        TScene second(first);
        TScene third;
        third = second;
        EXPECT_EQ(object, third);
        third.SetInt(XN_SceneMusicVolume, 55, false);
    }
    EXPECT_FALSE(object.IsEmpty());
    EXPECT_EQ(55, object.GetInt(XN_SceneMusicVolume));
    // The wrapper may hold no data beyond the object it wraps.
    static_assert(sizeof(TScene) == sizeof(TBrelloquinObject));
}

// Wrapping a character in a TScene is allowed; scene accessors then read defaults and log a
// warning about the invalid field instead of failing, so no sound files are collected.
TEST(ObjectKinds, AKindOnAnotherTableReadsDefaultsWithWarnings)
{
    TKindsDatabase db;
    const TScene notAScene(db.New(eCharacters));
    ScopedLogCapture log;
    TPathList files;
    notAScene.CollectSoundFiles(files);
    EXPECT_TRUE(files.empty());
    EXPECT_TRUE(log.Contains("Tried to access invalid field", wxLOG_Warning));
}
