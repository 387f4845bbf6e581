// Tests of the engine's frame on a game made in the test, on a manual clock: the order of the
// update's steps seen through recording services and characters, the action text of each mode,
// the quake's shake, edge scrolling, walking-sound placement and finishing every walk.
#include "engine/shell/TPlayerEngine.h"

#include "ScopedClock.h"
#include "ScopedTempDir.h"
#include "data/files/GameXMLNames.h"
#include "data/game/TBrelloquinGame.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/game/kinds/core/TText.h"
#include "data/game/kinds/core/TTextLanguage.h"
#include "data/game/kinds/display/TButton.h"
#include "data/model/TObjectList.h"
#include "engine/scene/SceneFixtures.h"
#include "engine/scene/SceneRuntimeFixtures.h"
#include "engine/scene/TSceneRuntime.h"
#include "engine/shell/TConsoleService.h"
#include "engine/shell/TCursorManager.h"
#include "platform/TRandom.h"
#include "render/gl/FakeRenderer.h"
#include "render/gl/TRuntimeFontList.h"
#include "render/picture/SpriteFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A character that notes each step the engine asks of it; its scale and walking sound are set.
class FrameCharacter : public scenetest::TFakeCharacter
{
public:
    // The log is shared with the other recorders, so its order is the order in which the engine
    // called all of them.
    FrameCharacter(const TBrelloquinObject& data, Log& log)
        : TFakeCharacter(data)
        , fLog(log)
    {
    }

    // Returns an empty rectangle; only the call matters, and the update's scrolling step makes it
    // when the view follows this character.
    wxRect GetFrameRect() override
    {
        Note("frame");
        return {};
    }
    int GetDrawOrder() override
    {
        Note("order");
        return TFakeCharacter::GetDrawOrder();
    }
    void UpdateRandomAnimation() override { Note("idle"); }
    void UpdateWalking() override { Note("walk"); }
    void UpdateFollowing() override { Note("follow"); }
    void FinishWalk() override { Note("finish"); }
    // Scale and walking-sound state come from the fields below, which the tests set for each
    // character.
    int16_t GetScale() override { return fScale; }
    bool IsWalkingSoundPlaying() override { return fWalkingSound; }
    // The path carries the character's name, so the sound line in the log names the walker:
    // "/steps/jo.wav" is logged as "sound jo ...".
    void GetWalkingSoundPath(wxFileName& path) override { path = wxFileName("/steps/" + GetName() + ".wav"); }

    int16_t fScale = 100;
    bool fWalkingSound = false;

private:
    // Each entry is the step followed by the character's name, for example "walk jo".
    void Note(const char* step) { fLog.push_back(std::string(step) + " " + GetName().ToStdString()); }
    Log& fLog;
};

class FrameActions : public scenetest::TFakeActionService
{
public:
    explicit FrameActions(Log& log, const TPlayerEngineBase& engine)
        : fLog(log)
        , fEngine(engine)
    {
    }
    // The pointer-at-edge flag tells whether edge scrolling has run yet.
    void RunAllActions() override { fLog.push_back(fEngine.IsMouseAtEdge() ? "run (edge)" : "run"); }
    void PurgeStoppedActions() override { fLog.push_back("purge"); }

private:
    Log& fLog;
    // Kept so that RunAllActions can read the edge flag at the moment the actions run.
    const TPlayerEngineBase& fEngine;
};

class FrameAnimations : public scenetest::TFakeAnimationService
{
public:
    explicit FrameAnimations(Log& log)
        : fLog(log)
    {
    }
    // Returns no instance; only the animation's name is logged, and that is how the cursor's
    // active or inactive look shows up.
    TAnimationInstanceBase* ShowAnimation(const TBrelloquinObject& animation, bool, int16_t, bool) override
    {
        fLog.push_back("show " + animation.GetName().ToStdString());
        return nullptr;
    }
    void UpdateAnimations() override { fLog.push_back("animations"); }

private:
    Log& fLog;
};

class FrameSound : public scenetest::TRecordingSoundSystem
{
public:
    explicit FrameSound(Log& log)
        : fLog(log)
    {
    }
    void SetVolumeAndPan(const wxString& name, int volume, int pan) override
    {
        // GetName drops the folder and the extension; the volume and the pan follow as numbers.
        fLog.push_back(wxString::Format("sound %s %d %d", wxFileName(name).GetName(), volume, pan).ToStdString());
    }
    // The sound system's fade step is logged, with the finish flag marked when it is set.
    void FadeStep(bool finishNow) override { fLog.push_back(finishNow ? "fade (finish)" : "fade"); }

private:
    Log& fLog;
};

// Notes the current view's scroll position at each draw (the quake shifts it around the frame).
class FrameConsole : public TConsoleService
{
public:
    explicit FrameConsole(const TPlayerEngineBase& engine)
        : fEngine(engine)
    {
        // The console is installed for the fixture's lifetime and removed in the destructor, so
        // the service never outlives the fixture.
        Install(this);
    }
    ~FrameConsole() override { Install(nullptr); }
    bool HandleKey(uint16_t, int, int) override { return false; }
    // GetView() is read at every draw, which is why the tests first make the scene runtime the
    // current view.
    void Draw() override { fScrollAtDraw.push_back(fEngine.GetView()->GetScrollPosition()); }
    void UpdateLayout() override {}

    std::vector<wxPoint> fScrollAtDraw;

private:
    const TPlayerEngineBase& fEngine;
};

// The engine with the test's characters and sound system in place of the game's.
class FrameEngine : public TPlayerEngine
{
public:
    // The engine sees only the characters the test added, in the order they were added.
    const std::vector<TRuntimeCharacterBase*>& GetCharacters() const override { return fTestCharacters; }
    TSoundSystem* GetSoundSystem() const override { return fSound; }
    TRuntimeCharacterBase* GetScrollCharacter() const override { return fTestScrollCharacter; }

    // The scene runtime becomes the current view of a window of that size.
    void ShowScene(int width, int height)
    {
        fWindowSize = wxPoint(width, height);
        Reset(width, height);
        // Makes GetView() return the scene runtime, reset to the window's size, which FrameConsole
        // reads at every draw.
        fCurrentView = GetScene();
    }
    void SetMouse(const wxPoint& point) { fMousePosition = point; }
    void SetScrollSpeed(float pixelsPerMs) { fScrollSpeed = pixelsPerMs; }

    // Pointers to objects the fixture owns; the engine only reads them.
    std::vector<TRuntimeCharacterBase*> fTestCharacters;
    TRuntimeCharacterBase* fTestScrollCharacter = nullptr;
    TSoundSystem* fSound = nullptr;
};

class PlayerEngineFrameTest : public ::testing::Test
{
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    PlayerEngineFrameTest()
    {
        // The engine's own database goes into fGameOwner, which deletes it when the fixture goes.
        fGameOwner.reset(fEngine.GetGameDatabase());
        fEngine.fSound = &fSound;
        TObjectList languages;
        fGameOwner->GetObjects(eLanguages, languages, true);
        // Texts are read in the game's first language, the same one the command's name is set in
        // later.
        TText::SetCurrentLanguage(*languages.Front());
        Game().SetInt(XN_GameFadeEffect, 0, false);
        fScene = Create(eScenes, Game(), XN_GameSceneLinks, "hall");
        TSprite background;
        // The background and the scrollable area are 1280 x 480 against a 640 x 480 window, so the
        // view scrolls from x 0 to 640 and not at all vertically.
        background.SetCutting(wxRect(0, 0, 2 * kWidth, kHeight));
        fScene.SetSprite(XN_SceneSprite, background, false);
        fScene.SetRect(XN_SceneScrollableArea, wxRect(0, 0, 2 * kWidth, kHeight), false);
        fScene.SetInt(XN_SceneBrightness, 100, false);
        fScene.SetBool(XN_SceneScrollOnEdges, true, false);
        fEngine.ShowScene(kWidth, kHeight);
        // At 0.5 pixels per millisecond, 100 ms of edge scrolling moves the view 50 pixels.
        fEngine.SetScrollSpeed(0.5f);
    }

    TBrelloquinObject Game() const
    {
        TBrelloquinObject game;
        fGameOwner->GetGameObject(game);
        return game;
    }
    TBrelloquinObject Create(int table, const TBrelloquinObject& parent, int field, const wxString& name = {})
    {
        TBrelloquinObject object;
        fGameOwner->CreateObject(object, table, parent, field);
        // An empty name leaves whatever name the database gave the object.
        if (!name.empty())
            object.SetName(name);
        return object;
    }
    FrameCharacter& AddCharacter(const wxString& name, const TBrelloquinObject& scene, const wxPoint& position)
    {
        const TBrelloquinObject data = Create(eCharacters, Game(), XN_GameCharacterLinks, name);
        data.SetLink(XN_CharacterScene, scene, false);
        data.SetPoint(XN_CharacterPosition, position, false);
        fCharacters.push_back(std::make_unique<FrameCharacter>(data, fLog));
        // The runtime character is placed where its data says and joins the engine's list in call
        // order, which sets the order of the walk and follow lines.
        fCharacters.back()->PlaceAt(position);
        fEngine.fTestCharacters.push_back(fCharacters.back().get());
        return *fCharacters.back();
    }
    // Enters the hall (a game scene, no transition) and forgets what the entry asked.
    void Enter()
    {
        fEngine.GetScene()->EnterScene(fScene, false);
        // The entry's own calls are dropped, so each test sees only what it triggers itself.
        fLog.clear();
    }
    // An active command named "ab" in a font whose "a" is 10 wide, "b" 12, all 20 high; the action
    // text "ab " measures 38 x 20.
    void MakeActionTextGame()
    {
        // A 30 x 20 white picture; the letter rectangles cut "a" from x 0, 10 wide, and "b" from x
        // 10, 12 wide.
        WriteSolidPng(fDir.File("font.png"), 30, 20, {255, 255, 255, 255}, true);
        const TBrelloquinObject font = Create(eFonts, Game(), XN_GameFontLinks, "font");
        font.SetRects(XN_FontLetters, {{0, 0, 10, 20}, {10, 0, 12, 20}}, false);
        font.SetString(XN_FontAlphabet, "ab", false);
        font.SetInt(XN_FontLetterSpacing, 2, false);
        font.SetSprite(XN_FontSprite, TSprite(wxFileName(fDir.File("font.png"))), false);
        Game().SetLink(XN_GameActionTextFont, font, false);
        TObjectList fonts;
        fonts.PushBack(font);
        // The runtime font list is built from this one font, so SelectFont can find it by its data
        // object.
        fEngine.GetFontList()->Build(fonts);

        const TBrelloquinObject verbs = Create(eInterfaces, Game(), XN_GameInterfaces, "verbs");
        const TBrelloquinObject command = Create(eButtons, verbs, XN_InterfaceButtons, "ab");
        command.SetInt(XN_ButtonType, TButton::eButtonCommand, false);
        TText(command.GetLink(XN_ButtonName)).GetTextLanguage().SetString(XN_TextLanguageText, "ab", false);
        // This active command, named "ab", is the one whose action text the mode test expects to
        // see drawn.
        Game().SetLink(XN_GameActiveCommand, command, false);
    }
    void Advance(int milliseconds) { fClock.Advance(milliseconds); }

    // Declared first, so it is built before and destroyed after every recorder that holds a
    // reference to it.
    Log fLog;
    ScopedClock fClock;
    ScopedTempDir fDir;
    FakeRenderer fRenderer;
    FrameSound fSound{fLog};
    // The engine leaves its database to its owner; these go after the engine, before the database.
    std::unique_ptr<TBrelloquinGame> fGameOwner;
    std::vector<std::unique_ptr<FrameCharacter>> fCharacters;
    FrameEngine fEngine;
    // Declared after fEngine, which it reads through a reference, so it is built after the engine
    // and destroyed before it.
    FrameActions fActions{fLog, fEngine};
    FrameAnimations fAnimations{fLog};
    // Built after the engine and destroyed before it, so the installed console never reads an
    // engine that is gone.
    FrameConsole fConsole{fEngine};
    TBrelloquinObject fScene;
};

TEST_F(PlayerEngineFrameTest, TheUpdateRunsItsStepsInOrder)
{
    // Jo is in the hall and walks with a sound; Al waits in another scene.
    FrameCharacter& jo = AddCharacter("jo", fScene, wxPoint(320, 400));
    jo.fWalkingSound = true;
    // Al is in another scene: the idle step skips him, yet the walking and following steps still
    // reach him.
    AddCharacter("al", Create(eScenes, Game(), XN_GameSceneLinks, "yard"), wxPoint(10, 10));
    Create(eObjects, fScene, XN_SceneObjects, "door").SetPoint(XN_ObjectPosition, wxPoint(100, 100), false);
    // The view follows jo towards a point, so the scrolling step asks for jo's frame.
    fEngine.fTestScrollCharacter = &jo;
    Game().SetBool(XN_GameScrollTo, true, false);
    // A cursor shown active: nothing is under the pointer, so the update turns it inactive.
    const TBrelloquinObject cursor = Create(eCursors, Game(), XN_GameCursors, "pointer");
    cursor.GetLink(XN_CursorActiveAnimation).SetName("active");
    cursor.GetLink(XN_CursorInactiveAnimation).SetName("inactive");
    fEngine.GetCursorManager()->AddCursor(cursor);
    fEngine.GetCursorManager()->SelectCursor(true, cursor.GetId().fObjectId, true);
    // The middle of the window is on no edge, yet the flag still holds its earlier value when the
    // actions run and turns false only in edge scrolling.
    fEngine.SetMouse(wxPoint(320, 240));
    Enter();

    // 500 ms is the walking-sound interval, so this update also places jo's sound.
    Advance(500);
    fEngine.Update();
    const Log expected = {
        "frame jo",                  // scrolling
        "sound jo 100 0",            // walking sounds
        "idle jo",                   // idle animations of the scene's characters
        "animations",                // the animation instances
        "walk jo", "follow jo", "walk al", "follow al", // every character walks, then follows
        "show inactive",             // the cursor's look
        "run (edge)", "purge",       // the running actions, before edge scrolling
        "order jo",                  // the draw list
        "fade",                      // the sound system's fade step
    };
    EXPECT_EQ(fLog, expected);
    EXPECT_FALSE(fEngine.IsMouseAtEdge()) << "edge scrolling ran after the actions";
}

TEST_F(PlayerEngineFrameTest, CharactersStandStillWhileAMenuIsShown)
{
    AddCharacter("jo", fScene, wxPoint(320, 400));
    // The scene is marked as a menu before it is entered, so UpdateCharacters moves nobody.
    fScene.SetBool(XN_SceneIsMenu, true, false);
    Enter();
    fEngine.UpdateCharacters();
    EXPECT_TRUE(fLog.empty());

    // Finishing the walks still reaches a character inside a menu.
    fEngine.FinishAllWalks();
    EXPECT_EQ(fLog, (Log{"finish jo"}));
}

TEST_F(PlayerEngineFrameTest, TheActionTextFollowsItsMode)
{
    MakeActionTextGame();
    // Centring uses integer halves: 201 / 2 is 100 and 38 / 2 is 19, so the text starts at x 181
    // and keeps the rectangle's top, 50.
    Game().SetRect(XN_GameActionTextRect, wxRect(100, 50, 201, 30), false);
    Enter();
    wxPoint size;
    fEngine.GetFontList()->SelectFont(Game().GetLink(XN_GameActionTextFont));
    fEngine.GetFontList()->MeasureText("ab ", size);
    ASSERT_EQ(size, wxPoint(38, 20));

    struct ActionTextCase
    {
        const char* what;
        int mode;
        bool cursorVisible;
        wxPoint pointer;
        bool drawn;
        wxPoint at;
    };
    // At (630, 475) the 38 x 20 text would leave the 640 x 480 window, so it moves to (602, 460);
    // a hidden cursor hides even the text of mode 1.
    const ActionTextCase cases[] = {
        {"no action text", 0, true, {100, 100}, false, {}},
        {"a hidden cursor", 1, false, {100, 100}, false, {}},
        {"at the pointer", 1, true, {100, 100}, true, {100, 100}},
        {"kept inside the bottom-right corner", 1, true, {630, 475}, true, {kWidth - 38, kHeight - 20}},
        {"centred in the rectangle", 2, true, {630, 475}, true, {100 + 100 - 19, 50}},
        {"at the origin in another mode", 7, true, {630, 475}, true, {0, 0}},
    };
    for (const ActionTextCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        Game().SetInt(XN_GameDrawActionText, c.mode, false);
        fEngine.GetCursorManager()->SetVisible(c.cursorVisible);
        fEngine.GetCursorManager()->SetMousePosition(c.pointer.x, c.pointer.y);
        fRenderer.draws.clear();
        fRenderer.calls.clear();
        fConsole.fScrollAtDraw.clear();

        fEngine.Draw();
        // Only the text draws pictures here ("a" and "b"; the space draws nothing): the scene and
        // the cursor have none.
        ASSERT_EQ(fRenderer.draws.size(), c.drawn ? 2u : 0u);
        if (c.drawn)
        {
            // The first draw is "a", so its top-left corner is where the whole text starts.
            EXPECT_EQ(fRenderer.draws[0].destination.GetTopLeft(), c.at);
        }
        EXPECT_EQ(fConsole.fScrollAtDraw.size(), 1u) << "the console is drawn once either way";
        EXPECT_EQ(fRenderer.calls.front(), "Clear");
        EXPECT_EQ(fRenderer.calls.back(), "Present");
    }
}

TEST_F(PlayerEngineFrameTest, AQuakeShiftsTheViewAroundEachFrameOnly)
{
    Enter();
    // The view stands at x 200, the point every shifted draw position below is compared with.
    fEngine.GetScene()->SetScrollX(200);
    TRandom::Seed(7);
    // Force 3 with a period of 100 ms; the seed makes the offsets the same on every run.
    fEngine.StartQuake(3, 100);
    std::vector<wxPoint> offsets{fEngine.GetQuakeOffset()};
    for (int frame = 0; frame < 20; ++frame)
    {
        SCOPED_TRACE(frame);
        // A frame at exactly the quake's 100 ms keeps the offset; one past it draws a new one.
        for (int milliseconds : {100, 1})
        {
            Advance(milliseconds);
            const wxPoint before = fEngine.GetQuakeOffset();
            fEngine.Draw();
            const wxPoint offset = fEngine.GetQuakeOffset();
            if (milliseconds == 100)
                EXPECT_EQ(offset, before);
            else
                offsets.push_back(offset);
            // The console draws with the view moved back by the offset: an offset of (2, -1) puts
            // it at (198, 1).
            EXPECT_EQ(fConsole.fScrollAtDraw.back(), wxPoint(200, 0) - offset);
            EXPECT_EQ(fEngine.GetScene()->GetScrollPosition(), wxPoint(200, 0)) << "the shake never stays";
        }
    }
    bool changed = false;
    for (const wxPoint& offset : offsets)
    {
        // With force 3, each coordinate stays between -3 and 2.
        EXPECT_TRUE(offset.x >= -3 && offset.x <= 2 && offset.y >= -3 && offset.y <= 2);
        changed = changed || offset != offsets.front();
    }
    // Over twenty redraws at least one offset must differ from the first, so the shake really
    // moves.
    EXPECT_TRUE(changed);

    fEngine.StopQuake();
    fEngine.Draw();
    // Once the quake is stopped, the view draws at its own scroll position.
    EXPECT_EQ(fConsole.fScrollAtDraw.back(), wxPoint(200, 0));
}

TEST_F(PlayerEngineFrameTest, EdgeScrollingMovesByTime)
{
    struct EdgeCase
    {
        const char* what;
        bool onEdges;
        float startX;
        wxPoint pointer;
        int milliseconds;
        float endX;
        bool atEdge;
    };
    // 0.5 pixels per millisecond.
    const EdgeCase cases[] = {
        {"left edge at the start", true, 0, {0, 240}, 100, 0, true},
        {"left edge", true, 100, {5, 240}, 100, 50, true},
        {"right edge", true, 100, {kWidth - 5, 240}, 100, 150, true},
        {"right edge at the end", true, kWidth, {kWidth - 1, 240}, 100, kWidth, true},
        {"bottom edge of a view without height to scroll", true, 100, {320, kHeight - 5}, 100, 100, true},
        {"middle", true, 100, {320, 240}, 100, 100, false},
        {"a long gap", true, 100, {kWidth - 1, 240}, 501, 101, true},
        {"a view that does not scroll on edges", false, 100, {0, 240}, 100, 100, false},
    };
    Enter();
    // Left-edge cases stop at x 0 and right-edge ones at 640; the bottom edge still sets the flag
    // with no height to scroll; the 501 ms gap moves the view only 1 pixel, not 250.
    for (const EdgeCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        TSceneRuntime& view = *fEngine.GetScene();
        view.SetScrollOnEdges(c.onEdges);
        view.SetScrollX(c.startX);
        fEngine.SetMouse(wxPoint(320, 240));
        // A first update with the pointer in the middle starts each case with the flag cleared and
        // from the current clock.
        fEngine.UpdateEdgeScrolling();
        fEngine.SetMouse(c.pointer);
        Advance(c.milliseconds);
        fEngine.UpdateEdgeScrolling();
        // The position is read as a float, since steps of 0.5 pixels per millisecond need not land
        // on whole pixels.
        EXPECT_FLOAT_EQ(static_cast<float>(view.GetScrollPositionF().x), c.endX);
        EXPECT_EQ(fEngine.IsMouseAtEdge(), c.atEdge);
    }

    // After the quit request nothing moves and the flag keeps its last value.
    fEngine.GetScene()->SetScrollOnEdges(true);
    fEngine.SetMouse(wxPoint(0, 240));
    fEngine.UpdateEdgeScrolling();
    ASSERT_TRUE(fEngine.IsMouseAtEdge());
    fEngine.Quit();
    Advance(100);
    fEngine.UpdateEdgeScrolling();
    EXPECT_TRUE(fEngine.IsMouseAtEdge());
    // The update before Quit came with no time passed, so the view still stands at 100 from the
    // last case; after Quit, 100 ms do not move it.
    EXPECT_FLOAT_EQ(static_cast<float>(fEngine.GetScene()->GetScrollPositionF().x), 100);
}

TEST_F(PlayerEngineFrameTest, WalkingSoundsFollowPlaceAndScale)
{
    struct WalkerCase
    {
        const char* name;
        int x;
        int16_t scale;
        bool sound;
    };
    // The view starts at x 100 and is 640 wide.
    const WalkerCase walkers[] = {
        {"left", 100, 100, true},
        {"beyond", 100 + kWidth + 50, 130, true},
        {"middle", 420, 70, true},
        {"near", 101, -5, true},
        {"before", 20, 50, true},
        {"silent", 300, 100, false},
    };
    for (const WalkerCase& w : walkers)
    {
        // Each walker stands at y 400 in the hall with its own scale and sound state.
        FrameCharacter& character = AddCharacter(w.name, fScene, wxPoint(w.x, 400));
        character.fScale = w.scale;
        character.fWalkingSound = w.sound;
    }
    Enter();
    // The view begins at x 100, so x 100 is its left edge and x 420 its centre.
    fEngine.GetScene()->SetScrollX(100);

    Advance(499);
    fEngine.UpdateWalkingSounds();
    EXPECT_TRUE(fLog.empty()) << "not before 500 ms";
    Advance(1);
    fEngine.UpdateWalkingSounds();
    // Volume is the scale held within 0 to 100 (130 gives 100, -5 gives 0); pan runs from -100 at
    // the view's left edge through 0 at its centre to 100, held in range for walkers outside it;
    // near, one pixel in, gets -99; silent is not logged.
    const Log expected = {
        "sound left 100 -100", "sound beyond 100 100", "sound middle 70 0",
        "sound near 0 -99",    "sound before 50 -100",
    };
    EXPECT_EQ(fLog, expected);

    fLog.clear();
    // The 500 ms count restarts at the last placement, so 499 more milliseconds are not enough.
    Advance(499);
    fEngine.UpdateWalkingSounds();
    EXPECT_TRUE(fLog.empty()) << "the interval starts again";

    // A view without width puts every sound in the middle.
    fEngine.GetScene()->SetViewSize(0, kHeight);
    Advance(1);
    fEngine.UpdateWalkingSounds();
    ASSERT_EQ(fLog.size(), 5u);
    // Beyond keeps its volume of 100 while its pan drops to 0.
    EXPECT_EQ(fLog[1], "sound beyond 100 0");
}

} // namespace
