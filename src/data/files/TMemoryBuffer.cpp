// TMemoryBuffer: block management, zlib transformations and the key scramble.
#include "data/files/TMemoryBuffer.h"

#include "data/files/TMD5.h"
#include "platform/THugePages.h"

#include <wx/log.h>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// One growth step of 4 MiB; Room never grows a block by less than this beyond the current length.
constexpr int64_t kGrowthStep = 0x400000;
// Lengths and capacities are held in int, so no block may exceed the largest 32-bit signed value.
constexpr int64_t kMaxLength = std::numeric_limits<int32_t>::max();

using TBlock = std::unique_ptr<uint8_t, TMallocFree>;

void LogOutOfMemory(int64_t n)
{
    wxLogError("TMemoryBuffer: out of memory for %lld bytes", static_cast<long long>(n));
}

// A block is written whole soon after it is taken (a file read into it, a document inflated or
// built in it): a large one is faulted in by the huge page, not by the page.
TBlock NewBlock(int64_t n)
{
    // A request of 0 bytes still takes one byte, so a successful block is never null; the deleter
    // records that size for the huge-page calls.
    const size_t size = static_cast<size_t>(n > 0 ? n : 1);
    TBlock block(static_cast<uint8_t*>(std::malloc(size)), TMallocFree{size});
    if (!block)
        LogOutOfMemory(n);
    THugePages::Advise(block.get(), size);
    return block;
}

} // namespace

// Uses the size stored at allocation or at the last Grow, so the huge-page advice is withdrawn
// over the same range it was given.
void TMallocFree::operator()(uint8_t* block) const noexcept
{
    THugePages::Withdraw(block, size);
    std::free(block);
}

void TMemoryBuffer::Free()
{
    fData.reset();
    fLength = 0;
    fCapacity = 0;
}

bool TMemoryBuffer::Allocate(int n)
{
    if (n < 0)
        return false;
    // An existing block that is large enough is kept with its length, so a later SetLength can
    // still see the old bytes.
    if (fData && fCapacity >= n)
        return true;
    // A block that is too small is dropped before the new one is taken; on failure the buffer ends
    // up empty, not with its old contents.
    Free();
    fData = NewBlock(n);
    if (!fData)
        return false;
    fCapacity = n;
    return true;
}

bool TMemoryBuffer::Grow(int n)
{
    if (n < 0)
        return false;
    if (fData && fCapacity >= n)
        return true;
    // The bytes in use move with the block; a large block keeps its pages.
    const size_t size = static_cast<size_t>(n > 0 ? n : 1);
    TMallocFree& deleter = fData.get_deleter();
    // The advice is withdrawn before realloc moves or frees the old address; on failure it is
    // restored, since the old block stays valid and owned.
    THugePages::Withdraw(fData.get(), deleter.size);
    uint8_t* grown = static_cast<uint8_t*>(std::realloc(fData.get(), size));
    if (!grown)
    {
        THugePages::Advise(fData.get(), deleter.size);
        LogOutOfMemory(n);
        return false;
    }
    (void)fData.release();
    fData.reset(grown);
    deleter.size = size;
    THugePages::Advise(grown, size);
    fCapacity = n;
    return true;
}

bool TMemoryBuffer::Reserve(int n)
{
    // The length goes to 0 even when Allocate keeps the existing block.
    fLength = 0;
    return Allocate(n);
}

bool TMemoryBuffer::SetLength(int n)
{
    if (n < 0 || n > fCapacity)
        return false;
    fLength = n;
    return true;
}

bool TMemoryBuffer::Room(int64_t needed)
{
    if (fData && needed <= fCapacity)
        return true;
    if (needed > kMaxLength)
    {
        wxLogError("TMemoryBuffer::Append: buffer would exceed %lld bytes", static_cast<long long>(kMaxLength));
        return false;
    }
    // The block at least doubles (and grows by no less than one step), so a document built by many
    // small appends is copied a bounded number of times in all, whatever its size.
    const int64_t target =
        std::min(std::max({needed, fLength + kGrowthStep, 2 * static_cast<int64_t>(fCapacity)}), kMaxLength);
    // For example, length 10 in a 16-byte block needing 20 gives max(20, 10 + 4194304, 32) =
    // 4194314 bytes; a full 8 MiB block needing one more byte doubles to 16 MiB.
    return Grow(static_cast<int>(target));
}

bool TMemoryBuffer::Append(const void* bytes, int n)
{
    if (n < 0)
    {
        wxLogError("TMemoryBuffer::Append: negative size %d", n);
        return false;
    }
    // The sum is formed in 64 bits so that Room, not an int overflow, refuses a total past
    // kMaxLength.
    if (!Room(static_cast<int64_t>(fLength) + n))
        return false;
    if (n > 0)
        std::memcpy(fData.get() + fLength, bytes, n);
    fLength += n;
    return true;
}

bool TMemoryBuffer::PushByte(uint8_t b)
{
    if (!Room(static_cast<int64_t>(fLength) + 1))
        return false;
    fData.get()[fLength++] = b;
    return true;
}

bool TMemoryBuffer::PushUInt16(uint16_t v)
{
    // Little-endian: 0x1234 is stored as 0x34, then 0x12.
    const uint8_t bytes[2] = {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>(v >> 8)};
    return Append(bytes, 2);
}

bool TMemoryBuffer::PushUInt32(uint32_t v)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>((v >> 8) & 0xFF),
        static_cast<uint8_t>((v >> 16) & 0xFF), static_cast<uint8_t>(v >> 24)};
    return Append(bytes, 4);
}

bool TMemoryBuffer::AppendText(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    // Checked here because Append takes an int and the cast below would wrap.
    if (utf8.length() > static_cast<size_t>(kMaxLength))
    {
        wxLogError("TMemoryBuffer::Append: buffer would exceed %lld bytes", static_cast<long long>(kMaxLength));
        return false;
    }
    return Append(utf8.data(), static_cast<int>(utf8.length()));
}

bool TMemoryBuffer::AppendPath(const wxFileName& path)
{
    return AppendText(path.GetFullPath());
}

bool TMemoryBuffer::Compress()
{
    const double destinationSize = static_cast<double>(static_cast<uint32_t>(fLength)) * 1.001;
    // zlib's one-shot compress needs the source size plus 0.1% plus 12 bytes: 1000 bytes in use
    // gives 1001 + 12 = 1013 bytes offered.
    const int64_t offered = static_cast<int64_t>(destinationSize) + 12;
    TBlock block;
    uLongf produced = static_cast<uLongf>(offered);
    if (offered <= kMaxLength)
        block = NewBlock(offered);
    // When there is no block, fLength is 0 and the new block stands in as a non-null source; on
    // any failure the old bytes stay in place.
    if (!block || compress(block.get(), &produced, fData.get() ? fData.get() : block.get(), fLength) != Z_OK)
    {
        wxLogError("TMemoryBuffer::Compress failed (srclen: %d, destlen: %d)", fLength,
            static_cast<int>(std::min(offered, kMaxLength)));
        return false;
    }
    fData = std::move(block);
    // The capacity is the whole block offered, while the length is only what zlib produced.
    fCapacity = static_cast<int>(offered);
    fLength = static_cast<int>(produced);
    return true;
}

bool TMemoryBuffer::Deompress(int uncompressedLength)
{
    TBlock block;
    uLongf produced = uncompressedLength > 0 ? static_cast<uLongf>(uncompressedLength) : 0;
    // A negative length takes no block, so the check below fails and logs.
    if (uncompressedLength >= 0)
        block = NewBlock(uncompressedLength);
    // zlib wants a non-null source even for an empty input.
    static const Bytef kNoInput = 0;
    // Too small a destination makes uncompress fail, leaving the compressed bytes unchanged.
    if (!block
        || uncompress(block.get(), &produced, fData.get() ? fData.get() : &kNoInput, static_cast<uLong>(fLength))
            != Z_OK)
    {
        wxLogError("TMemoryBuffer::Deompress failed (srclen: %d, destlen: %d)", fLength, uncompressedLength);
        return false;
    }
    fData = std::move(block);
    fCapacity = uncompressedLength;
    // produced may be less than uncompressedLength; the capacity stays at the requested size.
    fLength = static_cast<int>(produced);
    return true;
}

bool TMemoryBuffer::Scramble(const wxString& keyString)
{
    if (keyString.empty() || fLength == 0)
        return true;
    const std::string key = MD5HexOfString(keyString);
    // Only the first 16 of the 32 hex characters are used, cycled over the data: byte 17 is XORed
    // with the character at index 1.
    for (int i = 0; i < fLength; i++)
        fData.get()[i] ^= static_cast<uint8_t>(key[i % 16]);
    return true;
}
