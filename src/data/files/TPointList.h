// TPointList and TPolygonList: the flat point list of a polygon field, in which the dividing point
// separates polygons, and the run-time list of separately held polygons.
#pragma once

#include <wx/gdicmn.h>

#include <cstddef>
#include <memory>
#include <vector>

using TPointList = std::vector<wxPoint>;

// Separates consecutive polygons in a point list; never a vertex.
inline const wxPoint kDividingPoint(-10000, -10000);

class TPolygonList
{
public:
    using const_iterator = std::vector<std::unique_ptr<TPointList>>::const_iterator;

    TPolygonList() = default;
    TPolygonList(const TPolygonList& other);
    TPolygonList& operator=(const TPolygonList& other);
    TPolygonList(TPolygonList&&) noexcept = default;
    TPolygonList& operator=(TPolygonList&&) noexcept = default;
    ~TPolygonList() = default;

    void Clear();
    // Takes ownership; a null pointer appends nothing.
    void PushBack(TPointList* points);
    void PushBack(std::unique_ptr<TPointList> points);
    void PushCopy(const TPointList& points);
    // Deletes the polygon at that position; a position past the end is logged and ignored.
    void Erase(size_t position);
    // A deep copy: the two lists share no point list afterwards.
    TPolygonList& Assign(const TPolygonList& other);

    size_t Size() const { return fPolygons.size(); }
    bool Empty() const { return fPolygons.empty(); }
    // An index at or past Size() is logged and gives null.
    const TPointList* At(size_t index) const;
    TPointList* At(size_t index);

    const_iterator Begin() const { return fPolygons.begin(); }
    const_iterator End() const { return fPolygons.end(); }
    const_iterator begin() const { return fPolygons.begin(); }
    const_iterator end() const { return fPolygons.end(); }

private:
    std::vector<std::unique_ptr<TPointList>> fPolygons;
};
