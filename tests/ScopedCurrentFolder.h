// ScopedCurrentFolder: restores the process's current folder, which loading a game changes.
#pragma once

#include <wx/filefn.h>
#include <wx/string.h>

class ScopedCurrentFolder
{
public:
    ScopedCurrentFolder() : fFolder(wxGetCwd()) {}
    ~ScopedCurrentFolder() { wxSetWorkingDirectory(fFolder); }
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

private:
    wxString fFolder;
};
