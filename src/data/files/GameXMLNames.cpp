// GameXMLNames: registration of the game's XML names after the generic names of the data layer.
#include "data/files/GameXMLNames.h"

#include "data/files/XMLNames.h"

#include <wx/log.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {

struct TGameXMLNameEntry
{
    int id;
    const char* text;
};

constexpr TGameXMLNameEntry kGameXMLNames[] = {
#define XML_NAME(id, identifier, text) {id, text},
#include "data/files/GameXMLNames.def"
#undef XML_NAME
};

// Field ids are these ids, so the list must continue the generic names without a gap.
constexpr bool ContinuesTheGenericNamesWithoutGaps()
{
    int expected = kBaseXMLNameCount + 1;
    for (const TGameXMLNameEntry& entry : kGameXMLNames)
        if (entry.id != expected++)
            return false;
    return kFirstGameXMLName == kBaseXMLNameCount + 1 && expected - 1 == kLastGameXMLName;
}
static_assert(ContinuesTheGenericNamesWithoutGaps(), "the game XML names must run from 52 to 636 without gaps");

bool gGameXMLNamesRegistered = false;

[[noreturn]] void FailRegistration()
{
    const wxString message = "TBrelloquinGame: Problem with Creating the XML Names ";
    wxLogError("%s", message);
    wxLog::FlushActive();
    std::fprintf(stderr, "%s\n", static_cast<const char*>(message.utf8_str()));
    std::fflush(stderr);
    std::exit(-1);
}

} // namespace

void CreateXMLNames()
{
    if (gGameXMLNamesRegistered)
        return;
    // Adding out of order ends the program inside AddXMLName; checking first lets the failure be
    // reported as this registration's own: the vocabulary must hold exactly the generic names.
    RegisterBaseXMLNames();
    if (GetXMLName(kBaseXMLNameCount).empty() || !GetXMLName(kFirstGameXMLName).empty())
        FailRegistration();
    for (const TGameXMLNameEntry& entry : kGameXMLNames)
        AddXMLName(wxString::FromUTF8(entry.text), entry.id);
    gGameXMLNamesRegistered = true;
}
