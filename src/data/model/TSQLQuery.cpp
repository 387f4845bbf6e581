// TSQLQuery: the row callback and the locale-independent conversions of result strings.
#include "data/model/TSQLQuery.h"

#include <sqlite3.h>
#include <wx/log.h>

#include <charconv>

namespace {

// sqlite3_exec calls this once per row, and it appends that row's columns to one flat list. Rows
// (a, b) and (c, d) give a, b, c, d, and an SQL NULL becomes "%NULL%". Returning 0 lets the query
// go on.
int CollectRow(void* result, int columns, char** values, char**)
{
    auto* rows = static_cast<std::vector<wxString>*>(result);
    for (int i = 0; i < columns; ++i)
        rows->push_back(values[i] ? wxString::FromUTF8(values[i]) : wxString("%NULL%"));
    return 0;
}

template <typename T>
T ParseNumber(const wxString& text, T fallback)
{
    const std::string utf8 = text.utf8_string();
    T value = fallback;
    // The parse ignores the locale and accepts no leading whitespace or '+'. "12abc" reads as 12,
    // while "abc" or "%NULL%" keeps fallback, because from_chars leaves the value unchanged when
    // nothing parses.
    std::from_chars(utf8.data(), utf8.data() + utf8.size(), value);
    return value;
}

} // namespace

const std::vector<wxString>& TSQLQuery::Query(const wxString& statement)
{
    fResult.clear();
    if (!fConnection)
        return fResult;
    char* message = nullptr;
    if (sqlite3_exec(fConnection, statement.utf8_str(), CollectRow, &fResult, &message) != SQLITE_OK) {
        wxLogWarning("ExecuteSQL: %s", statement);
        wxLogError("SQL error: %s", wxString::FromUTF8(message ? message : sqlite3_errmsg(fConnection)));
        sqlite3_free(message);
        // Rows collected before the failure are dropped, so a failed query returns no rows.
        fResult.clear();
    }
    return fResult;
}

int TSQLQuery::GetResultInt(size_t index) const
{
    // Returns -1 past the end and 0 for text that holds no number.
    return index < fResult.size() ? ParseNumber(fResult[index], 0) : -1;
}

float TSQLQuery::GetResultFloat(size_t index) const
{
    return index < fResult.size() ? ParseNumber(fResult[index], 0.0f) : -1.0f;
}

wxString TSQLQuery::GetResultString(size_t index) const
{
    return index < fResult.size() ? fResult[index] : wxString();
}

wxFileName TSQLQuery::GetResultPath(size_t index) const
{
    return wxFileName(GetResultString(index));
}

bool TSQLQuery::GetResultBool(size_t index) const
{
    return index < fResult.size() && fResult[index] == "1";
}

wxPoint TSQLQuery::GetResultPoint(size_t index) const
{
    if (index + 1 >= fResult.size())
        return wxPoint(0, 0);
    return wxPoint(GetResultInt(index), GetResultInt(index + 1));
}

wxRect TSQLQuery::GetResultRect(size_t index) const
{
    if (index + 3 >= fResult.size())
        return wxRect();
    // The four values are left, top, right and bottom. wxRect counts both corners, so 10, 20, 19,
    // 29 give a 10 by 10 rectangle.
    return wxRect(wxPoint(GetResultInt(index), GetResultInt(index + 1)),
                  wxPoint(GetResultInt(index + 2), GetResultInt(index + 3)));
}
