// The XML forms of field values: simple types as attributes of their object's element, the others
// as child elements named by the field, read back in the same order.
#include "data/model/FieldValue.h"

#include "data/model/TBrelloquin.h"
#include "data/model/TDataGroup.h"
#include "data/model/TLink.h"
#include "data/files/TXMLReader.h"
#include "data/files/TXMLValue.h"
#include "data/files/TXMLWriter.h"
#include "data/files/XMLNames.h"

#include <wx/log.h>

#include <vector>

void WriteFieldAttribute(TXMLWriter& writer, int type, int fieldId, void* slot)
{
    // Only the five simple types have an attribute form. Every other type is skipped here and goes
    // through WriteFieldElement.
    switch (type) {
    case ftBool:
        writer.WriteAttribute(fieldId, TXMLValue(AsBool(slot)));
        break;
    case ftInt:
        writer.WriteAttribute(fieldId, TXMLValue(AsInt(slot)));
        break;
    case ftString:
        writer.WriteAttribute(fieldId, TXMLValue(AsString(slot)));
        break;
    case ftPath:
        writer.WritePathAttribute(fieldId, AsPath(slot));
        break;
    case ftFloat:
        writer.WriteAttribute(fieldId, TXMLValue(AsFloat(slot)));
        break;
    default:
        break;
    }
}

void ReadFieldAttribute(TXMLReader& reader, int type, int fieldId, void* slot)
{
    // A missing attribute gives false, 0 or 0.0. These defaults differ from MakeFieldValue's -1
    // for ints and floats, so a read object need not equal a newly made one.
    switch (type) {
    case ftBool:
        AsBool(slot) = reader.GetBool(fieldId, false);
        break;
    case ftInt:
        AsInt(slot) = reader.GetInt(fieldId, 0);
        break;
    case ftString:
        AsString(slot) = reader.GetString(fieldId);
        break;
    case ftPath:
        AsPath(slot) = reader.GetPath(fieldId);
        break;
    case ftFloat:
        AsFloat(slot) = reader.GetFloat(fieldId, 0.0f);
        break;
    default:
        break;
    }
}

bool WriteFieldElement(TXMLWriter& writer, int type, int fieldId, void* slot, const TWrittenObjects* written)
{
    // Always answers true. The attribute types and unknown types write nothing here.
    switch (type) {
    case ftRectList:
        writer.WriteRectList(fieldId, AsRectList(slot));
        break;
    case ftSpriteList:
        writer.WriteSpriteList(fieldId, AsSpriteList(slot));
        break;
    case ftPointList:
        writer.WritePointList(fieldId, AsPointList(slot));
        break;
    case ftStringList:
        writer.WriteStringList(fieldId, AsStringList(slot));
        break;
    case ftIntList:
        writer.WriteIntList(fieldId, AsIntList(slot));
        break;
    case ftPathList:
        writer.WritePathList(fieldId, AsPathList(slot));
        break;
    case ftFloatList:
        writer.WriteFloatList(fieldId, AsFloatList(slot));
        break;
    case ftPoint:
        writer.WritePoint(fieldId, AsPoint(slot));
        break;
    case ftRect:
        writer.WriteRect(fieldId, AsRect(slot));
        break;
    case ftSprite:
        writer.WriteSprite(fieldId, AsSprite(slot));
        break;
    case ftLink:
        // written is passed on, so that links to objects outside the document are written as no
        // link.
        AsLink(slot).WriteXML(writer, fieldId, written);
        break;
    case ftLinkList:
        TLink::WriteLinkList(writer, fieldId, AsLinkList(slot), written);
        break;
    default:
        break;
    }
    return true;
}

namespace {

// A link read is dropped: the database counts a problem of the read.
void NoteDroppedLink(const TDataGroup& group)
{
    // A group without a database drops the link without counting it.
    if (TBrelloquin* database = group.GetDatabase())
        database->NoteReadProblem();
}

// A link inside the element of a value list is not followed: each is logged.
bool WarnOfStrayLinks(TXMLReader& reader, const TDataGroup& group, int fieldId, bool matched)
{
    // These are the stray links of the list read just made. ReadFieldElement evaluates that read
    // as an argument before this function runs.
    for (const auto& link : reader.TakeStrayLinks()) {
        const char* const kind = link.owning ? "owning link" : "link";
        int objectId = -1;
        int tableId = -1;
        TLink::TFault fault;
        // When the ids parse, the warning names the target. Otherwise it gives the fault's
        // description. Either way the link is dropped and counted.
        if (TLink::ParseIds(link.objectId ? link.objectId->c_str() : nullptr,
                            link.tableId ? link.tableId->c_str() : nullptr, objectId, tableId, &fault))
            wxLogWarning("TDataGroup::ReadXML: field %s of '%s' (id: %d) holds no links; the %s to object %d in table "
                         "%d inside its element is dropped",
                         GetXMLName(fieldId), group.GetName(), group.GetOwner()->GetId().fObjectId, kind, objectId,
                         tableId);
        else
            wxLogWarning("TDataGroup::ReadXML: field %s of '%s' (id: %d) holds no links; the %s inside its element is "
                         "malformed: %s; it is dropped",
                         GetXMLName(fieldId), group.GetName(), group.GetOwner()->GetId().fObjectId, kind,
                         fault.Describe());
        NoteDroppedLink(group);
    }
    // The list read's own result passes through unchanged. Stray links never make a field count as
    // unmatched.
    return matched;
}

// A link element that names no object is dropped: each is logged.
bool WarnOfMalformedLinks(const TDataGroup& group, int fieldId, const std::vector<TLink::TFault>& faults,
                          bool matched)
{
    for (const TLink::TFault& fault : faults) {
        wxLogWarning("TDataGroup::ReadXML: the %s in field %s of '%s' (id: %d) is malformed: %s; it is dropped",
                     fault.owning ? "owning link" : "link", GetXMLName(fieldId), group.GetName(),
                     group.GetOwner()->GetId().fObjectId, fault.Describe());
        NoteDroppedLink(group);
    }
    return matched;
}

} // namespace

bool ReadFieldElement(TXMLReader& reader, TDataGroup& group, int type, int fieldId, void* slot)
{
    switch (type) {
    case ftRectList:
        // Each list case reads the list first and then reports any link elements that were found
        // inside it.
        return WarnOfStrayLinks(reader, group, fieldId, reader.ReadRectList(fieldId, AsRectList(slot)));
    case ftSpriteList:
        return WarnOfStrayLinks(reader, group, fieldId, reader.ReadSpriteList(fieldId, AsSpriteList(slot)));
    case ftPointList:
        return WarnOfStrayLinks(reader, group, fieldId, reader.ReadPointList(fieldId, AsPointList(slot)));
    case ftStringList:
        return WarnOfStrayLinks(reader, group, fieldId, reader.ReadStringList(fieldId, AsStringList(slot)));
    case ftIntList:
        return WarnOfStrayLinks(reader, group, fieldId, reader.ReadIntList(fieldId, AsIntList(slot)));
    case ftPathList:
        return WarnOfStrayLinks(reader, group, fieldId, reader.ReadPathList(fieldId, AsPathList(slot)));
    case ftFloatList:
        return WarnOfStrayLinks(reader, group, fieldId, reader.ReadFloatList(fieldId, AsFloatList(slot)));
    case ftPoint:
        return reader.ReadPointElement(fieldId, AsPoint(slot));
    case ftRect:
        return reader.ReadRectElement(fieldId, AsRect(slot));
    case ftSprite:
        return reader.ReadSpriteElement(fieldId, AsSprite(slot));
    case ftLink: {
        // A savegame replaces the link: an object the old link owned goes first.
        if (reader.IsSaveGame() && slot) {
            // A separate handle on the old target. RemoveLinkValue may clear the link itself, so
            // it cannot be passed directly.
            const TBrelloquinObject previous(&AsLink(slot).GetObject());
            group.RemoveLinkValue(fieldId, previous, false);
        }
        std::vector<TLink::TFault> faults;
        // Faults are gathered during the read and logged afterwards. Each malformed link is
        // dropped while the field still counts as matched.
        const bool matched = AsLink(slot).ReadXMLElement(reader, fieldId, &faults);
        return WarnOfMalformedLinks(group, fieldId, faults, matched);
    }
    case ftLinkList: {
        std::vector<TLink::TFault> faults;
        const bool matched = TLink::ReadLinkList(reader, fieldId, AsLinkList(slot), &faults);
        return WarnOfMalformedLinks(group, fieldId, faults, matched);
    }
    default:
        // Types with no element form report a match without reading anything.
        return true;
    }
}
