// TLink: link values, their equality, the any-object marker and the XML forms of links and link lists.
#include "data/model/TLink.h"

#include "data/files/XMLNames.h"
#include "data/files/TXMLReader.h"
#include "data/files/TXMLValue.h"
#include "data/files/TXMLWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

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

TLink::TLink(TLink&& other) noexcept
    : fFieldId(other.fFieldId), fParentLink(other.fParentLink), fAny(other.fAny)
{
    fTarget.TakeOver(other.fTarget);
}

TLink& TLink::operator=(TLink&& other) noexcept
{
    fTarget.TakeOver(other.fTarget);
    fFieldId = other.fFieldId;
    fParentLink = other.fParentLink;
    fAny = other.fAny;
    return *this;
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

namespace {

// The whole number an id attribute of a link element holds; false, with the fault told when asked
// for, where the attribute is missing or holds anything else.
bool ReadId(const char* text, int attribute, int& value, TLink::TFault* fault)
{
    if (TXMLValue::ParseWholeNumber(text, value))
        return true;
    if (fault) {
        fault->attribute = attribute;
        fault->missing = text == nullptr;
        // A message shows the start of a long text, cut between characters.
        constexpr size_t kShownBytes = 40;
        size_t length = text ? std::strlen(text) : 0;
        const bool cut = length > kShownBytes;
        if (cut) {
            length = kShownBytes;
            while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
                --length;
        }
        fault->text = wxString::FromUTF8(text ? text : "", length) + (cut ? "..." : "");
    }
    return false;
}

} // namespace

bool TLink::ParseIds(const char* id, const char* tableId, int& objectIdValue, int& tableIdValue, TFault* fault)
{
    return ReadId(id, XN_id, objectIdValue, fault) && ReadId(tableId, XN_tableId, tableIdValue, fault);
}

wxString TLink::TFault::Describe() const
{
    const wxString name = GetXMLName(attribute);
    if (missing)
        return "it has no " + name;
    return "its " + name + " \"" + text + "\" is not a whole number";
}

bool TLink::ReadXML(TXMLReader& reader, TFault* fault)
{
    Clear();
    const bool parentLink = reader.GetBool(XN_parentLink, false);
    // An id that is not a whole number names no object: read as a number, it would name another.
    int objectId = -1;
    int tableId = -1;
    if (!ParseIds(reader.GetAttributeText(XN_id), reader.GetAttributeText(XN_tableId), objectId, tableId, fault)) {
        if (fault)
            fault->owning = parentLink;
        return false;
    }
    fParentLink = parentLink;
    const int version = reader.GetInt(XN_version, -1);
    TObjectId& stored = fTarget.GetUnresolvedId();
    stored.fTableId = tableId;
    stored.fObjectId = objectId;
    if (version != -2) {
        stored.fOrder = -1;
        stored.fDatabaseInstance = -1;
    }
    if (reader.GetBool(XN_LinkAny, false))
        fAny = true;
    return true;
}

bool TLink::ReadXMLElement(TXMLReader& reader, int elementNameId, std::vector<TFault>* faults)
{
    const bool matched = reader.IsName(elementNameId);
    TFault fault;
    if (matched && !ReadXML(reader, &fault) && faults)
        faults->push_back(std::move(fault));
    reader.NextSibling();
    return matched;
}

bool TLink::ReadLinkList(TXMLReader& reader, int fieldId, TLinkList& links, std::vector<TFault>* faults)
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
            TFault fault;
            do {
                scratch.emplace_back();
                if (!scratch.back().ReadXML(reader, &fault)) {
                    scratch.pop_back();
                    if (faults)
                        faults->push_back(std::move(fault));
                }
            } while (reader.NextSibling());
            reader.ToParent();
            links.reserve(scratch.size());
            links.insert(links.end(), scratch.begin(), scratch.end());
            if (scratch.capacity() > kKeptScratchLinks)
                std::vector<TLink>().swap(scratch);
            else
                scratch.clear();
        }
    }
    reader.NextSibling();
    return matched;
}

bool TLink::WriteLinkList(TXMLWriter& writer, int fieldId, const TLinkList& links,
                          const TWrittenObjects* written)
{
    writer.OpenElement(fieldId);
    for (const TLink& link : links)
        if (link.IsHeldBy(written))
            link.WriteXML(writer, XN_Link);
    writer.CloseElement(fieldId);
    return true;
}

TLinkList::TLinkList(TLinkList&& other) noexcept : fLinks(std::move(other.fLinks)), fFirst(other.fFirst)
{
    other.fLinks.clear();
    other.fFirst = 0;
}

TLinkList& TLinkList::operator=(const TLinkList& other)
{
    if (&other != this) {
        TStorage links(other.begin(), other.end());
        fLinks.swap(links);
        fFirst = 0;
    }
    return *this;
}

TLinkList& TLinkList::operator=(TLinkList&& other) noexcept
{
    if (&other != this) {
        fLinks = std::move(other.fLinks);
        fFirst = other.fFirst;
        other.fLinks.clear();
        other.fFirst = 0;
    }
    return *this;
}

void TLinkList::clear()
{
    fLinks.clear();
    fFirst = 0;
}

void TLinkList::pop_back()
{
    fLinks.pop_back();
    if (fLinks.size() == fFirst)
        clear();
}

TLinkList::iterator TLinkList::erase(const_iterator position)
{
    const size_t index = static_cast<size_t>(position - begin());
    if (2 * index >= size()) {
        fLinks.erase(position);
        return begin() + static_cast<std::ptrdiff_t>(index);
    }
    // The links before it move one place on, and the first entry is spent.
    for (size_t at = fFirst + index; at > fFirst; --at)
        fLinks[at] = std::move(fLinks[at - 1]);
    fLinks[fFirst].Clear();
    ++fFirst;
    DropSpent();
    return begin() + static_cast<std::ptrdiff_t>(index);
}

TLinkList::iterator TLinkList::erase(const_iterator first, const_iterator last)
{
    const auto index = first - begin();
    fLinks.erase(first, last);
    return begin() + index;
}

void TLinkList::DropSpent()
{
    if (fFirst < size())
        return;
    fLinks.erase(fLinks.begin(), fLinks.begin() + static_cast<std::ptrdiff_t>(fFirst));
    fFirst = 0;
}

void TLinkList::FindLinksTo(const TBrelloquinObject& target, std::vector<size_t>& positions) const
{
    positions.clear();
    const size_t count = size();
    if (count == 0)
        return;
    if (target.IsEmpty() || target.IsAny() || target.GetRegisteredHandles().size() >= count) {
        for (size_t i = 0; i < count; ++i)
            if ((*this)[i].GetObject() == target)
                positions.push_back(i);
        return;
    }
    // A link to target holds one of target's handles: where that handle lies inside this list
    // says the link's position.
    const auto first = reinterpret_cast<std::uintptr_t>(&front().GetHandle());
    for (const TBrelloquinObject* handle : target.GetRegisteredHandles()) {
        const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(handle) - first;
        if (offset % sizeof(TLink) != 0 || offset / sizeof(TLink) >= count)
            continue;
        const size_t index = offset / sizeof(TLink);
        const TLink& link = (*this)[index];
        if (&link.GetHandle() == handle && link.GetObject() == target)
            positions.push_back(index);
    }
    std::sort(positions.begin(), positions.end());
}
