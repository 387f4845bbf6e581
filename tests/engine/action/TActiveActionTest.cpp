// Tests of the interpreter on a manual clock: if-blocks and their nesting, jumps, the endless-loop
// guard, waits, value and condition commands, cutscenes left open; and of the running-action
// list: starting, stopping, purging, pausing, the console listing, and save and load.
#include "engine/action/TActiveAction.h"

#include "ActionFixtures.h"
#include "ScopedLogCapture.h"
#include "engine/scene/PauseStopwatch.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace actiontest;

// What a part of a case acts on.
enum ELink
{
    eNoLink,
    eMarks,  // the value whose bits tell which parts ran
    eZero,   // a value holding 0
    eFalse,  // a variable condition that is false
};

// One part of a built action: its command number, which fixture object it links to, and the two
// integers that AddPart receives as they stand.
struct PartSpec
{
    int command;
    ELink link;
    int i;
    int i2;
};

// 70 (add) of a bit to the marks value.
constexpr PartSpec Mark(int bit)
{
    // The 1 is the add operation, and bit is the amount added to marks. Distinct powers of two let
    // the final sum show exactly which parts ran: 6 = 2 + 4 means the second and third Mark ran
    // and the first did not.
    return {70, eMarks, 1, bit};
}
// Compares the zero value, 0, with 1 under comparison 0. The flow cases expect this if to fail,
// and kIfPasses, which compares 0 with 0, to pass.
constexpr PartSpec kIfFails{69, eZero, 0, 1};
constexpr PartSpec kIfPasses{69, eZero, 0, 0};
constexpr PartSpec kElse{5, eNoLink, 0, 0};
constexpr PartSpec kEndIf{6, eNoLink, 0, 0};

struct FlowCase
{
    const char* name;
    std::vector<PartSpec> parts;
    // Sum of the bits added, that is, which Mark parts ran.
    int marks;
    // Expected IsStopped after a single Run call.
    bool stopped;
};

// Each case is one action run by a single Run call. In 'nested else keeps the skip' the outer if
// fails, so the inner if, its else, Mark(8) and the inner end-if are all passed over; the outer
// else then runs Mark(4), giving 4. With 1 in the first integer the jump target counts parts from
// 1, so 'jump forward' to 3 lands on Mark(2). Jumps to part 0 and past the end stop the action
// with nothing marked, and a jump inside a skipped block is not taken.
const FlowCase kFlowCases[] = {
    {"three parts", {Mark(1), Mark(2), Mark(4)}, 7, true},
    {"if fails", {kIfFails, Mark(1), kElse, Mark(2), kEndIf, Mark(4)}, 6, true},
    {"if passes", {kIfPasses, Mark(1), kElse, Mark(2), kEndIf, Mark(4)}, 5, true},
    {"nested else keeps the skip",
     {kIfFails, kIfPasses, Mark(1), kElse, Mark(2), kEndIf, Mark(8), kElse, Mark(4), kEndIf},
     4,
     true},
    {"jump to part 0", {{78, eNoLink, 1, 0}, Mark(1)}, 0, true},
    {"jump past the end", {{78, eNoLink, 0, 5}, Mark(1)}, 0, true},
    {"jump forward", {{78, eNoLink, 1, 3}, Mark(1), Mark(2)}, 2, true},
    {"jump in a skipped block", {kIfFails, {78, eNoLink, 1, 1}, kEndIf, Mark(1)}, 1, true},
    {"condition test for false", {{140, eFalse, 1, 0}, Mark(1), kEndIf}, 1, true},
    {"condition test for true", {{140, eFalse, 0, 0}, Mark(1), kEndIf}, 0, true},
};

// Each test builds its actions from these fixture objects and starts them through the one shared
// TActionList.
struct InterpreterTest : ::testing::Test
{
    TActiveAction* Build(const std::vector<PartSpec>& parts)
    {
        const TBrelloquinObject action = world.MakeAction("Act");
        for (const PartSpec& spec : parts) {
            TBrelloquinObject link;
            // Parts with eNoLink keep an empty link.
            if (spec.link == eMarks)
                link = marks;
            else if (spec.link == eZero)
                link = zero;
            else if (spec.link == eFalse)
                link = falseCondition;
            world.AddPart(action, spec.command, link, spec.i, spec.i2);
        }
        // Starts the action at once. The returned record is the one Run is called on, and it stays
        // in the list until PurgeStoppedActions.
        return TActionList::Get().StartAction(action);
    }

    // Declared before the objects below, so the world exists when they are made from it.
    TActionWorld world;
    TBrelloquinObject marks = world.MakeValue("Marks", 0);
    TBrelloquinObject zero = world.MakeValue("Zero", 0);
    TBrelloquinObject falseCondition = world.MakeCondition("Closed", false);
};

TEST_F(InterpreterTest, FlowCasesRunInOneCall)
{
    for (const FlowCase& c : kFlowCases) {
        SCOPED_TRACE(c.name);
        // marks is shared by all cases, so it is reset before each one.
        marks.SetInt(XN_ValueInt, 0, false);
        TActiveAction* action = Build(c.parts);
        ASSERT_NE(action, nullptr);
        // One call runs parts until the action ends, so each case finishes here without any clock
        // steps.
        action->Run(false, nullptr);
        EXPECT_EQ(marks.GetInt(XN_ValueInt), c.marks);
        EXPECT_EQ(action->IsStopped(), c.stopped);
        // Removes the stopped record so the next case starts from an empty list, which the count
        // check confirms.
        TActionList::Get().PurgeStoppedActions();
        EXPECT_EQ(TActionList::Get().GetCount(), 0u);
    }
}

TEST_F(InterpreterTest, EndlessJumpWarnsOncePerCallAndStays)
{
    // The part jumps to itself, so the action index stays at 0 and the call never reaches the end
    // on its own.
    TActiveAction* action = Build({{78, eNoLink, 0, 0}});
    for (int call = 1; call <= 2; ++call) {
        // A new capture each round shows that the warning comes once per call, not once per
        // action.
        ScopedLogCapture log;
        action->Run(false, nullptr);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_TRUE(log.Contains("has more than 10000 iterators", wxLOG_Warning));
        // The guard ends the call but not the action, which stays at part 0 for the next call to
        // loop again.
        EXPECT_FALSE(action->IsStopped());
        EXPECT_EQ(action->GetInt(XN_ActionActionPartIndex), 0);
    }
}

TEST_F(InterpreterTest, AWaitingFlagWrittenFromOutsideIsClearedWhenItsPartIsLeft)
{
    // Each call jumps back to its one part until the guard ends it, leaving the part each time.
    TActiveAction* action = Build({{78, eNoLink, 1, 1}});
    // Holds the guard warnings of every call in this test.
    ScopedLogCapture log;
    action->Run(false, nullptr);
    for (const int flag : {XN_ActionActionPartStarted, XN_ActionTimerStarted}) {
        SCOPED_TRACE(flag);
        // As a script may write a field of the record.
        action->SetBool(flag, true, true);
        action->Run(false, nullptr);
        // Leaving the part on the jump back clears the flag, even though no wait part set it.
        EXPECT_FALSE(action->GetBool(flag));
    }
}

TEST_F(InterpreterTest, WaitLeavesInTheFirstCallPastItsDuration)
{
    // A wait part followed by Mark(1); the first call starts the wait's timer at the current clock
    // time.
    TActiveAction* action = Build({{30, eNoLink, 2, 1}, Mark(1)});
    action->Run(false, nullptr);
    world.fClock.Advance(2000);
    // At exactly 2000 ms elapsed the wait still holds, so Mark(1) has not run.
    action->Run(false, nullptr);
    EXPECT_EQ(marks.GetInt(XN_ValueInt), 0);
    world.fClock.Advance(1);
    // One more millisecond puts the time past the duration. This call leaves the wait, runs
    // Mark(1), ends the action and clears the timer flag.
    action->Run(false, nullptr);
    EXPECT_EQ(marks.GetInt(XN_ValueInt), 1);
    EXPECT_TRUE(action->IsStopped());
    EXPECT_FALSE(action->GetBool(XN_ActionTimerStarted));
}

TEST_F(InterpreterTest, ComparisonsOfEqualValues)
{
    const TBrelloquinObject five = world.MakeValue("Five", 5);
    const struct
    {
        int comparison;
        bool passes;
    } cases[] = {{0, true}, {1, false}, {2, true}, {3, false}, {4, true}, {5, false}, {7, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comparison);
        marks.SetInt(XN_ValueInt, 0, false);
        const TBrelloquinObject action = world.MakeAction("Compare");
        world.AddPart(action, 69, five, c.comparison, 5);
        world.AddPart(action, 70, marks, 1, 1);
        // The end-if closes the block, so the add inside it runs only when the comparison passes.
        world.AddPart(action, 6);
        TActionList::Get().StartAction(action)->Run(false, nullptr);
        EXPECT_EQ(marks.GetInt(XN_ValueInt), c.passes ? 1 : 0);
        // Purging keeps stopped records from piling up across cases.
        TActionList::Get().PurgeStoppedActions();
    }
}

TEST_F(InterpreterTest, ArithmeticWrapsAndIgnoresDivisionByZero)
{
    // Each row gives the operation, the value before, the right operand and the value after. Under
    // operation 4, -7 and 2 give -3, so the quotient is cut toward zero. A right operand of 0, and
    // INT_MIN with -1, both leave the old value. 65536 times 65536 is 2^32, which wraps to 0.
    // INT_MAX plus 1 wraps to INT_MIN. Operation 0 replaces 3 with 9, and operation 9 leaves 3 as
    // it was.
    const struct
    {
        int operation, old, right, result;
    } cases[] = {
        {4, -7, 2, -3},          {4, -7, 0, -7},        {4, INT_MIN, -1, INT_MIN}, {3, 65536, 65536, 0},
        {1, INT_MAX, 1, INT_MIN}, {2, 5, 7, -2},        {0, 3, 9, 9},              {9, 3, 9, 3},
    };
    const TBrelloquinObject value = world.MakeValue("Number", 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.operation << " " << c.old << " " << c.right);
        value.SetInt(XN_ValueInt, c.old, false);
        const TBrelloquinObject action = world.MakeAction("Compute");
        // A single part, so Run ends the action right after it.
        world.AddPart(action, 70, value, c.operation, c.right);
        TActionList::Get().StartAction(action)->Run(false, nullptr);
        EXPECT_EQ(value.GetInt(XN_ValueInt), c.result);
        TActionList::Get().PurgeStoppedActions();
    }
}

TEST_F(InterpreterTest, IndexPastTheEndStopsWithoutRunningAPart)
{
    TActiveAction* action = Build({Mark(1)});
    // Index 1 is one past the only part, counting from 0.
    action->SetInt(XN_ActionActionPartIndex, 1, false);
    action->Run(false, nullptr);
    EXPECT_TRUE(action->IsStopped());
    // The action stopped without running Mark(1).
    EXPECT_EQ(marks.GetInt(XN_ValueInt), 0);
}

TEST_F(InterpreterTest, CutsceneLeftOpenShowsCursorAndInterfaces)
{
    TActiveAction* action = Build({Mark(1)});
    const TBrelloquinObject game = world.Game();
    game.SetBool(XN_GameHideCursor, true, false);
    game.SetBool(XN_GameHideInterfaces, true, false);
    // The cutscene link points at this running record, so the action ends while the cutscene is
    // still open.
    game.SetLink(XN_GameCutsceneAction, *action, false);
    ScopedLogCapture log;
    // When the action ends with the cutscene still linked to it, a warning names the action, and
    // the hidden cursor and interfaces are shown again.
    action->Run(false, nullptr);
    EXPECT_TRUE(log.Contains("A cutscene was started in action \"Act\"", wxLOG_Warning));
    EXPECT_FALSE(game.GetBool(XN_GameHideCursor));
    EXPECT_FALSE(game.GetBool(XN_GameHideInterfaces));
    EXPECT_TRUE(game.GetLink(XN_GameCutsceneAction).IsEmpty());
}

TEST_F(InterpreterTest, QuitEndsTheCallAtOnce)
{
    const TBrelloquinObject action = world.MakeAction("Leave");
    world.AddPart(action, 66, {}, 0, 0);
    world.AddPart(action, 55);
    world.AddPart(action, 70, marks, 1, 1);
    // The first two parts bring the quit; the third, an add to marks, comes after them.
    TActiveAction* running = TActionList::Get().StartAction(action);
    running->Run(false, nullptr);
    // The quit ends the call at once: the add never runs, no sounds are resumed, and the action is
    // left unstopped.
    EXPECT_EQ(world.fQuits, 1);
    EXPECT_EQ(world.fVideos.size(), 1u);
    EXPECT_EQ(marks.GetInt(XN_ValueInt), 0);
    EXPECT_EQ(world.fSounds.fResumes, 0);
    EXPECT_FALSE(running->IsStopped());
}

TEST_F(InterpreterTest, EmptyValueIsReportedAndUnchanged)
{
    const TBrelloquinObject action = world.MakeAction("Set");
    // An add with an empty link: the part reports the empty value, and the action still runs to
    // its end.
    world.AddPart(action, 70, {}, 0, 3);
    ScopedLogCapture log;
    TActionList::Get().StartAction(action)->Run(false, nullptr);
    EXPECT_TRUE(log.Contains("cannot be set, because it is empty"));
}

struct ActionListTest : ::testing::Test
{
    TActionList& list = TActionList::Get();
    TActionWorld world;
};

TEST_F(ActionListTest, StartingTwiceKeepsOneRecord)
{
    const TBrelloquinObject action = world.MakeAction("Open");
    world.AddPart(action, 6);
    // A second start of the same action returns this record rather than making a new one, and the
    // game table holds one active-action record.
    TActiveAction* first = list.StartAction(action);
    EXPECT_EQ(list.StartAction(action), first);
    EXPECT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(world.CountObjects(eActiveActions), 1);
    // An empty action starts nothing.
    EXPECT_EQ(list.StartAction(TBrelloquinObject()), nullptr);
}

TEST_F(ActionListTest, ActionStartedDuringThePassRunsInIt)
{
    const TBrelloquinObject marks = world.MakeValue("Marks", 0);
    const TBrelloquinObject second = world.MakeAction("Second");
    world.AddPart(second, 70, marks, 1, 2);
    const TBrelloquinObject first = world.MakeAction("First");
    // First's part starts Second before First adds 1.
    world.AddPart(first, 148, second, 0);
    world.AddPart(first, 70, marks, 1, 1);
    list.StartAction(first);
    // One pass runs both. Second, appended during the pass, is reached in the same pass and adds
    // 2, giving 3.
    list.RunAllActions();
    EXPECT_EQ(marks.GetInt(XN_ValueInt), 3);
    list.PurgeStoppedActions();
    EXPECT_EQ(list.GetCount(), 0u);
    // The purge also removes the records from the game's active-action table.
    EXPECT_EQ(world.CountObjects(eActiveActions), 0);
}

TEST_F(ActionListTest, StopBySourceStopsTheFirstMatchOnly)
{
    const TBrelloquinObject a = world.MakeAction("A");
    const TBrelloquinObject b = world.MakeAction("B");
    TActiveAction* runningA = list.StartAction(a);
    TActiveAction* runningB = list.StartAction(b);
    // b is passed with true and matched against each record's source, so A keeps running.
    list.StopAction(b, true);
    EXPECT_FALSE(runningA->IsStopped());
    EXPECT_TRUE(runningB->IsStopped());
    // Here the record itself is passed, with false.
    list.StopAction(*runningA, false);
    EXPECT_TRUE(runningA->IsStopped());
    list.PurgeStoppedActions();
    EXPECT_EQ(world.CountObjects(eActiveActions), 0);
}

TEST_F(ActionListTest, AnActionStoppedBeforeThePurgeStartsAfresh)
{
    const TBrelloquinObject marks = world.MakeValue("Marks", 0);
    const TBrelloquinObject action = world.MakeAction("Knock");
    world.AddPart(action, 70, marks, 1, 1);
    TActiveAction* stopped = list.StartAction(action);
    // The stopped record stays in the list until it is purged.
    list.StopAction(action, true);
    // A start while the old record waits for the purge makes a new record rather than returning
    // the stopped one.
    TActiveAction* started = list.StartAction(action);
    ASSERT_NE(started, nullptr);
    EXPECT_NE(started, stopped) << "the stopped one waits to be purged; the start is not lost";
    EXPECT_TRUE(list.IsActionRunning(action));
    // Stopping by source reaches the running one, not the stopped one before it.
    list.StopAction(action, true);
    EXPECT_TRUE(started->IsStopped());
    // A third start. The two earlier records were stopped before any pass ran them, so only this
    // one's add runs and marks ends at 1.
    started = list.StartAction(action);
    list.RunAllActions();
    list.PurgeStoppedActions();
    EXPECT_EQ(marks.GetInt(XN_ValueInt), 1);
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(world.CountObjects(eActiveActions), 0);
}

TEST_F(ActionListTest, ASavegameLeavesStoppedActionsOutAndNamesAssembledOnesByTheirSource)
{
    // Maps the assembled action to the chosen value when saving and back when loading; every other
    // object passes through unchanged.
    struct TChoices : TAssembledActions
    {
        TBrelloquinObject GetSavedName(const TBrelloquinObject& action) const override
        {
            return action == assembled ? chosen : action;
        }
        TBrelloquinObject AssembleAgain(const TBrelloquinObject& saved) override
        {
            return saved == chosen ? assembled : saved;
        }
        TBrelloquinObject assembled, chosen;
    } choices;
    const TBrelloquinObject kept = world.MakeAction("Kept");
    // Each action holds on its wait part, so it is still running when saved.
    world.AddPart(kept, 30, {}, 10, 1);
    const TBrelloquinObject stopped = world.MakeAction("Stopped");
    world.AddPart(stopped, 30, {}, 10, 1);
    choices.assembled = world.MakeAction("Assembled");
    world.AddPart(choices.assembled, 30, {}, 10, 1);
    choices.chosen = world.MakeValue("Chosen", 0);
    list.StartAction(kept);
    list.StartAction(stopped);
    list.StartAction(choices.assembled);
    // One pass starts each action's wait.
    list.RunAllActions();
    // Stopped, but not purged, before the save.
    list.StopAction(stopped, true);

    // The save writes each record's saved-object link: the action itself, nothing for a stopped
    // record, or the name that GetSavedName gives.
    list.SaveActiveActions(&choices);
    // What the savegame holds of each record: its action and its waiting part.
    std::vector<std::pair<TBrelloquinObject, int>> saved;
    TObjectList records;
    world.fGame.GetObjects(eActiveActions, records, false);
    for (const auto& record : records)
        saved.emplace_back(record->GetLink(XN_ActionSavedObject), record->GetInt(XN_ActionActionPartIndex));
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0].first, kept);
    EXPECT_TRUE(saved[1].first.IsEmpty()) << "a savegame read drops a record without action";
    EXPECT_EQ(saved[2].first, choices.chosen);
    // Ending the save puts the running records' links back as they were.
    list.EndSaveActiveActions();
    EXPECT_EQ(records.At(1)->GetLink(XN_ActionSavedObject), stopped) << "the running game is as it was";
    EXPECT_EQ(records.At(2)->GetLink(XN_ActionSavedObject), choices.assembled);

    // Read back: the record named by the choice runs the action assembled for it.
    world.fGame.ClearSaveGameTables();
    for (const auto& [action, index] : saved) {
        if (action.IsEmpty())
            continue;
        TBrelloquinObject record;
        world.fGame.CreateSaveGameObject(record, eActiveActions, action);
        record.SetInt(XN_ActionActionPartIndex, index, false);
        // Each restored record claims a started timer; the check below shows the flag survives the
        // load.
        record.SetBool(XN_ActionTimerStarted, true, false);
    }
    // AssembleAgain turns the chosen value back into the assembled action.
    list.LoadActiveActions(&choices);
    list.PurgeStoppedActions();
    // Only the two saved actions remain, in their saved order.
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetAt(0)->GetSourceAction(), kept);
    EXPECT_EQ(list.GetAt(1)->GetSourceAction(), choices.assembled);
    EXPECT_EQ(list.GetAt(1)->GetLink(XN_ActionSavedObject), choices.assembled);
    EXPECT_TRUE(list.GetAt(1)->GetBool(XN_ActionTimerStarted));
}

TEST_F(ActionListTest, PausedWaitLeavesThePauseOut)
{
    const TBrelloquinObject action = world.MakeAction("Wait");
    world.AddPart(action, 30, {}, 10, 1);
    TActiveAction* running = list.StartAction(action);
    running->Run(false, nullptr);
    world.fClock.Advance(2000);
    // 2000 ms of the wait have run before the pause.
    list.PauseAllActions();
    PauseStopwatch().Restart();
    // The 5000 ms spent paused are not counted toward the wait.
    world.fClock.Advance(5000);
    list.ResumeAllActions();
    world.fClock.Advance(8000);
    // 2000 + 8000 = 10000 ms of unpaused time, and the wait still holds.
    list.RunAllActions();
    EXPECT_TRUE(running->GetBool(XN_ActionTimerStarted));
    // One more millisecond leaves the wait, and the action ends.
    world.fClock.Advance(1);
    list.RunAllActions();
    EXPECT_TRUE(running->IsStopped());
}

TEST_F(ActionListTest, StoppingAWaitingActionLeavesItsPart)
{
    const TBrelloquinObject action = world.MakeAction("Wait");
    world.AddPart(action, 30, {}, 10, 1);
    TActiveAction* running = list.StartAction(action);
    running->Run(false, nullptr);
    ASSERT_TRUE(running->GetBool(XN_ActionTimerStarted));
    // Stopping leaves the current part, which clears its timer flag.
    list.StopAction(action, true);
    EXPECT_FALSE(running->GetBool(XN_ActionTimerStarted));
}

TEST_F(ActionListTest, ListingShowsThreeLinesAnAction)
{
    wxArrayString lines;
    list.PrintActions(lines);
    // An empty list gives a single line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "No Actions Running");

    const TBrelloquinObject a = world.MakeAction("A");
    world.AddPart(a, 30, {}, 1, 1).SetName("Pause");
    // A is run so its wait part becomes its current part; B has no parts.
    list.StartAction(a)->Run(false, nullptr);
    list.StartAction(world.MakeAction("B"));
    lines.clear();
    list.PrintActions(lines);
    // A header, then three lines for each action: the action, its current part, and an empty line.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "Running Actions:");
    EXPECT_TRUE(lines[1].StartsWith("Action \"A\" (Id: "));
    EXPECT_TRUE(lines[2].StartsWith("Current Actionpart: \"Pause\" (Id: "));
    // The part number counts from 1 and is shown out of the part count.
    EXPECT_TRUE(lines[2].EndsWith("Nr: 1/1)"));
    EXPECT_EQ(lines[5], "Current Actionpart: none (Nr: 0/0)");
    EXPECT_EQ(lines[6], "");
}

TEST_F(ActionListTest, SavedWaitContinuesAfterLoad)
{
    const TBrelloquinObject marks = world.MakeValue("Marks", 0);
    const TBrelloquinObject action = world.MakeAction("Long");
    // The three end-if parts run straight through, so the wait is at part index 3, counting from
    // 0.
    world.AddPart(action, 6);
    world.AddPart(action, 6);
    world.AddPart(action, 6);
    world.AddPart(action, 30, {}, 10, 1);
    world.AddPart(action, 70, marks, 1, 1);
    list.StartAction(action)->Run(false, nullptr);
    // 4000 ms of the wait pass before the save.
    world.fClock.Advance(4000);
    list.SaveActiveActions(nullptr);

    // What a savegame holds: the record's fields, read back into a fresh table.
    TObjectList records;
    world.fGame.GetObjects(eActiveActions, records, false);
    ASSERT_EQ(records.Size(), 1u);
    const TBrelloquinObject& saved = *records.Front();
    const int index = saved.GetInt(XN_ActionActionPartIndex);
    const bool timerStarted = saved.GetBool(XN_ActionTimerStarted);
    const int pauseTime = saved.GetInt(XN_ActionPauseTime);
    EXPECT_EQ(index, 3);
    // The time already waited is saved as 4000 ms.
    EXPECT_EQ(pauseTime, 4000);
    world.fGame.ClearSaveGameTables();
    TBrelloquinObject loaded;
    world.fGame.CreateSaveGameObject(loaded, eActiveActions, action);
    loaded.SetInt(XN_ActionActionPartIndex, index, false);
    loaded.SetBool(XN_ActionTimerStarted, timerStarted, false);
    loaded.SetInt(XN_ActionPauseTime, pauseTime, false);
    // A record of the same action twice, and one without action, are not restored.
    TBrelloquinObject twice;
    world.fGame.CreateSaveGameObject(twice, eActiveActions, action);
    TBrelloquinObject orphan;
    world.fGame.CreateSaveGameObject(orphan, eActiveActions, TBrelloquinObject());

    // Time passing between save and load does not count toward the wait.
    world.fClock.Advance(60000);
    // Only one record of the action is restored; the duplicate and the record without an action
    // are left out of the list and the game table.
    list.LoadActiveActions(nullptr);
    list.PurgeStoppedActions();
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(world.CountObjects(eActiveActions), 1);
    world.fClock.Advance(6000);
    list.RunAllActions();
    // 4000 saved + 6000 = 10000 ms: the part still waits. One more millisecond runs the add.
    EXPECT_EQ(marks.GetInt(XN_ValueInt), 0);
    world.fClock.Advance(1);
    list.RunAllActions();
    EXPECT_EQ(marks.GetInt(XN_ValueInt), 1);
}

} // namespace
