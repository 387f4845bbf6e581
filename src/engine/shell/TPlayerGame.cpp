// TPlayerGame: the game object's fields turned into engine operations (TPlayerEngine::DeriveFromGame).
#include "engine/shell/TPlayerGame.h"

#include "data/game/TBrelloquinGame.h"

namespace {

constexpr int kFieldChanged = 1;

} // namespace

TPlayerGame::~TPlayerGame()
{
    if (!fGame)
        return;
    TBrelloquinObject gameObject;
    fGame->GetGameObject(gameObject);
    gameObject.RemoveObserver(this);
}

void TPlayerGame::RegisterGameListener()
{
    if (!fGame)
        return;
    TBrelloquinObject gameObject;
    fGame->GetGameObject(gameObject);
    gameObject.AddObserver(this, kFieldChanged);
}

void TPlayerGame::OnFieldChanged(int, int fieldId, const TBrelloquinObject*)
{
    DeriveFromGame(fieldId, false);
}
