// TScrollView: a window onto a larger drawing surface with a scroll position clamped to a scroll
// area, and the process-wide current view that texture sprites place themselves through.
#pragma once

#include <wx/gdicmn.h>

class TScrollView
{
public:
    struct TScrollPositionF
    {
        double x;
        double y;
    };

    TScrollView();
    TScrollView(const TScrollView&) = delete;
    TScrollView& operator=(const TScrollView&) = delete;
    // Not virtual on purpose: views are destroyed through their own type.
    ~TScrollView();

    virtual void Draw();

    // The view that drawing currently goes through; null before any view was made current.
    static TScrollView* GetCurrent();
    void MakeCurrent();

    void Reset(int width, int height);
    TScrollView& SetSceneSize(int width, int height);
    TScrollView& SetScrollArea(const wxRect& area, int width, int height);
    int GetSceneWidth() const { return fSceneSize.x; }
    int GetSceneHeight() const { return fSceneSize.y; }
    void GetScrollArea(wxRect& area) const { area = fScrollArea; }

    void SetViewSize(int width, int height);
    wxPoint GetViewSize() const { return fViewSize; }
    void SetOrigin(int x, int y);
    wxPoint GetOrigin() const { return fOrigin; }

    TScrollView& SetScrollX(float x);
    TScrollView& SetScrollY(float y);
    // Unclamped: the screen quake shakes the view beyond its area.
    void SetScrollPosition(const wxPoint& p);
    wxPoint GetScrollPosition() const { return fScrollPosition; }
    TScrollPositionF GetScrollPositionF() const { return fScrollPositionF; }

    void SetVisible(bool visible) { fVisible = visible; }
    bool IsVisible() const { return fVisible; }
    void SetScrollOnEdges(bool scrollOnEdges) { fScrollOnEdges = scrollOnEdges; }
    bool GetScrollOnEdges() const { return fScrollOnEdges; }

    void ViewToScene(wxPoint& result, const wxPoint& p) const;

private:
    bool fVisible;
    bool fScrollOnEdges;
    TScrollPositionF fScrollPositionF;
    wxPoint fScrollPosition;
    wxPoint fOrigin;
    wxPoint fSceneSize;
    wxRect fScrollArea;
    wxPoint fViewSize;
};
