// LuaScriptFile: the read of a script file through the system's calls: stat, then an open that does
// not block, fstat on what was opened, and reads to the end.
#include "script/lua/LuaScriptFile.h"

#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class TDescriptor
{
public:
    explicit TDescriptor(int descriptor)
        : fDescriptor(descriptor)
    {
    }
    ~TDescriptor()
    {
        if (fDescriptor >= 0)
            close(fDescriptor);
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;

    int Get() const { return fDescriptor; }

private:
    int fDescriptor;
};

} // namespace

bool ReadLuaScriptFile(const char* path, size_t maxBytes, std::string& content, const char*& reason)
{
    struct stat status;
    if (stat(path, &status) != 0) {
        reason = "no such file";
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        reason = "not a regular file";
        return false;
    }
    const TDescriptor file(open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) {
        reason = "no such file";
        return false;
    }
    // The name may have been given to something else since the look.
    if (fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        reason = "not a regular file";
        return false;
    }
    if (status.st_size < 0 || static_cast<uint64_t>(status.st_size) > maxBytes) {
        reason = "the file cannot be read";
        return false;
    }
    content.resize(static_cast<size_t>(status.st_size));
    size_t done = 0;
    while (done < content.size()) {
        const ssize_t got = read(file.Get(), content.data() + done, content.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            reason = "the file cannot be read";
            return false;
        }
        done += static_cast<size_t>(got);
    }
    return true;
}
