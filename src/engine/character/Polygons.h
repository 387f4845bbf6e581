// Polygons: the geometry of outlines stored as point lists (walkable areas, object outlines,
// action areas, interface borders): splitting and joining at the dividing point, bounds,
// point-in-polygon and segment-crossing tests, vertex and edge picking, and vector directions.
#pragma once

#include "data/files/TPointList.h"

#include <wx/gdicmn.h>

// Splits points at every dividing point (-10000, -10000) into newly allocated polygons, cleared
// first. No empty polygon is made; false when some polygon has 1 or 2 vertices (it is kept).
bool SplitPolygons(const TPointList& points, TPolygonList& polygons);
// The inverse of SplitPolygons: one dividing point before every non-empty polygon but the first.
void JoinPolygons(const TPolygonList& polygons, TPointList& points);

// The smallest rectangle holding every point; (0, 0, 0, 0) without points.
wxRect GetPolygonsBoundingBox(const TPolygonList& polygons);
wxRect GetPolygonBoundingBox(const TPointList& polygon);

// True when an odd number of polygons contain p, so inner polygons are holes.
bool PointInPolygons(const wxPoint& p, const TPolygonList& polygons);
// Scan-line test; points on a left edge are outside.
bool PointInPolygon(const wxPoint& p, const TPointList& polygon);

bool SegmentCrossesPolygons(const wxPoint& a, const wxPoint& b, const TPolygonList& polygons);
bool SegmentCrossesPolygon(const wxPoint& a, const wxPoint& b, const TPointList& polygon);
int CountSegmentCrossings(const wxPoint& a, const wxPoint& b, const TPointList& polygon);
// True when the segments p-q and a-b cross; touching counts when the other end is off the line.
bool SegmentsCross(const wxPoint& p, const wxPoint& q, const wxPoint& a, const wxPoint& b);
// 1 when the turn a, b, c is negative, -1 when positive, 0 when the points are collinear.
int Orientation(const wxPoint& a, const wxPoint& b, const wxPoint& c);
// p inside the box spanned by a and b, edges included.
bool PointInBox(const wxPoint& a, const wxPoint& b, const wxPoint& p);

// Whole degrees counter-clockwise with y down: 90 up, 180 left, 270 down (also for (0, 0)),
// and exactly right 360.
int VectorAngle(float dx, float dy);

// The first vertex within 2 pixels of p (a 5 by 5 square), -1 when none.
int FindVertexAt(const wxPoint& p, const TPointList& polygon);
bool FindVertexInPolygons(const wxPoint& p, const TPolygonList& polygons, int& polygonIndex,
                          int& vertexIndex);
// Whether p lies less than 2 pixels off an edge; insertIndex is the index a vertex at
// pointOnEdge would take in the polygon.
bool PointOnPolygonEdge(const wxPoint& p, const TPointList& polygon, int& insertIndex,
                        wxPoint& pointOnEdge);
bool FindEdgeInPolygons(const wxPoint& p, const TPolygonList& polygons, int& polygonIndex,
                        int& insertIndex, wxPoint& pointOnEdge);

// Index in the joined point list: base + (points + 1) for each of the first polygonCount polygons.
int FlatPointIndex(const TPolygonList& polygons, int polygonCount, int base);
// The vertex, or (-1, -1) when either index is out of range.
wxPoint GetPolygonVertex(const TPolygonList& polygons, int polygonIndex, int vertexIndex);
// Foot of the perpendicular from p on the line through a and b; a itself when a equals b.
wxPoint ProjectPointOnLine(const wxPoint& a, const wxPoint& b, const wxPoint& p);
// The first point equal to p, -1 when none.
int IndexOfPoint(const wxPoint& p, const TPointList& points);
double DotProduct(const wxRealPoint& a, const wxRealPoint& b);
