// TMemoryBuffer: a growable byte buffer carrying file bytes between the disk and the parsers,
// with in-place zlib compression and decompression and the key scramble of packed containers.
#pragma once

#include <wx/filename.h>
#include <wx/string.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

// The deleter of a TMemoryBuffer's block. Blocks come from malloc, so that growing a large one
// moves its pages instead of copying (and touching) every byte again; a large block is backed by
// huge pages while it is in use, and size says how large it is.
struct TMallocFree
{
    size_t size = 0;
    void operator()(uint8_t* block) const noexcept;
};

class TMemoryBuffer
{
public:
    TMemoryBuffer() = default;
    ~TMemoryBuffer() = default;
    TMemoryBuffer(const TMemoryBuffer&) = delete;
    TMemoryBuffer& operator=(const TMemoryBuffer&) = delete;

    // Releases the block; length and capacity 0.
    void Free();
    // A fresh uninitialised block of n bytes (length 0) unless the block already holds n.
    // False (nothing changed) for a negative size or when memory runs out.
    bool Allocate(int n);
    // Makes room for n bytes, keeping the bytes in use.
    bool Grow(int n);
    // Empties the buffer for reuse, keeping a block of at least n bytes.
    bool Reserve(int n);

    // Appends n bytes; grows by at least 4 MiB beyond the length when out of room.
    // Refuses (false, logged) a negative n or a total beyond the 32-bit length.
    bool Append(const void* bytes, int n);
    bool PushByte(uint8_t b);
    bool PushByte(int8_t b) { return PushByte(static_cast<uint8_t>(b)); }
    bool PushUInt16(uint16_t v);
    bool PushUInt16(int16_t v) { return PushUInt16(static_cast<uint16_t>(v)); }
    bool PushUInt32(uint32_t v);
    bool PushUInt32(int32_t v) { return PushUInt32(static_cast<uint32_t>(v)); }
    // The text as UTF-8, without a terminating zero.
    bool AppendText(const wxString& text);
    bool AppendPath(const wxFileName& path);

    // The first n bytes of the block are in use: bytes written straight into the block through
    // GetData. False (nothing changed) for n outside 0 to the capacity.
    bool SetLength(int n);

    uint8_t* GetData() { return fData.get(); }
    const uint8_t* GetData() const { return fData.get(); }
    int GetLength() const { return fLength; }
    int GetCapacity() const { return fCapacity; }

    // One-shot zlib compression of the bytes in use, replacing them.
    bool Compress();
    // Replaces the bytes in use by their zlib decompression into at most uncompressedLength bytes.
    bool Deompress(int uncompressedLength);
    // XORs the bytes in use with the key derived from the key string; an empty key string
    // changes nothing. The scramble is its own inverse.
    bool Scramble(const wxString& keyString);
    bool Unscramble(const wxString& keyString) { return Scramble(keyString); }

private:
    bool Room(int64_t needed);

    std::unique_ptr<uint8_t, TMallocFree> fData;
    int fLength = 0;
    int fCapacity = 0;
};
