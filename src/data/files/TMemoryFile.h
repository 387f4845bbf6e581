// TMemoryFile: a fixed block holding a whole sound file for the audio library, which reads it
// from memory.
#pragma once

#include <cstdint>
#include <memory>

class TMemoryFile
{
public:
    // The largest block a memory file takes is just below this size.
    static constexpr int kSizeLimit = 0xF00000;

    TMemoryFile() = default;
    ~TMemoryFile() = default;
    TMemoryFile(const TMemoryFile&) = delete;
    TMemoryFile& operator=(const TMemoryFile&) = delete;

    // Keeps an existing block of at least n bytes; otherwise takes a fresh one of n bytes.
    // False, with no block, for n outside 0..kSizeLimit-1.
    bool Reserve(int n);
    // The block; null (and an error logged) when there is none.
    uint8_t* GetData();
    int GetSize() const { return fSize; }
    void Free();

private:
    std::unique_ptr<uint8_t[]> fData;
    int fSize = 0;
};
