// TToolOptions: parsing of the kind and key options.
#include "TToolOptions.h"

#include "data/files/TComposedEntryPath.h"
#include "data/files/TScrambleKeys.h"

#include <wx/log.h>

int TToolOptions::Consume(const wxString& option, const wxString* value)
{
    // --no-key is an explicit empty key that overrides the kind's default. It takes no value; the
    // last of --key and --no-key wins.
    if (option == "--no-key")
    {
        fKeyGiven = true;
        fKey.clear();
        return 1;
    }
    // 0 lets Parse offer the option to the command's own handler.
    if (option != "--kind" && option != "--key")
        return 0;
    if (!value)
    {
        wxLogError("%s needs a value", option);
        return -1;
    }
    if (option == "--key")
    {
        fKeyGiven = true;
        fKey = *value;
        return 2;
    }
    // Only a single letter can name a kind; "vv" or an empty value gives -1.
    const int kind = value->length() == 1 ? TComposedEntryPath::KindOfLetter((*value)[0]) : -1;
    if (kind < 0)
    {
        wxLogError("Unknown container kind '%s' (one of v, s, c, m, g, i, o)", *value);
        return -1;
    }
    fKind = kind;
    return 2;
}

bool TToolOptions::Parse(const TToolArguments& arguments, const TOwnOption& ownOption,
                         std::vector<wxString>& positional)
{
    for (size_t at = 0; at < arguments.size(); at++)
    {
        const wxString& option = arguments[at];
        const wxString* value = at + 1 < arguments.size() ? &arguments[at + 1] : nullptr;
        // Shared options are tried first, so a command's own handler never sees --kind, --key or
        // --no-key.
        int consumed = Consume(option, value);
        if (consumed == 0 && ownOption)
            consumed = ownOption(option, value);
        if (consumed < 0)
            return false;
        // Any argument after a value-taking option is taken as its value, even one starting with
        // "--": "--key --raw" makes "--raw" the key.
        if (consumed > 0)
            at += consumed - 1;
        else if (option.StartsWith("--"))
        {
            wxLogError("Unknown option %s", option);
            return false;
        }
        else
            positional.push_back(option);
    }
    return true;
}

wxString TToolOptions::GetKeyString() const
{
    if (fKeyGiven)
        return fKey;
    // The kind's default key applies only when neither --key nor --no-key was given.
    return fKind == kComposedSaveGame ? TScrambleKeys::GetSaveGameKey() : TScrambleKeys::GetDataFileKey();
}

bool TToolOptions::ParseNumber(const wxString& text, int& value)
{
    long parsed;
    // The character check refuses what ToLong might accept, such as " 5" or "0x10". The range
    // check keeps the int cast exact where long is wider than int.
    if (text.empty() || !text.ToLong(&parsed) || parsed < -2147483647L - 1 || parsed > 2147483647L
        || text.find_first_not_of("-+0123456789") != wxString::npos)
        return false;
    value = static_cast<int>(parsed);
    return true;
}
