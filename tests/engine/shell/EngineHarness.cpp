// EngineHarness: the generated game and the engine running it.
#include "EngineHarness.h"

#include "ShellFixtures.h"
#include "data/files/GameXMLNames.h"
#include "data/files/TComposedFileRegistry.h"
#include "data/files/TXMLReader.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/model/TObjectList.h"
#include "engine/character/TCharacterInterfaceService.h"
#include "engine/scene/EventTypes.h"
#include "render/gl/TRendererGL.h"

namespace enginetest {

namespace {

// Adds a scene named as given under the game object's scene links; its background covers the whole
// picture from (0, 0) at the given size, and its scrollable area is that same rectangle, so only a
// picture larger than the window leaves room to scroll.
TBrelloquinObject MakeScene(TBrelloquinGame& game, const TBrelloquinObject& gameObject, const wxString& name,
                            const wxString& picture, const wxSize& size, bool scrollsOnEdges)
{
    const TBrelloquinObject scene = game.CreateNamedObject(eScenes, gameObject, XN_GameSceneLinks, name);
    scene.SetSprite(XN_SceneSprite, ShellSprite(picture, wxRect(wxPoint(0, 0), size)), false);
    scene.SetRect(XN_SceneScrollableArea, wxRect(wxPoint(0, 0), size), false);
    scene.SetInt(XN_SceneBrightness, 100, false);
    scene.SetBool(XN_SceneScrollOnEdges, scrollsOnEdges, false);
    return scene;
}

// A scene object: a 40-pixel square around the position.
TBrelloquinObject MakeObject(TBrelloquinGame& game, const TBrelloquinObject& scene, const wxString& name,
                             const wxPoint& position)
{
    const TBrelloquinObject object = game.CreateNamedObject(eObjects, scene, XN_SceneObjects, name);
    object.SetPoint(XN_ObjectPosition, position, false);
    // The polygon runs clockwise on screen from the top-left corner; for Door at (100, 100) it is
    // (80, 80), (120, 80), (120, 120), (80, 120), the square the boxed-door test checks at
    // 80..119.
    object.SetPoints(XN_ObjectPolygon,
                     {{position.x - 20, position.y - 20}, {position.x + 20, position.y - 20},
                      {position.x + 20, position.y + 20}, {position.x - 20, position.y + 20}},
                     false);
    return object;
}

// Two frames of one picture, 100 ms each, with the centre at the top-left pixel.
void FillCursorAnimation(const TBrelloquinObject& animation, const wxString& picture)
{
    // Both frames are copies of the same 8 x 8 sprite, so the cursor looks the same whichever
    // frame is shown.
    TSpriteList frames(2, ShellSprite(picture, wxRect(0, 0, 8, 8)));
    animation.SetSprites(XN_AnimationSprites, frames, false);
    animation.SetInt(XN_AnimationPause, 100, false);
    // With the centre at (0, 0) the cursor's top-left pixel sits on the pointer, so its colour can
    // be read a few pixels right of and below the pointer.
    animation.SetPoint(XN_AnimationCenter, wxPoint(0, 0), false);
}

} // namespace

// Every entry linked under XN_TextAll gets the same wording and speech path; a text with no
// entries is left as it is.
void SetWording(const TBrelloquinObject& text, const wxString& wording, const wxString& speech)
{
    TObjectList entries;
    text.GetLinks(XN_TextAll, false, entries);
    for (const auto& entry : entries)
    {
        entry->SetString(XN_TextLanguageText, wording, false);
        entry->SetPath(XN_TextLanguageSound, wxFileName(speech), false);
    }
}

// Writes the pictures first, then builds the game in memory and saves it to path; nothing is saved
// when a picture fails.
bool WriteEngineGame(const wxString& folder, const wxString& path, const EngineGameRecipe& recipe)
{
    // Joins folder and name with '/', so "hall.png" in folder F becomes "F/hall.png".
    const auto file = [&](const char* name) { return folder + "/" + name; };
    // The || chain stops at the first failed write, leaving any pictures already written in the
    // folder. font.png is 30 wide to hold the three letter boxes set below (10 + 12 + 8).
    if (!WriteSolidPng(file("hall.png"), recipe.hallSize.x, recipe.hallSize.y, kHallColour) ||
        !WriteSolidPng(file("cellar.png"), recipe.resolution.x, recipe.resolution.y, kCellarColour) ||
        !WriteSolidPng(file("active.png"), 8, 8, kCursorActiveColour) ||
        !WriteSolidPng(file("inactive.png"), 8, 8, kCursorInactiveColour) ||
        !WriteSolidPng(file("font.png"), 30, 20, 0xFFFFFF))
        return false;

    TBrelloquinGame game;
    TBrelloquinObject gameObject;
    // GetGameObject fills the handle, which is then written through for the game's own settings.
    game.GetGameObject(gameObject);
    gameObject.SetPoint(XN_GameWindowResolution, recipe.resolution, false);
    gameObject.SetInt(XN_GameHoldTime, 600, false);
    gameObject.SetInt(XN_GameScrollSpeed, recipe.scrollSpeed, false);
    gameObject.SetInt(XN_GameFadeEffect, 0, false);

    const TBrelloquinObject hall =
        MakeScene(game, gameObject, "Hall", file("hall.png"), recipe.hallSize, recipe.hallScrollsOnEdges);
    const TBrelloquinObject cellar = MakeScene(game, gameObject, "Cellar", file("cellar.png"),
                                               wxSize(recipe.resolution.x, recipe.resolution.y), false);
    gameObject.SetLink(XN_GameFirstScene, hall, false);
    // Door and Chest are made alike: a square object in Hall plus an action "Open Door" or "Open
    // Chest" run on a left click.
    for (const auto& [name, position] : {std::pair{"Door", wxPoint(100, 100)}, std::pair{"Chest", wxPoint(300, 200)}})
    {
        const TBrelloquinObject object = MakeObject(game, hall, name, position);
        const TBrelloquinObject action =
            game.CreateNamedObject(eActions, object, XN_ObjectActions, wxString("Open ") + name);
        action.SetInt(XN_ActionExecutionType, eExecutionTypeLeftMouseClickIm, false);
    }

    const TBrelloquinObject verbs = game.CreateNamedObject(eInterfaces, gameObject, XN_GameInterfaces, "Verbs");
    const TBrelloquinObject walk = game.CreateNamedObject(eButtons, verbs, XN_InterfaceButtons, "Walk");
    const TBrelloquinObject look = game.CreateNamedObject(eButtons, verbs, XN_InterfaceButtons, "Look");
    // Walk is the interface's standard command; Look has no other role here beyond sharing the
    // cursor.
    verbs.SetLink(XN_InterfaceStandardCommand, walk, false);
    const TBrelloquinObject arrow = game.CreateNamedObject(eCursors, gameObject, XN_GameCursors, "Arrow");
    // The cursor's two animations are reached through its links and filled in place rather than
    // created here.
    FillCursorAnimation(arrow.GetLink(XN_CursorActiveAnimation), file("active.png"));
    FillCursorAnimation(arrow.GetLink(XN_CursorInactiveAnimation), file("inactive.png"));
    walk.SetLink(XN_ButtonCursor, arrow, false);
    look.SetLink(XN_ButtonCursor, arrow, false);

    const TBrelloquinObject hero = game.CreateNamedObject(eCharacters, gameObject, XN_GameCharacterLinks, "Hero");
    const TBrelloquinObject sidekick = game.CreateNamedObject(eCharacters, gameObject, XN_GameCharacterLinks, "Sidekick");
    const TBrelloquinObject heroStart = MakeObject(game, hall, "HeroStart", wxPoint(320, 400));
    heroStart.SetInt(XN_ObjectDirection, -1, false);
    const TBrelloquinObject sidekickStart = MakeObject(game, cellar, "SidekickStart", wxPoint(200, 300));
    sidekickStart.SetInt(XN_ObjectDirection, 90, false);
    // Each start object places its character: Hero in Hall at (320, 400), Sidekick in Cellar at
    // (200, 300).
    hero.SetLink(XN_CharacterStartObject, heroStart, false);
    sidekick.SetLink(XN_CharacterStartObject, sidekickStart, false);
    gameObject.SetLink(XN_GameFirstCharacter, hero, false);

    const TBrelloquinObject font = game.CreateNamedObject(eFonts, gameObject, XN_GameFontLinks, "Main");
    font.SetSprite(XN_FontSprite, ShellSprite(file("font.png"), wxRect(0, 0, 30, 20)), false);
    // Letter boxes are x, y, width, height and pair with the alphabet in order: 'a' spans x 0..9,
    // 'b' 10..21, 'c' 22..29.
    font.SetRects(XN_FontLetters, {{0, 0, 10, 20}, {10, 0, 12, 20}, {22, 0, 8, 20}}, false);
    font.SetString(XN_FontAlphabet, "abc", false);

    // The start action has no parts, so running it starts a new game without side effects of its
    // own.
    const TBrelloquinObject start = game.CreateNamedObject(eActions, gameObject, XN_GameActions, "Start");
    gameObject.SetLink(XN_GameStartAction, start, false);

    if (recipe.menu)
    {
        // The menu reuses cellar.png at window size, so it shows the cellar's colour.
        const TBrelloquinObject menu = MakeScene(game, gameObject, "Menu", file("cellar.png"),
                                                 wxSize(recipe.resolution.x, recipe.resolution.y), false);
        menu.SetBool(XN_SceneIsMenu, true, false);
    }
    if (recipe.dialog)
    {
        // The dialog pictures are written only for a dialog recipe; a failure returns before the
        // game is saved.
        if (!WriteSolidPng(file("talk-active.png"), 8, 8, kTalkActiveColour) ||
            !WriteSolidPng(file("talk-inactive.png"), 8, 8, kTalkInactiveColour))
            return false;
        const TBrelloquinObject talk = game.CreateNamedObject(eCursors, gameObject, XN_GameCursors, "Talk");
        FillCursorAnimation(talk.GetLink(XN_CursorActiveAnimation), file("talk-active.png"));
        FillCursorAnimation(talk.GetLink(XN_CursorInactiveAnimation), file("talk-inactive.png"));
        hero.SetLink(XN_CharacterDialogCursor, talk, false);
        hero.SetLink(XN_CharacterActiveDialogFont, font, false);
        hero.SetLink(XN_CharacterInactiveDialogFont, font, false);
        hero.SetRect(XN_CharacterDialogArea, kDialogArea, false);
        hero.SetInt(XN_CharacterDialogVerticalSpace, 5, false);
        gameObject.SetLink(XN_GameActiveCommand, walk, false);
        const TBrelloquinObject chat = game.CreateNamedObject(eDialogs, hero, XN_CharacterDialogs, "Chat");
        // Each choice is named after its wording, and both use only the letters the font "Main"
        // knows.
        for (const char* wording : {"ab", "c"})
        {
            const TBrelloquinObject part = game.CreateNamedObject(eDialogParts, chat, XN_DialogDialogParts, wording);
            part.SetBool(XN_DialogPartAvailable, true, false);
            SetWording(part.GetLink(XN_DialogPartText), wording);
        }
    }
    // extend runs after everything above, so it can replace any setting made here, as the
    // boxed-door recipe does with the active command.
    if (recipe.extend)
        recipe.extend(game, gameObject);
    return game.SaveFile(wxFileName(path), nullptr);
}

// The factory is installed process-wide, so it serves every runtime character made until the
// destructor installs an empty one; the default ignores its second argument.
EngineHarness::EngineHarness(TRuntimeCharacterBase::TFactory factory)
{
    if (!factory)
        factory = [](const TBrelloquinObject& character, const TBrelloquinObject&) {
            return std::make_unique<THarnessCharacter>(character);
        };
    TRuntimeCharacterBase::InstallFactory(std::move(factory));
}

EngineHarness::~EngineHarness()
{
    // Quit comes first so the engine is gone while the renderer is still installed; the global
    // renderer is cleared only if it is still this harness's.
    Quit();
    if (TRenderer::GetRenderer() == fRenderer.get())
        TRenderer::SetRenderer(nullptr);
    fRenderer.reset();
    TRuntimeCharacterBase::InstallFactory({});
}

::testing::AssertionResult EngineHarness::Start(const EngineGameRecipe& recipe)
{
    // Frames are read back from the window, so a game larger than it could not be read in full.
    if (recipe.resolution.x > kGLWindowWidth || recipe.resolution.y > kGLWindowHeight)
        return ::testing::AssertionFailure() << "the game is larger than the test window";
    if (!MakeGLWindow())
        return ::testing::AssertionFailure() << "no OpenGL context could be made: " << SDL_GetError()
                                             << " (run under xvfb-run with Mesa's llvmpipe)";
    // fResolution is kept for the renderer's Init and for PixelAt.
    fResolution = recipe.resolution;
    fPulledAudio = recipe.pulledAudio;
    if (!WriteEngineGame(fDir.Path(), GamePath(), recipe))
        return ::testing::AssertionFailure() << "the game could not be written";

    // Frames are read back from the back buffer, so presenting does nothing.
    fRenderer = std::make_unique<TRendererGL>([] {});
    // The renderer is made the current one before Init and before the engine is loaded.
    TRenderer::SetRenderer(fRenderer.get());
    if (!fRenderer->Init(fResolution))
        return ::testing::AssertionFailure() << "the renderer could not be initialised";

    return Load(recipe.language);
}

::testing::AssertionResult EngineHarness::StartAgain(const wxString& language)
{
    // StartAgain needs an earlier Start: it reuses the game file, the renderer and the
    // pulled-audio choice made there.
    if (!fEngine)
        return ::testing::AssertionFailure() << "no game was started";
    Quit();
    return Load(language);
}

::testing::AssertionResult EngineHarness::Load(const wxString& language)
{
    // Each load builds a fresh engine. With pulled audio the engine owns the output while fAudio
    // keeps a raw pointer to it, which Quit clears.
    fEngine = std::make_unique<TPlayerGame>();
    fEngine->SetVideosEnabled(false);
    if (fPulledAudio)
    {
        auto output = std::make_unique<PullAudioOutput>();
        fAudio = output.get();
        fEngine->SetAudioOutput(std::move(output));
    }
    // The one reader is shared: LoadGameFile fills it and InitGame reads it, then the listener is
    // registered, in that order.
    TXMLReader reader;
    if (!fEngine->LoadGameFile(GamePath(), reader))
        return ::testing::AssertionFailure() << "the game file could not be loaded";
    if (!fEngine->InitGame(reader, language))
        return ::testing::AssertionFailure() << "the game could not be initialised";
    fEngine->RegisterGameListener();
    return ::testing::AssertionSuccess();
}

void EngineHarness::Quit()
{
    if (fEngine)
    {
        // The database is fetched before the engine is reset, since it can no longer be asked for
        // afterwards, and is deleted once the engine is gone.
        TBrelloquinGame* game = fEngine->GetGameDatabase();
        fEngine.reset();
        delete game;
    }
    fAudio = nullptr;
    TComposedFileRegistry::CloseAllComposedFiles();
}

void EngineHarness::StartNewGame()
{
    // The scene is restarted before the start action runs.
    fEngine->RestartScene();
    fEngine->RunStartAction();
}

void EngineHarness::Frame(int milliseconds)
{
    // The clock moves first, so Update sees the time passed, and the frame is cleared before Draw,
    // so PixelAt reads only what this frame drew.
    fClock.Advance(milliseconds);
    fEngine->Update();
    fRenderer->Clear();
    fEngine->Draw();
}

void EngineHarness::Move(const wxPoint& point)
{
    fEngine->DispatchMouse(0, point);
    fEngine->OnMouseMove(point);
}

void EngineHarness::ButtonDown(const wxPoint& point, int button)
{
    fEngine->DispatchMouse(0, point);
    fEngine->OnButtonDown(point, button);
}

void EngineHarness::Click(const wxPoint& point, int kind)
{
    fEngine->DispatchMouse(0, point);
    fEngine->OnClick(point, kind);
}

void EngineHarness::Hold(const wxPoint& point)
{
    fEngine->DispatchMouse(0, point);
    fEngine->OnHold(point);
}

void EngineHarness::Key(uint16_t character, int keyCode, int modifiers)
{
    fEngine->OnKey(character, keyCode, modifiers);
}

void EngineHarness::KeyUp(uint16_t character, int keyCode, int modifiers)
{
    fEngine->OnKeyUp(character, keyCode, modifiers);
}

GLPixel EngineHarness::PixelAt(int x, int y) const
{
    return ReadGLPixel(x, y, fResolution.y);
}

std::vector<float> EngineHarness::PlaySound(int frames)
{
    // EXPECT_NE records the failure but lets the test go on; without pulled audio an empty vector
    // comes back.
    EXPECT_NE(fAudio, nullptr) << "the recipe plays no pulled audio";
    return fAudio ? fAudio->Pull(frames) : std::vector<float>();
}

TBrelloquinObject EngineHarness::GameObject()
{
    TBrelloquinObject gameObject;
    Game().GetGameObject(gameObject);
    return gameObject;
}

// A linear scan of the table that returns the first exact name match; a default handle when
// nothing matches.
TBrelloquinObject EngineHarness::FindIn(TBrelloquinGame& game, int tableId, const wxString& name)
{
    TObjectList objects;
    game.GetObjects(tableId, objects, false);
    for (const auto& object : objects)
        if (object->GetName() == name)
            return *object;
    return TBrelloquinObject();
}

TRuntimeCharacterBase* EngineHarness::Character(const wxString& name)
{
    // An unknown name passes an empty handle to FindCharacter.
    return fEngine->FindCharacter(Find(eCharacters, name));
}

void LinkedRuntimeInterfaces(const TBrelloquinObject& character, std::vector<TRuntimeInterface*>& interfaces)
{
    // The list is cleared first, so it is empty when no interface service exists.
    interfaces.clear();
    TCharacterInterfaceService* service = TCharacterInterfaceService::Get();
    if (!service)
        return;
    std::vector<TRuntimeInterface*> all;
    service->GetAllInterfaces(all);
    TObjectList wanted;
    character.GetSortedLinks(XN_CharacterInterfaces, wanted);
    // The outer loop follows the character's sorted links, which keeps their order; each runtime
    // whose interface object equals the link is appended.
    for (const auto& object : wanted)
        for (TRuntimeInterface* runtime : all)
            if (service->GetInterfaceObject(*runtime) == *object)
                interfaces.push_back(runtime);
}

} // namespace enginetest
