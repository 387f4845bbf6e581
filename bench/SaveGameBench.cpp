// Savegames of a large running game: a generated game whose savegame document is about 10 MB
// (thousands of objects with their values and conditions, 100 running texts, 100 running actions,
// 100 shown animations), started in the engine. In one run, alternating, each timed alike:
// - the engine's WriteSaveGame from a menu slot (state stored, document written, scrambled
//   container with the thumbnail, atomic replace) against SaveSaveGame into memory plus a plain
//   write of those bytes to a file;
// - the engine's RestoreSaveGame of that slot (container, the check and the one read of the
//   savegame, ApplySaveGameState) against libxml2's streaming reader reading every element and
//   attribute value of the same document from memory: the floor of any reader; the goal is at
//   most 6 times the floor. Both in wall time and in the process's CPU time.
// Needs an OpenGL window (xvfb-run). The engine runs on a manual clock, so the running texts,
// actions and animations stay running. Figures are printed last.
#include "BenchFixtures.h"
#include "TBenchFigures.h"
#include "data/files/GameXMLNames.h"
#include "data/files/TXMLReader.h"
#include "data/files/TXMLWriter.h"
#include "data/game/TBrelloquinGame.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/model/TObjectList.h"
#include "engine/action/TActionList.h"
#include "engine/action/TAnimationList.h"
#include "engine/character/TRuntimeCharacter.h"
#include "engine/interface/TTextDisplay.h"
#include "engine/scene/TSceneRuntime.h"
#include "engine/shell/TPlayerEngine.h"
#include "engine/shell/TSaveGameSlot.h"
#include "platform/TClock.h"
#include "render/gl/TRendererGL.h"
#include "render/picture/TImage.h"
#include "render/picture/TPicturePNG.h"

#include <SDL/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kRunning = 100; // texts, actions and animations each
// The bulk of the document: scenes, each with objects carrying a value and a condition.
constexpr int kScenes = 2000;
constexpr int kObjectsPerScene = 12;
constexpr int kRounds = 10;
const wxRect kSlotArea(10, 10, 80, 60);

void SetWording(const TBrelloquinObject& text, const wxString& wording)
{
    TObjectList entries;
    text.GetLinks(XN_TextAll, false, entries);
    for (const auto& entry : entries)
        entry->SetString(XN_TextLanguageText, wording, false);
}

template <class T>
T* FindByName(TBrelloquinGame& game, int tableId, const wxString& name, T& found)
{
    TObjectList objects;
    game.GetObjects(tableId, objects, false);
    for (const auto& object : objects)
        if (object->GetName() == name)
        {
            found = *object;
            return &found;
        }
    return nullptr;
}

// The window, the renderer, the game's files, the engine running the game with its running
// texts, actions and animations.
struct TSaveGame
{
    std::filesystem::path folder;
    std::unique_ptr<TRendererGL> renderer;
    std::unique_ptr<TPlayerEngine> engine;
    TManualClock clock;
    bool ready = false;
    std::string failure = "no OpenGL window";
    // The animations listed while the game runs.
    int fAnimations = 0;

    TSaveGame()
    {
        TClock::Install(&clock);
        renderer = OpenBenchWindow(kWidth, kHeight);
        if (!renderer)
            return;
        folder = MakeBenchFolder("brq-savegamebench");
        if (folder.empty())
            return;
        failure.clear();
        if (!MakeGame())
            failure = "the game could not be written";
        else if (!LoadGame())
            failure = "the game could not be loaded";
        else if (!StartRunning())
            failure = "the texts, actions and animations could not be started";
        ready = failure.empty();
    }
    ~TSaveGame()
    {
        if (engine)
        {
            TBrelloquinGame* game = engine->GetGameDatabase();
            engine.reset();
            delete game;
        }
        renderer.reset();
        TRenderer::SetRenderer(nullptr);
        TClock::Install(nullptr);
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }

    wxString GamePath() const { return wxString((folder / "game.xml").string()); }

    bool MakeGame()
    {
        const std::filesystem::path background = folder / "background.png";
        const std::filesystem::path frame = folder / "frame.png";
        const std::filesystem::path fontPicture = folder / "font.png";
        if (!WritePatternPicture(background, kWidth, kHeight, 0, false) ||
            !WritePatternPicture(frame, 16, 16, 1, false) || !WritePatternPicture(fontPicture, 30, 20, 2, false))
            return false;
        TBrelloquinGame game;
        TBrelloquinObject gameObject;
        game.GetGameObject(gameObject);
        gameObject.SetPoint(XN_GameWindowResolution, wxPoint(kWidth, kHeight), false);
        gameObject.SetInt(XN_GameFadeEffect, 0, false);

        const TBrelloquinObject hall = game.CreateNamedObject(eScenes, gameObject, XN_GameSceneLinks, "Hall");
        hall.SetSprite(XN_SceneSprite, SpriteOf(background, kWidth, kHeight, wxPoint(0, 0)), false);
        gameObject.SetLink(XN_GameFirstScene, hall, false);

        const TBrelloquinObject menu = game.CreateNamedObject(eScenes, gameObject, XN_GameSceneLinks, "Menu");
        menu.SetSprite(XN_SceneSprite, SpriteOf(background, kWidth, kHeight, wxPoint(0, 0)), false);
        menu.SetRect(XN_SceneScrollableArea, wxRect(0, 0, kWidth, kHeight), false);
        menu.SetInt(XN_SceneBrightness, 100, false);
        menu.SetBool(XN_SceneIsMenu, true, false);
        menu.SetRects(XN_SceneSavegameAreas, TRectList{kSlotArea}, false);
        menu.SetInt(XN_SceneSavegameScrollStep, 1, false);

        const TBrelloquinObject font = game.CreateNamedObject(eFonts, gameObject, XN_GameFontLinks, "Main");
        font.SetSprite(XN_FontSprite, SpriteOf(fontPicture, 30, 20, wxPoint(0, 0)), false);
        font.SetRects(XN_FontLetters, {{0, 0, 10, 20}, {10, 0, 12, 20}, {22, 0, 8, 20}}, false);
        font.SetString(XN_FontAlphabet, "abc", false);

        const TBrelloquinObject hero = game.CreateNamedObject(eCharacters, gameObject, XN_GameCharacterLinks, "Hero");
        const TBrelloquinObject start = game.CreateNamedObject(eObjects, hall, XN_SceneObjects, "HeroStart");
        start.SetPoint(XN_ObjectPosition, wxPoint(320, 400), false);
        start.SetInt(XN_ObjectDirection, 270, false);
        hero.SetLink(XN_CharacterStartObject, start, false);
        gameObject.SetLink(XN_GameFirstCharacter, hero, false);

        // The running ones: a text, an action waiting in a long pause and an endless animation each.
        for (int i = 0; i < kRunning; ++i)
        {
            const TBrelloquinObject holder =
                game.CreateNamedObject(eObjects, hall, XN_SceneObjects, wxString::Format("Running %d", i));
            holder.SetPoint(XN_ObjectPosition, wxPoint((i * 37) % kWidth, (i * 53) % kHeight), false);
            const TBrelloquinObject item = game.CreateNamedObject(eObjects, gameObject, XN_GameItems, "");
            const TBrelloquinObject text = item.GetLink(XN_ObjectName);
            text.SetName(wxString::Format("Text %d", i));
            SetWording(text, "abcab<p1000>cabca<p1000>bc");

            const TBrelloquinObject action =
                game.CreateNamedObject(eActions, holder, XN_ObjectActions, wxString::Format("Action %d", i));
            TBrelloquinObject part;
            game.CreateObject(part, eActionParts, action, XN_ActionActionParts);
            part.SetInt(XN_ActionPartCommand, 30, false);
            part.SetInt(XN_ActionPartInt, 1000, false);
            part.SetInt(XN_ActionPartAltInt, 1, false);

            // An item's: entering a scene drops the endless animations of scene objects, which
            // their objects start again when shown.
            item.SetBool(XN_ObjectIsItem, true, false);
            const TBrelloquinObject animation =
                game.CreateNamedObject(eAnimations, item, XN_ObjectAnimations, wxString::Format("Animation %d", i));
            TSpriteList frames;
            for (int f = 0; f < 4; ++f)
                frames.push_back(SpriteOf(frame, 16, 16, wxPoint(0, 0)));
            animation.SetSprites(XN_AnimationSprites, frames, false);
            animation.SetInt(XN_AnimationPause, 100, false);
            animation.SetInt(XN_AnimationNumberOfLoops, 0, false);
        }

        // The bulk of a long game's state.
        for (int s = 0; s < kScenes; ++s)
        {
            const TBrelloquinObject scene =
                game.CreateNamedObject(eScenes, gameObject, XN_GameSceneLinks, wxString::Format("Scene %d", s));
            for (int o = 0; o < kObjectsPerScene; ++o)
            {
                const TBrelloquinObject object =
                    game.CreateNamedObject(eObjects, scene, XN_SceneObjects, wxString::Format("Object %d/%d", s, o));
                object.SetPoint(XN_ObjectPosition, wxPoint(o * 40, s % kHeight), false);
                const TBrelloquinObject value =
                    game.CreateNamedObject(eValues, object, XN_ObjectValues, wxString::Format("Value %d/%d", s, o));
                value.SetInt(XN_ValueInt, s * 100 + o, false);
                value.SetString(XN_ValueString, wxString::Format("state of object %d in scene %d", o, s), false);
                const TBrelloquinObject condition =
                    game.CreateNamedObject(eConditions, object, XN_ObjectConditions, wxString::Format("Seen %d/%d", s, o));
                condition.SetBool(XN_ConditionIsVariable, true, false);
                condition.SetBool(XN_ConditionValue, (s + o) % 2 == 0, false);
            }
        }
        return game.SaveFile(wxFileName(GamePath()), nullptr);
    }

    bool LoadGame()
    {
        engine = std::make_unique<TPlayerEngine>();
        TRuntimeCharacter::InstallFactory();
        TXMLReader reader;
        if (!engine->LoadGameFile(GamePath(), reader) || !engine->InitGame(reader, ""))
            return false;
        engine->RestartScene();
        engine->RunStartAction();
        return true;
    }

    bool StartRunning()
    {
        TBrelloquinGame& game = *engine->GetGameDatabase();
        TBrelloquinObject font;
        if (!FindByName(game, eFonts, "Main", font))
            return false;
        for (int i = 0; i < kRunning; ++i)
        {
            TBrelloquinObject text, action, animation;
            if (!FindByName(game, eTexts, wxString::Format("Text %d", i), text) ||
                !FindByName(game, eActions, wxString::Format("Action %d", i), action) ||
                !FindByName(game, eAnimations, wxString::Format("Animation %d", i), animation))
                return false;
            engine->ShowBackgroundText(text, nullptr, 0, font, wxPoint((i * 37) % kWidth, (i * 53) % kHeight));
            TActiveAction* running = TActionList::Get().StartAction(action);
            if (!running)
                return false;
            running->Run(false, nullptr);
            if (!TAnimationList::Get().ShowAnimation(animation, false, 100, false))
                return false;
        }
        Frame();
        // The game's own animations (the hero's, the cursor's) are listed too.
        fAnimations = TAnimationList::Get().GetAnimationCount();
        return fAnimations >= kRunning && IsRunning();
    }

    // Whether every text, action and animation still runs (after a restore too).
    bool IsRunning() const
    {
        int texts = 0;
        for (const auto& text : engine->GetBackgroundTexts())
            if (text->IsActive())
                ++texts;
        return texts == kRunning && TActionList::Get().GetCount() == kRunning &&
               TAnimationList::Get().GetAnimationCount() == fAnimations;
    }

    void Frame()
    {
        clock.Advance(16);
        engine->Update();
        engine->GetScene()->Draw();
    }

    // The menu as the player opens it, the first slot selected: a write goes there.
    bool OpenMenu()
    {
        TBrelloquinObject menu;
        if (!FindByName(*engine->GetGameDatabase(), eScenes, "Menu", menu))
            return false;
        engine->GetScene()->EnterScene(menu, false);
        Frame();
        engine->GetScene()->SelectSlotAt(kSlotArea.GetTopLeft() + wxPoint(5, 5));
        return engine->GetScene()->GetSelectedSlotIndex() == 0;
    }
};

TSaveGame& Game()
{
    static TSaveGame game;
    return game;
}

// The bare write: the savegame document into memory, then those bytes into a file.
bool BareWrite(TBrelloquinGame& game, const std::filesystem::path& path, size_t& bytes)
{
    TXMLWriter writer;
    if (!game.SaveSaveGame(writer, wxFileName("kxt_savedata0.xml")))
        return false;
    const TMemoryBuffer& buffer = writer.GetBuffer();
    bytes = buffer.GetLength();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(buffer.GetData(), 1, bytes, file) == bytes;
    return std::fclose(file) == 0 && written;
}

struct TRound
{
    double writeMs = 0, bareWriteMs = 0, restoreMs = 0, floorMs = 0;
    double restoreCpuMs = 0, floorCpuMs = 0;
    size_t documentBytes = 0;
};

// One round of the four, each timed alike; what failed, or null.
const char* RunRound(TSaveGame& game, TRound& round, bool bareFirst)
{
    TPlayerEngine& engine = *game.engine;
    const std::filesystem::path barePath = game.folder / "bare-savegame.xml";
    if (!game.OpenMenu())
        return "the menu's slot could not be selected";
    bool written = false, bareWritten = false, restored = false, floorRead = false;
    const auto write = [&] {
        const auto start = std::chrono::steady_clock::now();
        written = engine.WriteSaveGame(-1);
        round.writeMs = MillisecondsSince(start);
    };
    const auto bareWrite = [&] {
        const auto start = std::chrono::steady_clock::now();
        bareWritten = BareWrite(*engine.GetGameDatabase(), barePath, round.documentBytes);
        round.bareWriteMs = MillisecondsSince(start);
    };
    const auto restore = [&] {
        TSaveGameSlot slot(false, 0, -1, -1, nullptr);
        const std::clock_t cpuStart = std::clock();
        const auto start = std::chrono::steady_clock::now();
        restored = engine.RestoreSaveGame(&slot);
        round.restoreMs = MillisecondsSince(start);
        round.restoreCpuMs = CpuMillisecondsSince(cpuStart);
    };
    const auto streamFloor = [&] {
        std::ifstream file(barePath, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const std::clock_t cpuStart = std::clock();
        const auto start = std::chrono::steady_clock::now();
        floorRead = ReadWithStreamFloor(bytes.data(), bytes.size());
        round.floorMs = MillisecondsSince(start);
        round.floorCpuMs = CpuMillisecondsSince(cpuStart);
    };
    // The sides take turns at going first: the second of two runs finds the heap and the page
    // cache as the first left them.
    if (bareFirst)
    {
        bareWrite();
        write();
        streamFloor();
        restore();
    }
    else
    {
        write();
        bareWrite();
        restore();
        streamFloor();
    }

    game.Frame();
    if (!written)
        return "WriteSaveGame failed";
    if (!bareWritten)
        return "the bare write failed";
    if (!restored)
        return "RestoreSaveGame failed";
    if (!floorRead)
        return "the stream floor could not read the savegame document";
    if (!game.IsRunning())
        return "the restored game does not run every text, action and animation";
    return nullptr;
}

void SaveGame(benchmark::State& state)
{
    TSaveGame& game = Game();
    if (!game.ready)
    {
        state.SkipWithError(game.failure.c_str());
        return;
    }
    // One untimed round first, so that neither side pays for first use.
    TRound round;
    if (const char* failure = RunRound(game, round, false))
    {
        state.SkipWithError(failure);
        return;
    }
    TRound total;
    int rounds = 0;
    for (auto _ : state)
    {
        if (const char* failure = RunRound(game, round, rounds % 2 == 0))
        {
            state.SkipWithError(failure);
            return;
        }
        total.writeMs += round.writeMs;
        total.bareWriteMs += round.bareWriteMs;
        total.restoreMs += round.restoreMs;
        total.floorMs += round.floorMs;
        total.restoreCpuMs += round.restoreCpuMs;
        total.floorCpuMs += round.floorCpuMs;
        ++rounds;
    }
    TBenchFigures& figures = TBenchFigures::Get();
    figures.Add("savegame_document_bytes", static_cast<double>(round.documentBytes));
    figures.Add("savegame_write_ms", total.writeMs / rounds);
    figures.Add("bare_write_ms", total.bareWriteMs / rounds);
    figures.Add("savegame_write_ratio", total.writeMs / total.bareWriteMs);
    figures.Add("savegame_restore_ms", total.restoreMs / rounds);
    figures.Add("stream_floor_ms", total.floorMs / rounds);
    figures.Add("restore_to_stream_floor_ratio", total.restoreMs / total.floorMs);
    // The same sides in CPU time, which the load of a busy machine moves less.
    figures.Add("savegame_restore_cpu_ms", total.restoreCpuMs / rounds);
    figures.Add("stream_floor_cpu_ms", total.floorCpuMs / rounds);
    figures.Add("restore_to_stream_floor_cpu_ratio", total.restoreCpuMs / total.floorCpuMs);
}
BENCHMARK(SaveGame)->Iterations(kRounds)->Unit(benchmark::kMillisecond);

} // namespace
