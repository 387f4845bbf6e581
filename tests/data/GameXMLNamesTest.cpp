// Tests of the game's XML name vocabulary: ids and texts as the game files use them.
#include "data/GameXMLNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Each case pairs an enumerator with the id and text it must have in the game files: the first
// name (52), the last (636), and both names that share the text "SceneBrightness".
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

// One row per XML_NAME entry of the .def file; the identifier is stringized so the tests can
// compare it with the text.
struct ListEntry { int id; const char* identifier; const char* text; };
const ListEntry kList[] = {
#define XML_NAME(id, identifier, text) {id, #identifier, text},
#include "data/GameXMLNames.def"
#undef XML_NAME
};

TEST(GameXMLNames, EnumeratorsCarryTheFileIds)
{
    for (const auto& c : kNames) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.enumerator, c.id);
        // kList begins at kFirstGameXMLName, so the id minus that first id is the row; for
        // XN_Scenes, 53 - 52 picks row 1.
        EXPECT_STREQ(kList[c.id - kFirstGameXMLName].text, c.text);
    }
}

TEST(GameXMLNames, ListRunsWithoutGapsFrom52To636)
{
    // 585 rows are exactly the ids 52 through 636 (636 - 52 + 1), so a missing or doubled row
    // changes the size.
    ASSERT_EQ(std::size(kList), 585u);
    for (size_t i = 0; i < std::size(kList); ++i)
        EXPECT_EQ(kList[i].id, kFirstGameXMLName + static_cast<int>(i));
    EXPECT_EQ(kLastGameXMLName, 636);
}

TEST(GameXMLNames, TextsAreUniqueExceptTheSharedBrightness)
{
    std::set<std::string> seen;
    for (const auto& e : kList) {
        SCOPED_TRACE(e.id);
        // insert reports false for a text already seen; only id 546 may repeat, since 508 comes
        // before it with the same text.
        const bool inserted = seen.insert(e.text).second;
        EXPECT_EQ(inserted, e.id != 546);
    }
}

TEST(GameXMLNames, IdentifiersAreTheTextsExceptTheGameObjectsBrightness)
{
    for (const auto& e : kList) {
        SCOPED_TRACE(e.id);
        // The stringized identifier equals the text in every row but 508, whose identifier is
        // GameSceneBrightness and whose text is SceneBrightness.
        EXPECT_EQ(std::string(e.identifier) == e.text, e.id != 508);
    }
}

} // namespace
