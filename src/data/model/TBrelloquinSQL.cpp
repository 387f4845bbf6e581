// The SQLite export walk: the database, its tables and their objects, like a game document.
#include "data/model/TBrelloquin.h"

#include "data/model/TDataGroup.h"
#include "data/model/TProgressEvent.h"
#include "data/files/TReplacementFile.h"
#include "data/model/TSQLWriter.h"
#include "data/model/TTable.h"
#include "data/model/TTableClass.h"

#include <wx/log.h>

bool TDataGroup::WriteSQL(TSQLWriter& writer) const
{
    const TObjectId& id = fOwner->GetId();
    writer.InsertObject(id.fTableId, id.fObjectId, fName);
    for (const TFieldDefinition* field : fTableClass->GetSelectedFields())
        if (void* slot = GetValueSlot(*field))
            writer.InsertValue(id.fTableId, id.fObjectId, field->GetFieldId(), field->GetType(), slot);
    return true;
}

bool TTable::WriteSQL(TSQLWriter& writer)
{
    if (!fTableClass->IsInDocument(writer))
        return true;
    for (const auto& object : Objects()) {
        TBrelloquinObject parent;
        object->GetParent(parent);
        if (!object->IsEmpty() && !parent.IsEmpty())
            object->GetDataGroup()->WriteSQL(writer);
    }
    return true;
}

bool TBrelloquin::ExportSQL(const wxFileName& path, wxEvtHandler* handler)
{
    if (!PrepareSave(path, handler))
        return false;
    // The export is built in a new file beside the target and replaces it only when every row is
    // in: an older file (an earlier export, or anything else) is never mixed with the new rows,
    // and a failed export leaves it as it was.
    TReplacementFile replacement;
    if (!replacement.Begin(path))
        return false;
    TSQLWriter writer;
    if (!writer.Open(wxFileName(replacement.GetPath())))
        return false;
    const bool written = WriteSQL(writer, handler) && !writer.HasFailed();
    if (!writer.Close() || !written) {
        wxLogError("The export into %s failed; the file was left unchanged", replacement.GetTargetPath());
        return false;
    }
    return replacement.Commit();
}

bool TBrelloquin::WriteSQL(TSQLWriter& writer, wxEvtHandler* handler)
{
    // Values of an older document's fields go with their blocks before the schema changes.
    RestoreCurrentSchema();
    writer.SetVersion(fCurrentVersion, fCurrentVersion);
    if (!fGameObject || !fGameTableClass)
        return false;
    // One transaction for the whole export: thousands of single-row commits would take minutes.
    if (!writer.BeginTransaction())
        return false;
    TProgressEvent::Post(handler, "ProgressSave%s", -1, true);
    fGameTableClass->SelectFields(false, false, true);
    if (!fGameObject->GetDataGroup()->WriteSQL(writer)) {
        writer.Commit();
        return false;
    }
    for (TTable* table : fTablesInOrder) {
        TProgressEvent::Post(handler, "ProgressSave%s", table->GetTableId(), true);
        table->GetTableClass()->SelectFields(false, false, true);
        table->WriteSQL(writer);
    }
    return writer.Commit() && !writer.HasFailed();
}
