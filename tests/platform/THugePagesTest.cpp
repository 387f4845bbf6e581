#include "platform/THugePages.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uintptr_t kMiB = uintptr_t{1} << 20;

// The stretches of the process's memory inside [start, end) with their VmFlags, from /proc/self/smaps.
struct TStretch
{
    uintptr_t start, end;
    std::string flags;
};

std::vector<TStretch> StretchesIn(uintptr_t start, uintptr_t end)
{
    std::vector<TStretch> stretches;
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    while (std::getline(smaps, line)) {
        uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream range(line);
        if ((range >> std::hex >> from >> dash >> to) && dash == '-') {
            stretches.push_back({from, to, ""});
        } else if (line.rfind("VmFlags:", 0) == 0 && !stretches.empty()) {
            stretches.back().flags = line;
        }
    }
    std::vector<TStretch> inside;
    for (const TStretch& stretch : stretches)
        if (stretch.start < end && stretch.end > start)
            inside.push_back(stretch);
    return inside;
}

bool Has(const TStretch& stretch, const char* flag)
{
    return stretch.flags.find(std::string(" ") + flag) != std::string::npos;
}

} // namespace

// Only the whole huge pages inside a block are advised, and withdrawing the advice leaves none:
// memory beside the block is never touched, and nothing is advised for a small block.
TEST(THugePages, AdvisesOnlyTheWholeHugePagesInsideTheBlock)
{
    if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"))
        GTEST_SKIP() << "the system has no huge pages to advise";
    const size_t mapped = 16 * kMiB;
    void* mapping = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(MAP_FAILED, mapping);
    const uintptr_t base = (reinterpret_cast<uintptr_t>(mapping) + 2 * kMiB - 1) & ~(2 * kMiB - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(mapping) + mapped;
    // 1 MiB into one huge page, ending 1 MiB into another: the two whole pages between are advised.
    auto* block = reinterpret_cast<void*>(base + kMiB);
    const size_t size = 6 * kMiB;

    THugePages::Advise(block, size);
    size_t advised = 0;
    for (const TStretch& stretch : StretchesIn(reinterpret_cast<uintptr_t>(mapping), end)) {
        if (!Has(stretch, "hg"))
            continue;
        EXPECT_GE(stretch.start, base + 2 * kMiB);
        EXPECT_LE(stretch.end, base + 6 * kMiB);
        advised += stretch.end - stretch.start;
    }
    EXPECT_EQ(4 * kMiB, advised);

    THugePages::Withdraw(block, size);
    for (const TStretch& stretch : StretchesIn(reinterpret_cast<uintptr_t>(mapping), end))
        EXPECT_FALSE(Has(stretch, "hg"));

    THugePages::Advise(reinterpret_cast<void*>(base), THugePages::kMinimumBlockSize - 1);
    for (const TStretch& stretch : StretchesIn(reinterpret_cast<uintptr_t>(mapping), end))
        EXPECT_FALSE(Has(stretch, "hg")) << "a small block is left alone";
    munmap(mapping, mapped);
}
