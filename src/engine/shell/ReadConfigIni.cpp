// ReadConfigIni: one "key=value" a line; blanks end the key and the value, except for a quoted file.
#include "engine/shell/ReadConfigIni.h"

#include <wx/convauto.h>
#include <wx/log.h>
#include <wx/textfile.h>

#include <algorithm>

namespace {

// Blanks end both the key and an unquoted value.
const char* const kBlanks = " \t";

// "Yes" or "No" as written; any other value leaves the setting alone.
void ReadYesNo(const wxString& value, bool& setting)
{
    // The comparison is case-sensitive: "yes" or "YES" leaves the setting unchanged.
    if (value == "Yes")
        setting = true;
    else if (value == "No")
        setting = false;
}

} // namespace

bool ReadConfigIni(int& renderer, wxString& gameFile, int& saveGame, wxString& tempPath, wxString& language,
                   bool& fullScreen, bool& intro, bool& debugWriteFile)
{
    (void)saveGame;
    wxTextFile file;
    {
        // A missing file is an answer here, not a logged error.
        wxLogNull quiet;
        if (!file.Open("config.ini", wxConvAuto()))
            return false;
    }
    bool badLine = false;
    for (size_t i = 0; i < file.GetLineCount(); ++i)
    {
        const wxString& line = file.GetLine(i);
        // Empty lines and lines starting with an apostrophe or '#' are comments.
        if (line.empty() || line[0] == '\'' || line[0] == '#')
            continue;
        const size_t equals = line.find('=');
        if (equals == wxString::npos)
        {
            badLine = true;
            continue;
        }
        // The key ends at the first blank or at '=', whichever comes first. "File = a b" gives the
        // key "File" and the value "a". A line that starts with a blank gets an empty key, which
        // counts as unknown.
        const wxString key = line.substr(0, std::min(equals, line.find_first_of(kBlanks)));
        size_t start = line.find_first_not_of(kBlanks, equals + 1);
        // When only blanks follow '=', the value is empty.
        if (start == wxString::npos)
            start = equals + 1;
        const size_t end = line.find_first_of(kBlanks, start);
        const wxString value = line.substr(start, end == wxString::npos ? wxString::npos : end - start);

        if (key == "Renderer")
        {
            wxLogWarning("Renderer Setting in config.ini is not used (only OpenGL is supported)");
            // Only "ogl" or "d3d" set the renderer to 1; any other value leaves it unchanged.
            if (value == "ogl" || value == "d3d")
                renderer = 1;
        }
        else if (key == "Language")
            language = value;
        else if (key == "File")
        {
            // A quoted value keeps its blanks: File = "My Game.brq" gives My Game.brq. Without a
            // closing quote, the value runs to the end of the line.
            if (start < line.length() && line[start] == '"')
            {
                const size_t close = line.find('"', start + 1);
                gameFile = line.substr(start + 1, close == wxString::npos ? wxString::npos : close - start - 1);
            }
            else
                gameFile = value;
        }
        else if (key == "Fullscreen")
            ReadYesNo(value, fullScreen);
        else if (key == "Intro")
            ReadYesNo(value, intro);
        else if (key == "Debugwritefile")
            ReadYesNo(value, debugWriteFile);
        else if (key == "tempPath")
            tempPath = value;
        else
            badLine = true;
    }
    return badLine;
}
