// TScrambleKeys: default key strings and their environment overrides.
#include "data/files/TScrambleKeys.h"

#include <wx/utils.h>

namespace {

// Scrambling only obfuscates: these defaults are not secrets, and containers stay untrusted input.
constexpr const char* kDefaultDataFileKey = "Q7BRL0QN";
constexpr const char* kDefaultSaveGameKey = "SV4GBRLQ9N2KX";

// A variable that is set wins even when empty: an empty key string means no scramble.
wxString FromEnvironment(const char* variable, const char* fallback)
{
    wxString value;
    return wxGetEnv(variable, &value) ? value : wxString(fallback);
}

} // namespace

wxString TScrambleKeys::GetDataFileKey()
{
    return FromEnvironment("BRELLOQUIN_DATA_KEY", kDefaultDataFileKey);
}

wxString TScrambleKeys::GetSaveGameKey()
{
    return FromEnvironment("BRELLOQUIN_SAVEGAME_KEY", kDefaultSaveGameKey);
}
