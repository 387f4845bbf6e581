// TGameLoader: fills a game database from a game document or a savegame document: the current
// folder rule, the preliminary and the full read, the upgrade of older data and the return of the
// schema to the current version. A savegame is tried on a scratch database first, so a savegame
// that cannot be read leaves the running game as it was.
#pragma once

#include <wx/filename.h>

#include <functional>
#include <memory>

class TBrelloquin;
class TMessageReceiver;
class TXMLReader;
class wxEvtHandler;

class TGameLoader
{
public:
    struct THooks
    {
        // A new empty database of the game's schema, for trying a savegame.
        std::function<std::unique_ptr<TBrelloquin>()> createScratch;
        // Upgrades the game just read from a document of the version; false fails the load.
        std::function<bool(int fileVersion, bool skipGameChecks)> upgradeGame;
        // Completes the runtime fields of a savegame of the version.
        std::function<bool(int saveVersion)> upgradeSaveGame;
    };

    TGameLoader(TBrelloquin& game, THooks hooks);

    // The preliminary read (game object, loading screens, languages); no upgrade.
    bool Load(const wxFileName& gameFile, TXMLReader& reader);
    // The whole game from the document Load parsed into the reader, upgraded and checked.
    bool LoadFromReader(TXMLReader& reader, bool skipGameChecks, TMessageReceiver* callback, wxEvtHandler* handler);
    // Opens, parses and reads the whole game in one call, with progress events.
    bool LoadWithProgress(const wxFileName& gameFile, bool skipGameChecks, TMessageReceiver* callback,
                          wxEvtHandler* handler);
    // Reads a savegame into the game; with a version pointer the savegame is also upgraded.
    bool LoadSaveGame(const wxFileName& saveGame, const wxFileName& gameFile, int* outSaveVersion);

    // Makes the game file's folder the current folder; the name without folder opens it from there.
    static wxFileName EnterGameFolder(const wxFileName& gameFile);

private:
    // Ends a full read: upgrade, schema back to the current version, not modified.
    void DropPartialGame();
    bool FinishGameRead(int fileVersion, bool skipGameChecks, wxEvtHandler* handler);
    // The running game gets the savegame only when a scratch copy of it read the savegame whole.
    bool TryOnScratch(TXMLReader& reader);

    TBrelloquin& fGame;
    THooks fHooks;
};
