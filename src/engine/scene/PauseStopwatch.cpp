// PauseStopwatch: the process-wide pause stopwatch.
#include "engine/scene/PauseStopwatch.h"

#include "data/TPerfTimer.h"

TPerfTimer& GetPauseStopwatch()
{
    // Made on first use, so that it reads the clock that is installed by then.
    static TPerfTimer stopwatch;
    return stopwatch;
}
