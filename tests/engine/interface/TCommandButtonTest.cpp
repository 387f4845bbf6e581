// Tests of command buttons: which clicks choose the command, that the click still reaches the
// button's actions after the interface has reset the command state's event, and the standard
// command.
#include "ButtonFixtures.h"

#include "data/model/TFieldListener.h"
#include "engine/interface/TCommandButton.h"
#include "engine/scene/EventTypes.h"

#include <gtest/gtest.h>

using namespace buttontest;

namespace {

// Makes the chosen command the game's command and resets the command state's event, as the
// run-time interface does when its active command changes.
class TCommandAdopter : public TFieldListener
{
public:
    explicit TCommandAdopter(TButtonWorld& world)
        : fWorld(world)
    {
        fWorld.fInterface.AddObserver(this, 1);
    }
    ~TCommandAdopter() override { fWorld.fInterface.RemoveObserver(this); }
    void OnFieldChanged(int, int fieldId, const TBrelloquinObject*) override
    {
        if (fieldId != XN_InterfaceActiveCommand)
            return;
        fWorld.Game().SetLink(XN_GameActiveCommand, fWorld.fInterface.GetLink(XN_InterfaceActiveCommand), false);
        fWorld.fState.ResetEvent();
        ++fChanges;
    }

    TButtonWorld& fWorld;
    int fChanges = 0;
};

struct ClickCase
{
    int kind;
    bool chooses;
    const char* action;
};
const ClickCase kClicks[] = {
    {eEventLeftClick, true, "left"},
    {eEventDoubleClick, true, "left"},
    {eEventRelease, true, "left"},
    {eEventRightClick, false, "right"},
};

TEST(TCommandButton, ClicksChooseTheCommandAndEveryClickReachesItsActions)
{
    for (const auto& c : kClicks) {
        SCOPED_TRACE(c.kind);
        TButtonWorld world;
        world.fInterface.SetLink(XN_InterfaceActiveCommand, world.fWalk, false);
        const TBrelloquinObject look = world.MakeCommand("Look", "");
        world.AddButtonAction(look, "left", eExecutionTypeLeftMouseClickIm);
        world.AddButtonAction(look, "right", eExecutionTypeRightMouseClick);
        TCommandButton button(look, nullptr);
        TCommandAdopter adopter(world);
        world.fState.SetObjectUnderMouse(&button);

        world.fState.SendEvent(c.kind);
        EXPECT_EQ(std::vector<wxString>{c.action}, world.fActions.StartedNames());
        const TBrelloquinObject expected = c.chooses ? look : world.fWalk;
        EXPECT_EQ(expected, world.fInterface.GetLink(XN_InterfaceActiveCommand));
        EXPECT_EQ(expected, world.Game().GetLink(XN_GameActiveCommand));
        EXPECT_EQ(c.chooses ? 1 : 0, adopter.fChanges);
        world.fState.SetObjectUnderMouse(nullptr);
    }
}

TEST(TCommandButton, KnowsWhetherItIsTheStandardCommand)
{
    TButtonWorld world;
    TCommandButton walk(world.fWalk, nullptr);
    TCommandButton use(world.fUse, nullptr);
    EXPECT_TRUE(walk.IsStandardCommand());
    EXPECT_FALSE(use.IsStandardCommand());
}

} // namespace
