// TSceneHost: the engine as the scene sees it, found through the installed host.
#include "engine/scene/TSceneHost.h"

#include "data/game/TBrelloquinGame.h"

TBrelloquinObject TSceneHost::GameObject() const
{
    // The handle stays empty when there is no game database; otherwise the database fills it.
    TBrelloquinObject game;
    if (const TBrelloquinGame* database = GetGameDatabase())
        database->GetGameObject(game);
    return game;
}

void TSceneHost::GetGameObject(TBrelloquinObject& game)
{
    // The handle is attached to nothing first, so without an installed host it does not keep the
    // object it held before.
    game.Attach(nullptr);
    if (TSceneHost* host = Get())
        game = host->GameObject();
}

TBrelloquinObject TSceneHost::FindGameObject()
{
    TSceneHost* host = Get();
    return host ? host->GameObject() : TBrelloquinObject();
}

TCommandState* TSceneHost::FindCommandState()
{
    TSceneHost* host = Get();
    return host ? host->GetCommandState() : nullptr;
}

TRuntimeCharacterBase* TSceneHost::FindCurrentCharacter()
{
    TSceneHost* host = Get();
    return host ? host->GetCurrentCharacter() : nullptr;
}

// The virtual defaults from here on stand for a host without the feature: no display object found,
// no sound system, no video played, and quitting and cursor calls ignored.
TDisplayObject* TSceneHost::FindDisplayObject(const TBrelloquinObject&)
{
    return nullptr;
}

TSoundSystem* TSceneHost::GetSoundSystem() const
{
    return nullptr;
}

void TSceneHost::Quit()
{
}

bool TSceneHost::PlayVideo(const wxFileName&, bool, int)
{
    return false;
}

void TSceneHost::SetCursor(int, bool)
{
}

void TSceneHost::ShowItemAtCursor(const TBrelloquinObject&)
{
}

void TSceneHost::ClearItemAtCursor()
{
}

// Each static Find helper goes through the installed host and gives null when none is installed.
TDisplayObject* TSceneHost::FindDisplayObjectOf(const TBrelloquinObject& object)
{
    TSceneHost* host = Get();
    return host ? host->FindDisplayObject(object) : nullptr;
}

TSoundSystem* TSceneHost::FindSoundSystem()
{
    TSceneHost* host = Get();
    return host ? host->GetSoundSystem() : nullptr;
}
