// TRadixSort: the rank arrays, the checking pre-pass and the four byte passes.
#include "render/particles/TRadixSort.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

uint32_t KeyBits(const float* key)
{
    uint32_t bits;
    std::memcpy(&bits, key, sizeof bits);
    return bits;
}

unsigned Byte(uint32_t bits, int position)
{
    return (bits >> (8 * position)) & 0xFF;
}

} // namespace

void TRadixSort::Resize(unsigned capacity, unsigned count, unsigned stride)
{
    if (capacity == fCapacity && count == fCount && stride == fStride)
        return;
    fRanks.reset();
    fSecondRanks.reset();
    fCapacity = 0;
    fCount = 0;
    fStride = stride;
    // Every rank must fit in 32 bits; a larger request leaves the sorter empty.
    if (capacity != 0 && static_cast<uint64_t>(capacity - 1) * stride > UINT32_MAX)
        return;
    fCapacity = capacity;
    fRanks = std::make_unique<unsigned[]>(capacity);
    fSecondRanks = std::make_unique<unsigned[]>(capacity);
    ResetRanks(count);
}

bool TRadixSort::Prepare(unsigned capacity, unsigned count, unsigned stride)
{
    if (capacity == 0)
        return false;
    if (fCapacity < capacity || fStride != stride) {
        Resize(fCapacity > capacity ? fCapacity : capacity, count, stride);
        return true;
    }
    if (count == fCount)
        return false;
    ResetRanks(count);
    return true;
}

void TRadixSort::ResetRanks(unsigned count)
{
    // A count beyond the arrays would write past them; such ranks are never set up.
    if (fCapacity == 0 || !fRanks || count > fCapacity)
        return;
    fCount = count;
    for (unsigned i = 0; i < count; ++i)
        fRanks[i] = i * fStride;
}

bool TRadixSort::Sort(const float* keys, unsigned n)
{
    if (n < 2)
        return true;
    if (n > fCapacity)
        return false;
    if (n != fCount)
        ResetRanks(n);

    std::memset(fHistograms, 0, sizeof fHistograms);
    bool sorted = true;
    float previous = keys[fRanks[0]];
    for (unsigned j = 0; j < n; ++j) {
        if (sorted) {
            const float current = keys[fRanks[j]];
            if (current < previous)
                sorted = false;
            else
                previous = current;
        }
        const uint32_t bits = KeyBits(keys + static_cast<size_t>(j) * fStride);
        ++fHistograms[0][Byte(bits, 0)];
        ++fHistograms[1][Byte(bits, 1)];
        ++fHistograms[2][Byte(bits, 2)];
        ++fHistograms[3][Byte(bits, 3)];
    }
    if (sorted)
        return false;

    unsigned negatives = 0;
    for (unsigned b = 128; b < 256; ++b)
        negatives += fHistograms[3][b];

    const uint32_t firstKey = KeyBits(keys);
    for (int pass = 0; pass < 3; ++pass) {
        const uint32_t* histogram = fHistograms[pass];
        // Every key has the same byte here: the pass would not change the order.
        if (histogram[Byte(firstKey, pass)] == n)
            continue;
        fOffsets[0] = 0;
        for (unsigned b = 1; b < 256; ++b)
            fOffsets[b] = fOffsets[b - 1] + histogram[b - 1];
        for (unsigned i = 0; i < n; ++i) {
            const unsigned rank = fRanks[i];
            fSecondRanks[fOffsets[Byte(KeyBits(keys + rank), pass)]++] = rank;
        }
        std::swap(fRanks, fSecondRanks);
    }

    const uint32_t* histogram = fHistograms[3];
    const unsigned topByte = Byte(firstKey, 3);
    if (histogram[topByte] == n) {
        // One top byte for all keys: negative keys came out of the lower passes by ascending
        // magnitude, which is descending value.
        if (topByte >= 128) {
            for (unsigned i = 0; i < n; ++i)
                fSecondRanks[i] = fRanks[n - 1 - i];
            std::swap(fRanks, fSecondRanks);
        }
        return true;
    }

    // Positive top bytes follow all negatives; negative buckets run from the most negative top
    // byte (255) down and are filled from their end, which reverses their ascending magnitudes.
    fOffsets[0] = negatives;
    for (unsigned b = 1; b < 128; ++b)
        fOffsets[b] = fOffsets[b - 1] + histogram[b - 1];
    fOffsets[255] = 0;
    for (unsigned b = 254; b >= 128; --b)
        fOffsets[b] = fOffsets[b + 1] + histogram[b + 1];
    for (unsigned b = 128; b < 256; ++b)
        fOffsets[b] += histogram[b];
    for (unsigned i = 0; i < n; ++i) {
        const unsigned rank = fRanks[i];
        const unsigned b = Byte(KeyBits(keys + rank), 3);
        if (b < 128)
            fSecondRanks[fOffsets[b]++] = rank;
        else
            fSecondRanks[--fOffsets[b]] = rank;
    }
    std::swap(fRanks, fSecondRanks);
    return true;
}
