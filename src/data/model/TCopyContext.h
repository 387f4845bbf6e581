// TCopyContext: what a data group needs of the object clipboard while it copies link values:
// deep copies of owned children, and the links into the tree being copied, which are re-made
// among the copies when the copy ends.
#pragma once

class TBrelloquinObject;

class TCopyContext
{
public:
    virtual ~TCopyContext() = default;

    // Copies child and everything it owns as a new owned object of newParent in fieldId.
    virtual void CopyOwnedChild(const TBrelloquinObject& child, const TBrelloquinObject& newParent, int fieldId) = 0;
    // Whether object lies inside the tree being copied.
    virtual bool IsInsideCopyRoot(const TBrelloquinObject& object) = 0;
    // Records that field fieldId of holder (a copy) links target, an object of the tree being
    // copied: the field gets target's copy when the copy ends.
    virtual void DeferLink(const TBrelloquinObject& target, const TBrelloquinObject& holder, int fieldId) = 0;
};
