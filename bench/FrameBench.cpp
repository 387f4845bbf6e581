// One frame of a generated 640 x 480 game (a background, 200 objects with 64 x 64 sprites, 4
// characters with a standing animation): the bare renderer drawing the same pictures at the same
// places with TTextureSprite::Draw, against a pass of the player's main loop on the game started
// as a new game, which runs the engine's update and its frame draw. Both sides clear and neither
// presents (the renderer's target takes the engine's frame and shows nothing); each side's time
// runs until its drawing is finished (glFinish), so the rasterising counts on both, as in a frame
// that is shown. The two sides take turns at going first in each round, so a change of load on the
// machine falls on both alike. Needs an OpenGL context (xvfb-run). The pass's pacing runs on a
// manual clock here, so its sleep costs nothing. Figures are printed last; goal: frame_ratio at
// most 1.25.
#include "BenchFixtures.h"
#include "TAlternatingRounds.h"
#include "TBenchFigures.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/TBrelloquinGame.h"
#include "data/model/TObjectList.h"
#include "data/files/TXMLReader.h"
#include "engine/character/TRuntimeCharacter.h"
#include "engine/shell/TEventSource.h"
#include "engine/shell/TMainLoop.h"
#include "engine/scene/TSceneRuntime.h"
#include "engine/shell/TPlayerEngine.h"
#include "platform/TClock.h"
#include "render/picture/TImage.h"
#include "render/picture/TPicturePNG.h"
#include "render/gl/TRendererGL.h"
#include "render/picture/TScrollView.h"
#include "render/gl/TTextureSprite.h"

#include <GL/glew.h>
#include <SDL/SDL.h>
#include <benchmark/benchmark.h>
#include <wx/filefn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace
{
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kObjects = 200;
constexpr int kSpriteSize = 64;
constexpr int kCharacters = 4;
constexpr int kRounds = 300;

wxPoint ObjectPosition(int i)
{
    return wxPoint((i * 197) % (kWidth - kSpriteSize), (i * 131) % (kHeight - kSpriteSize));
}

wxPoint CharacterPosition(int i)
{
    return wxPoint(80 + i * 140, 300);
}


class TNoEvents : public TEventSource
{
public:
    bool Poll(TSdlEvents::TEvent&) override { return false; }
    void Wait() override {}
};

// The window, the renderer, the game's files and the loaded engine, made once.
struct TFrameGame
{
    std::filesystem::path folder;
    std::unique_ptr<TRendererGL> renderer;
    std::unique_ptr<TPlayerEngine> engine;
    // What the engine draws of the game: the background, the objects and the characters' frames.
    std::vector<TSprite> pictures;
    bool ready = false;

    TFrameGame()
    {
        renderer = OpenBenchWindow(kWidth, kHeight);
        if (!renderer)
            return;
        folder = MakeBenchFolder("brq-framebench");
        if (folder.empty())
            return;
        ready = MakeGame() && LoadGame();
    }
    ~TFrameGame()
    {
        if (engine)
        {
            TBrelloquinGame* game = engine->GetGameDatabase();
            engine.reset();
            delete game;
        }
        renderer.reset();
        TRenderer::SetRenderer(nullptr);
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }

    bool MakeGame()
    {
        const std::filesystem::path background = folder / "background.png";
        if (!WritePatternPicture(background, kWidth, kHeight, 0, true))
            return false;
        TBrelloquinGame game;
        TBrelloquinObject gameObject;
        game.GetGameObject(gameObject);
        gameObject.SetPoint(XN_GameWindowResolution, wxPoint(kWidth, kHeight), false);
        TBrelloquinObject scene;
        game.CreateObject(scene, eScenes, gameObject, XN_GameSceneLinks);
        scene.SetName("scene");
        const TSprite sceneSprite = SpriteOf(background, kWidth, kHeight, wxPoint(0, 0));
        scene.SetSprite(XN_SceneSprite, sceneSprite, false);
        gameObject.SetLink(XN_GameFirstScene, scene, false);
        pictures.push_back(sceneSprite);

        for (int i = 0; i < kObjects; ++i)
        {
            const std::filesystem::path path = folder / ("object" + std::to_string(i % 10) + ".png");
            if (i < 10 && !WritePatternPicture(path, kSpriteSize, kSpriteSize, i + 1, true))
                return false;
            TBrelloquinObject object;
            game.CreateObject(object, eObjects, scene, XN_SceneObjects);
            object.SetName(wxString::Format("object %d", i));
            const TSprite sprite = SpriteOf(path, kSpriteSize, kSpriteSize, ObjectPosition(i));
            object.SetPoint(XN_ObjectPosition, ObjectPosition(i), false);
            TBrelloquinObject spriteObject(&object.GetLink(XN_ObjectSprite));
            spriteObject.SetSprite(XN_SpriteSprite, sprite, false);
            pictures.push_back(sprite);
        }

        for (int i = 0; i < kCharacters; ++i)
        {
            const std::filesystem::path path = folder / ("character" + std::to_string(i) + ".png");
            if (!WritePatternPicture(path, kSpriteSize, 2 * kSpriteSize, 20 + i, true))
                return false;
            TBrelloquinObject character;
            game.CreateObject(character, eCharacters, gameObject, XN_GameCharacterLinks);
            character.SetName(wxString::Format("character %d", i));
            // A new game puts the character at its start object, facing down.
            TBrelloquinObject start;
            game.CreateObject(start, eObjects, scene, XN_SceneObjects);
            start.SetName(wxString::Format("start %d", i));
            start.SetPoint(XN_ObjectPosition, CharacterPosition(i), false);
            start.SetInt(XN_ObjectDirection, 270, false);
            character.SetLink(XN_CharacterStartObject, start, false);
            const TBrelloquinObject& outfit = character.GetLink(XN_CharacterCurrentOutfit);
            TBrelloquinObject standing;
            game.CreateObject(standing, eAnimations, outfit, XN_OutfitStandingAnimations);
            standing.SetInt(XN_AnimationDirection, 270, false);
            const TSprite frame = SpriteOf(path, kSpriteSize, 2 * kSpriteSize, CharacterPosition(i));
            standing.SetSprites(XN_AnimationSprites, TSpriteList{frame}, false);
            pictures.push_back(frame);
            if (i == 0)
                gameObject.SetLink(XN_GameFirstCharacter, character, false);
        }
        return game.SaveFile(wxFileName(wxString((folder / "game.xml").string())), nullptr);
    }

    bool LoadGame()
    {
        engine = std::make_unique<TPlayerEngine>();
        TRuntimeCharacter::InstallFactory();
        TXMLReader reader;
        if (!engine->LoadGameFile(wxString((folder / "game.xml").string()), reader) || !engine->InitGame(reader, ""))
            return false;
        // The first scene is shown as a new game shows it; the scene runtime is the current view.
        engine->RestartScene();
        engine->RunStartAction();
        return engine->GetView() == engine->GetScene() && engine->GetScene()->GetSceneObjects().size() == kObjects + kCharacters &&
               engine->GetScene()->GetSceneCharacters().size() == kCharacters;
    }
};

TFrameGame& Game()
{
    static TFrameGame game;
    return game;
}

// The bare renderer's frame: the same pictures as sprites of their own (sharing the engine's
// textures), drawn at the same places through a view of the whole window.
struct TBareFrame
{
    TScrollView view;
    std::vector<std::unique_ptr<TTextureSprite>> sprites;

    explicit TBareFrame(const std::vector<TSprite>& pictures)
    {
        view.Reset(kWidth, kHeight);
        for (const TSprite& picture : pictures)
            sprites.push_back(std::make_unique<TTextureSprite>(picture, false, false));
    }

    void Draw(TRenderer& renderer)
    {
        renderer.Clear();
        view.MakeCurrent();
        for (auto& sprite : sprites)
            sprite->Draw(1.0f, -1);
    }
};

// Times one side's whole frame: its calls and the drawing they ask for, finished. What came
// before was finished within its own timing.
template <typename TFrame>
double TimeFrame(TFrame&& frame)
{
    const auto start = std::chrono::steady_clock::now();
    frame();
    glFinish();
    return MillisecondsSince(start);
}

void FrameBench(benchmark::State& state)
{
    TFrameGame& game = Game();
    if (!game.ready)
    {
        state.SkipWithError("no OpenGL window or the game could not be made");
        return;
    }
    TManualClock clock;
    TClock::Install(&clock);
    TNoEvents events;
    TMainLoop loop(events, *game.engine, wxPoint(kWidth, kHeight), wxPoint(kWidth, kHeight));
    TBareFrame bare(game.pictures);
    // Neither side presents: the engine's frame goes to a target that shows nothing.
    game.renderer->SetTarget([] {}, wxPoint(kWidth, kHeight));
    // One untimed frame of each first, so that neither side pays for first use.
    bare.Draw(*game.renderer);
    loop.RunPass();
    glFinish();

    TAlternatingRounds rounds;
    for (auto _ : state)
        rounds.Run([&] { return TimeFrame([&] { loop.RunPass(); }); },
                   [&] { return TimeFrame([&] { bare.Draw(*game.renderer); }); });
    game.renderer->SetTarget(nullptr, wxPoint(kWidth, kHeight));
    TClock::Install(nullptr);
    TBenchFigures& figures = TBenchFigures::Get();
    figures.Add("frame_engine_ms", rounds.GetFirstMeanMs());
    figures.Add("frame_bare_ms", rounds.GetSecondMeanMs());
    figures.Add("frame_ratio", rounds.GetRatio());
}
BENCHMARK(FrameBench)->Iterations(kRounds)->Unit(benchmark::kMillisecond);

} // namespace
