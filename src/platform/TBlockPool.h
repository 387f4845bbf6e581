// TBlockPool: memory for the many small blocks of a loaded game (its objects, their data and value
// blocks). Blocks of one size are cut from regions of their own; once a size has filled a region,
// its further regions ask the system for large pages, so that reading a game of a hundred thousand
// objects touches a few dozen large pages instead of tens of thousands of small ones (each first
// touch of a page is a fault, and on a virtual machine an expensive one). When its last block is
// freed, a size's first, small region is kept for the size's next blocks if the kept regions stay
// within a bound (one a size, kKeptBytes of memory in all, the least recently emptied given back
// first); every other region goes back to the system. So making and dropping a small database
// maps nothing after the first, and a large one, once gone, leaves at most kKeptBytes behind.
// Thread-safe.
#pragma once

#include <cstddef>
#include <memory>

class TBlockPool
{
public:
    // Blocks up to this size come from regions; larger ones from the general heap.
    static constexpr size_t kMaxPooledSize = 4096;
    // A region's size and alignment.
    static constexpr size_t kRegionSize = size_t(2) << 20;
    // The most memory the emptied regions kept for reuse may hold (their pages touched so far).
    static constexpr size_t kKeptBytes = size_t(4) << 20;

    TBlockPool();
    ~TBlockPool();
    TBlockPool(const TBlockPool&) = delete;
    TBlockPool& operator=(const TBlockPool&) = delete;

    // The pool of the process's game data.
    static TBlockPool& Shared();

    // A block of at least size bytes, aligned for any object; throws std::bad_alloc when the system
    // has no memory left, as operator new does.
    void* Allocate(size_t size);
    // Frees a block of this pool (of any size); null is ignored.
    void Free(void* block);

    // The regions the pool holds from the system now, with blocks or kept for reuse.
    size_t GetRegionCount() const;
    // The emptied regions kept for reuse, and the memory they hold (see kKeptBytes).
    size_t GetKeptRegionCount() const;
    size_t GetKeptBytes() const;
    // How many regions the pool has asked the system for since it was made.
    size_t GetMappedRegionCount() const;

    // For measuring what the pool saves: while bypassed, every block comes from the general heap
    // and goes straight back to it; the regions kept for reuse wait for the end of it. Changes only
    // while no block of the pool is in use and no other thread uses the pool; false (nothing
    // changed) when blocks are in use.
    bool SetBypassed(bool bypassed);

    // The size rounded up so that what is placed right after it is aligned for any object (blocks
    // that hold several objects one after the other).
    static constexpr size_t AlignedForAnyObject(size_t size)
    {
        return (size + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
    }

private:
    struct TState;
    TState* fState;
};

// A base whose objects, and those of the classes derived from it, are made in the shared pool
// when made with new.
struct TPooledObject
{
    static void* operator new(size_t size) { return TBlockPool::Shared().Allocate(size); }
    static void operator delete(void* block) { TBlockPool::Shared().Free(block); }
};

// A block of bytes in the shared pool.
struct TPooledBytesDeleter
{
    void operator()(std::byte* bytes) const { TBlockPool::Shared().Free(bytes); }
};
using TPooledBytes = std::unique_ptr<std::byte[], TPooledBytesDeleter>;

// Zeroed bytes in the shared pool; none for a size of 0.
TPooledBytes MakePooledBytes(size_t size);
