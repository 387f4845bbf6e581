// TPlayerEngineBase: construction and destruction of the engine's services, the load-progress
// message, movies and the quake.
#include "engine/shell/TPlayerEngineBase.h"

#include "data/model/TMessage.h"
#include "engine/shell/GameFiles.h"
#include "engine/shell/TCursorManager.h"
#include "engine/shell/TLoadingScreen.h"
#include "platform/TRandom.h"
#include "platform/TSdlAudioOutput.h"
#include "render/sound/TMixerSoundSystem.h"
#include "render/movie/TMovie.h"
#include "render/gl/TRenderer.h"
#include "render/movie/TRendererMovieScreen.h"
#include "render/gl/TRuntimeFontList.h"

#include <cstdint>
#include <iterator>

namespace {

// The engine operation of each mouse event kind of the main loop, with its button or click kind.
struct TMouseRoute
{
    // The operation selects which input handler DispatchMouse calls, and eNone calls none of them.
    enum EOperation
    {
        eNone,
        eMove,
        eButtonDown,
        eClick,
        eHold,
    };
    EOperation operation;
    // For eButtonDown this is the button (0 left, 1 right); for eClick it is the click kind passed
    // to OnClick (0 left, 1 right, 3 double, 4 release after a hold); eMove and eHold ignore it.
    int argument;
};

// The table is indexed by the main loop's event kind, so the entries must stay in kind order; for
// example, kind 5 becomes OnClick(point, 4).
constexpr TMouseRoute kMouseRoutes[] = {
    {TMouseRoute::eNone, 0},       // 0: no event
    {TMouseRoute::eMove, 0},       // 1: the pointer (every pass)
    {TMouseRoute::eClick, 3},      // 2: left double click
    {TMouseRoute::eButtonDown, 0}, // 3: left press
    {TMouseRoute::eClick, 0},      // 4: left release
    {TMouseRoute::eClick, 4},      // 5: left release after a hold
    {TMouseRoute::eHold, 0},       // 6: left button held for the hold time
    {TMouseRoute::eNone, 0},       // 7: not produced
    {TMouseRoute::eButtonDown, 1}, // 8: right press
    {TMouseRoute::eClick, 1},      // 9: right release
};

} // namespace

// The pointer counts as being at a window edge until the first move says otherwise.
TPlayerEngineBase::TPlayerEngineBase()
    : fWindowSize(0, 0)
    , fQuit(false)
    , fDropMouseEvent(false)
    , fMousePosition(0, 0)
    , fMouseAtEdge(true)
    , fQuakeOn(false)
    , fQuakeOffset(0, 0)
    , fVideosEnabled(true)
{
    // The cursor manager, loading screen, sound system and font list are created here, before any
    // game exists, so that loading can already report progress and play sounds.
    fCursorManager = new TCursorManager();
    fLoadingScreen = new TLoadingScreen();
    fSoundSystem = new TMixerSoundSystem(std::make_unique<TSdlAudioOutput>());
    fFontList = new TRuntimeFontList();
}

TPlayerEngineBase::~TPlayerEngineBase()
{
    // The cursor manager is deleted first, through the same method the engine may already have
    // called; deleting a null pointer again does nothing.
    DeleteCursorManager();
    delete fLoadingScreen;
    fLoadingScreen = nullptr;
    delete fFontList;
    fFontList = nullptr;
    delete fSoundSystem;
    fSoundSystem = nullptr;
}

void TPlayerEngineBase::DeleteCursorManager()
{
    delete fCursorManager;
    fCursorManager = nullptr;
}

void TPlayerEngineBase::HandleMessage(const TMessage& request, TMessage& reply)
{
    // The reply code is cleared before any branch, so every return below leaves it at none.
    reply.code = kMessageNone;
    if (request.code == kMessageDrawInterfaces)
    {
        DrawInterfaces();
        return;
    }
    // Once the loading screen has been deleted, progress messages are ignored.
    if (request.code != kMessageLoadProgress || !fLoadingScreen)
        return;
    TRenderer* renderer = TRenderer::GetRenderer();
    // The progress is recorded even without a renderer, so a later draw shows the latest values.
    fLoadingScreen->SetProgress(request.ints[0], request.ints[1]);
    if (!renderer)
        return;
    renderer->Clear();
    fLoadingScreen->Draw();
    renderer->Present();
}

// The flag is a one-shot: reading it through this method also clears it, so at most one event is
// dropped for each request.
bool TPlayerEngineBase::TakeDropMouseEvent()
{
    const bool drop = fDropMouseEvent;
    fDropMouseEvent = false;
    return drop;
}

TSoundSystem* TPlayerEngineBase::GetSoundSystem() const
{
    return fSoundSystem;
}

void TPlayerEngineBase::SetAudioOutput(std::unique_ptr<TAudioOutput> output)
{
    // The whole sound system is replaced, not just its output, so every sound from now on plays
    // through the new output.
    delete fSoundSystem;
    fSoundSystem = new TMixerSoundSystem(std::move(output));
}

void TPlayerEngineBase::SetupLoadingScreen()
{
    if (!fLoadingScreen)
        return;
    // The current window size is copied on each call, so the loading screen always matches the
    // game's resolution.
    fLoadingSettings.screenWidth = fWindowSize.x;
    fLoadingSettings.screenHeight = fWindowSize.y;
    fLoadingScreen->Setup(fLoadingSettings, fSoundSystem);
}

bool TPlayerEngineBase::PlayVideo(const wxFileName& path, bool fullScreen, int kind)
{
    TRenderer* renderer = TRenderer::GetRenderer();
    if (!fVideosEnabled || !renderer || !GameFileExists(path))
        return false;
    TRendererMovieScreen screen(*renderer);
    // Without a sound device, the movie plays without the mixer.
    TAudioDevice* device = fSoundSystem ? fSoundSystem->GetDevice() : nullptr;
    TMovie movie(screen, device ? &device->GetMixer() : nullptr);
    // The window is cleared and a black frame is presented before the sounds change, so nothing of
    // the previous scene shows behind the movie.
    movie.ClearWindow();
    renderer->Clear();
    renderer->Present();
    if (fSoundSystem)
    {
        if (kind == eVideoStopSounds)
            fSoundSystem->StopAll();
        else
            fSoundSystem->PauseAll();
    }
    const bool played = movie.Play(path.GetFullPath(), true, fullScreen);
    // Only kind 1 resumes the sounds, so after kind 0 the sounds stay paused, and after kind 2
    // they stay stopped.
    if (fSoundSystem && kind == eVideoResumeSounds)
        fSoundSystem->ResumeAll();
    return played;
}

void TPlayerEngineBase::DispatchMouse(int kind, const wxPoint& point)
{
    // The position is stored even for a kind outside the table, which is then ignored.
    fMousePosition = point;
    if (kind < 0 || kind >= static_cast<int>(std::size(kMouseRoutes)))
        return;
    const TMouseRoute& route = kMouseRoutes[kind];
    switch (route.operation)
    {
    case TMouseRoute::eMove:
        OnMouseMove(point);
        break;
    case TMouseRoute::eButtonDown:
        OnButtonDown(point, route.argument);
        break;
    case TMouseRoute::eClick:
        OnClick(point, route.argument);
        break;
    case TMouseRoute::eHold:
        OnHold(point);
        break;
    case TMouseRoute::eNone:
        break;
    }
}

void TPlayerEngineBase::GetWindowSize(int& width, int& height) const
{
    width = fWindowSize.x;
    height = fWindowSize.y;
}

void TPlayerEngineBase::GetMousePosition(int& x, int& y) const
{
    x = fMousePosition.x;
    y = fMousePosition.y;
}

void TPlayerEngineBase::StartQuake(int force, int speed)
{
    fQuakeOn = true;
    fQuakeForce = force;
    // A speed of 0 or less is stored as 1.
    fQuakeSpeed = speed > 0 ? speed : 1;
    if (force > 0)
    {
        // In 64 bits: twice a game's force may not fit an int.
        const int64_t range = int64_t{2} * force;
        // For a non-negative draw, the offset falls between -force and force-1; for example, force
        // 5 gives a range of 10 and offsets from -5 to 4.
        const int x = static_cast<int>(TRandom::Next() % range - force);
        const int y = static_cast<int>(TRandom::Next() % range - force);
        fQuakeOffset = wxPoint(x, y);
    }
    else
        fQuakeOffset = wxPoint(0, 0);
    // The timer restarts on every call, including when the force is zero.
    fQuakeTimer.Restart();
}
