// TPlayerGame: the game object's fields turned into engine operations (TPlayerEngine::DeriveFromGame).
#include "engine/shell/TPlayerGame.h"

#include "data/game/TBrelloquinGame.h"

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
    gameObject.AddObserver(this, TFieldListener::kFieldChanged);
}

void TPlayerGame::OnFieldChanged(int, int fieldId, const TBrelloquinObject*)
{
    // A link of another table than its field's never gets here: the game refuses it.
    DeriveFromGame(fieldId, false);
}
