// ScopedEnv: sets an environment variable for one test and puts the old state back.
#pragma once

#include <wx/string.h>
#include <wx/utils.h>

class ScopedEnv
{
public:
    ScopedEnv(const wxString& name, const wxString& value)
        : fName(name)
        , fHad(wxGetEnv(name, &fOld))
    {
        wxSetEnv(name, value);
    }
    ~ScopedEnv()
    {
        if (fHad)
            wxSetEnv(fName, fOld);
        else
            wxUnsetEnv(fName);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    wxString fName;
    wxString fOld;
    bool fHad;
};
