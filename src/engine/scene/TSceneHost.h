// TSceneHost: the engine as the scene's run-time objects see it: the game database, the command
// state and the current character. The scene room never reaches into the shell; the engine
// implements this interface and installs itself while it exists.
#pragma once

class TBrelloquinGame;
class TBrelloquinObject;
class TCommandState;
class TRuntimeCharacterBase;

class TSceneHost
{
public:
    virtual ~TSceneHost() = default;

    virtual TBrelloquinGame* GetGameDatabase() const = 0;
    virtual TCommandState* GetCommandState() = 0;
    // The character the player controls, or null.
    virtual TRuntimeCharacterBase* GetCurrentCharacter() const = 0;

    // The installed host, or null.
    static TSceneHost* Get();
    // Installs a host (not owned); null uninstalls.
    static void Install(TSceneHost* host);

    // The game object of the installed host's game; an empty handle without host or game.
    static void GetGameObject(TBrelloquinObject& game);
    // The installed host's command state, or null.
    static TCommandState* FindCommandState();
    // The installed host's current character, or null.
    static TRuntimeCharacterBase* FindCurrentCharacter();
};
