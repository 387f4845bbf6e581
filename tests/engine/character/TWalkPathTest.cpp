// Tests of way-system routes: loading, visibility over the border, route planning and its cuts,
// re-planning on a route, the step along a route, and the route search against a plain
// depth-first search on random graphs.
#include "engine/character/TWalkPath.h"

#include "WaySystemFixtures.h"
#include "ScopedLogCapture.h"
#include "platform/TRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

using waytest::TWayGame;

namespace {

// Given to FindRoute as the destination when the walk is to end on the route's last way point; the
// pillar test then ends at C's position (250, 250).
const wxPoint kNoDestination(-1, -1);

// An L-shaped walkable area: a corridor down the left and a room at the bottom right.
const TPointList kLBorder = {{0, 0}, {100, 0}, {100, 200}, {300, 200}, {300, 300}, {0, 300}};

// The L-shaped way system of most tests: A (50, 50) in the corridor, B (50, 250) below it at the
// corner, C (250, 250) in the room. A–B and B–C are related both ways with no A–C link, so every
// route between A and C passes B. Tests that change the border call LoadWaySystem again.
struct LWays
{
    LWays()
    {
        game.SetBorder(kLBorder);
        a = game.AddPoint({50, 50}, -1, "A");
        b = game.AddPoint({50, 250}, -1, "B");
        c = game.AddPoint({250, 250}, -1, "C");
        TWayGame::RelateBothWays(a, b);
        TWayGame::RelateBothWays(b, c);
        EXPECT_TRUE(path.LoadWaySystem(game.WaySystem()));
    }

    TWayGame game;
    TPointObject a, b, c;
    TWalkPath path;
};

// Way-point names of a route, so that routes compare as readable lists.
std::vector<wxString> Names(const std::vector<TPointObject>& route)
{
    std::vector<wxString> names;
    for (const TPointObject& point : route)
        names.push_back(point.GetName());
    return names;
}

TEST(TWalkPath, LoadsBorderAndWayPoints)
{
    LWays ways;
    EXPECT_EQ(ways.path.GetBorder().Size(), 1u);
    EXPECT_EQ(ways.path.GetWayPoints().Size(), 3u);
    EXPECT_FALSE(ways.path.IsOnRoute());

    // An empty border and a two-point border both make the load fail; only the border differs from
    // the good load above.
    for (const TPointList& border : {TPointList{}, TPointList{{0, 0}, {10, 0}}}) {
        ways.game.SetBorder(border);
        EXPECT_FALSE(ways.path.LoadWaySystem(ways.game.WaySystem()));
    }
    // A path loaded from an empty object has no way points, so the closest-way-point query gives
    // an empty point object.
    TWalkPath empty;
    EXPECT_FALSE(empty.LoadWaySystem(TBrelloquinObject()));
    EXPECT_TRUE(empty.FindClosestWayPoint({0, 0}).IsEmpty());
}

TEST(TWalkPath, ClosestAndNearestVisibleWayPoints)
{
    LWays ways;
    // From the room, C is nearest but A and B lie behind the corner or not.
    EXPECT_EQ(ways.path.FindClosestWayPoint({60, 60}), ways.a);
    // B and C are both 100 from (150, 250): B straight left, C straight right.
    EXPECT_EQ(ways.path.FindClosestWayPoint({150, 250}), ways.b) << "the first of two at equal distance";

    // C is put in first to show that the list is appended to, not cleared. From (90, 160) the line
    // to C meets the wall x = 100 at y ≈ 165.6, above the corner at y = 200, so C is hidden. A
    // (≈117 away) and B (≈98.5 away) are seen, and B is the nearest.
    std::vector<TPointObject> visible = {ways.c};
    EXPECT_EQ(ways.path.FindNearestWayPoint({90, 160}, visible), ways.b);
    EXPECT_EQ(Names(visible), (std::vector<wxString>{"C", "A", "B"})) << "appended in way-point order";

    visible.clear();
    // (500, 500) lies outside the border, so no way point is seen and the list stays empty.
    EXPECT_TRUE(ways.path.FindNearestWayPoint({500, 500}, visible).IsEmpty());
    EXPECT_TRUE(visible.empty());
    // A–C cuts across the corner outside the L, while A–B runs down inside the corridor.
    EXPECT_TRUE(ways.path.CrossesBorder({50, 50}, {250, 250}));
    EXPECT_FALSE(ways.path.CrossesBorder({50, 50}, {50, 250}));
}

TEST(TWalkPath, RouteIsCutToTheFurthestVisibleNodeAndTheFirstThatSeesTheDestination)
{
    LWays ways;
    // FindPaths gives the full chain of way points from the start node to the target set by
    // BeginSearch, uncut.
    ways.path.BeginSearch(ways.c);
    ASSERT_TRUE(ways.path.FindPaths(ways.a));
    EXPECT_EQ(Names(ways.path.GetRoute()), (std::vector<wxString>{"A", "B", "C"}));

    // From (50, 50) both A and B are seen, so the route starts at B. B also sees (280, 220),
    // because that line meets x = 100 at y ≈ 243.5, below the corner. C is therefore cut away and
    // the walk ends at the destination itself.
    ASSERT_TRUE(ways.path.FindRoute(ways.c, {50, 50}, {280, 220}));
    EXPECT_EQ(Names(ways.path.GetRoute()), std::vector<wxString>{"B"});
    EXPECT_FALSE(ways.path.EndsAtWayPoint());
    EXPECT_EQ(ways.path.GetEndPoint(), wxPoint(280, 220));
    // dx = 230 and dy = 170 with y growing downward give 360 − atan(170/230) ≈ 360 − 36.5 = 323.5,
    // which rounds to 324. Headings count counter-clockwise from east, so straight down is 270.
    EXPECT_EQ(ways.path.GetEndDirection({50, 50}), 324);
}

// Expected outcome of one Step call: position after it, the heading it reports, and whether the
// walk has ended.
struct StepCase
{
    double x, y;
    int direction; // -1: not reported at this step
    bool arrived;
};

TEST(TWalkPath, StepsReportTheDirectionAtTheFirstStepOfALegAndStopAtNodes)
{
    LWays ways;
    ASSERT_TRUE(ways.path.FindRoute(ways.c, {50, 50}, {280, 220}));
    // At 70 per step, the 200-long leg down to B takes 70, 70 and then only 60, because a step
    // stops on a node. The leg from B to (280, 220) is √(230² + 30²) ≈ 231.95 long with heading
    // atan(30/230) ≈ 7°. Each step moves x by ≈69.41 and y by ≈−9.05, and the last step covers the
    // remaining ≈21.95 and reports arrival.
    const StepCase kSteps[] = {
        {50, 120, 270, false},        {50, 190, -1, false},         {50, 250, -1, false},
        {119.41, 240.95, 7, false},   {188.82, 231.89, -1, false},  {258.24, 222.84, -1, false},
        {280, 220, -1, true},
    };
    double x = 50, y = 50;
    for (size_t i = 0; i < std::size(kSteps); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i + 1);
        // Reset before each step, so a step that reports no heading still shows -1.
        int direction = -1;
        EXPECT_EQ(ways.path.Step(x, y, direction, 70.0f), kSteps[i].arrived);
        EXPECT_NEAR(x, kSteps[i].x, 0.005);
        EXPECT_NEAR(y, kSteps[i].y, 0.005);
        EXPECT_EQ(direction, kSteps[i].direction);
    }
}

TEST(TWalkPath, UnseenDestinationEndsAtTheLastNode)
{
    LWays ways;
    // (350, 350) is outside the border and seen from no way point, so nothing after C is cut and
    // the walk ends on C.
    ASSERT_TRUE(ways.path.FindRoute(ways.c, {50, 50}, {350, 350}));
    EXPECT_EQ(Names(ways.path.GetRoute()), (std::vector<wxString>{"B", "C"}));
    EXPECT_TRUE(ways.path.EndsAtWayPoint());
    EXPECT_EQ(ways.path.GetEndPoint(), wxPoint(250, 250));

    double x = 50, y = 50;
    int direction = -1;
    int steps = 0;
    // Four steps of 100 reach C (200 to B, then 200 to C); the bound of ten stops an endless walk.
    while (!ways.path.Step(x, y, direction, 100.0f))
        ASSERT_LT(++steps, 10);
    EXPECT_EQ(wxPoint(int(x), int(y)), wxPoint(250, 250));
    // Arriving does not clear the route: the path still reports being on it.
    EXPECT_TRUE(ways.path.IsOnRoute());
}

TEST(TWalkPath, WalkerOnTheFirstNodeSkipsIt)
{
    LWays ways;
    // A pillar hides B from A, so A is the only way point seen.
    ways.game.SetBorder({{0, 0}, {100, 0}, {100, 200}, {300, 200}, {300, 300}, {0, 300}, kDividingPoint,
                         {40, 140}, {60, 140}, {60, 160}, {40, 160}});
    // The changed border needs a fresh load before routes see the pillar.
    ASSERT_TRUE(ways.path.LoadWaySystem(ways.game.WaySystem()));
    ASSERT_TRUE(ways.path.FindRoute(ways.c, {50, 50}, kNoDestination));
    // The walker stands exactly on A, the only node it sees. A is left out and the route begins at
    // B, even though B is hidden from the start.
    EXPECT_EQ(Names(ways.path.GetRoute()), (std::vector<wxString>{"B", "C"}));
    EXPECT_EQ(ways.path.GetEndPoint(), wxPoint(250, 250));
}

TEST(TWalkPath, RouteFailsWithoutAVisibleOrReachableWayPoint)
{
    TWayGame game;
    game.SetBorder(kLBorder);
    const TPointObject c = game.AddPoint({250, 250}, -1, "C");
    TWalkPath path;
    ASSERT_TRUE(path.LoadWaySystem(game.WaySystem()));
    // C is the only way point and lies behind the corner from (50, 50), so no start node is seen
    // and planning fails.
    EXPECT_FALSE(path.FindRoute(c, {50, 50}, {280, 220}));

    LWays ways;
    // Nothing relates to island, so no route leads to it.
    const TPointObject island = ways.game.AddPoint({60, 60}, -1, "island");
    // A route is planned first so that the failed call below has one to keep.
    ASSERT_TRUE(ways.path.FindRoute(ways.c, {50, 50}, kNoDestination));
    EXPECT_FALSE(ways.path.FindRoute(island, {50, 50}, kNoDestination));
    EXPECT_EQ(Names(ways.path.GetRoute()), (std::vector<wxString>{"B", "C"})) << "the old route stays";
}

TEST(TWalkPath, ReplanningBetweenNodesTurnsBackToThePreviousNode)
{
    LWays ways;
    ASSERT_TRUE(ways.path.FindRoute(ways.c, {50, 50}, kNoDestination));
    double x = 50, y = 50;
    int direction = -1;
    // Down to B, then one step on towards C.
    for (int i = 0; i < 4; ++i)
        ASSERT_FALSE(ways.path.Step(x, y, direction, 70.0f));
    // Four steps of 70 give y = 120, then 190, then 250 on B, then x = 120 on the leg to C.
    ASSERT_EQ(wxPoint(int(x), int(y)), wxPoint(120, 250));
    // Index 1 is the route's second node, C, the one being walked towards.
    ASSERT_EQ(ways.path.GetRouteIndex(), 1);
    ASSERT_TRUE(ways.path.IsOnRoute());

    // Re-planning from between B and C puts B, the node just left, first, so the walker turns back
    // along the same leg.
    ASSERT_TRUE(ways.path.FindRoute(ways.a, {120, 250}, kNoDestination));
    EXPECT_EQ(Names(ways.path.GetRoute()), (std::vector<wxString>{"B", "A"}));
    direction = -1;
    // From x = 120 back towards B at x = 50, a step of 30 lands on x = 90, heading west (180).
    EXPECT_FALSE(ways.path.Step(x, y, direction, 30.0f));
    EXPECT_EQ(direction, 180);
    EXPECT_NEAR(x, 90.0, 1e-9);
}

TEST(TWalkPath, ReplanningToTheNodeStoodOnFails)
{
    LWays ways;
    ASSERT_TRUE(ways.path.FindRoute(ways.b, {50, 50}, kNoDestination));
    double x = 50, y = 50;
    int direction = -1;
    while (!ways.path.Step(x, y, direction, 100.0f)) {}
    // A target equal to the node stood on gives no route, with or without a destination beyond it.
    EXPECT_FALSE(ways.path.FindRoute(ways.b, {50, 250}, kNoDestination));
    EXPECT_FALSE(ways.path.FindRoute(ways.b, {50, 250}, {60, 260}));
}

TEST(TWalkPath, DirectWalkAndAWalkWithoutRoute)
{
    TWalkPath path;
    double x = 10, y = 10;
    int direction = -1;
    // A fresh path has nothing to head for, so Step reports the end at once and leaves position
    // and heading untouched.
    EXPECT_TRUE(path.Step(x, y, direction, 5.0f)) << "nothing to head for: the walk has ended";
    EXPECT_EQ(x, 10.0);
    EXPECT_EQ(direction, -1);
    EXPECT_FALSE(path.FindRoute(TPointObject(), {0, 0}, kNoDestination));

    // BeginWalk heads straight for a point with no way points; 270 is straight down from (10, 10)
    // to (10, 30).
    path.BeginWalk({10, 30});
    EXPECT_EQ(path.GetEndPoint(), wxPoint(10, 30));
    EXPECT_EQ(path.GetEndDirection({10, 10}), 270);
    EXPECT_FALSE(path.Step(x, y, direction, 15.0f));
    EXPECT_EQ(direction, 270);
    // The second step would overshoot by 10, so it stops on y = 30 exactly and reports arrival.
    EXPECT_TRUE(path.Step(x, y, direction, 15.0f));
    EXPECT_EQ(y, 30.0);
}

// Two routes of length 130 from S to T, over X and over Y (nearer to T) or Y' (as near as Y),
// and a shorter one over Z.
struct EqualRoutesCase
{
    const char* name;
    // S's relations in stored order; each of them is related on to T.
    std::vector<const char*> relationsOfS;
    std::vector<wxString> route;
};

// Lengths are whole numbers cut down from the true distances. S–X = 50 and X–T = √6500 ≈ 80.6 →
// 80; S–Y = 80 and Y–T = 50. Both make 130, while S–Z–T makes 100. By Manhattan distance to T, X
// is 110 away and Y and Y' are 70 each.
const EqualRoutesCase kEqualRoutes[] = {
    {"nearer to the target first", {"X", "Y"}, {"S", "Y", "T"}},
    {"stored order among equally near", {"X", "Y'", "Y"}, {"S", "Y'", "T"}},
    {"stored order among equally near, swapped", {"Y", "X", "Y'"}, {"S", "Y", "T"}},
    {"a shorter route beats the order", {"X", "Y", "Z"}, {"S", "Z", "T"}},
};

TEST(TWalkPath, OfEqualRoutesTheOneExploredFirstWins)
{
    for (const auto& c : kEqualRoutes) {
        SCOPED_TRACE(c.name);
        TWayGame game;
        std::map<std::string, TPointObject> points;
        const auto add = [&](const char* name, wxPoint position) { points[name] = game.AddPoint(position, -1, name); };
        add("S", {0, 0});
        add("T", {100, 0});
        add("X", {30, 40});
        add("Y", {70, 40});
        add("Y'", {70, -40});
        add("Z", {50, 0});
        // Each middle node leads to T in one direction only.
        for (const char* name : {"X", "Y", "Y'", "Z"})
            TWayGame::Relate(points[name], {points["T"]});
        for (const char* name : c.relationsOfS)
            TWayGame::Relate(points["S"], {points[name]});

        TWalkPath path;
        // No border is set, so the load result is not checked; the search works on the way points
        // alone.
        path.LoadWaySystem(game.WaySystem());
        path.BeginSearch(points["T"]);
        ASSERT_TRUE(path.FindPaths(points["S"]));
        EXPECT_EQ(Names(path.GetRoute()), c.route);
    }
}

TEST(TWalkPath, SearchSeesChangedRelationsAndPositions)
{
    LWays ways;
    ways.path.BeginSearch(ways.c);
    ASSERT_TRUE(ways.path.FindPaths(ways.a));
    // A–B and B–C are 200 each.
    EXPECT_EQ(ways.path.GetBestLength(), 400);

    // A shortcut from A straight to C, then C moved further away.
    TWayGame::Relate(ways.a, {ways.c});
    ASSERT_TRUE(ways.path.FindPaths(ways.a));
    EXPECT_EQ(Names(ways.path.GetRoute()), (std::vector<wxString>{"A", "C"}));
    // A–C is √80000 ≈ 282.8, cut down to 282.
    EXPECT_EQ(ways.path.GetBestLength(), 282);
    // With C at (50, 450) the direct link is 400, the same as A–B–C (200 + 200).
    ways.c.SetPoint(XN_PointPosition, wxPoint(50, 450), false);
    ways.path.BeginSearch(ways.c);
    ASSERT_TRUE(ways.path.FindPaths(ways.a));
    EXPECT_EQ(ways.path.GetBestLength(), 400);

    // A way point deleted from under the walk path drops out of the search.
    ways.b.Delete();
    ways.path.BeginSearch(ways.c);
    ASSERT_TRUE(ways.path.FindPaths(ways.a));
    EXPECT_EQ(Names(ways.path.GetRoute()), (std::vector<wxString>{"A", "C"}));
}

// The route search as the plain depth-first branch-and-bound, kept as the reference.
class TPlainSearch
{
public:
    explicit TPlainSearch(const TPointObject& target)
        : fTarget(target), fTargetPoint(target.GetPoint(XN_PointPosition))
    {
    }

    // Depth-first branch-and-bound from n. fCurrent is the length walked along fPath, fBest is the
    // shortest length to reach the target so far (-1 until one is found), and route copies the
    // path that reached it. The call returns true when it or a call below it found a shorter
    // route.
    bool FindPaths(const TPointObject& n)
    {
        // A node already on the current path ends this branch, so cycles are never followed.
        for (const TPointObject& onPath : fPath)
            if (onPath == n)
                return false;
        fPath.push_back(n);
        bool found = false;
        if (n == fTarget) {
            // Strictly shorter only: a later route of equal length never replaces the first one
            // found.
            if (fBest == -1 || fCurrent < fBest) {
                fBest = fCurrent;
                route = fPath;
                found = true;
            }
        } else if (fCurrent < fBest || fBest == -1) {
            TObjectList relations;
            n.GetLinks(XN_PointRelations, false, relations);
            std::vector<TPointObject> next;
            for (const auto& relation : relations)
                if (!relation->IsEmpty())
                    next.emplace_back(*relation);
            const auto manhattan = [&](const TPointObject& p) {
                const wxPoint& q = p.GetPoint(XN_PointPosition);
                return std::abs(q.x - fTargetPoint.x) + std::abs(q.y - fTargetPoint.y);
            };
            // Relations nearer the target by Manhattan distance go first. stable_sort keeps stored
            // order among equals, which decides between routes of equal length.
            std::stable_sort(next.begin(), next.end(),
                             [&](const auto& a, const auto& b) { return manhattan(a) < manhattan(b); });
            const wxPoint& from = n.GetPoint(XN_PointPosition);
            for (const TPointObject& r : next) {
                const wxPoint& to = r.GetPoint(XN_PointPosition);
                const double dx = from.x - to.x, dy = from.y - to.y;
                // Edge lengths are truncated to whole numbers before being added.
                const int length = static_cast<int>(std::sqrt(dx * dx + dy * dy));
                if (fCurrent + length < fBest || fBest == -1) {
                    fCurrent += length;
                    if (FindPaths(r))
                        found = true;
                    fCurrent -= length;
                }
            }
        }
        // n leaves the path again so that sibling branches may pass through it.
        fPath.pop_back();
        return found;
    }

    std::vector<TPointObject> route;

private:
    TPointObject fTarget;
    wxPoint fTargetPoint;
    int fBest = -1;
    int fCurrent = -1;
    std::vector<TPointObject> fPath;
};

TEST(TWalkPath, SearchFindsThePlainSearchsRouteOnRandomGraphs)
{
    // A fixed seed makes the 200 graphs the same on every run.
    TRandom::Seed(1234);
    int routes = 0;
    TWayGame game;
    for (int graph = 0; graph < 200; ++graph) {
        SCOPED_TRACE(testing::Message() << "graph " << graph);
        game.NewWaySystem();
        // Coarse distinct positions, so that routes of equal length are common.
        const int count = 2 + TRandom::Next() % 11;
        std::vector<wxPoint> cells;
        // A 5 by 4 grid, 30 apart across and 40 down; each chosen cell is erased, so no two points
        // share a position.
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 4; ++y)
                cells.emplace_back(x * 30, y * 40);
        std::vector<TPointObject> points;
        for (int i = 0; i < count; ++i) {
            const size_t cell = static_cast<size_t>(TRandom::Next()) % cells.size();
            points.push_back(game.AddPoint(cells[cell], -1, wxString::Format("P%d", i)));
            cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(cell));
        }
        // Each ordered pair, including a point with itself, is related with a 15 to 54 percent
        // chance.
        const int density = 15 + TRandom::Next() % 40;
        for (const TPointObject& from : points)
            for (const TPointObject& to : points)
                if (TRandom::Next() % 100 < density)
                    TWayGame::Relate(from, {to});

        TWalkPath path;
        path.LoadWaySystem(game.WaySystem());
        for (int pair = 0; pair < 16; ++pair) {
            const TPointObject& start = points[static_cast<size_t>(TRandom::Next() % count)];
            const TPointObject& target = points[static_cast<size_t>(TRandom::Next() % count)];
            TPlainSearch plain(target);
            const bool plainFound = plain.FindPaths(start);
            path.BeginSearch(target);
            // The two searches must agree on whether a route exists and, when one does, on the
            // very same route, ties included.
            ASSERT_EQ(path.FindPaths(start), plainFound) << start.GetName() << " to " << target.GetName();
            if (plainFound) {
                ASSERT_EQ(Names(path.GetRoute()), Names(plain.route)) << start.GetName() << " to " << target.GetName();
                ++routes;
            }
        }
    }
    // More than 1000 of the 3200 pairs must have a route, so the test cannot pass on empty results
    // alone.
    EXPECT_GT(routes, 1000);
}

TEST(TWalkPath, CompleteGraphEndsWithinTheBudget)
{
    ScopedLogCapture log;
    TWayGame game;
    std::vector<TPointObject> points;
    for (int i = 0; i < 40; ++i)
        points.push_back(game.AddPoint({(i % 8) * 37 + i, (i / 8) * 41 + (i * 7) % 13}));
    // Every point relates to every other one.
    for (const TPointObject& from : points) {
        std::vector<TPointObject> others;
        for (const TPointObject& to : points)
            if (!(to == from))
                others.push_back(to);
        TWayGame::Relate(from, others);
    }
    TWalkPath path;
    path.LoadWaySystem(game.WaySystem());
    path.BeginSearch(points.back());
    ASSERT_TRUE(path.FindPaths(points.front()));
    EXPECT_EQ(path.GetRoute().front(), points.front());
    EXPECT_EQ(path.GetRoute().back(), points.back());
    const wxPoint a = points.front().GetPoint(XN_PointPosition), b = points.back().GetPoint(XN_PointPosition);
    // The first and last points are linked directly, so the best route is no longer than their
    // distance.
    EXPECT_LE(path.GetBestLength(), static_cast<int64_t>(std::hypot(a.x - b.x, a.y - b.y)));
    // No warning about search steps means the search finished inside its step budget.
    EXPECT_FALSE(log.Contains("search steps"));
}

TEST(TWalkPath, SearchGivesUpAfterTheBudgetWithAWarning)
{
    // Ten way points on one spot, all related, and the way out to the target over an eleventh
    // that is tried last: every order of the ten is as short as the route and none completes it.
    ScopedLogCapture log;
    TWayGame game;
    const TPointObject start = game.AddPoint({10, 10}, -1, "S");
    std::vector<TPointObject> cluster;
    for (int i = 0; i < 10; ++i)
        cluster.push_back(game.AddPoint({10, 10}));
    const TPointObject exit = game.AddPoint({10, 10}, -1, "E");
    const TPointObject target = game.AddPoint({100, 10}, -1, "T");
    TWayGame::Relate(start, cluster);
    TWayGame::Relate(start, {exit});
    for (const TPointObject& from : cluster) {
        for (const TPointObject& to : cluster)
            if (!(to == from))
                TWayGame::Relate(from, {to});
        TWayGame::Relate(from, {start});
    }
    TWayGame::Relate(exit, {target});

    TWalkPath path;
    path.LoadWaySystem(game.WaySystem());
    path.BeginSearch(target);
    // Every order through the cluster costs nothing, so no branch is cut by length. The 10! =
    // 3,628,800 full orders alone exceed the 1,000,000 steps, so the search stops before reaching
    // E, fails and leaves the route empty.
    EXPECT_FALSE(path.FindPaths(start));
    EXPECT_TRUE(path.GetRoute().empty());
    EXPECT_TRUE(log.Contains("Way system \"Ways\": no route found within 1000000 search steps", wxLOG_Warning));
}

} // namespace
