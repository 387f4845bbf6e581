/*
 * Tests the entry path form "file#kind#number#index#": a kind letter, a three-character number
 * ("-01" for -1) and a five-digit index, all placed behind the file's own extension. Parse must
 * accept only that exact form and report index, number and kind. KindLetter and KindOfLetter map
 * the seven kinds to the letters "vscmgio" and back. Make builds the suffix, and StripSuffix takes
 * it off again.
 */
#include "data/files/TComposedEntryPath.h"

#include <gtest/gtest.h>

namespace {

struct EntryPathCase
{
    const char* path;
    bool ok;
    // index is the five-digit field and number the three-character one; for "a.png#s#003#00012#"
    // that gives index 12 and number 3.
    int index, number;
    char kind;
};

// The rejected paths cover an unknown kind letter, a non-digit in the number, a four-digit index,
// a missing closing '#', a space inside the index, no suffix at all, a suffix followed by more
// path, and an empty path.
const EntryPathCase kEntryPaths[] = {
    {"a.png#s#003#00012#", true, 12, 3, 's'},
    {"a.png#s#-01#00012#", true, 12, -1, 's'},
    {"dir/game.xml#v#-01#00041#", true, 41, -1, 'v'},
    {"C:\\movies\\intro.avi#m#-01#00002#", true, 2, -1, 'm'},
    {"a.#s#003#00012#", true, 12, 3, 's'},
    {"save.xml#g#-01#00000#", true, 0, -1, 'g'},
    {"a.png#x#003#00012#", false, 0, 0, 0},
    {"a.png#s#0a3#00012#", false, 0, 0, 0},
    {"a.png#s#003#0012#", false, 0, 0, 0},
    {"a.png#s#003#00012", false, 0, 0, 0},
    {"a.png#s#003#0001 #", false, 0, 0, 0},
    {"a.png", false, 0, 0, 0},
    {"dir.png#s#003#00012#/file", false, 0, 0, 0},
    {"", false, 0, 0, 0},
};

} // namespace

TEST(TComposedEntryPath, Parses)
{
    for (const EntryPathCase& c : kEntryPaths)
    {
        SCOPED_TRACE(c.path);
        TComposedEntryPath entry;
        // ASSERT rather than EXPECT, because entry's fields are only compared when the verdict is
        // right.
        ASSERT_EQ(c.ok, TComposedEntryPath::Parse(c.path, entry));
        if (!c.ok)
            continue;
        EXPECT_EQ(c.index, entry.index);
        EXPECT_EQ(c.number, entry.number);
        EXPECT_EQ(c.kind, TComposedEntryPath::KindLetter(entry.kind));
    }
}

TEST(TComposedEntryPath, KindCodesFollowTheLetters)
{
    const char letters[] = "vscmgio";
    for (int kind = 0; kind < 7; kind++)
    {
        EXPECT_EQ(letters[kind], TComposedEntryPath::KindLetter(kind));
        EXPECT_EQ(kind, TComposedEntryPath::KindOfLetter(letters[kind]));
    }
    EXPECT_EQ(kComposedScenes, TComposedEntryPath::KindOfLetter('s'));
    // Out of range, kind 7 gives the letter 0 and an unknown letter gives the kind -1.
    EXPECT_EQ(0, TComposedEntryPath::KindLetter(7));
    EXPECT_EQ(-1, TComposedEntryPath::KindOfLetter('x'));
}

TEST(TComposedEntryPath, MakesTheSuffixBehindTheOwnExtension)
{
    EXPECT_EQ("pics/a.png#s#003#00012#", TComposedEntryPath::Make(wxFileName("pics/a.png"), kComposedScenes, 3, 12));
    EXPECT_EQ("game.xml#v#-01#00041#", TComposedEntryPath::Make(wxFileName("game.xml"), kComposedMain, -1, 41));
    TComposedEntryPath entry;
    // Make pads number and index to their fields, so the largest five-digit index, 99999, parses
    // back unchanged.
    ASSERT_TRUE(TComposedEntryPath::Parse(TComposedEntryPath::Make(wxFileName("x.ogg"), kComposedCharacters, 7, 99999), entry));
    EXPECT_EQ(99999, entry.index);
    EXPECT_EQ(7, entry.number);
    EXPECT_EQ(kComposedCharacters, entry.kind);
}

TEST(TComposedEntryPath, StripSuffixCutsTheExtensionAtTheFirstHash)
{
    EXPECT_EQ("pics/a.png", TComposedEntryPath::StripSuffix("pics/a.png#s#003#00012#"));
    EXPECT_EQ("pics/a.png", TComposedEntryPath::StripSuffix("pics/a.png"));
    // Only a '#' behind the extension starts a suffix; one in a directory name is left alone.
    EXPECT_EQ("p#q/a.png", TComposedEntryPath::StripSuffix("p#q/a.png"));
}
