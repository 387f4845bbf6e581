// brq-test-shell-game: writes a game document for the player's start-up tests through the
// database API: brq-test-shell-game OUT.xml WIDTH HEIGHT [LOADING_WIDTH LOADING_HEIGHT RRGGBB]
// gives the game that resolution and, with the last three, a loading picture "loading.png" of one
// colour beside it.
#include "ShellFixtures.h"

#include <wx/init.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    wxInitializer initializer;
    if (argc != 4 && argc != 7)
    {
        std::fprintf(stderr, "usage: %s OUT.xml WIDTH HEIGHT [LOADING_WIDTH LOADING_HEIGHT RRGGBB]\n", argv[0]);
        return 2;
    }
    const wxFileName out{wxString(argv[1])};
    ShellGameRecipe recipe;
    recipe.resolution = wxPoint(std::atoi(argv[2]), std::atoi(argv[3]));
    if (argc == 7)
    {
        const int width = std::atoi(argv[4]), height = std::atoi(argv[5]);
        const uint32_t colour = static_cast<uint32_t>(std::strtoul(argv[6], nullptr, 16));
        wxFileName picture(out);
        picture.SetFullName("loading.png");
        if (!WriteSolidPng(picture.GetFullPath(), width, height, colour))
            return 1;
        recipe.background = picture.GetFullPath();
        recipe.backgroundCutting = wxRect(0, 0, width, height);
    }
    return WriteShellGame(out.GetFullPath(), recipe) ? 0 : 1;
}
