// TWalkPath: way-system routes and the walk along them.
#include "engine/character/TWalkPath.h"

#include "data/model/FieldValue.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/model/TLink.h"
#include "engine/character/Polygons.h"

#include <wx/log.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// The value for no distance yet and for never reached: any real distance compares below it, so the
// first candidate in a search always replaces it.
constexpr int64_t kUnreachable = std::numeric_limits<int64_t>::max();

// The coordinates are widened to 64 bits before subtracting, so the differences and their squares
// cannot overflow even for extreme int coordinates. No square root is taken because comparing
// squares orders distances the same way.
int64_t SquaredDistance(const wxPoint& a, const wxPoint& b)
{
    const int64_t dx = int64_t{a.x} - b.x;
    const int64_t dy = int64_t{a.y} - b.y;
    return dx * dx + dy * dy;
}

// This is used only to order neighbours by how near they lie to the target point; for example, (0,
// 0) to (3, -4) gives 7.
int64_t ManhattanDistance(const wxPoint& a, const wxPoint& b)
{
    return std::abs(int64_t{a.x} - b.x) + std::abs(int64_t{a.y} - b.y);
}

// The Euclidean length truncated to whole pixels, the unit every route is measured in.
int64_t SegmentLength(const wxPoint& a, const wxPoint& b)
{
    // For example, (0, 0) to (3, 4) gives 5, and (0, 0) to (1, 1) gives 1, since 1.41 is cut down.
    const double dx = double(a.x) - double(b.x);
    const double dy = double(a.y) - double(b.y);
    return static_cast<int64_t>(std::sqrt(dx * dx + dy * dy));
}

// The relation list of a way point as stored, read in place so that no handle is copied.
const TLinkList* RelationsOf(const TBrelloquinObject& point)
{
    // GetValue yields null when the point has no relation field; BuildGraph then treats the point
    // as having no links.
    void* slot = point.GetValue(XN_PointRelations, ftLinkList);
    return slot ? &AsLinkList(slot) : nullptr;
}

// The way point a relation leads to; null for an empty link or one that means any object.
const TBrelloquinObject* RelationTarget(const TLink& link)
{
    const TBrelloquinObject& object = link.GetObject();
    if (object.IsEmpty() || object.IsAny())
        return nullptr;
    return object.GetTarget();
}

// What a link refers to now, without asking what that is: a link whose object went, or that was
// set anew, answers differently.
const TBrelloquinObject* LinkIdentity(const TLink& link)
{
    // Unlike RelationTarget, this does not filter out empty or any-object links, so
    // GraphMatchesObjects compares every stored link.
    return link.GetObject().GetTarget();
}

bool IsWayPoint(const TBrelloquinObject& object)
{
    // Only non-empty objects of the points table become graph nodes; relations to anything else
    // give no edge.
    return !object.IsEmpty() && object.GetId().fTableId == ePoints;
}

bool HasDestination(const wxPoint& destination)
{
    // Either coordinate at -1 means no destination, so (-1, 5) counts as none as well.
    return destination.x != -1 && destination.y != -1;
}

} // namespace

bool TWalkPath::LoadWaySystem(const TBrelloquinObject& waySystem)
{
    fWayPoints.Clear();
    waySystem.GetLinks(XN_WaySystemPoints, false, fWayPoints);
    // Dropping the route and marking the graph unbuilt makes the next FindPaths build its graph
    // from the new way points.
    fRoute.clear();
    fRouteIndex = 0;
    fOnRoute = false;
    fGraphBuilt = false;
    // This name is kept only for the warning FindPaths logs when a search gives up.
    fWaySystemName = waySystem.GetName();

    TPointList border;
    waySystem.GetPoints(XN_WaySystemBorder, border);
    // The border is split into the polygons CrossesBorder tests segments against. The result
    // reports only the raw point count: a border of two points is still split, but the call
    // returns false.
    SplitPolygons(border, fBorder);
    return border.size() > 2;
}

void TWalkPath::SetupScaling(int rows)
{
    // Allocate comes first so that Build fills rows of the new size. Build reads fWayPoints, so
    // this must follow LoadWaySystem.
    fScaleTable.Allocate(rows);
    fScaleTable.Build(fWayPoints);
}

bool TWalkPath::CrossesBorder(const wxPoint& a, const wxPoint& b) const
{
    return SegmentCrossesPolygons(a, b, fBorder);
}

TPointObject TWalkPath::FindClosestWayPoint(const wxPoint& point) const
{
    // With no way points, this empty object is what the method returns.
    TPointObject closest;
    int64_t best = kUnreachable;
    for (const auto& wayPoint : fWayPoints) {
        const int64_t distance = SquaredDistance(point, wayPoint->GetPoint(XN_PointPosition));
        // The strict less-than keeps the first of equally near way points.
        if (distance < best) {
            best = distance;
            closest = *wayPoint;
        }
    }
    return closest;
}

TPointObject TWalkPath::FindNearestWayPoint(const wxPoint& point, std::vector<TPointObject>& visible) const
{
    TPointObject nearest;
    int64_t best = kUnreachable;
    for (const auto& wayPoint : fWayPoints) {
        const wxPoint& position = wayPoint->GetPoint(XN_PointPosition);
        // A way point that cannot be reached in a straight line from point without crossing the
        // border is neither visible nor a candidate.
        if (CrossesBorder(point, position))
            continue;
        // The vector is appended to and never cleared, so entries the caller already put there
        // stay in it.
        visible.emplace_back(*wayPoint);
        const int64_t distance = SquaredDistance(point, position);
        if (distance < best) {
            best = distance;
            nearest = *wayPoint;
        }
    }
    return nearest;
}

void TWalkPath::BeginWalk(const wxPoint& point)
{
    fOnRoute = false;
    fEndsAtWayPoint = false;
    // With this flag set, Step heads straight for fDestination and never reads the emptied route.
    fToDestination = true;
    fDestination = point;
    fRoute.clear();
    fRouteIndex = 0;
    fLegDirectionSet = false;
}

void TWalkPath::BeginSearch(const TPointObject& target)
{
    // The value -1 marks both lengths as unknown until FindPaths succeeds.
    fBestLength = -1;
    fCurrentLength = -1;
    fTargetWayPoint = target;
    fTargetPoint = target.GetPoint(XN_PointPosition);
    fLegDirectionSet = false;
}

bool TWalkPath::FindRoute(const TPointObject& target, const wxPoint& start, const wxPoint& destination)
{
    BeginSearch(target);
    // These values are taken before the route is replaced. previous is the node passed just before
    // the one headed for, and the on-route branch uses it to avoid turning back over it.
    const bool routeIndexValid = fRouteIndex >= 0 && static_cast<size_t>(fRouteIndex) < fRoute.size();
    const bool hasPrevious = fRoute.size() > 1 && fRouteIndex > 0 && routeIndexValid;
    const TPointObject previous = hasPrevious ? fRoute[fRouteIndex - 1] : TPointObject();
    // A walker is on a route only while the route holds the node it heads for.
    const bool wasOnRoute = fOnRoute && routeIndexValid;
    // From here the walk follows the route. Step goes straight to a destination only once the
    // route's last node is passed.
    fToDestination = false;

    if (!wasOnRoute) {
        std::vector<TPointObject> visible;
        // Off the route, the search starts from the nearest way point seen from start. If no way
        // point is visible, there is no walk.
        const TPointObject first = FindNearestWayPoint(start, visible);
        if (visible.empty() || !FindPaths(first))
            return false;
        if (visible.size() > 1 && fRoute.size() > 1) {
            // The walk starts at the furthest route node the walker can already see.
            size_t furthest = 0;
            for (const TPointObject& seen : visible)
                for (size_t j = 1; j < fRoute.size(); ++j)
                    if (fRoute[j] == seen) {
                        furthest = std::max(furthest, j);
                        break;
                    }
            fRoute.erase(fRoute.begin(), fRoute.begin() + static_cast<std::ptrdiff_t>(furthest));
        }
        // A first node lying exactly at start is dropped, so Step does not spend a leg on a move
        // of zero length.
        if (!fRoute.empty() && fRoute.front().GetPoint(XN_PointPosition) == start)
            fRoute.erase(fRoute.begin());
    } else {
        // On the route, the search goes on from the node already headed for, so the current leg is
        // finished first.
        const TPointObject from = fRoute[fRouteIndex];
        if (!FindPaths(from))
            return false;
        // Between previous and the node headed for, a route back over previous turns at once.
        if (fRoute.size() > 1 && hasPrevious && fRoute[1] == previous)
            fRoute.erase(fRoute.begin());
    }
    fRouteIndex = 0;

    // True when nothing is left to walk: either no nodes, or only one that lies at start.
    const auto standsAtEnd = [&] {
        return fRoute.empty() || (fRoute.size() == 1 && fRoute.front().GetPoint(XN_PointPosition) == start);
    };
    // The route is cut just after the first node that sees the destination. For example, if in [A,
    // B, C] the node B is first, the route becomes [A, B] and Step then goes straight from B. If
    // no node sees the destination, the whole route is kept and fEndsAtWayPoint stays true.
    if (HasDestination(destination)) {
        if (fRoute.empty()) {
            fEndsAtWayPoint = false;
            return false;
        }
        fEndsAtWayPoint = true;
        for (size_t i = 0; i < fRoute.size(); ++i)
            if (!CrossesBorder(fRoute[i].GetPoint(XN_PointPosition), destination)) {
                fEndsAtWayPoint = false;
                fDestination = destination;
                fRoute.resize(i + 1);
                break;
            }
        // A walker already on the route that would not move is told there is no walk.
        return !(wasOnRoute && standsAtEnd());
    }
    if (wasOnRoute && standsAtEnd())
        return false;
    // Without a destination, the walk ends at the last route node, the target way point.
    fEndsAtWayPoint = true;
    return !fRoute.empty();
}

int TWalkPath::IndexOf(const TBrelloquinObject& object) const
{
    if (object.IsEmpty())
        return -1;
    // Nodes are keyed by the object a handle targets, so two handles to one way point share a
    // single node.
    const auto found = fGraph.index.find(object.GetTarget());
    return found == fGraph.index.end() ? -1 : found->second;
}

bool TWalkPath::GraphMatchesObjects() const
{
    const TGraph& g = fGraph;
    for (size_t i = 0; i < g.nodes.size(); ++i) {
        // A node fails here if it went empty, lost its position field, or if its position slot now
        // holds another point than the one stored.
        if (g.nodes[i].IsEmpty() || !g.positionSlots[i] || *g.positionSlots[i] != g.positions[i])
            return false;
        const TLinkList* relations = g.relationSlots[i];
        const size_t count = relations ? relations->size() : 0;
        // Adding or removing a relation changes this count. The loop below then catches a relation
        // that was re-pointed while the count stayed the same.
        if (count != g.linkStart[i + 1] - g.linkStart[i])
            return false;
        for (size_t k = 0; k < count; ++k)
            if (LinkIdentity((*relations)[k]) != g.links[g.linkStart[i] + k])
                return false;
    }
    return true;
}

void TWalkPath::BuildGraph(const TPointObject& start)
{
    TGraph& g = fGraph;
    // The graph is always rebuilt from empty, never patched.
    g = TGraph();
    // add skips objects that are not way points, and skips duplicates. The index maps each object
    // to its position in nodes.
    const auto add = [&](const TBrelloquinObject& object) {
        if (!IsWayPoint(object) || g.index.contains(object.GetTarget()))
            return;
        g.index.emplace(object.GetTarget(), static_cast<int>(g.nodes.size()));
        g.nodes.emplace_back(object);
    };
    // The system's way points come first, so their indices follow list order. start and the target
    // join afterwards, in case they are not in the list.
    for (const auto& wayPoint : fWayPoints)
        add(*wayPoint);
    add(start);
    add(fTargetWayPoint);

    // Relations may lead beyond the way-point list: those way points join in turn.
    std::vector<const TBrelloquinObject*> targets;
    // linkStart is a prefix array: node i's links are links[linkStart[i]] up to links[linkStart[i
    // + 1]]. The leading 0 makes this hold for i = 0.
    g.linkStart.push_back(0);
    // nodes grows inside this loop whenever add takes in a relation target. The loop re-reads the
    // size, so those nodes are handled too, and so are the points their own relations reach.
    for (size_t i = 0; i < g.nodes.size(); ++i) {
        void* position = g.nodes[i].GetValue(XN_PointPosition, ftPoint);
        g.positionSlots.push_back(position ? &AsPoint(position) : nullptr);
        g.positions.push_back(g.nodes[i].GetPoint(XN_PointPosition));
        g.relationSlots.push_back(RelationsOf(g.nodes[i]));
        if (const TLinkList* relations = g.relationSlots.back())
            for (const TLink& link : *relations) {
                g.links.push_back(LinkIdentity(link));
                // targets runs parallel to links and holds null for every link that leads to no
                // object.
                targets.push_back(RelationTarget(link));
                if (targets.back())
                    add(link.GetObject());
            }
        g.linkStart.push_back(g.links.size());
    }

    // All nodes now have indices, so relations become edges in compressed rows. edgeStart works
    // like linkStart, and every edge has its truncated length.
    const size_t n = g.nodes.size();
    // incoming[t + 1] counts the edges into node t. This shift by one lets the prefix sum below
    // give each node's starting slot.
    std::vector<size_t> incoming(n + 1, 0);
    g.edgeStart.push_back(0);
    for (size_t i = 0; i < n; ++i) {
        for (size_t k = g.linkStart[i]; k < g.linkStart[i + 1]; ++k) {
            // A link with a null target, or one whose target is not a node, gives no edge.
            const auto found = targets[k] ? g.index.find(targets[k]) : g.index.end();
            if (found == g.index.end())
                continue;
            g.edgeTarget.push_back(found->second);
            g.edgeLength.push_back(SegmentLength(g.positions[i], g.positions[found->second]));
            ++incoming[found->second + 1];
        }
        g.edgeStart.push_back(g.edgeTarget.size());
    }

    // For example, the counts [0, 2, 0, 1] for three nodes become [0, 2, 2, 3]. Node 0's reverse
    // edges then sit at slots 0 and 1, node 1 has none, and node 2's edge sits at slot 2.
    for (size_t i = 0; i < n; ++i)
        incoming[i + 1] += incoming[i];
    g.reverseStart = incoming;
    g.reverseSource.resize(g.edgeTarget.size());
    g.reverseLength.resize(g.edgeTarget.size());
    // This is a counting sort: incoming[t] serves as a write cursor and is advanced after each
    // use, so each target's reverse edges keep their sources in ascending order.
    for (size_t i = 0; i < n; ++i)
        for (size_t e = g.edgeStart[i]; e < g.edgeStart[i + 1]; ++e) {
            const size_t slot = incoming[g.edgeTarget[e]]++;
            g.reverseSource[slot] = static_cast<int>(i);
            g.reverseLength[slot] = g.edgeLength[e];
        }
    fGraphBuilt = true;
}

bool TWalkPath::PrepareGraph(const TPointObject& start)
{
    // The graph is rebuilt when it was never built, when the objects changed, or when start or the
    // target is not among its nodes. The return value is false only when one of them still is not
    // a node after that.
    if (!fGraphBuilt || !GraphMatchesObjects() || IndexOf(start) < 0 || IndexOf(fTargetWayPoint) < 0)
        BuildGraph(start);
    return IndexOf(start) >= 0 && IndexOf(fTargetWayPoint) >= 0;
}

void TWalkPath::ComputeDistancesToTarget(int target, int start)
{
    const size_t n = fGraph.nodes.size();
    // This is Dijkstra's search from the target over reversed edges, so fDistance[v] becomes the
    // length of the shortest way from v to the target.
    fDistance.assign(n, kUnreachable);
    // A binary heap of (distance, way point), nearest on top, in storage kept between searches.
    const auto later = std::greater<std::pair<int64_t, int>>();
    fQueue.clear();
    fDistance[target] = 0;
    fQueue.emplace_back(0, target);
    int64_t bound = kUnreachable;
    while (!fQueue.empty()) {
        // The front is read before popping, so the bound check can stop the search without
        // disturbing the heap.
        const auto [distance, node] = fQueue.front();
        // Way points further than the route's length are never on it: their distance stays an
        // upper bound, which rules them out as well as the exact one would.
        if (distance > bound)
            break;
        std::pop_heap(fQueue.begin(), fQueue.end(), later);
        fQueue.pop_back();
        // A shorter distance was pushed for this node later on. The stale entry is skipped instead
        // of being updated in place in the heap.
        if (distance != fDistance[node])
            continue;
        // Once start is settled its distance is exact, and it becomes the bound past which no node
        // can lie on a shortest route from start.
        if (node == start)
            bound = distance;
        for (size_t e = fGraph.reverseStart[node]; e < fGraph.reverseStart[node + 1]; ++e) {
            const int source = fGraph.reverseSource[e];
            // Segment lengths are never negative, as this search needs; a sum only arises from a
            // finite distance, so it cannot overflow from kUnreachable.
            const int64_t through = distance + fGraph.reverseLength[e];
            if (through < fDistance[source]) {
                fDistance[source] = through;
                fQueue.emplace_back(through, source);
                std::push_heap(fQueue.begin(), fQueue.end(), later);
            }
        }
    }
}

bool TWalkPath::FindPaths(const TPointObject& start)
{
    // An empty start or target, or one that is not a graph node, means no search is made and the
    // route is left unchanged.
    if (start.IsEmpty() || fTargetWayPoint.IsEmpty() || !PrepareGraph(start))
        return false;
    const int from = IndexOf(start);
    const int target = IndexOf(fTargetWayPoint);

    ComputeDistancesToTarget(target, from);
    // This value is exact, because start is settled before the bound can end the distance search.
    const int64_t shortest = fDistance[from];
    if (shortest == kUnreachable)
        return false;

    // A depth-first search in the order of the plain search (neighbours nearest to the target
    // first, stored order on ties) that enters only neighbours from which the shortest length
    // can still be met: the first route it completes is the first shortest one of that order.
    std::vector<TFrame>& frames = fFrames;
    std::vector<std::pair<int, int64_t>>& neighbours = fNeighbours;
    std::vector<int>& path = fPath;
    frames.clear();
    neighbours.clear();
    path.clear();
    // fOnPath marks the nodes on the current path, so that no route visits a way point twice.
    fOnPath.assign(fGraph.nodes.size(), 0);

    // Stable, so that stored order decides among equally near neighbours; short lists, the usual
    // case, are sorted in place without the buffer a library stable sort allocates.
    const auto nearer = [&](const std::pair<int, int64_t>& a, const std::pair<int, int64_t>& b) {
        return ManhattanDistance(fGraph.positions[a.first], fTargetPoint) <
               ManhattanDistance(fGraph.positions[b.first], fTargetPoint);
    };
    const auto SortNearestToTargetFirst = [&](auto first, auto last) {
        // Longer lists use stable_sort. Shorter ones use an insertion sort, which is stable
        // because it swaps only when one neighbour is strictly nearer.
        if (last - first > 32) {
            std::stable_sort(first, last, nearer);
            return;
        }
        for (auto i = first; i != last; ++i)
            for (auto j = i; j != first && nearer(*j, *(j - 1)); --j)
                std::iter_swap(j, j - 1);
    };
    // enter marks the node and pushes it onto path. It then appends the node's edges to the shared
    // neighbours stack, sorts only that slice, and records the slice and the length walked so far
    // in a new frame.
    const auto enter = [&](int node, int64_t length) {
        fOnPath[node] = 1;
        path.push_back(node);
        const size_t begin = neighbours.size();
        for (size_t e = fGraph.edgeStart[node]; e < fGraph.edgeStart[node + 1]; ++e)
            neighbours.emplace_back(fGraph.edgeTarget[e], fGraph.edgeLength[e]);
        SortNearestToTargetFirst(neighbours.begin() + static_cast<std::ptrdiff_t>(begin), neighbours.end());
        frames.push_back({node, begin, begin, neighbours.size(), length});
    };

    // The start node counts as the first expansion.
    int expansions = 1;
    // When start is the target itself, the route is that single node, with length 0.
    bool found = from == target;
    if (found)
        path.push_back(from);
    else
        enter(from, 0);
    while (!found && !frames.empty()) {
        TFrame& frame = frames.back();
        // When a frame's neighbours are used up, the search backtracks: the node is unmarked and
        // leaves the path, and its slice of neighbours is dropped.
        if (frame.next == frame.end) {
            fOnPath[frame.node] = 0;
            path.pop_back();
            neighbours.resize(frame.begin);
            frames.pop_back();
            continue;
        }
        const auto [node, length] = neighbours[frame.next++];
        // The kUnreachable test comes before the sum, so the sum cannot overflow. For example,
        // with shortest 10, a path length of 4 and an edge of 3, a neighbour 3 away from the
        // target is entered (total 10), but one 4 away is skipped (total 11).
        if (fOnPath[node] || fDistance[node] == kUnreachable || frame.length + length + fDistance[node] > shortest)
            continue;
        // Both entering a node and reaching the target count as steps. Once the limit is passed
        // the search fails, and the route is left as it was.
        if (++expansions > kMaxSearchExpansions) {
            wxLogWarning("Way system \"%s\": no route found within %d search steps", fWaySystemName,
                         kMaxSearchExpansions);
            return false;
        }
        // Thanks to the pruning, reaching the target completes a route whose length equals
        // shortest. It is the first such route in search order, and the loop then stops.
        if (node == target) {
            path.push_back(node);
            found = true;
        } else {
            enter(node, frame.length + length);
        }
    }
    if (!found)
        return false;

    fRoute.clear();
    for (int node : path)
        fRoute.push_back(fGraph.nodes[node]);
    // fBestLength now holds the route's length, and fCurrentLength starts again from 0.
    fBestLength = shortest;
    fCurrentLength = 0;
    return true;
}

bool TWalkPath::Step(double& x, double& y, int& direction, float distance)
{
    const auto routeNodeAt = [&](int index) { return fRoute[static_cast<size_t>(index)].GetPoint(XN_PointPosition); };
    const bool routeIndexValid = fRouteIndex >= 0 && static_cast<size_t>(fRouteIndex) < fRoute.size();
    // Without a node to head for there is nowhere to go: the walk has ended.
    if (!fToDestination && !routeIndexValid)
        return true;
    const int lastIndex = static_cast<int>(fRoute.size()) - 1;
    // In straight mode the walker heads for the destination; otherwise it heads for the route node
    // at fRouteIndex.
    wxPoint target = fToDestination ? fDestination : routeNodeAt(fRouteIndex);

    bool reached = false;
    // Arrival is tested on truncated coordinates, so a walker at (10.7, 5.2) counts as at (10, 5).
    // Reaching any node but the last moves the walker on to the next node and puts it on the
    // route.
    if (std::trunc(x) == target.x && std::trunc(y) == target.y) {
        reached = true;
        if (fRouteIndex < lastIndex) {
            fOnRoute = true;
            ++fRouteIndex;
            target = routeNodeAt(fRouteIndex);
        }
    }

    const float dx = static_cast<float>(target.x - x);
    const float dy = static_cast<float>(target.y - y);
    // The direction is set only when a node was just reached, or when the current leg has not set
    // it yet. Within a leg it stays as it is.
    if (reached || !fLegDirectionSet)
        direction = VectorAngle(dx, dy);
    const float length = std::sqrt(dx * dx + dy * dy);
    // For example, with dx 3, dy 4 and distance 2, length is 5 and k is 0.4, so the walker moves
    // by (1.2, 1.6). When k exceeds 1 the move overshoots, and the passed test catches this.
    const float k = length > 0.0f ? distance / length : 0.0f;
    x += dx * k;
    y += dy * k;

    // The target counts as passed once the walker reaches or crosses its coordinate on any axis it
    // moves along, or when there is no motion at all.
    const bool passed = (dx > 0 && target.x <= x) || (dx < 0 && target.x >= x) || (dy > 0 && target.y <= y) ||
                        (dy < 0 && target.y >= y) || (dx == 0 && dy == 0);
    if (!passed) {
        fLegDirectionSet = true;
        return false;
    }
    // The rest of this step's distance is not carried over into the next leg.
    x = target.x;
    y = target.y;
    // The walker now lies exactly on a node that is not the last. On the next call the truncation
    // test matches, and the index advances.
    if (fRouteIndex < lastIndex) {
        fLegDirectionSet = true;
        return false;
    }
    // A route ending at a way point is done once its last node is reached.
    if (fEndsAtWayPoint) {
        fOnRoute = true;
        return true;
    }
    if (std::trunc(x) == fDestination.x && std::trunc(y) == fDestination.y)
        return true;
    // The last node sees the destination, so the walk switches to straight mode. The next step
    // heads for fDestination and sets a fresh direction.
    fOnRoute = false;
    fToDestination = true;
    fLegDirectionSet = false;
    return false;
}

wxPoint TWalkPath::GetEndPoint() const
{
    if (!fEndsAtWayPoint)
        return fDestination;
    // When the route ends at a way point but no route is held, the result is (-1, -1).
    return fRoute.empty() ? wxPoint(-1, -1) : fRoute.back().GetPoint(XN_PointPosition);
}

int TWalkPath::GetEndDirection(const wxPoint& point) const
{
    const wxPoint end = GetEndPoint();
    // The differences are taken in double before narrowing, so extreme coordinates cannot overflow
    // an int.
    return VectorAngle(static_cast<float>(double(end.x) - point.x), static_cast<float>(double(end.y) - point.y));
}
