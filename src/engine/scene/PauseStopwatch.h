// PauseStopwatch: the process-wide stopwatch restarted when the game pauses for a menu scene, so
// that timers resumed afterwards can leave the paused time out.
#pragma once

class TPerfTimer;

TPerfTimer& GetPauseStopwatch();
