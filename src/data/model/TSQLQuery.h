// TSQLQuery: runs a query on an export database and reads the result row by row, column by
// column, as strings; the typed getters read that result by index.
#pragma once

#include <wx/filename.h>
#include <wx/gdicmn.h>

#include <vector>

struct sqlite3;

class TSQLQuery
{
public:
    explicit TSQLQuery(sqlite3* connection) : fConnection(connection) {}

    // Every column of every row in order ("%NULL%" for NULL); empty after a failure.
    const std::vector<wxString>& Query(const wxString& statement);

    int GetResultInt(size_t index) const;
    float GetResultFloat(size_t index) const;
    wxString GetResultString(size_t index) const;
    wxFileName GetResultPath(size_t index) const;
    bool GetResultBool(size_t index) const;
    // The point of columns index and index + 1.
    wxPoint GetResultPoint(size_t index) const;
    // The rectangle with corners (index, index + 1) and (index + 2, index + 3).
    wxRect GetResultRect(size_t index) const;

private:
    sqlite3* fConnection;
    std::vector<wxString> fResult;
};
