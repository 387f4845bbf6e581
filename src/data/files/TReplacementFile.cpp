// TReplacementFile: the new file beside the target (created exclusively under a name of this
// process), fsync before rename, removal when the replacement is given up, and removal of the new
// files of the same target that an interrupted process left behind.
#include "data/files/TReplacementFile.h"

#include <wx/log.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>

namespace {

// The new file of a target: "." + the target's name + "." + process id + "-" + counter + ".part".
wxString PartName(const wxString& targetName, long pid, unsigned counter)
{
    return "." + targetName + wxString::Format(".%ld-%u.part", pid, counter);
}

// The process id in the name of a new file of the target, or -1 when the name is not one: the
// name of another target that begins with this one's never counts.
long PartProcess(const wxString& name, const wxString& targetName)
{
    const wxString prefix = "." + targetName + ".";
    const wxString suffix = ".part";
    if (!name.StartsWith(prefix) || !name.EndsWith(suffix) || name.length() <= prefix.length() + suffix.length())
        return -1;
    const wxString middle = name.Mid(prefix.length(), name.length() - prefix.length() - suffix.length());
    const wxString pid = middle.BeforeFirst('-');
    const wxString counter = middle.AfterFirst('-');
    long value = 0;
    unsigned long count = 0;
    if (pid.empty() || counter.empty() || !pid.IsNumber() || !counter.IsNumber() || !pid.ToLong(&value) ||
        !counter.ToULong(&count) || value <= 0 || PartName(targetName, value, static_cast<unsigned>(count)) != name)
        return -1;
    return value;
}

// Removes the new files of the target that a process which is gone left behind (a crash or a
// power cut during a write). Those of a running process, this one included, stay: it may be
// writing them now.
void RemoveStaleParts(const wxString& folder, const wxString& targetName)
{
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.fn_str()), closedir);
    if (!dir)
        return;
    while (const dirent* entry = readdir(dir.get())) {
        const wxString name(entry->d_name, *wxConvFileName);
        const long pid = PartProcess(name, targetName);
        if (pid <= 0 || pid == static_cast<long>(getpid()) || kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        const wxString path = folder + "/" + name;
        struct stat status;
        if (lstat(path.fn_str(), &status) == 0 && S_ISREG(status.st_mode))
            unlink(path.fn_str());
    }
}

} // namespace

TReplacementFile::~TReplacementFile()
{
    Discard();
}

bool TReplacementFile::Begin(const wxFileName& target)
{
    Discard();
    static std::atomic<unsigned> counter{0};
    wxFileName absolute(target);
    absolute.MakeAbsolute();
    const wxString targetPath = absolute.GetFullPath();
    struct stat targetStat;
    const bool targetExists = stat(targetPath.fn_str(), &targetStat) == 0 && S_ISREG(targetStat.st_mode);
    // The permission bits count even for a user whom access() would let write anyway.
    if (targetExists && ((targetStat.st_mode & 0222) == 0 || access(targetPath.fn_str(), W_OK) != 0)) {
        wxLogError("The file '%s' is read-only; it was left unchanged", targetPath);
        return false;
    }
    RemoveStaleParts(absolute.GetPath(), absolute.GetFullName());
    for (int attempt = 0; attempt < 100; attempt++) {
        const wxString candidate =
            absolute.GetPathWithSep() + PartName(absolute.GetFullName(), static_cast<long>(getpid()), counter++);
        const int fd = open(candidate.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        if (targetExists)
            fchmod(fd, targetStat.st_mode & 07777);
        fPath = candidate;
        fTargetPath = targetPath;
        fDescriptor = fd;
        return true;
    }
    wxLogSysError("can't open file '%s' for writing", targetPath);
    return false;
}

FILE* TReplacementFile::TakeStream()
{
    if (fDescriptor < 0)
        return nullptr;
    FILE* stream = fdopen(fDescriptor, "wb");
    if (stream)
        fDescriptor = -1;
    return stream;
}

bool TReplacementFile::Commit()
{
    if (fPath.empty())
        return false;
    bool ok = true;
    if (fDescriptor >= 0) {
        ok = close(fDescriptor) == 0;
        fDescriptor = -1;
    }
    // The content must be on disk before the name points at it, or a crash could leave an empty
    // file where the old one was.
    const int fd = open(fPath.fn_str(), O_RDONLY | O_CLOEXEC);
    ok = ok && fd >= 0 && fsync(fd) == 0;
    if (fd >= 0)
        close(fd);
    ok = ok && rename(fPath.fn_str(), fTargetPath.fn_str()) == 0;
    if (!ok) {
        wxLogSysError("Could not write the file '%s'; it was left unchanged", fTargetPath);
        Discard();
        return false;
    }
    fPath.clear();
    return true;
}

void TReplacementFile::Discard()
{
    if (fDescriptor >= 0) {
        close(fDescriptor);
        fDescriptor = -1;
    }
    if (!fPath.empty()) {
        unlink(fPath.fn_str());
        fPath.clear();
    }
}
