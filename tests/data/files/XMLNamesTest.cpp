/*
 * Checks the process-wide table that maps small positive indexes to element and attribute names.
 * GetXMLName and GetXMLNameUTF8 look names up by index, and FindXMLName looks an index up by
 * exact, case-sensitive name. RegisterBaseXMLNames fills the generic names from index 1 and can be
 * called again. AddXMLName accepts only the next free index, and after FreeXMLNames the table
 * stays empty even if registration is repeated.
 */
#include "data/files/XMLNames.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Registering and freeing change the process-wide vocabulary that other tests rely on, so those
// cases run in a fresh child process of their own.
class XMLNamesInFreshProcess : public testing::Test
{
protected:
    // The threadsafe style re-runs the test binary for each EXPECT_EXIT, so every child starts
    // with an empty vocabulary.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST(XMLNames, GenericNamesHaveTheirIndexes)
{
    RegisterBaseXMLNames();
    struct Case { int index; const char* name; };
    const Case cases[] = {
        {XN_x, "x"},           {XN_y, "y"},           {XN_transparent, "transparent"},
        {XN_Link, "Link"},     {XN_Links, "Links"},   {XN_float, "float"},
        {XN_LinkAny, "LinkAny"}, {XN_parentLink, "parentLink"}, {XN_TranspColor, "TranspColor"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.name, GetXMLName(c.index));
        EXPECT_EQ(c.name, GetXMLNameUTF8(c.index));
        EXPECT_EQ(c.index, FindXMLName(c.name));
    }
    // These indexes are fixed, and 51 is the last generic one, so the first name added after them
    // takes 52.
    EXPECT_EQ(1, XN_x);
    EXPECT_EQ(36, XN_LinkAny);
    EXPECT_EQ(51, XN_TranspColor);
}

TEST(XMLNames, LookupsOutsideTheVocabularyAreEmpty)
{
    RegisterBaseXMLNames();
    // Index 0 and negative indexes give an empty name. A failed search gives -1, and the search is
    // case-sensitive, so "X" is not found.
    EXPECT_EQ("", GetXMLName(0));
    EXPECT_EQ("", GetXMLName(-4));
    EXPECT_EQ("", GetXMLNameUTF8(0));
    EXPECT_EQ(-1, FindXMLName("X"));
    EXPECT_EQ(1, FindXMLName("x"));
    EXPECT_EQ(-1, FindXMLName(""));
}

TEST_F(XMLNamesInFreshProcess, FirstAddRegistersTheGenericNamesFirst)
{
    // The first AddXMLName registers the generic names before its own, so 52 is the next free
    // index. The exit code reports whether all the checks passed.
    EXPECT_EXIT(
        {
            const bool added = AddXMLName("Game", 52) && AddXMLName(wxString::FromUTF8("Szene\xC3\xBC"), 53);
            const bool ok = added && GetXMLName(1) == "x" && GetXMLName(51) == "TranspColor"
                && GetXMLName(52) == "Game" && GetXMLNameUTF8(53) == "Szene\xC3\xBC" && GetXMLName(54).empty()
                && FindXMLName("Game") == 52;
            std::exit(ok ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(XMLNamesInFreshProcess, NameOutOfOrderIsFatal)
{
    // 51 is already taken and 53 skips 52. Both attempts end the process with code 1 and the
    // failing name.
    EXPECT_EXIT(AddXMLName("Game", 51), testing::ExitedWithCode(1), "AddXMLName failed: Game");
    EXPECT_EXIT(AddXMLName("Game", 53), testing::ExitedWithCode(1), "AddXMLName failed: Game");
}

TEST_F(XMLNamesInFreshProcess, FreeEmptiesTheVocabularyForGood)
{
    EXPECT_EXIT(
        {
            RegisterBaseXMLNames();
            FreeXMLNames();
            RegisterBaseXMLNames();
            const bool ok = GetXMLName(1).empty() && GetXMLNameUTF8(1).empty() && FindXMLName("x") == -1;
            std::exit(ok ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}
