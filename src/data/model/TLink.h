// TLink: the value of a link field, the element of a link list and the record of an incoming
// link. Points at an object through a handle, stands for any object, or (between reading a
// document and resolving its links) carries the stored table and object ids.
#pragma once

#include "data/model/TBrelloquinObject.h"

#include <wx/string.h>

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

class TXMLReader;
class TXMLWriter;

class TLink
{
public:
    TLink() = default;
    TLink(const TBrelloquinObject& target, int fieldId, bool parentLink);
    TLink(const TObjectId& unresolved, int fieldId, bool parentLink);
    TLink(const TLink& other);
    TLink& operator=(const TLink& other);
    // A moved link takes its handle's place with the object along; the link moved from is empty.
    // A link without an object (empty, any, stored ids) is copied whole.
    TLink(TLink&& other) noexcept;
    TLink& operator=(TLink&& other) noexcept;
    ~TLink() = default;

    // A link that means any object.
    static TLink AnyObject();
    // The process-wide handle every any-object link answers as its object.
    static const TBrelloquinObject& GetAnyObjectMarker();

    bool operator==(const TLink& other) const;
    bool operator!=(const TLink& other) const { return !(*this == other); }

    void Clear();
    const TBrelloquinObject& GetObject() const;
    TObjectId& GetUnresolvedId() { return fTarget.GetUnresolvedId(); }
    const TObjectId& GetUnresolvedId() const { return fTarget.GetUnresolvedId(); }
    int GetFieldId() const { return fFieldId; }
    bool IsParentLink() const { return fParentLink; }
    bool IsAny() const { return fAny; }
    TBrelloquin* GetDatabase() const { return fTarget.GetDatabase(); }

    // Used while links are resolved after a document was read.
    TBrelloquinObject& GetHandle() { return fTarget; }
    const TBrelloquinObject& GetHandle() const { return fTarget; }
    void SetParentLink(bool parentLink) { fParentLink = parentLink; }

    // Why a link element names no object: its id or tableId is missing or not a whole number.
    struct TFault
    {
        int attribute = -1; // XN_id or XN_tableId
        bool missing = true; // else text is what the attribute holds (its start, when long)
        wxString text;
        bool owning = false;
        // "it has no id", "its tableId \"18abc\" is not a whole number".
        wxString Describe() const;
    };
    // The ids of a link element's id and tableId texts (null: missing); false, with fault told when
    // given, where either is missing or no whole number (the element is malformed).
    static bool ParseIds(const char* id, const char* tableId, int& objectId, int& tableIdValue, TFault* fault);
    // False for a malformed element, which reads as an empty link (cleared); fault, when given,
    // then says why.
    bool ReadXML(TXMLReader& reader, TFault* fault = nullptr);
    // A malformed element adds its fault to faults, when given.
    bool ReadXMLElement(TXMLReader& reader, int elementNameId, std::vector<TFault>* faults = nullptr);
    // Whether a document that holds the objects written (null: every object) holds the object the
    // link names; a link that names none (empty, any object, ids not resolved) counts as held.
    bool IsHeldBy(const TWrittenObjects* written) const;
    // A link whose object the document does not hold is written as no link, and left out of a list.
    void WriteXML(TXMLWriter& writer, int elementNameId, const TWrittenObjects* written = nullptr) const;

    // A malformed element is left out of the list, and its fault added to faults, when given.
    static bool ReadLinkList(TXMLReader& reader, int fieldId, TLinkList& links,
                             std::vector<TFault>* faults = nullptr);
    static bool WriteLinkList(TXMLWriter& writer, int fieldId, const TLinkList& links,
                              const TWrittenObjects* written = nullptr);

    // Orders links by the order of their objects.
    static bool CompareByOrder(const TLink& a, const TLink& b);

private:
    TBrelloquinObject fTarget;
    int fFieldId = -1;
    bool fParentLink = false;
    // A bool beside fParentLink: links are many, and this keeps each one 8 bytes smaller.
    bool fAny = false;
};

// The links of a link-list field, in their order. A vector whose first entries may be spent: the
// first link goes at a constant cost, a link inside moves the shorter side of the list, and the
// spent entries go in one pass once they are as many as the links. The objects of one owner then
// go one by one, from either end, at a cost that does not grow with the list.
class TLinkList
{
    using TStorage = std::vector<TLink>;

public:
    using value_type = TLink;
    using size_type = size_t;
    using iterator = TStorage::iterator;
    using const_iterator = TStorage::const_iterator;

    TLinkList() = default;
    explicit TLinkList(size_t count) : fLinks(count) {}
    TLinkList(std::initializer_list<TLink> links) : fLinks(links) {}
    TLinkList(const TLinkList& other) : fLinks(other.begin(), other.end()) {}
    TLinkList(TLinkList&& other) noexcept;
    TLinkList& operator=(const TLinkList& other);
    TLinkList& operator=(TLinkList&& other) noexcept;

    iterator begin() { return fLinks.begin() + static_cast<std::ptrdiff_t>(fFirst); }
    iterator end() { return fLinks.end(); }
    const_iterator begin() const { return fLinks.begin() + static_cast<std::ptrdiff_t>(fFirst); }
    const_iterator end() const { return fLinks.end(); }
    size_t size() const { return fLinks.size() - fFirst; }
    bool empty() const { return size() == 0; }
    TLink& operator[](size_t index) { return fLinks[fFirst + index]; }
    const TLink& operator[](size_t index) const { return fLinks[fFirst + index]; }
    TLink& front() { return fLinks[fFirst]; }
    const TLink& front() const { return fLinks[fFirst]; }
    TLink& back() { return fLinks.back(); }
    const TLink& back() const { return fLinks.back(); }

    void clear();
    void reserve(size_t count) { fLinks.reserve(fFirst + count); }
    void push_back(const TLink& link) { fLinks.push_back(link); }
    void push_back(TLink&& link) { fLinks.push_back(std::move(link)); }
    template <typename... TArgs>
    TLink& emplace_back(TArgs&&... args)
    {
        return fLinks.emplace_back(std::forward<TArgs>(args)...);
    }
    void pop_back();
    template <typename TInput>
    iterator insert(const_iterator position, TInput first, TInput last)
    {
        return fLinks.insert(position, first, last);
    }
    iterator insert(const_iterator position, const TLink& link) { return fLinks.insert(position, link); }
    iterator erase(const_iterator position);
    iterator erase(const_iterator first, const_iterator last);

    // The positions of the links to target, lowest first (as the links compare their objects):
    // found among target's handles when it has fewer than the list has links.
    void FindLinksTo(const TBrelloquinObject& target, std::vector<size_t>& positions) const;

private:
    // Spends the first entries when they are as many as the links left.
    void DropSpent();

    TStorage fLinks;
    // The entries before this one are spent: empty links, no longer in the list.
    size_t fFirst = 0;
};
