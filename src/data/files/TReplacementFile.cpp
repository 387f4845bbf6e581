// TReplacementFile: the new file beside the target (created exclusively under a name of this
// process), fsync before rename, and removal when the replacement is given up.
#include "data/files/TReplacementFile.h"

#include <wx/log.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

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
    for (int attempt = 0; attempt < 100; attempt++) {
        const wxString candidate = absolute.GetPathWithSep() + "." + absolute.GetFullName() +
                                   wxString::Format(".%ld-%u.part", static_cast<long>(getpid()), counter++);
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
