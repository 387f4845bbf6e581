// DemoLayout: the layout table written as shell variables for the tests that drive the demo.
#include "DemoLayout.h"

#include <wx/ffile.h>
#include <wx/log.h>

namespace demo {

bool WriteLayoutScript(const wxString& path)
{
    wxString text = "# The demo game's layout, written by brq-demo from its layout table: click points, probe\n"
                    "# pixels and the colours expected there (RRGGBB).\n";
    for (const TLayoutEntry& entry : kLayout)
    {
        text += wxString::Format("%s_X=%d\n%s_Y=%d\n", entry.name, entry.x, entry.name, entry.y);
        if (entry.width > 0 || entry.height > 0)
            text += wxString::Format("%s_W=%d\n%s_H=%d\n", entry.name, entry.width, entry.name, entry.height);
        if (entry.colour != kNoColour)
            text += wxString::Format("%s_RGB=%06X\n", entry.name, entry.colour);
    }
    // Written beside the target and renamed over it, so a reader never sees half a file.
    const wxString temporary = path + ".tmp";
    {
        wxFFile out(temporary, "w");
        if (!out.IsOpened() || !out.Write(text) || !out.Close())
        {
            wxLogError("Could not write %s", temporary);
            return false;
        }
    }
    if (!wxRenameFile(temporary, path, true))
    {
        wxLogError("Could not write %s", path);
        return false;
    }
    return true;
}

} // namespace demo
