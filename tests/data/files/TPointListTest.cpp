/*
 * Checks TPolygonList, an ordered list of TPointList polygons. The tests cover the three ways of
 * adding one (copy, raw pointer and `unique_ptr`), deep copies by Assign and by the copy
 * constructor, and Erase and Clear. They also cover the refusal of a null polygon, and At and
 * Erase that log and change nothing when out of range. kDividingPoint is pinned at (-10000,
 * -10000).
 */
#include "data/files/TPointList.h"

#include "ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Three triangles whose first points are (0,0), (20,20) and (40,40), each added a different way.
TPolygonList ThreeTriangles()
{
    TPolygonList polygons;
    polygons.PushCopy({{0, 0}, {10, 0}, {10, 10}});
    polygons.PushBack(new TPointList{{20, 20}, {30, 20}, {30, 30}});
    polygons.PushBack(std::make_unique<TPointList>(TPointList{{40, 40}, {50, 40}, {50, 50}}));
    return polygons;
}

} // namespace

TEST(TPointList, DividingPointIsMinusTenThousand)
{
    EXPECT_EQ(wxPoint(-10000, -10000), kDividingPoint);
}

TEST(TPolygonList, HoldsPolygonsInOrder)
{
    const TPolygonList polygons = ThreeTriangles();
    ASSERT_EQ(3u, polygons.Size());
    EXPECT_FALSE(polygons.Empty());
    EXPECT_EQ(wxPoint(0, 0), (*polygons.At(0))[0]);
    EXPECT_EQ(wxPoint(20, 20), (*polygons.At(1))[0]);
    EXPECT_EQ(wxPoint(40, 40), (*polygons.At(2))[0]);
    int count = 0;
    for (auto it = polygons.Begin(); it != polygons.End(); ++it)
        count += static_cast<int>((*it)->size());
    EXPECT_EQ(9, count);
}

TEST(TPolygonList, AssignMakesIndependentCopies)
{
    TPolygonList original = ThreeTriangles();
    TPolygonList copy;
    copy.PushCopy({{1, 1}});
    copy.Assign(original);
    ASSERT_EQ(3u, copy.Size());
    (*copy.At(1))[0] = wxPoint(99, 99);
    // Changing the copy leaves the original, so Assign duplicated each polygon. The earlier {1,1}
    // polygon was replaced, since the size is 3.
    EXPECT_EQ(wxPoint(20, 20), (*original.At(1))[0]);

    const TPolygonList constructed(original);
    (*original.At(0))[0] = wxPoint(-1, -1);
    EXPECT_EQ(wxPoint(0, 0), (*constructed.At(0))[0]);

    // Self-assignment must keep all three polygons and the changed point (-1,-1).
    original.Assign(original);
    EXPECT_EQ(3u, original.Size());
    EXPECT_EQ(wxPoint(-1, -1), (*original.At(0))[0]);
}

TEST(TPolygonList, ClearAndEraseRemovePolygons)
{
    TPolygonList polygons = ThreeTriangles();
    polygons.Erase(1);
    ASSERT_EQ(2u, polygons.Size());
    EXPECT_EQ(wxPoint(40, 40), (*polygons.At(1))[0]);
    polygons.Clear();
    EXPECT_EQ(0u, polygons.Size());
    EXPECT_TRUE(polygons.Empty());
}

TEST(TPolygonList, NullPolygonIsNotAppended)
{
    TPolygonList polygons;
    polygons.PushBack(static_cast<TPointList*>(nullptr));
    EXPECT_TRUE(polygons.Empty());
}

TEST(TPolygonList, OutOfRangeAccessIsLoggedAndHarmless)
{
    ScopedLogCapture log;
    TPolygonList polygons = ThreeTriangles();
    // At past the end returns null and logs the index and the size.
    EXPECT_EQ(nullptr, polygons.At(3));
    EXPECT_TRUE(log.Contains("TPolygonList::At: index 3 is out of range (size 3)"));
    polygons.Erase(7);
    EXPECT_EQ(3u, polygons.Size());
    EXPECT_TRUE(log.Contains("TPolygonList::Erase: position 7 is out of range (size 3)"));
}
