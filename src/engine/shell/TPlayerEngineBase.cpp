// TPlayerEngineBase: construction and destruction of the engine's services, the load-progress
// message, movies and the quake.
#include "engine/shell/TPlayerEngineBase.h"

#include "data/model/TMessage.h"
#include "engine/shell/GameFiles.h"
#include "engine/shell/TCursorManager.h"
#include "engine/shell/TLoadingScreen.h"
#include "platform/TRandom.h"
#include "render/sound/TMixerSoundSystem.h"
#include "render/movie/TMovie.h"
#include "render/gl/TRenderer.h"
#include "render/movie/TRendererMovieScreen.h"
#include "render/gl/TRuntimeFontList.h"

#include <cstdint>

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
    fCursorManager = new TCursorManager();
    fLoadingScreen = new TLoadingScreen();
    fSoundSystem = new TMixerSoundSystem();
    fFontList = new TRuntimeFontList();
}

TPlayerEngineBase::~TPlayerEngineBase()
{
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
    reply.code = kMessageNone;
    if (request.code != kMessageLoadProgress || !fLoadingScreen)
        return;
    TRenderer* renderer = TRenderer::GetRenderer();
    fLoadingScreen->SetProgress(request.ints[0], request.ints[1]);
    if (!renderer)
        return;
    renderer->Clear();
    fLoadingScreen->Draw();
    renderer->Present();
}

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

void TPlayerEngineBase::SetupLoadingScreen()
{
    if (!fLoadingScreen)
        return;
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
    TAudioDevice* device = fSoundSystem ? fSoundSystem->GetDevice() : nullptr;
    TMovie movie(screen, device ? &device->GetMixer() : nullptr);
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
    if (fSoundSystem && kind == eVideoResumeSounds)
        fSoundSystem->ResumeAll();
    return played;
}

void TPlayerEngineBase::DispatchMouse(int, const wxPoint& point)
{
    fMousePosition = point;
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
    fQuakeSpeed = speed > 0 ? speed : 1;
    if (force > 0)
    {
        // In 64 bits: twice a game's force may not fit an int.
        const int64_t range = int64_t{2} * force;
        const int x = static_cast<int>(TRandom::Next() % range - force);
        const int y = static_cast<int>(TRandom::Next() % range - force);
        fQuakeOffset = wxPoint(x, y);
    }
    else
        fQuakeOffset = wxPoint(0, 0);
    fQuakeTimer.Restart();
}
