// TBrelloquinGame: the object database of one adventure game: the game's name vocabulary, its 34
// tables in their fixed order, the game object, the schema of every object kind for a pair of
// data versions, new games, and the ordering of outfit animations before every save.
#pragma once

#include "data/TBrelloquin.h"

class TBrelloquinGame : public TBrelloquin
{
public:
    // The data version of the game documents this system writes.
    static constexpr int kCurrentVersion = 121;

    // An empty new game. The first instance of the process registers the names and the schema.
    TBrelloquinGame();

    // Orders each outfit's direction animations by their direction; always true.
    bool BeforeSave() override;
    // Registers the fields of every table class, the game object's and the clipboard root's.
    void RegisterSchema(int versionLow, int versionHigh) override;

    // Empties the database and gives it the game object of a new game; always true.
    bool InitNewGame();
};
