// The engine's texts on a generated game: a text shown at a point and timed frame by frame, skipped
// by a click, drawn and gone; texts that never become current; speakers' talk animations; the
// background texts of speakers; texts hidden and frozen by a menu; the characters' text service.
#include "EngineHarness.h"
#include "ShellFixtures.h"

#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/GameTables.h"
#include "engine/character/TCharacterTextService.h"
#include "engine/interface/TTextDisplay.h"
#include "engine/scene/TActionService.h"
#include "engine/shell/TCursorManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace enginetest;

namespace {

// Expected colours: kHall is the Hall's background, and kCellar is what the text point shows while
// the menu scene is entered.
constexpr GLPixel kHall{0x20, 0x40, 0x60};
constexpr GLPixel kCellar{0x60, 0x30, 0x10};
constexpr GLPixel kWhite{0xFF, 0xFF, 0xFF};
// Where the texts at a point are shown: the font draws 'a' as a white 10 x 20 block.
const wxPoint kTextPoint(200, 150);

// Texts of the game: "Timed" a<p2>b, "Waiting" a<p>b, "Empty", "Other" c; and the menu scene.
EngineGameRecipe TextGame()
{
    // The menu flag adds the "Menu" scene, which tests enter through EnterScene.
    EngineGameRecipe recipe;
    recipe.menu = true;
    recipe.extend = [](TBrelloquinGame& game, const TBrelloquinObject& gameObject) {
        for (const auto& [name, wording] : {std::pair{"Timed", "a<p2>b"}, std::pair{"Waiting", "a<p>b"},
                                            std::pair{"Empty", ""}, std::pair{"Other", "c"}})
        {
            // Texts belong to game objects: each is the name of an item.
            TBrelloquinObject item;
            // Each item is created under the game's items, and its name link is the text object
            // that is renamed and given a wording.
            game.CreateObject(item, eObjects, gameObject, XN_GameItems);
            const TBrelloquinObject text = item.GetLink(XN_ObjectName);
            text.SetName(name);
            SetWording(text, wording);
        }
        // Key bindings: 'm' starts "Menu key"; 's' starts "Skip key", which skips texts.
        for (const auto& [name, key] : {std::pair{"Menu key", int{'m'}}, std::pair{"Skip key", int{'s'}}})
        {
            TBrelloquinObject action;
            game.CreateObject(action, eActions, gameObject, XN_GameActions);
            action.SetName(name);
            // The key code is stored as the action's execution type, which binds 'm' and 's' to
            // these actions.
            action.SetInt(XN_ActionExecutionType, key, false);
            if (key == 's')
            {
                TBrelloquinObject part;
                game.CreateObject(part, eActionParts, action, XN_ActionActionParts);
                part.SetInt(XN_ActionPartCommand, 107, false);
            }
        }
    };
    return recipe;
}

// A harness character that writes down its talk animations.
class TTalker : public THarnessCharacter
{
public:
    using THarnessCharacter::THarnessCharacter;
    // Records the calls instead of animating.
    void ShowTalkAnimation() override { fCalls.push_back("talk"); }
    void EndTalkAnimation() override { fCalls.push_back("end talk"); }
    std::vector<std::string> fCalls;
};

TRuntimeCharacterBase::TFactory Talkers()
{
    // Every character becomes a TTalker; the second factory argument is ignored.
    return [](const TBrelloquinObject& character, const TBrelloquinObject&) {
        return std::make_unique<TTalker>(character);
    };
}

class EngineTexts : public ::testing::Test
{
protected:
    // An empty factory leaves the harness with its default characters.
    explicit EngineTexts(TRuntimeCharacterBase::TFactory factory = {})
        : fHarness(std::move(factory))
    {
    }
    // Every test begins after a new game and one frame, with the Hall shown and drawn.
    void SetUp() override
    {
        ASSERT_TRUE(fHarness.Start(TextGame()));
        fHarness.StartNewGame();
        fHarness.Frame();
    }
    TBrelloquinObject Text(const wxString& name) { return fHarness.Find(eTexts, name); }
    void ShowAtPoint(const wxString& name)
    {
        // No speaker, 0 as the third argument, the "Main" font, and kTextPoint as the position.
        fHarness.Engine().ShowText(Text(name), nullptr, 0, fHarness.Find(eFonts, "Main"), kTextPoint);
    }
    wxString Shown()
    {
        const TTextDisplay* text = fHarness.Engine().GetCurrentText();
        // "(none)" stands for no current text, so a failed comparison still prints readably.
        return text ? text->GetString(XN_TextCurrentText) : wxString("(none)");
    }
    bool CursorVisible() { return fHarness.Engine().GetCursorManager()->IsVisible(); }
    void EnterScene(const wxString& name)
    {
        // The scene is changed through the game object's current-scene link, with the last
        // argument true.
        fHarness.GameObject().SetLink(XN_GameCurrentScene, fHarness.Find(eScenes, name), true);
    }

    EngineHarness fHarness;
};

// "a<p2>b" shows "a" for 2000 ms in total: "a" after 16 ms, and "b" after 16 + 1984 = 2000 ms. The
// cursor is hidden while the text is current.
TEST_F(EngineTexts, ATextAtAPointIsTimedDrawnSkippedByAClickAndGone)
{
    ShowAtPoint("Timed");
    const TTextDisplay* text = fHarness.Engine().GetCurrentText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(fHarness.GameObject().GetLink(XN_GameCurrentText), *text);
    EXPECT_FALSE(CursorVisible());

    fHarness.Frame(16);
    EXPECT_EQ(Shown(), "a");
    EXPECT_EQ(fHarness.PixelAt(kTextPoint.x + 5, kTextPoint.y + 10), kWhite);
    fHarness.Frame(1984);
    EXPECT_EQ(Shown(), "b");

    // "b" waits for the player; with the cursor hidden a click only skips it.
    fHarness.Click({100, 100});
    EXPECT_EQ(fHarness.Engine().GetCurrentText(), nullptr);
    // Ending the text also clears the game object's current-text link and brings the cursor back.
    EXPECT_TRUE(fHarness.GameObject().GetLink(XN_GameCurrentText).IsEmpty());
    EXPECT_TRUE(CursorVisible());
    // No active text object is left behind.
    EXPECT_EQ(fHarness.Game().GetObjectCount(eActiveTexts), 0);
    fHarness.Frame();
    // One frame later the text point shows the Hall's colour again.
    EXPECT_EQ(fHarness.PixelAt(kTextPoint.x + 5, kTextPoint.y + 10), kHall);
}

TEST_F(EngineTexts, ATextThatEndsAtOnceNeverBecomesCurrent)
{
    // The empty wording ends at once, so no current text, link or active text object is ever made,
    // and the cursor stays visible.
    ShowAtPoint("Empty");
    EXPECT_EQ(fHarness.Engine().GetCurrentText(), nullptr);
    EXPECT_TRUE(fHarness.GameObject().GetLink(XN_GameCurrentText).IsEmpty());
    EXPECT_TRUE(CursorVisible());
    EXPECT_EQ(fHarness.Game().GetObjectCount(eActiveTexts), 0);
}

TEST_F(EngineTexts, ACurrentTextEndedFromOutsideGoesAtTheNextFrame)
{
    ShowAtPoint("Waiting");
    // The text is ended by clearing its active flag; the engine drops it only at the next frame.
    fHarness.Engine().GetCurrentText()->SetBool(XN_TextActive, false, true);
    fHarness.Frame();
    EXPECT_EQ(fHarness.Engine().GetCurrentText(), nullptr);
    EXPECT_TRUE(CursorVisible());
}

// With the cursor shown, a click skips "a" to "b". With the cursor hidden, a click skips only when
// the game always allows skipping.
TEST_F(EngineTexts, ClicksSkipOnlyWhereTheGameAllowsIt)
{
    struct Case
    {
        bool hideCursor;
        bool alwaysAllowSkip;
        const char* shownAfterClick;
    };
    const Case cases[] = {
        {false, false, "b"},
        {true, false, "a"},
        {true, true, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hideCursor << c.alwaysAllowSkip);
        fHarness.GameObject().SetBool(XN_GameHideCursor, c.hideCursor, true);
        fHarness.GameObject().SetBool(XN_GameAlwaysAllowSkipText, c.alwaysAllowSkip, false);
        ShowAtPoint("Waiting");
        fHarness.Click({100, 100});
        EXPECT_EQ(Shown(), c.shownAfterClick);
        // Clearing the texts gives each case a fresh start.
        fHarness.Engine().PurgeTexts();
    }
}

// While a text waits, 'm' never starts its action. 's' starts its action only in the cases where a
// click would skip, matching the previous test.
TEST_F(EngineTexts, WhileATextIsActiveOnlyKeysThatSkipTextsStartTheirActions)
{
    struct Case
    {
        bool hideCursor;
        bool alwaysAllowSkip;
        bool menuKeyStarts;
        bool skipKeyStarts;
    };
    const Case cases[] = {
        {false, false, false, true},
        {true, false, false, false},
        {true, true, false, true},
    };
    TActionService* actions = TActionService::Get();
    ASSERT_NE(actions, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hideCursor << c.alwaysAllowSkip);
        fHarness.GameObject().SetBool(XN_GameHideCursor, c.hideCursor, true);
        fHarness.GameObject().SetBool(XN_GameAlwaysAllowSkipText, c.alwaysAllowSkip, false);
        ShowAtPoint("Waiting");
        fHarness.Key('m', 0);
        fHarness.Key('s', 0);
        EXPECT_EQ(actions->IsActionRunning(fHarness.Find(eActions, "Menu key")), c.menuKeyStarts);
        EXPECT_EQ(actions->IsActionRunning(fHarness.Find(eActions, "Skip key")), c.skipKeyStarts);
        // Running actions are removed so each case checks only its own keys.
        actions->DeleteAllActions();
        fHarness.Engine().PurgeTexts();
    }
    // Without a text every key starts its action.
    fHarness.GameObject().SetBool(XN_GameHideCursor, false, true);
    fHarness.Key('m', 0);
    EXPECT_TRUE(actions->IsActionRunning(fHarness.Find(eActions, "Menu key")));
}

// 500 ms of the 2000 ms segment pass before the menu is entered. In the menu the text is hidden
// and its time does not run, even over 5000 ms. Back in the Hall the remaining 1500 ms run: after
// 1499 ms "a" is still shown, and one more millisecond brings "b".
TEST_F(EngineTexts, AMenuHidesTheTextsAndLeavesTheirSegmentsTheTimeTheyHadLeft)
{
    ShowAtPoint("Timed");
    fHarness.Frame(500);
    EnterScene("Menu");
    fHarness.Frame(5000);
    EXPECT_EQ(Shown(), "a");
    EXPECT_EQ(fHarness.PixelAt(kTextPoint.x + 5, kTextPoint.y + 10), kCellar);

    EnterScene("Hall");
    fHarness.Frame(1499);
    EXPECT_EQ(Shown(), "a");
    EXPECT_EQ(fHarness.PixelAt(kTextPoint.x + 5, kTextPoint.y + 10), kWhite);
    fHarness.Frame(1);
    EXPECT_EQ(Shown(), "b");
}

TEST_F(EngineTexts, TheEngineIsTheCharactersTextService)
{
    TCharacterTextService* service = TCharacterTextService::Get();
    // The installed character text service is the engine itself.
    ASSERT_EQ(service, &fHarness.Engine());
    TRuntimeCharacterBase* hero = fHarness.Character("Hero");
    EXPECT_TRUE(service->IsIdle());
    service->ShowText(Text("Timed"), *hero, 0);
    EXPECT_FALSE(service->IsIdle());
    EXPECT_TRUE(service->IsSpeaking(*hero));
    EXPECT_FALSE(service->IsSpeaking(*fHarness.Character("Sidekick")));
    // A character's text uses that character's font link.
    EXPECT_EQ(fHarness.Engine().GetCurrentText()->GetLink(XN_TextFont), hero->GetLink(XN_CharacterFont));
    fHarness.Engine().StopText(Text("Timed"));
    // StopText makes the service idle again and ends the hero's speaking.
    EXPECT_TRUE(service->IsIdle());
    EXPECT_FALSE(service->IsSpeaking(*hero));
}

class EngineTalkers : public EngineTexts
{
protected:
    EngineTalkers()
        : EngineTexts(Talkers())
    {
    }
    // The cast relies on Talkers() making every run-time character a TTalker.
    TTalker& Talker(const wxString& name) { return *static_cast<TTalker*>(fHarness.Character(name)); }
};

// Showing a second current text ends the first: the hero gets "end talk", the sidekick gets
// "talk", and only "Other" stays active.
TEST_F(EngineTalkers, ANewCurrentTextEndsTheOldOneAndItsSpeakersTalk)
{
    TTalker& hero = Talker("Hero");
    TTalker& sidekick = Talker("Sidekick");
    fHarness.Engine().ShowText(Text("Timed"), &hero, 0, {}, {0, 0});
    EXPECT_EQ(hero.fCalls, (std::vector<std::string>{"talk"}));
    fHarness.Engine().ShowText(Text("Other"), &sidekick, 0, {}, {0, 0});
    EXPECT_EQ(hero.fCalls, (std::vector<std::string>{"talk", "end talk"}));
    EXPECT_EQ(sidekick.fCalls, (std::vector<std::string>{"talk"}));
    EXPECT_EQ(fHarness.Game().GetObjectCount(eActiveTexts), 1);
    EXPECT_TRUE(fHarness.Engine().IsTextActive(Text("Other")));
    EXPECT_FALSE(fHarness.Engine().IsTextActive(Text("Timed")));
}

TEST_F(EngineTalkers, ABackgroundTextIsRefusedForASpeakerWhoAlreadySpeaks)
{
    TPlayerGame& engine = fHarness.Engine();
    TTalker& hero = Talker("Hero");
    TTalker& sidekick = Talker("Sidekick");
    engine.ShowText(Text("Timed"), &hero, 0, {}, {0, 0});
    // Refused because the hero already speaks the current text.
    engine.ShowBackgroundText(Text("Other"), &hero, 0, {}, {0, 0});
    EXPECT_TRUE(engine.GetBackgroundTexts().empty());
    engine.ShowBackgroundText(Text("Other"), &sidekick, 0, {}, {0, 0});
    // Also refused, because the sidekick already has a background text running.
    engine.ShowBackgroundText(Text("Waiting"), &sidekick, 0, {}, {0, 0});
    ASSERT_EQ(engine.GetBackgroundTexts().size(), 1u);
    EXPECT_EQ(engine.GetBackgroundTexts()[0]->GetText(), Text("Other"));

    // A new current text of the sidekick takes the place of its background text.
    engine.ShowText(Text("Waiting"), &sidekick, 0, {}, {0, 0});
    // The sidekick's new current text removes its background text, and only one active text object
    // remains.
    EXPECT_TRUE(engine.GetBackgroundTexts().empty());
    EXPECT_EQ(fHarness.Game().GetObjectCount(eActiveTexts), 1);
}

TEST_F(EngineTalkers, EndedBackgroundTextsGoAtTheNextDraw)
{
    TPlayerGame& engine = fHarness.Engine();
    engine.ShowBackgroundText(Text("Timed"), &Talker("Hero"), 0, {}, {0, 0});
    fHarness.Frame(2000);
    ASSERT_EQ(engine.GetBackgroundTexts().size(), 1u);
    EXPECT_EQ(engine.GetBackgroundTexts()[0]->GetString(XN_TextCurrentText), "b");
    // Stopping a background text removes it from the list at once.
    engine.StopText(Text("Timed"));
    EXPECT_TRUE(engine.GetBackgroundTexts().empty());

    engine.ShowBackgroundText(Text("Empty"), &Talker("Hero"), 0, {}, {0, 0});
    // An empty background text is still listed right after it is shown; it disappears at the next
    // frame, leaving no active text objects.
    EXPECT_EQ(engine.GetBackgroundTexts().size(), 1u);
    fHarness.Frame();
    EXPECT_TRUE(engine.GetBackgroundTexts().empty());
    EXPECT_EQ(fHarness.Game().GetObjectCount(eActiveTexts), 0);
}

} // namespace
