// Tests of scroll clamping, scroll areas, screen-to-scene mapping and the current view.
#include "render/picture/TScrollView.h"

#include <gtest/gtest.h>

namespace
{
// One clamp case: scroll area, view width, requested x, and the expected whole and fractional
// positions.
struct ClampCase
{
    wxRect area;
    int viewWidth;
    float x;
    int whole;
    double fractional;
};

// The limit is area right minus view width, raised to area left: 1600 - 800 = 800. An area
// narrower than the view pins x to 0, and area 100..700 with a 200-wide view lifts 50 to 100. A
// value like 12.7 truncates to 12, while the fractional position keeps the float value.
const ClampCase kClampCases[] = {
    {{0, 0, 1600, 600}, 800, 1000.0f, 800, 800.0},
    {{0, 0, 1600, 600}, 800, -5.0f, 0, 0.0},
    {{0, 0, 1600, 600}, 800, 12.7f, 12, static_cast<double>(12.7f)},
    {{0, 0, 600, 600}, 800, 300.0f, 0, 0.0},
    {{0, 0, 600, 600}, 800, -300.0f, 0, 0.0},
    {{100, 0, 600, 600}, 200, 50.0f, 100, 100.0},
};
} // namespace

TEST(TScrollView, ClampsHorizontalScroll)
{
    for (const auto& c : kClampCases)
    {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " view " << c.viewWidth << " area width " << c.area.width);
        TScrollView view;
        // The 2000 x 2000 scene is larger than every area, so the area is used as given.
        view.SetScrollArea(c.area, 2000, 2000);
        view.SetViewSize(c.viewWidth, 100);
        view.SetScrollX(c.x);
        EXPECT_EQ(view.GetScrollPosition().x, c.whole);
        EXPECT_EQ(view.GetScrollPositionF().x, c.fractional);
    }
}

TEST(TScrollView, ClampsVerticalScrollWithAreaBottom)
{
    TScrollView view;
    view.Reset(800, 600);
    view.SetSceneSize(800, 1000);
    view.SetScrollY(900.0f);
    // The bottom limit is scene height minus the 600 given to Reset: 1000 - 600 = 400.
    EXPECT_EQ(view.GetScrollPosition().y, 400);
    view.SetScrollY(-1.0f);
    EXPECT_EQ(view.GetScrollPosition().y, 0);
}

TEST(TScrollView, ScrollAreaIsFittedToScene)
{
    TScrollView view;
    // A negative left edge is raised to 0 with the width 500 kept. A width of 2000 is cut to the
    // scene width 1000 while the left edge 100 stays.
    view.SetScrollArea(wxRect(-10, 0, 500, 400), 1000, 800);
    wxRect area;
    view.GetScrollArea(area);
    EXPECT_EQ(area, wxRect(0, 0, 500, 400));
    view.SetScrollArea(wxRect(100, 0, 2000, 400), 1000, 800);
    view.GetScrollArea(area);
    EXPECT_EQ(area, wxRect(100, 0, 1000, 400));
    EXPECT_EQ(view.GetSceneWidth(), 1000);
    EXPECT_EQ(view.GetSceneHeight(), 800);
}

TEST(TScrollView, NewScrollAreaReclampsPosition)
{
    TScrollView view;
    view.Reset(400, 300);
    view.SetSceneSize(2000, 300);
    view.SetScrollX(1500.0f);
    ASSERT_EQ(view.GetScrollPosition().x, 1500);
    // The new area's limit is 1000 - 400 = 600, so the earlier 1500 is pulled down at once.
    view.SetScrollArea(wxRect(0, 0, 1000, 300), 1000, 300);
    EXPECT_EQ(view.GetScrollPosition().x, 600);
}

TEST(TScrollView, SetScrollPositionIsUnclamped)
{
    TScrollView view;
    view.Reset(100, 100);
    view.SetScrollPosition(wxPoint(-7, 3));
    EXPECT_EQ(view.GetScrollPosition(), wxPoint(-7, 3));
    EXPECT_EQ(view.GetScrollPositionF().x, -7.0);
}

TEST(TScrollView, ViewToSceneUsesScrollAndOrigin)
{
    TScrollView view;
    view.Reset(800, 600);
    view.SetSceneSize(1600, 600);
    view.SetOrigin(0, 40);
    view.SetScrollX(200.0f);
    wxPoint scene;
    // Scene x adds the scroll, 10 + 200 = 210; scene y subtracts the origin, 50 - 40 = 10.
    view.ViewToScene(scene, wxPoint(10, 50));
    EXPECT_EQ(scene, wxPoint(210, 10));
}

TEST(TScrollView, DestroyingCurrentViewClearsIt)
{
    // Destroying a view that is not current leaves the current one alone; destroying the current
    // one sets the current view back to null.
    TScrollView kept;
    {
        TScrollView other;
        kept.MakeCurrent();
    }
    EXPECT_EQ(TScrollView::GetCurrent(), &kept);
    {
        TScrollView current;
        current.MakeCurrent();
        EXPECT_EQ(TScrollView::GetCurrent(), &current);
    }
    EXPECT_EQ(TScrollView::GetCurrent(), nullptr);
}
