#include "platform/TBlockPool.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRQ_TEST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define BRQ_TEST_SANITIZED 1
#endif

#ifdef BRQ_TEST_SANITIZED
#include <sanitizer/lsan_interface.h>
#endif

namespace {

TEST(TBlockPool, BlocksAreAlignedSeparateAndKeepWhatIsWritten)
{
    TBlockPool pool;
    const size_t sizes[] = {0, 1, 15, 16, 17, 104, 504, 4095, 4096, 4097, 100000};
    std::vector<std::pair<unsigned char*, size_t>> blocks;
    for (int round = 0; round < 50; ++round)
        for (size_t size : sizes) {
            SCOPED_TRACE(size);
            auto* block = static_cast<unsigned char*>(pool.Allocate(size));
            ASSERT_NE(nullptr, block);
            EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % 16);
            std::memset(block, static_cast<int>(blocks.size() & 0xFF), size);
            blocks.emplace_back(block, size);
        }
    for (size_t i = 0; i < blocks.size(); ++i) {
        const auto [block, size] = blocks[i];
        for (size_t at = 0; at < size; at += 97)
            ASSERT_EQ(static_cast<unsigned char>(i & 0xFF), block[at]) << "block " << i << " of " << size;
    }
    for (const auto& [block, size] : blocks)
        pool.Free(block);
}

TEST(TBlockPool, RegionsGoBackWhenTheirLastBlockIsFreed)
{
    TBlockPool pool;
    EXPECT_EQ(0u, pool.GetRegionCount());
    // More blocks of one size than a region holds, and blocks above the pooled size (from the heap).
    constexpr size_t kSize = 504;
    const size_t count = 3 * TBlockPool::kRegionSize / kSize;
    std::vector<void*> blocks;
    for (size_t i = 0; i < count; ++i)
        blocks.push_back(pool.Allocate(kSize));
    void* large = pool.Allocate(TBlockPool::kMaxPooledSize + 1);
    const size_t regions = pool.GetRegionCount();
    EXPECT_GT(regions, 2u);
    // Every other block freed: the regions stay, and their free blocks are used again first.
    for (size_t i = 0; i < count; i += 2)
        pool.Free(blocks[i]);
    for (size_t i = 0; i < count; i += 2)
        blocks[i] = pool.Allocate(kSize);
    EXPECT_EQ(regions, pool.GetRegionCount());
    for (void* block : blocks)
        pool.Free(block);
    pool.Free(large);
    pool.Free(nullptr);
    // The first region emptied is kept for the size's next blocks; the others went back.
    EXPECT_EQ(1u, pool.GetRegionCount());
    EXPECT_EQ(1u, pool.GetKeptRegionCount());
}

// What a small database asks of the pool: a few blocks of each of several sizes.
const size_t kSmallSetSizes[] = {24, 48, 104, 200, 504, 1000, 3000};

void MakeAndDropASmallSet(TBlockPool& pool)
{
    std::vector<void*> blocks;
    for (int i = 0; i < 40; ++i)
        for (size_t size : kSmallSetSizes)
            blocks.push_back(pool.Allocate(size));
    for (void* block : blocks)
        pool.Free(block);
}

TEST(TBlockPool, MakingAndDroppingASmallSetAgainMapsNothing)
{
    TBlockPool pool;
    MakeAndDropASmallSet(pool);
    const size_t mapped = pool.GetMappedRegionCount();
    EXPECT_EQ(std::size(kSmallSetSizes), mapped);
    for (int round = 0; round < 5; ++round)
        MakeAndDropASmallSet(pool);
    EXPECT_EQ(mapped, pool.GetMappedRegionCount());
    EXPECT_EQ(std::size(kSmallSetSizes), pool.GetKeptRegionCount());
    EXPECT_EQ(pool.GetKeptRegionCount(), pool.GetRegionCount());
}

TEST(TBlockPool, ARegionInLargePagesGoesBackWhenEmptied)
{
    TBlockPool pool;
    constexpr size_t kSize = 1024;
    std::vector<void*> blocks;
    // Past the size's first region, into one in large pages, whose only block is then freed.
    while (pool.GetRegionCount() < 2)
        blocks.push_back(pool.Allocate(kSize));
    pool.Free(blocks.back());
    blocks.pop_back();
    EXPECT_EQ(1u, pool.GetRegionCount());
    EXPECT_EQ(0u, pool.GetKeptRegionCount());
    for (void* block : blocks)
        pool.Free(block);
    EXPECT_EQ(1u, pool.GetKeptRegionCount());
}

TEST(TBlockPool, WhatIsKeptAfterALargeSetGoesStaysWithinTheBound)
{
    TBlockPool pool;
    // Twenty sizes, each filling its first region and going on into a region in large pages: more
    // than the bound, were every emptied region kept.
    constexpr size_t kSizes = 20;
    constexpr size_t kBytesOfEachSize = size_t(300) << 10;
    std::vector<void*> blocks;
    for (size_t size = 64; size <= 64 * kSizes; size += 64)
        for (size_t i = 0; i < kBytesOfEachSize / size; ++i)
            blocks.push_back(pool.Allocate(size));
    EXPECT_LE(2 * kSizes, pool.GetRegionCount());
    // The last blocks first: the large regions empty first.
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block)
        pool.Free(*block);
    EXPECT_LT(0u, pool.GetKeptRegionCount());
    EXPECT_GT(kSizes, pool.GetKeptRegionCount()) << "the bound gave the least recently emptied back";
    EXPECT_GE(TBlockPool::kKeptBytes, pool.GetKeptBytes());
    EXPECT_EQ(pool.GetKeptRegionCount(), pool.GetRegionCount()) << "the large regions went back";
    // The regions kept so far make way for those of the small set used now.
    MakeAndDropASmallSet(pool);
    const size_t mapped = pool.GetMappedRegionCount();
    MakeAndDropASmallSet(pool);
    EXPECT_EQ(mapped, pool.GetMappedRegionCount());
    EXPECT_GE(TBlockPool::kKeptBytes, pool.GetKeptBytes());
}

TEST(TBlockPool, ABypassedPoolHandsOutTheGeneralHeapsBlocks)
{
    TBlockPool pool;
    void* block = pool.Allocate(48);
    EXPECT_FALSE(pool.SetBypassed(true)) << "a block is in use";
    pool.Free(block);
    ASSERT_TRUE(pool.SetBypassed(true));
    const size_t mapped = pool.GetMappedRegionCount();
    auto* heapBlock = static_cast<unsigned char*>(pool.Allocate(48));
    std::memset(heapBlock, 1, 48);
    EXPECT_EQ(1u, pool.GetKeptRegionCount()) << "the kept region waits, unused";
    EXPECT_EQ(1u, pool.GetRegionCount());
    pool.Free(heapBlock);
    heapBlock = static_cast<unsigned char*>(pool.Allocate(48));
    ASSERT_TRUE(pool.SetBypassed(false)) << "blocks of the heap are not the pool's";
    pool.Free(heapBlock);
    block = pool.Allocate(48);
    EXPECT_EQ(0u, pool.GetKeptRegionCount()) << "the kept region is used again";
    EXPECT_EQ(mapped, pool.GetMappedRegionCount());
    pool.Free(block);
}

TEST(TBlockPool, NothingElseIsMappedInsideARegionsWindow)
{
    // A size's first region is small; the rest of its aligned window must stay reserved, or a
    // mapping of the general heap placed there would be taken for the region's blocks when freed.
    TBlockPool pool;
    void* block = pool.Allocate(48);
    const uintptr_t window = reinterpret_cast<uintptr_t>(block) & ~(uintptr_t(TBlockPool::kRegionSize) - 1);
    for (const uintptr_t at : {window + TBlockPool::kRegionSize / 2, window + TBlockPool::kRegionSize - 4096}) {
        void* mapped = mmap(reinterpret_cast<void*>(at), 4096, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
        EXPECT_EQ(MAP_FAILED, mapped);
        if (mapped != MAP_FAILED)
            munmap(mapped, 4096);
    }
    pool.Free(block);
}

struct TPooledSample : TPooledObject
{
    explicit TPooledSample(int value) : fValue(value) {}
    virtual ~TPooledSample() = default;
    int fValue;
};

struct TLargerPooledSample : TPooledSample
{
    TLargerPooledSample() : TPooledSample(2) {}
    char fMore[3000] = {};
};

TEST(TBlockPool, ObjectsOfPooledClassesAreMadeAndDeletedThroughTheSharedPool)
{
    const auto regionsInUse = [] {
        return TBlockPool::Shared().GetRegionCount() - TBlockPool::Shared().GetKeptRegionCount();
    };
    const size_t before = regionsInUse();
    std::vector<TPooledSample*> samples;
    for (int i = 0; i < 100; ++i)
        samples.push_back(i % 2 ? new TPooledSample(1) : new TLargerPooledSample);
    EXPECT_LT(before, regionsInUse());
    // Deleted through the base, whatever their size.
    for (TPooledSample* sample : samples)
        delete sample;
    EXPECT_EQ(before, regionsInUse());
    // A block larger than the pooled size is freed through the pool too.
    const TPooledBytes large = MakePooledBytes(TBlockPool::kMaxPooledSize * 3);
    const TPooledBytes bytes = MakePooledBytes(300);
    for (size_t i = 0; i < 300; ++i)
        ASSERT_EQ(std::byte{0}, bytes[i]);
    EXPECT_EQ(nullptr, MakePooledBytes(0));
}

#ifdef BRQ_TEST_SANITIZED
TEST(TBlockPoolDeathTest, AFreedBlockCannotBeRead)
{
    TBlockPool pool;
    auto* kept = static_cast<int*>(pool.Allocate(64));
    auto* block = static_cast<int*>(pool.Allocate(64));
    block[3] = 7;
    pool.Free(block);
    EXPECT_DEATH((void)*static_cast<volatile int*>(&block[3]), "use-after-poison");
    pool.Free(kept);
}

// Out of line, so that no copy of the pointer stays in the caller's frame or registers.
__attribute__((noinline)) void** BlockHoldingTheOnlyPointerToAnAllocation(TBlockPool& pool)
{
    auto** block = static_cast<void**>(pool.Allocate(sizeof(void*)));
    *block = std::malloc(1000);
    return block;
}

TEST(TBlockPool, WhatBlocksPointAtIsNoLeak)
{
    TBlockPool pool;
    void** block = BlockHoldingTheOnlyPointerToAnAllocation(pool);
    EXPECT_EQ(0, __lsan_do_recoverable_leak_check());
    std::free(*block);
    pool.Free(block);
}
#endif

} // namespace
