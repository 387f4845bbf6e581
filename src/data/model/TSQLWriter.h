// TSQLWriter: exports an object database into an SQLite file: a version row, one row per object
// and one list table per kind of field value. Every value is bound as a statement parameter.
#pragma once

#include "data/files/TDocumentFile.h"

#include <wx/gdicmn.h>

struct sqlite3;
class TSprite;

class TSQLWriter : public TDocumentFile
{
public:
    TSQLWriter() = default;
    // Closes the connection when it is still open.
    ~TSQLWriter() override;
    TSQLWriter(const TSQLWriter&) = delete;
    TSQLWriter& operator=(const TSQLWriter&) = delete;

    // Opens or creates the file and creates the eleven tables.
    bool Open(const wxFileName& path);
    bool ExecuteSQL(const wxString& statement);
    // Stores both versions and writes the version row with the first.
    void SetVersion(int version, int writeVersion);
    bool BeginTransaction();
    bool Commit();
    // Closes the connection; false when closing failed.
    bool Close();
    sqlite3* GetConnection() const { return fConnection; }
    // Whether any statement failed since Open: an export with a missing row is no export.
    bool HasFailed() const { return fFailed; }

    void InsertObject(int tableId, int objectId, const wxString& name);
    void InsertInt(int tableId, int objectId, int fieldId, int sort, int value);
    void InsertBool(int tableId, int objectId, int fieldId, int sort, bool value);
    void InsertFloat(int tableId, int objectId, int fieldId, int sort, float value);
    void InsertString(int tableId, int objectId, int fieldId, int sort, const wxString& text);
    void InsertPath(int tableId, int objectId, int fieldId, int sort, const wxFileName& path);
    void InsertPoint(int tableId, int objectId, int fieldId, int sort, const wxPoint& point);
    void InsertRect(int tableId, int objectId, int fieldId, int sort, const wxRect& rect);
    void InsertSprite(int tableId, int objectId, int fieldId, int sort, const TSprite& sprite);
    void InsertLink(int tableId, int objectId, int fieldId, int sort, int targetTableId, int targetObjectId,
                    bool parentLink, bool anyObject);
    // The rows of one field value of any type: one row, or one per list element (sort = index).
    void InsertValue(int tableId, int objectId, int fieldId, int type, void* slot);

private:
    // Remembers a failed statement (already logged).
    void Note(bool ok) { fFailed = fFailed || !ok; }

    sqlite3* fConnection = nullptr;
    bool fFailed = false;
};
