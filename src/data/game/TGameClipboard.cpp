// TGameClipboard: the clipboard's own game database.
#include "data/game/TGameClipboard.h"

#include "data/game/TBrelloquinGame.h"
#include "data/game/kinds/core/TClipboardRoot.h"

// The clipboard's own game is created first and then handed to Init.
TGameClipboard::TGameClipboard()
    : TClipboard(TClipboardRoot::GetTableClass(), &TClipboardRoot::RegisterFields)
    , fGame(std::make_unique<TBrelloquinGame>())
{
    Init(fGame.get(), false);
}

// Contents are cleared before the game is destroyed, and the database is forgotten last.
TGameClipboard::~TGameClipboard()
{
    Clear();
    fGame.reset();
    ForgetDatabase();
}
