// TRectPacker: best-fit search over the node tree, splitting on placement and merging on release.
#include "render/picture/TRectPacker.h"

#include <utility>

// The split sits a to the right and b below the region's top-left corner, e.g. region (0, 0, 256,
// 256) with a 64 and b 32 splits at (64, 32), with right width 192 and bottom height 224. The
// top-left quadrant starts marked used.
TRectPacker::TRectPacker(const TRect& region, int a, int b, TRectPacker* parent)
    : fRect(region)
    , fLeftWidth(a)
    , fRightWidth(region.GetRight() - (region.GetLeft() + a))
    , fTopHeight(b)
    , fBottomHeight(region.GetBottom() - (region.GetTop() + b))
    , fWidth(region.GetWidth())
    , fHeight(region.GetHeight())
    , fSplit(region.GetLeft() + a, region.GetTop() + b)
    , fParent(parent)
    , fUsedQuadrants(eTopLeft)
    , fFoundNode(nullptr)
    , fFoundKind(0)
{
}

TRectPacker::~TRectPacker() = default;

bool TRectPacker::FindPlace(int width, int height, float& score)
{
    // The search starts with the requested area and score 0, so the first fitting place becomes
    // the best.
    TSearch search{static_cast<float>(width) * static_cast<float>(height), 0.0f, nullptr, 0};
    Search(width, height, search);
    fFoundNode = search.bestNode;
    fFoundKind = search.bestKind;
    score = search.bestScore;
    return search.bestNode != nullptr;
}

void TRectPacker::Offer(TSearch& search, int kind, int width, int height)
{
    // The score is the part of the candidate that the piece fills, e.g. 32 x 32 in a 64 x 32 place
    // gives 0.5; 1.0 is an exact fit.
    const float score = search.area / (static_cast<float>(width) * static_cast<float>(height));
    // Strictly greater: earlier candidates and earlier nodes win ties.
    if (score > search.bestScore)
    {
        search.bestScore = score;
        search.bestNode = this;
        search.bestKind = kind;
    }
}

void TRectPacker::Search(int width, int height, TSearch& search)
{
    // Children are searched first and only when their whole region can fit the piece; since ties
    // keep the earlier offer, a child's place beats an equal one in this node.
    for (auto& child : fChildren)
        if (child && child->fWidth >= width && child->fHeight >= height)
            child->Search(width, height, search);

    // A split on the right or bottom edge leaves no quadrant on that side, and those quadrants are
    // never offered.
    const bool hasRight = fSplit.x < fRect.GetRight();
    const bool hasBottom = fSplit.y < fRect.GetBottom();
    const bool topLeftFree = !(fUsedQuadrants & eTopLeft);
    const bool topRightFree = !(fUsedQuadrants & eTopRight) && hasRight;
    const bool bottomLeftFree = !(fUsedQuadrants & eBottomLeft) && hasBottom;
    const bool bottomRightFree = !(fUsedQuadrants & eBottomRight) && hasRight && hasBottom;

    // A quadrant that is part of a fitting column or row is not offered alone as well.
    bool topLeftAlone = topLeftFree;
    bool topRightAlone = topRightFree;
    bool bottomLeftAlone = bottomLeftFree;
    bool bottomRightAlone = bottomRightFree;

    // A column spans the node's full height, so only its width is tested; likewise each row below
    // tests only its height.
    if (topLeftFree && bottomLeftFree && fLeftWidth >= width)
    {
        Offer(search, eLeftColumn, fLeftWidth, fHeight);
        topLeftAlone = bottomLeftAlone = false;
    }
    if (topLeftFree && topRightFree && fTopHeight >= height)
    {
        Offer(search, eTopRow, fWidth, fTopHeight);
        topLeftAlone = topRightAlone = false;
    }
    if (topRightFree && bottomRightFree && fRightWidth >= width)
    {
        Offer(search, eRightColumn, fRightWidth, fHeight);
        topRightAlone = bottomRightAlone = false;
    }
    if (bottomLeftFree && bottomRightFree && fBottomHeight >= height)
    {
        Offer(search, eBottomRow, fWidth, fBottomHeight);
        bottomLeftAlone = bottomRightAlone = false;
    }
    // Single quadrants are offered in the order top-left, top-right, bottom-right, bottom-left,
    // and that order decides ties among them.
    if (topLeftAlone && fLeftWidth >= width && fTopHeight >= height)
        Offer(search, eTopLeft, fLeftWidth, fTopHeight);
    if (topRightAlone && fRightWidth >= width && fTopHeight >= height)
        Offer(search, eTopRight, fRightWidth, fTopHeight);
    if (bottomRightAlone && fRightWidth >= width && fBottomHeight >= height)
        Offer(search, eBottomRight, fRightWidth, fBottomHeight);
    if (bottomLeftAlone && fLeftWidth >= width && fBottomHeight >= height)
        Offer(search, eBottomLeft, fLeftWidth, fBottomHeight);
}

// The place of a kind is the union of its quadrants, cut at the split point.
TRect TRectPacker::RegionOf(int kind) const
{
    const int l = fRect.GetLeft(), t = fRect.GetTop(), r = fRect.GetRight(), b = fRect.GetBottom();
    switch (kind)
    {
    case eTopLeft: return TRect(l, t, fSplit.x, fSplit.y);
    case eTopRight: return TRect(fSplit.x, t, r, fSplit.y);
    case eBottomLeft: return TRect(l, fSplit.y, fSplit.x, b);
    case eBottomRight: return TRect(fSplit.x, fSplit.y, r, b);
    case eLeftColumn: return TRect(l, t, fSplit.x, b);
    case eTopRow: return TRect(l, t, r, fSplit.y);
    case eRightColumn: return TRect(fSplit.x, t, r, b);
    default: return TRect(l, fSplit.y, r, b); // eBottomRow
    }
}

void TRectPacker::TakePlace(TRect& region, int width, int height)
{
    TRectPacker& node = *fFoundNode;
    // Marks every quadrant the chosen kind covers, e.g. eRightColumn marks top-right and
    // bottom-right.
    node.fUsedQuadrants |= fFoundKind;
    region = node.RegionOf(fFoundKind);
    // An exact fit needs no child; otherwise a child covers the whole place, with the piece as its
    // taken top-left corner.
    if (region.GetWidth() > width || region.GetHeight() > height)
    {
        // Every split marks a new quadrant and a child lives only while its quadrant is marked,
        // so a free slot always exists; the test keeps a broken tree from writing past the array.
        for (auto& child : node.fChildren)
            if (!child)
            {
                child = std::make_unique<TRectPacker>(region, width, height, &node);
                break;
            }
    }
}

void TRectPacker::Free(const TRect& place)
{
    // The place is freed in the deepest node whose region contains it; a place equal to a child's
    // whole region goes to that child.
    for (auto& child : fChildren)
        if (child && child->fRect.Contains(place))
        {
            child->Free(place);
            return;
        }
    ReleaseRegion(place);
}

void TRectPacker::ReleaseRegion(const TRect& place)
{
    // Each flag tells on which side of the split the place reaches, so a column or row clears both
    // of its quadrants.
    const bool left = place.GetLeft() < fSplit.x;
    const bool right = fSplit.x < place.GetRight();
    const bool top = place.GetTop() < fSplit.y;
    const bool bottom = fSplit.y < place.GetBottom();
    if (left && top)
        fUsedQuadrants &= ~eTopLeft;
    if (right && top)
        fUsedQuadrants &= ~eTopRight;
    if (right && bottom)
        fUsedQuadrants &= ~eBottomRight;
    if (left && bottom)
        fUsedQuadrants &= ~eBottomLeft;

    // An emptied child is removed and its whole region is released in the parent, which can empty
    // and remove the parent in turn, up to the root.
    if (fParent && fUsedQuadrants == 0)
    {
        TRectPacker* parent = fParent;
        for (auto& slot : parent->fChildren)
            if (slot.get() == this)
            {
                // Keeps this node alive until the parent has released its region; nothing of
                // this node is touched after that.
                std::unique_ptr<TRectPacker> dying = std::move(slot);
                parent->ReleaseRegion(dying->fRect);
                return;
            }
    }
}
