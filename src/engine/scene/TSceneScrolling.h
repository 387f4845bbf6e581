// TSceneScrolling: the two ways the scene view scrolls besides the pointer at the window edge:
// towards a point an action asked for, and after the character the camera follows. Its state
// lives in the game object's scroll fields so that savegames and actions can read and set it.
#pragma once

#include "data/files/TPerfTimer.h"

#include <wx/gdicmn.h>

class TBrelloquinObject;
class TRuntimeCharacterBase;
class TSceneEngine;
class TSceneRuntime;

class TSceneScrolling
{
public:
    // GameScrollDirectionHorizontal and GameScrollDirectionVertical.
    enum
    {
        eScrollStill = 0,
        eScrollLeft = 1,
        eScrollRight = 2,
        eScrollUp = 3,
        eScrollDown = 4,
    };
    // After a longer pause a step is one pixel.
    static constexpr int kLongPauseMs = 500;

    TSceneScrolling(TSceneEngine& engine, TSceneRuntime& scene);

    // One step, first in every frame: whether the view moved and has further to go.
    bool UpdateScrolling();
    // Starts following when the scroll character comes near a view edge.
    void KeepCharacterInView(const TBrelloquinObject& character);
    // The current character in the middle of the view at once.
    void CenterOnCharacter();
    // Jumps to GameScrollToPoint at once (a skipped cutscene).
    void ScrollToPoint();

private:
    bool IsInSceneShown(const TRuntimeCharacterBase* character) const;
    // No scrolling in a menu or without a scroll character; following waits besides while the
    // pointer is at an edge or the player's character is in another scene.
    bool IsBlocked(bool scrollTo, const TRuntimeCharacterBase* scrollCharacter) const;
    // The pixels this frame may move: the time since the last frame at the scroll speed.
    double StepOfFrame() const;
    void StorePosition();

    TSceneEngine& fEngine;
    TSceneRuntime& fScene;
    TPerfTimer fStopwatch;
    bool fStarted = false;
};
