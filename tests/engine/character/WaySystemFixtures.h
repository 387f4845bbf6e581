// Way systems for the walking tests, made through the object model of a new game: a border and
// way points with positions, sizes and relations.
#pragma once

#include "data/game/KindTestGame.h"
#include "data/game/kinds/world/TPointObject.h"

#include <utility>
#include <vector>

namespace waytest {

class TWayGame : public kindtest::TKindTestGame
{
public:
    TWayGame() : fWaySystem(Create(eWaySystems, TBrelloquinObject(), -1, "Ways")) {}

    const TBrelloquinObject& WaySystem() const { return fWaySystem; }
    // A further, empty way system of the same game becomes the one made up.
    void NewWaySystem() { fWaySystem = Create(eWaySystems, TBrelloquinObject(), -1, "Ways"); }

    void SetBorder(const TPointList& border) const { fWaySystem.SetPoints(XN_WaySystemBorder, border, false); }

    // A way point appended to the way system; size -1 makes no scaling point.
    TPointObject AddPoint(const wxPoint& position, int size = -1, const wxString& name = {})
    {
        const TPointObject point = Create(ePoints, fWaySystem, XN_WaySystemPoints, name);
        point.SetPoint(XN_PointPosition, position, false);
        point.SetInt(XN_PointSize, size, false);
        return point;
    }

    static void Relate(const TPointObject& from, const std::vector<TPointObject>& to)
    {
        TObjectList list;
        from.GetLinks(XN_PointRelations, false, list);
        for (const TPointObject& point : to)
            list.PushBack(point);
        from.SetLinks(XN_PointRelations, list, false);
    }

    static void RelateBothWays(const TPointObject& a, const TPointObject& b)
    {
        Relate(a, {b});
        Relate(b, {a});
    }

private:
    TBrelloquinObject fWaySystem;
};

} // namespace waytest
