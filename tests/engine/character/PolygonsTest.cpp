// Tests of the polygon functions: splitting and joining point lists, bounds, containment,
// segment crossings, vertex and edge picking, projections and directions.
#include "engine/character/Polygons.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// The divider of flat point lists: the split cases below place it between polygons, and
// JoinPolygons is expected to put it back between them.
const wxPoint D(-10000, -10000);

// Pushes a copy of each given list in order, including empty ones, so tests can feed empty
// polygons to the functions under test.
TPolygonList MakePolygons(const std::vector<TPointList>& polygons)
{
    TPolygonList list;
    for (const TPointList& polygon : polygons)
        list.PushCopy(polygon);
    return list;
}

// Copies the list back into a vector so EXPECT_EQ can compare it with the expected polygons and
// print both on failure.
std::vector<TPointList> Polygons(const TPolygonList& list)
{
    std::vector<TPointList> polygons;
    for (size_t i = 0; i < list.Size(); ++i)
        polygons.push_back(*list.At(i));
    return polygons;
}

// One SplitPolygons case: the flat input, the polygons expected after splitting, the expected
// return value, and the list JoinPolygons should rebuild from those polygons.
struct SplitCase
{
    const char* name;
    TPointList points;
    std::vector<TPointList> polygons;
    bool valid;
    TPointList joined;
};

const TPointList kTriangle1 = {{0, 0}, {10, 0}, {10, 10}};
const TPointList kTriangle2 = {{20, 20}, {30, 20}, {30, 30}};

// Leading, trailing or doubled dividers give no empty polygons. A piece of fewer than three points
// makes the result false, yet the piece is still kept. Empty input and dividers alone count as
// valid with no polygons.
const std::vector<SplitCase> kSplitCases = {
    {"two triangles", {{0, 0}, {10, 0}, {10, 10}, D, {20, 20}, {30, 20}, {30, 30}},
     {kTriangle1, kTriangle2}, true, {{0, 0}, {10, 0}, {10, 10}, D, {20, 20}, {30, 20}, {30, 30}}},
    {"leading, trailing and doubled dividers", {D, {0, 0}, {10, 0}, {10, 10}, D, D}, {kTriangle1},
     true, kTriangle1},
    {"segment then triangle", {{0, 0}, {10, 0}, D, {5, 5}, {6, 6}, {7, 7}},
     {{{0, 0}, {10, 0}}, {{5, 5}, {6, 6}, {7, 7}}}, false, {{0, 0}, {10, 0}, D, {5, 5}, {6, 6}, {7, 7}}},
    {"triangle then segment", {{0, 0}, {10, 0}, {10, 10}, D, {1, 1}, {2, 2}},
     {kTriangle1, {{1, 1}, {2, 2}}}, false, {{0, 0}, {10, 0}, {10, 10}, D, {1, 1}, {2, 2}}},
    {"single point", {{4, 4}}, {{{4, 4}}}, false, {{4, 4}}},
    {"empty", {}, {}, true, {}},
    {"dividers only", {D, D}, {}, true, {}},
};

TEST(SplitPolygons, SplitsAtDividersAndJoinsBack)
{
    for (const auto& c : kSplitCases) {
        SCOPED_TRACE(c.name);
        TPolygonList polygons;
        EXPECT_EQ(SplitPolygons(c.points, polygons), c.valid);
        EXPECT_EQ(Polygons(polygons), c.polygons);

        // Seeded with a stray point, so a JoinPolygons that appended instead of replacing would
        // fail every case, the empty ones included.
        TPointList joined = {{99, 99}};
        JoinPolygons(polygons, joined);
        EXPECT_EQ(joined, c.joined);
    }
}

// The output list already holds two polygons; a split must leave only the new result.
TEST(SplitPolygons, ReplacesWhatTheOutputHeld)
{
    TPolygonList polygons = MakePolygons({kTriangle2, kTriangle2});
    EXPECT_TRUE(SplitPolygons(kTriangle1, polygons));
    EXPECT_EQ(Polygons(polygons), std::vector<TPointList>{kTriangle1});
}

// Empty polygons add neither points nor dividers, so five entries join into the two triangles with
// a single divider between them.
TEST(JoinPolygons, EmptyPolygonsGetNoDivider)
{
    const TPolygonList polygons = MakePolygons({{}, kTriangle1, {}, kTriangle2, {}});
    TPointList joined;
    JoinPolygons(polygons, joined);
    EXPECT_EQ(joined, (TPointList{{0, 0}, {10, 0}, {10, 10}, D, {20, 20}, {30, 20}, {30, 30}}));
}

// Size counts both ends: x runs from -1 to 8, giving width 10, and y from -3 to 4, giving height
// 8. The empty polygon in the list adds nothing. An empty list gives a zero rectangle, and a
// single point gives size 1 x 1.
TEST(BoundingBox, SpansAllPointsWithInclusiveSize)
{
    const TPolygonList polygons = MakePolygons({{}, {{5, -3}, {8, 2}, {6, 1}}, {{-1, 4}, {2, 2}, {0, 0}}});
    EXPECT_EQ(GetPolygonsBoundingBox(polygons), wxRect(-1, -3, 10, 8));
    EXPECT_EQ(GetPolygonsBoundingBox(TPolygonList()), wxRect(0, 0, 0, 0));
    EXPECT_EQ(GetPolygonBoundingBox(kTriangle2), wxRect(20, 20, 11, 11));
    EXPECT_EQ(GetPolygonBoundingBox(TPointList()), wxRect(0, 0, 0, 0));
    EXPECT_EQ(GetPolygonBoundingBox(TPointList{{7, 8}}), wxRect(7, 8, 1, 1));
}

// The true inclusive width from INT_MIN to INT_MAX is 2^32, which no int holds; the expected width
// and height stop at INT_MAX.
TEST(BoundingBox, ExtremeCoordinatesDoNotOverflow)
{
    const TPointList far = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {0, 0}};
    EXPECT_EQ(GetPolygonBoundingBox(far), wxRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX));
}

const TPointList kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
// An outline whose lower edge rises to a tip at (10, 4) and falls back.
const TPointList kNotched = {{0, 0}, {20, 0}, {20, 10}, {10, 4}, {0, 10}};

// Points on an edge or corner are expected outside. For kNotched, a scan line level with the tip
// at (10, 4) must not change the inside test there, so points on either side of the tip stay
// inside.
struct InsideCase { const char* name; const TPointList* polygon; wxPoint p; bool inside; };
const InsideCase kInsideCases[] = {
    {"square centre", &kSquare, {5, 5}, true},
    {"square left edge", &kSquare, {0, 5}, false},
    {"square right edge", &kSquare, {10, 5}, false},
    {"square outside left", &kSquare, {-1, 5}, false},
    {"square outside right", &kSquare, {11, 5}, false},
    {"square above", &kSquare, {5, -1}, false},
    {"square top edge", &kSquare, {5, 0}, false},
    {"square bottom edge", &kSquare, {5, 10}, false},
    {"level with the top edge, right of it", &kSquare, {15, 0}, false},
    {"square corner", &kSquare, {10, 10}, false},
    {"level with the tip, right of it", &kNotched, {15, 4}, true},
    {"level with the tip, left of it", &kNotched, {5, 4}, true},
    {"below the notch edge", &kNotched, {15, 8}, false},
    {"inside beside the notch", &kNotched, {2, 8}, true},
};

TEST(PointInPolygon, ScanLineWithTips)
{
    for (const auto& c : kInsideCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PointInPolygon(c.p, *c.polygon), c.inside);
    }
    // Two points enclose no area, so even a point on the line between them is outside.
    EXPECT_FALSE(PointInPolygon({1, 0}, TPointList{{0, 0}, {10, 0}}));
}

// Nesting alternates: the middle square is a hole in the outer one, and the innermost square is an
// island inside that hole.
TEST(PointInPolygons, InnerPolygonsAreHolesAndIslands)
{
    const TPolygonList polygons = MakePolygons({
        {{0, 0}, {100, 0}, {100, 100}, {0, 100}},
        {{20, 20}, {80, 20}, {80, 80}, {20, 80}},
        {{40, 40}, {60, 40}, {60, 60}, {40, 60}},
    });
    EXPECT_TRUE(PointInPolygons({10, 10}, polygons));
    EXPECT_FALSE(PointInPolygons({30, 30}, polygons));
    EXPECT_TRUE(PointInPolygons({50, 50}, polygons));
    EXPECT_FALSE(PointInPolygons({150, 50}, polygons));
    EXPECT_FALSE(PointInPolygons({50, 50}, TPolygonList()));
}

// One segment tested against kSquare: whether it crosses at all, and how many edges it crosses or
// touches.
struct SegmentCase { const char* name; wxPoint a, b; bool crosses; int count; };
const SegmentCase kSegmentCases[] = {
    {"inside", {2, 2}, {8, 8}, false, 0},
    {"leaves through the right", {5, 5}, {15, 5}, true, 1},
    {"ends exactly on the bottom edge", {5, 5}, {5, 10}, true, 1},
    {"passes right through", {-5, 5}, {15, 5}, true, 2},
    {"outside", {20, 0}, {30, 10}, false, 0},
};

// kTriangle2 comes first, so SegmentCrossesPolygons must look past the first polygon to find the
// square.
TEST(SegmentCrossesPolygon, CountsEdgesCrossedAndTouched)
{
    const TPolygonList polygons = MakePolygons({kTriangle2, kSquare});
    for (const auto& c : kSegmentCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SegmentCrossesPolygon(c.a, c.b, kSquare), c.crosses);
        EXPECT_EQ(CountSegmentCrossings(c.a, c.b, kSquare), c.count);
        EXPECT_EQ(SegmentCrossesPolygons(c.a, c.b, polygons), c.crosses);
    }
    EXPECT_FALSE(SegmentCrossesPolygon({0, 0}, {10, 10}, TPointList()));
    // The segment does cross the line between the two points, yet a two-point list is expected to
    // yield no crossings.
    EXPECT_EQ(CountSegmentCrossings({0, 5}, {10, 5}, TPointList{{5, 0}, {5, 10}}), 0);
}

// A positive cross product of (b - a) and (c - a) gives 1 and a negative one gives -1. A T where
// one segment ends on the other counts as crossing; parallel segments do not.
TEST(SegmentsCross, OrientationAndTouching)
{
    EXPECT_EQ(Orientation({0, 0}, {10, 0}, {0, 10}), 1);
    EXPECT_EQ(Orientation({0, 0}, {10, 0}, {0, -10}), -1);
    EXPECT_EQ(Orientation({0, 0}, {10, 0}, {20, 0}), 0);
    EXPECT_TRUE(SegmentsCross({0, 0}, {10, 10}, {0, 10}, {10, 0}));
    EXPECT_FALSE(SegmentsCross({0, 0}, {4, 4}, {0, 10}, {10, 0}));
    EXPECT_TRUE(SegmentsCross({5, 0}, {5, 5}, {0, 5}, {10, 5}));
    EXPECT_FALSE(SegmentsCross({0, 0}, {10, 0}, {0, 5}, {10, 5}));
}

// Coordinate differences reach 2^32 - 1 and their products come near 2^64, beyond a signed 64-bit
// integer, yet the exact signs are expected.
TEST(SegmentsCross, ExtremeCoordinatesKeepTheExactSign)
{
    EXPECT_EQ(Orientation({INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}), 1);
    EXPECT_EQ(Orientation({INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MAX, INT_MIN}), -1);
    EXPECT_TRUE(SegmentsCross({INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}));
}

// The third argument is the point and the first two are opposite corners in either order; corners
// and edges count as inside.
TEST(PointInBox, EdgesIncludedWhicheverCornerComesFirst)
{
    EXPECT_TRUE(PointInBox({10, 10}, {0, 0}, {0, 10}));
    EXPECT_TRUE(PointInBox({0, 10}, {10, 0}, {5, 5}));
    EXPECT_FALSE(PointInBox({0, 0}, {10, 10}, {11, 5}));
    EXPECT_FALSE(PointInBox({0, 0}, {10, 10}, {5, -1}));
}

struct AngleCase { float dx, dy; int degrees; };
const AngleCase kAngles[] = {
    {1, 0, 360}, {0, -1, 90}, {-1, 0, 180}, {0, 1, 270}, {0, 0, 270}, {1, -1, 45}, {-1, -1, 135},
    {-1, 1, 225}, {1, 1, 315}, {100, -1, 0}, {100, 1, 360},
};

// Up is 90 because y grows downward. A vector straight right gives 360, and a zero vector gives
// 270. A slight rise gives 0 while a slight drop gives 360.
TEST(VectorAngle, DegreesCounterClockwiseWithYDown)
{
    for (const auto& c : kAngles) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        EXPECT_EQ(VectorAngle(c.dx, c.dy), c.degrees);
    }
}

// (2, -2) still hits (0, 0) while (3, 0) hits nothing. (11, 2) is near both (10, 0) and (11, 1),
// and the earlier vertex, 1, wins. Distances between INT_MIN and INT_MAX must not wrap into a hit.
// kTriangle2 appears twice, and the first copy, polygon 1, is reported.
TEST(FindVertexAt, WithinTwoPixels)
{
    const TPointList polygon = {{0, 0}, {10, 0}, {11, 1}};
    EXPECT_EQ(FindVertexAt({2, -2}, polygon), 0);
    EXPECT_EQ(FindVertexAt({3, 0}, polygon), -1);
    EXPECT_EQ(FindVertexAt({11, 2}, polygon), 1);
    EXPECT_EQ(FindVertexAt({13, 3}, polygon), 2);
    EXPECT_EQ(FindVertexAt({INT_MAX, INT_MAX}, TPointList{{INT_MIN, INT_MIN}}), -1);

    const TPolygonList polygons = MakePolygons({kTriangle1, kTriangle2, kTriangle2});
    int polygonIndex = -1, vertexIndex = -1;
    EXPECT_TRUE(FindVertexInPolygons({31, 21}, polygons, polygonIndex, vertexIndex));
    EXPECT_EQ(polygonIndex, 1);
    EXPECT_EQ(vertexIndex, 1);
    EXPECT_FALSE(FindVertexInPolygons({50, 50}, polygons, polygonIndex, vertexIndex));
}

// insertIndex is the index of the edge's end vertex, so the closing edge gives 4, the list size.
// onEdge is the foot of the perpendicular on that edge.
struct EdgeCase { const char* name; wxPoint p; bool hit; int insertIndex; wxPoint onEdge; };
const EdgeCase kEdgeCases[] = {
    {"one pixel below the top edge", {5, 1}, true, 1, {5, 0}},
    {"one pixel above the top edge", {5, -1}, true, 1, {5, 0}},
    {"two pixels below the top edge", {5, 2}, false, 0, {0, 0}},
    {"one pixel off the right edge", {11, 4}, true, 2, {10, 4}},
    {"on the closing left edge", {0, 7}, true, 4, {0, 7}},
    {"centre", {5, 5}, false, 0, {0, 0}},
};

TEST(PointOnPolygonEdge, HitsWithinLessThanTwoPixels)
{
    for (const auto& c : kEdgeCases) {
        SCOPED_TRACE(c.name);
        int insertIndex = 0;
        wxPoint onEdge;
        EXPECT_EQ(PointOnPolygonEdge(c.p, kSquare, insertIndex, onEdge), c.hit);
        if (c.hit) {
            EXPECT_EQ(insertIndex, c.insertIndex);
            EXPECT_EQ(onEdge, c.onEdge);
        }
    }
}

// The zero-length edge from (0, 0) to (0, 0) must be passed over. (5, 1) lands on the edge from
// index 1 to index 2, so insertion goes before 2.
TEST(PointOnPolygonEdge, RepeatedVertexIsSkipped)
{
    const TPointList polygon = {{0, 0}, {0, 0}, {10, 0}, {10, 10}};
    int insertIndex = 0;
    wxPoint onEdge;
    EXPECT_FALSE(PointOnPolygonEdge({0, 20}, polygon, insertIndex, onEdge));
    EXPECT_TRUE(PointOnPolygonEdge({5, 1}, polygon, insertIndex, onEdge));
    EXPECT_EQ(insertIndex, 2);
    EXPECT_EQ(onEdge, wxPoint(5, 0));
}

// (10, 5) lies on the right edge of both squares; the first square after kTriangle2 wins, and the
// foot is the point itself.
TEST(FindEdgeInPolygons, FirstPolygonWithAHitEdge)
{
    const TPolygonList polygons = MakePolygons({kTriangle2, kSquare, kSquare});
    int polygonIndex = -1, insertIndex = -1;
    wxPoint onEdge;
    EXPECT_TRUE(FindEdgeInPolygons({10, 5}, polygons, polygonIndex, insertIndex, onEdge));
    EXPECT_EQ(polygonIndex, 1);
    EXPECT_EQ(insertIndex, 2);
    EXPECT_EQ(onEdge, wxPoint(10, 5));
    EXPECT_FALSE(FindEdgeInPolygons({5, 5}, polygons, polygonIndex, insertIndex, onEdge));
}

// Each earlier polygon adds its points plus one divider. Polygon 2, vertex 1 gives 3+1 + 4+1 + 1 =
// 10. An index past the end counts all three polygons, giving 13. Index -1 counts none, leaving
// just the vertex index.
TEST(FlatPointIndex, CountsPointsAndDividersOfEarlierPolygons)
{
    const TPolygonList polygons = MakePolygons({kTriangle1, kSquare, kTriangle2});
    EXPECT_EQ(FlatPointIndex(polygons, 0, 2), 2);
    EXPECT_EQ(FlatPointIndex(polygons, 2, 1), 10);
    EXPECT_EQ(FlatPointIndex(polygons, 9, 0), 13);
    EXPECT_EQ(FlatPointIndex(polygons, -1, 3), 3);
}

// A polygon or vertex index past the end, or below zero, gives (-1, -1).
TEST(GetPolygonVertex, OutOfRangeGivesMinusOne)
{
    const TPolygonList polygons = MakePolygons({kTriangle1, kSquare});
    EXPECT_EQ(GetPolygonVertex(polygons, 1, 2), wxPoint(10, 10));
    EXPECT_EQ(GetPolygonVertex(polygons, 0, 3), wxPoint(-1, -1));
    EXPECT_EQ(GetPolygonVertex(polygons, 2, 0), wxPoint(-1, -1));
    EXPECT_EQ(GetPolygonVertex(polygons, -1, 0), wxPoint(-1, -1));
    EXPECT_EQ(GetPolygonVertex(polygons, 0, -1), wxPoint(-1, -1));
}

// The line is not clamped to its ends: (-5, 20) projects to (2, 20), beyond (2, 12). A line of one
// repeated point gives that point. The last two checks must not overflow with extreme coordinates.
TEST(ProjectPointOnLine, FootOfThePerpendicular)
{
    EXPECT_EQ(ProjectPointOnLine({0, 0}, {10, 0}, {3, 7}), wxPoint(3, 0));
    EXPECT_EQ(ProjectPointOnLine({0, 0}, {10, 10}, {10, 0}), wxPoint(5, 5));
    EXPECT_EQ(ProjectPointOnLine({2, 2}, {2, 12}, {-5, 20}), wxPoint(2, 20));
    EXPECT_EQ(ProjectPointOnLine({4, 4}, {4, 4}, {9, 9}), wxPoint(4, 4));
    EXPECT_EQ(ProjectPointOnLine({0, 0}, {1, 0}, {INT_MAX, 0}), wxPoint(INT_MAX, 0));
    EXPECT_EQ(ProjectPointOnLine({INT_MAX, 0}, {INT_MAX - 1, 0}, {INT_MIN, 5}), wxPoint(INT_MIN, 0));
}

// The duplicate (1, 2) returns its first index. The dot products are 1.5*4 - 2*3 = 0 and 2*4 + 3*5
// = 23.
TEST(IndexOfPoint, FirstEqualPoint)
{
    const TPointList points = {{1, 2}, {3, 4}, {1, 2}};
    EXPECT_EQ(IndexOfPoint({1, 2}, points), 0);
    EXPECT_EQ(IndexOfPoint({3, 4}, points), 1);
    EXPECT_EQ(IndexOfPoint({4, 3}, points), -1);
    EXPECT_DOUBLE_EQ(DotProduct(wxRealPoint(1.5, -2), wxRealPoint(4, 3)), 0.0);
    EXPECT_DOUBLE_EQ(DotProduct(wxRealPoint(2, 3), wxRealPoint(4, 5)), 23.0);
}

} // namespace
