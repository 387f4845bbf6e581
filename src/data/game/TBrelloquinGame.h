// TBrelloquinGame: the object database of one adventure game: the game's name vocabulary, its 34
// tables in their fixed order, the game object, the schema of every object kind for a pair of
// data versions, new games, and the ordering of outfit animations before every save.
#pragma once

#include "data/game/TGameLoader.h"
#include "data/model/TBrelloquin.h"

class TMessageReceiver;
class TObjectList;
class TXMLReader;
class wxEvtHandler;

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
    // The same registration without a database, for code that needs the schema in place before
    // the first game is made.
    static void RegisterGameSchema(int versionLow, int versionHigh);

    // Empties the database and gives it the game object of a new game; always true.
    bool InitNewGame();

    // Loading (TBrelloquinGameLoading.cpp). The database's own document reads stay visible.
    using TBrelloquin::Load;
    using TBrelloquin::LoadFromReader;
    using TBrelloquin::LoadSaveGame;
    // The preliminary read of a game file (game object, loading screens, languages) from its folder.
    bool Load(const wxFileName& gameFile, TXMLReader& reader);
    // The whole game from the document Load parsed, upgraded and checked.
    bool LoadFromReader(TXMLReader& reader, bool skipGameChecks, TMessageReceiver* callback, wxEvtHandler* handler);
    // Opens, parses and reads the whole game in one call, with progress events.
    bool LoadWithProgress(const wxFileName& gameFile, bool skipGameChecks, TMessageReceiver* callback,
                          wxEvtHandler* handler);
    // Reads a savegame into the game (checked whole before anything changes); upgraded when a
    // version pointer is given. The caller's check, when given, comes first (TGameLoader).
    bool LoadSaveGame(const wxFileName& saveGame, const wxFileName& gameFile, int* outSaveVersion,
                      const TGameLoader::TSaveGameCheck& check = {});
    // Brings a game of an older data version up to the current one; repairs and checks every game.
    bool UpgradeGame(int fileVersion, bool skipGameChecks);
    // Completes a savegame of an older data version; always true.
    bool UpgradeSaveGame(int saveVersion);
    // The objects of a table; for texts, those the game uses in the order it uses them.
    void GetUsedObjects(int tableId, TObjectList& out, bool sortByOrder) const;
};
