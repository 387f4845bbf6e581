// TPlayerEngineBase: the base of the engine, reached through the engine global. Owns the services
// that exist before a game is loaded (sound system, font list, loading screen), the window and
// mouse state with the hold time the main loop reads, the command state, the quit and quake state,
// and answers the messages of the data loader and the transition player. Its second base is the
// view that the frame draw draws through.
#pragma once

#include "data/model/TMessageReceiver.h"
#include "data/files/TPerfTimer.h"
#include "engine/scene/TCommandState.h"
#include "engine/shell/TLoadingSettings.h"
#include "render/picture/TScrollView.h"

#include <wx/filename.h>
#include <wx/gdicmn.h>

#include <cstdint>
#include <memory>
#include <vector>

class TAudioOutput;
class TBrelloquinGame;
class TCursorManager;
class TLoadingScreen;
class TMixerSoundSystem;
class TRuntimeInterface;
class TRuntimeFontList;
class TSoundSystem;

class TPlayerEngineBase : public TMessageReceiver, public TScrollView
{
public:
    // Video kinds of PlayVideo: what happens to the sounds around the movie.
    enum
    {
        eVideoPauseSounds = 0,
        eVideoResumeSounds = 1,
        eVideoStopSounds = 2,
    };

    // 256 redraws the loading screen with the progress; 8193 (a frame of a scene transition)
    // draws the interfaces; every other code is ignored. The reply's code is always 0.
    void HandleMessage(const TMessage& request, TMessage& reply) override;
    ~TPlayerEngineBase() override;

    // Draws the debug console (over the frame, under the cursor).
    virtual void DrawConsole() = 0;
    // Draw the texts and the dialog choices; each true when it drew what hides the action text
    // (an active current text, a dialog).
    virtual bool DrawTexts() = 0;
    virtual bool DrawDialog() = 0;
    // The input operations the main loop calls. Buttons: 0 left, 1 right. Click kinds: 0 left,
    // 1 right, 3 double, 4 release after a hold.
    virtual void OnButtonDown(const wxPoint& point, int button) = 0;
    virtual void OnMouseMove(const wxPoint& point) = 0;
    virtual void OnClick(const wxPoint& point, int kind) = 0;
    virtual void OnHold(const wxPoint& point) = 0;
    // A key press: its 16-bit character (0 for none), key symbol and modifier mask.
    virtual void OnKey(uint16_t character, int keyCode, int modifiers) = 0;
    // The per-frame update; the main loop then draws the frame through the base view.
    virtual void Update() = 0;

    // A key release reaches OnKey with 10000 added to a character and a key code that are not 0;
    // a character whose release value passes 16 bits arrives as that value in the key code alone.
    void OnKeyUp(uint16_t character, int keyCode, int modifiers);
    // The frame draw: the current view shaken by a quake, the console, the cursor and the action text.
    void Draw() override;
    // Moves the current view while the pointer rests at a window edge; by time, not by frame.
    void UpdateEdgeScrolling();

    TPlayerEngineBase(const TPlayerEngineBase&) = delete;
    TPlayerEngineBase& operator=(const TPlayerEngineBase&) = delete;

    // The main loop ends after the current frame.
    void Quit() { fQuit = true; }
    bool IsQuitRequested() const { return fQuit; }
    // The mouse button event of the next loop pass is dropped (after a scene change with a transition).
    void DropNextMouseEvent() { fDropMouseEvent = true; }
    // Returns the flag and clears it.
    bool TakeDropMouseEvent();

    TBrelloquinGame* GetGameDatabase() const { return fGame; }
    TScrollView* GetView() const { return fCurrentView; }
    TSoundSystem* GetSoundSystem() const;
    // Before a game is loaded: the sound system plays through the output from now on (one that
    // the tests pull, so that a sound plays exactly as long as they let it).
    void SetAudioOutput(std::unique_ptr<TAudioOutput> output);
    TRuntimeFontList* GetFontList() const { return fFontList; }
    // The game's cursor; drawn after everything else of a frame.
    TCursorManager* GetCursorManager() const { return fCursorManager; }
    // Null once the game is initialised.
    TLoadingScreen* GetLoadingScreen() const { return fLoadingScreen; }

    void SetLoadingSettings(const TLoadingSettings& settings) { fLoadingSettings = settings; }
    const TLoadingSettings& GetLoadingSettings() const { return fLoadingSettings; }
    // Stores the window size in the loading settings and sets the loading screen up with them.
    void SetupLoadingScreen();

    void SetVideosEnabled(bool enabled) { fVideosEnabled = enabled; }
    // Plays a movie (plain file or container entry) on black; kind 2 stops every sound first, any
    // other kind pauses them, and kind 1 resumes them afterwards. False without playing when
    // videos are off or the file does not exist, else the movie player's result.
    bool PlayVideo(const wxFileName& path, bool fullScreen, int kind);

    // Stores the point (game pixels) as the mouse position for the mouse event of the kind.
    void DispatchMouse(int kind, const wxPoint& point);
    // The game's resolution (not a resized window).
    void GetWindowSize(int& width, int& height) const;
    void GetMousePosition(int& x, int& y) const;
    bool IsMouseAtEdge() const { return fMouseAtEdge; }
    // Milliseconds the left button is held before the main loop reports a hold (the game object's
    // GameHoldTime, derived by the engine); 0 or less never holds.
    int GetHoldTime() const { return fHoldTime; }

    // Shakes the view by up to force pixels each way; speed (at least 1) is stored for the frame
    // draw. A force of 0 or less shakes nothing.
    void StartQuake(int force, int speed);
    void StopQuake() { fQuakeOn = false; }
    bool IsQuakeOn() const { return fQuakeOn; }
    int GetQuakeForce() const { return fQuakeForce; }
    int GetQuakeSpeed() const { return fQuakeSpeed; }
    wxPoint GetQuakeOffset() const { return fQuakeOffset; }

    // Draws the active interfaces, the first on top; nothing while the game hides them (in menus).
    void DrawInterfaces();

protected:
    TPlayerEngineBase();
    // The cursor's entries give their animations back: the engine calls this while the animation
    // list still holds them.
    void DeleteCursorManager();

    TBrelloquinGame* fGame = nullptr;
    // What the player does with the mouse: the event, the object under the pointer, the saved one.
    TCommandState fCommandState;
    wxPoint fWindowSize;
    TScrollView* fCurrentView = nullptr;
    TCursorManager* fCursorManager = nullptr;
    TLoadingScreen* fLoadingScreen = nullptr;
    TMixerSoundSystem* fSoundSystem = nullptr;
    TRuntimeFontList* fFontList = nullptr;
    TLoadingSettings fLoadingSettings;
    // Pixels per millisecond; set when the game is initialised.
    float fScrollSpeed = 0.0f;
    bool fQuit;
    bool fDropMouseEvent;
    wxPoint fMousePosition;
    bool fMouseAtEdge;
    int fHoldTime = 0;
    bool fQuakeOn;
    int fQuakeForce = 0;
    int fQuakeSpeed = 1;
    wxPoint fQuakeOffset;
    TPerfTimer fQuakeTimer;
    bool fVideosEnabled;
    // Time since the previous edge-scrolling step (the frame time).
    TPerfTimer fEdgeScrollTimer;

    // Every runtime interface of the game, in GameInterfaces order (owned; the engine deletes them).
    std::vector<TRuntimeInterface*> fInterfaces;
    // The current character's interfaces, in its order (not owned).
    std::vector<TRuntimeInterface*> fActiveInterfaces;
};
