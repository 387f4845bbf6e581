// TComposedEntryPath: the path of an entry inside a packed container. Its extension carries the
// file's own extension, the container's kind letter and number and the entry's index, in the
// form "%s#%c#%03d#%05d#" (for example png#s#003#00012#).
#pragma once

#include <wx/filename.h>
#include <wx/string.h>

// Kind codes of containers, with their letters v, s, c, m, g, i, o.
enum TComposedKind
{
    kComposedMain = 0,
    kComposedScenes = 1,
    kComposedCharacters = 2,
    kComposedMovies = 3,
    kComposedSaveGame = 4,
    kComposedInterfaces = 5,
    kComposedGame = 6,
};

struct TComposedEntryPath
{
    int index = 0;
    int number = 0;
    int kind = -1;

    // True when the path's extension has the entry-path form; fills the record.
    static bool Parse(const wxString& path, TComposedEntryPath& out);
    // The path with the entry-path suffix added to its extension.
    static wxString Make(const wxFileName& path, int kind, int number, int index);
    // The path with its extension cut before the first '#'.
    static wxString StripSuffix(const wxString& path);
    // The letter of a kind code; 0 for none.
    static char KindLetter(int kind);
    // The kind code of a letter; -1 for none.
    static int KindOfLetter(wxUniChar letter);
};
