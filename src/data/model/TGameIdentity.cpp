// TGameIdentity: the identities by database instance and the savegame root's attribute.
#include "data/model/TGameIdentity.h"

#include "data/files/GameXMLNames.h"
#include "data/files/TXMLReader.h"
#include "data/files/TXMLValue.h"
#include "data/files/TXMLWriter.h"
#include "data/model/TBrelloquin.h"

#include <wx/log.h>

#include <unordered_map>

namespace {

// The attribute of a savegame's root that names the game it was written by: the name of a game
// document's root.
constexpr int kIdentityAttribute = XN_BrelloquinAdventure;

// Never destroyed: a database that outlives the others at exit may still forget itself here.
std::unordered_map<int, wxString>& Identities()
{
    static auto* identities = new std::unordered_map<int, wxString>;
    return *identities;
}

} // namespace

void TGameIdentity::Set(const TBrelloquin& database, const wxString& identity)
{
    if (identity.empty())
        Forget(database);
    else
        Identities()[database.GetInstance()] = identity;
}

wxString TGameIdentity::Get(const TBrelloquin& database)
{
    const auto found = Identities().find(database.GetInstance());
    return found == Identities().end() ? wxString() : found->second;
}

void TGameIdentity::Forget(const TBrelloquin& database)
{
    Identities().erase(database.GetInstance());
}

void TGameIdentity::WriteAttribute(const TBrelloquin& database, TXMLWriter& writer)
{
    const wxString identity = Get(database);
    if (!identity.empty())
        writer.WriteAttribute(kIdentityAttribute, TXMLValue(identity));
}

bool TGameIdentity::IsSaveGameOfThisGame(const TBrelloquin& database, const TXMLReader& reader)
{
    const wxString identity = Get(database);
    if (identity.empty())
        return true;
    const wxString saved = reader.GetAttribute(kIdentityAttribute, TXMLValue(wxString())).GetString();
    if (saved.empty() || saved == identity)
        return true;
    wxLogWarning("The savegame was written by another game (game %s, this game %s); it is not loaded", saved,
                 identity);
    return false;
}
