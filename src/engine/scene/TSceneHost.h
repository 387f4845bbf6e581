// TSceneHost: the engine as the scene's run-time objects, running actions and animations see it:
// the game database, the command state, the current character, the display objects, the sound
// system, quitting and videos. The scene room never reaches into the shell; the engine implements
// this interface and installs itself while it exists.
#pragma once

#include "data/model/TBrelloquinObject.h"
#include "engine/scene/TServiceSlot.h"

class TBrelloquinGame;
class TCommandState;
class TDisplayObject;
class TRuntimeCharacterBase;
class TSoundSystem;
class wxFileName;

class TSceneHost : public TServiceSlot<TSceneHost>
{
public:
    virtual ~TSceneHost() = default;

    virtual TBrelloquinGame* GetGameDatabase() const = 0;
    virtual TCommandState* GetCommandState() = 0;
    // The character the player controls, or null.
    virtual TRuntimeCharacterBase* GetCurrentCharacter() const = 0;

    // The display object that shows the data object, or null. A host without display objects
    // finds none.
    virtual TDisplayObject* FindDisplayObject(const TBrelloquinObject& object);
    // The sound system, or null when the host plays no sounds.
    virtual TSoundSystem* GetSoundSystem() const;
    // Ends the main loop after the current frame (nothing for a host without one).
    virtual void Quit();
    // Plays a movie (see TPlayerEngineBase::PlayVideo); false when nothing was played.
    virtual bool PlayVideo(const wxFileName& path, bool fullScreen, int kind);
    // Selects the game cursor of a Cursors object id (byCursorId) or of a command button id,
    // keeping its look (nothing for a host without a cursor).
    virtual void SetCursor(int id, bool byCursorId);
    // The item's picture hangs at the pointer in place of the cursor (nothing for a host without
    // a cursor); an empty object only takes the previous item away.
    virtual void ShowItemAtCursor(const TBrelloquinObject& item);
    // No item at the pointer any more.
    virtual void ClearItemAtCursor();

    // The game object of this host's game; an empty handle without a game.
    TBrelloquinObject GameObject() const;

    // The game object of the installed host's game; an empty handle without host or game.
    static TBrelloquinObject FindGameObject();
    static void GetGameObject(TBrelloquinObject& game);
    // The installed host's command state, or null.
    static TCommandState* FindCommandState();
    // The installed host's current character, or null.
    static TRuntimeCharacterBase* FindCurrentCharacter();
    // The installed host's display object of the data object, or null.
    static TDisplayObject* FindDisplayObjectOf(const TBrelloquinObject& object);
    // The installed host's sound system, or null.
    static TSoundSystem* FindSoundSystem();
};
