// TRect: the renderer's edge rectangle (left, top, right, bottom; right and bottom exclusive), used
// by texture pieces and the page packer, with conversions to and from the base library's wxRect.
#pragma once

#include <wx/gdicmn.h>

class TRect
{
public:
    // A rectangle that was never set: (0, 0, -1, -1), width and height -1.
    TRect();
    TRect(int left, int top, int right, int bottom);

    TRect& Clear();

    int GetLeft() const { return fLeft; }
    int GetTop() const { return fTop; }
    int GetRight() const { return fRight; }
    int GetBottom() const { return fBottom; }
    TRect& SetLeft(int left);
    TRect& SetTop(int top);
    TRect& SetRight(int right);
    TRect& SetBottom(int bottom);

    int GetWidth() const { return fRight - fLeft; }
    int GetHeight() const { return fBottom - fTop; }
    TRect& SetWidth(int width);
    TRect& SetHeight(int height);

    // A rectangle contains itself; only the stored edges are compared.
    bool Contains(const TRect& r) const;

    void ToWxRect(wxRect& result) const;
    void AssignWxRect(const wxRect& r);

    bool operator==(const TRect& other) const = default;

private:
    int fLeft;
    int fTop;
    int fRight;
    int fBottom;
};

// result := a clipped to b; returns whether a and b overlap at all (callers test it before using result).
bool ClipRect(wxRect& result, const wxRect& a, const wxRect& b);
