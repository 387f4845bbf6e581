// ScopedFileSizeLimit: a disk that is full beyond a given file size, for this process. Writes past
// the limit fail with EFBIG (the signal that would end the process is ignored meanwhile), as
// writes onto a full disk fail; the old limit and signal handling come back afterwards.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstdint>

class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(uint64_t bytes)
    {
        fOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        fActive = getrlimit(RLIMIT_FSIZE, &fOldLimit) == 0;
        if (fActive)
        {
            rlimit limit = fOldLimit;
            limit.rlim_cur = bytes;
            fActive = setrlimit(RLIMIT_FSIZE, &limit) == 0;
        }
    }
    ~ScopedFileSizeLimit()
    {
        if (fActive)
            setrlimit(RLIMIT_FSIZE, &fOldLimit);
        std::signal(SIGXFSZ, fOldHandler);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

    // Whether the limit is in force.
    bool IsActive() const { return fActive; }

private:
    rlimit fOldLimit{};
    void (*fOldHandler)(int) = SIG_DFL;
    bool fActive = false;
};
