// TLink: link values, their equality, the any-object marker and the XML forms of links and link lists.
#include "data/model/TLink.h"

#include "data/files/XMLNames.h"
#include "data/files/TXMLReader.h"
#include "data/files/TXMLValue.h"
#include "data/files/TXMLWriter.h"

TLink::TLink(const TBrelloquinObject& target, int fieldId, bool parentLink)
    : fFieldId(fieldId), fParentLink(parentLink)
{
    // A link to the any-object marker is an any link, so documents and the export say so.
    if (target.IsAny())
        fAny = true;
    else
        fTarget.Attach(&target);
}

TLink::TLink(const TObjectId& unresolved, int fieldId, bool parentLink)
    : fTarget(unresolved), fFieldId(fieldId), fParentLink(parentLink)
{
}

TLink::TLink(const TLink& other)
    : fTarget(other.fTarget), fFieldId(other.fFieldId), fParentLink(other.fParentLink), fAny(other.fAny)
{
}

TLink& TLink::operator=(const TLink& other)
{
    fTarget.Attach(&other.fTarget);
    fFieldId = other.fFieldId;
    fParentLink = other.fParentLink;
    fAny = other.fAny;
    return *this;
}

TLink TLink::AnyObject()
{
    TLink link;
    link.fAny = true;
    return link;
}

const TBrelloquinObject& TLink::GetAnyObjectMarker()
{
    static const TBrelloquinObject marker(1);
    return marker;
}

bool TLink::operator==(const TLink& other) const
{
    if (fAny || other.fAny)
        return fAny == other.fAny;
    return fTarget == other.fTarget && fFieldId == other.fFieldId && fParentLink == other.fParentLink;
}

void TLink::Clear()
{
    // A cleared link is empty: it keeps no stored ids either.
    fTarget.Release(true);
    fTarget.GetUnresolvedId() = TObjectId();
    fFieldId = -1;
    fParentLink = false;
    fAny = false;
}

const TBrelloquinObject& TLink::GetObject() const
{
    return fAny ? GetAnyObjectMarker() : fTarget;
}

bool TLink::CompareByOrder(const TLink& a, const TLink& b)
{
    return a.GetObject().GetOrder() < b.GetObject().GetOrder();
}

bool TLink::IsHeldBy(const TWrittenObjects* written) const
{
    return !written || fAny || fTarget.IsEmpty() || written->count(fTarget.GetTarget()) != 0;
}

void TLink::WriteXML(TXMLWriter& writer, int elementNameId, const TWrittenObjects* written) const
{
    if (!IsHeldBy(written)) {
        TLink().WriteXML(writer, elementNameId);
        return;
    }
    writer.BeginStartTag(elementNameId);
    writer.WriteAttribute(XN_parentLink, TXMLValue(fParentLink));
    if (fAny)
        writer.WriteAttribute(XN_LinkAny, TXMLValue(true));
    const TObjectId& id = fTarget.GetId();
    const TObjectId& stored = fTarget.GetUnresolvedId();
    if (id.fObjectId == -1 && id.fTableId == -1 && stored.fObjectId != -1) {
        // Never resolved: the stored ids survive until the next read resolves them.
        writer.WriteAttribute(XN_version, TXMLValue(-2));
        writer.WriteAttribute(XN_tableId, TXMLValue(stored.fTableId));
        writer.WriteAttribute(XN_id, TXMLValue(stored.fObjectId));
    } else {
        writer.WriteAttribute(XN_id, TXMLValue(id.fObjectId));
        writer.WriteAttribute(XN_tableId, TXMLValue(id.fTableId));
    }
    writer.EndStartTag(false);
}

void TLink::ReadXML(TXMLReader& reader)
{
    Clear();
    fParentLink = reader.GetBool(XN_parentLink, false);
    const int tableId = reader.GetInt(XN_tableId, -1);
    const int version = reader.GetInt(XN_version, -1);
    TObjectId& stored = fTarget.GetUnresolvedId();
    stored.fTableId = tableId;
    stored.fObjectId = reader.GetInt(XN_id, -1);
    if (version != -2) {
        stored.fOrder = -1;
        stored.fDatabaseInstance = -1;
    }
    if (reader.GetBool(XN_LinkAny, false))
        fAny = true;
}

bool TLink::ReadXMLElement(TXMLReader& reader, int elementNameId)
{
    const bool matched = reader.IsName(elementNameId);
    if (matched)
        ReadXML(reader);
    reader.NextSibling();
    return matched;
}

bool TLink::ReadLinkList(TXMLReader& reader, int fieldId, std::vector<TLink>& links)
{
    const bool matched = reader.IsName(fieldId);
    if (matched) {
        // The old entries go without deleting what they owned: the document states ownership anew.
        links.clear();
        if (reader.FirstChild()) {
            // Read into a list kept between calls and copied over at its size: a list read
            // link by link would grow several times. A very long list does not keep its room.
            constexpr size_t kKeptScratchLinks = 1024;
            thread_local std::vector<TLink> scratch;
            scratch.clear();
            do {
                scratch.emplace_back();
                scratch.back().ReadXML(reader);
            } while (reader.NextSibling());
            reader.ToParent();
            links.reserve(scratch.size());
            links.insert(links.end(), scratch.begin(), scratch.end());
            // A copied handle keeps its stored ids only when they name an object: an entry that
            // names a table but no object keeps that table as it was read.
            for (size_t i = 0; i < scratch.size(); ++i)
                links[i].GetUnresolvedId() = scratch[i].GetUnresolvedId();
            if (scratch.capacity() > kKeptScratchLinks)
                std::vector<TLink>().swap(scratch);
            else
                scratch.clear();
        }
    }
    reader.NextSibling();
    return matched;
}

bool TLink::WriteLinkList(TXMLWriter& writer, int fieldId, const std::vector<TLink>& links,
                          const TWrittenObjects* written)
{
    writer.OpenElement(fieldId);
    for (const TLink& link : links)
        if (link.IsHeldBy(written))
            link.WriteXML(writer, XN_Link);
    writer.CloseElement(fieldId);
    return true;
}
