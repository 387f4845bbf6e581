// TScaleTable: the scale rows of a scene, from its scaling points.
#include "engine/character/TScaleTable.h"

#include "data/files/GameXMLNames.h"
#include "data/model/TObjectList.h"

#include <wx/log.h>

#include <algorithm>
#include <map>
#include <vector>

void TScaleTable::Allocate(int rows)
{
    Free();
    if (rows > kMaxRows) {
        wxLogWarning("Scale table of %d rows cut to %d rows", rows, kMaxRows);
        rows = kMaxRows;
    }
    if (rows <= 0)
        return;
    fCount = rows;
    fValues = std::make_unique<int16_t[]>(static_cast<size_t>(rows));
    std::fill_n(fValues.get(), rows, int16_t{100});
}

void TScaleTable::Build(const TObjectList& wayPoints)
{
    if (!fValues)
        return;

    // Keyed by row: the first scaling point of a row wins.
    std::map<int, int16_t> byRow;
    for (const auto& point : wayPoints) {
        const int size = point->GetInt(XN_PointSize);
        if (point->IsEmpty() || size == -1)
            continue;
        byRow.emplace(point->GetPoint(XN_PointPosition).y, static_cast<int16_t>(size));
    }
    const std::vector<std::pair<int, int16_t>> points(byRow.begin(), byRow.end());
    const size_t n = points.size();

    if (n == 0) {
        std::fill_n(fValues.get(), fCount, int16_t{100});
        return;
    }
    if (n == 1) {
        std::fill_n(fValues.get(), fCount, points[0].second);
        return;
    }

    const auto y = [&](size_t i) { return static_cast<int64_t>(points[i].first); };
    const auto s = [&](size_t i) { return static_cast<float>(points[i].second); };
    const auto slope = [&](size_t i) {
        return static_cast<float>(static_cast<double>(points[i].second - points[i - 1].second + 1) /
                                  static_cast<double>(y(i) - y(i - 1) + 1));
    };

    // The first segment's line reaches back to row 0.
    WritePass(0, y(1), s(0) - static_cast<float>(y(0)) * slope(1), slope(1));
    for (size_t i = 2; i < n; ++i)
        WritePass(y(i - 1), y(i), s(i - 1), slope(i));
    WritePass(y(n - 2), y(n - 1), s(n - 2), slope(n - 1));
    // Below the last point the last segment's slope goes on.
    WritePass(y(n - 1), fCount - 1, s(n - 1), slope(n - 1));
}

void TScaleTable::WritePass(int64_t first, int64_t last, float value, float slope)
{
    last = std::min<int64_t>(last, fCount - 1);
    if (first > last || last < 0)
        return;
    if (first < 0) {
        // Rows above the picture are not written, but the value moves on over them row by row
        // as over the others, so that the rows below get the values the games' tables hold. A
        // scaling point more rows away than a table can have is brought that near in one step:
        // game data cannot make the walk take billions of rows.
        const int64_t far = std::max<int64_t>(-first - kMaxRows, 0);
        value += static_cast<float>(far) * slope;
        for (int64_t row = first + far; row < 0; ++row)
            value += slope;
        first = 0;
    }
    for (int64_t row = first; row <= last; ++row) {
        int16_t stored;
        if (value < 1.0f)
            stored = 1;
        else if (value > 200.0f)
            stored = 200;
        else
            stored = static_cast<int16_t>(value);
        fValues[static_cast<size_t>(row)] = stored;
        value += slope;
    }
}

int16_t TScaleTable::Get(const wxPoint& point) const
{
    if (point.y < 0 || point.y >= fCount)
        return 100;
    return fValues[static_cast<size_t>(point.y)];
}

void TScaleTable::Free()
{
    fValues.reset();
    fCount = 0;
}
