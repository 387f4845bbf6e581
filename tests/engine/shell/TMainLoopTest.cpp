// Tests of TMainLoop: passes fed with events by the test, on a manual clock.
#include "engine/shell/TMainLoop.h"

#include "RecordingEngine.h"
#include "ScopedClock.h"
#include "engine/shell/TEventSource.h"
#include "render/gl/FakeRenderer.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using TEvent = TSdlEvents::TEvent;

// Drives TMainLoop one pass at a time against a recording engine, a fake renderer and a manual
// clock, then checks the engine's calls, the mouse positions it got and the time each pass spent.
// QueuedEvents stands in for the event source: Poll hands out pushed events first in, first out
// and reports false once the queue is empty, and Wait only counts its calls and returns at once,
// so a pass that would block still finishes. Every test builds its own loop over the fixture's
// shared clock, events and engine, pushes events, and only then calls RunPass.
class QueuedEvents : public TEventSource
{
public:
    bool Poll(TEvent& event) override
    {
        if (fQueue.empty())
            return false;
        event = fQueue.front();
        fQueue.pop_front();
        return true;
    }
    void Wait() override { ++fWaits; }

    void Push(const TEvent& event) { fQueue.push_back(event); }

    std::deque<TEvent> fQueue;
    int fWaits = 0;
};

using LoopEngine = RecordingEngine;

TEvent Activation(bool gain, bool active, bool input)
{
    TEvent event;
    event.type = TEvent::eActivation;
    event.gain = gain;
    event.applicationActive = active;
    event.inputFocus = input;
    return event;
}

TEvent Motion(int x, int y)
{
    TEvent event;
    event.type = TEvent::eMotion;
    event.x = x;
    event.y = y;
    return event;
}

class MainLoopTest : public ::testing::Test
{
protected:
    // Converts clock ticks to whole milliseconds; the integer division drops any part of a
    // millisecond.
    int64_t ElapsedMs() const { return fClock.GetCounter() / (TManualClock::kFrequency / 1000); }

    ScopedClock fClock;
    FakeRenderer fRenderer;
    QueuedEvents fEvents;
    LoopEngine fEngine;
};

// Each pass advances the manual clock: 5 ms with input focus, 50 ms after an activation that takes
// focus away, so the total goes 5, 55, 60.
TEST_F(MainLoopTest, APassLastsFiveMillisecondsWithFocusAndFiftyWithout)
{
    TMainLoop loop(fEvents, fEngine, wxPoint(640, 480), wxPoint(640, 480));
    EXPECT_TRUE(loop.RunPass());
    EXPECT_EQ(ElapsedMs(), 5);

    // A gain of false with the input flag set means input focus is lost.
    fEvents.Push(Activation(false, false, true));
    EXPECT_TRUE(loop.RunPass());
    EXPECT_FALSE(loop.HasInputFocus());
    EXPECT_EQ(ElapsedMs(), 55);

    fEvents.Push(Activation(true, false, true));
    EXPECT_TRUE(loop.RunPass());
    EXPECT_EQ(ElapsedMs(), 60);
}

TEST_F(MainLoopTest, AnInactiveApplicationWaitsForEventsAndDispatchesNothing)
{
    TMainLoop loop(fEvents, fEngine, wxPoint(640, 480), wxPoint(640, 480));
    // Losing the active state makes the pass call Wait once instead of sleeping, so the clock
    // stays at 0 and the queued motion does not reach the engine yet.
    fEvents.Push(Activation(false, true, false));
    fEvents.Push(Motion(10, 20));
    EXPECT_TRUE(loop.RunPass());
    EXPECT_EQ(fEvents.fWaits, 1);
    EXPECT_EQ(ElapsedMs(), 0);
    int x = -1, y = -1;
    fEngine.GetMousePosition(x, y);
    EXPECT_EQ(wxPoint(x, y), wxPoint(0, 0));

    fEvents.Push(Activation(true, true, false));
    // Once active again the pass does not wait, and the motion read earlier now reaches the
    // engine.
    EXPECT_TRUE(loop.RunPass());
    EXPECT_EQ(fEvents.fWaits, 1);
    fEngine.GetMousePosition(x, y);
    EXPECT_EQ(wxPoint(x, y), wxPoint(10, 20));
}

TEST_F(MainLoopTest, AQuitRequestEndsTheLoopAfterItsPass)
{
    TMainLoop loop(fEvents, fEngine, wxPoint(640, 480), wxPoint(640, 480));
    TEvent quit;
    quit.type = TEvent::eQuit;
    fEvents.Push(Motion(3, 4));
    fEvents.Push(quit);
    // A quit request makes RunPass report false, but the pass still dispatches the mouse and ends
    // with an update and a draw.
    EXPECT_FALSE(loop.RunPass());
    // The pass still ran: the mouse reached the engine.
    int x = 0, y = 0;
    fEngine.GetMousePosition(x, y);
    EXPECT_EQ(wxPoint(x, y), wxPoint(3, 4));
    ASSERT_GE(fEngine.fCalls.size(), 2u);
    EXPECT_EQ(fEngine.fCalls[fEngine.fCalls.size() - 2], "update");
    EXPECT_EQ(fEngine.fCalls.back(), "draw");
    // Once quit, later passes go on returning false.
    EXPECT_FALSE(loop.RunPass());
}

TEST_F(MainLoopTest, AQuitRequestWhileInactiveDoesNotWait)
{
    TMainLoop loop(fEvents, fEngine, wxPoint(640, 480), wxPoint(640, 480));
    TEvent quit;
    quit.type = TEvent::eQuit;
    fEvents.Push(Activation(false, true, false));
    fEvents.Push(quit);
    EXPECT_FALSE(loop.RunPass());
    // The quit in the same pass as the deactivation keeps the pass from calling Wait.
    EXPECT_EQ(fEvents.fWaits, 0);
}

TEST_F(MainLoopTest, TheEnginesQuitEndsThePassWithoutSleeping)
{
    TMainLoop loop(fEvents, fEngine, wxPoint(640, 480), wxPoint(640, 480));
    fEngine.Quit();
    // A quit asked for by the engine ends the pass before the 5 ms sleep.
    EXPECT_FALSE(loop.RunPass());
    EXPECT_EQ(ElapsedMs(), 0);
}

TEST_F(MainLoopTest, MousePositionsOfADoubledWindowAreHalvedAndFollowAResize)
{
    // Game resolution 320 x 200 in a 640 x 400 window: positions are divided by 2, so 101, 51
    // becomes 50, 25 after truncation.
    TMainLoop loop(fEvents, fEngine, wxPoint(320, 200), wxPoint(640, 400));
    fEvents.Push(Motion(101, 51));
    loop.RunPass();
    int x = 0, y = 0;
    fEngine.GetMousePosition(x, y);
    EXPECT_EQ(wxPoint(x, y), wxPoint(50, 25));

    TEvent resize;
    resize.type = TEvent::eResize;
    resize.width = 960;
    resize.height = 600;
    // After the resize the scale is 960 / 320 = 3, so 300, 300 becomes 100, 100.
    fEvents.Push(resize);
    fEvents.Push(Motion(300, 300));
    loop.RunPass();
    fEngine.GetMousePosition(x, y);
    EXPECT_EQ(wxPoint(x, y), wxPoint(100, 100));
    // The window changed; the game keeps its resolution.
    EXPECT_EQ(fRenderer.GetWindowSize(), wxPoint(960, 600));
    int width = 0, height = 0;
    fEngine.GetWindowSize(width, height);
    // The engine is not told of the new window size: it still reports 0, 0.
    EXPECT_EQ(wxPoint(width, height), wxPoint(0, 0));
}

TEST_F(MainLoopTest, KeysReachTheEngineAtOnceAndAReleaseAddsTenThousand)
{
    TMainLoop loop(fEvents, fEngine, wxPoint(640, 480), wxPoint(640, 480));
    const auto key = [](TEvent::TType type, int character, int keyCode, int modifiers) {
        TEvent event;
        event.type = type;
        event.character = character;
        event.keyCode = keyCode;
        event.modifiers = modifiers;
        return event;
    };
    fEvents.Push(key(TEvent::eKeyDown, 97, 97, 1));
    fEvents.Push(key(TEvent::eKeyUp, 97, 97, 1));
    // A release adds 10000 to the key code and to a non-zero character; a character of 0 stays 0,
    // giving 0 and 10013.
    fEvents.Push(key(TEvent::eKeyUp, 0, 13, 0));
    fEvents.Push(Motion(3, 4));
    loop.RunPass();
    // The keys in their order, before the pass hands the mouse over.
    ASSERT_GE(fEngine.fCalls.size(), 4u);
    EXPECT_EQ(fEngine.fCalls[0], "key 97 97 1");
    EXPECT_EQ(fEngine.fCalls[1], "key 10097 10097 1");
    EXPECT_EQ(fEngine.fCalls[2], "key 0 10013 0");
    EXPECT_EQ(fEngine.fCalls[3], "move 3,4");
}

TEST_F(MainLoopTest, APassUpdatesThenDrawsAfterTheMouse)
{
    TMainLoop loop(fEvents, fEngine, wxPoint(640, 480), wxPoint(640, 480));
    fEvents.Push(Motion(7, 9));
    loop.RunPass();
    loop.RunPass();
    // Whatever the mouse dispatch calls comes first; each pass ends with one update and one draw.
    std::vector<std::string> frame;
    for (const std::string& call : fEngine.fCalls)
        if (call == "update" || call == "draw")
            frame.push_back(call);
    EXPECT_EQ(frame, (std::vector<std::string>{"update", "draw", "update", "draw"}));
    EXPECT_EQ(fEngine.fCalls.back(), "draw");
    // The engine records the mouse at each update; the second pass, with no new motion, still sees
    // 7, 9.
    EXPECT_EQ(fEngine.fMouseAtUpdate, (std::vector<wxPoint>{{7, 9}, {7, 9}}));
}

// One expected run per hold time: the engine's button calls in order, with move, update and draw
// filtered out.
struct HoldCase
{
    int holdTime;
    std::vector<std::string> calls;
};
// The left button goes down, a pass runs 150 ms later and the button comes up at 200 ms.
const HoldCase kHoldCases[] = {
    {0, {"down 5,6 0", "click 5,6 0"}},
    {100, {"down 5,6 0", "hold 5,6", "click 5,6 4"}},
    {200, {"down 5,6 0", "click 5,6 4"}},
    {300, {"down 5,6 0", "click 5,6 0"}},
};

TEST_F(MainLoopTest, TheLeftButtonIsHeldForTheEnginesHoldTime)
{
    for (const HoldCase& c : kHoldCases)
    {
        SCOPED_TRACE(c.holdTime);
        fEngine.fCalls.clear();
        fEngine.SetHoldTime(c.holdTime);
        TMainLoop loop(fEvents, fEngine, wxPoint(640, 480), wxPoint(640, 480));
        const int64_t start = ElapsedMs();
        TEvent button;
        button.type = TEvent::eButtonDown;
        button.button = TEvent::eLeftButton;
        button.x = 5;
        button.y = 6;
        fEvents.Push(button);
        loop.RunPass();
        // Passes have already advanced the clock, so the step is whatever remains up to 150 ms
        // after the start.
        fClock.Advance(start + 150 - ElapsedMs());
        loop.RunPass();
        fClock.Advance(start + 200 - ElapsedMs());
        button.type = TEvent::eButtonUp;
        fEvents.Push(button);
        loop.RunPass();

        std::vector<std::string> buttonCalls;
        for (const std::string& call : fEngine.fCalls)
            if (call.rfind("move ", 0) != 0 && call != "update" && call != "draw")
                buttonCalls.push_back(call);
        EXPECT_EQ(buttonCalls, c.calls);
    }
}

TEST_F(MainLoopTest, EveryPassTakesTheDropFlag)
{
    TMainLoop loop(fEvents, fEngine, wxPoint(640, 480), wxPoint(640, 480));
    // The flag set before the pass is consumed by it, so nothing is left for a later take.
    fEngine.DropNextMouseEvent();
    loop.RunPass();
    EXPECT_FALSE(fEngine.TakeDropMouseEvent());
}

} // namespace
