// Tests of the event-type lists of command events, the reversed search and action matching.
#include "SceneFixtures.h"

#include "engine/scene/EventTypes.h"
#include "engine/scene/TEventResult.h"

#include <gtest/gtest.h>

using namespace scenetest;

namespace {

// An item that is only chosen leaves fItemPicked false; a picked one sets it. Both put the key on
// the event.
enum EItemState { eNoItem, eChosen, ePicked };

// The first five fields are the inputs to BuildEventTypes. The last four are its expected list and
// the three result flags expected afterwards.
struct EventTypesCase
{
    int kind;
    bool near;
    bool isMenu;
    EItemState item;
    bool noApproach;
    std::vector<int> types;
    bool comment;
    bool itemDropped;
    bool enterOrLeave;
};

// The command is "Use", which is not the standard command.
const EventTypesCase kEventTypes[] = {
    // Left click.
    {eEventLeftClick, false, false, eNoItem, false, {7, 18}, false, false, false},
    {eEventLeftClick, true, false, eNoItem, false, {7, 8, 10, 18}, true, false, false},
    {eEventLeftClick, true, false, eNoItem, true, {7, 10, 18}, true, false, false},
    {eEventLeftClick, true, true, eNoItem, false, {7}, false, false, false},
    {eEventLeftClick, false, false, eChosen, false, {7, 19, 22}, false, false, false},
    {eEventLeftClick, true, false, eChosen, false, {7, 8, 11, 21, 19, 22}, true, false, false},
    {eEventLeftClick, false, false, ePicked, false, {7, 20, 26}, false, true, false},
    {eEventLeftClick, true, false, ePicked, false, {7, 8, 3, 25, 20, 26}, true, true, false},
    {eEventLeftClick, true, true, ePicked, false, {7}, false, false, false},
    // Double click and release after a hold put their own types first.
    {eEventDoubleClick, true, false, eNoItem, false, {12, 13, 7, 8, 10, 18}, true, false, false},
    {eEventDoubleClick, false, false, eNoItem, false, {13, 7, 18}, false, false, false},
    {eEventDoubleClick, true, true, eChosen, false, {13, 7}, false, false, false},
    {eEventRelease, true, false, ePicked, true, {14, 15, 7, 3, 25, 20, 26}, true, true, false},
    {eEventRelease, false, true, eNoItem, false, {15, 7}, false, false, false},
    // Right click.
    {eEventRightClick, false, false, eNoItem, false, {16}, false, false, false},
    {eEventRightClick, true, false, eNoItem, false, {8, 0, 16}, false, false, false},
    {eEventRightClick, true, false, ePicked, true, {0, 16}, false, false, false},
    {eEventRightClick, true, true, eChosen, false, {16}, false, false, false},
    // Enter and leave, near or not, with any item.
    {eEventEnter, false, false, eChosen, false, {1}, false, false, true},
    {eEventEnter, true, true, eNoItem, false, {1}, false, false, true},
    {eEventLeave, true, false, ePicked, false, {2}, false, false, true},
    {eEventNone, true, false, eNoItem, false, {}, false, false, false},
};

// Every row sends the command "Use" with the same key. Building the list never sets fFound in any
// row.
TEST(EventTypes, ListsFollowKindNearnessMenuAndItem)
{
    TSceneWorld world;
    const TBrelloquinObject key = world.MakeItem("Key");
    for (const auto& c : kEventTypes) {
        // The trace names each row's inputs, so a failing row can be told apart from the others.
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " near " << c.near << " menu " << c.isMenu
                                        << " item " << c.item << " noApproach " << c.noApproach);
        TEventRecord event;
        event.fKind = c.kind;
        event.fCommand = world.fUse;
        if (c.item != eNoItem)
            event.fItem = key;
        event.fItemPicked = c.item == ePicked;
        TEventResult result;
        EXPECT_EQ(c.types, BuildEventTypes(event, c.near, c.isMenu, c.noApproach, result));
        EXPECT_EQ(c.comment, result.fCommentOnFailure);
        EXPECT_EQ(c.itemDropped, result.fItemDropped);
        EXPECT_EQ(c.enterOrLeave, result.fEnterOrLeave);
        EXPECT_FALSE(result.fFound);
    }
}

// With the standard command "Walk", a near left click alone gives no comment on failure. Picking
// up the key as well, so that it is dropped, turns the comment on.
TEST(EventTypes, TheStandardCommandCommentsOnlyWithADroppedItem)
{
    TSceneWorld world;
    const TBrelloquinObject key = world.MakeItem("Key");
    TEventRecord event;
    event.fKind = eEventLeftClick;
    event.fCommand = world.fWalk;
    TEventResult result;
    BuildEventTypes(event, true, false, false, result);
    EXPECT_FALSE(result.fCommentOnFailure);

    event.fItem = key;
    event.fItemPicked = true;
    TEventResult dropped;
    BuildEventTypes(event, true, false, false, dropped);
    EXPECT_TRUE(dropped.fCommentOnFailure);
}

// Only some types are taken, in pairs, from the end of the list. From the picked-item list {7, 8,
// 3, 25, 20, 26} come 27, 25, 28 and 26, and the chosen-item list without nearness gives just 24
// and 22. Lists of events with no item give nothing.
TEST(EventTypes, TheReversedSearchTakesTheItemsBothAndOtherTypes)
{
    EXPECT_EQ((std::vector<int>{27, 25, 28, 26}), ReverseEventTypes({7, 8, 3, 25, 20, 26}));
    EXPECT_EQ((std::vector<int>{23, 21, 24, 22}), ReverseEventTypes({7, 8, 11, 21, 19, 22}));
    EXPECT_EQ((std::vector<int>{24, 22}), ReverseEventTypes({7, 19, 22}));
    EXPECT_TRUE(ReverseEventTypes({12, 13, 7, 8, 10, 18}).empty());
    EXPECT_TRUE(ReverseEventTypes({0, 16, 1, 2}).empty());
}

// Indexes into the commands array of the matching test, in the same order.
enum ECommand { eNoCommand, eUseCommand, eGroupOfUse, eGiveCommand };
// Indexes into the fixtures array of the matching test, in the same order.
enum EFixture { eNoFixture, eKeyFixture, eAnyFixture, eCoinFixture };

struct MatchCase
{
    // The entry type that ActionMatches is asked about.
    int entry;
    // The execution type stored on the action itself.
    int type;
    ECommand command;
    EFixture fixture;
    bool withItem; // the event carries the key
    bool matches;
};

// The event's command is always "Use".
const MatchCase kMatches[] = {
    // Plain entries compare the type only.
    {7, 7, eNoCommand, eNoFixture, false, true},
    {7, 7, eGiveCommand, eCoinFixture, true, true},
    {0, 16, eNoCommand, eNoFixture, false, false},
    {1, 1, eNoCommand, eNoFixture, false, true},
    // 10 and 11 stand for type 6 without and with an item; 18 and 19 for type 17.
    {10, 6, eUseCommand, eNoFixture, false, true},
    {10, 6, eGroupOfUse, eNoFixture, false, true},
    {10, 6, eGiveCommand, eNoFixture, false, false},
    {10, 6, eUseCommand, eAnyFixture, false, false},
    {10, 10, eUseCommand, eNoFixture, false, false},
    {11, 6, eUseCommand, eKeyFixture, true, true},
    {11, 6, eUseCommand, eAnyFixture, true, true},
    {11, 6, eUseCommand, eCoinFixture, true, false},
    {11, 6, eGroupOfUse, eKeyFixture, true, true},
    {11, 11, eUseCommand, eKeyFixture, true, false},
    {18, 17, eUseCommand, eNoFixture, false, true},
    {18, 18, eUseCommand, eNoFixture, false, false},
    {18, 17, eNoCommand, eNoFixture, false, false},
    {19, 17, eUseCommand, eKeyFixture, true, true},
    {19, 17, eGroupOfUse, eAnyFixture, true, true},
    {19, 19, eUseCommand, eKeyFixture, true, false},
    // Dropped items: the fixture fits, the command does not count.
    {3, 3, eNoCommand, eKeyFixture, true, true},
    {3, 3, eGiveCommand, eAnyFixture, true, true},
    {3, 3, eNoCommand, eCoinFixture, true, false},
    {20, 20, eNoCommand, eKeyFixture, true, true},
    {25, 25, eNoCommand, eAnyFixture, true, true},
    {26, 26, eNoCommand, eCoinFixture, true, false},
    {27, 27, eNoCommand, eKeyFixture, true, true},
    {28, 28, eNoCommand, eKeyFixture, true, true},
    // Both and Other command types: type, command and fixture.
    {21, 21, eUseCommand, eKeyFixture, true, true},
    {21, 21, eGiveCommand, eKeyFixture, true, false},
    {22, 22, eGroupOfUse, eAnyFixture, true, true},
    {23, 23, eUseCommand, eCoinFixture, true, false},
    {24, 24, eUseCommand, eKeyFixture, true, true},
    {24, 21, eUseCommand, eKeyFixture, true, false},
};

// Each row puts a single action on the door and asks whether it fits the entry for a left click
// with "Use", carrying the key only when withItem is set.
TEST(EventTypes, ActionsMatchOneEntryByTypeCommandAndFixture)
{
    TSceneWorld world;
    const TBrelloquinObject key = world.MakeItem("Key");
    const TBrelloquinObject coin = world.MakeItem("Coin");
    // A group button holding "Use": its actions serve every command of the group.
    const TBrelloquinObject group = world.MakeCommand("Handle", "");
    group.SetInt(XN_ButtonType, TButton::eButtonCommandGroup, false);
    TObjectList members;
    members.PushBack(world.fUse);
    group.SetLinks(XN_ButtonGroup, members, false);
    const TBrelloquinObject door = world.MakeObject("Door", {100, 100});

    const TBrelloquinObject commands[] = {TBrelloquinObject(), world.fUse, group, world.fGive};
    // The eAnyFixture slot is passed where AddAction checks IsAny and, when it holds, stores the
    // fixture with SetLinkAny.
    const TBrelloquinObject fixtures[] = {TBrelloquinObject(), key, TBrelloquinObject(1), coin};
    for (const auto& c : kMatches) {
        SCOPED_TRACE(testing::Message() << "entry " << c.entry << " type " << c.type << " command " << c.command
                                        << " fixture " << c.fixture);
        const TBrelloquinObject action =
            world.AddObjectAction(door, "a", c.type, commands[c.command], fixtures[c.fixture]);
        TEventRecord event;
        event.fKind = eEventLeftClick;
        event.fCommand = world.fUse;
        if (c.withItem)
            event.fItem = key;
        EXPECT_EQ(c.matches, ActionMatches(action, c.entry, event));
        // The action is deleted after its row, so the door never holds more than the action being
        // tested.
        action.Delete();
    }
}

TEST(EventTypes, ImmediateEntriesAlignTheCharacter)
{
    // Of the entries 0 to 30, only 13, 15, 16, 18, 19 and 20 align the character.
    for (int entry = 0; entry <= 30; ++entry) {
        SCOPED_TRACE(entry);
        const bool aligning = entry == 13 || entry == 15 || entry == 16 || entry == 18 || entry == 19 || entry == 20;
        EXPECT_EQ(aligning, AlignsCharacter(entry));
    }
}

} // namespace
