// TGameClipboard: an object clipboard with a game database of its own, for copies of game objects.
#pragma once

#include "data/model/TClipboard.h"

#include <memory>

class TBrelloquinGame;

class TGameClipboard : public TClipboard
{
public:
    TGameClipboard();
    ~TGameClipboard() override;

    TBrelloquinGame& GetGame() const { return *fGame; }

private:
    std::unique_ptr<TBrelloquinGame> fGame;
};
