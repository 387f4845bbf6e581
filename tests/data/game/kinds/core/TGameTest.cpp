// Tests of the game object: the defaults of a new game, the resets after a read and its schema.
#include "data/game/KindTestGame.h"

#include "data/files/XMLNames.h"
#include "platform/TRandom.h"

#include <gtest/gtest.h>

using namespace kindtest;

namespace {

// One default of a new game; type selects whether GetInt or GetBool is checked.
struct GameDefaultCase
{
    int fieldId;
    int type;
    int expected; // ints, and bools as 0/1
};

const GameDefaultCase kGameDefaults[] = {
    {XN_GameFadeDelay, ftInt, 600},
    {XN_GameFadeEffect, ftInt, 3},
    {XN_GameScrollSpeed, ftInt, 300},
    {XN_GameHoldTime, ftInt, 600},
    {XN_GameMinificationFilter, ftInt, 0},
    {XN_GameMagnificationFilter, ftInt, 0},
    {XN_GameCommandBehaviour, ftInt, 2},
    {XN_GameRightMouseClick, ftInt, 0},
    {XN_GameLeftMouseDblClick, ftInt, 0},
    {XN_GameLeftMouseHold, ftInt, 0},
    {XN_GameLeftMouseHolding, ftInt, 0},
    {XN_GameLeftMouseClick, ftInt, 0},
    {XN_GameAlwaysAllowSkipText, ftBool, 0},
    {XN_GameDrawActionText, ftInt, 1},
    {XN_GameSceneComposedFiles, ftInt, 0},
    {XN_GameCharacterComposedFiles, ftInt, 0},
    {XN_GameInterfaceComposedFiles, ftInt, 0},
    {XN_GameGameComposedFiles, ftInt, 0},
    {XN_GameMovieComposedFiles, ftInt, 0},
    {XN_GameSpeakerTextAlignment, ftInt, 0},
    {XN_GameTextAlignment, ftInt, 2},
    {XN_GameKeepCharacterSpritesDuringMenus, ftBool, 1},
    {XN_GameDisableInteractionDuringAnim, ftInt, 0},
    {XN_GameAutoHideInterfacesInMenu, ftBool, 1},
    {XN_GamePictureCacheSize, ftInt, 40},
    {XN_GameTextOutput, ftInt, -1},
    {XN_GameQuake, ftBool, 0},
    {XN_GameDraggableItems, ftBool, 0},
};

// A new game's settings match the table, and its window resolution starts at 640 by 480.
TEST(TGame, NewGameSettings)
{
    TKindTestGame db;
    const TGame game(db.Game());
    for (const GameDefaultCase& c : kGameDefaults) {
        SCOPED_TRACE(GetXMLName(c.fieldId));
        if (c.type == ftInt)
            EXPECT_EQ(c.expected, game.GetInt(c.fieldId));
        else
            EXPECT_EQ(c.expected != 0, game.GetBool(c.fieldId));
    }
    EXPECT_EQ(wxPoint(640, 480), game.GetPoint(XN_GameWindowResolution));
}

// A new game owns one language, which is also its standard language, owns one loading object
// through XN_GameLoading, and has five interface classes in the sorted order listed.
TEST(TGame, NewGameOwnsItsLanguageLoadingAndInterfaceClasses)
{
    TKindTestGame db;
    const TGame game(db.Game());
    TObjectList languages;
    game.GetLinks(XN_GameLanguages, true, languages);
    ASSERT_EQ(1u, languages.Size());
    EXPECT_EQ(1, db.GetObjectCount(eLanguages));
    EXPECT_EQ(*languages.Front(), game.GetLink(XN_GameStandardLanguage));

    EXPECT_EQ(1, db.GetObjectCount(eLoadings));
    const TBrelloquinObject& loading = game.GetLink(XN_GameLoading);
    ASSERT_FALSE(loading.IsEmpty());
    TBrelloquinObject parent;
    loading.GetParent(parent);
    EXPECT_EQ(game, parent);
    EXPECT_EQ(XN_GameLoading, loading.GetParentFieldId());

    TObjectList classes;
    // Sorted links give a fixed order, so the names can be compared by position.
    game.GetSortedLinks(XN_GameInterfaceClasses, classes);
    const wxString names[] = {"MainInterface", "Inventory", "SecondaryInterface", "OptionsInterface",
                              "Miscellaneous"};
    ASSERT_EQ(5u, classes.Size());
    for (size_t i = 0; i < classes.Size(); ++i)
        EXPECT_EQ(names[i], classes.At(i)->GetString(XN_InterfaceClassName));
}

// Draws two numbers after a seed, then seeds again; creating a game between draws must neither
// reseed nor consume the sequence, so the next draw equals the earlier second one.
TEST(TGame, GameIdIsANumberDrawnWithoutReseedingTheGameGenerator)
{
    TRandom::Seed(4242);
    const int first = TRandom::Next();
    const int second = TRandom::Next();
    TRandom::Seed(4242);
    EXPECT_EQ(first, TRandom::Next());
    TKindTestGame db;
    EXPECT_EQ(second, TRandom::Next()) << "a new game leaves the game generator's sequence alone";

    // Twenty games check that each id is the decimal text of a number from 0 to 32767, written
    // with no leading zeros or other extra characters.
    for (int i = 0; i < 20; ++i) {
        TKindTestGame another;
        const wxString id = another.Game().GetString(XN_GameId);
        long value = -1;
        ASSERT_TRUE(id.ToLong(&value)) << id;
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 32767);
        EXPECT_EQ(wxString::Format("%ld", value), id) << "no leading zeros";
    }
}

// OnAfterRead resets runtime state, text output 3 to 0 (not the -1 of a new game), the hiding
// flags and quake to false and text speed to 100, but keeps game settings such as a hold time of
// 900.
TEST(TGame, OnAfterReadResetsTheRuntimeState)
{
    TKindTestGame db;
    const TGame game(db.Game());
    game.SetInt(XN_GameTextOutput, 3, false);
    game.SetBool(XN_GameHideCursor, true, false);
    game.SetBool(XN_GameHideInterfaces, true, false);
    game.SetBool(XN_GameQuake, true, false);
    game.SetInt(XN_GameTextSpeed, 20, false);
    game.SetInt(XN_GameHoldTime, 900, false);
    TGame::GetTableClass()->CallOnAfterRead(game);
    EXPECT_EQ(0, game.GetInt(XN_GameTextOutput));
    EXPECT_FALSE(game.GetBool(XN_GameHideCursor));
    EXPECT_FALSE(game.GetBool(XN_GameHideInterfaces));
    EXPECT_FALSE(game.GetBool(XN_GameQuake));
    EXPECT_EQ(100, game.GetInt(XN_GameTextSpeed));
    EXPECT_EQ(900, game.GetInt(XN_GameHoldTime)) << "game settings stay";
}

// At 121 the game has 100 fields, all present in the file: 34 only in save games, 17 in both, so
// 49 only in games; GameId comes first and SceneBrightness sits at index 59.
TEST(TGame, SchemaForCurrentAndOlderVersions)
{
    TGame::RegisterFields(121, 121);
    const TTableClass& tableClass = *TGame::GetTableClass();
    ASSERT_EQ(100u, tableClass.GetFields().size());
    int saveGameOnly = 0, both = 0;
    for (const auto& field : tableClass.GetFields()) {
        saveGameOnly += field->GetStorage() == TFieldDefinition::eStorageSaveGame;
        both += field->GetStorage() == TFieldDefinition::eStorageBoth;
        EXPECT_TRUE(field->IsPresentInFile());
    }
    EXPECT_EQ(34, saveGameOnly);
    EXPECT_EQ(17, both);
    EXPECT_EQ(XN_GameId, tableClass.GetFields().front()->GetFieldId());
    EXPECT_EQ(XN_GameSceneBrightness, tableClass.GetFields()[59]->GetFieldId());
    EXPECT_EQ(eScenes, tableClass.GetLinkTableId(XN_GameSceneLinks));

    // The range 99..121 keeps all 100 fields, but the 13 listed ones are newer than 99 and are
    // marked absent from the file.
    TGame::RegisterFields(99, 121);
    ASSERT_EQ(100u, tableClass.GetFields().size());
    const int newerFields[] = {XN_GameAutoHideInterfacesInMenu, XN_GameCharacterComposedFiles,
                               XN_GameCharacterComposedFile,    XN_GameMovieComposedFiles,
                               XN_GameMovieComposedFile,        XN_GameVersion,
                               XN_GameScriptLinks,              XN_GameInterfaceClasses,
                               XN_GamePictureCacheSize,         XN_GameInterfaceComposedFiles,
                               XN_GameInterfaceComposedFile,    XN_GameGameComposedFiles,
                               XN_GameGameComposedFile};
    int absentFromFile = 0;
    for (const auto& field : tableClass.GetFields()) {
        const bool newer = std::ranges::find(newerFields, field->GetFieldId()) != std::end(newerFields);
        EXPECT_EQ(!newer, field->IsPresentInFile()) << GetXMLName(field->GetFieldId());
        absentFromFile += !field->IsPresentInFile();
    }
    EXPECT_EQ(13, absentFromFile);

    // Version 99 alone drops those 13 fields, leaving 100 - 13 = 87; the schema is then restored
    // for later tests.
    TGame::RegisterFields(99, 99);
    EXPECT_EQ(87u, tableClass.GetFields().size()) << "fields newer than the only version are left out";
    TGame::RegisterFields(121, 121);
}

} // namespace
