// TTempFile: the private temporary folder of the process and the files handed out in it.
#include "data/files/TTempFile.h"

#include <wx/arrstr.h>
#include <wx/log.h>

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

wxFileName gTempFolder;
// Created on first use inside the base folder, mode 0700, so no other user can see or
// pre-create the names handed out.
wxString gPrivateFolder;
wxArrayString gCreatedFolders;
wxArrayString gHandedOut;
// The move to the system's folder is told once for each folder set.
bool gToldFallback = false;

bool MakePrivateFolder(const wxString& base)
{
    wxCharBuffer pattern = (base + "/brq-XXXXXX").fn_str();
    if (!mkdtemp(pattern.data()))
        return false;
    gPrivateFolder = wxString(pattern.data(), *wxConvFileName);
    gCreatedFolders.Add(gPrivateFolder);
    return true;
}

bool EnsurePrivateFolder()
{
    if (!gPrivateFolder.empty() && wxFileName::DirExists(gPrivateFolder))
        return true;
    gPrivateFolder.clear();
    const wxString system = wxFileName::GetTempDir();
    const wxString base = gTempFolder.GetPath().empty() ? system : gTempFolder.GetPath();
    if (MakePrivateFolder(base))
        return true;
    // A folder that cannot be written (a game in a read-only folder) gives way to the system's.
    const int error = errno;
    if (base != system && MakePrivateFolder(system))
    {
        if (!std::exchange(gToldFallback, true))
            wxLogWarning("The folder '%s' for temporary files cannot be written (%s); they are kept in '%s'",
                         base, wxSysErrorMsgStr(error), system);
        return true;
    }
    wxLogSysError("TTempFile::GetTempFileName: could not create a private folder in '%s'", base);
    return false;
}

void Remember(const wxString& path)
{
    if (gHandedOut.Index(path) == wxNOT_FOUND)
        gHandedOut.Add(path);
}

} // namespace

bool TTempFile::SetTempPath(const wxFileName& folder)
{
    if (!folder.GetFullName().empty())
    {
        wxLogError("TTempFile::SetTempPath: tmpPath is no path; missig trailing slash?");
        return false;
    }
    gPrivateFolder.clear();
    gToldFallback = false;
    if (folder.GetPath().empty())
    {
        gTempFolder.Clear();
        return true;
    }
    gTempFolder = folder;
    gTempFolder.MakeAbsolute();
    if (!gTempFolder.DirExists() && !gTempFolder.Mkdir(0777, wxPATH_MKDIR_FULL))
    {
        wxLogError("Path %s for temporary files could not be created. Use command line parameter or ini file to "
                   "specify a path!",
            gTempFolder.GetFullPath());
        return false;
    }
    return true;
}

wxFileName TTempFile::GetTempPath()
{
    return gTempFolder;
}

wxString TTempFile::GetTempFileName(const wxString& extension, const wxString& name)
{
    if (!EnsurePrivateFolder())
        return wxString();
    const wxString suffix = extension.empty() ? wxString() : "." + extension;
    if (!name.empty())
    {
        const wxString path = gPrivateFolder + "/" + name + suffix;
        Remember(path);
        return path;
    }
    wxCharBuffer pattern = (gPrivateFolder + "/brqXXXXXX" + suffix).fn_str();
    const int fd = mkstemps(pattern.data(), static_cast<int>(strlen(suffix.fn_str())));
    if (fd < 0)
    {
        wxLogSysError("TTempFile::GetTempFileName: could not create a file in '%s'", gPrivateFolder);
        return wxString();
    }
    close(fd);
    const wxString path(pattern.data(), *wxConvFileName);
    Remember(path);
    return path;
}

void TTempFile::DeleteAll()
{
    for (const wxString& path : gHandedOut)
        unlink(path.fn_str());
    gHandedOut.clear();
    // A folder that still holds a file someone else put there stays.
    wxArrayString remaining;
    for (const wxString& folder : gCreatedFolders)
        if (rmdir(folder.fn_str()) != 0 && wxFileName::DirExists(folder))
            remaining.Add(folder);
    gCreatedFolders = remaining;
    if (gCreatedFolders.Index(gPrivateFolder) == wxNOT_FOUND)
        gPrivateFolder.clear();
}
