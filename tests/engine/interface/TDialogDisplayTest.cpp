// Dialog choices: which parts are offered and with what text, word wrap in the dialog area, the
// layout and scrolling of a list that does not fit, the highlight, and the action a choice
// assembles, starts and leaves in the game.
#include "engine/interface/DialogFixtures.h"

#include <gtest/gtest.h>

using namespace dialogtest;

namespace {

// "<command> <link's name>[ by <speaker>]" for each part of the action, by order.
std::vector<wxString> DescribeParts(const TBrelloquinObject& action)
{
    // Parts come back in their sorted order, so the strings follow the order in which the action
    // runs them.
    TObjectList parts;
    action.GetSortedLinks(XN_ActionActionParts, parts);
    std::vector<wxString> described;
    for (const auto& part : parts) {
        wxString line = wxString::Format("%d %s", part->GetInt(XN_ActionPartCommand),
                                         part->GetLink(XN_ActionPartLink).GetName());
        if (!part->GetLink(XN_ActionPartAltLink).IsEmpty())
            line += " by " + part->GetLink(XN_ActionPartAltLink).GetName();
        // Trim drops the trailing space left by an empty link name. A part with command 5 and no
        // link gives "5 ", which becomes "5".
        described.push_back(line.Trim());
    }
    return described;
}

// Names the choice's own line and answer so that the parts that speak them can be told apart.
void NameTexts(const TBrelloquinObject& part, const wxString& line, const wxString& answer)
{
    // The line is named "line" and the answer "answer". DescribeParts can then tell the part that
    // speaks the line from the part that speaks the answer.
    part.GetLink(XN_DialogPartText).SetName(line);
    part.GetLink(XN_DialogPartAnswerText).SetName(answer);
}

} // namespace

TEST(TDialogDisplay, OffersAvailableChoicesWhoseConditionHoldsWithTheirShownText)
{
    TDialogWorld world;
    world.SetArea(wxRect(0, 0, 300, 200));
    const TBrelloquinObject dialog = world.MakeDialog("Talk");
    // Conditions and a value made directly in the game's tables, for choices to refer to.
    const TBrelloquinObject holds = world.fGame.Create(eConditions, TBrelloquinObject(), -1, "holds");
    holds.SetBool(XN_ConditionValue, true, false);
    const TBrelloquinObject fails = world.fGame.Create(eConditions, TBrelloquinObject(), -1, "fails");
    fails.SetBool(XN_ConditionValue, false, false);
    const TBrelloquinObject gold = world.fGame.Create(eValues, TBrelloquinObject(), -1, "Gold");
    gold.SetInt(XN_ValueInt, 7, false);

    const struct
    {
        const char* text;
        bool available;
        TBrelloquinObject condition;
        bool negate;
    } choices[] = {
        {"plain", true, {}, false},
        {"unavailable", false, {}, false},
        {"no condition negated", true, {}, true},
        {"holds", true, holds, false},
        {"holds negated", true, holds, true},
        {"fails", true, fails, false},
        {"fails negated", true, fails, true},
        {"<v=Gold> coins", true, {}, false},
        {"Wait<p=500>then more", true, {}, false},
    };
    for (const auto& c : choices) {
        const TBrelloquinObject part = world.AddChoice(dialog, c.text);
        part.SetBool(XN_DialogPartAvailable, c.available, false);
        part.SetLink(XN_DialogPartCondition, c.condition, false);
        part.SetBool(XN_DialogPartConditionNegate, c.negate, false);
    }
    world.Show(dialog);
    ASSERT_TRUE(world.fDisplay.IsShown());
    // "unavailable" is left out, as are "holds negated" and "fails". "no condition negated" is
    // offered, because a missing condition is not negated. The value tag shows Gold's 7. The text
    // stops before the <p=…> tag, so only "Wait" is shown.
    const std::vector<wxString> expected = {"plain", "no condition negated", "holds", "fails negated", "7 coins",
                                            "Wait"};
    EXPECT_EQ(world.fDisplay.GetChoiceTexts(), expected);

    // Reset hides the display and clears its choices.
    world.fDisplay.Reset();
    EXPECT_FALSE(world.fDisplay.IsShown());
    EXPECT_TRUE(world.fDisplay.GetChoiceTexts().empty());
    // An empty object in place of a dialog.
    world.Show(TBrelloquinObject());
    EXPECT_FALSE(world.fDisplay.IsShown()) << "an empty dialog shows nothing";
}

TEST(TDialogDisplay, WrapsChoicesToTheAreaWidthByCharacterAdvances)
{
    // Every character is 10 wide: the area holds 10 characters before a line must end.
    const struct
    {
        // Text as written, text as shown after wrapping, and the size of the choice's rectangle.
        // One line is 20 high and each further line adds 23, so two lines are 43 and three are 66.
        // The width is the widest line.
        const char* text;
        const char* shown;
        wxSize size;
    } cases[] = {
        {"aaaa bbbb cccc", "aaaa bbbb\ncccc", {90, 43}},
        {"aaaaaaaa bbbbbbbb cc", "aaaaaaaa\nbbbbbbbb\ncc", {80, 66}},
        {"aaaa\nbbbb cccc dddd", "aaaa\nbbbb cccc\ndddd", {90, 66}},
        {"ab\r\ncd", "ab\r\ncd", {20, 43}},
        {"aaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaa", {150, 20}},
        {"aaaaaaaaaaaaaaa bb", "aaaaaaaaaaaaaaa\nbb", {150, 43}},
        {"aaaaaaaaaa", "aaaaaaaaaa", {100, 20}},
        {"", "", {0, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TDialogWorld world;
        // The area is 100 wide, and each rectangle starts at the area's corner (5, 7).
        world.SetArea(wxRect(5, 7, 100, 200));
        const TBrelloquinObject dialog = world.MakeDialog("Talk");
        world.AddChoice(dialog, c.text);
        world.Show(dialog);
        ASSERT_EQ(world.fDisplay.GetChoiceTexts().size(), 1u);
        EXPECT_EQ(world.fDisplay.GetChoiceTexts()[0], c.shown);
        EXPECT_EQ(world.fDisplay.GetChoiceRects()[0], wxRect(wxPoint(5, 7), c.size));
    }
}

TEST(TDialogDisplay, WithoutAnAreaTheChoicesFillTheWindow)
{
    // A negative top, a height of 1, and an empty rectangle all count as no area.
    for (const wxRect& area : {wxRect(30, -1, 50, 100), wxRect(30, 40, 50, 1), wxRect()}) {
        SCOPED_TRACE(area.y);
        TDialogWorld world;
        world.SetArea(area);
        const TBrelloquinObject dialog = world.MakeDialog("Talk");
        world.AddChoice(dialog, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa aaaaaaaaaaaa");
        world.Show(dialog);
        ASSERT_EQ(world.fDisplay.GetChoiceRects().size(), 1u);
        // The 39-letter word alone is 390 wide. Adding the space and the 12-letter word would make
        // 520, so the text breaks after the first word into two lines, 43 high.
        EXPECT_EQ(world.fDisplay.GetChoiceRects()[0], wxRect(0, 0, 390, 43)) << "wrapped at the window's width";
    }
}

TEST(TDialogDisplay, ScrollsByOneChoiceAndItsSpaceAndHighlightsOnlyWholeChoices)
{
    TDialogWorld world;
    // 70 high: a two-line choice (43) and the space (10) leave room for one more line.
    world.SetArea(wxRect(20, 100, 100, 70));
    // Up arrow at (200, 100) and down arrow at (200, 150), each 16 by 16. The points onUp and
    // onDown fall inside them.
    TSprite up, down;
    up.SetCutting(wxRect(0, 0, 16, 16));
    up.SetPosition(wxPoint(200, 100), 100);
    down.SetCutting(wxRect(0, 0, 16, 16));
    down.SetPosition(wxPoint(200, 150), 100);
    world.fHero->SetSprite(XN_CharacterDialogActiveScrollUp, up, false);
    world.fHero->SetSprite(XN_CharacterDialogActiveScrollDown, down, false);
    const TBrelloquinObject dialog = world.MakeDialog("Talk");
    for (const char* text : {"aaaa bbbb cccc", "b", "c", "d"})
        world.AddChoice(dialog, text);
    world.Show(dialog);
    const auto tops = [&] {
        std::vector<int> y;
        for (const wxRect& rect : world.fDisplay.GetChoiceRects())
            y.push_back(rect.y);
        return y;
    };
    // Each top is the one before, plus that choice's height, plus a space of 10. For example, 100
    // + 43 + 10 = 153 and 153 + 20 + 10 = 183.
    ASSERT_EQ(tops(), (std::vector<int>{100, 153, 183, 213}));
    EXPECT_FALSE(world.fDisplay.CanScrollUp());
    EXPECT_TRUE(world.fDisplay.CanScrollDown());

    const wxPoint onUp(205, 105), onDown(205, 155);
    // Clicks without a move in between leave the pointer where it was.
    const struct
    {
        bool move;
        wxPoint pointer;
        std::vector<int> tops;
        bool canUp, canDown;
    } clicks[] = {
        {true, onUp, {100, 153, 183, 213}, false, true},  // no up arrow yet: nothing moves
        {true, onDown, {47, 100, 130, 160}, true, true},  // the first choice's 43 and the space
        {false, onDown, {17, 70, 100, 130}, true, false}, // the second choice's 20 and the space
        {false, onDown, {17, 70, 100, 130}, true, false}, // the down arrow went away under the pointer
        {true, onUp, {47, 100, 130, 160}, true, true},
        {false, onUp, {100, 153, 183, 213}, false, true},
        {false, onUp, {100, 153, 183, 213}, false, true},
    };
    for (size_t i = 0; i < std::size(clicks); ++i) {
        SCOPED_TRACE(i);
        if (clicks[i].move)
            world.fDisplay.OnMouseMove(clicks[i].pointer);
        world.fDisplay.OnClick();
        EXPECT_EQ(tops(), clicks[i].tops);
        EXPECT_EQ(world.fDisplay.CanScrollUp(), clicks[i].canUp);
        EXPECT_EQ(world.fDisplay.CanScrollDown(), clicks[i].canDown);
    }
    EXPECT_TRUE(world.fActions.fStarted.empty()) << "arrows only scroll";

    // One down: choice 0 is above the area, 1 and 2 inside, 3 reaches below it.
    world.fDisplay.OnMouseMove(onDown);
    world.fDisplay.OnClick();
    const struct
    {
        wxPoint pointer;
        int highlighted;
    } hovers[] = {{{25, 105}, 1}, {{25, 135}, 2}, {{25, 165}, -1}, {{25, 60}, -1}, {{150, 105}, -1}};
    for (const auto& h : hovers) {
        SCOPED_TRACE(testing::Message() << h.pointer.x << "," << h.pointer.y);
        world.fDisplay.OnMouseMove(h.pointer);
        EXPECT_EQ(world.fDisplay.GetHighlighted(), h.highlighted);
        EXPECT_EQ(world.fDisplay.HasHighlight(), h.highlighted >= 0);
    }
}

TEST(TDialogDisplay, ChoiceAssemblyFollowsTheReturnTheChoicesLeftAndTheOwner)
{
    // Where choices remain after "chosen" is taken: in Nested (through "other") and in Upper; only
    // in Upper; or nowhere.
    enum Left { kHereToo, kUpperOnly, kNone };
    const struct
    {
        int back;
        Left left;
        const char* lastPart;
    } returns[] = {
        {0, kHereToo, "13 Nested"}, {0, kUpperOnly, "13 Upper"}, {0, kNone, "14 Nested"},
        {1, kHereToo, "13 Upper"},  {1, kUpperOnly, "13 Upper"}, {1, kNone, "14 Nested"},
        {2, kHereToo, "14 Nested"}, {2, kUpperOnly, "14 Nested"}, {2, kNone, "14 Nested"},
    };
    // The owned flag changes where the answer goes. When owned, the Hero speaks the answer before
    // the choice's action. Otherwise the answer comes after the action and has no speaker.
    for (const bool owned : {true, false}) {
        for (const auto& r : returns) {
            SCOPED_TRACE(testing::Message() << "return " << r.back << ", left " << r.left << ", owned " << owned);
            TDialogWorld world;
            // Upper's "ask" leads to Nested, whose "chosen" is taken once.
            const TBrelloquinObject upper = world.MakeDialog("Upper", owned);
            const TBrelloquinObject ask = world.AddChoice(upper, "ask");
            // Upper keeps a choice only when "ask" stays available.
            ask.SetBool(XN_DialogPartAvailable, r.left != kNone, false);
            const TBrelloquinObject nested = world.MakeNextDialog(ask, "Nested");
            const TBrelloquinObject chosen = world.AddChoice(nested, "chosen");
            chosen.SetBool(XN_DialogPartRemove, true, false);
            chosen.SetInt(XN_DialogPartReturn, r.back, false);
            NameTexts(chosen, "line", "answer");
            world.AddAction(chosen, XN_DialogPartAction, "act", {5});
            const TBrelloquinObject other = world.AddChoice(nested, "other");
            other.SetBool(XN_DialogPartAvailable, r.left == kHereToo, false);

            world.Show(nested);
            world.Choose(0);
            EXPECT_FALSE(chosen.GetBool(XN_DialogPartAvailable)) << "a removed choice is not offered again";
            const std::vector<wxString> expected =
                owned ? std::vector<wxString>{"23 line by Hero", "23 answer by Hero", "5", r.lastPart}
                      : std::vector<wxString>{"23 line by Hero", "5", "23 answer", r.lastPart};
            EXPECT_EQ(DescribeParts(world.DialogAction()), expected);
            EXPECT_EQ(world.fActions.StartedNames(), std::vector<wxString>{"act"});
            EXPECT_FALSE(world.fDisplay.IsShown()) << "the choices wait for the action to show a dialog";
        }
    }
}

// "once" is dropped after it is chosen, while "always" is offered every time it is shown again.
TEST(TDialogDisplay, ARemovedChoiceIsGoneWhenTheDialogIsShownAgain)
{
    TDialogWorld world;
    const TBrelloquinObject dialog = world.MakeDialog("Talk");
    world.AddChoice(dialog, "once").SetBool(XN_DialogPartRemove, true, false);
    world.AddChoice(dialog, "always");
    world.Show(dialog);
    world.Choose(0);
    world.Show(dialog);
    EXPECT_EQ(world.fDisplay.GetChoiceTexts(), std::vector<wxString>{"always"});
    world.Choose(0);
    world.Show(dialog);
    EXPECT_EQ(world.fDisplay.GetChoiceTexts(), std::vector<wxString>{"always"});
}

TEST(TDialogDisplay, AssemblesTheOwnActionTheLinkedOneAndTheNextDialog)
{
    const struct
    {
        const char* name;
        bool own, linked, next, nextAvailable, firstRefersToChoice;
        std::vector<wxString> parts;
    } cases[] = {
        {"own and linked", true, true, false, false, false,
         {"23 line by Hero", "23 answer by Hero", "5", "6", "7", "8", "13 Talk"}},
        {"linked only", false, true, false, false, false,
         {"23 line by Hero", "23 answer by Hero", "7", "8", "13 Talk"}},
        {"next dialog", true, false, true, true, false,
         {"23 line by Hero", "23 answer by Hero", "5", "6", "13 Next"}},
        {"next dialog without choices", true, false, true, false, false,
         {"23 line by Hero", "23 answer by Hero", "5", "6", "13 Talk"}},
        {"first part names the choice", true, false, false, false, true, {"5 chosen", "6"}},
        {"no action", false, false, false, false, false, {"23 line by Hero", "23 answer by Hero", "13 Talk"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDialogWorld world;
        const TBrelloquinObject dialog = world.MakeDialog("Talk");
        const TBrelloquinObject chosen = world.AddChoice(dialog, "chosen");
        world.AddChoice(dialog, "other");
        NameTexts(chosen, "line", "answer");
        if (c.own) {
            const TBrelloquinObject own = world.AddAction(chosen, XN_DialogPartAction, "own", {5, 6});
            if (c.firstRefersToChoice) {
                TObjectList parts;
                own.GetSortedLinks(XN_ActionActionParts, parts);
                parts.Front()->SetLink(XN_ActionPartLink, chosen, false);
            }
        }
        if (c.linked)
            world.AddAction(chosen, XN_DialogPartLinkedAction, "linked", {7, 8});
        if (c.next) {
            const TBrelloquinObject next = world.MakeNextDialog(chosen, "Next");
            world.AddChoice(next, "further").SetBool(XN_DialogPartAvailable, c.nextAvailable, false);
        }
        // Counted before the choice, so the checks below can show that exactly one action is
        // added.
        const int actions = world.ActionCount();

        world.Show(dialog);
        world.Choose(0);
        EXPECT_EQ(DescribeParts(world.DialogAction()), c.parts);
        ASSERT_EQ(world.fActions.fStarted.size(), 1u);
        EXPECT_EQ(*world.fActions.fStarted[0], world.DialogAction()) << "the assembled action is started";
        EXPECT_EQ(world.ActionCount(), actions + 1) << "the assembled action is the one new action";
    }
}

TEST(TDialogDisplay, AnActionThatShowsADialogGetsNoEnd)
{
    TDialogWorld world;
    const TBrelloquinObject dialog = world.MakeDialog("Talk");
    const TBrelloquinObject chosen = world.AddChoice(dialog, "chosen");
    NameTexts(chosen, "line", "answer");
    // A return of 2 would otherwise end the action with a "14" part, as in the assembly table.
    chosen.SetInt(XN_DialogPartReturn, 2, false);
    world.AddAction(chosen, XN_DialogPartAction, "own", {13, 30});
    world.Show(dialog);
    world.Choose(0);
    EXPECT_EQ(DescribeParts(world.DialogAction()),
              (std::vector<wxString>{"23 line by Hero", "23 answer by Hero", "13", "30"}));
}

TEST(TDialogDisplay, ChoosingAgainReplacesTheAssembledActionOnceNothingRunsIt)
{
    TDialogWorld world;
    const TBrelloquinObject dialog = world.MakeDialog("Talk");
    world.AddAction(world.AddChoice(dialog, "ask"), XN_DialogPartAction, "own", {5});
    const int actions = world.ActionCount();

    world.Show(dialog);
    world.Choose(0);
    const TBrelloquinObject first = world.DialogAction();
    ASSERT_FALSE(first.IsEmpty());
    // It ran and ended.
    world.fActions.DeleteAllActions();
    world.Show(dialog);
    world.Choose(0);
    EXPECT_TRUE(first.IsEmpty()) << "the previous assembled action is deleted";
    EXPECT_EQ(world.ActionCount(), actions + 1);

    // While the action of this choice still runs, a new choice keeps it for the running action.
    const TBrelloquinObject running = world.DialogAction();
    world.Show(dialog);
    world.Choose(0);
    EXPECT_FALSE(running.IsEmpty());
    EXPECT_NE(world.DialogAction(), running);
    EXPECT_EQ(DescribeParts(running), DescribeParts(world.DialogAction())) << "kept whole";
    // The action still running is kept beside the new one, so there are two more actions than
    // before.
    EXPECT_EQ(world.ActionCount(), actions + 2);

    // Both have ended by the next choice: only the newest assembled action stays.
    world.fActions.DeleteAllActions();
    world.Show(dialog);
    world.Choose(0);
    EXPECT_TRUE(running.IsEmpty());
    EXPECT_EQ(world.ActionCount(), actions + 1);
}

TEST(TDialogDisplay, AClickBesideTheChoicesTakesNone)
{
    TDialogWorld world;
    world.SetArea(wxRect(0, 0, 200, 100));
    const TBrelloquinObject dialog = world.MakeDialog("Talk");
    world.AddChoice(dialog, "ask");
    world.Show(dialog);
    // At x 150 the pointer is past "ask", whose rectangle is only 30 wide, so nothing is
    // highlighted and the click chooses nothing.
    world.fDisplay.OnMouseMove(wxPoint(150, 5));
    world.fDisplay.OnClick();
    EXPECT_TRUE(world.fDisplay.IsShown());
    EXPECT_TRUE(world.fActions.fStarted.empty());
    EXPECT_TRUE(world.DialogAction().IsEmpty());
}
