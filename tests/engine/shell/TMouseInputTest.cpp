// Tests of TMouseInput: the mouse kinds of loop passes on a manual clock.
#include "engine/shell/TMouseInput.h"

#include "ScopedClock.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using TEvent = TSdlEvents::TEvent;
constexpr auto kLeft = TEvent::eLeftButton;
constexpr auto kRight = TEvent::eRightButton;

class MouseInputTest : public ::testing::Test
{
protected:
    // The kinds one pass dispatches, the move included.
    std::vector<int> Pass(int holdTime, bool drop = false)
    {
        std::vector<int> kinds;
        fInput.Dispatch(
            holdTime, [&] { return drop; }, [&](int kind, const wxPoint&) { kinds.push_back(kind); });
        return kinds;
    }

    ScopedClock fClock;
    TMouseInput fInput;
};

TEST_F(MouseInputTest, PressAndReleaseInOnePassGiveOnlyTheRelease)
{
    fInput.OnButtonDown(kLeft, wxPoint(3, 4));
    fInput.OnButtonUp(kLeft, wxPoint(5, 6), 600);
    EXPECT_EQ(Pass(600), (std::vector<int>{1, 4}));
    EXPECT_EQ(fInput.GetPoint(), wxPoint(5, 6));
    // The pending kind was taken: the next pass only moves.
    EXPECT_EQ(Pass(600), (std::vector<int>{1}));
}

TEST_F(MouseInputTest, ReleasesWithin450MsAreDoubleClicks)
{
    // The click stopwatch starts expired: a release right after start is a plain click.
    struct Step { int waitMs; int kind; };
    const Step steps[] = {{0, 4}, {300, 2}, {300, 2}, {449, 2}, {450, 4}, {10, 2}};
    for (const Step& step : steps)
    {
        fClock.Advance(step.waitMs);
        fInput.OnButtonDown(kLeft, wxPoint(0, 0));
        fInput.OnButtonUp(kLeft, wxPoint(0, 0), 600);
        EXPECT_EQ(Pass(600), (std::vector<int>{1, step.kind})) << "after " << step.waitMs << " ms";
    }
}

TEST_F(MouseInputTest, AHeldButtonGivesOneHoldAndAReleaseAfterHold)
{
    fInput.OnButtonDown(kLeft, wxPoint(1, 1));
    EXPECT_EQ(Pass(600), (std::vector<int>{1, 3}));
    fClock.Advance(599);
    EXPECT_EQ(Pass(600), (std::vector<int>{1}));
    fClock.Advance(1);
    EXPECT_EQ(Pass(600), (std::vector<int>{1, 6}));
    fClock.Advance(1000);
    EXPECT_EQ(Pass(600), (std::vector<int>{1}));
    fInput.OnButtonUp(kLeft, wxPoint(1, 1), 600);
    EXPECT_EQ(Pass(600), (std::vector<int>{1, 5}));
    // The release after the hold left the click stopwatch alone: the next quick release is a click.
    fClock.Advance(100);
    fInput.OnButtonDown(kLeft, wxPoint(1, 1));
    fInput.OnButtonUp(kLeft, wxPoint(1, 1), 600);
    EXPECT_EQ(Pass(600), (std::vector<int>{1, 4}));
}

TEST_F(MouseInputTest, AHoldTimeOfZeroOrLessNeverHolds)
{
    for (int holdTime : {0, -5})
    {
        SCOPED_TRACE(holdTime);
        fClock.Advance(1000);
        fInput.OnButtonDown(kLeft, wxPoint(0, 0));
        EXPECT_EQ(Pass(holdTime), (std::vector<int>{1, 3}));
        fClock.Advance(5000);
        EXPECT_EQ(Pass(holdTime), (std::vector<int>{1}));
        fInput.OnButtonUp(kLeft, wxPoint(0, 0), holdTime);
        EXPECT_EQ(Pass(holdTime), (std::vector<int>{1, 4}));
    }
}

TEST_F(MouseInputTest, RightButtonPressAndReleaseOtherButtonsNothing)
{
    fInput.OnButtonDown(kRight, wxPoint(7, 8));
    EXPECT_EQ(Pass(600), (std::vector<int>{1, 8}));
    fInput.OnButtonUp(kRight, wxPoint(9, 9), 600);
    EXPECT_EQ(Pass(600), (std::vector<int>{1, 9}));
    fInput.OnButtonDown(TEvent::eNoButton, wxPoint(50, 50));
    fInput.OnButtonUp(TEvent::eNoButton, wxPoint(50, 50), 600);
    EXPECT_EQ(Pass(600), (std::vector<int>{1}));
    EXPECT_EQ(fInput.GetPoint(), wxPoint(9, 9));
}

TEST_F(MouseInputTest, ADroppedPassDiscardsThePendingKindOnly)
{
    fInput.OnButtonDown(kLeft, wxPoint(0, 0));
    fClock.Advance(600);
    fInput.OnMotion(wxPoint(20, 30));
    std::vector<std::pair<int, wxPoint>> seen;
    bool asked = false;
    fInput.Dispatch(
        600, [&] { asked = true; return true; },
        [&](int kind, const wxPoint& point) { seen.emplace_back(kind, point); });
    EXPECT_TRUE(asked);
    // The press was dropped, but the move and the hold come where it happened; then the pointer
    // goes on to where it is now.
    const std::vector<std::pair<int, wxPoint>> expected = {
        {1, wxPoint(0, 0)}, {6, wxPoint(0, 0)}, {1, wxPoint(20, 30)}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(Pass(600), (std::vector<int>{1}));
}

TEST_F(MouseInputTest, AButtonEventComesWhereItHappenedThoughThePointerMovedOnInThePass)
{
    // Clicked on one object, then moved away before the pass: the click is not carried along.
    fInput.OnMotion(wxPoint(100, 100));
    fInput.OnButtonDown(kLeft, wxPoint(120, 150));
    fInput.OnButtonUp(kLeft, wxPoint(120, 150), 600);
    fInput.OnMotion(wxPoint(4, 4));
    std::vector<std::pair<int, wxPoint>> seen;
    fInput.Dispatch(
        600, [] { return false; }, [&](int kind, const wxPoint& point) { seen.emplace_back(kind, point); });
    const std::vector<std::pair<int, wxPoint>> expected = {
        {1, wxPoint(120, 150)}, {4, wxPoint(120, 150)}, {1, wxPoint(4, 4)}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(fInput.GetPoint(), wxPoint(4, 4));
    // Without a button event a pass moves once, to where the pointer is.
    seen.clear();
    fInput.Dispatch(
        600, [] { return false; }, [&](int kind, const wxPoint& point) { seen.emplace_back(kind, point); });
    EXPECT_EQ(seen, (std::vector<std::pair<int, wxPoint>>{{1, wxPoint(4, 4)}}));
}

} // namespace
