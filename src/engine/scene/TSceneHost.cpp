// TSceneHost: the install point of the engine for the scene's run-time objects.
#include "engine/scene/TSceneHost.h"

#include "data/game/TBrelloquinGame.h"

namespace {

TSceneHost* gSceneHost = nullptr;

} // namespace

TSceneHost* TSceneHost::Get()
{
    return gSceneHost;
}

void TSceneHost::Install(TSceneHost* host)
{
    gSceneHost = host;
}

void TSceneHost::GetGameObject(TBrelloquinObject& game)
{
    game.Attach(nullptr);
    if (gSceneHost)
        if (const TBrelloquinGame* database = gSceneHost->GetGameDatabase())
            database->GetGameObject(game);
}

TCommandState* TSceneHost::FindCommandState()
{
    return gSceneHost ? gSceneHost->GetCommandState() : nullptr;
}

TRuntimeCharacterBase* TSceneHost::FindCurrentCharacter()
{
    return gSceneHost ? gSceneHost->GetCurrentCharacter() : nullptr;
}
