// TSavegameArea: the rectangle of one savegame area of a menu scene. It shows nothing and starts
// nothing; the scene runtime tests it to find the slot a click selects.
#pragma once

#include "engine/scene/TDisplayObject.h"

#include <wx/gdicmn.h>

class TSavegameArea : public TDisplayObject
{
public:
    explicit TSavegameArea(const wxRect& area);

    void HandleEvent(TEventRecord& event) override;
    // Active, and the rectangle holds the point.
    bool HitTest(const wxPoint& point) override;
    void GetActions(TObjectList& actions) override;

    const wxRect& GetArea() const { return fBounds; }
};
