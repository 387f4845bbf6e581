// TComposedEntryPath: parsing and making entry paths.
#include "data/files/TComposedEntryPath.h"

namespace {

constexpr char kKindLetters[] = "vscmgio";

// Where the extension starts: behind the last '.' of the file name; npos without one.
size_t ExtensionStart(const wxString& path)
{
    // The dot must lie in the last path component; in "a.b/c" the dot comes before the slash, so
    // the path has no extension and npos is returned.
    const size_t dot = path.rfind('.');
    const size_t slash = path.find_last_of("/\\");
    if (dot == wxString::npos || (slash != wxString::npos && dot < slash))
        return wxString::npos;
    return dot + 1;
}

// A whole decimal integer with an optional sign, nothing else.
bool ParseWhole(const wxString& text, int& value)
{
    // The text must hold at least one digit after the sign; "-" or "" fail. "-01" gives -1, which
    // is how a container number of -1 written by Make reads back.
    size_t at = 0;
    bool negative = false;
    if (at < text.length() && (text[at] == '-' || text[at] == '+'))
    {
        negative = text[at] == '-';
        at++;
    }
    if (at == text.length())
        return false;
    int result = 0;
    for (; at < text.length(); at++)
    {
        if (text[at] < '0' || text[at] > '9')
            return false;
        result = result * 10 + static_cast<int>(text[at].GetValue() - '0');
    }
    value = negative ? -result : result;
    return true;
}

} // namespace

// Fields are counted from the end, so the file's own extension may have any length. For
// "png#s#003#00012#" (length 16), index comes from positions 10 to 14 ("00012"), number from 6 to
// 8 ("003") and the kind letter from position 4 ('s', kind 1).
bool TComposedEntryPath::Parse(const wxString& path, TComposedEntryPath& out)
{
    const size_t start = ExtensionStart(path);
    if (start == wxString::npos)
        return false;
    const wxString extension = path.Mid(start);
    const size_t length = extension.length();
    if (length < 13 || extension[length - 1] != '#' || extension[length - 13] != '#')
        return false;
    TComposedEntryPath result;
    if (!ParseWhole(extension.Mid(length - 6, 5), result.index)
        || !ParseWhole(extension.Mid(length - 10, 3), result.number))
        return false;
    result.kind = KindOfLetter(extension[length - 12]);
    if (result.kind < 0)
        return false;
    out = result;
    return true;
}

wxString TComposedEntryPath::Make(const wxFileName& path, int kind, int number, int index)
{
    // The suffix is appended to the existing extension, so "pic.png" with kind 1, number 3 and
    // index 12 becomes "pic.png#s#003#00012#".
    wxFileName entry(path);
    // A container built without a kind makes paths that name no container.
    const char letter = KindLetter(kind) ? KindLetter(kind) : '?';
    entry.SetExt(entry.GetExt() + wxString::Format("#%c#%03d#%05d#", letter, number, index));
    return entry.GetFullPath();
}

wxString TComposedEntryPath::StripSuffix(const wxString& path)
{
    const size_t start = ExtensionStart(path);
    if (start == wxString::npos)
        return path;
    // The search starts at the extension, so a '#' in a directory name is not taken for the
    // suffix; "pic.png#s#003#00012#" gives "pic.png".
    const size_t hash = path.find('#', start);
    return hash == wxString::npos ? path : path.Left(hash);
}

char TComposedEntryPath::KindLetter(int kind)
{
    // The bound excludes the string's closing zero, so only kinds 0 to 6 have a letter.
    return kind >= 0 && kind < static_cast<int>(sizeof(kKindLetters)) - 1 ? kKindLetters[kind] : 0;
}

int TComposedEntryPath::KindOfLetter(wxUniChar letter)
{
    for (int kind = 0; kKindLetters[kind] != 0; kind++)
        if (letter == kKindLetters[kind])
            return kind;
    return -1;
}
