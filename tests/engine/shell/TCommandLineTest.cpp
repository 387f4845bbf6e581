// Tests of TCommandLine: the switch and option table, the savegame range and the usage text.
#include "engine/shell/TCommandLine.h"

#include "engine/shell/TStartupSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One command line. It holds the words after the program name, whether Parse succeeds, and the
// settings expected on success. The expected settings are not checked when ok is false.
struct CommandLineCase
{
    std::vector<const char*> words;
    bool ok;
    const char* gameFile;
    int saveGame;
    bool fullScreen;
    bool noSounds;
    bool noVideos;
    const char* language;
    const char* tempPath;
};

// The cases fix the savegame range. -1 means no savegame and is also accepted as an explicit
// value, 0 and 99 are accepted, and 100 and "three" fail. The "-g ogl" case is accepted, but no
// settings field is checked for it.
const CommandLineCase kCommandLines[] = {
    {{"g.xml"}, true, "g.xml", -1, true, false, false, "", ""},
    {{"-w", "g.xml"}, true, "g.xml", -1, false, false, false, "", ""},
    {{"--window", "--nosounds", "--novideos", "g.xml"}, true, "g.xml", -1, false, true, true, "", ""},
    {{"-ns", "-nv", "g.xml"}, true, "g.xml", -1, true, true, true, "", ""},
    {{"-s", "3", "g.xml"}, true, "g.xml", 3, true, false, false, "", ""},
    {{"-s", "0", "g.xml"}, true, "g.xml", 0, true, false, false, "", ""},
    {{"-s", "99", "g.xml"}, true, "g.xml", 99, true, false, false, "", ""},
    {{"--savegame=-1", "g.xml"}, true, "g.xml", -1, true, false, false, "", ""},
    {{"-l", "de", "-t", "/tmp/x/", "-g", "ogl", "g.xml"}, true, "g.xml", -1, true, false, false, "de", "/tmp/x/"},
    // The input file is mandatory.
    {{"-w"}, false, "", -1, true, false, false, "", ""},
    {{}, false, "", -1, true, false, false, "", ""},
    {{"-w", "-s", "100", "g.xml"}, false, "", -1, true, false, false, "", ""},
    {{"-s", "three", "g.xml"}, false, "", -1, true, false, false, "", ""},
    {{"-x", "g.xml"}, false, "", -1, true, false, false, "", ""},
    {{"a.xml", "b.xml"}, false, "", -1, true, false, false, "", ""},
};

// Parse expects argv[0] to be the program name, so one is put first. The const_cast is there only
// because the signature takes char**. Parse's stderr output is captured into usage.
bool Parse(const std::vector<const char*>& words, TStartupSettings& settings, std::string& usage)
{
    std::vector<char*> argv{const_cast<char*>("brelloquin-player")};
    for (const char* word : words)
        argv.push_back(const_cast<char*>(word));
    ::testing::internal::CaptureStderr();
    const bool ok = TCommandLine::Parse(static_cast<int>(argv.size()), argv.data(), settings);
    usage = ::testing::internal::GetCapturedStderr();
    return ok;
}

TEST(TCommandLine, ParsesTheCases)
{
    for (const CommandLineCase& c : kCommandLines)
    {
        std::string trace;
        for (const char* word : c.words)
            trace += std::string(word) + " ";
        SCOPED_TRACE(trace);
        TStartupSettings s;
        std::string usage;
        // An ASSERT here ends the whole test at the first case whose result differs, and the
        // SCOPED_TRACE names that command line.
        ASSERT_EQ(Parse(c.words, s, usage), c.ok);
        if (!c.ok)
        {
            // On every failure, including an unknown switch or a bad savegame, the printed usage
            // must mention the input file.
            EXPECT_NE(usage.find("input file"), std::string::npos);
            continue;
        }
        EXPECT_EQ(s.gameFile, c.gameFile);
        EXPECT_EQ(s.saveGame, c.saveGame);
        EXPECT_EQ(s.fullScreen, c.fullScreen);
        EXPECT_EQ(s.noSounds, c.noSounds);
        EXPECT_EQ(s.noVideos, c.noVideos);
        EXPECT_EQ(s.language, c.language);
        EXPECT_EQ(s.tempPath, c.tempPath);
    }
}

TEST(TCommandLine, TheUsageNamesEveryOption)
{
    TStartupSettings s;
    std::string usage;
    ASSERT_FALSE(Parse({"-w"}, s, usage));
    // The usage is taken from a failing parse, because "-w" without a file is rejected. Each long
    // option name must appear in it.
    for (const char* name : {"window", "nosounds", "novideos", "savegame", "graphics", "language", "temppath"})
        EXPECT_NE(usage.find(name), std::string::npos) << name << " in:\n" << usage;
}

} // namespace
