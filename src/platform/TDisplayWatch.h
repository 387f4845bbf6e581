// TDisplayWatch: the connection to the X display of SDL's window. When it breaks (the X server
// went away), Xlib would end the process from inside the call that found it, with exit(), while
// the engine, its audio thread and SDL still run. Watched, the broken connection queues a quit
// request instead, so that the main loop ends and the player shuts down as it always does; once that
// shutdown has come to SDL's own, it ends the process at once.
#pragma once

class TDisplayWatch
{
public:
    // Starts watching the display of the window SDL has open; false when there is no window or
    // its display is not an X display (nothing to watch).
    static bool Start();
    // Whether the connection to the display broke since Start.
    static bool IsLost();
    // Called as the last step of shutdown begins (SDL's own, which closes the window and waits for
    // the X server to confirm it): from now on a broken connection ends the process at once with
    // the status. Nothing is left to shut down, and SDL would wait for the dead server for ever.
    static void EndOnLoss(int status);
};
