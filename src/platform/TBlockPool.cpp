// TBlockPool: regions aligned to kRegionSize bytes (of that size, or smaller for a size class's
// first), each cut into blocks of one size class. A region starts with its header, so a block finds
// its region by rounding its address down. An emptied region that is kept stays in its class's list
// of regions with room, so the class's next block is cut from it as from any other.
#include "platform/TBlockPool.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRQ_POOL_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define BRQ_POOL_SANITIZED 1
#endif

#ifdef BRQ_POOL_SANITIZED
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace {

constexpr size_t kGranule = 16;
constexpr size_t kClassCount = TBlockPool::kMaxPooledSize / kGranule;
constexpr size_t kFirstRegionSize = size_t(256) << 10;
constexpr size_t kPageSize = 4096;

// A free block holds the next free block of its region.
struct TFreeBlock
{
    TFreeBlock* next;
};

// What the address checker and the leak checker must know of the pool's bytes: free bytes may not
// be read, and the blocks in use hold the only pointers to much of the heap (each region is a root
// of the leak scan). A freed block is cleared first, so that no stale pointer in it keeps a lost
// allocation looking reachable; its first bytes then hold the link to the next free block.
void Poison(void* bytes, size_t size)
{
#ifdef BRQ_POOL_SANITIZED
    ASAN_POISON_MEMORY_REGION(bytes, size);
#else
    (void)bytes;
    (void)size;
#endif
}

void Unpoison(void* bytes, size_t size)
{
#ifdef BRQ_POOL_SANITIZED
    ASAN_UNPOISON_MEMORY_REGION(bytes, size);
#else
    (void)bytes;
    (void)size;
#endif
}

void ClearFreed(void* bytes, size_t size)
{
#ifdef BRQ_POOL_SANITIZED
    std::memset(bytes, 0, size);
#else
    (void)bytes;
    (void)size;
#endif
}

} // namespace

struct TBlockPool::TState
{
    struct TRegion
    {
        size_t classIndex;
        size_t blockSize;
        size_t used = 0;       // blocks handed out and not freed
        std::byte* unused;     // start of the bytes never handed out
        std::byte* end;
        TFreeBlock* free = nullptr;
        // The class's regions that have room, as a list.
        TRegion* previous = nullptr;
        TRegion* next = nullptr;
        bool listed = false;
    };

    struct TSizeClass
    {
        TRegion* withRoom = nullptr;
        size_t regions = 0;
        TRegion* kept = nullptr; // the class's emptied region kept for reuse
    };

    mutable std::mutex mutex;
    TSizeClass classes[kClassCount];
    // Every region's start, in order: a freed block is the pool's when its region is one of them
    // (a larger block came from the general heap, never from inside a region).
    std::vector<TRegion*> regions;
    // The emptied regions kept for reuse, the least recently emptied first (at most one a class:
    // room for all is reserved, so keeping one never allocates), and the memory they hold.
    std::vector<TRegion*> kept;
    size_t keptBytes = 0;
    size_t mappedRegions = 0;
    std::atomic<bool> bypassed{false};

    TState() { kept.reserve(kClassCount); }

    static constexpr size_t kHeaderSize = AlignedForAnyObject(sizeof(TRegion));

    static TRegion* RegionOf(void* block)
    {
        return reinterpret_cast<TRegion*>(reinterpret_cast<uintptr_t>(block) & ~(uintptr_t(kRegionSize) - 1));
    }

    void List(TRegion* region)
    {
        TSizeClass& sizeClass = classes[region->classIndex];
        region->previous = nullptr;
        region->next = sizeClass.withRoom;
        if (sizeClass.withRoom)
            sizeClass.withRoom->previous = region;
        sizeClass.withRoom = region;
        region->listed = true;
    }

    void Unlist(TRegion* region)
    {
        TSizeClass& sizeClass = classes[region->classIndex];
        if (region->previous)
            region->previous->next = region->next;
        else
            sizeClass.withRoom = region->next;
        if (region->next)
            region->next->previous = region->previous;
        region->previous = region->next = nullptr;
        region->listed = false;
    }

    // A new region of the class, aligned to kRegionSize, or null when the system has no memory.
    // A class's first region is a small one in small pages: a small game keeps a small footprint.
    // Its further regions are whole and in large pages.
    TRegion* NewRegion(size_t classIndex)
    {
        TSizeClass& sizeClass = classes[classIndex];
        const bool first = sizeClass.regions == 0;
        const size_t size = first ? kFirstRegionSize : kRegionSize;
        // Room in the list of regions first: nothing may fail once the region is mapped.
        regions.reserve(regions.size() + 1);
        // Twice the alignment, then the parts outside the aligned region are given back.
        void* mapped = mmap(nullptr, 2 * kRegionSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return nullptr;
        const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
        const uintptr_t aligned = (start + kRegionSize - 1) & ~(uintptr_t(kRegionSize) - 1);
        ++mappedRegions;
        if (aligned > start)
            munmap(mapped, aligned - start);
        // The whole aligned window stays the region's, even where a small region does not use it:
        // a mapping made there later (the general heap's) would be taken for the region's blocks.
        munmap(reinterpret_cast<void*>(aligned + kRegionSize), start + kRegionSize - aligned);
        auto* bytes = reinterpret_cast<std::byte*>(aligned);
        if (!first)
            madvise(bytes, size, MADV_HUGEPAGE);
#ifdef BRQ_POOL_SANITIZED
        __lsan_register_root_region(bytes, size);
#endif
        auto* region = new (bytes) TRegion;
        region->classIndex = classIndex;
        region->blockSize = (classIndex + 1) * kGranule;
        region->unused = bytes + kHeaderSize;
        region->end = bytes + size;
        Poison(region->unused, static_cast<size_t>(region->end - region->unused));
        ++sizeClass.regions;
        regions.insert(std::upper_bound(regions.begin(), regions.end(), region), region);
        List(region);
        return region;
    }

    void ReleaseRegion(TRegion* region)
    {
        if (classes[region->classIndex].kept == region)
            Unkeep(region);
        if (region->listed)
            Unlist(region);
        --classes[region->classIndex].regions;
        regions.erase(std::lower_bound(regions.begin(), regions.end(), region));
        const size_t size = static_cast<size_t>(region->end - reinterpret_cast<std::byte*>(region));
        Unpoison(region, size);
#ifdef BRQ_POOL_SANITIZED
        __lsan_unregister_root_region(region, size);
#endif
        region->~TRegion();
        munmap(region, kRegionSize);
    }

    // The memory an emptied region holds: the pages it has handed out blocks from.
    static size_t HeldBytes(const TRegion& region)
    {
        const auto* start = reinterpret_cast<const std::byte*>(&region);
        return (static_cast<size_t>(region.unused - start) + kPageSize - 1) / kPageSize * kPageSize;
    }

    static bool IsSmall(const TRegion& region)
    {
        return static_cast<size_t>(region.end - reinterpret_cast<const std::byte*>(&region)) < kRegionSize;
    }

    // Keeps an emptied small region for its class's next blocks, giving back the least recently
    // emptied kept regions as far as the bound needs; false when it is not kept (it is then to be
    // given back). A whole region in large pages always goes back: what a large document held is
    // the system's again once it is gone, and a small one's first blocks never take a large region.
    bool Keep(TRegion* region)
    {
        TSizeClass& sizeClass = classes[region->classIndex];
        const size_t bytes = HeldBytes(*region);
        if (sizeClass.kept || !IsSmall(*region) || bytes > kKeptBytes)
            return false;
        while (keptBytes + bytes > kKeptBytes)
            ReleaseRegion(kept.front());
        kept.push_back(region);
        keptBytes += bytes;
        sizeClass.kept = region;
        if (!region->listed)
            List(region);
        return true;
    }

    // A kept region that has been given a block again, or that is given back.
    void Unkeep(TRegion* region)
    {
        kept.erase(std::find(kept.begin(), kept.end(), region));
        keptBytes -= HeldBytes(*region);
        classes[region->classIndex].kept = nullptr;
    }

    bool Holds(TRegion* region) const { return std::binary_search(regions.begin(), regions.end(), region); }

    static bool HasRoom(const TRegion& region)
    {
        return region.free || static_cast<size_t>(region.end - region.unused) >= region.blockSize;
    }
};

TBlockPool::TBlockPool() : fState(new TState) {}

TBlockPool::~TBlockPool()
{
    // Every region goes back, with whatever blocks were not freed (the shared pool never goes).
    while (!fState->regions.empty())
        fState->ReleaseRegion(fState->regions.back());
    delete fState;
}

TBlockPool& TBlockPool::Shared()
{
    // Never destroyed: objects made in it may go as late as the last static destructor.
    static TBlockPool* const pool = new TBlockPool;
    return *pool;
}

void* TBlockPool::Allocate(size_t size)
{
    if (size > kMaxPooledSize || fState->bypassed.load(std::memory_order_relaxed))
        return ::operator new(size);
    const size_t classIndex = size == 0 ? 0 : (size - 1) / kGranule;
    std::lock_guard<std::mutex> lock(fState->mutex);
    TState::TRegion* region = fState->classes[classIndex].withRoom;
    if (!region) {
        region = fState->NewRegion(classIndex);
        if (!region)
            throw std::bad_alloc();
    }
    if (region->used == 0 && fState->classes[classIndex].kept == region)
        fState->Unkeep(region);
    void* block;
    if (region->free) {
        block = region->free;
        Unpoison(block, region->blockSize);
        region->free = region->free->next;
    } else {
        block = region->unused;
        region->unused += region->blockSize;
        Unpoison(block, region->blockSize);
    }
    ++region->used;
    if (!TState::HasRoom(*region))
        fState->Unlist(region);
    return block;
}

void TBlockPool::Free(void* block)
{
    if (!block)
        return;
    if (fState->bypassed.load(std::memory_order_relaxed)) {
        // No block of a region is in use while bypassed: every block is the general heap's.
        ::operator delete(block);
        return;
    }
    std::unique_lock<std::mutex> lock(fState->mutex);
    TState::TRegion* region = TState::RegionOf(block);
    if (!fState->Holds(region)) {
        lock.unlock();
        ::operator delete(block);
        return;
    }
    ClearFreed(block, region->blockSize);
    auto* freed = static_cast<TFreeBlock*>(block);
    freed->next = region->free;
    Poison(freed, region->blockSize);
    region->free = freed;
    --region->used;
    if (region->used == 0) {
        if (!fState->Keep(region))
            fState->ReleaseRegion(region);
        return;
    }
    if (!region->listed)
        fState->List(region);
}

size_t TBlockPool::GetRegionCount() const
{
    std::lock_guard<std::mutex> lock(fState->mutex);
    return fState->regions.size();
}

size_t TBlockPool::GetKeptRegionCount() const
{
    std::lock_guard<std::mutex> lock(fState->mutex);
    return fState->kept.size();
}

size_t TBlockPool::GetKeptBytes() const
{
    std::lock_guard<std::mutex> lock(fState->mutex);
    return fState->keptBytes;
}

size_t TBlockPool::GetMappedRegionCount() const
{
    std::lock_guard<std::mutex> lock(fState->mutex);
    return fState->mappedRegions;
}

bool TBlockPool::SetBypassed(bool bypassed)
{
    std::lock_guard<std::mutex> lock(fState->mutex);
    if (fState->regions.size() != fState->kept.size())
        return false;
    fState->bypassed.store(bypassed, std::memory_order_relaxed);
    return true;
}

TPooledBytes MakePooledBytes(size_t size)
{
    if (size == 0)
        return nullptr;
    auto* bytes = static_cast<std::byte*>(TBlockPool::Shared().Allocate(size));
    std::memset(bytes, 0, size);
    return TPooledBytes(bytes);
}
