// Tests of the edge rectangle, its conversions and rectangle clipping.
#include "render/picture/TRect.h"

#include <gtest/gtest.h>

TEST(TRect, DefaultIsUnsetNotEmpty)
{
    TRect r;
    // An unset rectangle has right and bottom at -1, so its width and height read -1 rather than
    // 0.
    EXPECT_EQ(r, TRect(0, 0, -1, -1));
    EXPECT_EQ(r.GetWidth(), -1);
    EXPECT_EQ(r.GetHeight(), -1);
    EXPECT_EQ(TRect(3, 4, 5, 6).Clear(), TRect());
}

TEST(TRect, ConvertsToAndFromWxRect)
{
    TRect r;
    r.AssignWxRect(wxRect(5, 6, 7, 8));
    // Width and height become right and bottom edges, 5 + 7 = 12 and 6 + 8 = 14; ToWxRect
    // subtracts them back.
    EXPECT_EQ(r, TRect(5, 6, 12, 14));
    wxRect back;
    r.ToWxRect(back);
    EXPECT_EQ(back, wxRect(5, 6, 7, 8));

    // A zero-size wxRect gives width 0, unlike the -1 of an unset rectangle.
    r.AssignWxRect(wxRect(0, 0, 0, 0));
    EXPECT_EQ(r.GetWidth(), 0);
    EXPECT_EQ(r.GetHeight(), 0);
}

TEST(TRect, SetWidthMeasuresFromLeftEdge)
{
    TRect r(10, 20, 40, 60);
    // SetLeft moves only the left edge, so right stays 40 and the width shrinks to 25. SetWidth
    // then sets right to 15 + 5 = 20 and SetHeight sets bottom to 20 + 7 = 27, each returning the
    // rectangle for chaining.
    r.SetLeft(15);
    EXPECT_EQ(r.GetRight(), 40);
    EXPECT_EQ(r.GetWidth(), 25);
    r.SetWidth(5).SetHeight(7);
    EXPECT_EQ(r, TRect(15, 20, 20, 27));
}

TEST(TRect, ContainsComparesEdges)
{
    const TRect outer(0, 0, 256, 256);
    EXPECT_TRUE(outer.Contains(outer));
    EXPECT_TRUE(outer.Contains(TRect(100, 0, 200, 100)));
    // Right edge 257 lies past the outer 256, and left -1 lies before its 0.
    EXPECT_FALSE(outer.Contains(TRect(100, 0, 257, 100)));
    EXPECT_FALSE(outer.Contains(TRect(-1, 0, 10, 10)));
    EXPECT_TRUE(TRect().Contains(TRect(0, 0, -1, -1)));
}

TEST(ClipRect, ClipsAndReportsOverlap)
{
    wxRect result;
    // The overlap runs from x 50 to 100 and from y 10 to 50, giving width 50 and height 40.
    EXPECT_TRUE(ClipRect(result, wxRect(0, 0, 100, 50), wxRect(50, 10, 100, 100)));
    EXPECT_EQ(result, wxRect(50, 10, 50, 40));
    // a ends at column 9 inclusive, b starts at column 10: they only touch.
    EXPECT_FALSE(ClipRect(result, wxRect(0, 0, 10, 10), wxRect(10, 0, 10, 10)));
}
