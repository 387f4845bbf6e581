/*
 * TRadixSort ranks records of floats by the key at the start of each record, with a stride in
 * floats between records. GetRanks gives float offsets (record × stride) in ascending key order.
 * Prepare sizes the rank buffer and resets it to record order only when capacity, count or stride
 * make the old ranks unusable, and reports whether it did. Sort reports whether the order changed.
 * The tests cover signs, infinities, negative zero, already sorted input, a large comparison with
 * std::sort and size limits.
 */
#include "render/particles/TRadixSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

namespace {

std::vector<unsigned> Ranks(const TRadixSort& sorter, unsigned n)
{
    // Copies the first n ranks.
    return std::vector<unsigned>(sorter.GetRanks(), sorter.GetRanks() + n);
}

// Keys interleaved with a filler float, to sort records of two floats by their first one.
std::vector<float> Records(const std::vector<float>& keys, unsigned stride)
{
    // A filler fills the slots between keys, so only the key at each stride start may affect the
    // order.
    std::vector<float> records(keys.size() * stride, 12345.0f);
    for (size_t i = 0; i < keys.size(); ++i)
        records[i * stride] = keys[i];
    return records;
}

} // namespace

TEST(TRadixSort, RanksRecordsAscendingByKey)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct SortCase
    {
        const char* name;
        std::vector<float> keys;
        std::vector<unsigned> records; // in ascending key order
    };
    // Negative zero ranks before positive zero, and -1e-30 before both.
    const SortCase cases[] = {
        {"mixed signs", {1.5f, -2.0f, 0.0f, -0.5f}, {1, 3, 2, 0}},
        {"all negative, one top byte", {-1.0f, -1.5f, -1.25f, -1.75f}, {3, 1, 2, 0}},
        {"negatives across top bytes", {-0.001f, -1000.0f, -3.0f, -0.5f, -3.5f}, {1, 4, 2, 3, 0}},
        {"positives across top bytes", {1000.0f, 0.001f, 2.0f, 0.5f}, {1, 3, 2, 0}},
        {"reversed", {5, 4, 3, 2, 1}, {4, 3, 2, 1, 0}},
        {"infinities", {inf, -inf, 0.0f, 1e30f, -1e30f}, {1, 4, 2, 3, 0}},
        {"negative zero first", {0.0f, -0.0f, -1e-30f}, {2, 1, 0}},
    };
    for (const SortCase& c : cases) {
        for (unsigned stride : {1u, 2u, 10u}) {
            SCOPED_TRACE(testing::Message() << c.name << ", stride " << stride);
            const std::vector<float> records = Records(c.keys, stride);
            const unsigned n = static_cast<unsigned>(c.keys.size());
            TRadixSort sorter;
            EXPECT_TRUE(sorter.Prepare(n, n, stride));
            EXPECT_TRUE(sorter.Sort(records.data(), n));
            std::vector<unsigned> expected;
            for (unsigned record : c.records)
                expected.push_back(record * stride);
            EXPECT_EQ(expected, Ranks(sorter, n));
        }
    }
}

TEST(TRadixSort, ReportsAnOrderThatIsStillSorted)
{
    struct SortedCase
    {
        const char* name;
        std::vector<float> keys;
    };
    const SortedCase cases[] = {
        {"ascending", {-3.0f, -1.0f, 0.0f, 2.0f}},
        {"all equal", {7.0f, 7.0f, 7.0f}},
    };
    for (const SortedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned n = static_cast<unsigned>(c.keys.size());
        TRadixSort sorter;
        sorter.Prepare(n, n, 1);
        // Input already in order, ties included, gives false and keeps record order.
        EXPECT_FALSE(sorter.Sort(c.keys.data(), n));
        std::vector<unsigned> identity(n);
        std::iota(identity.begin(), identity.end(), 0u);
        EXPECT_EQ(identity, Ranks(sorter, n));
    }

    // Once sorted, the same keys keep their ranks and need no pass.
    const float keys[] = {3.0f, 1.0f, 2.0f};
    TRadixSort sorter;
    sorter.Prepare(3, 3, 1);
    EXPECT_TRUE(sorter.Sort(keys, 3));
    // A second Sort starts from the stored ranks and finds nothing to change.
    EXPECT_FALSE(sorter.Sort(keys, 3));
    EXPECT_EQ((std::vector<unsigned>{1, 2, 0}), Ranks(sorter, 3));
}

TEST(TRadixSort, MatchesAFullSortOfManyKeys)
{
    // A fixed seed gives the same keys on every run.
    std::mt19937 generator(20261214);
    std::uniform_real_distribution<float> distribution(-50.0f, 50.0f);
    std::vector<float> keys(5000);
    for (float& key : keys)
        key = distribution(generator);
    const unsigned n = static_cast<unsigned>(keys.size());

    TRadixSort sorter;
    sorter.Prepare(n, n, 1);
    EXPECT_TRUE(sorter.Sort(keys.data(), n));
    std::vector<unsigned> ranks = Ranks(sorter, n);
    std::vector<float> ordered;
    for (unsigned rank : ranks)
        ordered.push_back(keys[rank]);
    std::vector<float> expected = keys;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, ordered);
    // The ranks must be a permutation, with each record exactly once.
    std::sort(ranks.begin(), ranks.end());
    for (unsigned i = 0; i < n; ++i)
        ASSERT_EQ(i, ranks[i]);
}

TEST(TRadixSort, PrepareSetsRanksUpOnlyWhenNeeded)
{
    TRadixSort sorter;
    // Zero capacity and count set nothing up.
    EXPECT_FALSE(sorter.Prepare(0, 0, 5));
    EXPECT_EQ(nullptr, sorter.GetRanks());

    // Stride 5 gives offsets 0, 5, 10.
    EXPECT_TRUE(sorter.Prepare(8, 3, 5));
    EXPECT_EQ((std::vector<unsigned>{0, 5, 10}), Ranks(sorter, 3));
    EXPECT_FALSE(sorter.Prepare(8, 3, 5));
    EXPECT_FALSE(sorter.Prepare(4, 3, 5)); // a smaller capacity still fits

    const float keys[] = {9, 0, 0, 0, 0, 1, 0, 0, 0, 0, 5};
    // The keys read at offsets 0, 5 and 10 are 9, 1 and 5, so the order is 5, 10, 0.
    EXPECT_TRUE(sorter.Sort(keys, 3));
    EXPECT_EQ((std::vector<unsigned>{5, 10, 0}), Ranks(sorter, 3));
    EXPECT_FALSE(sorter.Prepare(8, 3, 5)); // the sorted ranks stay valid

    // A larger count resets the ranks to record order.
    EXPECT_TRUE(sorter.Prepare(8, 4, 5));
    EXPECT_EQ((std::vector<unsigned>{0, 5, 10, 15}), Ranks(sorter, 4));

    // The capacity grows to 16. A new stride with a smaller capacity keeps 16 and rebuilds the
    // ranks for stride 7.
    EXPECT_TRUE(sorter.Prepare(16, 2, 5));
    EXPECT_EQ(16u, sorter.GetCapacity());
    EXPECT_TRUE(sorter.Prepare(4, 2, 7)); // a new stride resizes, keeping the larger capacity
    EXPECT_EQ(16u, sorter.GetCapacity());
    EXPECT_EQ((std::vector<unsigned>{0, 7}), Ranks(sorter, 2));
}

TEST(TRadixSort, LeavesShortAndOversizedCallsAlone)
{
    const float keys[] = {2.0f, 1.0f, 0.0f};
    TRadixSort sorter;
    sorter.Prepare(2, 2, 1);
    // Counts of 0 and 1 return true and leave the ranks unchanged.
    EXPECT_TRUE(sorter.Sort(keys, 1));
    EXPECT_TRUE(sorter.Sort(keys, 0));
    EXPECT_EQ((std::vector<unsigned>{0, 1}), Ranks(sorter, 2));
    // Three records do not fit two ranks: nothing is read or written.
    EXPECT_FALSE(sorter.Sort(keys, 3));
    EXPECT_EQ((std::vector<unsigned>{0, 1}), Ranks(sorter, 2));
    // The count stays 2.
    EXPECT_EQ(2u, sorter.GetCount());

    TRadixSort empty;
    // A sorter that was never prepared refuses to sort.
    EXPECT_FALSE(empty.Sort(keys, 3));
}

TEST(TRadixSort, RefusesRanksBeyondThirtyTwoBits)
{
    TRadixSort sorter;
    // Offsets up to 0x10001 × 0x10001 exceed 32 bits, so nothing is allocated.
    sorter.Resize(0x10001, 0, 0x10001);
    EXPECT_EQ(0u, sorter.GetCapacity());
    EXPECT_EQ(nullptr, sorter.GetRanks());
}
