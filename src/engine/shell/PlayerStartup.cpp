// PlayerStartup: InitPlayer and ShutdownPlayer.
#include "engine/shell/PlayerStartup.h"

#include "data/files/GameXMLNames.h"
#include "data/game/TBrelloquinGame.h"
#include "data/files/TComposedFileRegistry.h"
#include "data/files/TTempFile.h"
#include "data/files/TXMLReader.h"
#include "engine/character/TRuntimeCharacter.h"
#include "engine/shell/ReadConfigIni.h"
#include "engine/shell/TCommandLine.h"
#include "engine/shell/TPlayerGame.h"
#include "engine/shell/TScriptService.h"
#include "engine/shell/TStartupSettings.h"
#include "engine/shell/VideoMode.h"
#include "ext/mdump/TCrashDumper.h"
#include "render/gl/TRendererGL.h"
#include "render/sound/TSoundSystem.h"

#include <SDL.h>
#include <wx/filefn.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <cstdio>
#include <unistd.h>

namespace {

wxFileName gLogFileName;
// The stream of "messages.log"; owned by the log target.
FILE* gLogFile = nullptr;

// Where "messages.log" goes when the current folder cannot take it (a game in a read-only folder):
// $XDG_STATE_HOME/brelloquin, by default below ~/.local/state.
wxString FallbackLogFolder()
{
    wxString base;
    if (!wxGetEnv("XDG_STATE_HOME", &base) || base.empty())
        base = wxGetHomeDir() + "/.local/state";
    return base + "/brelloquin";
}

// "messages.log" in the current folder (or the fallback), truncated; from now on warnings and
// worse only.
void OpenMessageLog()
{
    delete wxLog::SetActiveTarget(nullptr);
    gLogFileName = wxFileName(wxGetCwd() + "/", "messages.log");
    FILE* file = std::fopen(gLogFileName.GetFullPath().fn_str(), "w");
    wxString refused;
    if (!file)
    {
        refused = gLogFileName.GetFullPath();
        const wxString folder = FallbackLogFolder();
        wxLogNull quiet;
        if (wxFileName::DirExists(folder) || wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL))
        {
            gLogFileName = wxFileName(folder + "/", "messages.log");
            file = std::fopen(gLogFileName.GetFullPath().fn_str(), "w");
        }
    }
    gLogFile = file;
    wxLog* target = file ? new wxLogStderr(file) : new wxLogStderr();
    // The chain makes itself the active target and passes nothing on to an older one.
    wxLogChain* chain = new wxLogChain(target);
    chain->PassMessages(false);
    wxLog::SetLogLevel(wxLOG_Warning);
    if (file)
        std::setvbuf(file, nullptr, _IOLBF, 0);
    // The crash report is written beside the log that names it, though the game's folder becomes
    // the current one.
    TCrashDumper::SetLog(file ? fileno(file) : -1, gLogFileName.GetPath().fn_str());
    if (file && !refused.empty())
        wxLogWarning("'%s' cannot be written; messages are logged in '%s'", refused, gLogFileName.GetFullPath());
}

// "tmp/" below the current folder; where that cannot be made (a game in a read-only folder), none:
// temporary files then go to the system's temporary folder.
wxString DefaultTempPath()
{
    const wxString local = wxGetCwd() + "/tmp";
    const bool usable = wxFileName::DirExists(local) ? wxFileName::IsDirWritable(local)
                                                     : wxFileName::IsDirWritable(wxGetCwd());
    return usable ? local + "/" : wxString();
}

} // namespace

const wxFileName& GetLogFileName()
{
    return gLogFileName;
}

bool ClearMessageLog()
{
    return ClearLogStream(gLogFile);
}

bool ClearLogStream(FILE* file)
{
    // Truncating through another handle would leave this stream writing at its old offset,
    // behind a hole of NUL bytes.
    return file && std::fflush(file) == 0 && ftruncate(fileno(file), 0) == 0 && std::fseek(file, 0, SEEK_SET) == 0;
}

bool InitPlayer(const wxString& programPath, wxPoint& windowSize, float& drawScale, int argc, char** argv)
{
    SDL_EnableUNICODE(1);
    SDL_EnableKeyRepeat(500, 50);
    SetVideoModeFlags(false);
    OpenMessageLog();

    TStartupSettings settings;
    if (TComposedFileRegistry::IsComposedFile(programPath))
        settings.gameFile = programPath;
    if (argc < 2)
        ReadConfigIni(settings.renderer, settings.gameFile, settings.saveGame, settings.tempPath, settings.language,
                      settings.fullScreen, settings.intro, settings.debugWriteFile);
    else if (!TCommandLine::Parse(argc, argv, settings))
    {
        wxLogError("Invalid command line parameters. See stderr.txt for usage.");
        return false;
    }
    if (programPath.Contains("hobplayer.exe"))
    {
        settings.fullScreen = true;
        settings.gameFile = "data.brq";
    }

    if (settings.tempPath.empty())
        settings.tempPath = DefaultTempPath();
    TTempFile::SetTempPath(wxFileName(settings.tempPath));

    TRenderer::SetRenderer(new TRendererGL([] { SDL_GL_SwapBuffers(); }));
    TPlayerGame* engine = new TPlayerGame();
    // The engine makes the game's characters through the characters' factory.
    TRuntimeCharacter::InstallFactory();
    if (settings.noSounds)
        engine->GetSoundSystem()->SetDisabled(true);
    if (settings.noVideos)
        engine->SetVideosEnabled(false);

    if (TScriptService* scripts = TScriptService::Get())
        scripts->InitPlayerCommands(*engine->GetGameDatabase());
    TBrelloquin::DisableIncomingLinks(true);

    TXMLReader reader;
    if (!engine->LoadGameFile(settings.gameFile, reader))
    {
        wxLogError("%s", "Error loading game from file '" + settings.gameFile + "'!");
        return false;
    }

    TBrelloquinObject gameObject;
    engine->GetGameDatabase()->GetGameObject(gameObject);
    windowSize = gameObject.GetPoint(XN_GameWindowResolution);

    // A failed window ends the start like any other failure: main shuts the engine, its audio and
    // SDL down before the process ends.
    if (!IsWindowSize(windowSize.x, windowSize.y))
    {
        wxLogError("Unable to open a window of %d x %d pixels: each side must be 1 to %d pixels", windowSize.x,
                   windowSize.y, kMaxWindowSide);
        return false;
    }
    SetVideoModeFlags(settings.fullScreen);
    if (!SetVideoMode(windowSize.x, windowSize.y))
    {
        wxLogError("Unable to open screen surface: \n");
        return false;
    }
    SDL_WM_SetCaption("Brelloquin Player", nullptr);
    SDL_ShowCursor(0);

    // A game too tall to double keeps its window at the game's resolution.
    if (!settings.fullScreen && windowSize.x == 320 && IsWindowSize(640, 2 * windowSize.y))
    {
        if (!ResizeVideoMode(640, 2 * windowSize.y))
        {
            wxLogError("Unable to open screen surface: \n");
            return false;
        }
        drawScale = 0.5f;
    }

    if (!engine->InitGame(reader, settings.language))
        return false;
    engine->RegisterGameListener();
    // The game draws its own cursor; without one the system pointer is all that shows the mouse.
    if (engine->ShowsSystemPointer())
        SDL_ShowCursor(1);

    engine->GetGameDatabase()->GetGameObject(gameObject);
    if (settings.intro)
        engine->PlayVideo(gameObject.GetPath(XN_GameIntro), gameObject.GetBool(XN_GameFullScreenIntro),
                          TPlayerEngineBase::eVideoStopSounds);

    // The savegame asked for, or a new game when there is none or it cannot be restored.
    engine->StartSavedOrNewGame(settings.saveGame);
    return true;
}

void ShutdownPlayer()
{
    TBrelloquinGame* game = nullptr;
    if (TPlayerEngine* engine = TPlayerEngine::GetEngine())
    {
        game = engine->GetGameDatabase();
        delete engine;
    }
    TRuntimeCharacterBase::InstallFactory({});
    // The Lua state refers to the game database: it goes first.
    if (TScriptService* scripts = TScriptService::Get())
        scripts->ShutdownPlayerCommands();
    TBrelloquin::ShutdownDatabase();
    delete game;
    delete TRenderer::GetRenderer();
    TRenderer::SetRenderer(nullptr);
    wxUninitialize();
}
