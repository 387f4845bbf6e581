/*
 * Checks TMemoryBuffer, a byte block with a length in use and a larger capacity. The tests cover
 * little-endian integer pushes, growth steps and the refusal of bad sizes, and Reserve, Grow and
 * Free. They also cover UTF-8 text, zlib compression round trips, decompression failures that log
 * and keep the bytes, and a key-driven scramble that undoes itself. `Bytes` copies the used part
 * out for comparison, and `Fill` writes a pattern that is not constant.
 */
#include "data/files/TMemoryBuffer.h"

#include "data/files/TMD5.h"

#include "ScopedLogCapture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <climits>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(const TMemoryBuffer& buffer)
{
    return std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + buffer.GetLength());
}

void Fill(TMemoryBuffer& buffer, int n)
{
    for (int i = 0; i < n; i++)
        buffer.PushByte(static_cast<uint8_t>(i * 7 + 3));
}

} // namespace

TEST(TMemoryBuffer, PushesLittleEndianIntegers)
{
    TMemoryBuffer buffer;
    buffer.PushUInt32(258u);
    buffer.PushUInt16(int16_t{-2});
    buffer.PushByte(int8_t{-1});
    buffer.PushUInt32(int32_t{-2});
    // 258 is 0x102, so its low byte 0x02 comes first. The signed -2 and -1 arrive as
    // two's-complement FE FF and FF, and the 32-bit -2 arrives as FE FF FF FF.
    EXPECT_EQ((std::vector<uint8_t>{0x02, 0x01, 0x00, 0x00, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF}), Bytes(buffer));
}

TEST(TMemoryBuffer, AppendGrowsByFourMegabytesBeyondTheLength)
{
    TMemoryBuffer buffer;
    buffer.Append("abc", 3);
    EXPECT_EQ(3, buffer.GetLength());
    // The first append reserves a whole 4 MiB step (0x400000) even for 3 bytes.
    EXPECT_EQ(0x400000, buffer.GetCapacity());

    // An append larger than the step still fits.
    std::vector<uint8_t> big(0x500000, 0x5A);
    // 0x500000 bytes plus the 3 already held exceed the 4 MiB block, so the new capacity must
    // cover the needed length, not add just one step.
    ASSERT_TRUE(buffer.Append(big.data(), static_cast<int>(big.size())));
    EXPECT_EQ(3 + 0x500000, buffer.GetLength());
    EXPECT_EQ('a', buffer.GetData()[0]);
    EXPECT_EQ(0x5A, buffer.GetData()[buffer.GetLength() - 1]);
}

TEST(TMemoryBuffer, AppendDoublesTheBlockSoLargeDocumentsAreCopiedRarely)
{
    // 16 MiB in small appends, as the XML writer builds a document: each new block twice the last,
    // so the bytes in use are copied less than twice in all (in 4 MiB steps it is 2.5 times, and
    // the more the larger the document).
    TMemoryBuffer buffer;
    std::vector<uint8_t> piece(0x10000);
    std::vector<int> capacities;
    int64_t copied = 0;
    for (int i = 0; i <= 0x1000000 / static_cast<int>(piece.size()); i++)
    {
        piece[0] = static_cast<uint8_t>(i);
        const int before = buffer.GetCapacity();
        ASSERT_TRUE(buffer.Append(piece.data(), static_cast<int>(piece.size())));
        // A change of capacity means the block moved. The move copied the bytes held before this
        // piece, which is the new length minus the piece.
        if (buffer.GetCapacity() != before)
        {
            capacities.push_back(buffer.GetCapacity());
            copied += buffer.GetLength() - static_cast<int>(piece.size());
        }
    }
    // The loop appends 257 pieces of 64 KiB, one piece past 16 MiB, so the last piece forces the
    // jump to 32 MiB. The copies total 4 + 8 + 16 = 28 MiB, below twice the final length of about
    // 16.06 MiB.
    EXPECT_EQ((std::vector<int>{0x400000, 0x800000, 0x1000000, 0x2000000}), capacities);
    EXPECT_LT(copied, 2 * static_cast<int64_t>(buffer.GetLength()));
    EXPECT_EQ(0, buffer.GetData()[0]);
    // Piece 256 starts at offset 0x1000000. Its first byte is 256 cast to `uint8_t`, which is 0,
    // like piece 0.
    EXPECT_EQ(static_cast<uint8_t>(0x100), buffer.GetData()[0x1000000]);
}

TEST(TMemoryBuffer, AppendRefusesNegativeAndOverflowingSizes)
{
    ScopedLogCapture log;
    TMemoryBuffer buffer;
    buffer.Append("abcd", 4);
    EXPECT_FALSE(buffer.Append("x", -1));
    // INT_MAX added to the 4 bytes held would overflow an `int` length, so it is refused like a
    // negative size and an error is logged.
    EXPECT_FALSE(buffer.Append("x", INT_MAX));
    EXPECT_EQ(4, buffer.GetLength());
    EXPECT_TRUE(log.HasErrors());
}

TEST(TMemoryBuffer, ReserveKeepsALargerBlockAndEmptiesTheBuffer)
{
    TMemoryBuffer buffer;
    buffer.Allocate(100);
    Fill(buffer, 50);
    const uint8_t* block = buffer.GetData();
    buffer.Reserve(10);
    // A request no larger than the capacity keeps the same block and only drops the length to 0.
    EXPECT_EQ(block, buffer.GetData());
    EXPECT_EQ(0, buffer.GetLength());
    EXPECT_EQ(100, buffer.GetCapacity());

    buffer.Reserve(200);
    EXPECT_EQ(200, buffer.GetCapacity());
    buffer.Free();
    EXPECT_EQ(nullptr, buffer.GetData());
    EXPECT_EQ(0, buffer.GetCapacity());
}

TEST(TMemoryBuffer, GrowKeepsTheBytesInUse)
{
    TMemoryBuffer buffer;
    buffer.Allocate(4);
    buffer.Append("wxyz", 4);
    buffer.Grow(64);
    EXPECT_EQ(64, buffer.GetCapacity());
    EXPECT_EQ((std::vector<uint8_t>{'w', 'x', 'y', 'z'}), Bytes(buffer));
}

TEST(TMemoryBuffer, AppendTextWritesUtf8WithoutTerminator)
{
    TMemoryBuffer buffer;
    buffer.AppendText(wxString::FromUTF8("a\xC3\xA9"));
    EXPECT_EQ((std::vector<uint8_t>{'a', 0xC3, 0xA9}), Bytes(buffer));
}

TEST(TMemoryBuffer, CompressAndDecompressRoundTrip)
{
    TMemoryBuffer buffer;
    Fill(buffer, 5000);
    const std::vector<uint8_t> original = Bytes(buffer);
    ASSERT_TRUE(buffer.Compress());
    EXPECT_NE(original, Bytes(buffer));

    // The result is one plain zlib stream.
    std::vector<uint8_t> check(original.size());
    uLongf checkLength = check.size();
    // `uncompress` into a block of the original size checks, apart from Deompress, that the
    // compressed bytes form one standard zlib stream.
    ASSERT_EQ(Z_OK, uncompress(check.data(), &checkLength, buffer.GetData(), buffer.GetLength()));
    EXPECT_EQ(original, check);

    // Deompress is given the expected uncompressed length by the caller.
    ASSERT_TRUE(buffer.Deompress(static_cast<int>(original.size())));
    EXPECT_EQ(original, Bytes(buffer));
}

TEST(TMemoryBuffer, CompressOfAnEmptyBufferIsAShortValidStream)
{
    TMemoryBuffer buffer;
    ASSERT_TRUE(buffer.Compress());
    // An empty buffer still gets a 12-byte block and a non-empty stream, and decompressing with a
    // length of 0 gives back no bytes.
    EXPECT_EQ(12, buffer.GetCapacity());
    EXPECT_GT(buffer.GetLength(), 0);
    ASSERT_TRUE(buffer.Deompress(0));
    EXPECT_EQ(0, buffer.GetLength());
}

TEST(TMemoryBuffer, DecompressFailuresLogAndKeepTheBytes)
{
    struct Case
    {
        const char* name;
        int uncompressedLength;
        bool corrupt;
    };
    // 100 is too small for the 1000 filled bytes, -5 is no possible length, and flipping a middle
    // byte breaks the stream. Each case must fail.
    const Case cases[] = {{"too small", 100, false}, {"negative", -5, false}, {"corrupt", 1000, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TMemoryBuffer buffer;
        Fill(buffer, 1000);
        ASSERT_TRUE(buffer.Compress());
        if (c.corrupt)
            buffer.GetData()[buffer.GetLength() / 2] ^= 0xFF;
        const std::vector<uint8_t> stored = Bytes(buffer);

        ScopedLogCapture log;
        EXPECT_FALSE(buffer.Deompress(c.uncompressedLength));
        EXPECT_EQ(stored, Bytes(buffer));
        // The logged message carries both the compressed length and the requested length.
        EXPECT_TRUE(log.Contains(wxString::Format("TMemoryBuffer::Deompress failed (srclen: %d, destlen: %d)",
                                     static_cast<int>(stored.size()), c.uncompressedLength),
            wxLOG_Error));
    }
}

TEST(TMemoryBuffer, EmptyKeyStringLeavesTheBytesUnchanged)
{
    TMemoryBuffer buffer;
    Fill(buffer, 40);
    const std::vector<uint8_t> original = Bytes(buffer);
    EXPECT_TRUE(buffer.Scramble(""));
    EXPECT_EQ(original, Bytes(buffer));
}

TEST(TMemoryBuffer, ScrambleUsesTheFirstSixteenHexCharactersOfTheKeyDigest)
{
    const std::string key = MD5HexOfString("KEYSTRING");
    TMemoryBuffer buffer;
    for (int i = 0; i < 40; i++)
        buffer.PushByte(uint8_t{0});
    // Scrambling zero bytes exposes the key stream. Byte i must equal hex digest character i mod
    // 16, so only the first 16 hex characters are used, repeating.
    ASSERT_TRUE(buffer.Scramble("KEYSTRING"));
    for (int i = 0; i < 40; i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<uint8_t>(key[i % 16]), buffer.GetData()[i]);
    }
}

TEST(TMemoryBuffer, ScrambleIsItsOwnInverseAndRestartsEachCall)
{
    TMemoryBuffer whole;
    Fill(whole, 38 + 20);
    const std::vector<uint8_t> original = Bytes(whole);

    // A header of 38 bytes and an entry scrambled separately each start at key position 0.
    TMemoryBuffer header, entry;
    header.Append(original.data(), 38);
    entry.Append(original.data() + 38, 20);
    header.Scramble("abc");
    entry.Scramble("abc");
    whole.Scramble("abc");
    // The header and the whole buffer both start at key position 0, so their first 38 bytes agree.
    // The entry restarts at 0, while in the whole buffer its bytes sit at offset 38, which is 6
    // into the 16-byte cycle, so they differ.
    EXPECT_TRUE(std::equal(header.GetData(), header.GetData() + 38, whole.GetData()));
    EXPECT_FALSE(std::equal(entry.GetData(), entry.GetData() + 20, whole.GetData() + 38));

    // Unscramble with the same key restores the original bytes.
    whole.Unscramble("abc");
    EXPECT_EQ(original, Bytes(whole));
}
