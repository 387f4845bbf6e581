// TGameClipboard: the clipboard's own game database.
#include "data/TGameClipboard.h"

#include "data/TBrelloquinGame.h"
#include "data/TClipboardRoot.h"

// The base is given the clipboard root's table class and its register function. fGame is built in
// the initializer list, so the body can hand its pointer to Init.
TGameClipboard::TGameClipboard()
    : TClipboard(TClipboardRoot::GetTableClass(), &TClipboardRoot::RegisterFields)
    , fGame(std::make_unique<TBrelloquinGame>())
{
    Init(fGame.get(), false);
}

// The order matters: the clipboard is emptied while its game still exists, and the game is
// destroyed before ForgetDatabase runs.
TGameClipboard::~TGameClipboard()
{
    Clear();
    fGame.reset();
    ForgetDatabase();
}
