// TLink: link values, their equality and the any-object marker.
#include "data/TLink.h"

// A resolved link holding a pointer to its target object, plus the field and parent-link flag it
// belongs to.
TLink::TLink(const TBrelloquinObject& target, int fieldId, bool parentLink)
    : fTarget(&target), fFieldId(fieldId), fParentLink(parentLink)
{
}

// A link that still knows only the target's id, as when read before its object exists.
TLink::TLink(const TObjectId& unresolved, int fieldId, bool parentLink)
    : fTarget(unresolved), fFieldId(fieldId), fParentLink(parentLink)
{
}

// The copy keeps fAny, so copying an any-object link stays an any-object link.
TLink::TLink(const TLink& other)
    : fTarget(other.fTarget), fFieldId(other.fFieldId), fParentLink(other.fParentLink), fAny(other.fAny)
{
}

// Assignment attaches to the other link's target rather than copying it, and takes over the field,
// flag and fAny values.
TLink& TLink::operator=(const TLink& other)
{
    fTarget.Attach(&other.fTarget);
    fFieldId = other.fFieldId;
    fParentLink = other.fParentLink;
    fAny = other.fAny;
    return *this;
}

// The any-object link has an empty target; only fAny = 1 marks it.
TLink TLink::AnyObject()
{
    TLink link;
    link.fAny = 1;
    return link;
}

// A single static marker object, built with 1, that GetObject returns for every any-object link.
const TBrelloquinObject& TLink::GetAnyObjectMarker()
{
    static const TBrelloquinObject marker(1);
    return marker;
}

// Any-object links are equal only to each other, whatever their targets; other links must match in
// target, field and parent-link flag.
bool TLink::operator==(const TLink& other) const
{
    if (fAny == 1 || other.fAny == 1)
        return fAny == other.fAny;
    return fTarget == other.fTarget && fFieldId == other.fFieldId && fParentLink == other.fParentLink;
}

void TLink::Clear()
{
    // A cleared link is empty: it keeps no stored ids either.
    fTarget.Release(true);
    // Releasing the target is not enough; the unresolved id is also reset so a cleared link keeps
    // no stored id.
    fTarget.GetUnresolvedId() = TObjectId();
    fFieldId = -1;
    fParentLink = false;
    fAny = 0;
}

const TBrelloquinObject& TLink::GetObject() const
{
    return fAny == 1 ? GetAnyObjectMarker() : fTarget;
}

// Orders links by their objects' order; any-object links all compare by the marker's order.
bool TLink::CompareByOrder(const TLink& a, const TLink& b)
{
    return a.GetObject().GetOrder() < b.GetObject().GetOrder();
}
