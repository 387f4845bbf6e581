// Tests of savegame slots without a running game: file names, the listing of a folder, titles and
// the folder used when the game's own cannot be made.
#include "ScopedFileSizeLimit.h"
#include "ScopedLogCapture.h"
#include "ScopedTempDir.h"

#include "data/files/TXMLWriter.h"
#include "engine/shell/TSaveGameSlot.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/utils.h>

#include <string>
#include <vector>

namespace {

// Creates or truncates the file at path and writes one byte, giving a plain file with content.
void Touch(const wxString& path)
{
    wxFFile file(path, "w");
    file.Write("x");
}

class SaveGameFolderTest : public ::testing::Test
{
protected:
    // XDG_DATA_HOME is pointed into the temp folder so that a fallback save folder lands there,
    // and the game file given here puts savegames in a savegames folder beside it, as Folder
    // expects.
    void SetUp() override
    {
        ASSERT_FALSE(fDir.Path().empty());
        fHadData = wxGetEnv("XDG_DATA_HOME", &fOldData);
        wxSetEnv("XDG_DATA_HOME", fDir.Path() + "/data");
        TSaveGameSlot::SetSaveGameFolder(fDir.Path() + "/game.xml");
    }
    // Restores the environment and clears the save folder, so later tests do not inherit the temp
    // folder.
    void TearDown() override
    {
        if (fHadData)
            wxSetEnv("XDG_DATA_HOME", fOldData);
        else
            wxUnsetEnv("XDG_DATA_HOME");
        TSaveGameSlot::SetSaveGameFolder(wxString());
    }
    wxString Folder() const { return fDir.Path() + "/savegames"; }

    ScopedTempDir fDir;
    wxString fOldData;
    // Whether XDG_DATA_HOME was set before, so TearDown can unset it rather than leave an empty
    // value.
    bool fHadData = false;
};

struct NameCase
{
    bool bookmark;
    int number;
    const char* name;
};
// The prefix tells a bookmark from a savegame, and the number is padded to two digits: 3 becomes
// savegame03.dat, 99 bookmark99.dat.
const NameCase kNames[] = {
    {false, 3, "savegame03.dat"}, {false, 12, "savegame12.dat"}, {true, 0, "bookmark00.dat"},
    {false, 0, "savegame00.dat"}, {true, 99, "bookmark99.dat"},
};

TEST_F(SaveGameFolderTest, NamesFilesWithTwoDigits)
{
    for (const NameCase& c : kNames)
    {
        SCOPED_TRACE(c.name);
        const TSaveGameSlot slot(c.bookmark, c.number, 0, 0, nullptr);
        EXPECT_EQ(slot.GetFileName(), Folder() + "/" + c.name);
    }
}

// Only plain files named savegame with exactly two digits and .dat count; one digit, a letter,
// three digits, a bookmark, a leading dot, an extra suffix and a folder are all skipped. Numbers
// come back ascending and replace what the vector held.
TEST_F(SaveGameFolderTest, ListsOnlyFilesNamedAsSavegames)
{
    ASSERT_TRUE(wxMkdir(Folder()));
    for (const char* name : {"savegame07.dat", "savegame03.dat", "savegame5.dat", "savegameX.dat", "bookmark01.dat",
                             ".savegame04.dat", "savegame08.dat.part", "savegame100.dat"})
        Touch(Folder() + "/" + name);
    ASSERT_TRUE(wxMkdir(Folder() + "/savegame09.dat"));
    std::vector<int> numbers{42};
    EXPECT_TRUE(TSaveGameSlot::ListSaveGames(numbers));
    EXPECT_EQ(numbers, (std::vector<int>{3, 7}));
}

// A missing folder and an empty one both give false and an empty vector.
TEST_F(SaveGameFolderTest, ListingAMissingOrEmptyFolderGivesNothing)
{
    std::vector<int> numbers{1};
    EXPECT_FALSE(TSaveGameSlot::ListSaveGames(numbers));
    EXPECT_TRUE(numbers.empty());
    ASSERT_TRUE(wxMkdir(Folder()));
    EXPECT_FALSE(TSaveGameSlot::ListSaveGames(numbers));
    EXPECT_FALSE(wxDirExists(fDir.Path() + "/data")) << "listing makes no folder";
}

struct TitleCase
{
    int hour, minute;
    const char* title;
};
// Titles start with a space where the empty scene name would go; day, month and hour are not
// padded, minutes always have two digits, as 9:05h shows.
const TitleCase kTitles[] = {
    {14, 7, " 5.3.2009, 14:07h"}, {9, 5, " 5.3.2009, 9:05h"}, {14, 30, " 5.3.2009, 14:30h"}, {14, 0, " 5.3.2009, 14:00h"},
};

TEST_F(SaveGameFolderTest, TitlesCarryDateAndTime)
{
    for (const TitleCase& c : kTitles)
    {
        SCOPED_TRACE(c.title);
        // The clock is replaced so the title's date and time are fixed.
        TSaveGameSlot::SetWallClock([&] { return wxDateTime(5, wxDateTime::Mar, 2009, c.hour, c.minute); });
        // Without a scene the name part is empty.
        EXPECT_EQ(TSaveGameSlot::MakeSaveGameTitle(TBrelloquinObject()), c.title);
    }
    // An empty function gives back the normal clock for later tests.
    TSaveGameSlot::SetWallClock({});
}

// Only 0 to 99 are valid; each number outside, down to -2147483647, is refused with a warning
// naming it.
TEST_F(SaveGameFolderTest, RefusesNumbersOutsideTheRange)
{
    for (int number : {-1, 100, -2147483647})
    {
        SCOPED_TRACE(number);
        ScopedLogCapture log;
        EXPECT_FALSE(TSaveGameSlot::IsValidNumber(number));
        EXPECT_TRUE(log.Contains(wxString::Format("Invalid savegame number %d", number), wxLOG_Warning));
    }
    EXPECT_TRUE(TSaveGameSlot::IsValidNumber(0));
    EXPECT_TRUE(TSaveGameSlot::IsValidNumber(99));
}

TEST_F(SaveGameFolderTest, WritesBesideTheGameOnlyWhenSaving)
{
    // The save folder is made only by the first write, not by setting it in SetUp.
    EXPECT_FALSE(wxDirExists(Folder()));
    TXMLWriter writer;
    ASSERT_TRUE(writer.Begin(wxFileName("kxt_savedata1.xml")));
    writer.GetBuffer().Append("<x/>", 4);
    TSaveGameSlot bookmark(true, 1, 0, 0, nullptr);
    ASSERT_TRUE(bookmark.Write(writer));
    EXPECT_TRUE(wxFileExists(Folder() + "/bookmark01.dat"));
    EXPECT_TRUE(bookmark.FileExists());
    EXPECT_TRUE(bookmark.DeleteFile());
    EXPECT_FALSE(bookmark.FileExists());
}

// On a full disk the failure names the entry that could not be pasted, the savegame document
// under its own name, and the savegame file.
TEST_F(SaveGameFolderTest, AWriteOntoAFullDiskNamesTheEntry)
{
    TXMLWriter writer;
    ASSERT_TRUE(writer.Begin(wxFileName("kxt_savedata3.xml")));
    const std::string document(8192, 'x');
    writer.GetBuffer().Append(document.data(), document.size());
    TSaveGameSlot bookmark(true, 3, 0, 0, nullptr);
    ScopedLogCapture log;
    {
        // 1024 bytes are too few for the 8192-byte document; the limit ends with the scope, before
        // the log is read.
        ScopedFileSizeLimit full(1024);
        ASSERT_TRUE(full.IsActive());
        EXPECT_FALSE(bookmark.Write(writer));
    }
    // The log names the entry by its absolute path.
    wxFileName entry("kxt_savedata3.xml");
    entry.MakeAbsolute();
    EXPECT_TRUE(log.Contains("Failed to paste data for '" + entry.GetFullPath() + "' into composed file '" +
                                 Folder() + "/bookmark03.dat'.",
                             wxLOG_Error));
    // A failed write leaves no partial bookmark behind.
    EXPECT_FALSE(bookmark.FileExists());
}

TEST_F(SaveGameFolderTest, FallsBackToTheDataFolderOnce)
{
    // A file where the folder would be: it cannot be made.
    Touch(Folder());
    TXMLWriter writer;
    ASSERT_TRUE(writer.Begin(wxFileName("kxt_savedata2.xml")));
    writer.GetBuffer().Append("<x/>", 4);
    // The fallback is brelloquin/game under the XDG_DATA_HOME set in SetUp.
    const wxString fallback = fDir.Path() + "/data/brelloquin/game";
    {
        ScopedLogCapture log;
        TSaveGameSlot bookmark(true, 2, 0, 0, nullptr);
        ASSERT_TRUE(bookmark.Write(writer));
        EXPECT_TRUE(log.Contains(fallback, wxLOG_Warning));
        // After the fallback, the slot class keeps using it as the save folder.
        EXPECT_EQ(TSaveGameSlot::GetSaveGameFolder(), fallback);
    }
    EXPECT_TRUE(wxFileExists(fallback + "/bookmark02.dat"));
    // A later listing of the fallback folder logs nothing, since the warning came only with the
    // switch.
    ScopedLogCapture quiet;
    std::vector<int> numbers;
    TSaveGameSlot::ListSaveGames(numbers);
    EXPECT_TRUE(quiet.Entries().empty()) << "the warning is given once";
}

} // namespace
