// PauseStopwatch: the process-wide stopwatch restarted when the game pauses for a menu scene, so
// that what was waiting (actions, animations, characters) can leave the paused time out.
#pragma once

#include "data/files/TPerfTimer.h"

TPerfTimer& PauseStopwatch();
