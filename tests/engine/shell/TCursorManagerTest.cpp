// Tests of the game cursor on the engine's own manager: which cursor and look is shown for verb
// buttons, the dialog cursor and the object under the pointer, a selection that finds nothing,
// placement and drawing at the pointer, the action-text anchor, the item at the pointer, and the
// system pointer of a game without cursors.
#include "engine/shell/TCursorManager.h"

#include "ScopedClock.h"
#include "ScopedTempDir.h"
#include "data/files/GameXMLNames.h"
#include "data/game/TBrelloquinGame.h"
#include "data/game/kinds/core/GameTables.h"
#include "engine/action/TAnimationInstance.h"
#include "engine/action/TAnimationList.h"
#include "engine/shell/TPlayerEngine.h"
#include "render/gl/FakeRenderer.h"
#include "render/picture/SpriteFixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test gets a new engine with a 640 x 480 view made current, and three solid PNGs in a
// temporary folder. fClock is the clock that Step advances 100 ms at a time before it updates the
// animation list.
class CursorManagerTest : public ::testing::Test
{
protected:
    CursorManagerTest()
        : fEngine(std::make_unique<TPlayerEngine>())
    {
        fGame = fEngine->GetGameDatabase();
        fGame->GetGameObject(fGameObject);
        // The frame draws the cursor through the engine's base view.
        fEngine->SetViewSize(640, 480);
        fEngine->MakeCurrent();
        // Only the sizes matter to the tests: 8 x 8, 4 x 2 and 6 x 6 give the drawn rectangles
        // checked below.
        WriteTestPng(fDir.File("big.png"), 8, 8, true, [](int, int) { return PixelRgba{200, 0, 0, 255}; });
        WriteTestPng(fDir.File("small.png"), 4, 2, true, [](int, int) { return PixelRgba{0, 200, 0, 255}; });
        WriteTestPng(fDir.File("item.png"), 6, 6, true, [](int, int) { return PixelRgba{0, 0, 200, 255}; });
    }
    ~CursorManagerTest() override
    {
        // The engine goes before the database it hands out, and the fixture deletes that database
        // itself.
        fEngine.reset();
        delete fGame;
    }

    TBrelloquinObject Create(int tableId, const TBrelloquinObject& parent, int fieldId)
    {
        TBrelloquinObject object;
        fGame->CreateObject(object, tableId, parent, fieldId);
        return object;
    }
    // Two frames of 100 ms from the picture; the frame's centre lies at the pointer.
    static void FillAnimation(const TBrelloquinObject& animation, const wxString& path, const wxSize& size,
                              const wxPoint& center)
    {
        TSpriteList frames;
        for (int i = 0; i < 2; ++i) {
            TSprite frame{wxFileName(path)};
            frame.SetCutting(wxRect(wxPoint(0, 0), size));
            frames.push_back(frame);
        }
        animation.SetSprites(XN_AnimationSprites, frames, false);
        animation.SetInt(XN_AnimationPause, 100, false);
        // FillAnimation sets one loop here. GameStartPreloadsEveryCursorAsALoop checks that the
        // manager turns this into 0 when it takes the cursors in.
        animation.SetInt(XN_AnimationNumberOfLoops, 1, false);
        animation.SetPoint(XN_AnimationCenter, center, false);
    }
    // A cursor whose active look is 8 x 8 with its centre at (4, 4), its inactive one 4 x 2 at (0, 0).
    TBrelloquinObject MakeCursor()
    {
        const TBrelloquinObject cursor = Create(eCursors, fGameObject, XN_GameCursors);
        FillAnimation(cursor.GetLink(XN_CursorActiveAnimation), fDir.File("big.png"), wxSize(8, 8), wxPoint(4, 4));
        FillAnimation(cursor.GetLink(XN_CursorInactiveAnimation), fDir.File("small.png"), wxSize(4, 2),
                      wxPoint(0, 0));
        return cursor;
    }
    // An empty cursor leaves the button without a cursor link, as the look button needs.
    TBrelloquinObject MakeButton(const TBrelloquinObject& cursor)
    {
        const TBrelloquinObject button = Create(eButtons, fInterface, XN_InterfaceButtons);
        if (!cursor.IsEmpty())
            button.SetLink(XN_ButtonCursor, cursor, false);
        return button;
    }
    // Walk is the cursor of the walk and go buttons, Talk the dialog cursor; look has none.
    void MakeGame()
    {
        fInterface = Create(eInterfaces, fGameObject, XN_GameInterfaces);
        fWalk = MakeCursor();
        fTalk = MakeCursor();
        fWalkButton = MakeButton(fWalk);
        fGoButton = MakeButton(fWalk);
        fLookButton = MakeButton(TBrelloquinObject());
        // Both cursors exist as rows before this call, so the manager takes in Walk and Talk.
        Cursor().AddGameCursors(*fGame);
    }
    TCursorManager& Cursor() { return *fEngine->GetCursorManager(); }
    // The id passed to SelectCursor and SetCursor is a button's object id, or a cursor's when the
    // flag after it is true.
    static int Id(const TBrelloquinObject& object) { return object.GetId().fObjectId; }
    const TBrelloquinObject& Running() { return Cursor().GetRunningAnimation()->GetAnimationObject(); }
    static TAnimationInstance* Instance(const TBrelloquinObject& animation)
    {
        return TAnimationList::Get().FindAnimationInstance(animation);
    }
    void Step()
    {
        fClock.Advance(100);
        TAnimationList::Get().UpdateAnimations();
    }

    ScopedClock fClock;
    ScopedTempDir fDir;
    FakeRenderer fRenderer;
    std::unique_ptr<TPlayerEngine> fEngine;
    TBrelloquinGame* fGame = nullptr;
    TBrelloquinObject fGameObject;
    TBrelloquinObject fInterface;
    TBrelloquinObject fWalk;
    TBrelloquinObject fTalk;
    TBrelloquinObject fWalkButton;
    TBrelloquinObject fGoButton;
    TBrelloquinObject fLookButton;
};

TEST_F(CursorManagerTest, GameStartPreloadsEveryCursorAsALoop)
{
    MakeGame();
    Cursor().AddCursor(fWalk);
    // Adding Walk a second time leaves the count at 2. The cursors are preloaded, but nothing runs
    // and the state is inactive until a selection is made.
    EXPECT_EQ(Cursor().GetCursorCount(), 2);
    EXPECT_EQ(Cursor().GetRunningAnimation(), nullptr);
    EXPECT_FALSE(Cursor().IsActiveState());
    for (const TBrelloquinObject& cursor : {fWalk, fTalk})
        for (int field : {XN_CursorActiveAnimation, XN_CursorInactiveAnimation}) {
            const TBrelloquinObject& animation = cursor.GetLink(field);
            EXPECT_EQ(animation.GetInt(XN_AnimationNumberOfLoops), 0);
            ASSERT_NE(Instance(animation), nullptr);
            EXPECT_TRUE(Instance(animation)->IsPreloaded());
            EXPECT_FALSE(TAnimationList::Get().IsAnimationActive(animation));
        }
}

struct SelectionCase
{
    const char* name;
    bool active;
    // Which id is given: 0 walk button, 1 go button, 2 the Talk cursor (by cursor id).
    int which;
    // Whether Talk (else Walk) is shown.
    bool talk;
};

// Both buttons use Walk, so cases 0 and 1 both show Walk. Only case 2 passes a cursor id.
const SelectionCase kSelections[] = {
    {"verb button, nothing under the pointer", false, 0, false},
    {"verb button over an object", true, 0, false},
    {"second button of the same cursor", true, 1, false},
    {"dialog cursor, no choice highlighted", false, 2, true},
    {"dialog cursor on a highlighted choice", true, 2, true},
};

TEST_F(CursorManagerTest, SelectionShowsTheLookOfTheChosenCursor)
{
    MakeGame();
    for (const SelectionCase& c : kSelections) {
        SCOPED_TRACE(c.name);
        const TBrelloquinObject ids[] = {fWalkButton, fGoButton, fTalk};
        // The third argument is true only for Talk, whose id is a cursor id rather than a button
        // id.
        Cursor().SelectCursor(c.active, Id(ids[c.which]), c.which == 2);
        const TBrelloquinObject& cursor = c.talk ? fTalk : fWalk;
        const TBrelloquinObject& shown = cursor.GetLink(c.active ? XN_CursorActiveAnimation : XN_CursorInactiveAnimation);
        const TBrelloquinObject& other = cursor.GetLink(c.active ? XN_CursorInactiveAnimation : XN_CursorActiveAnimation);
        ASSERT_NE(Cursor().GetRunningAnimation(), nullptr);
        EXPECT_EQ(Running(), shown);
        EXPECT_EQ(Cursor().IsActiveState(), c.active);
        EXPECT_TRUE(TAnimationList::Get().IsAnimationActive(shown));
        EXPECT_FALSE(TAnimationList::Get().IsAnimationActive(other));
        // Only the one look runs: the previous selection's animation went.
        int active = 0;
        for (const TBrelloquinObject& c2 : {fWalk, fTalk})
            for (int field : {XN_CursorActiveAnimation, XN_CursorInactiveAnimation})
                active += TAnimationList::Get().IsAnimationActive(c2.GetLink(field)) ? 1 : 0;
        EXPECT_EQ(active, 1);
    }
}

TEST_F(CursorManagerTest, HoverSwitchesTheLookWithoutRestartingIt)
{
    MakeGame();
    Cursor().SelectCursor(false, Id(fWalkButton), false);
    // Activate after an inactive selection switches Walk to its active look.
    Cursor().Activate();
    EXPECT_EQ(Running(), fWalk.GetLink(XN_CursorActiveAnimation));
    // One step of 100 ms moves the two-frame animation to index 1. A second Activate keeps index
    // 1, so the look does not restart.
    Step();
    TAnimationInstance* active = Instance(fWalk.GetLink(XN_CursorActiveAnimation));
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->GetCurrentIndex(), 1);
    Cursor().Activate();
    EXPECT_EQ(active->GetCurrentIndex(), 1);
    // Endless: the loop goes on past its frames.
    Step();
    Step();
    EXPECT_TRUE(TAnimationList::Get().IsAnimationActive(fWalk.GetLink(XN_CursorActiveAnimation)));
    Cursor().Deactivate();
    EXPECT_EQ(Running(), fWalk.GetLink(XN_CursorInactiveAnimation));
    EXPECT_FALSE(TAnimationList::Get().IsAnimationActive(fWalk.GetLink(XN_CursorActiveAnimation)));
}

TEST_F(CursorManagerTest, ACommandWithoutCursorFreezesThePreviousPicture)
{
    MakeGame();
    Cursor().SelectCursor(true, Id(fWalkButton), false);
    TAnimationInstanceBase* shown = Cursor().GetRunningAnimation();
    // The look button has no cursor. The state becomes inactive, but the picture from the walk
    // button stays as the running animation.
    Cursor().SetCursor(Id(fLookButton), false);
    EXPECT_FALSE(Cursor().IsActiveState());
    EXPECT_EQ(Cursor().GetRunningAnimation(), shown);
    Cursor().Deactivate();
    Cursor().Activate();
    EXPECT_EQ(Cursor().GetRunningAnimation(), shown);
    EXPECT_TRUE(TAnimationList::Get().IsAnimationActive(fWalk.GetLink(XN_CursorActiveAnimation)));
    EXPECT_FALSE(TAnimationList::Get().IsAnimationActive(fWalk.GetLink(XN_CursorInactiveAnimation)));
    // A later selection succeeds again; without a current cursor the look starts inactive.
    Cursor().SetCursor(Id(fTalk), true);
    EXPECT_EQ(Running(), fTalk.GetLink(XN_CursorInactiveAnimation));
}

TEST_F(CursorManagerTest, SetCursorKeepsTheActiveLook)
{
    MakeGame();
    Cursor().SelectCursor(true, Id(fWalkButton), false);
    // Coming from an active selection, SetCursor moves to Talk's active look and stops Walk's.
    Cursor().SetCursor(Id(fTalk), true);
    EXPECT_EQ(Running(), fTalk.GetLink(XN_CursorActiveAnimation));
    EXPECT_TRUE(Cursor().IsActiveState());
    EXPECT_FALSE(TAnimationList::Get().IsAnimationActive(fWalk.GetLink(XN_CursorActiveAnimation)));
}

TEST_F(CursorManagerTest, DrawsTheFrameWithItsCentreAtThePointer)
{
    MakeGame();
    // With nothing running, the text anchor is the pointer itself: (0, 0) before any move, then
    // (100, 50).
    EXPECT_EQ(Cursor().GetTextAnchor(), wxPoint(0, 0));
    Cursor().SetMousePosition(100, 50);
    EXPECT_EQ(Cursor().GetTextAnchor(), wxPoint(100, 50));
    Cursor().SelectCursor(true, Id(fWalkButton), false);
    Cursor().Draw();
    ASSERT_EQ(fRenderer.draws.size(), 1u);
    // The active look is 8 x 8 with its centre at (4, 4). Placed at the pointer (100, 50), its top
    // left is (96, 46).
    EXPECT_EQ(fRenderer.draws[0].destination, wxRect(96, 46, 8, 8));
    EXPECT_EQ(fRenderer.draws[0].alpha, 1.0f);
    EXPECT_EQ(fRenderer.draws[0].colour, -1);
    EXPECT_EQ(Instance(fWalk.GetLink(XN_CursorActiveAnimation))->GetPoint(XN_AnimationCurrentPosition),
              wxPoint(100, 50));
    // The right edge of the picture at the pointer's height.
    EXPECT_EQ(Cursor().GetTextAnchor(), wxPoint(104, 50));

    Cursor().Deactivate();
    Cursor().SetMousePosition(20, 30);
    Cursor().Draw();
    ASSERT_EQ(fRenderer.draws.size(), 2u);
    // The inactive look's centre is (0, 0), so its top left is the pointer itself. The anchor is
    // 20 + 4 = 24 at the pointer's height.
    EXPECT_EQ(fRenderer.draws[1].destination, wxRect(20, 30, 4, 2));
    EXPECT_EQ(Cursor().GetTextAnchor(), wxPoint(24, 30));
}

TEST_F(CursorManagerTest, AnAnimationUnloadedElsewhereIsNoLongerDrawn)
{
    MakeGame();
    Cursor().SetMousePosition(100, 50);
    Cursor().SelectCursor(true, Id(fWalkButton), false);
    // Unloading the running look through the animation list leaves the manager with no running
    // animation. Draw then draws nothing, and the anchor falls back to the pointer.
    TAnimationList::Get().UnloadAnimation(fWalk.GetLink(XN_CursorActiveAnimation));
    EXPECT_EQ(Cursor().GetRunningAnimation(), nullptr);
    Cursor().Draw();
    EXPECT_TRUE(fRenderer.draws.empty());
    EXPECT_EQ(Cursor().GetTextAnchor(), wxPoint(100, 50));
    // Deactivate starts the inactive look again, and it is drawn at the pointer because its centre
    // is (0, 0).
    Cursor().Deactivate();
    Cursor().Draw();
    ASSERT_EQ(fRenderer.draws.size(), 1u);
    EXPECT_EQ(fRenderer.draws[0].destination, wxRect(100, 50, 4, 2));
}

TEST_F(CursorManagerTest, APickedItemIsDrawnInsteadOfTheCursor)
{
    MakeGame();
    const TBrelloquinObject item = Create(eObjects, fGameObject, XN_GameItems);
    TSprite picture{wxFileName(fDir.File("item.png"))};
    picture.SetCutting(wxRect(0, 0, 6, 6));
    item.GetLink(XN_ObjectSprite).SetSprite(XN_SpriteSprite, picture, false);
    Cursor().SelectCursor(true, Id(fWalkButton), false);
    Cursor().SetMousePosition(100, 50);

    Cursor().ShowItem(item);
    EXPECT_TRUE(Cursor().HasItem());
    Cursor().Draw();
    ASSERT_EQ(fRenderer.draws.size(), 1u);
    // The 6 x 6 item is centred on the pointer: 100 - 3 = 97 and 50 - 3 = 47.
    EXPECT_EQ(fRenderer.draws[0].destination, wxRect(97, 47, 6, 6));
    // The cursor's animation runs on underneath.
    EXPECT_TRUE(TAnimationList::Get().IsAnimationActive(fWalk.GetLink(XN_CursorActiveAnimation)));

    // Showing an empty object clears the item just as ClearItem does. Once neither holds an item,
    // Draw falls back to the cursor's 8 x 8 look at (96, 46).
    Cursor().ShowItem(TBrelloquinObject());
    EXPECT_FALSE(Cursor().HasItem());
    Cursor().ShowItem(item);
    Cursor().ClearItem();
    EXPECT_FALSE(Cursor().HasItem());
    Cursor().Draw();
    ASSERT_EQ(fRenderer.draws.size(), 2u);
    EXPECT_EQ(fRenderer.draws[1].destination, wxRect(96, 46, 8, 8));
}

TEST_F(CursorManagerTest, TheEngineGivesTheCursorAnimationsBackAtItsEnd)
{
    MakeGame();
    Cursor().SelectCursor(true, Id(fWalkButton), false);
    Cursor().ShowItem(Create(eObjects, fGameObject, XN_GameItems));
    // A cursor look and a shown item are live when the engine is destroyed, and the animation list
    // must be empty afterwards. The rebuild that follows leaves the fixture a live engine and its
    // database for the destructor.
    TBrelloquinGame* game = fGame;
    fEngine.reset();
    EXPECT_EQ(TAnimationList::Get().GetAnimationCount(), 0);
    fEngine = std::make_unique<TPlayerEngine>();
    delete game;
    fGame = fEngine->GetGameDatabase();
}

TEST_F(CursorManagerTest, AGameWithoutCursorsKeepsTheSystemPointer)
{
    EXPECT_TRUE(fEngine->ShowsSystemPointer());
    // A cursor row in the database is enough to end the system pointer, without AddGameCursors.
    MakeCursor();
    EXPECT_FALSE(fEngine->ShowsSystemPointer());
}

} // namespace
