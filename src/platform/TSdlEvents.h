// TSdlEvents: the SDL event queue as seen while a movie plays: every pending event is taken,
// only Escape released and quit requests count, and a quit request can be put back afterwards.
#pragma once

class TSdlEvents
{
public:
    // Takes every pending event; escape tells whether Escape was released, quit whether the
    // application was asked to quit.
    static void TakeMovieKeys(bool& escape, bool& quit);
    // Queues a quit request for the application's own loop.
    static void PostQuit();
};
