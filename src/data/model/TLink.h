// TLink: the value of a link field, the element of a link list and the record of an incoming
// link. Points at an object through a handle, stands for any object, or (between reading a
// document and resolving its links) carries the stored table and object ids.
#pragma once

#include "data/model/TBrelloquinObject.h"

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
    void SetParentLink(bool parentLink) { fParentLink = parentLink; }

    void ReadXML(TXMLReader& reader);
    bool ReadXMLElement(TXMLReader& reader, int elementNameId);
    // Whether a document that holds the objects written (null: every object) holds the object the
    // link names; a link that names none (empty, any object, ids not resolved) counts as held.
    bool IsHeldBy(const TWrittenObjects* written) const;
    // A link whose object the document does not hold is written as no link, and left out of a list.
    void WriteXML(TXMLWriter& writer, int elementNameId, const TWrittenObjects* written = nullptr) const;

    static bool ReadLinkList(TXMLReader& reader, int fieldId, std::vector<TLink>& links);
    static bool WriteLinkList(TXMLWriter& writer, int fieldId, const std::vector<TLink>& links,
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

using TLinkList = std::vector<TLink>;
