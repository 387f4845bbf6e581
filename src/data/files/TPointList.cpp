// TPolygonList: an owning list of polygons, each a separately held point list.
#include "data/files/TPointList.h"

#include <wx/log.h>

#include <utility>

TPolygonList::TPolygonList(const TPolygonList& other)
{
    Assign(other);
}

TPolygonList& TPolygonList::operator=(const TPolygonList& other)
{
    return Assign(other);
}

void TPolygonList::Clear()
{
    fPolygons.clear();
    // The vector's storage is released too, not only its elements.
    fPolygons.shrink_to_fit();
}

void TPolygonList::PushBack(TPointList* points)
{
    // Wrapped at once, so the list takes ownership of a non-null pointer as soon as it is passed.
    PushBack(std::unique_ptr<TPointList>(points));
}

void TPolygonList::PushBack(std::unique_ptr<TPointList> points)
{
    if (points)
        fPolygons.push_back(std::move(points));
}

void TPolygonList::PushCopy(const TPointList& points)
{
    fPolygons.push_back(std::make_unique<TPointList>(points));
}

void TPolygonList::Erase(size_t position)
{
    if (position >= fPolygons.size())
    {
        wxLogError("TPolygonList::Erase: position %zu is out of range (size %zu)", position,
                   fPolygons.size());
        return;
    }
    fPolygons.erase(fPolygons.begin() + static_cast<std::ptrdiff_t>(position));
}

TPolygonList& TPolygonList::Assign(const TPolygonList& other)
{
    // Needed because Clear would otherwise destroy the source polygons before they were copied.
    if (&other == this)
        return *this;
    Clear();
    fPolygons.reserve(other.fPolygons.size());
    // Each polygon is copied into a new point list, so the lists share nothing.
    for (const auto& polygon : other.fPolygons)
        PushCopy(*polygon);
    return *this;
}

const TPointList* TPolygonList::At(size_t index) const
{
    if (index >= fPolygons.size())
    {
        wxLogError("TPolygonList::At: index %zu is out of range (size %zu)", index, fPolygons.size());
        return nullptr;
    }
    return fPolygons[index].get();
}

TPointList* TPolygonList::At(size_t index)
{
    // Shares the const overload's range check and logging; the const_cast is applied to an element
    // this list owns and holds as non-const.
    return const_cast<TPointList*>(std::as_const(*this).At(index));
}
