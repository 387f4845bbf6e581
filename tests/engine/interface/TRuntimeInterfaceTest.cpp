// Tests of the run-time interface: the buttons it builds, its hit area, item slots and scrolling,
// showing and hiding, fades, the command choice and the reactions to its fields.
#include "engine/interface/InterfaceFixtures.h"

#include "ScopedClock.h"
#include "data/game/kinds/story/TCondition.h"
#include "engine/scene/EventTypes.h"
#include "engine/scene/TEventRecord.h"

#include <gtest/gtest.h>

using namespace interfacetest;

namespace {

// The world already holds the commands Walk, Use and Give. Buttons follow them in the order they
// were made; the command group gets none, while the button inside the group does get one.
TEST(TRuntimeInterface, BuildsOneButtonPerKindButNoneForAGroupAndTheLastScrollButtonScrolls)
{
    TInterfaceWorld world;
    const TBrelloquinObject slot = world.MakeButton("Slot", TButton::eButtonPlaceholder);
    const TBrelloquinObject up = world.MakeButton("Up", TButton::eButtonScrollUp);
    const TBrelloquinObject down = world.MakeButton("Down", TButton::eButtonScrollDown);
    const TBrelloquinObject area = world.MakeButton("Area", TButton::eButtonActionArea);
    const TBrelloquinObject group = world.MakeButton("Group", TButton::eButtonCommandGroup);
    const TBrelloquinObject inGroup = world.MakeButton("InGroup", TButton::eButtonCommandInGroup);
    const TBrelloquinObject secondUp = world.MakeButton("SecondUp", TButton::eButtonScrollUp);

    TRuntimeInterface verbs(world.fInterface);

    std::vector<wxString> names;
    for (TRuntimeButton* button : verbs.GetButtons())
        names.push_back(button->GetName());
    EXPECT_EQ(names, (std::vector<wxString>{"Walk", "Use", "Give", "Slot", "Up", "Down", "Area", "InGroup",
                                            "SecondUp"}));
    EXPECT_EQ(nullptr, verbs.FindButtonOf(group));
    // With two scroll-up buttons, only the last one made becomes the interface's scroll-up button;
    // the first stays among the buttons as a plain button.
    EXPECT_NE(nullptr, verbs.FindButtonOf(up)) << "a replaced scroll button stays among the buttons";
    ASSERT_NE(nullptr, verbs.GetScrollUpButton());
    EXPECT_EQ(secondUp, *verbs.GetScrollUpButton());
    EXPECT_EQ(down, *verbs.GetScrollDownButton());

    // The second scroll-up button follows the scroll position; the first is a plain button now.
    const TObjectList items = world.MakeItems(3);
    // With 3 items at scroll position 0 there is nothing above, so the scroll-up button is
    // inactive; the replaced "Up" button is unaffected and stays active.
    verbs.UpdateItems(items);
    EXPECT_FALSE(verbs.GetScrollUpButton()->IsActive());
    EXPECT_TRUE(verbs.FindButtonOf(up)->IsActive());
    // Moving to position 1, with the last argument true, lets the interface react: the scroll-up
    // button becomes active.
    world.fInterface.SetInt(XN_InterfaceItemsScrollPosition, 1, true);
    EXPECT_TRUE(verbs.GetScrollUpButton()->IsActive());
    // Only one slot exists, so only one item slot is active.
    EXPECT_EQ(1, verbs.GetActiveItemSlotCount());
    EXPECT_NE(nullptr, verbs.FindButtonOf(slot));
    EXPECT_NE(nullptr, verbs.FindButtonOf(area));
    EXPECT_NE(nullptr, verbs.FindButtonOf(inGroup));
}

// A standard command, when one is set, overrides the stored active command at construction.
// Without one, the first command, Walk, is taken even though Use was stored.
TEST(TRuntimeInterface, TakesTheStandardCommandElseTheFirstCommandAsActiveCommand)
{
    const struct
    {
        bool standard;
        const char* expected;
    } cases[] = {{true, "Give"}, {false, "Walk"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        TInterfaceWorld world;
        // An empty object clears the standard-command link for the case without one.
        world.fInterface.SetLink(XN_InterfaceStandardCommand, c.standard ? world.fGive : TBrelloquinObject(), false);
        world.fInterface.SetLink(XN_InterfaceActiveCommand, world.fUse, false);
        TRuntimeInterface verbs(world.fInterface);
        EXPECT_EQ(c.expected, world.fInterface.GetLink(XN_InterfaceActiveCommand).GetName());
        ASSERT_NE(nullptr, verbs.GetCurrentCommand());
        EXPECT_EQ(c.expected, verbs.GetCurrentCommand()->GetName());
        // The chosen command shows its active picture right away, without a click.
        EXPECT_EQ(&verbs.GetCurrentCommand()->GetActivePicture(), verbs.GetCurrentCommand()->GetCurrentPicture());
        EXPECT_TRUE(world.fCursors.empty()) << "building chooses no cursor";
    }
}

TEST(TRuntimeInterface, IsHitInItsPictureOrOnlyInsideItsBorder)
{
    // The border triangle (0,0), (100,0), (0,40) keeps points where x/100 + y/40 ≤ 1. At origin
    // (200,200), the point (210,205) is local (10,5) and gives 0.225, so it is inside; (290,235)
    // is local (90,35) and gives 1.775, so it is outside.
    const TPointList triangle = {{0, 0}, {100, 0}, {0, 40}};
    const struct
    {
        const char* name;
        bool border;
        bool visible;
        wxPoint point;
        bool hit;
    } cases[] = {
        {"no border, bottom-right corner", false, true, {299, 239}, true},
        {"no border, top-left corner", false, true, {200, 200}, true},
        {"no border, right of the picture", false, true, {300, 210}, false},
        {"no border, above", false, true, {250, 199}, false},
        {"border, inside the triangle", true, true, {210, 205}, true},
        {"border, in the picture but outside the triangle", true, true, {290, 235}, false},
        {"hidden", false, false, {250, 220}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TInterfaceWorld world;
        if (c.border)
            world.fInterface.SetPoints(XN_InterfaceBorder, triangle, false);
        world.fInterface.SetBool(XN_InterfaceVisible, c.visible, false);
        TRuntimeInterface verbs(world.fInterface);
        // The interface is placed at (200,200), so every point in the cases is local plus 200.
        verbs.SetOrigin(200, 200);
        EXPECT_EQ(c.hit, verbs.ContainsPoint(c.point));
    }
}

TEST(TRuntimeInterface, KeepsTheScrollPositionWithinItsItems)
{
    const struct
    {
        const char* name;
        int items;
        int step;
        int position;
        bool direct;
        int expected;
    } cases[] = {
        {"new items, 7 - 3 = 4 is below 5", 5, 3, 7, false, 4},
        {"new items, 9 - 3 - 3 = 3", 5, 3, 9, false, 3},
        {"new items, a step of 0 keeps it", 5, 0, 7, false, 7},
        {"new items, none", 0, 3, 7, false, 0},
        {"new items, below the step", 2, 3, 4, false, 1},
        {"set directly, the last item", 5, 3, 7, true, 4},
        {"set directly, below 0", 5, 3, -2, true, 0},
        {"set directly without items", 0, 3, 2, true, 0},
        {"set directly within", 5, 3, 2, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TInterfaceWorld world;
        world.fInterface.SetInt(XN_InterfaceScrollStepSize, c.step, false);
        TRuntimeInterface verbs(world.fInterface);
        const TObjectList items = world.MakeItems(c.items);
        // The order decides which path is tested. In the direct case the items come first and the
        // position is set with notification; otherwise the position is stored silently and
        // UpdateItems corrects it.
        if (c.direct) {
            verbs.UpdateItems(items);
            world.fInterface.SetInt(XN_InterfaceItemsScrollPosition, c.position, true);
        } else {
            world.fInterface.SetInt(XN_InterfaceItemsScrollPosition, c.position, false);
            verbs.UpdateItems(items);
        }
        EXPECT_EQ(c.expected, world.fInterface.GetInt(XN_InterfaceItemsScrollPosition));
    }
}

// Three slots side by side, 20 wide, the first shown only while "first" holds; scroll buttons.
struct TSlotWorld : TInterfaceWorld
{
    // The slots cover x 0 to 60 and the Up and Down buttons cover x 60 to 100. The first slot's
    // condition starts false, so that slot starts hidden.
    TSlotWorld()
    {
        firstShown = MakeLeaf("first", false);
        const TBrelloquinObject first = MakeButtonAt("Slot1", TButton::eButtonPlaceholder, wxRect(0, 0, 20, 20));
        first.SetLink(XN_ButtonCondition, firstShown, false);
        MakeButtonAt("Slot2", TButton::eButtonPlaceholder, wxRect(20, 0, 20, 20));
        MakeButtonAt("Slot3", TButton::eButtonPlaceholder, wxRect(40, 0, 20, 20));
        MakeButtonAt("Up", TButton::eButtonScrollUp, wxRect(60, 0, 20, 20));
        MakeButtonAt("Down", TButton::eButtonScrollDown, wxRect(80, 0, 20, 20));
    }
    // The leaf that shows or hides the first slot; tests set it through TCondition.
    TBrelloquinObject firstShown;
};

// Buttons are ordered Walk, Use, Give, Slot1, Slot2, Slot3, Up, Down, so index 4 is Slot2 and
// index 5 is Slot3.
TEST(TRuntimeInterface, ActiveItemSlotsShowTheItemsFromTheScrollPosition)
{
    TSlotWorld world;
    TRuntimeInterface verbs(world.fInterface);
    verbs.SetOrigin(100, 300);
    verbs.UpdateItems(world.MakeItems(5));
    world.fInterface.SetInt(XN_InterfaceItemsScrollPosition, 1, true);
    const auto& displays = verbs.GetItemDisplays();
    ASSERT_EQ(5u, displays.size());
    // Slot1 is hidden, so only Slot2 and Slot3 are active slots. At position 1 they show items 1
    // and 2, and every other item display is inactive.
    EXPECT_EQ(2, verbs.GetActiveItemSlotCount());

    EXPECT_EQ(displays[1], verbs.FindButtonAt({125, 305})) << "the second slot shows item first + 0";
    EXPECT_EQ(displays[2], verbs.FindButtonAt({145, 305}));
    EXPECT_EQ(nullptr, verbs.FindButtonAt({105, 305})) << "the hidden slot";
    const TDisplayObject* secondSlot = verbs.GetButtons()[4];
    EXPECT_EQ(secondSlot, verbs.FindItemSlotOf(*displays[1]));
    EXPECT_EQ(nullptr, verbs.FindItemSlotOf(*displays[0]));
    EXPECT_EQ(nullptr, verbs.FindItemSlotOf(*displays[3]));
    const std::vector<bool> shown = {false, true, true, false, false};
    for (size_t i = 0; i < displays.size(); ++i)
        EXPECT_EQ(shown[i], displays[i]->IsActive()) << i;
    EXPECT_TRUE(verbs.GetScrollUpButton()->IsActive());
    EXPECT_TRUE(verbs.GetScrollDownButton()->IsActive());
    // At origin (100,300), the Down button covers screen x 180 to 200.
    EXPECT_EQ(verbs.GetScrollDownButton(), verbs.FindButtonAt({185, 305}));

    // Clicks on the down button move by the step until the last item shows.
    TEventRecord click;
    click.fKind = eEventLeftClick;
    click.fCommand = world.fWalk;
    for (int i = 0; i < 2; ++i)
        verbs.GetScrollDownButton()->HandleEvent(click);
    // Two clicks stop at position 3, which is 5 items minus 2 active slots, so the last two items
    // show; with nothing left below, the Down button goes inactive.
    EXPECT_EQ(3, world.fInterface.GetInt(XN_InterfaceItemsScrollPosition));
    EXPECT_FALSE(verbs.GetScrollDownButton()->IsActive());
    EXPECT_EQ(displays[3], verbs.FindButtonAt({125, 305}));
    EXPECT_EQ(displays[4], verbs.FindButtonAt({145, 305}));

    // The first slot shows: it takes item first + 0, and the last slot has no item left.
    TCondition(world.firstShown).SetValue(true);
    EXPECT_EQ(3, verbs.GetActiveItemSlotCount());
    EXPECT_EQ(displays[3], verbs.FindButtonAt({105, 305}));
    EXPECT_EQ(displays[4], verbs.FindButtonAt({125, 305}));
    EXPECT_EQ(verbs.GetButtons()[5], verbs.FindButtonAt({145, 305})) << "a slot past the items is hit itself";
}

TEST(TRuntimeInterface, UpdateItemsKeepsTheDisplaysOfKeptItemsAndForgetsTheOthers)
{
    TSlotWorld world;
    TRuntimeInterface verbs(world.fInterface);
    TObjectList items = world.MakeItems(3);
    verbs.UpdateItems(items);
    const std::vector<TItemDisplay*> before = verbs.GetItemDisplays();
    // The display of the item about to be dropped is put under the pointer, so the test can check
    // that the pointer is cleared when that display is deleted.
    world.fState.SetObjectUnderMouse(before[0]);

    TObjectList reordered;
    reordered.PushBack(*items.At(2));
    reordered.PushBack(*items.At(1));
    reordered.PushBack(*items.At(1));
    // The new list holds item 2, then item 1 twice, and item 0 not at all.
    verbs.UpdateItems(reordered);
    const auto& after = verbs.GetItemDisplays();
    ASSERT_EQ(3u, after.size());
    // A kept item keeps its display even when it moves; the display of the dropped item 0 is
    // deleted.
    EXPECT_EQ(before[2], after[0]);
    EXPECT_EQ(before[1], after[1]);
    EXPECT_NE(after[1], after[2]) << "an item listed twice gets a display of its own";
    EXPECT_EQ(nullptr, world.fState.GetCurrentObjectPointer()) << "the deleted display is no longer under the pointer";
}

TEST(TRuntimeInterface, HidingMakesItUnhitAndItsScrollButtonsAndItemsInactive)
{
    TSlotWorld world;
    TRuntimeInterface verbs(world.fInterface);
    verbs.UpdateItems(world.MakeItems(5));
    world.fInterface.SetInt(XN_InterfaceItemsScrollPosition, 1, true);
    // Earlier layout requests are cleared, so the check below counts only the one caused by
    // hiding.
    world.fHost.fLayouts.clear();

    world.fInterface.SetBool(XN_InterfaceVisible, false, true);
    EXPECT_FALSE(verbs.IsVisible());
    EXPECT_FALSE(verbs.ContainsPoint({25, 5}));
    EXPECT_EQ(nullptr, verbs.FindButtonAt({25, 5}));
    EXPECT_FALSE(verbs.GetScrollUpButton()->IsActive());
    EXPECT_FALSE(verbs.GetScrollDownButton()->IsActive());
    for (TItemDisplay* display : verbs.GetItemDisplays())
        EXPECT_FALSE(display->IsActive());
    // Hiding deactivates only the scroll buttons and the item displays; Slot2, at index 4, keeps
    // its state.
    EXPECT_TRUE(verbs.GetButtons()[4]->IsActive()) << "other buttons keep their state";
    ASSERT_EQ(1u, world.fHost.fLayouts.size());
    // Hiding asks the host for one new layout of this interface, with the flag true.
    EXPECT_EQ(std::make_pair(true, static_cast<TInterfaceBase*>(&verbs)), world.fHost.fLayouts[0]);

    const int refreshes = world.fHost.fHoverRefreshes;
    world.fInterface.SetBool(XN_InterfaceVisible, true, true);
    EXPECT_TRUE(verbs.GetScrollUpButton()->IsActive());
    EXPECT_TRUE(verbs.GetItemDisplays()[1]->IsActive());
    EXPECT_EQ(verbs.GetItemDisplays()[1], verbs.FindButtonAt({25, 5}));
    // Showing the interface again brings back the scroll buttons and the item at Slot2, and asks
    // the host once to refresh what is under the pointer.
    EXPECT_EQ(refreshes + 1, world.fHost.fHoverRefreshes);
}

TEST(TRuntimeInterface, PlacementFieldsLayTheInterfacesOutAgain)
{
    // Each of the three placement fields, changed with notification, asks the host for exactly one
    // layout of this interface, with the flag false.
    for (int field : {XN_InterfaceOffset, XN_InterfaceDisplacement, XN_InterfaceSize}) {
        SCOPED_TRACE(field);
        TInterfaceWorld world;
        TRuntimeInterface verbs(world.fInterface);
        world.fHost.fLayouts.clear();
        if (field == XN_InterfaceOffset)
            world.fInterface.SetPoint(field, {5, 5}, true);
        else
            world.fInterface.SetInt(field, 3, true);
        ASSERT_EQ(1u, world.fHost.fLayouts.size());
        EXPECT_EQ(std::make_pair(false, static_cast<TInterfaceBase*>(&verbs)), world.fHost.fLayouts[0]);
    }
}

TEST(TRuntimeInterface, FadesItsButtonsAndItemsAtOnceOrOverTime)
{
    ScopedClock clock;
    TSlotWorld world;
    // Nothing to load: the fade is stepped by drawing.
    world.fInterface.SetSprite(XN_InterfaceSprite, TSprite(), false);
    TRuntimeInterface verbs(world.fInterface);
    verbs.UpdateItems(world.MakeItems(2));

    // A visibility of 40 applies at once as 0.4 to the interface, its buttons and its item
    // displays.
    world.fInterface.SetInt(XN_InterfaceVisibility, 40, true);
    EXPECT_FLOAT_EQ(0.4f, verbs.GetCurrentVisibility());
    EXPECT_FLOAT_EQ(0.4f, verbs.GetButtons()[0]->GetVisibility());
    EXPECT_FLOAT_EQ(0.4f, verbs.GetItemDisplays()[1]->GetVisibility());
    // An item display made after the change still takes the interface's current visibility.
    verbs.UpdateItems(world.MakeItems(3));
    EXPECT_FLOAT_EQ(0.4f, verbs.GetItemDisplays()[2]->GetVisibility()) << "a new item takes the visibility";

    // The duration is stored silently, so only the destination change starts the fade, which runs
    // from 0.4 to 1.0 over 200 ms.
    world.fInterface.SetInt(XN_InterfaceTimeToDestVisibility, 200, false);
    world.fInterface.SetInt(XN_InterfaceDestVisibility, 100, true);
    EXPECT_FLOAT_EQ(0.4f, verbs.GetCurrentVisibility()) << "a fade advances as the interface is drawn";
    // GetVisibility already reports the destination of 100, while the current value stays 0.4
    // until a draw steps it.
    EXPECT_EQ(100, verbs.GetVisibility());
    clock.Advance(100);
    verbs.Draw();
    // After 100 of the 200 ms, the value is 0.4 + 0.6 × 100 / 200 = 0.7, and the buttons follow
    // it.
    EXPECT_FLOAT_EQ(0.7f, verbs.GetCurrentVisibility());
    EXPECT_FLOAT_EQ(0.7f, verbs.GetButtons()[3]->GetVisibility());
    clock.Advance(150);
    verbs.Draw();
    // At 250 ms the fade is past its 200 ms duration and ends at 1.0.
    EXPECT_FLOAT_EQ(1.0f, verbs.GetCurrentVisibility());

    world.fInterface.SetInt(XN_InterfaceVisibility, 250, true);
    EXPECT_FLOAT_EQ(1.0f, verbs.GetCurrentVisibility()) << "never more than fully visible";
}

TEST(TRuntimeInterface, AClickedCommandBecomesTheGameCommandWithItsCursor)
{
    TInterfaceWorld world;
    // A character is made so that the test can check that the click also sets the character's
    // active command.
    auto hero = world.MakeCharacter("Hero", {0, 0});
    TRuntimeInterface verbs(world.fInterface);
    // The Use button is placed under the pointer before it is clicked.
    world.fState.SetObjectUnderMouse(verbs.FindButtonOf(world.fUse));

    TEventRecord click;
    click.fKind = eEventLeftClick;
    // The click event carries Walk as its command; afterwards the test checks that the command
    // state's event carries Use instead.
    click.fCommand = world.fWalk;
    verbs.FindButtonOf(world.fUse)->HandleEvent(click);

    EXPECT_EQ(world.fUse, world.fInterface.GetLink(XN_InterfaceActiveCommand));
    EXPECT_EQ(world.fUse, world.Game().GetLink(XN_GameActiveCommand));
    EXPECT_EQ(world.fUse, hero->GetLink(XN_CharacterActiveCommand));
    EXPECT_EQ(world.fUse, world.fState.GetEvent().fCommand) << "the command state's event is reset";
    ASSERT_EQ(1u, world.fCursors.size());
    // The click asks for exactly one cursor, Use's object id with false.
    EXPECT_EQ(std::make_pair(world.fUse.GetId().fObjectId, false), world.fCursors[0]);
    auto* use = static_cast<TRuntimeButton*>(verbs.FindButtonOf(world.fUse));
    auto* walk = static_cast<TRuntimeButton*>(verbs.FindButtonOf(world.fWalk));
    EXPECT_EQ(&use->GetActivePicture(), use->GetCurrentPicture());
    EXPECT_EQ(&walk->GetInactivePicture(), walk->GetCurrentPicture());
    EXPECT_EQ(use, verbs.GetCurrentCommand());
    EXPECT_EQ(world.fUse, verbs.GetActiveCommand());
}

// Walk is visible only while "walkable" holds. When Walk is hidden while chosen, the choice passes
// to the next command, Use, and the game's active command follows.
TEST(TRuntimeInterface, AHiddenCurrentCommandPassesTheChoiceOnToTheNextCommand)
{
    TInterfaceWorld world;
    const TBrelloquinObject walkable = world.MakeLeaf("walkable", true);
    world.fWalk.SetLink(XN_ButtonCondition, walkable, false);
    TRuntimeInterface verbs(world.fInterface);
    ASSERT_EQ(world.fWalk, verbs.GetActiveCommand());

    TCondition(walkable).SetValue(false);
    EXPECT_EQ(world.fUse, world.fInterface.GetLink(XN_InterfaceActiveCommand));
    EXPECT_EQ(world.fUse, verbs.GetActiveCommand());
    EXPECT_EQ(world.fUse, world.Game().GetLink(XN_GameActiveCommand));
}

TEST(TRuntimeInterface, RestoringAfterALoadAppliesTheStoredFieldsWithoutChangingTheGame)
{
    TSlotWorld world;
    TRuntimeInterface verbs(world.fInterface);
    verbs.UpdateItems(world.MakeItems(4));
    // Every field is stored silently, with the last argument false, so the interface sees none of
    // them until RestoreAfterLoad.
    world.fInterface.SetBool(XN_InterfaceVisible, false, false);
    world.fInterface.SetInt(XN_InterfaceVisibility, 30, false);
    world.fInterface.SetInt(XN_InterfaceDestVisibility, 30, false);
    world.fInterface.SetLink(XN_InterfaceActiveCommand, world.fGive, false);

    verbs.RestoreAfterLoad();
    EXPECT_FALSE(verbs.IsVisible());
    EXPECT_FLOAT_EQ(0.3f, verbs.GetCurrentVisibility());
    EXPECT_EQ(world.fGive, verbs.GetActiveCommand());
    // Restoring applies the stored command to the interface only: the game's active command stays
    // Walk, and no cursor is asked for.
    EXPECT_EQ(world.fWalk, world.Game().GetLink(XN_GameActiveCommand));
    EXPECT_TRUE(world.fCursors.empty());
}

TEST(TRuntimeInterface, DeactivatedButtonsAndItemsReactToNothing)
{
    TSlotWorld world;
    TRuntimeInterface verbs(world.fInterface);
    verbs.UpdateItems(world.MakeItems(2));
    // DeactivateButtons turns off every button, including commands and scroll buttons, as well as
    // every item display.
    verbs.DeactivateButtons();
    for (TRuntimeButton* button : verbs.GetButtons())
        EXPECT_FALSE(button->IsActive()) << button->GetName();
    for (TItemDisplay* display : verbs.GetItemDisplays())
        EXPECT_FALSE(display->IsActive());
    // At the default origin, (25,5) lies on Slot2, and it finds nothing once everything is
    // inactive.
    EXPECT_EQ(nullptr, verbs.FindButtonAt({25, 5}));
}

} // namespace
