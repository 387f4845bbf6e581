// TRadixSort: orders records by a 32-bit float key without moving them. It keeps ranks (the float
// offset of each record's key) and sorts them with four byte passes, least significant first; a
// pre-pass both counts the bytes and notices an order that is still sorted, which ends the call.
#pragma once

#include <cstdint>
#include <memory>

class TRadixSort
{
public:
    TRadixSort() = default;
    TRadixSort(const TRadixSort&) = delete;
    TRadixSort& operator=(const TRadixSort&) = delete;

    // Reallocates both rank arrays unless capacity, count and stride are all unchanged.
    void Resize(unsigned capacity, unsigned count, unsigned stride);
    // Makes room for capacity records of the stride; true when the ranks were set up anew.
    bool Prepare(unsigned capacity, unsigned count, unsigned stride);
    // Ranks back to record order: rank i = i × stride.
    void ResetRanks(unsigned count);
    // Sorts the ranks of n records ascending by keys[rank]; false when they were already in order
    // (and when n exceeds the capacity, which leaves them untouched); true for n below 2.
    bool Sort(const float* keys, unsigned n);
    const unsigned* GetRanks() const { return fRanks.get(); }

    unsigned GetCapacity() const { return fCapacity; }
    unsigned GetCount() const { return fCount; }
    unsigned GetStride() const { return fStride; }

private:
    unsigned fCapacity = 0;
    unsigned fCount = 0;
    unsigned fStride = 0;
    std::unique_ptr<unsigned[]> fRanks;
    std::unique_ptr<unsigned[]> fSecondRanks;
    uint32_t fHistograms[4][256] = {};
    uint32_t fOffsets[256] = {};
};
