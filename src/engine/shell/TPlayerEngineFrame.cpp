// TPlayerEngine: the frame. The update advances everything that moves with time in a fixed order;
// the draw paints the current view (shaken by a quake), the console, the cursor and the action text.
#include "engine/shell/TPlayerEngine.h"

#include "data/files/GameXMLNames.h"
#include "data/game/TBrelloquinGame.h"
#include "engine/scene/ClampToInt.h"
#include "engine/scene/TActionService.h"
#include "engine/scene/TAnimationService.h"
#include "engine/scene/TRuntimeCharacterBase.h"
#include "engine/scene/TSceneRuntime.h"
#include "engine/shell/TConsoleService.h"
#include "engine/shell/TCursorManager.h"
#include "render/gl/TRenderer.h"
#include "render/gl/TRuntimeFont.h"
#include "render/gl/TRuntimeFontList.h"
#include "render/sound/TSoundSystem.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// GameDrawActionText.
enum
{
    // Mode 0 is also taken when the game object is empty, so a game without one never shows action
    // text.
    eDrawNoActionText = 0,
    eDrawActionTextAtCurrentPos = 1,
    eDrawActionTextAtRect = 2,
};

// The walking sounds are placed this often, not every frame.
constexpr int kWalkingSoundIntervalMs = 500;
// The pointer is at an edge this close to it.
constexpr int kEdgeMargin = 5;
// After a longer gap (a video, a slow load) edge scrolling moves one pixel only.
constexpr int kEdgeScrollLongGapMs = 500;

} // namespace

// The order matters. Characters animate and walk before the cursor state and the texts are read.
// Actions run after that. The requested savegame load comes after the actions, and the draw list
// is rebuilt after the load and the edge scroll, so it holds the scene and scroll position they
// leave.
void TPlayerEngine::Update()
{
    UpdateScrolling();
    UpdateWalkingSounds();
    UpdateIdleAnimations();
    if (TAnimationService* animations = TAnimationService::Get())
        animations->UpdateAnimations();
    UpdateCharacters();
    // While a dialog is shown the cursor looks active over a choice.
    if (fCursorManager)
    {
        // Outside a dialog the command state decides whether the cursor is active, by whether the
        // pointer is over an active object.
        const bool active = fDialog.IsShown() ? fDialog.HasHighlight() : fCommandState.IsOverActiveObject();
        if (active)
            fCursorManager->Activate();
        else
            fCursorManager->Deactivate();
    }
    UpdateTexts();
    if (TActionService* actions = TActionService::Get())
    {
        actions->RunAllActions();
        // Purging right after running removes actions that stopped during this run in the same
        // frame.
        actions->PurgeStoppedActions();
    }
    RunRequestedSaveGameLoad();
    UpdateEdgeScrolling();
    fScene->UpdateDrawList();
    fScene->UpdateSnoopFade();
    if (TSoundSystem* sound = GetSoundSystem())
        sound->FadeStep(false);
}

void TPlayerEngine::RunRequestedSaveGameLoad()
{
    if (!fRequestedLoad)
        return;
    // The request is cleared before loading, so a load requested while this one runs is kept for
    // the next frame rather than lost.
    const int slot = *fRequestedLoad;
    fRequestedLoad.reset();
    LoadSaveGame(slot);
}

void TPlayerEngine::UpdateWalkingSounds()
{
    // The timer keeps running until the interval has passed: at 300 ms nothing happens; at 520 ms
    // the sounds are placed and the timer restarts.
    if (fWalkingSoundTimer.GetElapsed() < kWalkingSoundIntervalMs)
        return;
    if (TSoundSystem* sound = GetSoundSystem())
    {
        // A copy: placing a sound must not meet a list that changes under it.
        const std::vector<TRuntimeCharacterBase*> characters = fScene->GetSceneCharacters();
        const int64_t left = fScene->GetScrollPosition().x;
        const int64_t width = fScene->GetViewSize().x;
        for (TRuntimeCharacterBase* character : characters)
        {
            if (!character->IsWalkingSoundPlaying())
                continue;
            // The pan comes from the character's x relative to the view's left edge. For example,
            // a character at x=900 with scroll 600 is 300 pixels into a view of the given width.
            const int pan = TRuntimeCharacterBase::WalkingSoundPan(character->GetPosition().x - left, width);
            wxFileName path;
            character->GetWalkingSoundPath(path);
            sound->SetVolumeAndPan(path.GetFullPath(), character->WalkingSoundVolume(), pan);
        }
    }
    // The timer restarts even without a sound system, so the next attempt waits a full interval.
    fWalkingSoundTimer.Restart();
}

void TPlayerEngine::UpdateIdleAnimations()
{
    // This also works on a copy, so an idle animation that changes the scene's list does not break
    // the loop.
    const std::vector<TRuntimeCharacterBase*> characters = fScene->GetSceneCharacters();
    for (TRuntimeCharacterBase* character : characters)
        character->UpdateRandomAnimation();
}

void TPlayerEngine::UpdateCharacters()
{
    // While a menu is active, characters neither walk nor follow.
    if (fScene->IsMenuActive())
        return;
    for (TRuntimeCharacterBase* character : GetCharacters())
    {
        character->UpdateWalking();
        character->UpdateFollowing();
    }
}

void TPlayerEngine::FinishAllWalks()
{
    for (TRuntimeCharacterBase* character : GetCharacters())
        character->FinishWalk();
}

void TPlayerEngine::DrawConsole()
{
    if (TConsoleService* console = TConsoleService::Get())
        console->Draw();
}

void TPlayerEngineBase::UpdateEdgeScrolling()
{
    if (fQuit)
        return;
    // The flag is cleared on every frame, so it stays false when there is no view or edge
    // scrolling is off.
    fMouseAtEdge = false;
    if (fCurrentView && fCurrentView->GetScrollOnEdges())
    {
        const double sceneWidth = fCurrentView->GetSceneWidth();
        const double sceneHeight = fCurrentView->GetSceneHeight();
        const TScrollView::TScrollPositionF scroll = fCurrentView->GetScrollPositionF();
        const int x = fMousePosition.x;
        const int y = fMousePosition.y;
        const int width = fWindowSize.x;
        const int height = fWindowSize.y;
        // With a window 800 wide, the pointer is at the left edge for x ≤ 5 and at the right edge
        // for x ≥ 795.
        const bool atLeft = x <= kEdgeMargin;
        const bool atRight = x >= width - kEdgeMargin;
        const bool atTop = y <= kEdgeMargin;
        const bool atBottom = y >= height - kEdgeMargin;
        fMouseAtEdge = atLeft || atRight || atTop || atBottom;

        // A clock that went back counts as no time.
        const int elapsed = std::max(0, fEdgeScrollTimer.GetElapsed());
        // The step is elapsed milliseconds times the scroll speed: 16 ms at speed 0.5 moves 8
        // pixels, while a 600 ms gap moves just 1.
        const double step = elapsed > kEdgeScrollLongGapMs ? 1.0 : static_cast<double>(elapsed) * fScrollSpeed;
        // The view scrolls right only while its right edge is short of the scene's width, and left
        // only while it is past 0; the vertical checks work the same way.
        if (atRight && sceneWidth > scroll.x + width)
            fCurrentView->SetScrollX(static_cast<float>(scroll.x + step));
        if (atLeft && scroll.x > 0)
            fCurrentView->SetScrollX(static_cast<float>(scroll.x - step));
        if (atBottom && sceneHeight > scroll.y + height)
            fCurrentView->SetScrollY(static_cast<float>(scroll.y + step));
        if (atTop && scroll.y > 0)
            fCurrentView->SetScrollY(static_cast<float>(scroll.y - step));
    }
    // The timer restarts on every frame, even with no view, so the next frame's elapsed time
    // counts from now.
    fEdgeScrollTimer.Restart();
}

void TPlayerEngineBase::Draw()
{
    TRenderer* renderer = TRenderer::GetRenderer();
    TScrollView* view = fCurrentView;
    const bool quake = fQuakeOn && view;
    wxPoint saved(0, 0);
    if (quake)
    {
        // The real scroll position is kept so it can be put back after presenting; the quake
        // offset therefore never reaches the update or the saved game.
        saved = view->GetScrollPosition();
        // The same offset is reused until the quake's interval has passed.
        if (fQuakeTimer.GetElapsed() > fQuakeSpeed)
            StartQuake(fQuakeForce, fQuakeSpeed);
        // The offset is subtracted in 64 bits and clamped back to int, so a large offset cannot
        // overflow.
        view->SetScrollPosition(wxPoint(ClampToInt(int64_t{saved.x} - fQuakeOffset.x),
                                        ClampToInt(int64_t{saved.y} - fQuakeOffset.y)));
    }
    if (renderer)
        renderer->Clear();
    if (view)
        view->Draw();
    DrawInterfaces();

    bool actionTextDrawn = false;
    // An active current text leaves out the dialog and the action text, a dialog the action text.
    if (view && view->IsVisible() && !DrawTexts())
    {
        MakeCurrent();
        TBrelloquinObject gameObject;
        if (fGame)
            fGame->GetGameObject(gameObject);
        // An empty game object gives no action text.
        const int mode = gameObject.IsEmpty() ? eDrawNoActionText : gameObject.GetInt(XN_GameDrawActionText);
        const bool dialogDrawn = DrawDialog();
        const bool cursorVisible = fCursorManager && fCursorManager->IsVisible();
        // On this path the console and the cursor are drawn before the action text, so the text
        // lies on top of them; otherwise they are drawn below instead.
        if (!dialogDrawn && mode != eDrawNoActionText && cursorVisible)
        {
            fFontList->SelectFont(gameObject.GetLink(XN_GameActionTextFont));
            DrawConsole();
            fCursorManager->Draw();

            wxString text;
            fCommandState.GetActionText(text);
            wxPoint size(0, 0);
            fFontList->MeasureText(text, size);
            wxPoint position(0, 0);
            if (mode == eDrawActionTextAtCurrentPos)
            {
                position = fCursorManager->GetTextAnchor();
                // The text is pushed back inside the window: an anchor at x=700 with text 150 wide
                // in an 800-wide window moves to x=650.
                if (int64_t{position.x} + size.x > fWindowSize.x)
                    position.x = ClampToInt(int64_t{fWindowSize.x} - size.x);
                if (int64_t{position.y} + size.y > fWindowSize.y)
                    position.y = ClampToInt(int64_t{fWindowSize.y} - size.y);
            }
            else if (mode == eDrawActionTextAtRect)
            {
                const wxRect& rect = gameObject.GetRect(XN_GameActionTextRect);
                // The text is centred horizontally on the rect at its top: for rect x=100, width
                // 200 and text width 60, x = 100+100−30 = 170.
                position = wxPoint(ClampToInt(int64_t{rect.x} + (rect.width >> 1) - (size.x >> 1)), rect.y);
            }
            fFontList->DrawText(text, TRuntimeFont::eAlignLeft, position, 1.0f);
            actionTextDrawn = true;
        }
    }
    if (!actionTextDrawn)
    {
        MakeCurrent();
        DrawConsole();
        if (fCursorManager && fCursorManager->IsVisible())
            fCursorManager->Draw();
    }
    if (renderer)
        renderer->Present();
    // The saved scroll position is put back only after presenting, so the shaken position is used
    // for this draw alone.
    if (quake)
        view->SetScrollPosition(saved);
}
