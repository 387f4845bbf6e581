/*
 * Tests the registry that opens entry paths of the form file#kind#number#index#, either from
 * containers it holds open or as plain files. It holds a main container, extra containers counted
 * per kind, and a save-game container. Each test writes its containers with TComposedFile into a
 * temporary directory under one key, opens them through the registry's static calls, and reads
 * entries back with ReadAllText. The registry's state outlives a test, so the fixture closes every
 * container and deletes temporary files when it is destroyed.
 */
#include "data/files/TComposedFileRegistry.h"

#include "data/files/TTempFile.h"

#include "ScopedLogCapture.h"
#include "ScopedTempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The same key is passed to every Write and to every Open call.
const wxString kKey = "DATAKEY1";

// Undoes the file's encoding in order: unscramble with the file's own key first, then decompress
// to the recorded original length; "<corrupt>" makes a failed decompression show up in the
// comparison.
std::string ReadAllText(TDataFile& file)
{
    TMemoryBuffer buffer;
    file.ReadAll(buffer, 0);
    if (file.IsScrambled())
        buffer.Unscramble(file.GetKeyString());
    if (file.IsCompressed() && !buffer.Deompress(file.GetOriginalLength()))
        return "<corrupt>";
    return std::string(buffer.GetData(), buffer.GetData() + buffer.GetLength());
}

class TComposedFileRegistryTest : public ::testing::Test
{
protected:
    // The registry is static, so without closing everything here a later test would still see this
    // test's containers and temporary files.
    ~TComposedFileRegistryTest() override
    {
        TComposedFileRegistry::CloseAllComposedFiles();
        TTempFile::DeleteAll();
    }

    // Writes a container of the kind and number holding one entry per text, named by its index.
    wxString MakeContainer(const wxString& path, int kind, int number, const std::vector<std::string>& texts, int flags)
    {
        TComposedFile container;
        container.Reset(number, kind);
        // Each buffer has its own allocation, so its address stays fixed while the vector grows,
        // and all of them outlive Write.
        std::vector<std::unique_ptr<TMemoryBuffer>> buffers;
        for (size_t i = 0; i < texts.size(); i++)
        {
            buffers.push_back(std::make_unique<TMemoryBuffer>());
            buffers.back()->AppendText(texts[i]);
            wxString entry;
            // Entries are named e0.txt, e1.txt and so on by their index; the returned entry string
            // is not used.
            container.AddBuffer(*buffers.back(), wxFileName(wxString::Format("e%zu.txt", i)), entry, flags);
        }
        EXPECT_TRUE(container.Write(path, kKey));
        return path;
    }

    ScopedTempDir fDir;
};

} // namespace

TEST_F(TComposedFileRegistryTest, OpensEntriesOfTheMainContainer)
{
    const wxString game = MakeContainer(fDir.File("Game.brq"), kComposedMain, -1, {"first", "<database/>"}, 3);
    ASSERT_TRUE(TComposedFileRegistry::OpenMainComposedFile(game, kKey));
    EXPECT_TRUE(TComposedFileRegistry::IsComposedMode());
    const TComposedFile& main = TComposedFileRegistry::GetMainComposedFile();
    ASSERT_EQ(2, main.GetEntryCount());

    // The last entry has index count - 1 = 1, formatted to five digits as "Game.xml#v#-01#00001#";
    // index 2 is one past the end and is refused below.
    const wxString entryPath = wxString::Format("Game.xml#v#-01#%05d#", main.GetEntryCount() - 1);
    TDataFile file;
    ASSERT_TRUE(TComposedFileRegistry::OpenComposedPath(file, entryPath));
    EXPECT_EQ("<database/>", ReadAllText(file));
    EXPECT_FALSE(TComposedFileRegistry::OpenComposedPath(file, "Game.xml#v#-01#00002#"));
}

TEST_F(TComposedFileRegistryTest, APlainGameFileIsNotComposedMode)
{
    const wxString plain = fDir.Write("game.xml", "<database/>");
    ScopedLogCapture log;
    // A plain XML file is not a container, so opening it as the main one fails and composed mode
    // stays off.
    EXPECT_FALSE(TComposedFileRegistry::OpenMainComposedFile(plain, kKey));
    EXPECT_FALSE(TComposedFileRegistry::IsComposedMode());

    // Every count is 1, but with no main container open nothing is opened, and the paths do not
    // exist.
    TComposedFileRegistry::OpenExtraComposedFiles(kKey, 1, fDir.File("game.bo"), 1, fDir.File("s.bq"), 1,
        fDir.File("c.bc"), 1, fDir.File("i.bi"), 1, fDir.File("m.bv"));
    TComposedEntryPath scene{0, -1, kComposedScenes};
    EXPECT_EQ(nullptr, TComposedFileRegistry::GetComposedFileOfKind(scene));
    // Nothing was opened, so nothing was logged about the missing containers.
    EXPECT_FALSE(log.Contains("s.bq"));
}

TEST_F(TComposedFileRegistryTest, FindsNumberedContainers)
{
    const wxString game = MakeContainer(fDir.File("game.brq"), kComposedMain, -1, {"db"}, 0);
    MakeContainer(fDir.File("scenes.bq"), kComposedScenes, -1, {"only scene"}, 0);
    for (int k = 0; k < 3; k++)
        MakeContainer(fDir.File("chars.bc"), kComposedCharacters, k, {wxString::Format("character %d", k).ToStdString()}, 2);
    MakeContainer(fDir.File("movies.bv"), kComposedMovies, -1, {"movie"}, 0);
    MakeContainer(fDir.File("level.bo"), kComposedGame, -1, {"level"}, 1);
    ASSERT_TRUE(TComposedFileRegistry::OpenMainComposedFile(game, kKey));
    // Count and path pairs come in the order game, scenes, characters, interfaces, movies; the
    // interfaces count is 0, so no 'i' path can open.
    TComposedFileRegistry::OpenExtraComposedFiles(kKey, 1, fDir.File("level.bo"), 1, fDir.File("scenes.bq"), 3,
        fDir.File("chars.bc"), 0, "", 1, fDir.File("movies.bv"));

    struct Case
    {
        const char* path;
        const char* text;
    };
    // The one scenes container answers both number -1 and number 0. Characters need a number from
    // 0 to 2, so -1 and 3 fail. 'g' fails because no save-game container is open.
    const Case cases[] = {
        {"room.png#s#-01#00000#", "only scene"},
        {"room.png#s#000#00000#", "only scene"},
        {"walk.png#c#002#00000#", "character 2"},
        {"walk.png#c#000#00000#", "character 0"},
        {"walk.png#c#-01#00000#", nullptr},
        {"walk.png#c#003#00000#", nullptr},
        {"button.png#i#-01#00000#", nullptr},
        {"intro.avi#m#-01#00000#", "movie"},
        {"level.xml#o#-01#00000#", "level"},
        {"save.xml#g#-01#00000#", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        ScopedLogCapture log;
        TDataFile file;
        ASSERT_EQ(c.text != nullptr, TComposedFileRegistry::OpenComposedPath(file, c.path));
        if (c.text)
        {
            EXPECT_EQ(c.text, ReadAllText(file));
        }
    }

    // After the extra containers are closed, scene entries can no longer be reached, yet the movie
    // entry still opens.
    TComposedFileRegistry::CloseExtraComposedFiles();
    TDataFile file;
    EXPECT_FALSE(TComposedFileRegistry::OpenComposedPath(file, "room.png#s#-01#00000#"));
    EXPECT_TRUE(TComposedFileRegistry::OpenComposedPath(file, "intro.avi#m#-01#00000#"));
}

TEST_F(TComposedFileRegistryTest, RefusesAnAbsurdContainerCount)
{
    const wxString game = MakeContainer(fDir.File("game.brq"), kComposedMain, -1, {"db"}, 0);
    ASSERT_TRUE(TComposedFileRegistry::OpenMainComposedFile(game, kKey));
    ScopedLogCapture log;
    // The scenes count of 2000000000 must be logged as invalid, with nothing of that kind opened;
    // the other counts are passed with empty paths.
    TComposedFileRegistry::OpenExtraComposedFiles(kKey, 0, "", 2000000000, fDir.File("s.bq"), -3, "", 0, "", 0, "");
    EXPECT_TRUE(log.Contains("invalid container count 2000000000", wxLOG_Error));
    EXPECT_EQ(nullptr, TComposedFileRegistry::GetComposedFileOfKind({0, 5, kComposedScenes}));
}

TEST_F(TComposedFileRegistryTest, OpensPlainPathsWrittenOnWindows)
{
    wxFileName::Mkdir(fDir.File("Pictures"), 0777);
    fDir.Write("Pictures/Room.png", "pixels");
    TDataFile file;
    // A path written with backslashes and another letter case than on disk still finds
    // Pictures/Room.png.
    ASSERT_TRUE(TComposedFileRegistry::OpenComposedPath(file, fDir.Path() + "\\pictures\\ROOM.PNG"));
    EXPECT_EQ("pixels", ReadAllText(file));
}

TEST_F(TComposedFileRegistryTest, IsComposedFileChecksTheMagic)
{
    EXPECT_TRUE(TComposedFileRegistry::IsComposedFile(MakeContainer(fDir.File("g.brq"), kComposedMain, -1, {}, 0)));
    // A file shorter than the magic, a file with another magic, and a missing file are all
    // rejected.
    EXPECT_FALSE(TComposedFileRegistry::IsComposedFile(fDir.Write("short", "BRQ")));
    EXPECT_FALSE(TComposedFileRegistry::IsComposedFile(fDir.Write("other", "BRQ4....")));
    EXPECT_FALSE(TComposedFileRegistry::IsComposedFile(fDir.File("missing")));
}

TEST_F(TComposedFileRegistryTest, LoadsSoundsIntoMemory)
{
    MakeContainer(fDir.File("save.dat"), kComposedSaveGame, -1, {"raw sound"}, 0);
    // The save-game container is what 'g' entry paths are read from.
    ASSERT_TRUE(TComposedFileRegistry::OpenSaveGameComposedFile(fDir.File("save.dat"), kKey));

    TMemoryFile fromEntry;
    TComposedFileRegistry::LoadComposedPathToMemory(fromEntry, "a.ogg#g#-01#00000#");
    // The entry's nine bytes arrive in memory unchanged; a plain file path below loads the same
    // way.
    ASSERT_EQ(9, fromEntry.GetSize());
    EXPECT_EQ("raw sound", std::string(fromEntry.GetData(), fromEntry.GetData() + 9));

    TMemoryFile fromFile;
    TComposedFileRegistry::LoadComposedPathToMemory(fromFile, fDir.Write("b.ogg", "plain sound"));
    ASSERT_EQ(11, fromFile.GetSize());
    EXPECT_EQ("plain sound", std::string(fromFile.GetData(), fromFile.GetData() + 11));

    ScopedLogCapture log;
    TMemoryFile missing;
    // A missing file logs an error and leaves the memory file empty.
    TComposedFileRegistry::LoadComposedPathToMemory(missing, fDir.File("missing.ogg"));
    EXPECT_EQ(0, missing.GetSize());
    EXPECT_TRUE(log.Contains("Could not open file '" + fDir.File("missing.ogg") + "'", wxLOG_Error));

    log.Clear();
    TMemoryFile tooLarge;
    // A file of exactly kSizeLimit bytes is already too large: nothing is loaded and the failed
    // reservation is logged.
    const wxString large = fDir.Write("large.ogg", std::string(TMemoryFile::kSizeLimit, 's'));
    TComposedFileRegistry::LoadComposedPathToMemory(tooLarge, large);
    EXPECT_EQ(0, tooLarge.GetSize());
    EXPECT_TRUE(log.Contains(wxString::Format("Memory for memory file '%s' with length %d could not be reserved", large,
                                 TMemoryFile::kSizeLimit),
        wxLOG_Error));
}

TEST_F(TComposedFileRegistryTest, ExtractsMoviesToTemporaryFiles)
{
    const wxString game = MakeContainer(fDir.File("game.brq"), kComposedMain, -1, {"db"}, 0);
    MakeContainer(fDir.File("movies.bv"), kComposedMovies, -1, {"frame data", "intro movie"}, 0);
    ASSERT_TRUE(TComposedFileRegistry::OpenMainComposedFile(game, kKey));
    TComposedFileRegistry::OpenExtraComposedFiles(kKey, 0, "", 0, "", 0, "", 0, "", 1, fDir.File("movies.bv"));

    wxFileName extracted;
    // The temporary file keeps the entry suffix behind its extension, as EndsWith checks, and
    // holds the bytes of entry 1.
    ASSERT_TRUE(TComposedFileRegistry::ExtractComposedEntryToTempFile("intro.avi#m#-01#00001#", extracted));
    EXPECT_TRUE(extracted.GetFullPath().EndsWith(".avi#m#-01#00001#"));
    const std::vector<uint8_t> bytes = ScopedTempDir::Read(extracted.GetFullPath());
    EXPECT_EQ("intro movie", std::string(bytes.begin(), bytes.end()));

    // A path without a suffix extracts nothing, and so does one whose kind has no open container.
    EXPECT_FALSE(TComposedFileRegistry::ExtractComposedEntryToTempFile("intro.avi", extracted));
    EXPECT_FALSE(TComposedFileRegistry::ExtractComposedEntryToTempFile("intro.avi#s#-01#00001#", extracted));
}
