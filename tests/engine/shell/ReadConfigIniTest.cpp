// Tests of ReadConfigIni on "config.ini" files written into a temporary current folder.
#include "engine/shell/ReadConfigIni.h"

#include "ScopedCurrentFolder.h"
#include "ScopedLogCapture.h"
#include "ScopedTempDir.h"
#include "engine/shell/TStartupSettings.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <string>

namespace {

// One config.ini text with what ReadConfigIni should return and leave in the settings.
struct ConfigCase
{
    const char* text;
    // In these cases the result is true only where a line was not used: an unknown key (keys are
    // case-sensitive, so "language" counts), a line with no '=', or Savegame.
    bool result;
    const char* gameFile;
    const char* language;
    const char* tempPath;
    bool fullScreen;
    bool intro;
    bool debugWriteFile;
};

// Unquoted values end at the first blank after the blanks around '=', so "my game.brq" gives "my";
// quotes keep blanks, and an unclosed quote runs to the line end. Yes/No values ignore case.
const ConfigCase kConfigs[] = {
    {"File=game.brq\n", false, "game.brq", "", "", true, true, false},
    {"File = game.brq\n", false, "game.brq", "", "", true, true, false},
    {"File = my game.brq\n", false, "my", "", "", true, true, false},
    {"File = \"my game.brq\"\n", false, "my game.brq", "", "", true, true, false},
    {"File=\"open ended\n", false, "open ended", "", "", true, true, false},
    // A blank before the key leaves an empty key: an unknown one.
    {" Language=de\n", true, "", "", "", true, true, false},
    {"Language=de\ntempPath=/t/\n", false, "", "de", "/t/", true, true, false},
    {"Fullscreen=yes\nIntro=No\nDebugwritefile=Yes\n", false, "", "", "", true, false, true},
    {"Fullscreen=No\n", false, "", "", "", false, true, false},
    {"# comment\n'comment\n\nFullscreen=No\n", false, "", "", "", false, true, false},
    {"no equals sign\nIntro=No\n", true, "", "", "", true, false, false},
    {"language=de\n", true, "", "", "", true, true, false},
    {"Language=\n", false, "", "", "", true, true, false},
    {"Language=   \n", false, "", "", "", true, true, false},
};

class ReadConfigIniTest : public ::testing::Test
{
protected:
    // ReadConfigIni reads config.ini from the current folder; fRestore is built before this body
    // runs, so it holds the folder to go back to.
    ReadConfigIniTest() { wxSetWorkingDirectory(fDir.Path()); }

    void WriteConfig(const std::string& text)
    {
        // Each call replaces config.ini, so every case in the loop reads only its own text.
        fDir.Write("config.ini", std::vector<uint8_t>(text.begin(), text.end()));
    }

    bool Read(TStartupSettings& s)
    {
        return ReadConfigIni(s.renderer, s.gameFile, s.saveGame, s.tempPath, s.language, s.fullScreen, s.intro,
                             s.debugWriteFile);
    }

    ScopedCurrentFolder fRestore;
    ScopedTempDir fDir;
    ScopedLogCapture fLog;
};

TEST_F(ReadConfigIniTest, ReadsTheCases)
{
    for (const ConfigCase& c : kConfigs)
    {
        SCOPED_TRACE(c.text);
        WriteConfig(c.text);
        // A fresh TStartupSettings per case makes the defaults the baseline: full screen and intro
        // on, debug file writing off, no savegame (-1).
        TStartupSettings s;
        EXPECT_EQ(Read(s), c.result);
        EXPECT_EQ(s.gameFile, c.gameFile);
        EXPECT_EQ(s.language, c.language);
        EXPECT_EQ(s.tempPath, c.tempPath);
        EXPECT_EQ(s.fullScreen, c.fullScreen);
        EXPECT_EQ(s.intro, c.intro);
        EXPECT_EQ(s.debugWriteFile, c.debugWriteFile);
        EXPECT_EQ(s.saveGame, -1);
    }
}

// Without a config.ini the call returns false, logs no error and leaves a value already set alone.
TEST_F(ReadConfigIniTest, AMissingFileChangesNothing)
{
    TStartupSettings s;
    s.gameFile = "kept.xml";
    EXPECT_FALSE(Read(s));
    EXPECT_EQ(s.gameFile, "kept.xml");
    EXPECT_FALSE(fLog.HasErrors());
}

TEST_F(ReadConfigIniTest, TheRendererKeyIsWarnedAboutAndKept)
{
    WriteConfig("Renderer=d3d\n");
    TStartupSettings s;
    s.renderer = 7;
    EXPECT_FALSE(Read(s));
    // "d3d" sets the renderer to 1 with a warning, while "software" leaves the 7 in place.
    EXPECT_EQ(s.renderer, 1);
    EXPECT_TRUE(fLog.Contains("Renderer Setting in config.ini is not used (only OpenGL is supported)", wxLOG_Warning));

    WriteConfig("Renderer=software\n");
    s.renderer = 7;
    EXPECT_FALSE(Read(s));
    EXPECT_EQ(s.renderer, 7);
}

TEST_F(ReadConfigIniTest, TheSavegameIsNeverReadFromTheFile)
{
    WriteConfig("Savegame=3\n");
    TStartupSettings s;
    // Savegame counts as an unused line: true comes back and saveGame stays -1.
    EXPECT_TRUE(Read(s));
    EXPECT_EQ(s.saveGame, -1);
}

} // namespace
