// Fuzz target: arbitrary bytes as a game document that the player loads, starts as a new game and
// runs for a fixed number of main-loop passes (update and draw), with mouse moves, clicks, holds,
// keys, Escape, focus changes and resizes from the input script behind the document (see
// RunningGame.h). The game's pictures, sounds and fonts are entries of the demo game's container,
// written once into the fuzzer's own folder; the engine draws through a renderer without a drawing
// library, on a manual clock with a fixed random seed, with sounds and videos off and the script
// layer's limits lowered, so that each input runs alike every time and needs no display.
#include "FakeRenderer.h"
#include "RunningGame.h"

#include "DemoGame.h"
#include "data/files/GameXMLNames.h"
#include "data/files/TComposedFileRegistry.h"
#include "data/files/TScrambleKeys.h"
#include "data/files/TTempFile.h"
#include "data/files/TXMLReader.h"
#include "data/game/TBrelloquinGame.h"
#include "engine/character/TRuntimeCharacter.h"
#include "engine/shell/TEventSource.h"
#include "engine/shell/TMainLoop.h"
#include "engine/shell/TPlayerGame.h"
#include "engine/shell/TSaveGameSlot.h"
#include "platform/TClock.h"
#include "platform/TRandom.h"
#include "render/sound/TSoundSystem.h"
#include "script/commands/TPlayerScriptService.h"
#include "script/lua/TLuaHost.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <string>

namespace {

constexpr int kPasses = 300;
// Every pass lets this much game time pass besides the main loop's own pacing.
constexpr int kPassMs = 16;
// The largest window the player is run with here: larger games would only be slower to draw.
constexpr int kMaxWindowSide = 2048;
constexpr uint32_t kRandomSeed = 12345;

// The fuzzer's folder: the demo's container, each input's game document, its savegames and
// temporary files. Made once per process and removed at exit.
const wxString& Folder()
{
    static const wxString folder = [] {
        std::string pattern = (wxFileName::GetTempDir() + "/brq-running-game-XXXXXX").ToStdString();
        if (!mkdtemp(pattern.data()))
            abort();
        // The string is destroyed before exit handlers registered during its making run.
        static char removal[4096];
        std::snprintf(removal, sizeof removal, "%s", pattern.c_str());
        std::atexit([] { wxFileName::Rmdir(removal, wxPATH_RMDIR_RECURSIVE); });
        return wxString(pattern);
    }();
    return folder;
}

// The script's events for the main loop, one pass at a time.
class TScriptedEvents : public TEventSource
{
public:
    TScriptedEvents(std::string_view script, const wxPoint& window) : fScript(script), fWindow(window) {}

    // Queues the events of the next operation; returns the extra time in milliseconds it asks for.
    int NextPass()
    {
        using TEvent = TSdlEvents::TEvent;
        const int operation = Byte();
        switch (operation)
        {
        case RunningGame::eMove:
            Queue(Pointer(TEvent::eMotion, TEvent::eNoButton));
            break;
        case RunningGame::eLeftClick:
        case RunningGame::eRightClick:
        {
            const TEvent::TButton button =
                operation == RunningGame::eLeftClick ? TEvent::eLeftButton : TEvent::eRightButton;
            TEvent press = Pointer(TEvent::eButtonDown, button);
            TEvent release = press;
            release.type = TEvent::eButtonUp;
            Queue(press);
            Queue(release);
            break;
        }
        case RunningGame::eLeftPress:
            Queue(Pointer(TEvent::eButtonDown, TEvent::eLeftButton));
            break;
        case RunningGame::eLeftRelease:
            Queue(Pointer(TEvent::eButtonUp, TEvent::eLeftButton));
            break;
        case RunningGame::eKey:
        case RunningGame::eEscape:
        {
            const int character = operation == RunningGame::eKey ? Byte() : 27;
            TEvent key;
            key.type = TEvent::eKeyDown;
            key.character = character;
            key.keyCode = character;
            Queue(key);
            key.type = TEvent::eKeyUp;
            Queue(key);
            break;
        }
        case RunningGame::eWait:
            return Byte() * RunningGame::kWaitStepMs;
        case RunningGame::eFocus:
        {
            const int state = Byte();
            TEvent focus;
            focus.type = TEvent::eActivation;
            focus.inputFocus = true;
            focus.gain = (state & 1) != 0;
            Queue(focus);
            focus.inputFocus = false;
            focus.applicationActive = true;
            focus.gain = (state & 2) != 0;
            Queue(focus);
            break;
        }
        case RunningGame::eResize:
        {
            TEvent resize;
            resize.type = TEvent::eResize;
            resize.width = Byte() * 2 * fWindow.x / 256;
            resize.height = Byte() * 2 * fWindow.y / 256;
            Queue(resize);
            break;
        }
        default:
            break;
        }
        return 0;
    }

    bool Poll(TSdlEvents::TEvent& event) override
    {
        if (fQueue.empty())
            return false;
        event = fQueue.front();
        fQueue.pop_front();
        return true;
    }

    // An inactive application waits for the next pass's events.
    void Wait() override {}

private:
    int Byte() { return fNext < fScript.size() ? static_cast<uint8_t>(fScript[fNext++]) : 0; }

    TSdlEvents::TEvent Pointer(TSdlEvents::TEvent::TType type, TSdlEvents::TEvent::TButton button)
    {
        TSdlEvents::TEvent event;
        event.type = type;
        event.button = button;
        event.x = Byte() * fWindow.x / 256;
        event.y = Byte() * fWindow.y / 256;
        return event;
    }

    void Queue(const TSdlEvents::TEvent& event) { fQueue.push_back(event); }

    std::string_view fScript;
    size_t fNext = 0;
    wxPoint fWindow;
    std::deque<TSdlEvents::TEvent> fQueue;
};

TPlayerScriptService gScriptService;
TManualClock gClock;
wxString gStartFolder;

// One run of the player on the game written at path, as start-up, the main loop and shutdown do
// it, with the script played on it.
void RunGame(const wxString& path, std::string_view script)
{
    FakeRenderer renderer;
    TRuntimeCharacter::InstallFactory();
    auto engine = std::make_unique<TPlayerGame>();
    engine->GetSoundSystem()->SetDisabled(true);
    engine->SetVideosEnabled(false);
    gScriptService.InitPlayerCommands(*engine->GetGameDatabase());

    TXMLReader reader;
    TBrelloquinObject gameObject;
    bool started = TComposedFileRegistry::OpenMainComposedFile(Folder() + "/" + RunningGame::kContainerName,
                                                                TScrambleKeys::GetDataFileKey()) &&
                   engine->LoadGameFile(path, reader);
    wxPoint window;
    if (started)
    {
        engine->GetGameDatabase()->GetGameObject(gameObject);
        window = gameObject.GetPoint(XN_GameWindowResolution);
        // The player refuses a window it cannot open; the renderer then stays uninitialised.
        started = window.x > 0 && window.y > 0 && window.x <= kMaxWindowSide && window.y <= kMaxWindowSide &&
                  renderer.Init(window) && engine->InitGame(reader, "");
    }
    if (started)
    {
        engine->RegisterGameListener();
        engine->StartSavedOrNewGame(-1);
        TScriptedEvents events(script, window);
        TMainLoop loop(events, *engine, window, window);
        for (int pass = 0; pass < kPasses; ++pass)
        {
            const int extra = events.NextPass();
            gClock.Advance(kPassMs + extra);
            if (!loop.RunPass())
                break;
            // The renderer's records of the pass are not needed.
            renderer.calls.clear();
            renderer.draws.clear();
            renderer.fills.clear();
            renderer.particleDraws.clear();
        }
    }

    // Shutdown's order: the engine, the characters' factory, the script layer, the database.
    TBrelloquinGame* game = engine->GetGameDatabase();
    engine.reset();
    TRuntimeCharacterBase::InstallFactory({});
    gScriptService.ShutdownPlayerCommands();
    delete game;
    TComposedFileRegistry::CloseAllComposedFiles();
    TRenderer::SetRenderer(nullptr);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static wxInitializer initializer;
    wxLog::EnableLogging(false);
    // The engine opens the audio device whatever its sounds: a driver that does not exist makes
    // that fail at once, the same on every machine, with no audio thread.
    setenv("SDL_AUDIODRIVER", "none", 1);
    gStartFolder = wxGetCwd();
    if (!demo::WriteDemo(Folder()))
        abort();
    TClock::Install(&gClock);
    TScriptService::Install(&gScriptService);
    TLuaHost::SetLimits(1'000'000, size_t{32} << 20);
    TBrelloquin::DisableIncomingLinks(true);
    return 0;
}

// Most mutations change the input script and keep the document as it is: a changed document is
// mostly a broken one that never gets to run. Every fourth changes the document and keeps the script.
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    const RunningGame::TInput input = RunningGame::Split(data, size);
    const size_t documentSize = input.document.size();
    if (documentSize + 1 >= maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    if (seed % 4 != 0)
    {
        // The script moves to its place behind the document's end mark (it may have had none).
        if (!input.script.empty())
            std::memmove(data + documentSize + 1, input.script.data(), input.script.size());
        data[documentSize] = '\0';
        return documentSize + 1 +
               LLVMFuzzerMutate(data + documentSize + 1, input.script.size(), maxSize - documentSize - 1);
    }
    const std::string script(input.script);
    const bool hasScript = documentSize < size;
    const size_t room = hasScript ? maxSize - script.size() - 1 : maxSize;
    if (room == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    size_t mutated = LLVMFuzzerMutate(data, std::min(documentSize, room), room);
    if (hasScript)
    {
        data[mutated] = '\0';
        std::memcpy(data + mutated + 1, script.data(), script.size());
        mutated += 1 + script.size();
    }
    return mutated;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const RunningGame::TInput input = RunningGame::Split(data, size);
    const wxString path = Folder() + "/game.xml";
    {
        wxFFile out(path, "wb");
        if (!out.IsOpened() || out.Write(input.document.data(), input.document.size()) != input.document.size())
            abort();
    }
    // Every input starts at the same time and random seed, without the savegames of earlier ones.
    gClock = TManualClock();
    TRandom::Seed(kRandomSeed);
    TTempFile::SetTempPath(wxFileName(Folder() + "/tmp/"));
    RunGame(path, input.script);
    wxFileName::Rmdir(Folder() + "/savegames", wxPATH_RMDIR_RECURSIVE);
    wxFileName::Rmdir(Folder() + "/tmp", wxPATH_RMDIR_RECURSIVE);
    // Loading a game makes its folder the current one; libFuzzer reads its corpus relative to the first.
    wxSetWorkingDirectory(gStartFolder);
    return 0;
}
