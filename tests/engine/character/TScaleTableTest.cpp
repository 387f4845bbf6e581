// Tests of the scale table: straight lines between scaling points, clamping, the single point
// and the rows outside the table.
#include "engine/character/TScaleTable.h"

#include "WaySystemFixtures.h"
#include "ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <climits>

using waytest::TWayGame;

namespace {

// Tests TScaleTable, which maps each picture row to a scale through straight lines between the
// scaling points of a way system. Each case adds points to a TWayGame, reads its point links, then
// allocates the row count and builds the table from those links, in that order. Cases cover rows
// between, before and past the points, clamping, unsorted and duplicate rows, and extreme
// positions near INT_MIN and INT_MAX. Rows outside the table and tables never built read 100, and
// an oversized row count is cut to kMaxRows with a logged warning.
struct RowsCase
{
    const char* name;
    std::vector<std::pair<wxPoint, int>> points; // position, size (-1: no scaling point)
    int rows;
    std::vector<std::pair<int, int>> expected;   // row, scale
};

// Worked numbers: points at rows 100 and 300 with sizes 50 and 100 rise by 0.25 per row, so row
// 200 gives 75 and row 399 gives 125. Rows above the first point are stepped back one at a time,
// so row 0 gives 24, not 25. Results stay within 1 to 200, except a single point, whose size is
// used for every row as it is.
const RowsCase kRowsCases[] = {
    {"two points", {{{0, 100}, 50}, {{0, 300}, 100}}, 400,
     {{0, 24}, {99, 49}, {100, 50}, {200, 75}, {299, 100}, {300, 100}, {399, 125}}},
    {"a third point falling steeply", {{{0, 100}, 50}, {{0, 300}, 100}, {{0, 350}, 20}}, 400,
     {{0, 24}, {100, 49}, {300, 100}, {320, 69}, {350, 20}, {399, 1}}},
    {"points given out of order", {{{0, 300}, 100}, {{0, 100}, 50}}, 400, {{0, 24}, {200, 75}, {399, 125}}},
    {"no scaling points", {{{0, 100}, -1}}, 50, {{0, 100}, {49, 100}}},
    {"one point is not clamped", {{{0, 10}, 250}, {{5, 20}, -1}}, 30, {{0, 250}, {29, 250}}},
    {"rising past 200", {{{0, 0}, 150}, {{0, 10}, 190}}, 40, {{10, 190}, {20, 200}, {39, 200}}},
    {"of two points at one row the first counts", {{{0, 0}, 10}, {{0, 100}, 110}, {{7, 100}, 20}}, 101,
     {{0, 10}, {100, 110}}},
    {"points above the picture", {{{0, -100}, 50}, {{0, -50}, 100}}, 10, {{0, 150}, {9, 159}}},
    {"points far below the picture", {{{0, INT_MAX - 10}, 50}, {{0, INT_MAX}, 60}}, 5, {{0, 1}, {4, 1}}},
    // One multiplication over the 5000 rows above would give 99, 100 and 100.
    {"the rows above the picture count one by one in single precision", {{{0, -5000}, 66}, {{0, 300}, 100}}, 400,
     {{0, 98}, {150, 99}, {151, 99}, {300, 100}}},
    {"a point further above than any table is brought near at once", {{{0, INT_MIN}, 50}, {{0, 100}, 100}}, 200,
     {{0, 100}, {100, 100}, {199, 100}}},
};

TEST(TScaleTable, RowsFollowTheLinesBetweenScalingPoints)
{
    for (const auto& c : kRowsCases) {
        SCOPED_TRACE(c.name);
        TWayGame game;
        for (const auto& [position, size] : c.points)
            game.AddPoint(position, size);
        TObjectList points;
        game.WaySystem().GetLinks(XN_WaySystemPoints, false, points);

        // Allocate sets the row count and Build fills it; Get on each expected row checks the
        // filled value.
        TScaleTable table;
        table.Allocate(c.rows);
        table.Build(points);
        EXPECT_EQ(table.GetCount(), c.rows);
        for (const auto& [row, scale] : c.expected)
            EXPECT_EQ(table.Get({0, row}), scale) << "row " << row;
    }
}

// Rows at or past the count and negative rows read 100; only rows inside the table read the built
// value.
TEST(TScaleTable, OutsideTheTableIs100)
{
    TWayGame game;
    game.AddPoint({0, 5}, 40);
    TObjectList points;
    game.WaySystem().GetLinks(XN_WaySystemPoints, false, points);
    TScaleTable table;
    table.Allocate(10);
    table.Build(points);
    EXPECT_EQ(table.Get({0, 9}), 40);
    EXPECT_EQ(table.Get({0, 10}), 100);
    EXPECT_EQ(table.Get({0, -1}), 100);
    EXPECT_EQ(table.Get({0, INT_MIN}), 100);

    // A count of 0 or below leaves an empty table that reads 100 everywhere.
    for (int rows : {0, -5}) {
        table.Allocate(rows);
        table.Build(points);
        EXPECT_EQ(table.GetCount(), 0);
        EXPECT_EQ(table.Get({0, 0}), 100);
    }
    table.Allocate(3);
    EXPECT_EQ(table.Get({0, 2}), 100) << "a new table holds 100 until built";
    table.Free();
    EXPECT_EQ(table.Get({0, 2}), 100);
}

// A request for INT_MAX rows is cut to kMaxRows and logs a warning; the table is never built, so
// its rows read 100.
TEST(TScaleTable, RowsAreLimited)
{
    ScopedLogCapture log;
    TScaleTable table;
    table.Allocate(INT_MAX);
    EXPECT_EQ(table.GetCount(), TScaleTable::kMaxRows);
    EXPECT_EQ(table.Get({0, TScaleTable::kMaxRows - 1}), 100);
    EXPECT_EQ(table.Get({0, TScaleTable::kMaxRows}), 100);
    EXPECT_TRUE(log.Contains("Scale table", wxLOG_Warning));
}

} // namespace
