// TCommandLine: the player's command line: the game file as the one parameter, the switches for
// a window, no sounds and no videos, and the options savegame, graphics, language and temppath.
#pragma once

class TStartupSettings;

class TCommandLine
{
public:
    // The highest savegame number a command line may ask for.
    static constexpr int kMaxSaveGame = 99;

    // Fills the settings from the words after the program's (argv[0]). False when the command
    // line is not valid; the usage has then been written to standard error.
    static bool Parse(int argc, char** argv, TStartupSettings& settings);
};
