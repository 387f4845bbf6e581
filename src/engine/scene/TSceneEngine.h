// TSceneEngine: the engine as the scene runtime and its scrolling see it: the characters of the
// game, the window, the sound system, the mouse and the command reset. The scene room never
// reaches into the shell; the engine implements this interface and hands itself to the runtime.
#pragma once

#include "engine/scene/TSceneHost.h"

#include <wx/gdicmn.h>

#include <vector>

class TMessageReceiver;
class TSceneRuntime;
class TSoundSystem;

class TSceneEngine : public TSceneHost
{
public:
    // The scene shown.
    virtual TSceneRuntime* GetScene() = 0;
    // Every runtime character of the game, in the engine's order (owned by the engine).
    virtual const std::vector<TRuntimeCharacterBase*>& GetCharacters() const = 0;
    // The character the view follows, or null.
    virtual TRuntimeCharacterBase* GetScrollCharacter() const = 0;
    // The game's resolution.
    virtual wxSize GetGameWindowSize() const = 0;
    // Receives the draw-interfaces request of each transition frame.
    virtual TMessageReceiver* GetRedrawReceiver() = 0;
    virtual void DropNextMouseEvent() = 0;
    // A fresh event with the game's active command, nothing saved, picked or under the pointer.
    virtual void ResetCommand() = 0;
    // The pointer rests at a window edge (edge scrolling has the view).
    virtual bool IsMouseAtEdge() const = 0;
    // Pixels per millisecond.
    virtual float GetScrollSpeed() const = 0;

    // Dialogs and texts across scene entries (a host without them shows none): a menu hides the
    // dialog shown and leaving it shows it again; a transition's outgoing frame holds the texts.
    virtual void ShowDialog(const TBrelloquinObject& dialog);
    virtual void EndDialog();
    virtual void GetDialog(TBrelloquinObject& dialog) const;
    virtual bool DrawTexts();

    // The scene of the installed host when it is an engine with one, or null.
    static TSceneRuntime* FindScene();
};
