// TDataGroup: one object as an element of a database document (written, read back) and the
// resolution of its links once the whole document has been read.
#include "data/model/TDataGroup.h"

#include "data/files/GameXMLNames.h"
#include "data/model/TBrelloquin.h"
#include "data/model/TTableClass.h"
#include "data/files/TXMLReader.h"
#include "data/files/TXMLValue.h"
#include "data/files/TXMLWriter.h"
#include "data/files/XMLNames.h"

#include <wx/log.h>

#include <vector>

// A value the writer cannot put in a document that is read back fails the document at once, named
// with its object and field; after that nothing more is written.
bool TDataGroup::WriteXML(TXMLWriter& writer) const
{
    if (writer.HasFailed())
        return false;
    const int elementName = fTableClass->GetSingularXmlId();
    const auto fail = [&](int fieldId) {
        wxLogError("TDataGroup::WriteXML: %s '%s' (id %d) cannot be written: its field %s %s", GetXMLName(elementName),
                   fName, fOwner->GetId().fObjectId, GetXMLName(fieldId), writer.GetFailure());
        return false;
    };
    // A start tag too long is named by the value that makes it long, not by the one where it
    // passed the limit.
    const auto failInTag = [&](int fieldId) {
        const int longest = writer.GetLongestAttribute();
        return fail(longest != -1 ? longest : fieldId);
    };
    writer.BeginStartTag(elementName);
    writer.WriteAttribute(XN_name, TXMLValue(fName));
    writer.WriteAttribute(XN_id, TXMLValue(fOwner->GetId().fObjectId));
    writer.WriteAttribute(XN_order, TXMLValue(fOwner->GetOrder()));
    if (writer.HasFailed())
        return failInTag(XN_name);
    const auto& fields = fTableClass->GetSelectedFields();
    for (const TFieldDefinition* field : fields) {
        WriteFieldAttribute(writer, field->GetType(), field->GetFieldId(), GetValueSlot(*field));
        if (writer.HasFailed())
            return failInTag(field->GetFieldId());
    }
    writer.EndStartTag(true);
    const TWrittenObjects* written = fDatabase ? fDatabase->GetWrittenObjects() : nullptr;
    for (const TFieldDefinition* field : fields) {
        WriteFieldElement(writer, field->GetType(), field->GetFieldId(), GetValueSlot(*field), written);
        if (writer.HasFailed())
            return fail(field->GetFieldId());
    }
    writer.CloseElement(elementName);
    return true;
}

bool TDataGroup::ReadXML(TXMLReader& reader, int tableId, int databaseInstance)
{
    if (!reader.IsName(fTableClass->GetSingularXmlId()))
        return false;
    const int objectId = reader.GetInt(XN_id, -1);
    const int order = reader.GetInt(XN_order, -1);
    fOwner->SetId(TObjectId(objectId, order, tableId, databaseInstance));
    fName = reader.GetString(XN_name);

    const auto& fields = fTableClass->GetSelectedFields();
    for (const TFieldDefinition* field : fields)
        ReadFieldAttribute(reader, field->GetType(), field->GetFieldId(), GetValueSlot(*field));
    if (!reader.FirstChild())
        return true;
    for (const TFieldDefinition* field : fields) {
        const int fieldId = field->GetFieldId();
        // Games that lack the interfaces list are common; asking for it only when it is there
        // keeps the element of the next field for that field.
        if (fieldId == XN_GameInterfaces && !reader.IsName(fieldId))
            continue;
        if (!ReadFieldElement(reader, *this, field->GetType(), fieldId, GetValueSlot(*field))) {
            wxLogWarning("Problem reading from field %s", GetXMLName(fieldId));
            if (fDatabase)
                fDatabase->NoteReadProblem();
            break;
        }
    }
    reader.ToParent();
    return true;
}

bool TDataGroup::SetupLinks(TBrelloquin& database)
{
    for (const TFieldDefinition* field : fTableClass->GetSelectedFields()) {
        void* slot = GetValueSlot(*field);
        if (!slot)
            continue;
        const int fieldId = field->GetFieldId();
        if (field->GetType() == ftLink)
            database.SetupLink(AsLink(slot), *fOwner, fieldId);
        else if (field->GetType() == ftLinkList)
            database.SetupLinkList(AsLinkList(slot), *fOwner, fieldId);
    }
    return true;
}
