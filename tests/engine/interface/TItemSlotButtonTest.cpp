// Tests of item slots: an item display shown by an interface hands each event to the slot that
// shows it before its own actions; an item without a slot handles it alone.
#include "ButtonFixtures.h"

#include "engine/interface/TItemSlotButton.h"
#include "engine/scene/EventTypes.h"
#include "engine/scene/TItemDisplay.h"

#include <gtest/gtest.h>

using namespace buttontest;

namespace {

struct SlotCase
{
    bool hasInterface;
    bool shownInSlot;
    std::vector<wxString> started;
};

TEST(TItemSlotButton, AnItemShownInASlotHandsTheEventToTheSlotFirst)
{
    const SlotCase cases[] = {
        {true, true, {"slot", "item"}},
        {true, false, {"item"}},
        {false, false, {"item"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hasInterface << c.shownInSlot);
        TButtonWorld world;
        TFakeInterface interface;
        const TBrelloquinObject slotData = world.MakeButton("Slot", TButton::eButtonPlaceholder);
        world.AddButtonAction(slotData, "slot", eExecutionTypeLeftMouseClickIm);
        TItemSlotButton slot(slotData, &interface);
        const TBrelloquinObject key = world.MakeItem("Key");
        world.AddObjectAction(key, "item", eExecutionTypeLeftMouseClickIm);
        TItemDisplay display(key, c.hasInterface ? &interface : nullptr);
        interface.fSlot = &slot;
        if (c.shownInSlot)
            interface.fShownItem = &display;

        TEventRecord event;
        event.fKind = eEventLeftClick;
        event.fCommand = world.fWalk;
        display.HandleEvent(event);
        EXPECT_EQ(c.started, world.fActions.StartedNames());
    }
}

} // namespace
