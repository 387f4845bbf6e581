// TMovieScreen: what a movie needs of the main thread while it plays: the renderer's video
// surface and its presentation, and the keys the user pressed.
#pragma once

#include <wx/gdicmn.h>

class TMovieScreen
{
public:
    // The user's input since the last poll.
    struct TInput
    {
        // Escape was released.
        bool escape = false;
        // The application was asked to quit.
        bool quit = false;
    };

    virtual ~TMovieScreen() = default;

    // A surface for frames of size (in: the frame size; out: the side of the square surface).
    // bits receives its pixels, blue-green-red rows bottom-up, size.x * 3 bytes a row, valid
    // until DestroyVideoSurface. fit scales the frame to the screen keeping its proportions.
    virtual bool CreateVideoSurface(unsigned char*& bits, wxPoint& size, bool fit) = 0;
    // Uploads the surface and presents it over the whole screen.
    virtual void DrawVideoFrame() = 0;
    virtual void DestroyVideoSurface() = 0;
    // Presents an empty screen.
    virtual void ClearAndPresent() = 0;
    // Takes every pending input event.
    virtual TInput PollInput() = 0;
    // Puts a quit request taken by PollInput back, for the application to see after the movie.
    virtual void RepostQuit() = 0;
};
