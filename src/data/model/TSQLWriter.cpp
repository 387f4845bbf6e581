// TSQLWriter: the export schema and its rows, over prepared statements with bound parameters so
// no name or text from a game can change what a statement does.
#include "data/model/TSQLWriter.h"

#include "data/model/FieldValue.h"
#include "data/model/TLink.h"
#include "data/files/TSprite.h"

#include <sqlite3.h>
#include <wx/log.h>

#include <charconv>
#include <memory>
#include <variant>
#include <vector>

namespace {

// Open runs these: one version row, one row per (tableid, objid) object, and one list table per
// value kind keyed by (tableid, objid, attrid, sort). A second row with the same field element and
// sort makes its INSERT fail.
const char* const kCreateStatements[] = {
    "CREATE TABLE version (singleton INTEGER, currentversion INTEGER, PRIMARY KEY(singleton))",
    "CREATE TABLE object (tableid INTEGER, objid INTEGER, name TEXT, PRIMARY KEY(tableid, objid))",
    "CREATE TABLE intlist (tableid INTEGER, objid INTEGER, attrid INTEGER, sort INTEGER, intValue INTEGER, "
    "PRIMARY KEY(tableid, objid, attrid, sort))",
    "CREATE TABLE boollist (tableid INTEGER, objid INTEGER, attrid INTEGER, sort INTEGER, boolValue BOOLEAN, "
    "PRIMARY KEY(tableid, objid, attrid, sort))",
    "CREATE TABLE stringlist (tableid INTEGER, objid INTEGER, attrid INTEGER, sort INTEGER, stringValue TEXT, "
    "PRIMARY KEY(tableid, objid, attrid, sort))",
    "CREATE TABLE floatlist (tableid INTEGER, objid INTEGER, attrid INTEGER, sort INTEGER, floatValue FLOAT, "
    "PRIMARY KEY(tableid, objid, attrid, sort))",
    "CREATE TABLE pathlist (tableid INTEGER, objid INTEGER, attrid INTEGER, sort INTEGER, pathValue TEXT, "
    "PRIMARY KEY(tableid, objid, attrid, sort))",
    "CREATE TABLE pointlist (tableid INTEGER, objid INTEGER, attrid INTEGER, sort INTEGER, xValue INTEGER, "
    "yValue INTEGER, PRIMARY KEY(tableid, objid, attrid, sort))",
    "CREATE TABLE rectlist (tableid INTEGER, objid INTEGER, attrid INTEGER, sort INTEGER, topValue INTEGER, "
    "leftValue INTEGER, bottomValue INTEGER, rightValue INTEGER, PRIMARY KEY(tableid, objid, attrid, sort))",
    "CREATE TABLE spritelist (tableid INTEGER, objid INTEGER, attrid INTEGER, sort INTEGER, pauseValue INTEGER, "
    "pathValue TEXT, transparencyValue INTEGER, transparencyColor INTEGER, positionX INTEGER, positionY INTEGER, "
    "cuttingTop INTEGER, cuttingLeft INTEGER, cuttingBottom INTEGER, cuttingRight INTEGER, "
    "PRIMARY KEY(tableid, objid, attrid, sort))",
    "CREATE TABLE linklist (tableid INTEGER, objid INTEGER, attrid INTEGER, sort INTEGER, referencedtableid "
    "INTEGER, referencedobjid INTEGER, parentlink BOOLEAN, anyobject BOOLEAN, "
    "PRIMARY KEY(tableid, objid, attrid, sort))",
};

using TParameter = std::variant<int, double, wxString>;

// Finalizes a prepared statement when the unique_ptr that owns it goes, so Run releases it on
// every return after a successful prepare.
struct TStatementDeleter
{
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// Logs the statement text as a warning, then the connection's latest SQLite error message as an
// error.
void LogFailure(const wxString& statement, sqlite3* connection)
{
    wxLogWarning("ExecuteSQL: %s", statement);
    wxLogError("SQL error: %s", wxString::FromUTF8(sqlite3_errmsg(connection)));
}

// Runs one statement with its parameters bound in order.
bool Run(sqlite3* connection, const char* sql, const std::vector<TParameter>& parameters)
{
    // Without an open database there is nothing to prepare, so this logs and returns false, and
    // the caller's Note marks the export as failed.
    if (!connection) {
        wxLogError("SQL error: no open database for %s", wxString::FromUTF8(sql));
        return false;
    }
    sqlite3_stmt* raw = nullptr;
    // When prepare fails, raw is never given to the unique_ptr, so nothing is finalized on this
    // path.
    if (sqlite3_prepare_v2(connection, sql, -1, &raw, nullptr) != SQLITE_OK) {
        LogFailure(wxString::FromUTF8(sql), connection);
        return false;
    }
    std::unique_ptr<sqlite3_stmt, TStatementDeleter> statement(raw);
    // SQLite numbers parameters from 1, so the first vector element binds to the first "?".
    int index = 1;
    for (const TParameter& parameter : parameters) {
        if (const int* number = std::get_if<int>(&parameter)) {
            sqlite3_bind_int(raw, index, *number);
        } else if (const double* real = std::get_if<double>(&parameter)) {
            sqlite3_bind_double(raw, index, *real);
        } else {
            // SQLITE_TRANSIENT makes SQLite copy the bytes. The copy is needed because text is
            // freed at the end of this loop pass, before sqlite3_step runs. The length passed is
            // the UTF-8 byte count.
            const wxScopedCharBuffer text = std::get<wxString>(parameter).utf8_str();
            sqlite3_bind_text(raw, index, text.data(), static_cast<int>(text.length()), SQLITE_TRANSIENT);
        }
        ++index;
    }
    // A finished INSERT or REPLACE returns SQLITE_DONE; any other result, such as a primary key
    // clash, counts as a failure.
    if (sqlite3_step(raw) != SQLITE_DONE) {
        LogFailure(wxString::FromUTF8(sql), connection);
        return false;
    }
    return true;
}

// The value as the row format writes it, six decimals: 0.1f is stored as 0.1, not as the
// 0.100000001490116 of the float's exact value.
double RoundToRowFormat(float value)
{
    // The value is formatted with six fixed decimals and parsed back, giving the double nearest
    // that text: 2.5f becomes 2.5, and 1e-7f becomes "0.000000", so 0.0. If formatting fails, the
    // plain widened float is kept.
    char text[64];
    const auto written = std::to_chars(text, text + sizeof(text), static_cast<double>(value),
                                       std::chars_format::fixed, 6);
    double rounded = static_cast<double>(value);
    if (written.ec == std::errc())
        std::from_chars(text, written.ptr, rounded);
    return rounded;
}

int Bottom(const wxRect& rect)
{
    // Inclusive bottom edge, y + height - 1, summed in 64 bits before narrowing: y 3 and height 5
    // give 7.
    return static_cast<int>(static_cast<int64_t>(rect.y) + rect.height - 1);
}

int Right(const wxRect& rect)
{
    // Inclusive right edge, x + width - 1: x 2 and width 4 give 5.
    return static_cast<int>(static_cast<int64_t>(rect.x) + rect.width - 1);
}

} // namespace

TSQLWriter::~TSQLWriter()
{
    // Closing in the destructor means a writer that goes out of scope does not keep the file's
    // connection open.
    Close();
}

bool TSQLWriter::Open(const wxFileName& path)
{
    // Any earlier connection is closed first, so a second Open does not leave the first handle
    // open.
    Close();
    wxFileName absolute(path);
    // The path is made absolute against the current working directory, then passed to SQLite as
    // UTF-8.
    absolute.MakeAbsolute();
    if (sqlite3_open(absolute.GetFullPath().utf8_str(), &fConnection) != SQLITE_OK) {
        wxLogError("Can't open database: %s", wxString::FromUTF8(sqlite3_errmsg(fConnection)));
        // sqlite3_open can return a handle even when it fails, so the handle is closed and the
        // member reset to null, which leaves the writer closed.
        sqlite3_close(fConnection);
        fConnection = nullptr;
        return false;
    }
    // The failure flag starts clean for each file. If a CREATE statement below fails, ExecuteSQL
    // sets the flag again.
    fFailed = false;
    for (const char* statement : kCreateStatements)
        ExecuteSQL(statement);
    return true;
}

bool TSQLWriter::ExecuteSQL(const wxString& statement)
{
    // With no connection this returns false without logging and without touching fFailed.
    if (!fConnection)
        return false;
    char* message = nullptr;
    if (sqlite3_exec(fConnection, statement.utf8_str(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    wxLogWarning("ExecuteSQL: %s", statement);
    // The message from sqlite3_exec is logged when there is one; otherwise the connection's last
    // error is logged.
    wxLogError("SQL error: %s", wxString::FromUTF8(message ? message : sqlite3_errmsg(fConnection)));
    // SQLite allocated the message, so it is released with sqlite3_free, which also accepts null.
    sqlite3_free(message);
    fFailed = true;
    return false;
}

void TSQLWriter::SetVersion(int version, int writeVersion)
{
    // Both numbers go to the base class; only version reaches the table.
    SetVersions(version, writeVersion);
    // The singleton key is always -1, and REPLACE overwrites the row with that primary key, so the
    // table keeps one row however often this runs.
    Note(Run(fConnection, "REPLACE INTO version VALUES(-1,?)", {version}));
}

bool TSQLWriter::BeginTransaction()
{
    // Going through ExecuteSQL means a failed BEGIN also sets the failure flag.
    return ExecuteSQL("BEGIN TRANSACTION;");
}

bool TSQLWriter::Commit()
{
    // A failed COMMIT likewise sets the failure flag through ExecuteSQL.
    return ExecuteSQL("COMMIT;");
}

bool TSQLWriter::Close()
{
    if (!fConnection)
        return true;
    // The handle is dropped whether or not closing succeeded, so a later Open or Close never
    // reuses it.
    const bool closed = sqlite3_close(fConnection) == SQLITE_OK;
    if (!closed)
        wxLogError("SQL error: %s", wxString::FromUTF8(sqlite3_errmsg(fConnection)));
    fConnection = nullptr;
    return closed;
}

void TSQLWriter::InsertObject(int tableId, int objectId, const wxString& name)
{
    // The name is a bound parameter, so its text is stored as it is.
    Note(Run(fConnection, "INSERT INTO object VALUES(?,?,?)", {tableId, objectId, name}));
}

void TSQLWriter::InsertInt(int tableId, int objectId, int fieldId, int sort, int value)
{
    Note(Run(fConnection, "INSERT INTO intlist VALUES(?,?,?,?,?)", {tableId, objectId, fieldId, sort, value}));
}

void TSQLWriter::InsertBool(int tableId, int objectId, int fieldId, int sort, bool value)
{
    // Booleans are bound as the integers 1 and 0 in the BOOLEAN column.
    Note(Run(fConnection, "INSERT INTO boollist VALUES(?,?,?,?,?)",
             {tableId, objectId, fieldId, sort, value ? 1 : 0}));
}

void TSQLWriter::InsertFloat(int tableId, int objectId, int fieldId, int sort, float value)
{
    // The column stores the six-decimal value from RoundToRowFormat, not the float's exact binary
    // value.
    Note(Run(fConnection, "INSERT INTO floatlist VALUES(?,?,?,?,?)",
        {tableId, objectId, fieldId, sort, RoundToRowFormat(value)}));
}

void TSQLWriter::InsertString(int tableId, int objectId, int fieldId, int sort, const wxString& text)
{
    Note(Run(fConnection, "INSERT INTO stringlist VALUES(?,?,?,?,?)", {tableId, objectId, fieldId, sort, text}));
}

void TSQLWriter::InsertPath(int tableId, int objectId, int fieldId, int sort, const wxFileName& path)
{
    // A path is stored as its full path text.
    Note(Run(fConnection, "INSERT INTO pathlist VALUES(?,?,?,?,?)",
        {tableId, objectId, fieldId, sort, path.GetFullPath()}));
}

void TSQLWriter::InsertPoint(int tableId, int objectId, int fieldId, int sort, const wxPoint& point)
{
    Note(Run(fConnection, "INSERT INTO pointlist VALUES(?,?,?,?,?,?)",
             {tableId, objectId, fieldId, sort, point.x, point.y}));
}

void TSQLWriter::InsertRect(int tableId, int objectId, int fieldId, int sort, const wxRect& rect)
{
    // Columns are top, left, bottom, right. A rect at x 2, y 3 with width 4 and height 5 is
    // written as 3, 2, 7, 5.
    Note(Run(fConnection, "INSERT INTO rectlist VALUES(?,?,?,?,?,?,?,?)",
        {tableId, objectId, fieldId, sort, rect.y, rect.x, Bottom(rect), Right(rect)}));
}

void TSQLWriter::InsertSprite(int tableId, int objectId, int fieldId, int sort, const TSprite& sprite)
{
    // After pause, path, transparency mode and colour, and position, the cutting rectangle is
    // written in the same top, left, bottom, right form as in rectlist.
    const wxRect& cutting = sprite.GetCutting();
    Note(Run(fConnection, "INSERT INTO spritelist VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
        {tableId, objectId, fieldId, sort, sprite.GetPause(), sprite.GetPath().GetFullPath(),
         sprite.GetTransparencyMode(), sprite.GetTransparencyColor(), sprite.GetPosition().x,
         sprite.GetPosition().y, cutting.y, cutting.x, Bottom(cutting), Right(cutting)}));
}

void TSQLWriter::InsertLink(int tableId, int objectId, int fieldId, int sort, int targetTableId, int targetObjectId,
                            bool parentLink, bool anyObject)
{
    // Both flags are bound as 1 or 0.
    Note(Run(fConnection, "INSERT INTO linklist VALUES(?,?,?,?,?,?,?,?)",
        {tableId, objectId, fieldId, sort, targetTableId, targetObjectId, parentLink ? 1 : 0, anyObject ? 1 : 0}));
}

void TSQLWriter::InsertValue(int tableId, int objectId, int fieldId, int type, void* slot)
{
    // Calls insert with sort 0, 1, 2… in list order, so a three-element list writes rows with sort
    // 0, 1 and 2, and an empty list writes no row.
    auto each = [](const auto& list, auto insert) {
        int sort = 0;
        for (const auto& element : list)
            insert(sort++, element);
    };
    auto link = [&](int sort, const TLink& value) {
        // A link with an empty object is written with its unresolved id; otherwise the resolved
        // object's id is written.
        const TObjectId& target = value.GetObject().IsEmpty() ? value.GetUnresolvedId() : value.GetObject().GetId();
        InsertLink(tableId, objectId, fieldId, sort, target.fTableId, target.fObjectId, value.IsParentLink(),
                   value.IsAny());
    };
    // Each single value becomes one row with sort 0, each list type writes one row per element,
    // and an unknown type writes nothing.
    switch (type) {
    case ftBool: InsertBool(tableId, objectId, fieldId, 0, AsBool(slot)); break;
    case ftInt: InsertInt(tableId, objectId, fieldId, 0, AsInt(slot)); break;
    case ftFloat: InsertFloat(tableId, objectId, fieldId, 0, AsFloat(slot)); break;
    case ftString: InsertString(tableId, objectId, fieldId, 0, AsString(slot)); break;
    case ftPath: InsertPath(tableId, objectId, fieldId, 0, AsPath(slot)); break;
    case ftPoint: InsertPoint(tableId, objectId, fieldId, 0, AsPoint(slot)); break;
    case ftRect: InsertRect(tableId, objectId, fieldId, 0, AsRect(slot)); break;
    case ftSprite: InsertSprite(tableId, objectId, fieldId, 0, AsSprite(slot)); break;
    case ftLink: link(0, AsLink(slot)); break;
    case ftIntList:
        each(AsIntList(slot), [&](int sort, int value) { InsertInt(tableId, objectId, fieldId, sort, value); });
        break;
    case ftFloatList:
        each(AsFloatList(slot), [&](int sort, float value) { InsertFloat(tableId, objectId, fieldId, sort, value); });
        break;
    case ftStringList:
        each(AsStringList(slot),
             [&](int sort, const wxString& value) { InsertString(tableId, objectId, fieldId, sort, value); });
        break;
    case ftPathList:
        each(AsPathList(slot),
             [&](int sort, const wxFileName& value) { InsertPath(tableId, objectId, fieldId, sort, value); });
        break;
    case ftPointList:
        each(AsPointList(slot),
             [&](int sort, const wxPoint& value) { InsertPoint(tableId, objectId, fieldId, sort, value); });
        break;
    case ftRectList:
        each(AsRectList(slot), [&](int sort, const wxRect& value) { InsertRect(tableId, objectId, fieldId, sort, value); });
        break;
    case ftSpriteList:
        each(AsSpriteList(slot),
             [&](int sort, const TSprite& value) { InsertSprite(tableId, objectId, fieldId, sort, value); });
        break;
    // The link lambda already takes (sort, element), the form that each passes.
    case ftLinkList: each(AsLinkList(slot), link); break;
    default: break;
    }
}
