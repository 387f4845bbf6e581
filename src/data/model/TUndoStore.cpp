// TUndoStore: restoring and dropping backups.
#include "data/model/TUndoStore.h"

#include "data/model/TBrelloquin.h"

#include <wx/log.h>

// restored gets Attach(nullptr) first and keeps it when GetObjects finds nothing. The top backup
// is the last in the list. fRestoring is true only around DeepCopy, so GetLinkCopy answers
// kRestore just for that copy. The backup is deleted after copying.
void TUndoStore::Pop(TBrelloquinObject& restored, const TBrelloquinObject& targetParent, int fieldId)
{
    restored.Attach(nullptr);
    TObjectList backups;
    if (!GetObjects(backups)) {
        wxLogMessage("empty undo stack");
        return;
    }
    const TBrelloquinObject backup(*backups.Back());
    TBrelloquinObject copy;
    fRestoring = true;
    DeepCopy(copy, backup, targetParent, fieldId, true, true);
    fRestoring = false;
    GetDatabase()->DeleteObject(backup);
    restored = copy;
}

// An id of -1 or no database means there is nothing to drop; a failed lookup or delete is only
// logged.
void TUndoStore::Remove(const TObjectId& backup)
{
    if (backup.fObjectId == -1 || !GetDatabase())
        return;
    TBrelloquinObject object;
    if (!GetDatabase()->GetObject(backup, object, true)) {
        wxLogError("Destructor can't delete backup-object, object not found in undo-store.");
        return;
    }
    if (!GetDatabase()->DeleteObject(object))
        wxLogWarning("Can't remove '%s' from undo-store.", object.GetName());
}
