// ScopedReadOnlyFolder: a folder in which nothing can be created, renamed or removed while the
// object lives, even by root (the tests run as root, for whom permission bits do not count). The
// folder is made immutable (chattr +i); where the file system has no such flag, a read-only bind
// mount over it in a mount namespace of the calling thread stands in. Both are undone afterwards.
#pragma once

#include <wx/string.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

class ScopedReadOnlyFolder
{
public:
    explicit ScopedReadOnlyFolder(const wxString& path)
        : fPath(path)
    {
        fFolder = open(fPath.fn_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fFolder < 0)
            return;
        int flags = 0;
        if (ioctl(fFolder, FS_IOC_GETFLAGS, &flags) == 0)
        {
            flags |= FS_IMMUTABLE_FL;
            fImmutable = ioctl(fFolder, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (!fImmutable)
            fMounted = MountReadOnly();
    }
    ~ScopedReadOnlyFolder()
    {
        if (fImmutable)
        {
            int flags = 0;
            if (ioctl(fFolder, FS_IOC_GETFLAGS, &flags) == 0)
            {
                flags &= ~FS_IMMUTABLE_FL;
                ioctl(fFolder, FS_IOC_SETFLAGS, &flags);
            }
        }
        if (fMounted)
            umount2(fPath.fn_str(), MNT_DETACH);
        if (fNamespace >= 0)
        {
            setns(fNamespace, CLONE_NEWNS);
            close(fNamespace);
        }
        if (fFolder >= 0)
            close(fFolder);
    }
    ScopedReadOnlyFolder(const ScopedReadOnlyFolder&) = delete;
    ScopedReadOnlyFolder& operator=(const ScopedReadOnlyFolder&) = delete;

    // Whether the folder is read-only now.
    bool IsActive() const { return fImmutable || fMounted; }

private:
    bool MountReadOnly()
    {
        fNamespace = open("/proc/self/ns/mnt", O_RDONLY | O_CLOEXEC);
        if (fNamespace < 0 || unshare(CLONE_NEWNS) != 0)
            return false;
        const wxCharBuffer path = fPath.fn_str();
        return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               mount(path, path, nullptr, MS_BIND, nullptr) == 0 &&
               mount(nullptr, path, nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

    wxString fPath;
    int fFolder = -1;
    int fNamespace = -1;
    bool fImmutable = false;
    bool fMounted = false;
};
