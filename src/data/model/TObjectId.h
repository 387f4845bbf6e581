// TObjectId: identifies an object of the database (object id, table id, database instance, order),
// with its packed one-int form; also the name comparison and the default name of new objects.
#pragma once

#include <wx/string.h>

class TObjectId
{
public:
    TObjectId() = default;
    // Note the argument order: order comes second.
    TObjectId(int objectId, int order, int tableId, int databaseInstance)
        : fObjectId(objectId), fTableId(tableId), fDatabaseInstance(databaseInstance), fOrder(order)
    {
    }

    // Equal when object ids and table ids are equal; instance and order are ignored.
    bool operator==(const TObjectId& other) const
    {
        return fObjectId == other.fObjectId && fTableId == other.fTableId;
    }

    bool IsNull() const { return fObjectId == -1 && fTableId == -1; }

    // object id * 128 + (table id & 127); table id -1 packs as 127.
    int Pack() const;
    static TObjectId Unpack(int packed);

    int fObjectId = -1;
    int fTableId = -1;
    int fDatabaseInstance = -1;
    int fOrder = -1;
};

// wxString::Cmp, or wxString::CmpNoCase when ignoreCase.
int CompareNames(const wxString& a, const wxString& b, bool ignoreCase);

void SetDefaultObjectName(const wxString& name);
const wxString& GetDefaultObjectName();
