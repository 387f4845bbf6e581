// Tests of the game's XML name vocabulary: ids and texts as the game files use them, and their
// registration after the generic names.
#include "data/files/GameXMLNames.h"

#include "data/files/XMLNames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Each case pairs an enumerator with its id and text in the game files, including both ids that
// share "SceneBrightness".
struct NameCase { int enumerator; int id; const char* text; };
const NameCase kNames[] = {
    {XN_BrelloquinAdventure, 52, "BrelloquinAdventure"},
    {XN_Scenes, 53, "Scenes"},
    {XN_GameWindowResolution, 78, "GameWindowResolution"},
    {XN_ButtonImageInActive, 109, "ButtonImageInActive"},
    {XN_ObjectPolygon, 293, "ObjectPolygon"},
    {XN_SObjectArea, 313, "SObjectArea"},
    {XN_GameHoldTime, 329, "GameHoldTime"},
    {XN_ParticleColorControlPoints3, 381, "ParticleColorControlPoints3"},
    {XN_TextSave, 483, "TextSave"},
    {XN_TextsSave, 484, "TextsSave"},
    {XN_GameSceneBrightness, 508, "SceneBrightness"},
    {XN_SceneBrightness, 546, "SceneBrightness"},
    {XN_TextSavedObject, 576, "TextSavedObject"},
    {XN_ActionAreaPolygon, 626, "ActionAreaPolygon"},
    {XN_BrelloquinAdventureMax, 636, "BrelloquinAdventureMax"},
};

// One row per XML_NAME entry of the .def file, with the identifier stringized for comparison.
struct ListEntry { int id; const char* identifier; const char* text; };
const ListEntry kList[] = {
#define XML_NAME(id, identifier, text) {id, #identifier, text},
#include "data/files/GameXMLNames.def"
#undef XML_NAME
};

TEST(GameXMLNames, RegisteredAfterTheGenericNamesWithTheirIds)
{
    // After creation a generic name such as TranspColor resolves as well as the game ids.
    CreateXMLNames();
    EXPECT_EQ(GetXMLName(XN_TranspColor), "TranspColor");
    for (const auto& c : kNames) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.enumerator, c.id);
        EXPECT_EQ(GetXMLName(c.id), c.text);
        // Each name is checked both as a wxString and in its UTF-8 form.
        EXPECT_EQ(GetXMLNameUTF8(c.id), c.text);
    }
    // For the shared text, lookup returns 508, the first id that holds it.
    EXPECT_EQ(FindXMLName("SceneBrightness"), 508);
}

TEST(GameXMLNames, VocabularyHas636NamesAlsoAfterASecondRegistration)
{
    // Creating the names a second time must leave the same vocabulary: id 636 is still set and 637
    // is still empty.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        CreateXMLNames();
        EXPECT_EQ(std::size(kList), 585u);
        EXPECT_FALSE(GetXMLName(636).empty());
        EXPECT_TRUE(GetXMLName(637).empty());
    }
}

TEST(GameXMLNames, EveryNameIsUniqueExceptTheSharedBrightness)
{
    CreateXMLNames();
    // Covers every id from 1, generic and game names alike; each text looks up to its own id,
    // except 546, which resolves to 508.
    for (int id = 1; id <= kLastGameXMLName; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(FindXMLName(GetXMLName(id)), id == 546 ? 508 : id);
    }
}

TEST(GameXMLNames, IdentifiersAreTheTextsExceptTheGameObjectsBrightness)
{
    for (const auto& e : kList) {
        SCOPED_TRACE(e.id);
        EXPECT_EQ(std::string(e.identifier) == e.text, e.id != 508);
    }
}

// The vocabulary is process-wide, so a broken one is made in a fresh child process.
class GameXMLNamesDeathTest : public testing::Test
{
protected:
    // The threadsafe style runs the test binary again for the child, so the child builds its
    // vocabulary from a fresh process.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(GameXMLNamesDeathTest, VocabularyOutOfStepEndsTheProgram)
{
    // An extra name added at id 52 before creation puts the vocabulary out of step, and creation
    // must end the process with code 255 and this message.
    EXPECT_EXIT(
        {
            AddXMLName("Intruder", 52);
            CreateXMLNames();
        },
        testing::ExitedWithCode(255), "TBrelloquinGame: Problem with Creating the XML Names ");
    // Generic names registered on their own and then freed before creation must end the process in
    // the same way.
    EXPECT_EXIT(
        {
            RegisterBaseXMLNames();
            FreeXMLNames();
            CreateXMLNames();
        },
        testing::ExitedWithCode(255), "TBrelloquinGame: Problem with Creating the XML Names ");
}

} // namespace
