// Tests of scroll buttons: the clicks that move the interface's first item shown, by its step,
// up or down, kept within int.
#include "ButtonFixtures.h"

#include "engine/interface/TScrollButton.h"
#include "engine/scene/EventTypes.h"

#include <gtest/gtest.h>

#include <climits>

using namespace buttontest;

namespace {

// One row of the table: the button's type, the event kind sent to it, the scroll position and step
// set on the interface beforehand, and the position expected afterwards.
struct ScrollCase
{
    int type;
    int kind;
    int position;
    int step;
    int expected;
};
// Left click, double click and release move the position by the step: up from 7 by 3 gives 4, down
// gives 10, and up from 1 by 2 gives -1, so zero is not a floor. Right click and enter leave 7 as
// it was. Near the ends of int the move stops at the limit: INT_MAX - 1 + 5 gives INT_MAX and
// INT_MIN + 1 - 5 gives INT_MIN.
const ScrollCase kScrolls[] = {
    {TButton::eButtonScrollUp, eEventLeftClick, 7, 3, 4},
    {TButton::eButtonScrollDown, eEventLeftClick, 7, 3, 10},
    {TButton::eButtonScrollDown, eEventDoubleClick, 0, 2, 2},
    {TButton::eButtonScrollUp, eEventRelease, 1, 2, -1},
    {TButton::eButtonScrollDown, eEventRightClick, 7, 3, 7},
    {TButton::eButtonScrollUp, eEventEnter, 7, 3, 7},
    {TButton::eButtonScrollDown, eEventLeftClick, INT_MAX - 1, 5, INT_MAX},
    {TButton::eButtonScrollUp, eEventLeftClick, INT_MIN + 1, 5, INT_MIN},
};

TEST(TScrollButton, ClicksMoveTheFirstItemShownByTheStep)
{
    // Each row builds its own world, so one row's scroll position and started actions never reach
    // the next.
    for (const auto& c : kScrolls) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.kind << " " << c.position);
        TButtonWorld world;
        world.fInterface.SetInt(XN_InterfaceItemsScrollPosition, c.position, false);
        world.fInterface.SetInt(XN_InterfaceScrollStepSize, c.step, false);
        const TBrelloquinObject data = world.MakeButton("Arrow", c.type);
        world.AddButtonAction(data, "click", eExecutionTypeLeftMouseClickIm);
        TScrollButton button(data, nullptr);
        // ScrollsUp follows the button's type alone: true only for eButtonScrollUp.
        EXPECT_EQ(c.type == TButton::eButtonScrollUp, button.ScrollsUp());

        TEventRecord event;
        event.fKind = c.kind;
        button.HandleEvent(event);
        EXPECT_EQ(c.expected, world.fInterface.GetInt(XN_InterfaceItemsScrollPosition));
        // The three kinds that move the position also start the button's one action, named
        // "click". Right click and enter start nothing, so the list must be empty.
        const bool click = c.kind == eEventLeftClick || c.kind == eEventDoubleClick || c.kind == eEventRelease;
        EXPECT_EQ(click ? std::vector<wxString>{"click"} : std::vector<wxString>{}, world.fActions.StartedNames());
    }
}

} // namespace
