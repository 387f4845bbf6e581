// TUndoStore: the object clipboard used as a stack of backups: a backup is a deep copy of an
// object, the last one pushed is on top, and popping it restores it under a parent.
#pragma once

#include "data/model/TClipboard.h"

class TUndoStore : public TClipboard
{
public:
    using TClipboard::TClipboard;

    // Copies object onto the stack.
    void Push(TBrelloquinObject& backup, const TBrelloquinObject& object) { Copy(backup, object); }
    // Restores the top backup as a new object of targetParent's field fieldId and drops it.
    void Pop(TBrelloquinObject& restored, const TBrelloquinObject& targetParent, int fieldId);
    // Drops a backup from the stack.
    void Remove(const TObjectId& backup);

    // Backups keep every link as it is, and a restore gives it back so.
    TLinkCopy GetLinkCopy() const override { return fRestoring ? TLinkCopy::kRestore : TLinkCopy::kBackup; }

private:
    bool fRestoring = false;
};
