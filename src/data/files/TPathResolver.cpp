// TPathResolver: separator conversion and the case-insensitive lookup of path components.
#include "data/files/TPathResolver.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/tokenzr.h>

namespace {

bool Exists(const wxString& path)
{
    return wxFileName::Exists(path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW);
}

// The entry of the folder whose name equals the component without regard to case; several
// such entries (possible on this system) resolve to the first in sorted order.
wxString FindInFolder(const wxString& folder, const wxString& component)
{
    wxLogNull noMessage;
    wxDir dir(folder.empty() ? wxString(".") : folder);
    if (!dir.IsOpened())
        return wxString();
    wxString found;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name))
        if (name.IsSameAs(component, false) && (found.empty() || name < found))
            found = name;
    return found;
}

} // namespace

wxString TPathResolver::Resolve(const wxString& path)
{
    wxString written(path);
    written.Replace("\\", "/");
    if (written.empty() || Exists(written))
        return written;

    wxString resolved = written.StartsWith("/") ? wxString("/") : wxString();
    wxStringTokenizer components(written, "/", wxTOKEN_STRTOK);
    while (components.HasMoreTokens())
    {
        const wxString component = components.GetNextToken();
        const wxString candidate = resolved + component;
        if (component == "." || component == ".." || Exists(candidate))
            resolved = candidate;
        else
        {
            const wxString match = FindInFolder(resolved, component);
            if (match.empty())
                return written;
            resolved += match;
        }
        if (components.HasMoreTokens())
            resolved += "/";
    }
    return resolved;
}
