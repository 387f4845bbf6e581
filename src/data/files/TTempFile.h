// TTempFile: paths for temporary files (movies copied out of containers, savegame snapshots),
// all inside a private folder of this process, remembered so that they can be removed together.
#pragma once

#include <wx/filename.h>
#include <wx/string.h>

class TTempFile
{
public:
    // Sets the folder below which temporary files are made (a path ending in a separator),
    // creating it when missing; an empty path goes back to the system's temporary folder.
    static bool SetTempPath(const wxFileName& folder);
    // The base folder set by SetTempPath (empty while unset).
    static wxFileName GetTempPath();
    // Without a name: a new file, created empty under a unique name with the given extension.
    // With a name: the path name.extension, the same each time. Empty when the private folder
    // cannot be made.
    static wxString GetTempFileName(const wxString& extension, const wxString& name = wxEmptyString);
    // Removes every file handed out since the last call (missing ones are passed over) and the
    // private folders made for them when they are empty then.
    static void DeleteAll();
};
