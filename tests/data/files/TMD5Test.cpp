/*
 * Checks the MD5 helpers. One-shot digests of byte buffers must match known vectors, and feeding a
 * TMD5 in pieces must give the same digest. Final must keep the digest but zero the running state
 * and bit count. Text must be hashed as little-endian UTF-16 code units, and a file's digest must
 * be that of its bytes, with an empty string for a file that cannot be found.
 */
#include "data/files/TMD5.h"

#include "ScopedTempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct DigestCase
{
    const char* input;
    const char* hex;
};

// The test suite of RFC 1321.
const DigestCase kRfcSuite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
        "57edf4a22be3c955ac49da2e2107b67a"},
};

} // namespace

TEST(TMD5, GivesTheDigestsOfTheRfcSuite)
{
    for (const DigestCase& c : kRfcSuite)
    {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(c.hex, MD5HexOfData(c.input, static_cast<uint32_t>(std::strlen(c.input))));
    }
}

TEST(TMD5, PiecewiseUpdatesGiveTheSameDigest)
{
    std::string input;
    for (int i = 0; i < 300; i++)
        input += static_cast<char>('a' + i % 26);
    const std::string whole = MD5HexOfData(input.data(), static_cast<uint32_t>(input.size()));
    // Pieces of 1, 63, 64 and 65 bytes make updates end before, on and after the 64-byte block.
    // 300 bytes is no multiple of 63, 64 or 65, so `std::min` clamps a short last piece.
    for (size_t piece : {1, 63, 64, 65})
    {
        SCOPED_TRACE(piece);
        TMD5 md5;
        for (size_t at = 0; at < input.size(); at += piece)
            md5.Update(input.data() + at, static_cast<uint32_t>(std::min(piece, input.size() - at)));
        md5.Final();
        EXPECT_EQ(whole, MD5DigestToHex(md5.GetDigest()));
    }
}

TEST(TMD5, FinalKeepsTheDigestAndClearsTheState)
{
    TMD5 md5;
    md5.Update("abc", 3);
    md5.Final();
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", MD5DigestToHex(md5.GetDigest()));
    // After Final, the four state words and both halves of the bit count must read zero, while
    // GetDigest still holds the result.
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(0u, md5.GetState()[i]);
    EXPECT_EQ(0u, md5.GetCount()[0]);
    EXPECT_EQ(0u, md5.GetCount()[1]);
}

TEST(TMD5, TextIsHashedAsUtf16LittleEndianCodeUnits)
{
    const uint8_t abc[] = {0x61, 0x00, 0x62, 0x00, 0x63, 0x00};
    EXPECT_EQ(MD5HexOfData(abc, sizeof(abc)), MD5HexOfString("abc"));
    // The same letters hashed as single bytes must give a different digest, so the string helper
    // is not hashing narrow characters.
    EXPECT_NE(MD5HexOfData("abc", 3), MD5HexOfString("abc"));

    // Outside the basic plane a character is a surrogate pair: U+1F600 is D83D DE00.
    const uint8_t emoji[] = {0x3D, 0xD8, 0x00, 0xDE, 0xE9, 0x00};
    EXPECT_EQ(MD5HexOfData(emoji, sizeof(emoji)), MD5HexOfString(wxString::FromUTF8("\xF0\x9F\x98\x80\xC3\xA9")));
}

TEST(TMD5, HexOfFileHashesTheFileBytes)
{
    ScopedTempDir dir;
    std::string text(3000, 'x');
    const wxString path = dir.Write("f.bin", text);
    EXPECT_EQ(MD5HexOfData(text.data(), static_cast<uint32_t>(text.size())), MD5HexOfFile(path));
    // A missing file yields an empty hex string rather than the digest of zero bytes.
    EXPECT_EQ("", MD5HexOfFile(dir.File("missing.bin")));
}
