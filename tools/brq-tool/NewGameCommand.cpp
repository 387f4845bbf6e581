// brq-tool new-game: writes the document of a new, empty game.
#include "ToolCommands.h"

#include "data/game/TBrelloquinGame.h"

#include <wx/filename.h>
#include <wx/log.h>

int NewGameCommand(const TToolArguments& arguments)
{
    if (arguments.size() != 1 || arguments[0].StartsWith("--"))
    {
        wxLogError("new-game needs the output file and nothing else");
        return kToolUsage;
    }
    TBrelloquinGame game;
    return game.SaveFile(wxFileName(arguments[0]), nullptr) ? kToolDone : kToolFailed;
}
