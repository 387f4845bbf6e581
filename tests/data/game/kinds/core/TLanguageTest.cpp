// Tests of languages: the last language of a game cannot be deleted.
#include "data/game/KindTestGame.h"

#include <gtest/gtest.h>

using namespace kindtest;

namespace {

// The only language is forbidden from deletion with the key "MFORBLAN", both directly and through
// CheckDelete; once a second language exists neither is forbidden, and the key is left as it was.
TEST(TLanguage, LastLanguageCannotBeDeleted)
{
    TKindTestGame db;
    TObjectList languages;
    db.GetObjects(eLanguages, languages, false);
    ASSERT_EQ(1u, languages.Size());
    const TBrelloquinObject only = *languages.Front();

    wxString key;
    EXPECT_TRUE(TLanguage::IsDeleteForbidden(only, key));
    EXPECT_EQ("MFORBLAN", key);
    TObjectList deleted, referrers;
    bool forbidden = false;
    key.clear();
    db.CheckDelete(only, deleted, referrers, 0, forbidden, key);
    EXPECT_TRUE(forbidden);
    EXPECT_EQ("MFORBLAN", key);

    const TBrelloquinObject second = db.Create(eLanguages, db.Game(), XN_GameLanguages, "second");
    key = "untouched";
    EXPECT_FALSE(TLanguage::IsDeleteForbidden(only, key)) << "even the standard language may go";
    EXPECT_FALSE(TLanguage::IsDeleteForbidden(second, key));
    EXPECT_EQ("untouched", key);
}

// A language created with no parent object and field -1 is treated as the last one, so deleting it
// is forbidden as well.
TEST(TLanguage, LanguageWithoutAGameCountsAsTheLast)
{
    TKindTestGame db;
    const TBrelloquinObject loose = db.Create(eLanguages, TBrelloquinObject(), -1);
    wxString key;
    EXPECT_TRUE(TLanguage::IsDeleteForbidden(loose, key));
    EXPECT_EQ("MFORBLAN", key);
}

} // namespace
