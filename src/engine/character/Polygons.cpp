// Polygons: geometry of outlines stored as point lists with dividing points between polygons.
#include "engine/character/Polygons.h"

#include "engine/scene/ClampToInt.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The extent of the points added so far, kept in 64 bits so that the size cannot overflow.
struct TBounds
{
    int64_t minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;

    void Add(const TPointList& points)
    {
        for (const wxPoint& point : points) {
            if (!any) {
                minX = maxX = point.x;
                minY = maxY = point.y;
                any = true;
                continue;
            }
            minX = std::min<int64_t>(minX, point.x);
            maxX = std::max<int64_t>(maxX, point.x);
            minY = std::min<int64_t>(minY, point.y);
            maxY = std::max<int64_t>(maxY, point.y);
        }
    }

    wxRect ToRect() const
    {
        if (!any)
            return wxRect(0, 0, 0, 0);
        // Coordinates further apart than an int can span give a rectangle that stops at INT_MAX.
        const int64_t width = std::min<int64_t>(maxX - minX + 1, INT_MAX);
        const int64_t height = std::min<int64_t>(maxY - minY + 1, INT_MAX);
        return wxRect(static_cast<int>(minX), static_cast<int>(minY), static_cast<int>(width),
                      static_cast<int>(height));
    }
};

} // namespace

bool SplitPolygons(const TPointList& points, TPolygonList& polygons)
{
    polygons.Clear();
    bool valid = true;
    auto runStart = points.begin();
    while (runStart != points.end()) {
        const auto runEnd = std::find(runStart, points.end(), kDividingPoint);
        if (runEnd != runStart) {
            if (runEnd - runStart < 3)
                valid = false;
            polygons.PushBack(std::make_unique<TPointList>(runStart, runEnd));
        }
        runStart = runEnd == points.end() ? runEnd : runEnd + 1;
    }
    return valid;
}

void JoinPolygons(const TPolygonList& polygons, TPointList& points)
{
    points.clear();
    points.reserve(20);
    for (const auto& polygon : polygons) {
        if (polygon->empty())
            continue;
        if (!points.empty())
            points.push_back(kDividingPoint);
        points.insert(points.end(), polygon->begin(), polygon->end());
    }
}

wxRect GetPolygonsBoundingBox(const TPolygonList& polygons)
{
    TBounds bounds;
    for (const auto& polygon : polygons)
        bounds.Add(*polygon);
    return bounds.ToRect();
}

wxRect GetPolygonBoundingBox(const TPointList& polygon)
{
    TBounds bounds;
    bounds.Add(polygon);
    return bounds.ToRect();
}

bool PointInPolygons(const wxPoint& p, const TPolygonList& polygons)
{
    size_t containing = 0;
    for (const auto& polygon : polygons)
        if (PointInPolygon(p, *polygon))
            ++containing;
    return containing % 2 == 1;
}

bool PointInPolygon(const wxPoint& p, const TPointList& polygon)
{
    const size_t n = polygon.size();
    if (n < 3)
        return false;

    const double px = p.x;
    const double py = p.y;
    std::vector<float> crossings;
    for (size_t i = 0; i < n; ++i) {
        const wxPoint& a = polygon[i];
        const wxPoint& b = polygon[(i + 1) % n];
        const wxPoint& c = polygon[(i + 2) % n];
        const double ax = a.x, ay = a.y, bx = b.x, by = b.y, cy = c.y;
        if (ay == by) {
            if (py == ay)
                crossings.push_back(static_cast<float>(ax));
            continue;
        }
        const float t = static_cast<float>((py - ay) / (by - ay));
        if (t <= 0.0f || t > 1.0f)
            continue;
        const float x = static_cast<float>(ax + t * (bx - ax));
        crossings.push_back(x);
        // A tip touching the scan line enters and leaves at once: it counts twice.
        if (t == 1.0f && ((ay < py && cy < py) || (ay > py && cy > py)))
            crossings.push_back(x);
    }

    std::sort(crossings.begin(), crossings.end());
    bool inside = false;
    for (float x : crossings) {
        if (!inside) {
            if (x >= px)
                return false;
            inside = true;
        } else {
            if (x > px)
                return true;
            inside = false;
        }
    }
    return false;
}

bool SegmentCrossesPolygons(const wxPoint& a, const wxPoint& b, const TPolygonList& polygons)
{
    return std::any_of(polygons.begin(), polygons.end(),
                       [&](const auto& polygon) { return SegmentCrossesPolygon(a, b, *polygon); });
}

bool SegmentCrossesPolygon(const wxPoint& a, const wxPoint& b, const TPointList& polygon)
{
    if (polygon.empty())
        return false;
    wxPoint previous = polygon.back();
    for (const wxPoint& vertex : polygon) {
        if (SegmentsCross(a, b, vertex, previous))
            return true;
        previous = vertex;
    }
    return false;
}

int CountSegmentCrossings(const wxPoint& a, const wxPoint& b, const TPointList& polygon)
{
    if (polygon.size() <= 2)
        return 0;
    int count = 0;
    wxPoint previous = polygon.back();
    for (const wxPoint& vertex : polygon) {
        if (SegmentsCross(a, b, previous, vertex))
            ++count;
        previous = vertex;
    }
    return count;
}

bool SegmentsCross(const wxPoint& p, const wxPoint& q, const wxPoint& a, const wxPoint& b)
{
    return Orientation(p, q, a) != Orientation(p, q, b) && Orientation(a, b, p) != Orientation(a, b, q);
}

int Orientation(const wxPoint& a, const wxPoint& b, const wxPoint& c)
{
    // Differences of 32-bit coordinates need 33 bits and their products 66, so the turn is
    // computed in 128 bits: the sign stays exact for any coordinates read from a file.
    const __int128 v = static_cast<__int128>(int64_t{b.y} - a.y) * (int64_t{c.x} - a.x) -
                       static_cast<__int128>(int64_t{b.x} - a.x) * (int64_t{c.y} - a.y);
    if (v < 0)
        return 1;
    if (v > 0)
        return -1;
    return 0;
}

bool PointInBox(const wxPoint& a, const wxPoint& b, const wxPoint& p)
{
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

int VectorAngle(float dx, float dy)
{
    if (dx == 0.0f)
        return dy < 0.0f ? 90 : 270;
    // The arc tangent in single precision: its rounding is what makes (1, -1) exactly 45.
    double degrees = std::atan(-dy / dx) * 57.29577950560105;
    // A vector with a NaN component has no direction; it is taken as pointing right.
    if (std::isnan(degrees))
        degrees = 0.0;
    const int angle = static_cast<int>(degrees);
    if (dy >= 0.0f)
        return dx > 0.0f ? angle + 360 : angle + 180;
    return dx < 0.0f ? angle + 180 : angle;
}

int FindVertexAt(const wxPoint& p, const TPointList& polygon)
{
    for (size_t i = 0; i < polygon.size(); ++i) {
        // The 5 by 5 square around the vertex, in 64 bits so that no coordinate can overflow.
        const int64_t dx = int64_t{p.x} - polygon[i].x;
        const int64_t dy = int64_t{p.y} - polygon[i].y;
        if (dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2)
            return static_cast<int>(i);
    }
    return -1;
}

bool FindVertexInPolygons(const wxPoint& p, const TPolygonList& polygons, int& polygonIndex,
                          int& vertexIndex)
{
    for (size_t i = 0; i < polygons.Size(); ++i) {
        const int vertex = FindVertexAt(p, *polygons.At(i));
        if (vertex >= 0) {
            polygonIndex = static_cast<int>(i);
            vertexIndex = vertex;
            return true;
        }
    }
    return false;
}

bool PointOnPolygonEdge(const wxPoint& p, const TPointList& polygon, int& insertIndex,
                        wxPoint& pointOnEdge)
{
    const size_t n = polygon.size();
    const float px = static_cast<float>(p.x);
    const float py = static_cast<float>(p.y);
    for (size_t i = 0; i < n; ++i) {
        const float ax = static_cast<float>(polygon[i].x);
        const float ay = static_cast<float>(polygon[i].y);
        const float dx = static_cast<float>(polygon[(i + 1) % n].x) - ax;
        const float dy = static_cast<float>(polygon[(i + 1) % n].y) - ay;
        // A repeated vertex makes an edge of no length, which nothing lies on.
        if (dx == 0.0f && dy == 0.0f)
            continue;
        if (std::abs(std::trunc(dx)) > std::abs(std::trunc(dy))) {
            const float t = (px - ax) / dx;
            const float y = ay + t * dy;
            if (t >= 0.0f && t < 1.0f && std::abs(std::trunc(py - y)) < 1.5f) {
                insertIndex = static_cast<int>(i + 1);
                pointOnEdge = wxPoint(p.x, static_cast<int>(y));
                return true;
            }
        } else {
            const float t = (py - ay) / dy;
            const float x = ax + t * dx;
            if (t >= 0.0f && t < 1.0f && std::abs(std::trunc(px - x)) < 1.5f) {
                insertIndex = static_cast<int>(i + 1);
                pointOnEdge = wxPoint(static_cast<int>(x), p.y);
                return true;
            }
        }
    }
    return false;
}

bool FindEdgeInPolygons(const wxPoint& p, const TPolygonList& polygons, int& polygonIndex,
                        int& insertIndex, wxPoint& pointOnEdge)
{
    for (size_t i = 0; i < polygons.Size(); ++i) {
        if (PointOnPolygonEdge(p, *polygons.At(i), insertIndex, pointOnEdge)) {
            polygonIndex = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

int FlatPointIndex(const TPolygonList& polygons, int polygonCount, int base)
{
    // Counts beyond the list stop at its end rather than reading past it.
    const size_t count = std::min(static_cast<size_t>(std::max(polygonCount, 0)), polygons.Size());
    int64_t index = base;
    for (size_t i = 0; i < count; ++i)
        index += static_cast<int64_t>(polygons.At(i)->size()) + 1;
    return ClampToInt(index);
}

wxPoint GetPolygonVertex(const TPolygonList& polygons, int polygonIndex, int vertexIndex)
{
    if (polygonIndex < 0 || static_cast<size_t>(polygonIndex) >= polygons.Size())
        return wxPoint(-1, -1);
    const TPointList& polygon = *polygons.At(polygonIndex);
    if (vertexIndex < 0 || static_cast<size_t>(vertexIndex) >= polygon.size())
        return wxPoint(-1, -1);
    return polygon[vertexIndex];
}

wxPoint ProjectPointOnLine(const wxPoint& a, const wxPoint& b, const wxPoint& p)
{
    const wxRealPoint v(double(b.x) - a.x, double(b.y) - a.y);
    const wxRealPoint w(double(p.x) - a.x, double(p.y) - a.y);
    const double lengthSquared = DotProduct(v, v);
    // A line through one point only: that point is the nearest one on it.
    if (lengthSquared == 0.0)
        return a;
    const double f = DotProduct(w, v) / lengthSquared;
    // The foot can lie far outside the int range for far-away points: it stops at the range's end.
    return wxPoint(ClampToInt(std::trunc(v.x * f) + a.x), ClampToInt(std::trunc(f * v.y) + a.y));
}

int IndexOfPoint(const wxPoint& p, const TPointList& points)
{
    const auto found = std::find(points.begin(), points.end(), p);
    return found == points.end() ? -1 : static_cast<int>(found - points.begin());
}

double DotProduct(const wxRealPoint& a, const wxRealPoint& b)
{
    return a.x * b.x + a.y * b.y;
}
