// TBrelloquinGame: loading games and savegames, their upgrades and the texts a game uses.
#include "data/game/TBrelloquinGame.h"

#include "data/game/TGameLoader.h"
#include "data/game/TGameUpgrade.h"
#include "data/game/TSaveGameUpgrade.h"
#include "data/game/TUsedTexts.h"

namespace {

// Builds a loader whose hooks call back into this game's UpgradeGame and UpgradeSaveGame. The
// lambdas hold the game by reference, and each caller below uses the loader only within its one
// call.
TGameLoader MakeLoader(TBrelloquinGame& game)
{
    TGameLoader::THooks hooks;
    hooks.upgradeGame = [&game](int fileVersion, bool skipGameChecks) {
        return game.UpgradeGame(fileVersion, skipGameChecks);
    };
    hooks.upgradeSaveGame = [&game](int saveVersion) { return game.UpgradeSaveGame(saveVersion); };
    return TGameLoader(game, std::move(hooks));
}

} // namespace

// Each loading method makes a fresh loader for a single call and passes its result through
// unchanged.
bool TBrelloquinGame::Load(const wxFileName& gameFile, TXMLReader& reader)
{
    return MakeLoader(*this).Load(gameFile, reader);
}

bool TBrelloquinGame::LoadFromReader(TXMLReader& reader, bool skipGameChecks, TMessageReceiver* callback,
                                     wxEvtHandler* handler)
{
    return MakeLoader(*this).LoadFromReader(reader, skipGameChecks, callback, handler);
}

bool TBrelloquinGame::LoadWithProgress(const wxFileName& gameFile, bool skipGameChecks, TMessageReceiver* callback,
                                       wxEvtHandler* handler)
{
    return MakeLoader(*this).LoadWithProgress(gameFile, skipGameChecks, callback, handler);
}

bool TBrelloquinGame::LoadSaveGame(const wxFileName& saveGame, const wxFileName& gameFile, int* outSaveVersion,
                                   const TGameLoader::TSaveGameCheck& check)
{
    return MakeLoader(*this).LoadSaveGame(saveGame, gameFile, outSaveVersion, check);
}

// Reached through the upgradeGame hook once a full read has succeeded.
bool TBrelloquinGame::UpgradeGame(int fileVersion, bool skipGameChecks)
{
    return TGameUpgrade::Run(*this, fileVersion, skipGameChecks);
}

// Reached through the upgradeSaveGame hook only when a version pointer was given.
bool TBrelloquinGame::UpgradeSaveGame(int saveVersion)
{
    return TSaveGameUpgrade::Run(*this, saveVersion);
}

void TBrelloquinGame::GetUsedObjects(int tableId, TObjectList& out, bool sortByOrder) const
{
    TUsedTexts::GetUsedObjects(*this, tableId, out, sortByOrder);
}
