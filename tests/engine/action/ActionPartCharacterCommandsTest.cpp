// Tests of the action-part commands for characters, walking, scenes and scrolling, in a running
// game: the fields and engine state each command leaves, normal and in skip mode, and the waits.
#include "CommandFixtures.h"
#include "ScopedLogCapture.h"
#include "data/game/kinds/world/TCharacter.h"
#include "engine/character/TCharacterTextService.h"
#include "engine/scene/TCommandState.h"
#include "engine/scene/TDisplayObject.h"
#include "engine/scene/TSceneRuntime.h"

#include <climits>
#include <functional>

namespace {

using namespace commandtest;

// One check of a command: name labels the trace, and parts run as a single action, in skip mode
// when skip is set. prepare, if set, runs before the action and check runs after it.
struct FieldCase
{
    const char* name;
    std::vector<TPart> parts;
    bool skip;
    std::function<void(CommandWorld&)> prepare;
    std::function<void(CommandWorld&)> check;
};

// Refers to the scene "Attic" by table and name, the way the parts of the cases refer to their
// links.
constexpr TRef kAttic{eScenes, "Attic"};

// A scene that is never shown, with a scrollable area of 640 x 480.
void MakeAttic(CommandWorld& w)
{
    // Find or create: cases share one game, so a later case reuses the scene. Its area goes back
    // to 640 × 480 each time because commands 126 and 127 change it.
    TBrelloquinObject attic = w.harness.Find(eScenes, "Attic");
    if (attic.IsEmpty())
        attic = w.Make(eScenes, TBrelloquinObject(), -1, "Attic");
    attic.SetRect(XN_SceneScrollableArea, wxRect(0, 0, 640, 480), false);
}

// The display object of a scene object of the scene shown.
TDisplayObject* Shown(CommandWorld& w, const char* name)
{
    // nullptr when the object has no display object in the scene shown.
    return w.harness.Engine().FindDisplayObject(w.harness.Find(eObjects, name));
}

// The variable condition "Open" with the value.
void MakeOpen(CommandWorld& w, bool value)
{
    // Find or create, then set the variable flag and the value, so each case starts from the value
    // it asks for whatever an earlier case left.
    TBrelloquinObject open = w.harness.Find(eConditions, "Open");
    if (open.IsEmpty())
        open = w.Make(eConditions, TBrelloquinObject(), -1, "Open");
    open.SetBool(XN_ConditionIsVariable, true, false);
    open.SetBool(XN_ConditionValue, value, false);
}

// The menu scene "Vault" with one savegame area that pages one at a time, shown over two
// savegames: the second is the page shown.
void EnterVault(CommandWorld& w)
{
    // Only the first call builds the scene and writes the savegames. Later calls go straight to
    // entering the scene again.
    TBrelloquinObject vault = w.harness.Find(eScenes, "Vault");
    if (vault.IsEmpty()) {
        vault = w.Make(eScenes, w.game, XN_GameSceneLinks, "Vault");
        // Borrows the hall's picture for the menu scene.
        vault.SetSprite(XN_SceneSprite, w.hall.GetSprite(XN_SceneSprite), false);
        vault.SetRect(XN_SceneScrollableArea, wxRect(0, 0, 640, 480), false);
        vault.SetBool(XN_SceneIsMenu, true, false);
        // One area at 10,10 of 200 × 40, with a scroll step of 1, so each page shows one slot.
        vault.SetRects(XN_SceneSavegameAreas, TRectList{wxRect(10, 10, 200, 40)}, false);
        vault.SetInt(XN_SceneSavegameScrollStep, 1, false);
        // Two savegames written from the menu: the second on the empty page after the first.
        TSceneRuntime& scene = *w.harness.Engine().GetScene();
        // The savegames are written from inside the menu scene, as the clicks on its area need.
        scene.EnterScene(vault, false);
        for (int i = 0; i < 2; ++i) {
            // On the first pass the click and the save fill the first slot. On the second pass one
            // scroll shows the next, empty slot, which the click at 20,20 (inside 10–210 × 10–50)
            // selects before the save.
            if (i == 1)
                scene.ScrollSavegames(false);
            w.harness.Click({20, 20});
            // A fatal assertion in this helper returns only from the helper, and the case that
            // called it goes on.
            ASSERT_TRUE(w.harness.Engine().WriteSaveGame(-1));
        }
    }
    w.harness.Engine().GetScene()->EnterScene(vault, false);
    // After entering the scene again, the page is expected to stay on the second savegame, slot 1,
    // which the 151 cases page from.
    ASSERT_EQ(w.harness.Engine().GetScene()->GetFirstShownSlot(), 1);
}

// The cases run in this order on one game, so what a case leaves stays for the next unless its
// prepare resets it. In the condition cases (79, 84, 92, 95), a 49 before the test part and one
// after it write different scroll points, so a failed test leaves the first point. For 48, the
// door at 100,100 scrolls to 100 − 320, 100 − 240 = −220, −140, which is half a 640 × 480 view.
const FieldCase kFieldCases[] = {
    {"58 turns a standing character",
     {{58, kHero, {}, 270}},
     false,
     [](CommandWorld& w) { w.hero.SetInt(XN_CharacterState, 2, false); },
     [](CommandWorld& w) { EXPECT_EQ(w.hero.GetInt(XN_CharacterDirection), 270); }},
    {"58 keeps a walking character's direction",
     {{58, {}, {}, 270}},
     false,
     [](CommandWorld& w) {
         // State 3 with direction 90: the part carries no character, so it applies to the current
         // hero, and the check expects 90 to survive the part's 270.
         w.hero.SetInt(XN_CharacterState, 3, false);
         w.hero.SetInt(XN_CharacterDirection, 90, false);
     },
     [](CommandWorld& w) { EXPECT_EQ(w.hero.GetInt(XN_CharacterDirection), 90); }},
    {"88 walking sound of the current character",
     {{88, {}, {}, 0, 0, 0, "steps.wav"}},
     false,
     nullptr,
     [](CommandWorld& w) { EXPECT_EQ(w.hero.GetPath(XN_CharacterWalkingSound).GetFullName(), "steps.wav"); }},
    {"89 font", {{89, kFont, kSidekick}}, false, nullptr,
     [](CommandWorld& w) { EXPECT_EQ(w.sidekick.GetLink(XN_CharacterFont).GetName(), "Main"); }},
    {"98 with 1 deactivates", {{98, kSidekick, {}, 1}}, false, nullptr,
     [](CommandWorld& w) { EXPECT_FALSE(w.sidekick.GetBool(XN_CharacterActive)); }},
    {"98 with 2 activates", {{98, kSidekick, {}, 1}, {98, kSidekick, {}, 2}}, false, nullptr,
     [](CommandWorld& w) { EXPECT_TRUE(w.sidekick.GetBool(XN_CharacterActive)); }},
    {"124 animation index", {{124, {}, {}, 3}}, false, nullptr,
     [](CommandWorld& w) { EXPECT_EQ(w.hero.GetInt(XN_CharacterAnimIndex), 3); }},
    {"116 fades to a value", {{116, kHero, kTen, 50, 400}}, false, nullptr,
     [](CommandWorld& w) {
         // The destination comes from the linked value, 10, not from the part's 50. The 400 in the
         // second number becomes the time.
         EXPECT_EQ(w.hero.GetInt(XN_CharacterDestVisibility), 10);
         EXPECT_EQ(w.hero.GetInt(XN_CharacterTimeToDestVisibility), 400);
     }},
    {"111 fades an object to I", {{111, kDoor, {}, 50, 300}}, false, nullptr,
     [](CommandWorld& w) {
         // Command 111 takes the destination straight from the part's first number, 50, and the
         // time from the second, 300.
         const TBrelloquinObject door = w.harness.Find(eObjects, "Door");
         EXPECT_EQ(door.GetInt(XN_ObjectDestVisibility), 50);
         EXPECT_EQ(door.GetInt(XN_ObjectTimeToDestVisibility), 300);
     }},
    {"85 with 1 and no character: the current one follows itself", {{85, {}, {}, 1, 25}}, false, nullptr,
     [](CommandWorld& w) {
         // With no character linked and the first number 1, the current hero follows himself at
         // the distance 25 taken from the second number.
         EXPECT_EQ(w.hero.GetLink(XN_CharacterFollowCharacter), w.hero);
         EXPECT_EQ(w.hero.GetInt(XN_CharacterFollowReachDistance), 25);
     }},
    {"85 with 0: the character follows the current one", {{85, kSidekick, {}, 0, 40}}, false, nullptr,
     [](CommandWorld& w) {
         // With 0, the linked sidekick follows the current hero at 40.
         EXPECT_EQ(w.sidekick.GetLink(XN_CharacterFollowCharacter), w.hero);
         EXPECT_EQ(w.sidekick.GetInt(XN_CharacterFollowReachDistance), 40);
     }},
    {"86 ends following", {{85, kSidekick, {}, 0, 40}, {86, kSidekick}}, false, nullptr,
     [](CommandWorld& w) { EXPECT_TRUE(w.sidekick.GetLink(XN_CharacterFollowCharacter).IsEmpty()); }},
    {"81 moves the items", {{81, kHero, kSidekick}}, false,
     [](CommandWorld& w) { TCharacter(w.hero).AddItem(w.key, false); },
     [](CommandWorld& w) {
         // The key the prepare gave the hero ends up with the sidekick, and the hero's list is
         // left empty.
         EXPECT_EQ(w.hero.GetListLength(XN_CharacterItems), 0);
         EXPECT_TRUE(w.sidekick.HasLinkTo(XN_CharacterItems, w.key));
     }},
    {"81 onto the same character keeps the items", {{81, kHero, kHero}}, false,
     [](CommandWorld& w) { TCharacter(w.hero).AddItem(w.key, false); },
     [](CommandWorld& w) { EXPECT_TRUE(w.hero.HasLinkTo(XN_CharacterItems, w.key)); }},
    {"50 places at an object with its direction", {{50, kSidekick, kChest, -1}}, false,
     [](CommandWorld& w) { w.harness.Find(eObjects, "Chest").SetInt(XN_ObjectDirection, 180, false); },
     [](CommandWorld& w) {
         // First number −1: the sidekick takes the chest's direction, 180, and its scene, the
         // hall.
         EXPECT_EQ(w.sidekick.GetLink(XN_CharacterScene), w.hall);
         EXPECT_EQ(w.sidekick.GetInt(XN_CharacterDirection), 180);
     }},
    {"132 places in a scene", {{132, kHero, kCellar, 10, 20}}, false, nullptr,
     [](CommandWorld& w) { EXPECT_EQ(w.hero.GetLink(XN_CharacterScene), w.cellar); }},
    {"114 light map of the current scene", {{114, {}, {}, 0, 0, 0, "cellar.png"}}, false, nullptr,
     [](CommandWorld& w) { EXPECT_EQ(w.hall.GetPath(XN_SceneLightMap).GetFullName(), "cellar.png"); }},
    {"115 brightness of a scene", {{115, kCellar, {}, 40}}, false, nullptr,
     [](CommandWorld& w) { EXPECT_EQ(w.cellar.GetInt(XN_SceneBrightness), 40); }},
    {"126 left and right", {{126, kAttic, {}, 10, 19}}, false, MakeAttic,
     [](CommandWorld& w) {
         // Left 10 and right 19 give x 10 and width 19 − 10 + 1 = 10. Top and height keep 0 and
         // 480.
         const wxRect area = w.harness.Find(eScenes, "Attic").GetRect(XN_SceneScrollableArea);
         EXPECT_EQ(area, wxRect(10, 0, 10, 480));
     }},
    {"126 right left of left gives width 0", {{126, kAttic, {}, 100, 99}}, false, MakeAttic,
     [](CommandWorld& w) { EXPECT_EQ(w.harness.Find(eScenes, "Attic").GetRect(XN_SceneScrollableArea).width, 0); }},
    {"127 top and bottom", {{127, kAttic, {}, 5, 104}}, false, MakeAttic,
     [](CommandWorld& w) {
         // Top 5 and bottom 104 give y 5 and height 104 − 5 + 1 = 100, and the width stays 640. In
         // the next case, INT_MIN to INT_MAX would overflow that sum, and the height is expected
         // to stop at INT_MAX.
         const wxRect area = w.harness.Find(eScenes, "Attic").GetRect(XN_SceneScrollableArea);
         EXPECT_EQ(area, wxRect(0, 5, 640, 100));
     }},
    {"127 from the lowest to the highest number does not overflow", {{127, kAttic, {}, INT_MIN, INT_MAX}}, false,
     MakeAttic,
     [](CommandWorld& w) { EXPECT_EQ(w.harness.Find(eScenes, "Attic").GetRect(XN_SceneScrollableArea).height, INT_MAX); }},
    {"143 with force 0 starts no quake", {{143, {}, {}, 0, 0, 7}}, false, nullptr,
     [](CommandWorld& w) { EXPECT_FALSE(w.game.GetBool(XN_GameQuake)); }},
    {"143 starts a quake", {{143, {}, {}, 0, 3, 7}}, false, nullptr,
     [](CommandWorld& w) {
         // The first number, 0, starts the quake. Force 3 and speed 7 come from the second and
         // third numbers. With force 0, the case above leaves no quake.
         EXPECT_TRUE(w.game.GetBool(XN_GameQuake));
         EXPECT_EQ(w.game.GetInt(XN_GameQuakeForce), 3);
         EXPECT_EQ(w.game.GetInt(XN_GameQuakeSpeed), 7);
     }},
    {"143 with 1 ends the quake", {{143, {}, {}, 0, 3, 7}, {143, {}, {}, 1}}, false, nullptr,
     [](CommandWorld& w) { EXPECT_FALSE(w.game.GetBool(XN_GameQuake)); }},
    {"48 scrolls an object to the middle", {{48, kDoor}}, false, nullptr,
     [](CommandWorld& w) { EXPECT_EQ(w.game.GetPoint(XN_GameScrollToPoint), wxPoint(100 - 320, 100 - 240)); }},
    {"49 scrolls to a point", {{49, {}, {}, 30, 40}}, false, nullptr,
     [](CommandWorld& w) { EXPECT_EQ(w.game.GetPoint(XN_GameScrollToPoint), wxPoint(30, 40)); }},
    {"60 follows a character without centring", {{60, kSidekick, {}, 1}}, false, nullptr,
     [](CommandWorld& w) {
         // 1 in the first number makes the scroll follow the sidekick without centring on him.
         EXPECT_FALSE(w.game.GetBool(XN_GameScrollCenterCharacter));
         EXPECT_EQ(w.game.GetLink(XN_GameScrollCharacter), w.sidekick);
     }},
    {"153 with 0 in skip mode does not fade the snoop in", {{153, {}, {}, 0, 200}}, true, nullptr,
     [](CommandWorld& w) { EXPECT_EQ(w.harness.Engine().GetScene()->GetSnoopState(), TSceneRuntime::eSnoopIdle); }},
    {"153 with 0 fades it in", {{153, {}, {}, 0, 200}}, false, nullptr,
     [](CommandWorld& w) { EXPECT_EQ(w.harness.Engine().GetScene()->GetSnoopState(), TSceneRuntime::eSnoopFadingIn); }},
    {"51 changes the outfit", {{51, {eOutfits, "Coat"}, {}, 1}}, false,
     [](CommandWorld& w) { w.Make(eOutfits, w.hero, XN_CharacterOutfits, "Coat"); },
     [](CommandWorld& w) { EXPECT_EQ(w.hero.GetLink(XN_CharacterCurrentOutfit).GetName(), "Coat"); }},
    {"82 speed of the current outfit", {{82, {}, {}, 120}}, false, nullptr,
     [](CommandWorld& w) { EXPECT_EQ(w.hero.GetLink(XN_CharacterCurrentOutfit).GetInt(XN_OutfitCharacterSpeed), 120); }},
    {"52 comment set", {{52, {eCommentSets, "Moody"}}}, false,
     [](CommandWorld& w) { w.Make(eCommentSets, w.hero, XN_CharacterCommentSets, "Moody"); },
     [](CommandWorld& w) { EXPECT_EQ(w.hero.GetLink(XN_CharacterCurrentCommentSet).GetName(), "Moody"); }},
    {"133 way system of its scene", {{133, {eWaySystems, "Paths"}}}, false,
     [](CommandWorld& w) { w.Make(eWaySystems, w.hall, XN_SceneWaySystems, "Paths"); },
     [](CommandWorld& w) { EXPECT_EQ(w.hall.GetLink(XN_SceneCurrentWaySystem).GetName(), "Paths"); }},
    {"12 makes a character current", {{12, kSidekick}}, false, nullptr,
     [](CommandWorld& w) { EXPECT_EQ(w.game.GetLink(XN_GameCurrentCharacter), w.sidekick); }},
    {"46 changes the scene", {{46, kCellar}}, false, nullptr,
     [](CommandWorld& w) { EXPECT_EQ(w.harness.Engine().GetScene()->GetSceneObject(), w.cellar); }},
    {"46 in skip mode does not", {{46, kCellar}}, true, nullptr,
     [](CommandWorld& w) { EXPECT_EQ(w.harness.Engine().GetScene()->GetSceneObject(), w.hall); }},
    {"54 changes to the character's scene", {{54, kSidekick}}, false, nullptr,
     [](CommandWorld& w) { EXPECT_EQ(w.harness.Engine().GetScene()->GetSceneObject(), w.cellar); }},
    {"10 changes to an object's scene with the character there", {{10, {eObjects, "SidekickStart"}, kHero, 0, 90}},
     false, nullptr,
     [](CommandWorld& w) {
         // Command 10 enters the scene of "SidekickStart", the cellar, and puts the linked hero
         // there.
         EXPECT_EQ(w.harness.Engine().GetScene()->GetSceneObject(), w.cellar);
         EXPECT_EQ(w.hero.GetLink(XN_CharacterScene), w.cellar);
     }},
    {"79 passes for the current character", {{79, kHero}, {49, {}, {}, 1, 1}, {6}}, false, nullptr,
     [](CommandWorld& w) { EXPECT_EQ(w.game.GetPoint(XN_GameScrollToPoint), wxPoint(1, 1)); }},
    {"79 fails for another", {{49, {}, {}, 2, 2}, {79, kSidekick}, {49, {}, {}, 1, 1}, {6}}, false, nullptr,
     [](CommandWorld& w) { EXPECT_EQ(w.game.GetPoint(XN_GameScrollToPoint), wxPoint(2, 2)); }},
    {"84 passes for the character's scene", {{84, kSidekick, kCellar}, {49, {}, {}, 1, 1}, {6}}, false, nullptr,
     [](CommandWorld& w) { EXPECT_EQ(w.game.GetPoint(XN_GameScrollToPoint), wxPoint(1, 1)); }},
    {"84 fails for another scene", {{49, {}, {}, 2, 2}, {84, kSidekick}, {49, {}, {}, 1, 1}, {6}}, false, nullptr,
     [](CommandWorld& w) { EXPECT_EQ(w.game.GetPoint(XN_GameScrollToPoint), wxPoint(2, 2)); }},
    {"16 stops the action before the parts after it", {{16}, {49, {}, {}, 16, 16}}, false, nullptr,
     [](CommandWorld& w) { EXPECT_NE(w.game.GetPoint(XN_GameScrollToPoint), wxPoint(16, 16)); }},
    {"83 draws a value within its bounds", {{83, kTen, {}, 20, 22}}, false, nullptr,
     [](CommandWorld& w) {
         // Both bounds are inclusive: the value ends between 20 and 22.
         EXPECT_GE(w.ten.GetInt(XN_ValueInt), 20);
         EXPECT_LE(w.ten.GetInt(XN_ValueInt), 22);
     }},
    {"92 fails for another language",
     {{49, {}, {}, 92, 2}, {92, {eLanguages, "Elvish"}}, {49, {}, {}, 92, 1}, {6}}, false,
     [](CommandWorld& w) { w.Make(eLanguages, TBrelloquinObject(), -1, "Elvish"); },
     [](CommandWorld& w) { EXPECT_EQ(w.game.GetPoint(XN_GameScrollToPoint), wxPoint(92, 2)); }},
    {"92 passes for the language chosen",
     {{53, {eLanguages, "Elvish"}}, {92, {eLanguages, "Elvish"}}, {49, {}, {}, 92, 3}, {6}}, false, nullptr,
     [](CommandWorld& w) { EXPECT_EQ(w.game.GetPoint(XN_GameScrollToPoint), wxPoint(92, 3)); }},
    {"95 passes for the active command", {{95, {eButtons, "Look"}}, {49, {}, {}, 95, 1}, {6}}, false,
     [](CommandWorld& w) { w.game.SetLink(XN_GameActiveCommand, w.harness.Find(eButtons, "Look"), false); },
     [](CommandWorld& w) { EXPECT_EQ(w.game.GetPoint(XN_GameScrollToPoint), wxPoint(95, 1)); }},
    {"95 fails for another command",
     {{49, {}, {}, 95, 2}, {95, {eButtons, "Walk"}}, {49, {}, {}, 95, 3}, {6}}, false,
     [](CommandWorld& w) { w.game.SetLink(XN_GameActiveCommand, w.harness.Find(eButtons, "Look"), false); },
     [](CommandWorld& w) { EXPECT_EQ(w.game.GetPoint(XN_GameScrollToPoint), wxPoint(95, 2)); }},
    {"99 keeps the object under the mouse", {{99}}, false,
     [](CommandWorld& w) { w.harness.Engine().GetCommandState()->SetObjectUnderMouse(Shown(w, "Door")); },
     [](CommandWorld& w) {
         // Command 99 stores the door both as a link in the game and as the display pointer in the
         // command state.
         EXPECT_EQ(w.game.GetLink(XN_GameSavedObject), w.harness.Find(eObjects, "Door"));
         EXPECT_EQ(w.harness.Engine().GetCommandState()->GetSavedObjectPointer(), Shown(w, "Door"));
     }},
    {"100 clicks the kept object again", {{100}}, false,
     [](CommandWorld& w) {
         // The door is saved and the mouse then moves to the chest, so the check can show that 100
         // clicks the saved object rather than the one under the mouse.
         TCommandState& state = *w.harness.Engine().GetCommandState();
         state.SetObjectUnderMouse(Shown(w, "Door"));
         state.SaveObject();
         state.SetObjectUnderMouse(Shown(w, "Chest"));
     },
     [](CommandWorld& w) {
         TBrelloquinObject current;
         w.harness.Engine().GetCommandState()->GetCurrentObject(current);
         EXPECT_EQ(current, w.harness.Find(eObjects, "Door"));
         // The click on the door starts its "Open Door" action.
         EXPECT_TRUE(TActionList::Get().IsActionRunning(w.harness.Find(eActions, "Open Door")));
         // Clears the display pointer so that later cases do not start with the chest under the
         // mouse.
         w.harness.Engine().GetCommandState()->SetObjectUnderMouse(nullptr);
     }},
    {"130 with 2 leaves the objects' countdown", {{130, {}, {}, 2, 6}}, false, nullptr,
     [](CommandWorld& w) { EXPECT_EQ(Shown(w, "Door")->GetSceneCountdown(), 0); }},
    {"130 with 1 keeps the objects for two scene changes", {{130, {}, {}, 1, 2}}, false, nullptr,
     [](CommandWorld& w) { EXPECT_EQ(Shown(w, "Door")->GetSceneCountdown(), 3); }},
    {"139 with 0 sets a condition", {{139, {eConditions, "Open"}, {}, 0}}, false,
     [](CommandWorld& w) { MakeOpen(w, false); },
     [](CommandWorld& w) { EXPECT_TRUE(w.harness.Find(eConditions, "Open").GetBool(XN_ConditionValue)); }},
    {"139 with 1 clears it", {{139, {eConditions, "Open"}, {}, 1}}, false,
     [](CommandWorld& w) { MakeOpen(w, true); },
     [](CommandWorld& w) { EXPECT_FALSE(w.harness.Find(eConditions, "Open").GetBool(XN_ConditionValue)); }},
    {"151 with 1 pages the savegames up", {{151, {}, {}, 1}}, false, EnterVault,
     [](CommandWorld& w) { EXPECT_EQ(w.harness.Engine().GetScene()->GetFirstShownSlot(), 0); }},
    {"151 with 0 pages them down", {{151, {}, {}, 1}, {151, {}, {}, 0}}, false, EnterVault,
     [](CommandWorld& w) { EXPECT_EQ(w.harness.Engine().GetScene()->GetFirstShownSlot(), 1); }},
};

TEST_F(CommandWorld, CharacterAndSceneCommandsLeaveTheirFields)
{
    // Of the cases, 130 with 1 and 2 is expected to give a countdown of 3 and 130 with 2 to give
    // 0. 151 with 1 pages from slot 1 back to 0, and 0 then returns to 1.
    for (const FieldCase& c : kFieldCases) {
        SCOPED_TRACE(c.name);
        // Each case on the same game, from the first scene with the hero current.
        harness.Engine().SetCurrentCharacter(hero, false, hall);
        TSceneRuntime& scene = *harness.Engine().GetScene();
        // Puts both characters back at their start objects, since cases such as 50, 132 and 10
        // move them.
        scene.PlaceCharacterAtObject(hero, harness.Find(eObjects, "HeroStart"), -1);
        scene.PlaceCharacterAtObject(sidekick, harness.Find(eObjects, "SidekickStart"), -1);
        if (c.prepare)
            c.prepare(*this);
        // Runs the parts as one action in a single call, with skip mode as the case sets it.
        TActiveAction* running = RunOnce(c.parts, c.skip);
        EXPECT_TRUE(running->IsStopped()) << "every part is left in one call";
        c.check(*this);
        // Removes the stopped action so the list does not grow from case to case.
        TActionList::Get().PurgeStoppedActions();
    }
}

TEST_F(CommandWorld, WalkWaitsUntilTheCharacterStands)
{
    // Marking the hero as walking makes 31's wait (first number 1) hold the action on this part.
    Walker("Hero").fWalking = true;
    TActiveAction* running = RunOnce({{31, kHero, kChest, 1}, {49, {}, {}, 1, 1}});
    EXPECT_EQ(hero.GetPoint(XN_CharacterDestination), wxPoint(300, 200));
    EXPECT_TRUE(running->GetBool(XN_ActionActionPartStarted));
    // Resetting the destination shows whether the next run starts the walk again. It must not,
    // since the part is already marked started.
    hero.SetPoint(XN_CharacterDestination, wxPoint(0, 0), false);
    running->Run(false, nullptr);
    EXPECT_EQ(Index(*running), 0) << "still waiting";
    EXPECT_EQ(hero.GetPoint(XN_CharacterDestination), wxPoint(0, 0)) << "the walk starts once";
    Walker("Hero").fWalking = false;
    // Once the hero stands, the action finishes both parts and clears the started flag.
    running->Run(false, nullptr);
    EXPECT_TRUE(running->IsStopped());
    EXPECT_FALSE(running->GetBool(XN_ActionActionPartStarted));
}

struct WalkCase
{
    const char* name;
    TPart walk;
    wxPoint target;
};

const WalkCase kSkippedWalks[] = {
    {"31 with wait", {31, kHero, kChest, 1}, {300, 200}},
    {"97 without wait", {97, kHero, kDoor, 0}, {100, 100}},
    {"47 with wait", {47, kHero, {}, 5, 6, 1}, {5, 6}},
    {"96 without wait", {96, {}, {}, 7, 8, 0}, {7, 8}},
    {"119", {119, kHero, kDoor}, {100, 100}},
};

TEST_F(CommandWorld, SkippedWalksPutTheCharacterAtTheTargetInTheSameCall)
{
    // Even with the hero marked as walking, skip mode must leave him at the target in the same
    // call, so 32's wait does not hold the action. 47 and 96 take the point from their numbers,
    // and 96 with no character moves the current hero.
    for (const WalkCase& c : kSkippedWalks) {
        SCOPED_TRACE(c.name);
        Walker("Hero").fWalking = true;
        TActiveAction* running = RunOnce({c.walk, {32, kHero}}, true);
        EXPECT_TRUE(running->IsStopped());
        EXPECT_EQ(hero.GetPoint(XN_CharacterPosition), c.target);
        Walker("Hero").fWalking = false;
        TActionList::Get().PurgeStoppedActions();
    }
}

TEST_F(CommandWorld, WaitForWalkAndStop)
{
    Walker("Sidekick").fWalking = true;
    // 32 waits on the walking sidekick. The stop of 87 is expected once, after the wait ends.
    TActiveAction* running = RunOnce({{32, kSidekick}, {87, kSidekick}});
    EXPECT_FALSE(running->IsStopped()) << "32 waits while the character walks";
    Walker("Sidekick").fWalking = false;
    running->Run(false, nullptr);
    EXPECT_TRUE(running->IsStopped());
    EXPECT_EQ(Walker("Sidekick").fStops, 1);
}

TEST_F(CommandWorld, CurrentCharacterStaysWhileNotIdle)
{
    // A text service that reports every character as speaking and none as idle.
    struct TBusyTexts : TCharacterTextService
    {
        bool IsSpeaking(const TBrelloquinObject&) override { return true; }
        bool IsIdle() override { return false; }
        void ShowText(const TBrelloquinObject&, TRuntimeCharacterBase&, int) override {}
    } texts;
    // The service is a local, so it is uninstalled right after the run and before it goes out of
    // scope.
    TCharacterTextService::Install(&texts);
    TActiveAction* running = RunOnce({{12, kSidekick}, {49, {}, {}, 3, 3}});
    TCharacterTextService::Install(nullptr);
    // The sidekick was not made current, yet the action still reached the 49 after 12.
    EXPECT_EQ(game.GetLink(XN_GameCurrentCharacter), hero);
    EXPECT_TRUE(running->IsStopped()) << "the action goes on";
    EXPECT_EQ(game.GetPoint(XN_GameScrollToPoint), wxPoint(3, 3));
}

TEST_F(CommandWorld, MenuSceneChangeKeepsTheActionThatMadeIt)
{
    // Making the cellar a menu lets 46 enter a menu scene from this action.
    cellar.SetBool(XN_SceneIsMenu, true, false);
    TActiveAction* bySceneChange = RunOnce({{46, kCellar}, {30, {}, {}, 100}, {49, {}, {}, 4, 4}});
    EXPECT_TRUE(harness.Engine().GetScene()->IsMenuActive());
    EXPECT_FALSE(bySceneChange->IsPaused());
    // Two frames, 216 ms in all, let the parts after the scene change run.
    harness.Frame(200);
    harness.Frame(16);
    EXPECT_EQ(game.GetPoint(XN_GameScrollToPoint), wxPoint(4, 4)) << "the action went on in later frames";

    harness.Engine().GetScene()->EnterScene(hall, false);
    // The sidekick stands in the cellar, which is still a menu, so changing to his scene pauses
    // the action that caused it.
    TActiveAction* byCharacter = RunOnce({{54, kSidekick}, {49, {}, {}, 5, 5}});
    EXPECT_TRUE(byCharacter->IsPaused()) << "54 keeps the pause of the menu";
}

TEST_F(CommandWorld, PartsOfTheWrongTableAreLoggedAndDoNothing)
{
    ScopedLogCapture log;
    const wxRect before = hall.GetRect(XN_SceneScrollableArea);
    // Each part links an object of the wrong table: a door for a scene area, a character for a
    // walk target, and a character as a scene. The action still ends, and the hall's area and the
    // scene shown stay as they were.
    TActiveAction* running = RunOnce({{126, kDoor, {}, 1, 2}, {31, kHero, kSidekick, 1}, {46, kHero}});
    EXPECT_TRUE(running->IsStopped());
    EXPECT_EQ(hall.GetRect(XN_SceneScrollableArea), before);
    EXPECT_EQ(harness.Engine().GetScene()->GetSceneObject(), hall);
    EXPECT_TRUE(log.Contains("of the wrong table", wxLOG_Warning));
}

} // namespace
