// TPathResolver: turns a path from game data, authored on Windows, into a path on this system:
// backslashes become slashes, and a path that does not exist as written is looked up without
// regard to case, one component at a time. Every path the container registry opens goes through it.
#pragma once

#include <wx/string.h>

class TPathResolver
{
public:
    // The path of an existing file or folder that matches the given one; when none matches, the
    // given path with slashes, so that opening it fails in the usual way.
    static wxString Resolve(const wxString& path);
};
