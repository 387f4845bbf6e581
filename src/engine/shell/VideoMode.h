// VideoMode: the SDL window with its OpenGL context: opening it at the game's resolution,
// setting it again at another window size (the doubled window), and centring it on the desktop.
#pragma once

#include <wx/gdicmn.h>

struct SDL_Surface;

// The longest side of a window SDL opens.
constexpr int kMaxWindowSide = 16384;
// Whether a window can have that size: each side 1 to kMaxWindowSide pixels (SDL takes 0 for the
// desktop's size and refuses larger windows).
bool IsWindowSize(int width, int height);
// The SDL flags of every video mode: a hardware OpenGL surface, full screen when asked.
void SetVideoModeFlags(bool fullScreen);
// Opens the OpenGL window of that size and initialises the renderer; the size is the drawing size.
bool SetVideoMode(int width, int height);
// Sets the mode again at that window size, keeping the drawing size: the picture is scaled to it.
bool ResizeVideoMode(int width, int height);
void CenterWindow(int width, int height);
// The window's size in pixels as last set; (0, 0) before.
wxPoint GetVideoWindowSize();
// The drawing size given to SetVideoMode; (0, 0) before.
wxPoint GetVideoDrawingSize();
// The surface of the last mode set, or null.
SDL_Surface* GetScreenSurface();
