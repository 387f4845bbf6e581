/*
 * Checks that TPathResolver turns backslashes into slashes and matches each path component to the
 * directory entries without regard to case. A path that resolves comes back in the spelling found
 * on disk. The fixture creates Data/Scenes/Kitchen.PNG in a temporary folder.
 */
#include "data/files/TPathResolver.h"

#include "ScopedTempDir.h"

#include <gtest/gtest.h>

namespace {

class TPathResolverTest : public ::testing::Test
{
protected:
    TPathResolverTest()
    {
        wxFileName::Mkdir(fDir.File("Data/Scenes"), 0777, wxPATH_MKDIR_FULL);
        fDir.Write("Data/Scenes/Kitchen.PNG", "png");
    }
    ScopedTempDir fDir;
};

} // namespace

TEST_F(TPathResolverTest, KeepsAPathThatExistsAsWritten)
{
    EXPECT_EQ(fDir.File("Data/Scenes/Kitchen.PNG"), TPathResolver::Resolve(fDir.File("Data/Scenes/Kitchen.PNG")));
}

TEST_F(TPathResolverTest, TurnsBackslashesIntoSlashes)
{
    EXPECT_EQ(fDir.File("Data/Scenes/Kitchen.PNG"), TPathResolver::Resolve(fDir.Path() + "\\Data\\Scenes\\Kitchen.PNG"));
}

TEST_F(TPathResolverTest, FindsEachComponentWithoutRegardToCase)
{
    EXPECT_EQ(fDir.File("Data/Scenes/Kitchen.PNG"), TPathResolver::Resolve(fDir.Path() + "\\DATA\\scenes\\kitchen.png"));
    EXPECT_EQ(fDir.File("Data/Scenes"), TPathResolver::Resolve(fDir.File("data/SCENES")));
}

TEST_F(TPathResolverTest, ResolvesRelativePathsFromTheCurrentFolder)
{
    const wxString previous = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(fDir.Path()));
    const wxString resolved = TPathResolver::Resolve("data\\scenes\\..\\Scenes\\KITCHEN.png");
    wxSetWorkingDirectory(previous);
    // A relative path stays relative and `..` is kept as a component. Only the case of the
    // existing components is corrected.
    EXPECT_EQ("Data/Scenes/../Scenes/Kitchen.PNG", resolved);
}

TEST_F(TPathResolverTest, AMissingPathComesBackWithSlashes)
{
    // When a component has no match, the whole input comes back with only its backslashes turned,
    // even `data`, which exists as Data. An empty path gives an empty result.
    EXPECT_EQ(fDir.Path() + "/data/Missing/kitchen.png", TPathResolver::Resolve(fDir.Path() + "\\data\\Missing\\kitchen.png"));
    EXPECT_EQ("", TPathResolver::Resolve(""));
}

TEST_F(TPathResolverTest, SeveralMatchesResolveToTheFirstInOrder)
{
    fDir.Write("Data/Scenes/kitchen.png", "second");
    EXPECT_EQ(fDir.File("Data/Scenes/kitchen.png"), TPathResolver::Resolve(fDir.File("Data/Scenes/kitchen.png")));
    // kitchen.png matches exactly, while KITCHEN.png matches both files and resolves to
    // Kitchen.PNG, the first in the resolver's order.
    EXPECT_EQ(fDir.File("Data/Scenes/Kitchen.PNG"), TPathResolver::Resolve(fDir.File("Data/Scenes/KITCHEN.png")));
}
