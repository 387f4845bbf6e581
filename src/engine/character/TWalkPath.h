// TWalkPath: a character's way over the way system of its scene: the walkable border, the way
// points and their relations, the route found between them and the step along it, and the scale
// table made from the same way points.
#pragma once

#include "data/model/FieldValue.h"
#include "data/model/TObjectList.h"
#include "data/files/TPointList.h"
#include "data/game/kinds/world/TPointObject.h"
#include "engine/character/TScaleTable.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

class TWalkPath
{
public:
    // A search that has expanded this many way points gives up: the graph is pathological.
    static constexpr int kMaxSearchExpansions = 1000000;

    TWalkPath() = default;

    // True when the border has more than 2 points; the route is dropped.
    bool LoadWaySystem(const TBrelloquinObject& waySystem);
    void SetupScaling(int rows);
    int16_t GetScale(const wxPoint& point) const { return fScaleTable.Get(point); }

    bool CrossesBorder(const wxPoint& a, const wxPoint& b) const;
    // The way point nearest to point, the first on ties; empty without way points.
    TPointObject FindClosestWayPoint(const wxPoint& point) const;
    // The same among the way points seen from point over the border; each of them is appended
    // to visible, in way-point order.
    TPointObject FindNearestWayPoint(const wxPoint& point, std::vector<TPointObject>& visible) const;

    // A straight walk to point.
    void BeginWalk(const wxPoint& point);
    // A walk over the way points towards target, from start, ending at destination when some
    // route node sees it ((-1, -1) or any -1 coordinate: no destination). False when there is no
    // such walk; the route is then what it was.
    bool FindRoute(const TPointObject& target, const wxPoint& start, const wxPoint& destination);
    // Clears the search state and aims the next search at target (the first step of FindRoute).
    void BeginSearch(const TPointObject& target);
    // The shortest route (by truncated segment lengths) from start to the target way point; of
    // routes of equal length the first in a depth-first search that tries the neighbours nearest
    // to the target first. False, with the route left as it was, when the target is out of reach.
    bool FindPaths(const TPointObject& start);

    // The walker was put somewhere from outside the step (a placement): the next walk looks for
    // its way from there instead of going on from the route node it last headed for.
    void LeaveRoute() { fOnRoute = false; }
    // Moves (x, y) by distance towards the current route node or the destination. direction is
    // set at the first step of each leg only. True on arrival.
    bool Step(double& x, double& y, int& direction, float distance);
    wxPoint GetEndPoint() const;
    int GetEndDirection(const wxPoint& point) const;

    const TScaleTable& GetScaleTable() const { return fScaleTable; }
    const TPolygonList& GetBorder() const { return fBorder; }
    const TObjectList& GetWayPoints() const { return fWayPoints; }
    const std::vector<TPointObject>& GetRoute() const { return fRoute; }
    int GetRouteIndex() const { return fRouteIndex; }
    bool IsOnRoute() const { return fOnRoute; }
    bool IsToDestination() const { return fToDestination; }
    bool EndsAtWayPoint() const { return fEndsAtWayPoint; }
    const wxPoint& GetDestination() const { return fDestination; }
    // Length of the route of the last successful search, -1 before one.
    int64_t GetBestLength() const { return fBestLength; }

private:
    // The way points and their relations as index arrays, so that a search touches no handle.
    // It mirrors the objects and is checked against them before every search.
    struct TGraph
    {
        std::vector<TPointObject> nodes;
        std::vector<wxPoint> positions;
        // Where each node keeps its position and relations: the value block of an object stays
        // in place while the object lives, which its handle in nodes tells.
        std::vector<const wxPoint*> positionSlots;
        std::vector<const TLinkList*> relationSlots;
        // Per node, what each link of its relation list referred to as stored, to see whether
        // the objects still match.
        std::vector<size_t> linkStart;
        std::vector<const TBrelloquinObject*> links;
        // Relations that lead to a way point, forwards and reversed, with their lengths.
        std::vector<size_t> edgeStart;
        std::vector<int> edgeTarget;
        std::vector<int64_t> edgeLength;
        std::vector<size_t> reverseStart;
        std::vector<int> reverseSource;
        std::vector<int64_t> reverseLength;
        std::unordered_map<const TBrelloquinObject*, int> index;
    };

    // The graph holding start and the target, rebuilt when the objects changed.
    bool PrepareGraph(const TPointObject& start);
    bool GraphMatchesObjects() const;
    void BuildGraph(const TPointObject& start);
    int IndexOf(const TBrelloquinObject& object) const;
    // Exact distances to the target over the relations, for every way point at most bound away
    // (bound -1: until start is reached, which sets it).
    void ComputeDistancesToTarget(int target, int start);

    TScaleTable fScaleTable;
    TPolygonList fBorder;
    TObjectList fWayPoints;
    std::vector<TPointObject> fRoute;
    int32_t fRouteIndex = 0;
    bool fLegDirectionSet = false;
    int64_t fBestLength = -1;
    int64_t fCurrentLength = -1;
    TPointObject fTargetWayPoint;
    wxPoint fTargetPoint;
    wxPoint fDestination{0, 0};
    bool fToDestination = false;
    bool fOnRoute = true;
    bool fEndsAtWayPoint = true;
    wxString fWaySystemName;

    TGraph fGraph;
    bool fGraphBuilt = false;
    // Scratch of the search, kept to spare the allocations.
    struct TFrame
    {
        int node;
        size_t begin, next, end;
        int64_t length;
    };
    std::vector<int64_t> fDistance;
    std::vector<std::pair<int64_t, int>> fQueue;
    std::vector<char> fOnPath;
    std::vector<TFrame> fFrames;
    std::vector<std::pair<int, int64_t>> fNeighbours;
    std::vector<int> fPath;
};
