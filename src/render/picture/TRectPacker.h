// TRectPacker: one node of the quad-splitting best-fit packer that places texture pieces on a page.
// A node covers a region split at one point into four quadrants; places are taken from single
// quadrants or from two neighbouring ones, and a larger region than needed gets a child node.
#pragma once

#include "render/picture/TRect.h"

#include <memory>

class TRectPacker
{
public:
    // Quadrant bits and the kinds of place a node offers (a kind is the bits it takes).
    enum : int
    {
        eTopLeft = 1,
        eTopRight = 2,
        eBottomLeft = 4,
        eBottomRight = 8,
        eTopRow = eTopLeft | eTopRight,
        eLeftColumn = eTopLeft | eBottomLeft,
        eRightColumn = eTopRight | eBottomRight,
        eBottomRow = eBottomLeft | eBottomRight,
    };

    // A node on region whose first place, a x b at the region's top-left corner, is taken.
    TRectPacker(const TRect& region, int a, int b, TRectPacker* parent);
    TRectPacker(const TRectPacker&) = delete;
    TRectPacker& operator=(const TRectPacker&) = delete;
    ~TRectPacker();

    // Searches this node and its children for the best place of width x height; the score of the
    // best place (its used fraction) goes to score. Remembers the result for TakePlace.
    bool FindPlace(int width, int height, float& score);
    // Takes the place found by the last FindPlace on this node; region receives the quadrant
    // region, whose top-left width x height the caller uses.
    void TakePlace(TRect& region, int width, int height);
    // Gives a place back; empty child nodes are merged into their parents.
    void Free(const TRect& place);
    bool IsEmpty() const { return fUsedQuadrants == 0; }

    const TRect& GetRect() const { return fRect; }
    wxPoint GetSplitPoint() const { return fSplit; }
    int GetUsedQuadrants() const { return fUsedQuadrants; }
    // The child in slot 0..3, or null.
    const TRectPacker* GetChild(int slot) const { return fChildren[slot].get(); }

private:
    struct TSearch
    {
        float area;
        float bestScore;
        TRectPacker* bestNode;
        int bestKind;
    };

    void Search(int width, int height, TSearch& search);
    void Offer(TSearch& search, int kind, int width, int height);
    TRect RegionOf(int kind) const;
    void ReleaseRegion(const TRect& place);

    TRect fRect;
    int fLeftWidth;
    int fRightWidth;
    int fTopHeight;
    int fBottomHeight;
    int fWidth;
    int fHeight;
    wxPoint fSplit;
    std::unique_ptr<TRectPacker> fChildren[4];
    TRectPacker* fParent;
    int fUsedQuadrants;
    // The outcome of the last FindPlace started at this node.
    TRectPacker* fFoundNode;
    int fFoundKind;
};
