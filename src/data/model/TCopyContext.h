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
        // A new object, as the clipboard pastes one: a list leaves out a link that names nothing
        // (empty, of a table only), a link of ids names the object of those ids in the target
        // database or nothing, and a link to any object keeps no ids.
        kFresh,
        // A backup: a link that names no object of the source's database (empty, of a table only,
        // of ids, to any object with ids) is kept as it is, so that the backup gives it back. A
        // backup taken again over an older one takes the links in place of the older one's.
        kBackup,
        // A backup given back: the links it kept come back as they are, but ids of a table name
        // the object of those ids again (or, where the list does not hold them, nothing when the
        // database has none). An object still there keeps the plain links its lists hold and
        // takes only those of the backup its lists lack.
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
