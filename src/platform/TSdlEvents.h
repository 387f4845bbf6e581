// TSdlEvents: the SDL event queue: as the main loop sees it, one plain record per event; and as
// seen while a movie plays: every pending event is taken, only Escape released and quit requests
// count, and a quit request can be put back afterwards. SDL turns SIGINT and SIGTERM into quit
// requests; a hang-up (SIGHUP, the terminal that started the player closed) becomes one here.
#pragma once

class TSdlEvents
{
public:
    // One window event in the main loop's terms.
    struct TEvent
    {
        enum TType
        {
            eOther,
            eActivation,
            eKeyDown,
            eKeyUp,
            eMotion,
            eButtonDown,
            eButtonUp,
            eResize,
            eQuit,
        };
        enum TButton
        {
            eNoButton,
            eLeftButton,
            eRightButton,
        };

        TType type = eOther;
        // Activation: which states changed and whether they were gained.
        bool gain = false;
        bool applicationActive = false;
        bool inputFocus = false;
        bool mouseFocus = false;
        // Keys: the Unicode character, the key symbol and the modifier mask.
        int character = 0;
        int keyCode = 0;
        int modifiers = 0;
        // Motion and buttons: the position in window pixels; buttons other than left and right
        // (the wheel among them) are eNoButton.
        int x = 0;
        int y = 0;
        TButton button = eNoButton;
        // Resize: the new window size.
        int width = 0;
        int height = 0;
    };

    // Takes the next pending event; false when there is none.
    static bool Poll(TEvent& event);
    // Blocks until an event is pending, without taking it.
    static void Wait();

    // Takes every pending event; escape tells whether Escape was released, quit whether the
    // application was asked to quit.
    static void TakeMovieKeys(bool& escape, bool& quit);
    // Queues a quit request for the application's own loop.
    static void PostQuit();

    // From now on a hang-up is a quit request that the calls above take like SDL's own, instead
    // of ending the process. A hang-up that was ignored when the player started (nohup), or that
    // has a handler already, is left as it is: false then.
    static bool QuitOnHangUp();
};
