// The process-wide XML name vocabulary, kept as wide names and their UTF-8 copies side by side.
#include "data/files/XMLNames.h"

#include <wx/log.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace
{

// names[i] and namesUTF8[i] both hold the name of index i + 1. AppendName pushes to both together,
// so they stay the same length.
struct TXMLNameTable
{
    std::vector<wxString> names;
    std::vector<std::string> namesUTF8;
    bool baseRegistered = false;
};

// A function-local static is constructed on its first call, so callers that register names before
// main still find the table built.
TXMLNameTable& Table()
{
    static TXMLNameTable table;
    return table;
}

struct TBaseXMLName
{
    int index;
    const char* text;
};

constexpr TBaseXMLName kBaseXMLNames[] = {
#define XML_NAME(index, identifier, text) {index, text},
#include "data/files/BaseXMLNames.def"
#undef XML_NAME
};
// Checked at compile time: entry i must carry index i + 1, and the count must equal
// kBaseXMLNameCount. This way AppendName's order check cannot stop the base names.
constexpr bool NumberedWithoutGaps()
{
    for (size_t i = 0; i < std::size(kBaseXMLNames); ++i)
    {
        if (kBaseXMLNames[i].index != static_cast<int>(i) + 1)
            return false;
    }
    return std::size(kBaseXMLNames) == kBaseXMLNameCount;
}
static_assert(NumberedWithoutGaps(), "the generic XML names must be numbered 1 to their count without gaps");

[[noreturn]] void FatalError(const wxString& message)
{
    wxLogError("%s", message);
    wxLog::FlushActive();
    std::fprintf(stderr, "%s\n", static_cast<const char*>(message.utf8_str()));
    std::fflush(stderr);
    std::exit(EXIT_FAILURE);
}

// Indexes are 1-based, so 0 and negative indexes are never registered.
bool IsRegistered(int index)
{
    return index >= 1 && static_cast<size_t>(index) <= Table().names.size();
}

// The index must be exactly the next one: with 51 names held, only 52 is accepted, and anything
// else ends the program.
void AppendName(const wxString& name, int index)
{
    TXMLNameTable& table = Table();
    if (static_cast<size_t>(index) != table.names.size() + 1)
        FatalError("AddXMLName failed: " + name);
    table.names.push_back(name);
    table.namesUTF8.emplace_back(name.utf8_str().data());
}

} // namespace

bool AddXMLName(const wxString& name, int index)
{
    RegisterBaseXMLNames();
    AppendName(name, index);
    return true;
}

void RegisterBaseXMLNames()
{
    TXMLNameTable& table = Table();
    if (table.baseRegistered)
        return;
    // The flag is set before the loop, so the base names are appended only once.
    table.baseRegistered = true;
    for (const TBaseXMLName& name : kBaseXMLNames)
        AppendName(wxString::FromUTF8(name.text), name.index);
}

const wxString& GetXMLName(int index)
{
    static const wxString kNone;
    return IsRegistered(index) ? Table().names[static_cast<size_t>(index) - 1] : kNone;
}

const std::string& GetXMLNameUTF8(int index)
{
    static const std::string kNone;
    return IsRegistered(index) ? Table().namesUTF8[static_cast<size_t>(index) - 1] : kNone;
}

// A linear scan in which the first match wins.
int FindXMLName(const wxString& name)
{
    const std::vector<wxString>& names = Table().names;
    for (size_t i = 0; i < names.size(); ++i)
    {
        if (names[i] == name)
            return static_cast<int>(i) + 1;
    }
    return -1;
}

// baseRegistered stays true, so after this call AddXMLName does not register the base names again
// and accepts only index 1 next.
void FreeXMLNames()
{
    TXMLNameTable& table = Table();
    table.names.clear();
    table.names.shrink_to_fit();
    table.namesUTF8.clear();
    table.namesUTF8.shrink_to_fit();
}
