// THugePages: asks the system to back a large block that is about to be written whole with huge
// pages where it can (one page fault for every 2 MiB instead of one for every 4 KiB), and takes
// the request back before the block is given back to the allocator, so that what is placed there
// next is backed as before. A hint only: nothing changes where huge pages are not available.
// Also gives back the pages of a stretch of a block that is done with before the block is.
#pragma once

#include <cstddef>

class THugePages
{
public:
    // The size and alignment of a huge page.
    static constexpr size_t kPageSize = size_t{2} << 20;
    // Blocks smaller than this are left alone: the faults saved would not pay for the calls.
    static constexpr size_t kMinimumBlockSize = size_t{4} << 20;

    // Only the whole huge pages inside the block are advised: memory beside it is never touched.
    static void Advise(void* block, size_t size);
    static void Withdraw(void* block, size_t size);
    // Gives the whole huge pages inside a stretch of a block back to the system: they read as
    // zeros until they are written again.
    static void Discard(void* stretch, size_t size);
};
