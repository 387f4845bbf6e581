/*
 * Checks TScrambleKeys. Without the environment variables, the data-file key is 8 and the savegame
 * key 13 characters of upper-case letters and digits. A variable that is set replaces its default.
 */
#include "data/files/TScrambleKeys.h"

#include "ScopedEnv.h"

#include <gtest/gtest.h>
#include <wx/utils.h>

namespace {

bool IsKeyText(const wxString& key)
{
    for (wxUniChar c : key)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

} // namespace

TEST(TScrambleKeys, DefaultsAreUpperCaseLettersAndDigits)
{
    // ScopedEnv puts the earlier values back at the end of the test. The variables are then
    // removed so that the defaults apply.
    ScopedEnv data("BRELLOQUIN_DATA_KEY", "");
    ScopedEnv save("BRELLOQUIN_SAVEGAME_KEY", "");
    wxUnsetEnv("BRELLOQUIN_DATA_KEY");
    wxUnsetEnv("BRELLOQUIN_SAVEGAME_KEY");
    EXPECT_EQ(8u, TScrambleKeys::GetDataFileKey().length());
    EXPECT_EQ(13u, TScrambleKeys::GetSaveGameKey().length());
    EXPECT_TRUE(IsKeyText(TScrambleKeys::GetDataFileKey()));
    EXPECT_TRUE(IsKeyText(TScrambleKeys::GetSaveGameKey()));
}

TEST(TScrambleKeys, EnvironmentOverridesTheDefaults)
{
    ScopedEnv data("BRELLOQUIN_DATA_KEY", "ABCD1234");
    ScopedEnv save("BRELLOQUIN_SAVEGAME_KEY", "");
    EXPECT_EQ("ABCD1234", TScrambleKeys::GetDataFileKey());
    EXPECT_EQ("", TScrambleKeys::GetSaveGameKey());
}
