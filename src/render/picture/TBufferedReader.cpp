// TBufferedReader: chunked reads through TDataFile::Read.
#include "render/picture/TBufferedReader.h"

#include "data/files/TDataFile.h"

#include <algorithm>
#include <cstring>

namespace
{
// A 64 KiB chunk, allocated once by the constructor and reused by every Fill.
constexpr size_t kChunkSize = 0x10000;
} // namespace

TBufferedReader::TBufferedReader(TDataFile& file)
    : fFile(file), fBuffer(kChunkSize), fPosition(0), fEnd(0), fFilled(0)
{
}

bool TBufferedReader::Fill()
{
    const int count = fFile.Read(fBuffer.data(), static_cast<int>(fBuffer.size()));
    fPosition = 0;
    // A zero or negative result from the file counts as the end of data, and the buffer then reads
    // as empty.
    fEnd = count > 0 ? static_cast<size_t>(count) : 0;
    // Counts every byte ever loaded; GetConsumed subtracts the unread rest of the current chunk.
    fFilled += static_cast<int64_t>(fEnd);
    return fEnd > 0;
}

int TBufferedReader::Read(uint8_t* destination, int n)
{
    int done = 0;
    while (done < n)
    {
        // A read that meets the end returns the bytes copied so far, which may be fewer than n.
        if (fPosition == fEnd && !Fill())
            break;
        const size_t take = std::min(fEnd - fPosition, static_cast<size_t>(n - done));
        std::memcpy(destination + done, fBuffer.data() + fPosition, take);
        fPosition += take;
        done += static_cast<int>(take);
    }
    return done;
}

bool TBufferedReader::Skip(int n)
{
    while (n > 0)
    {
        if (fPosition == fEnd && !Fill())
            return false;
        const size_t take = std::min(fEnd - fPosition, static_cast<size_t>(n));
        // Skipping only moves the position, though whole chunks may be loaded just to be passed
        // over.
        fPosition += take;
        n -= static_cast<int>(take);
    }
    return true;
}
