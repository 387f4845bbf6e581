// TScrollView: scroll clamping, scroll areas and the current view.
#include "render/picture/TScrollView.h"

namespace
{
TScrollView* gCurrentView = nullptr;

// One axis of the clamp: the view's far edge may not pass the area's far edge, and the near edge
// wins when the area is narrower than the view.
float ClampAxis(float position, int areaStart, int areaInclusiveEnd, int viewLength)
{
    if (static_cast<float>(areaInclusiveEnd) < position + static_cast<float>(viewLength))
        position = static_cast<float>(areaInclusiveEnd + 1 - viewLength);
    if (static_cast<float>(areaStart) > position)
        position = static_cast<float>(areaStart);
    return position;
}
} // namespace

TScrollView::TScrollView()
    : fVisible(true)
    , fScrollOnEdges(false)
    , fScrollPositionF{0.0, 0.0}
    , fScrollPosition(0, 0)
    , fOrigin(0, 0)
    , fSceneSize(0, 0)
    , fScrollArea(0, 0, 0, 0)
    , fViewSize(0, 0)
{
}

TScrollView::~TScrollView()
{
    if (gCurrentView == this)
        gCurrentView = nullptr;
}

void TScrollView::Draw()
{
}

TScrollView* TScrollView::GetCurrent()
{
    return gCurrentView;
}

void TScrollView::MakeCurrent()
{
    gCurrentView = this;
}

void TScrollView::Reset(int width, int height)
{
    fScrollPositionF = {0.0, 0.0};
    fScrollPosition = wxPoint(0, 0);
    fOrigin = wxPoint(0, 0);
    SetSceneSize(width, height);
    SetViewSize(width, height);
}

TScrollView& TScrollView::SetSceneSize(int width, int height)
{
    fScrollArea = wxRect(0, 0, width, height);
    fSceneSize = wxPoint(width, height);
    return *this;
}

TScrollView& TScrollView::SetScrollArea(const wxRect& area, int width, int height)
{
    fSceneSize = wxPoint(width, height);
    wxRect a = area;
    if (a.x < 0 || a.x > width)
        a.x = 0;
    if (a.GetRight() < 0 || a.GetRight() > width)
        a.width = width;
    if (a.y < 0 || a.y > height)
        a.y = 0;
    if (a.GetBottom() < 0 || a.GetBottom() > height)
        a.height = height;
    fScrollArea = a;
    SetScrollX(static_cast<float>(fScrollPositionF.x));
    SetScrollY(static_cast<float>(fScrollPositionF.y));
    return *this;
}

void TScrollView::SetViewSize(int width, int height)
{
    fViewSize = wxPoint(width, height);
}

void TScrollView::SetOrigin(int x, int y)
{
    fOrigin = wxPoint(x, y);
}

TScrollView& TScrollView::SetScrollX(float x)
{
    x = ClampAxis(x, fScrollArea.x, fScrollArea.GetRight(), fViewSize.x);
    fScrollPosition.x = static_cast<int>(x);
    fScrollPositionF.x = static_cast<double>(x);
    return *this;
}

TScrollView& TScrollView::SetScrollY(float y)
{
    y = ClampAxis(y, fScrollArea.y, fScrollArea.GetBottom(), fViewSize.y);
    fScrollPosition.y = static_cast<int>(y);
    fScrollPositionF.y = static_cast<double>(y);
    return *this;
}

void TScrollView::SetScrollPosition(const wxPoint& p)
{
    fScrollPosition = p;
    fScrollPositionF = {static_cast<double>(p.x), static_cast<double>(p.y)};
}

void TScrollView::ViewToScene(wxPoint& result, const wxPoint& p) const
{
    result = p + fScrollPosition - fOrigin;
}
