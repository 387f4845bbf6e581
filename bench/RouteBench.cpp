// How fast routes are found over a way system of about 300 way points among ten obstacles: the
// route search, the whole route planning, and a plain Dijkstra over the same graph and lengths as
// the baseline, all three timed alike over the same 1,000 queries in one run. Goals: every route
// as short as Dijkstra's, and the search at most 3 times the baseline's time.
#include "TBenchFigures.h"

#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/TBrelloquinGame.h"
#include "data/game/kinds/world/TPointObject.h"
#include "engine/character/Polygons.h"
#include "engine/character/TWalkPath.h"
#include "platform/TClock.h"
#include "platform/TRandom.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <vector>

namespace {

// The scene area in pixels, with the outer border's corners at kWidth - 1 and kHeight - 1.
// Obstacles are at most 90 wide and start no further right than kWidth - 120, so each one stays at
// least 30 pixels inside the border.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kObstacles = 10;
constexpr int kWayPoints = 300;
// Each way point keeps up to six nearest visible points. Because relations are added in both
// directions, a point can end up with more than six.
constexpr int kNeighbours = 6;
constexpr int kQueries = 1000;
// Each round runs all kQueries queries once per side, so one measurement covers 1,000 routes.
constexpr int kRounds = 20;

// The modulus high - low + 1 makes high itself reachable, so RandomIn(30, 90) draws from 61
// values.
int RandomIn(int low, int high)
{
    return low + TRandom::Next() % (high - low + 1);
}

// Euclidean distance truncated toward zero. For example, (0,0) to (3,4) gives 5, and (0,0) to
// (1,1) gives 1. These integers are the baseline's edge lengths.
int64_t Length(const wxPoint& a, const wxPoint& b)
{
    const double dx = double(a.x) - b.x, dy = double(a.y) - b.y;
    return static_cast<int64_t>(std::sqrt(dx * dx + dy * dy));
}

// from and to are indices into the scene's points, positions and adjacency for startWayPoint and
// targetWayPoint.
struct TQuery
{
    wxPoint start, destination;
    TPointObject startWayPoint, targetWayPoint;
    int from, to;
};

// Index i means the same way point in points, positions and adjacency.
struct TScene
{
    TBrelloquinGame game;
    TBrelloquinObject waySystem;
    TPolygonList border;
    std::vector<TPointObject> points;
    std::vector<wxPoint> positions;
    // The same relations as index lists with their lengths, for the baseline.
    std::vector<std::vector<std::pair<int, int64_t>>> adjacency;
    std::vector<TQuery> queries;
};

bool Walkable(const TScene& scene, const wxPoint& p)
{
    return PointInPolygons(p, scene.border);
}

// A way system made from a fixed seed: the outer border, ten rectangular obstacles, way points in
// the free space, each related both ways to its nearest visible neighbours.
void BuildScene(TScene& scene)
{
    // A fixed seed gives the same obstacles, way points and queries on every run.
    TRandom::Seed(20240611);
    TBrelloquinObject gameObject;
    scene.game.GetGameObject(gameObject);
    scene.game.CreateObject(scene.waySystem, eWaySystems, TBrelloquinObject(), -1);
    scene.waySystem.SetName("bench");

    TPointList border = {{0, 0}, {kWidth - 1, 0}, {kWidth - 1, kHeight - 1}, {0, kHeight - 1}};
    std::vector<wxRect> obstacles;
    // An obstacle is rejected when its box, grown by 15 pixels on each side, touches one already
    // placed. The loop runs until ten obstacles fit.
    while (obstacles.size() < kObstacles) {
        const wxRect box(RandomIn(20, kWidth - 120), RandomIn(20, kHeight - 120), RandomIn(30, 90), RandomIn(30, 90));
        const wxRect margin(box.x - 15, box.y - 15, box.width + 30, box.height + 30);
        if (std::any_of(obstacles.begin(), obstacles.end(), [&](const wxRect& o) { return o.Intersects(margin); }))
            continue;
        obstacles.push_back(box);
        // The outer contour and each obstacle's contour share one list, separated by
        // kDividingPoint. SplitPolygons turns that list into scene.border.
        border.push_back(kDividingPoint);
        border.insert(border.end(), {{box.x, box.y},
                                     {box.x + box.width, box.y},
                                     {box.x + box.width, box.y + box.height},
                                     {box.x, box.y + box.height}});
    }
    scene.waySystem.SetPoints(XN_WaySystemBorder, border, false);
    SplitPolygons(border, scene.border);

    while (scene.positions.size() < kWayPoints) {
        const wxPoint p(RandomIn(5, kWidth - 6), RandomIn(5, kHeight - 6));
        const bool clear = std::none_of(obstacles.begin(), obstacles.end(), [&](const wxRect& o) {
            // The grown rectangle spans from o.x - 4 to o.x + o.width + 4, so every way point
            // keeps at least a 4 pixel clearance from each obstacle.
            return wxRect(o.x - 4, o.y - 4, o.width + 9, o.height + 9).Contains(p);
        });
        // Candidates must be walkable and not already taken, so all 300 positions are distinct.
        if (clear && Walkable(scene, p) &&
            std::find(scene.positions.begin(), scene.positions.end(), p) == scene.positions.end())
            scene.positions.push_back(p);
    }
    // Point objects are created in the order of positions, which keeps the shared indices aligned.
    for (const wxPoint& p : scene.positions) {
        TBrelloquinObject point;
        scene.game.CreateObject(point, ePoints, scene.waySystem, XN_WaySystemPoints);
        point.SetPoint(XN_PointPosition, p, false);
        point.SetInt(XN_PointSize, -1, false);
        scene.points.emplace_back(point);
    }

    const size_t n = scene.points.size();
    std::vector<std::vector<int>> related(n);
    for (size_t i = 0; i < n; ++i) {
        // Every other point is tested for visibility, which makes 300 × 299 segment tests in all.
        std::vector<int> seen;
        for (size_t j = 0; j < n; ++j)
            if (j != i && !SegmentCrossesPolygons(scene.positions[i], scene.positions[j], scene.border))
                seen.push_back(static_cast<int>(j));
        // Candidates are sorted by truncated distance. std::sort is not stable, so among equal
        // lengths the chosen neighbours are not fixed.
        std::sort(seen.begin(), seen.end(), [&](int a, int b) {
            return Length(scene.positions[i], scene.positions[a]) < Length(scene.positions[i], scene.positions[b]);
        });
        seen.resize(std::min<size_t>(seen.size(), kNeighbours));
        for (int j : seen) {
            // Duplicates are skipped, so a pair found from both ends is stored once in each
            // direction.
            auto add = [&](size_t from, int to) {
                if (std::find(related[from].begin(), related[from].end(), to) == related[from].end())
                    related[from].push_back(to);
            };
            add(i, j);
            add(static_cast<size_t>(j), static_cast<int>(i));
        }
    }
    scene.adjacency.resize(n);
    for (size_t i = 0; i < n; ++i) {
        TObjectList list;
        for (int j : related[i]) {
            list.PushBack(scene.points[static_cast<size_t>(j)]);
            // The adjacency is built from the same relations and the same Length values that go
            // into the way system. This gives the baseline the same graph that the route search
            // sees.
            scene.adjacency[i].emplace_back(j, Length(scene.positions[i], scene.positions[static_cast<size_t>(j)]));
        }
        scene.points[i].SetLinks(XN_PointRelations, list, false);
    }
}

// The baseline: Dijkstra with a binary heap and no heuristic, stopping when the target is settled.
int64_t Dijkstra(const TScene& scene, int from, int to, std::vector<int64_t>& distance)
{
    constexpr int64_t kFar = std::numeric_limits<int64_t>::max();
    // kFar marks nodes not reached yet, so any real path length is smaller.
    distance.assign(scene.adjacency.size(), kFar);
    using TEntry = std::pair<int64_t, int>;
    std::priority_queue<TEntry, std::vector<TEntry>, std::greater<TEntry>> queue;
    distance[static_cast<size_t>(from)] = 0;
    queue.emplace(0, from);
    while (!queue.empty()) {
        const auto [d, node] = queue.top();
        queue.pop();
        // Entries whose distance has since improved are left in the heap. They are skipped here
        // instead of being removed.
        if (d != distance[static_cast<size_t>(node)])
            continue;
        // Lengths are never negative, so the first time the target is popped its distance is
        // final.
        if (node == to)
            return d;
        for (const auto& [next, length] : scene.adjacency[static_cast<size_t>(node)])
            if (d + length < distance[static_cast<size_t>(next)]) {
                distance[static_cast<size_t>(next)] = d + length;
                queue.emplace(d + length, next);
            }
    }
    // The queue emptied without reaching to, which means no route exists.
    return -1;
}

int IndexOf(const TScene& scene, const TPointObject& point)
{
    // A linear search that returns -1 when the point is not in the scene.
    for (size_t i = 0; i < scene.points.size(); ++i)
        if (scene.points[i] == point)
            return static_cast<int>(i);
    return -1;
}

// Start and destination points in the free space that do not see each other, whose nearest
// visible way points differ and are joined by a route.
void MakeQueries(TScene& scene, TWalkPath& path)
{
    std::vector<int64_t> distance;
    while (scene.queries.size() < kQueries) {
        TQuery q;
        q.start = wxPoint(RandomIn(1, kWidth - 2), RandomIn(1, kHeight - 2));
        q.destination = wxPoint(RandomIn(1, kWidth - 2), RandomIn(1, kHeight - 2));
        // Only pairs whose straight segment crosses the border are kept, so every query needs a
        // route through the way points.
        if (!Walkable(scene, q.start) || !Walkable(scene, q.destination) || !path.CrossesBorder(q.start, q.destination))
            continue;
        std::vector<TPointObject> visible;
        q.startWayPoint = path.FindNearestWayPoint(q.start, visible);
        q.targetWayPoint = path.FindNearestWayPoint(q.destination, visible);
        if (q.startWayPoint.IsEmpty() || q.targetWayPoint.IsEmpty() || q.startWayPoint == q.targetWayPoint)
            continue;
        q.from = IndexOf(scene, q.startWayPoint);
        q.to = IndexOf(scene, q.targetWayPoint);
        // Queries with no route are dropped, so the loop keeps drawing until kQueries routable
        // ones are collected.
        if (Dijkstra(scene, q.from, q.to, distance) < 0)
            continue;
        scene.queries.push_back(q);
    }
}

double Seconds(int64_t ticks)
{
    // Converts clock counter ticks to seconds using the counter's frequency.
    return static_cast<double>(ticks) / static_cast<double>(TClock::Get().GetFrequency());
}

void RouteBench(benchmark::State& state)
{
    TScene scene;
    BuildScene(scene);
    TWalkPath path;
    // The way system must be loaded before MakeQueries, which looks up nearest way points through
    // path.
    path.LoadWaySystem(scene.waySystem);
    MakeQueries(scene, path);

    std::vector<int64_t> distance;
    int mismatches = 0;
    int64_t checksum = 0;
    // This untimed check runs first. A query counts as a mismatch when the search finds nothing or
    // finds a length different from Dijkstra's.
    for (const TQuery& q : scene.queries) {
        // BeginSearch sets the target before FindPaths searches from the start way point.
        path.BeginSearch(q.targetWayPoint);
        const bool found = path.FindPaths(q.startWayPoint);
        if (!found || path.GetBestLength() != Dijkstra(scene, q.from, q.to, distance))
            ++mismatches;
    }

    // The three sides in turn, each round over all queries; each side's best round counts.
    int64_t bestSearch = std::numeric_limits<int64_t>::max();
    int64_t bestPlan = bestSearch, bestDijkstra = bestSearch;
    TClock& clock = TClock::Get();
    // With Iterations(1) this body runs once. The rounds inside do the repetition.
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            int64_t begin = clock.GetCounter();
            for (const TQuery& q : scene.queries) {
                path.BeginSearch(q.targetWayPoint);
                // Every result is added to checksum so none of the timed calls can be optimised
                // away.
                checksum += path.FindPaths(q.startWayPoint);
            }
            // Only the fastest round is kept, which keeps one-off slow rounds out of the figure.
            bestSearch = std::min(bestSearch, clock.GetCounter() - begin);

            begin = clock.GetCounter();
            for (const TQuery& q : scene.queries)
                checksum += path.FindRoute(q.targetWayPoint, q.start, q.destination);
            bestPlan = std::min(bestPlan, clock.GetCounter() - begin);

            begin = clock.GetCounter();
            for (const TQuery& q : scene.queries)
                checksum += Dijkstra(scene, q.from, q.to, distance);
            bestDijkstra = std::min(bestDijkstra, clock.GetCounter() - begin);
        }
    }
    benchmark::DoNotOptimize(checksum);

    const double queries = static_cast<double>(scene.queries.size());
    TBenchFigures::Get().Add("route_searches_per_second", queries / Seconds(bestSearch));
    TBenchFigures::Get().Add("route_plans_per_second", queries / Seconds(bestPlan));
    TBenchFigures::Get().Add("dijkstra_routes_per_second", queries / Seconds(bestDijkstra));
    // A ratio below 1 means the route search was faster than the baseline.
    TBenchFigures::Get().Add("route_search_to_dijkstra_ratio", Seconds(bestSearch) / Seconds(bestDijkstra));
    TBenchFigures::Get().Add("route_length_mismatches", mismatches);
}

} // namespace

// One iteration, because the rounds and best-of selection happen inside RouteBench.
BENCHMARK(RouteBench)->Iterations(1)->Unit(benchmark::kMillisecond);
