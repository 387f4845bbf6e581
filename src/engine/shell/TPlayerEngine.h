// TPlayerEngine: the engine proper. Creates the game database, brings a game from its file into
// a playable state (opening its containers, reading its game object, then all tables behind the
// loading screen), and is the engine global from construction to destruction.
#pragma once

#include "engine/shell/TPlayerEngineBase.h"

#include <wx/filename.h>
#include <wx/string.h>

class TXMLReader;

class TPlayerEngine : public TPlayerEngineBase
{
public:
    TPlayerEngine();
    ~TPlayerEngine() override;

    // The engine global; null before start-up and after shutdown.
    static TPlayerEngine* GetEngine();

    // Opens the game's containers and reads its game object and loading settings; false when
    // the file is missing or cannot be read.
    bool LoadGameFile(const wxString& path, TXMLReader& reader);
    // Reads every table behind the loading screen, then sets the renderer and the language up.
    // False, logged, when the tables cannot be read.
    bool InitGame(TXMLReader& reader, const wxString& language);
    // The absolute path of the game file.
    const wxFileName& GetGameFileName() const { return fGameFileName; }

private:
    void SelectLanguage(const wxString& language);

    wxFileName fGameFileName;
};
