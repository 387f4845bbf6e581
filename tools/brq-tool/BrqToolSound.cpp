// brq-tool-sound: brq-tool's sound command in a program of its own, the one that loads the audio
// libraries; brq-tool runs it in its place for "brq-tool sound".
#include "ToolCommands.h"

int main(int argc, char** argv)
{
    return RunToolCommand(argc, argv, {{"sound", SoundCommand, kSoundUsage}});
}
