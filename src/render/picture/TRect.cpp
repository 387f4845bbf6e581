// TRect: edge rectangle arithmetic and the clipping step of sprite placement.
#include "render/picture/TRect.h"

// Right and bottom one below left and top give width and height -1, the never-set rectangle that
// Clear restores.
TRect::TRect()
    : fLeft(0), fTop(0), fRight(-1), fBottom(-1)
{
}

TRect::TRect(int left, int top, int right, int bottom)
    : fLeft(left), fTop(top), fRight(right), fBottom(bottom)
{
}

TRect& TRect::Clear()
{
    *this = TRect();
    return *this;
}

TRect& TRect::SetLeft(int left)
{
    fLeft = left;
    return *this;
}

TRect& TRect::SetTop(int top)
{
    fTop = top;
    return *this;
}

TRect& TRect::SetRight(int right)
{
    fRight = right;
    return *this;
}

TRect& TRect::SetBottom(int bottom)
{
    fBottom = bottom;
    return *this;
}

TRect& TRect::SetWidth(int width)
{
    // The right edge follows the current left edge, so the left edge must be set before the width.
    fRight = fLeft + width;
    return *this;
}

TRect& TRect::SetHeight(int height)
{
    fBottom = fTop + height;
    return *this;
}

bool TRect::Contains(const TRect& r) const
{
    // Pure edge comparison, so a rectangle with negative width or height can also be contained.
    return r.fLeft >= fLeft && r.fTop >= fTop && r.fRight <= fRight && r.fBottom <= fBottom;
}

void TRect::ToWxRect(wxRect& result) const
{
    // Right and bottom are exclusive, so the width is simply right - left.
    result = wxRect(fLeft, fTop, fRight - fLeft, fBottom - fTop);
}

void TRect::AssignWxRect(const wxRect& r)
{
    fLeft = r.x;
    fTop = r.y;
    // The exclusive right edge is x + width, e.g. x 10 and width 5 give right 15.
    fRight = r.x + r.width;
    fBottom = r.y + r.height;
}

bool ClipRect(wxRect& result, const wxRect& a, const wxRect& b)
{
    result = a;
    result.Intersect(b);
    // The overlap test is taken from a and b, not from result after Intersect.
    return a.Intersects(b);
}
