// Tests of atomic file replacement: the new files that an interrupted write left behind.
#include "data/files/TReplacementFile.h"

#include "ScopedTempDir.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

// The id of a process that has ended.
long EndedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return static_cast<long>(child);
}

std::vector<wxString> Names(const wxString& folder)
{
    wxArrayString paths;
    wxDir::GetAllFiles(folder, &paths, "", wxDIR_FILES | wxDIR_HIDDEN);
    std::vector<wxString> names;
    for (const wxString& path : paths)
        names.push_back(wxFileName(path).GetFullName());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(TReplacementFile, RemovesOnlyTheTargetsPartsOfEndedProcesses)
{
    ScopedTempDir dir;
    const wxString target = dir.Write("t.bin", "old");
    const long ended = EndedProcess();
    ASSERT_GT(ended, 0);
    const wxString endedId = wxString::Format("%ld", ended);
    const wxString running = wxString::Format("%ld", static_cast<long>(getppid()));
    const wxString own = wxString::Format("%ld", static_cast<long>(getpid()));
    struct PartCase
    {
        wxString name;
        bool stays;
    };
    const PartCase cases[] = {
        {".t.bin." + endedId + "-0.part", false},
        {".t.bin." + endedId + "-17.part", false},
        // Another target whose name begins with this one's.
        {".t.bin.x." + endedId + "-0.part", true},
        {".u.bin." + endedId + "-0.part", true},
        // A process that is running may be writing its part now; this one too.
        {".t.bin." + running + "-0.part", true},
        {".t.bin." + own + "-99.part", true},
        // Names that are not parts at all.
        {"t.bin." + endedId + "-0.part", true},
        {".t.bin." + endedId + ".part", true},
        {".t.bin.-" + endedId + "-0.part", true},
    };
    std::vector<wxString> expected{"t.bin"};
    for (const PartCase& c : cases)
    {
        dir.Write(c.name, "partial");
        if (c.stays)
            expected.push_back(c.name);
    }
    std::sort(expected.begin(), expected.end());

    TReplacementFile file;
    ASSERT_TRUE(file.Begin(wxFileName(target)));
    file.Discard();
    EXPECT_EQ(expected, Names(dir.Path()));
    EXPECT_EQ(std::vector<uint8_t>({'o', 'l', 'd'}), ScopedTempDir::Read(target));
}
