// Tests of buttons that follow their condition tree: shown by condition and negation, the leaves
// observed and what their changes reach, a new condition, and cyclic trees.
#include "ButtonFixtures.h"

#include "ScopedLogCapture.h"

#include "data/game/kinds/story/TCondition.h"
#include "engine/interface/TActionAreaButton.h"

#include <gtest/gtest.h>

#include <memory>

using namespace buttontest;

namespace {

// Values handed to MakeCombined for how a combined condition joins its two children; the trees
// below are named after them, so kAnd builds "A and …" and kOr builds "… or C".
constexpr int kAnd = 0;
constexpr int kOr = 1;

// One row per button: whether it gets a leaf condition, that leaf's value, the negate flag, and
// whether the button should show. A button without a condition counts as true, so with negate
// false it shows and with negate true it hides.
struct ShownCase
{
    bool hasCondition;
    bool value;
    bool negate;
    bool shown;
};
const ShownCase kShown[] = {
    {false, false, false, true}, {false, false, true, false}, {true, true, false, true},
    {true, false, false, false}, {true, false, true, true},   {true, true, true, false},
};

TEST(TConditionalButton, IsShownWhileItsConditionDiffersFromItsNegation)
{
    // A fresh world each pass, so links and flags set in one row never leak into the next.
    for (const auto& c : kShown) {
        SCOPED_TRACE(testing::Message() << c.hasCondition << c.value << c.negate);
        TButtonWorld world;
        const TBrelloquinObject data = world.MakeButton("Lever", TButton::eButtonActionArea);
        if (c.hasCondition)
            data.SetLink(XN_ButtonCondition, world.MakeLeaf("open", c.value), false);
        data.SetBool(XN_ButtonConditionNegate, c.negate, false);
        TActionAreaButton button(data, nullptr);
        EXPECT_EQ(c.shown, button.IsActive());
    }
}

TEST(TConditionalButton, EveryLeafOfTheTreeReachesTheInterface)
{
    TButtonWorld world;
    TFakeInterface interface;
    const TBrelloquinObject a = world.MakeLeaf("A", false);
    const TBrelloquinObject c = world.MakeLeaf("C", false);
    const TBrelloquinObject tree = world.MakeCombined("A and (A or C)", kAnd, a, world.MakeCombined("A or C", kOr, a, c));
    const TBrelloquinObject treeData = world.MakeButton("Tree", TButton::eButtonActionArea);
    treeData.SetLink(XN_ButtonCondition, tree, false);
    const TBrelloquinObject onlyCData = world.MakeButton("OnlyC", TButton::eButtonActionArea);
    onlyCData.SetLink(XN_ButtonCondition, c, false);
    onlyCData.SetBool(XN_ButtonConditionNegate, true, false);
    auto treeButton = std::make_unique<TActionAreaButton>(treeData, &interface);
    TActionAreaButton onlyC(onlyCData, &interface);
    interface.fButtons = {treeButton.get(), &onlyC};

    // Leaves are listed in tree order with repeats: A from the top "and", then A and C from the
    // inner "or".
    EXPECT_EQ((std::vector<TBrelloquinObject>{a, a, c}), treeButton->GetLeafConditions());
    // A is false, so the "and" fails; onlyC shows because its false C is negated.
    EXPECT_FALSE(treeButton->IsActive());
    EXPECT_TRUE(onlyC.IsActive());

    // A is observed by the tree's button only: one check of every button, with the pointer.
    TCondition(a).SetValue(true);
    // One button observes A, so a single entry is recorded.
    EXPECT_EQ(std::vector<bool>{true}, interface.fUpdates);
    EXPECT_TRUE(treeButton->IsActive());
    EXPECT_TRUE(onlyC.IsActive());

    // C is observed by both.
    TCondition(c).SetValue(true);
    // Both buttons observe C, so this one change adds two entries, going from 1 to 3.
    EXPECT_EQ(3u, interface.fUpdates.size());
    // C is now true and onlyC negates it, so onlyC hides.
    EXPECT_FALSE(onlyC.IsActive());

    // A deleted button observes nothing any more.
    interface.fButtons = {&onlyC};
    // The interface's list is changed before the button is destroyed, so the list never holds a
    // deleted button.
    treeButton.reset();
    TCondition(a).SetValue(false);
    // Still 3: onlyC does not observe A, and the tree's button stopped observing when it was
    // destroyed.
    EXPECT_EQ(3u, interface.fUpdates.size());
}

TEST(TConditionalButton, ANewConditionIsObservedInPlaceOfTheOld)
{
    TButtonWorld world;
    TFakeInterface interface;
    const TBrelloquinObject oldLeaf = world.MakeLeaf("old", true);
    const TBrelloquinObject newLeaf = world.MakeLeaf("new", false);
    const TBrelloquinObject data = world.MakeButton("Lever", TButton::eButtonActionArea);
    data.SetLink(XN_ButtonCondition, oldLeaf, false);
    TActionAreaButton button(data, &interface);

    // The link changes after the button is built, so the button has to drop the old leaf and take
    // up the new one.
    data.SetLink(XN_ButtonCondition, newLeaf, true);
    EXPECT_EQ(std::vector<TBrelloquinObject>{newLeaf}, button.GetLeafConditions());
    // Whether it shows waits for the interface's next check.
    EXPECT_TRUE(button.IsActive());
    EXPECT_TRUE(interface.fUpdates.empty());

    // The old leaf is no longer observed, so its change records nothing.
    TCondition(oldLeaf).SetValue(false);
    EXPECT_TRUE(interface.fUpdates.empty());
    TCondition(newLeaf).SetValue(true);
    EXPECT_EQ(std::vector<bool>{true}, interface.fUpdates);
}

TEST(TConditionalButton, AConditionReferringBackToItselfIsReportedOnce)
{
    TButtonWorld world;
    ScopedLogCapture log;
    // Ids count from 0 in each table: a first condition takes 0, so Outer and Inner get 1 and 2.
    world.MakeLeaf("First", false);
    // Outer is built with empty children and linked afterwards, because Inner must exist before
    // Outer can point at it and Inner already points back at Outer.
    const TBrelloquinObject outer = world.MakeCombined("Outer", kAnd, {}, {});
    const TBrelloquinObject inner = world.MakeCombined("Inner", kOr, outer, {});
    const TBrelloquinObject leaf = world.MakeLeaf("Leaf", true);
    outer.SetLink(XN_ConditionCondition1, inner, false);
    outer.SetLink(XN_ConditionCondition2, leaf, false);
    // The expected message holds these ids, so the test stops here if they differ.
    ASSERT_EQ(1, outer.GetId().fObjectId);
    ASSERT_EQ(2, inner.GetId().fObjectId);
    const TBrelloquinObject data = world.MakeButton("Lever", TButton::eButtonActionArea);
    data.SetLink(XN_ButtonCondition, outer, false);
    TActionAreaButton button(data, nullptr);

    const wxString expected =
        "Condition 'Outer' (id: 1) has a cyclic reference: 'Outer' (id: 1) - 'Inner' (id: 2) - 'Outer' (id: 1)";
    // Only entries starting with "Condition " are counted, so other log output from building the
    // world is ignored.
    int reports = 0;
    for (const auto& entry : log.Entries())
        if (entry.text.StartsWith("Condition ")) {
            EXPECT_EQ(wxLOG_Warning, entry.level);
            EXPECT_EQ(expected, entry.text);
            ++reports;
        }
    // The cycle is met from Outer and again through Inner, yet it is reported only once.
    EXPECT_EQ(1, reports);
    // The leaf found beside the cycle is still observed.
    EXPECT_EQ(std::vector<TBrelloquinObject>{leaf}, button.GetLeafConditions());
}

} // namespace
