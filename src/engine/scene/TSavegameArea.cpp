// TSavegameArea: an inert rectangle of a menu scene.
#include "engine/scene/TSavegameArea.h"

TSavegameArea::TSavegameArea(const wxRect& area)
{
    fBounds = area;
    fNoApproach = true;
    fNoPostEvent = true;
    fRetryWithItem = false;
}

void TSavegameArea::HandleEvent(TEventRecord&)
{
}

bool TSavegameArea::HitTest(const wxPoint& point)
{
    return fActive && fBounds.Contains(point);
}

void TSavegameArea::GetActions(TObjectList&)
{
}
