// PauseStopwatch: the one stopwatch of the game's menu pause.
#include "engine/scene/PauseStopwatch.h"

TPerfTimer& PauseStopwatch()
{
    static TPerfTimer stopwatch;
    return stopwatch;
}
