// TBufferedReader: byte-at-a-time reading over a data file in chunks, for the picture decoders
// that consume their data a byte at a time. The end of the file or window ends the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TDataFile;

class TBufferedReader
{
public:
    explicit TBufferedReader(TDataFile& file);

    // False at the end of the data; the byte is then left as it was.
    bool ReadByte(uint8_t& byte)
    {
        if (fPosition == fEnd && !Fill())
            return false;
        byte = fBuffer[fPosition++];
        return true;
    }
    // Reads up to n bytes; returns the count read.
    int Read(uint8_t* destination, int n);
    // Skips up to n bytes; false when the data ended first.
    bool Skip(int n);
    // Bytes consumed since construction.
    int64_t GetConsumed() const { return fFilled - static_cast<int64_t>(fEnd - fPosition); }

private:
    bool Fill();

    TDataFile& fFile;
    std::vector<uint8_t> fBuffer;
    size_t fPosition;
    size_t fEnd;
    int64_t fFilled;
};
