/*
 * Tests the static temporary-folder state of TTempFile. SetTempPath checks the path, makes it
 * absolute and creates the folder. GetTempFileName hands out paths inside a private "brq-"
 * subfolder, or inside the system temporary folder when no folder is set or the set one cannot be
 * written. DeleteAll removes what was handed out. This state is shared by every test, so the
 * fixture must clear it after each one.
 */
#include "data/files/TTempFile.h"

#include "ScopedLogCapture.h"
#include "ScopedReadOnlyFolder.h"
#include "ScopedTempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Puts the temporary folder back to unset after each test.
class TTempFileTest : public ::testing::Test
{
protected:
    ~TTempFileTest() override
    {
        // The destructor body runs before fDir is destroyed, so DeleteAll removes the files while
        // their folder still exists; only then is the path unset for the next test.
        TTempFile::DeleteAll();
        TTempFile::SetTempPath(wxFileName());
    }
    ScopedTempDir fDir;
};

} // namespace

TEST_F(TTempFileTest, RefusesAPathEndingInAFileName)
{
    ScopedLogCapture log;
    // Without a trailing slash the path names a file, so it is refused with a logged error and the
    // unset path stays unset.
    EXPECT_FALSE(TTempFile::SetTempPath(wxFileName(fDir.File("name"))));
    EXPECT_TRUE(log.Contains("TTempFile::SetTempPath: tmpPath is no path; missig trailing slash?", wxLOG_Error));
    EXPECT_TRUE(TTempFile::GetTempPath().GetFullPath().empty());
}

TEST_F(TTempFileTest, CreatesARelativeFolderAsAnAbsolutePath)
{
    const wxString previous = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(fDir.Path()));
    EXPECT_TRUE(TTempFile::SetTempPath(wxFileName("tmp/deeper/")));
    // The working directory is restored straight after the call, so the checks below pass only if
    // the folder was made and stored as an absolute path.
    wxSetWorkingDirectory(previous);
    EXPECT_TRUE(wxFileName::DirExists(fDir.File("tmp/deeper")));
    EXPECT_TRUE(TTempFile::GetTempPath().IsAbsolute());
}

TEST_F(TTempFileTest, AFolderThatCannotBeMadeIsReported)
{
    const wxString blocker = fDir.Write("file", "x");
    ScopedLogCapture log;
    // "file" is a regular file, so no folder can ever be created beneath it.
    EXPECT_FALSE(TTempFile::SetTempPath(wxFileName(blocker + "/sub/")));
    EXPECT_TRUE(log.Contains("for temporary files could not be created", wxLOG_Error));
}

TEST_F(TTempFileTest, UnnamedFilesAreUniqueAndPrivateAndRemovedTogether)
{
    ASSERT_TRUE(TTempFile::SetTempPath(wxFileName(fDir.Path() + "/")));
    const wxString first = TTempFile::GetTempFileName("avi");
    const wxString second = TTempFile::GetTempFileName("avi");
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ("avi", wxFileName(first).GetExt());
    EXPECT_EQ("avi", wxFileName(second).GetExt());
    EXPECT_TRUE(wxFileName::FileExists(first));
    EXPECT_TRUE(wxFileName::FileExists(second));

    const wxString folder = wxFileName(first).GetPath();
    EXPECT_EQ(fDir.Path(), wxFileName(folder).GetPath());
    struct stat status;
    ASSERT_EQ(0, stat(folder.fn_str(), &status));
    // Only the owner may use the private folder: with the type bits masked off, the mode must be
    // exactly 0700.
    EXPECT_EQ(0700u, status.st_mode & 0777);

    // The second file is removed by hand first, so DeleteAll must cope with a file that is already
    // gone; the later call checks that a second DeleteAll with nothing left does no harm.
    wxRemoveFile(second);
    TTempFile::DeleteAll();
    EXPECT_FALSE(wxFileName::FileExists(first));
    EXPECT_FALSE(wxFileName::DirExists(folder));
    TTempFile::DeleteAll();
}

TEST_F(TTempFileTest, DeleteAllRemovesThePrivateFoldersOfEarlierSettings)
{
    wxFileName::Mkdir(fDir.File("one"), 0777);
    wxFileName::Mkdir(fDir.File("two"), 0777);
    ASSERT_TRUE(TTempFile::SetTempPath(wxFileName(fDir.File("one") + "/")));
    const wxString first = TTempFile::GetTempFileName("tmp");
    ASSERT_TRUE(TTempFile::SetTempPath(wxFileName(fDir.File("two") + "/")));
    const wxString second = TTempFile::GetTempFileName("tmp");
    EXPECT_TRUE(first.StartsWith(fDir.File("one/brq-")));
    EXPECT_TRUE(second.StartsWith(fDir.File("two/brq-")));

    // A file someone else put into a private folder keeps that folder.
    const wxString stranger = wxFileName(second).GetPathWithSep() + "stranger";
    // Write takes a path relative to fDir, so the fDir prefix and its slash are cut off.
    fDir.Write(wxFileName(stranger).GetFullPath().Mid(fDir.Path().length() + 1), "x");
    TTempFile::DeleteAll();
    EXPECT_FALSE(wxFileName::DirExists(wxFileName(first).GetPath()));
    EXPECT_TRUE(wxFileName::FileExists(stranger));
    EXPECT_FALSE(wxFileName::FileExists(second));
    wxRemoveFile(stranger);
}

TEST_F(TTempFileTest, NamedFilesGiveTheSamePathEachTime)
{
    ASSERT_TRUE(TTempFile::SetTempPath(wxFileName(fDir.Path() + "/")));
    const wxString path = TTempFile::GetTempFileName("png", "kxt_savepic");
    EXPECT_EQ(path, TTempFile::GetTempFileName("png", "kxt_savepic"));
    EXPECT_TRUE(path.EndsWith("/kxt_savepic.png"));
    EXPECT_TRUE(path.StartsWith(fDir.Path() + "/brq-"));
    // Unlike unnamed files, a named path is only worked out and never created.
    EXPECT_FALSE(wxFileName::FileExists(path));
}

TEST_F(TTempFileTest, WithoutAFolderFilesGoToTheSystemTemporaryFolder)
{
    const wxString path = TTempFile::GetTempFileName("");
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(wxFileName::FileExists(path));
    // Both sides go through wxFileName, so GetTempDir's path compares equal with or without a
    // trailing slash.
    EXPECT_EQ(wxFileName(wxFileName::GetTempDir() + "/").GetPath(), wxFileName(wxFileName(path).GetPath()).GetPath());
    TTempFile::DeleteAll();
    EXPECT_FALSE(wxFileName::FileExists(path));
}

TEST_F(TTempFileTest, AFolderThatCannotBeWrittenGivesWayToTheSystemFolder)
{
    // A folder that was set while it could be written, and another that could not even be made.
    const wxString readOnly = fDir.File("readonly");
    ASSERT_TRUE(wxFileName::Mkdir(readOnly, 0777));
    ASSERT_TRUE(TTempFile::SetTempPath(wxFileName(readOnly + "/")));
    // When setFirst is true, the folder was set while writable and is locked afterwards. When it
    // is false, a subfolder that cannot be made inside the locked folder is also refused, and
    // files still fall back to the system folder.
    for (const bool setFirst : {true, false})
    {
        SCOPED_TRACE(setFirst);
        ScopedReadOnlyFolder locked(readOnly);
        ASSERT_TRUE(locked.IsActive());
        ScopedLogCapture log;
        if (!setFirst)
            EXPECT_FALSE(TTempFile::SetTempPath(wxFileName(readOnly + "/tmp/")));
        const wxString first = TTempFile::GetTempFileName("png", "kxt_savepic");
        TTempFile::DeleteAll();
        const wxString second = TTempFile::GetTempFileName("avi");
        ASSERT_FALSE(second.empty());
        EXPECT_TRUE(wxFileName::FileExists(second));
        for (const wxString& path : {first, second})
            EXPECT_EQ(wxFileName(wxFileName::GetTempDir() + "/").GetPath(),
                      wxFileName(wxFileName(path).GetPath()).GetPath());
        EXPECT_TRUE(log.Contains("for temporary files cannot be written", wxLOG_Warning));
        size_t warnings = 0;
        for (const auto& entry : log.Entries())
            warnings += entry.text.Contains("for temporary files cannot be written") ? 1 : 0;
        // Two names are asked for, with DeleteAll between them, yet the warning about the
        // unwritable folder must appear just once in each pass.
        EXPECT_EQ(1u, warnings) << "told once";
        TTempFile::DeleteAll();
        EXPECT_FALSE(wxFileName::FileExists(second));
    }
}
