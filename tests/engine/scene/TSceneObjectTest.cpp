// Tests of scene objects and items: activity that follows the condition tree, parallax hits,
// cyclic condition trees, the own animation and the placement of items.
#include "SceneRuntimeFixtures.h"

#include "ScopedClock.h"
#include "ScopedLogCapture.h"

#include "data/game/kinds/story/TCondition.h"
#include "engine/scene/EventTypes.h"
#include "engine/scene/TItemDisplay.h"
#include "engine/scene/TSceneObject.h"

#include <gtest/gtest.h>

#include <climits>

using namespace scenetest;

namespace {

// Creates a condition listed under the owner's XN_SceneConditions, with the given variable flag
// and value.
TBrelloquinObject MakeCondition(TSceneEngineWorld& world, const TBrelloquinObject& owner, const wxString& name,
                                bool variable, bool value)
{
    const TBrelloquinObject condition = world.fGame.Create(eConditions, owner, XN_SceneConditions, name);
    condition.SetBool(XN_ConditionIsVariable, variable, false);
    condition.SetBool(XN_ConditionValue, value, false);
    return condition;
}

struct ActivityCase
{
    bool hasCondition;
    bool value;
    bool negate;
    bool active;
};
// A door without a condition counts as true, so negate alone turns it off. With a condition, the
// value flipped by negate decides; for example, false and negated gives active.
const ActivityCase kActivity[] = {
    {false, false, false, true}, {false, false, true, false}, {true, true, false, true},
    {true, false, false, false}, {true, false, true, true},
};

TEST(TSceneObject, ActivityFollowsTheConditionAndItsNegation)
{
    for (const auto& c : kActivity) {
        SCOPED_TRACE(testing::Message() << c.hasCondition << c.value << c.negate);
        TSceneEngineWorld world;
        const TBrelloquinObject hall = world.MakeScene("Hall");
        const TBrelloquinObject door = world.MakeObject(hall, "Door", {50, 50});
        if (c.hasCondition)
            door.SetLink(XN_ObjectCondition, MakeCondition(world, hall, "open", true, c.value), false);
        door.SetBool(XN_ObjectConditionNegate, c.negate, false);
        TSceneObject display(door, &world.Scene());
        EXPECT_EQ(c.active, display.IsActive());
    }
}

TEST(TSceneObject, AChangeAnywhereInTheConditionTreeSwitchesTheObjectAtOnce)
{
    TSceneEngineWorld world;
    const TBrelloquinObject hall = world.MakeScene("Hall");
    const TBrelloquinObject door = world.MakeObject(hall, "Door", {50, 50});
    const TBrelloquinObject both = MakeCondition(world, hall, "both", false, false);
    const TBrelloquinObject left = MakeCondition(world, hall, "left", true, true);
    const TBrelloquinObject inner = MakeCondition(world, hall, "inner", false, false);
    const TBrelloquinObject right = MakeCondition(world, hall, "right", true, true);
    both.SetLink(XN_ConditionCondition1, left, false);
    both.SetLink(XN_ConditionCondition2, inner, false);
    inner.SetLink(XN_ConditionCondition1, right, false);
    door.SetLink(XN_ObjectCondition, both, false);
    TSceneObject display(door, &world.Scene());
    // Two of the four conditions in the tree are observed by the display.
    ASSERT_EQ(2u, display.GetObservedConditions().size());
    const bool before = display.IsActive();
    EXPECT_EQ(TCondition(both).Evaluate(), before);

    // Flipping the leaf under inner, with true as the last argument, updates IsActive at once.
    // Each check compares against a fresh evaluation of the whole tree rather than a fixed value.
    right.SetBool(XN_ConditionValue, !right.GetBool(XN_ConditionValue), true);
    EXPECT_EQ(TCondition(both).Evaluate(), display.IsActive());
    // A change in the other branch switches the object the same way.
    left.SetBool(XN_ConditionValue, false, true);
    EXPECT_EQ(TCondition(both).Evaluate(), display.IsActive());
}

TEST(TSceneObject, MutuallyReferringConditionsAreReportedWithTheirChain)
{
    TSceneEngineWorld world;
    const TBrelloquinObject hall = world.MakeScene("Hall");
    const TBrelloquinObject door = world.MakeObject(hall, "Door", {50, 50});
    const TBrelloquinObject a = MakeCondition(world, hall, "A", false, false);
    const TBrelloquinObject b = MakeCondition(world, hall, "B", false, false);
    a.SetLink(XN_ConditionCondition1, b, false);
    b.SetLink(XN_ConditionCondition1, a, false);
    door.SetLink(XN_ObjectCondition, a, false);
    ScopedLogCapture log;
    TSceneObject display(door, &world.Scene());
    // The chain starts and ends at A, and lists each condition with its id in the order the links
    // were followed.
    const wxString expected = wxString::Format("Condition 'A' (id: %d) has a cyclic reference: 'A' (id: %d) - 'B' (id: "
                                               "%d) - 'A' (id: %d)",
                                               a.GetId().fObjectId, a.GetId().fObjectId, b.GetId().fObjectId,
                                               a.GetId().fObjectId);
    EXPECT_TRUE(log.Contains(expected, wxLOG_Warning)) << expected;
    // Once a cycle is found, nothing in the tree is observed.
    EXPECT_TRUE(display.GetObservedConditions().empty());
}

TEST(TSceneObject, AScrollFactorMovesTheHitAreaByItsShareOfTheScroll)
{
    TSceneEngineWorld world;
    const TBrelloquinObject hall = world.MakeScene("Hall", 1000, 400);
    const TBrelloquinObject half = world.MakeObject(hall, "Cloud", {400, 100});
    half.SetInt(XN_ObjectScrollFactorX, 50, false);
    half.SetInt(XN_ObjectScrollFactorY, 100, false);
    const TBrelloquinObject full = world.MakeObject(hall, "Tree", {400, 300});
    full.SetInt(XN_ObjectScrollFactorX, 100, false);
    full.SetInt(XN_ObjectScrollFactorY, 100, false);
    world.Scene().EnterScene(hall, false);
    world.Scene().SetScrollX(200);

    // Screen x 300 is scene x 500: the cloud moved by half the scroll, the tree by all of it.
    EXPECT_EQ("Cloud", world.Scene().FindObjectAt({300, 100})->TBrelloquinObject::GetName());
    // Screen x 200 is where the cloud would be had it moved by the full scroll, as the tree at y
    // 300 does, so nothing is hit there.
    EXPECT_EQ(nullptr, world.Scene().FindObjectAt({200, 100}));
    EXPECT_EQ("Tree", world.Scene().FindObjectAt({200, 300})->TBrelloquinObject::GetName());

    // Factors at the ends of int from a hostile game shift the hit area far away without wrapping.
    const TBrelloquinObject wild = world.MakeObject(hall, "Wild", {600, 200});
    wild.SetInt(XN_ObjectScrollFactorX, INT_MIN, false);
    wild.SetInt(XN_ObjectScrollFactorY, INT_MAX, false);
    world.Scene().EnterScene(hall, false);
    world.Scene().SetScrollX(200);
    // Wild lies at scene (600,200). A factor of 100 would put it at screen x 400, but with these
    // factors it is not found there.
    EXPECT_EQ(nullptr, world.Scene().FindObjectAt({400, 200}));
}

// Shows every animation asked for with a fake instance of that animation.
class TShowingAnimations : public TFakeAnimationService
{
public:
    // Keeps each fake it makes in fShown, so the returned pointer stays valid for the test, and
    // copies the snoop flag onto it. The other arguments are ignored.
    TAnimationInstanceBase* ShowAnimation(const TBrelloquinObject& animation, bool, int16_t, bool snoop) override
    {
        fShown.push_back(std::make_unique<TFakeAnimationInstance>(animation));
        fShown.back()->fSnoop = snoop;
        return fShown.back().get();
    }
    std::vector<std::unique_ptr<TFakeAnimationInstance>> fShown;
};

TEST(TItemDisplay, AnAnimationOutsideTheObjectsAnimationsIsNotStarted)
{
    TSceneEngineWorld world;
    TShowingAnimations animations;
    const TBrelloquinObject item = world.fGame.Create(eObjects, world.Game(), XN_GameItems, "Key");
    const TBrelloquinObject other = world.fGame.Create(eObjects, world.Game(), XN_GameItems, "Coin");
    const TBrelloquinObject stranger = world.fGame.Create(eAnimations, other, XN_ObjectAnimations, "spin");
    // The key's animation link points at an animation owned by the coin, so the display stays
    // active but starts no animation.
    item.SetLink(XN_ObjectAnimation, stranger, false);
    TItemDisplay shown(item);
    EXPECT_TRUE(shown.IsActive());
    EXPECT_EQ(nullptr, shown.GetCurrentAnimation());

    const TBrelloquinObject own = world.fGame.Create(eAnimations, item, XN_ObjectAnimations, "glint");
    item.SetLink(XN_ObjectAnimation, own, false);
    // Once the link points at one of the key's own animations, a display built afterwards starts
    // that animation as current.
    TItemDisplay animated(item);
    ASSERT_NE(nullptr, animated.GetCurrentAnimation());
    EXPECT_EQ(own, animated.GetCurrentAnimation()->GetAnimationObject());
}

TEST(TItemDisplay, PlacesItsPictureCentredInARectangleOrOnAPoint)
{
    TSceneEngineWorld world;
    const TBrelloquinObject item = world.fGame.Create(eObjects, world.Game(), XN_GameItems, "Key");
    TItemDisplay key(item);
    TSprite picture;
    picture.SetCutting(wxRect(0, 0, 21, 10));
    key.GetPicture().Assign(picture);
    key.PlaceInRect(wxRect(100, 50, 40, 40));
    // A 21 by 10 picture in a 40 by 40 rectangle at (100,50) is centred by halving the free space
    // with integer division: x = 100 + 19/2 = 109, y = 50 + 30/2 = 65.
    EXPECT_EQ(wxPoint(109, 65), key.GetPicture().GetPosition());
    key.CenterAt({0, 0});
    // Centring on a point subtracts half the size, truncated, so -21/2 gives -10 and -10/2 gives
    // -5.
    EXPECT_EQ(wxPoint(-10, -5), key.GetPicture().GetPosition());
}

TEST(TItemDisplay, ACombiningCommandTakesTheItemWithoutAnAction)
{
    TSceneEngineWorld world;
    const TBrelloquinObject interface = world.fGame.Create(eInterfaces, world.Game(), XN_GameInterfaces, "Bag");
    const TBrelloquinObject use = world.fGame.Create(eButtons, interface, XN_InterfaceButtons, "Use");
    // Command type 1 makes Use combine, so a left click puts the key into the event without
    // running an action and without marking it as picked.
    use.SetInt(XN_ButtonCommandType, 1, false);
    const TBrelloquinObject item = world.fGame.Create(eObjects, world.Game(), XN_GameItems, "Key");
    TItemDisplay key(item);
    TEventRecord event;
    event.fKind = eEventLeftClick;
    event.fCommand = use;
    key.PostEvent(event, TEventResult());
    EXPECT_EQ(item, event.fItem);
    EXPECT_FALSE(event.fItemPicked);

    // With draggable items on in the game and a draggable Use button of type 0, the same click
    // puts the key in the event and marks it as picked.
    world.Game().SetBool(XN_GameDraggableItems, true, false);
    use.SetInt(XN_ButtonCommandType, 0, false);
    use.SetBool(XN_ButtonDraggable, true, false);
    TEventRecord drag;
    drag.fKind = eEventLeftClick;
    drag.fCommand = use;
    key.PostEvent(drag, TEventResult());
    EXPECT_EQ(item, drag.fItem);
    EXPECT_TRUE(drag.fItemPicked);
}

} // namespace
