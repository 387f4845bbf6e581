// The SQLite export walk: the database, its tables and their objects, like a game document.
#include "data/TBrelloquin.h"

#include "data/TDataGroup.h"
#include "data/TProgressEvent.h"
#include "data/TSQLWriter.h"
#include "data/TTable.h"
#include "data/TTableClass.h"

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
    for (const auto& object : fObjects) {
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
    TSQLWriter writer;
    if (!writer.Open(path) || !WriteSQL(writer, handler))
        return false;
    return writer.Close();
}

bool TBrelloquin::WriteSQL(TSQLWriter& writer, wxEvtHandler* handler)
{
    // Values of an older document's fields go with their blocks before the schema changes.
    RestoreCurrentSchema();
    writer.SetVersion(fCurrentVersion, fCurrentVersion);
    if (!fGameObject || !fGameTableClass)
        return false;
    // One transaction for the whole export: thousands of single-row commits would take minutes.
    writer.BeginTransaction();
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
    return writer.Commit();
}
