// THugePages: the advice on the whole huge pages inside a block or a stretch of one.
#include "platform/THugePages.h"

#include <sys/mman.h>

#include <cstdint>

namespace {

constexpr uintptr_t kHugePageSize = THugePages::kPageSize;

void AdviseInside(void* block, size_t size, int advice)
{
    if (block == nullptr || size < THugePages::kMinimumBlockSize)
        return;
    // Rounds the start up and the end down to a 2 MiB boundary: a 5 MiB block at 1 MiB gives start
    // 2 MiB and end 6 MiB, so only the 4 MiB between them is advised.
    const uintptr_t start = (reinterpret_cast<uintptr_t>(block) + kHugePageSize - 1) & ~(kHugePageSize - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + size) & ~(kHugePageSize - 1);
    // A block that spans no whole huge page leaves end at or below start and gets no call.
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, advice);
}

} // namespace

void THugePages::Advise(void* block, size_t size)
{
    AdviseInside(block, size, MADV_HUGEPAGE);
}

void THugePages::Withdraw(void* block, size_t size)
{
    AdviseInside(block, size, MADV_NOHUGEPAGE);
}

void THugePages::Discard(void* stretch, size_t size)
{
    AdviseInside(stretch, size, MADV_DONTNEED);
}
