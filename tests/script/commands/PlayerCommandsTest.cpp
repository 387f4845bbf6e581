// The six script commands called from Lua on a small game with an action and an animation: their
// registration, results, the failures of a call and the road that leaves no command object behind.
#include "script/commands/PlayerCommands.h"

#include "../../engine/action/ActionFixtures.h"
#include "../../ScopedLogCapture.h"
#include "../../ScopedTempDir.h"
#include "render/gl/FakeRenderer.h"
#include "render/picture/SpriteFixtures.h"

#include "script/commands/CommandRegistry.h"
#include "script/commands/TPlayerScriptService.h"
#include "script/lua/TLuaHost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace actiontest;

class PlayerCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The frame picture the animation loads: an 8 by 8 PNG whose pixel callback returns the
        // same opaque colour for every coordinate.
        WriteTestPng(dir.File("frame.png"), 8, 8, true, [](int, int) { return PixelRgba{10, 20, 30, 255}; });
        action = world.MakeAction("Greet");
        lamp = world.fGame.Create(eObjects, world.fScene, XN_SceneObjects, "Lamp");
        flicker = MakeFrameAnimation(world.fGame, lamp, XN_ObjectAnimations, "Flicker", 3, 0, dir.File("frame.png"));
        // InitPlayerCommands creates the Lua state checked on the next line, and SetGlobal pushes
        // into that state, so the globals can only be set after this call.
        InitPlayerCommands(&world.fGame);
        ASSERT_NE(TLuaHost::GetState(), nullptr);
        SetGlobal("action", action);
        SetGlobal("flicker", flicker);
    }
    void TearDown() override
    {
        // Shutdown must both close the Lua state and empty the command registry; startAction
        // stands in for all registered syntaxes here.
        ShutdownPlayerCommands();
        EXPECT_EQ(TLuaHost::GetState(), nullptr);
        EXPECT_EQ(FindCommandSyntax("startAction"), nullptr);
    }

    // Pushes the object as a Lua value and binds it to a global name. If the push fails, the
    // assertion returns from this helper before lua_setglobal, so nothing unpushed is popped off
    // the stack.
    static void SetGlobal(const char* name, const TBrelloquinObject& object)
    {
        ASSERT_TRUE(TLuaHost::PushObject(object));
        lua_setglobal(TLuaHost::GetState(), name);
    }
    static bool Run(const char* script) { return TLuaHost::RunString(wxString::FromUTF8(script)); }
    // Wraps the expression in tostring and stores it in a global, then reads that global back, so
    // every result compares as text: a number 250 comes back as "250" and nil as "nil". A script
    // that fails to run gives "<error>". lua_pop leaves the stack as it was found.
    static std::string Eval(const std::string& expression)
    {
        if (!Run(("evalResult = tostring(" + expression + ")").c_str()))
            return "<error>";
        lua_State* L = TLuaHost::GetState();
        lua_getglobal(L, "evalResult");
        const char* text = lua_tostring(L, -1);
        const std::string result = text ? text : "<none>";
        lua_pop(L, 1);
        return result;
    }
    // The error a protected call of the script text gave, or "<no error>".
    static std::string ErrorOf(const std::string& call)
    {
        // pcall returns false and the message on an error, or true and the function's own results
        // on success; select(2, ...) keeps the message, which is nil for the empty function body,
        // so the or falls back to the marker.
        return Eval("select(2, pcall(function() " + call + " end)) or '<no error>'");
    }

    TActionWorld world;
    FakeRenderer renderer;
    ScopedTempDir dir;
    ScopedLogCapture log;
    TBrelloquinObject action, lamp, flicker;
};

// One expected registration: argument count, mandatory count, name of the first argument doc (null
// when there are no arguments), name of the only return doc (null for none) and the start of the
// description.
struct RegistrationCase
{
    const char* name;
    size_t arguments;
    int mandatory;
    const char* firstDoc;
    const char* returnDoc;
    const char* descriptionStart;
};

// The empty description start for getObject makes its StartsWith check pass for any text.
const RegistrationCase kRegistrations[] = {
    {"startAction", 1, 1, "action", "brelloquinObject", "Starts an action. If the action is already running a new"},
    {"stopAction", 1, 1, "action", nullptr, "Stops a running action. If the action is not found"},
    {"startAnimation", 2, 1, "animation", "brelloquinObject", "Starts an animation. If the animation is already"},
    {"stopAnimation", 1, 1, "animation", nullptr, "Stops a running animation. If the animation is preloaded"},
    {"getObject", 1, 1, "path_or_tuple", "brelloquinObject", ""},
    {"getTime", 0, 0, nullptr, "time", "Returns the number of milli seconds since a specific point in time."},
};

TEST_F(PlayerCommandsTest, RegistersSixCommandsWithTheirDocumentation)
{
    for (const auto& c : kRegistrations) {
        SCOPED_TRACE(c.name);
        const TArgSyntax* syntax = FindCommandSyntax(c.name);
        ASSERT_NE(syntax, nullptr);
        // Comparing the doc count with the kind count checks that every argument of each command
        // carries a doc.
        EXPECT_EQ(syntax->GetKinds().size(), c.arguments);
        EXPECT_EQ(syntax->GetMandatoryCount(), c.mandatory);
        EXPECT_EQ(syntax->GetArgDocs().size(), c.arguments);
        if (c.firstDoc) {
            EXPECT_EQ(syntax->GetArgDocs()[0].name, c.firstDoc);
        }
        // A null returnDoc means the command has no return docs at all, not one unnamed doc.
        EXPECT_EQ(syntax->GetReturnDocs().size(), c.returnDoc ? 1u : 0u);
        if (c.returnDoc) {
            EXPECT_EQ(syntax->GetReturnDocs()[0].name, c.returnDoc);
        }
        EXPECT_TRUE(syntax->GetDescription().StartsWith(c.descriptionStart));
        // Besides the registry entry, each command must also be bound in Lua as a global function.
        EXPECT_EQ(Eval(std::string("type(") + c.name + ")"), "function");
    }
    // startAnimation's second argument is its optional bool: the table gives two arguments with
    // one mandatory.
    EXPECT_EQ(FindCommandSyntax("startAnimation")->GetKinds()[1], eArgBool);
    EXPECT_EQ(FindCommandSyntax("startAnimation")->GetArgDocs()[1].text,
              "If true the animation is played in reverse order. Default value is false.");
    EXPECT_EQ(FindCommandSyntax("getObject")->HtmlSyntax("getObject"), "<pre>getObject(path_or_tuple)</pre>\n");
    EXPECT_EQ(FindCommandSyntax("getTime")->GetReturnDocs()[0].text, "Milli seconds");
}

// The first call passes the action object and the second passes a path string. Both resolve to the
// same action, and the second start returns the instance already running instead of adding one, so
// the ids match and the list still holds 1 entry.
TEST_F(PlayerCommandsTest, StartActionTwiceGivesTheSameRunningAction)
{
    ASSERT_TRUE(Run("a1 = startAction(action)\na2 = startAction('Actions[Greet]')"));
    // The returned object lives in the active-actions table, not in the table of action
    // definitions; the id is compared as text because Eval returns strings.
    EXPECT_EQ(Eval("a1:getId().tableId"), std::to_string(eActiveActions));
    EXPECT_EQ(Eval("a1:getId().id == a2:getId().id"), "true");
    EXPECT_EQ(TActionList::Get().GetCount(), 1u);
    EXPECT_TRUE(TActionList::Get().IsActionRunning(action));
}

TEST_F(PlayerCommandsTest, StopActionStopsByTheRunningActionOrByTheActionItself)
{
    // One round stops by the instance startAction returned, the other by the action definition
    // itself; both must end the run.
    for (const char* stopWith : {"running", "action"}) {
        SCOPED_TRACE(stopWith);
        ASSERT_TRUE(Run("running = startAction(action)"));
        ASSERT_TRUE(TActionList::Get().IsActionRunning(action));
        ASSERT_TRUE(Run((std::string("x = stopAction(") + stopWith + ")").c_str()));
        EXPECT_FALSE(TActionList::Get().IsActionRunning(action));
        // stopAction returns no values: the assignment gets nil, and select('#') counts 0 even
        // when the action has already been stopped.
        EXPECT_EQ(Eval("x"), "nil");
        EXPECT_EQ(Eval("select('#', stopAction(running))"), "0");
        // Removes this round's stopped entry before the next round starts the same action again.
        TActionList::Get().PurgeStoppedActions();
    }
}

// Passing true starts the animation reversed. The second start, while it is still running, returns
// an empty object and leaves the running instance as it is.
TEST_F(PlayerCommandsTest, StartAnimationPlaysOnceAndReversedWhenAsked)
{
    ASSERT_TRUE(Run("shown = startAnimation(flicker, true)\nagain = startAnimation(flicker)"));
    TAnimationInstance* instance = TAnimationList::Get().FindAnimationInstance(flicker);
    ASSERT_NE(instance, nullptr);
    // Reversed playback starts on the last frame, index 2 here; the second start did not reset it
    // to 0.
    EXPECT_EQ(instance->GetCurrentIndex(), 2);
    EXPECT_EQ(Eval("shown:getId().tableId"), std::to_string(eActiveAnimations));
    EXPECT_EQ(Eval("shown:getId().id"), std::to_string(instance->GetId().fObjectId));
    EXPECT_EQ(Eval("again:isEmpty()"), "true");

    // After a stop, a start without the flag plays forward from index 0, so the reverse setting
    // does not carry over.
    ASSERT_TRUE(Run("x = stopAnimation(flicker)"));
    EXPECT_EQ(TAnimationList::Get().FindAnimationInstance(flicker), nullptr);
    EXPECT_EQ(Eval("x"), "nil");
    ASSERT_TRUE(Run("forward = startAnimation(flicker)"));
    ASSERT_NE(TAnimationList::Get().FindAnimationInstance(flicker), nullptr);
    EXPECT_EQ(TAnimationList::Get().FindAnimationInstance(flicker)->GetCurrentIndex(), 0);
}

TEST_F(PlayerCommandsTest, GetObjectGivesOneObjectEmptyWhenNotFound)
{
    // A path resolves through the scene's object list to the named object.
    EXPECT_EQ(Eval("getObject('Scenes[Hall].SceneObjects[Lamp]'):getName()"), "Lamp");
    // An unknown path still yields exactly one value, an empty object, and logs an error;
    // log.Clear drops those expected errors.
    EXPECT_EQ(Eval("select('#', getObject('Scenes[Nowhere]'))"), "1");
    EXPECT_EQ(Eval("getObject('Scenes[Nowhere]'):isEmpty()"), "true");
    EXPECT_TRUE(log.HasErrors());
    log.Clear();
}

// getTime reads the world's clock, so advancing that clock by 250 gives a difference of exactly
// 250 between two calls.
TEST_F(PlayerCommandsTest, GetTimeCountsOnTheClock)
{
    ASSERT_TRUE(Run("t1 = getTime()"));
    world.fClock.Advance(250);
    ASSERT_TRUE(Run("t2 = getTime()"));
    EXPECT_EQ(Eval("t2 - t1"), "250");
}

struct FailureCase
{
    const char* call;
    const char* error;  // the Lua error raised
    const char* logged; // the error logged before, or null
};

// Rows whose logged reason is null are failures Lua raises while an argument is read: a sprite
// userdata where an object is expected, and an __index metamethod that throws. Those log nothing
// of their own. A path naming no action is reported as a wrong argument type.
const FailureCase kFailures[] = {
    {"startAction()", "Invalid syntax for command startAction", "Command has too few arguments."},
    {"startAnimation(flicker, 1)", "Invalid syntax for command startAnimation",
     "Wrong argument type for Argument #2 (expected bool)"},
    {"stopAction(action, action)", "Invalid syntax for command stopAction",
     "Command has more arguments than defined in command syntax."},
    {"getObject(3)", "Invalid syntax for command getObject", "Wrong argument type for Argument #1 (expected string)"},
    {"getTime({flags=1}, 1)", "Invalid syntax for command getTime", "Flags must be last parameter."},
    {"startAction('Actions[Nobody]')", "Invalid syntax for command startAction",
     "Wrong argument type for Argument #1 (expected brqobject)"},
    {"startAction(createSprite('a.png'))",
     "bad argument #1 to 'startAction' (Brelloquin.TBrelloquinObject expected, got userdata)", nullptr},
    {"startAction(setmetatable({}, {__index = function() error('boom', 0) end}))", "boom", nullptr},
};

// Each error is matched as a substring of the pcall message. Afterwards the action list must be
// empty, so no failing call started an action.
TEST_F(PlayerCommandsTest, AFailedCallLogsItsReasonAndRaisesItsError)
{
    for (const auto& c : kFailures) {
        SCOPED_TRACE(c.call);
        log.Clear();
        const std::string error = ErrorOf(c.call);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        if (c.logged)
            EXPECT_TRUE(log.Contains(c.logged, wxLOG_Error));
        else
            EXPECT_FALSE(log.HasErrors());
    }
    EXPECT_EQ(TActionList::Get().GetCount(), 0u);
    log.Clear();
}

// With the registry cleared, the Lua functions stay bound but find no syntax. A call then logs
// that and returns zero values rather than raising.
TEST_F(PlayerCommandsTest, ACommandWithoutSyntaxLogsAndReturnsNothing)
{
    ClearCommandRegistry();
    EXPECT_EQ(Eval("select('#', getTime())"), "0");
    EXPECT_TRUE(log.Contains("No syntax defined for command getTime", wxLOG_Error));
    log.Clear();
}

TEST_F(PlayerCommandsTest, TheScriptCannotReachFilesOrTheSystem)
{
    // The and-expression gives nil whether os itself or only os.execute is missing.
    EXPECT_EQ(Eval("os and os.execute"), "nil");
    EXPECT_EQ(Eval("io"), "nil");
}

// Drives the commands through the installed script service instead of the free functions.
// Installing nullptr at the end unhooks the stack-local service before it goes out of scope.
TEST(PlayerScriptService, OpensRunsAndClosesTheScriptCommands)
{
    TActionWorld world;
    TPlayerScriptService service;
    TScriptService::Install(&service);
    TScriptService::Get()->InitPlayerCommands(world.fGame);
    // RunString reports success; assert(startAction) fails the script if the command global is
    // missing.
    EXPECT_TRUE(TScriptService::Get()->RunString("t = getTime() assert(startAction)"));
    // An action part's script sees its action as a global while it runs, and an empty object after.
    const TBrelloquinObject action = world.MakeAction("Greet");
    TScriptService::Get()->SetObjectGlobal("currentAction", action);
    EXPECT_TRUE(TScriptService::Get()->RunString("assert(currentAction:getName() == 'Greet')"));
    // Setting an empty object leaves the global as an empty object, not nil, so isEmpty can still
    // be called on it.
    TScriptService::Get()->SetObjectGlobal("currentAction", TBrelloquinObject());
    EXPECT_TRUE(TScriptService::Get()->RunString("assert(currentAction:isEmpty())"));
    {
        ScopedLogCapture log;
        // A failed command makes RunString return false, and the raised Lua error appears in the
        // log as an error.
        EXPECT_FALSE(TScriptService::Get()->RunString("startAction()"));
        EXPECT_TRUE(log.Contains("Invalid syntax for command startAction", wxLOG_Error));
    }
    TScriptService::Get()->ShutdownPlayerCommands();
    EXPECT_EQ(TLuaHost::GetState(), nullptr);
    EXPECT_EQ(FindCommandSyntax("getTime"), nullptr);
    TScriptService::Install(nullptr);
}

} // namespace
