// TGameLoader: fills a game database from a game document or a savegame document: the current
// folder rule, the preliminary and the full read, the upgrade of older data and the return of the
// schema to the current version. A savegame that cannot be read whole leaves the running game as
// it was (the read checks it before it changes anything).
#pragma once

#include <wx/filename.h>

#include <functional>

class TBrelloquin;
class TMessageReceiver;
class TXMLReader;
class wxEvtHandler;

class TGameLoader
{
public:
    struct THooks
    {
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
    // A look at a savegame before anything of it is read, in the same pass, the reader on its
    // root: false refuses the savegame (the check has said why).
    using TSaveGameCheck = std::function<bool(TXMLReader& reader)>;
    // Reads a savegame into the game; with a version pointer the savegame is also upgraded. The
    // check, when given, comes first.
    bool LoadSaveGame(const wxFileName& saveGame, const wxFileName& gameFile, int* outSaveVersion,
                      const TSaveGameCheck& check = {});

    // Makes the game file's folder the current folder; the name without folder opens it from there.
    static wxFileName EnterGameFolder(const wxFileName& gameFile);

private:
    // Ends a full read: upgrade, schema back to the current version, not modified.
    void DropPartialGame();
    bool FinishGameRead(int fileVersion, bool skipGameChecks, wxEvtHandler* handler);

    TBrelloquin& fGame;
    THooks fHooks;
};
