// TCopyContext: what a data group needs of the object clipboard while it copies link values:
// deep copies of owned children, and the links into the tree being copied, which are re-made
// among the copies when the copy ends.
#pragma once

class TBrelloquinObject;

class TCopyContext
{
public:
    // What a copy makes of the links of the object it copies.
    enum class TLinkCopy {
        // A new object: a link that names no object of the target database (empty, of a table
        // only, of ids it cannot find) is left out of a list, and a link to any object keeps no ids.
        kFresh,
        // A backup: every link is kept as it is, the links that name no object included, so that
        // the backup gives them back. A backup taken again over an older one takes its links.
        kBackup,
        // A backup given back: its links come back as they are, and an object still there keeps
        // the plain links its lists hold, taking only those of the backup its lists lack.
        kRestore,
    };

    virtual ~TCopyContext() = default;

    virtual TLinkCopy GetLinkCopy() const { return TLinkCopy::kFresh; }

    // Copies child and everything it owns as a new owned object of newParent in fieldId.
    virtual void CopyOwnedChild(const TBrelloquinObject& child, const TBrelloquinObject& newParent, int fieldId) = 0;
    // Whether object lies inside the tree being copied.
    virtual bool IsInsideCopyRoot(const TBrelloquinObject& object) = 0;
    // Records that field fieldId of holder (a copy) links target, an object of the tree being
    // copied: the field gets target's copy when the copy ends.
    virtual void DeferLink(const TBrelloquinObject& target, const TBrelloquinObject& holder, int fieldId) = 0;
};
