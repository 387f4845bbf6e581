// GameFiles: existence through the container registry, which opens plain files and entries alike.
#include "engine/shell/GameFiles.h"

#include "data/files/TComposedFileRegistry.h"
#include "data/files/TDataFile.h"

#include <wx/log.h>

bool GameFileExists(const wxFileName& path)
{
    if (!path.IsOk() || path.GetFullName().empty())
        return false;
    // A missing file is an answer here, not an error.
    wxLogNull quiet;
    TDataFile file;
    return TComposedFileRegistry::OpenComposedPath(file, path.GetFullPath());
}
