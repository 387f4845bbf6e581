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

TDisplayObject* TSceneHost::FindDisplayObjectOf(const TBrelloquinObject& object)
{
    return gSceneHost ? gSceneHost->FindDisplayObject(object) : nullptr;
}

TSoundSystem* TSceneHost::FindSoundSystem()
{
    return gSceneHost ? gSceneHost->GetSoundSystem() : nullptr;
}
