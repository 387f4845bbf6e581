// TScaleTable: the scale in percent of a character for every row of the scene picture, made from
// the scaling points of a way system (way points with a size) by straight lines between them.
#pragma once

#include <wx/gdicmn.h>

#include <cstdint>
#include <memory>

class TObjectList;

class TScaleTable
{
public:
    // Rows beyond this are not kept: the row count comes from a picture's size in the game files.
    static constexpr int kMaxRows = 100000;

    // Makes rows rows of 100; no rows for a count of 0 or below.
    void Allocate(int rows);
    // Fills the rows from the way points whose PointSize is not -1.
    void Build(const TObjectList& wayPoints);
    // The scale of the row of point.y; 100 outside the table.
    int16_t Get(const wxPoint& point) const;
    void Free();

    int GetCount() const { return fCount; }

private:
    // Writes rows first..last (only those inside the table), starting at value and adding slope
    // after each row, in single precision as the tables of the games were made.
    void WritePass(int64_t first, int64_t last, float value, float slope);

    std::unique_ptr<int16_t[]> fValues;
    int32_t fCount = 0;
};
