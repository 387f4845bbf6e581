// TMD5: the MD5 message digest (RFC 1321) and the hexadecimal digests of bytes, texts and files.
// The container scramble derives its key from the digest of a key string.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <string>

class TMD5
{
public:
    TMD5();

    // Starts a new digest: count 0 and the initial chaining values.
    void Init();
    void Update(const void* bytes, uint32_t count);
    // Pads, appends the bit count and fills the digest; the working state is then cleared.
    void Final();
    // The 16 digest bytes; valid after Final.
    const uint8_t* GetDigest() const { return fDigest; }

    // Working state, readable so that a finished context can be seen cleared.
    const uint32_t* GetState() const { return fState; }
    const uint32_t* GetCount() const { return fCount; }

private:
    void Transform(const uint8_t block[64]);
    static void Encode(uint8_t* output, const uint32_t* input, uint32_t length);
    static void Decode(uint32_t* output, const uint8_t* input, uint32_t length);

    static uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
    static uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & z) | (y & ~z); }
    static uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
    static uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }
    static uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
    static void FF(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac);
    static void GG(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac);
    static void HH(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac);
    static void II(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac);

    uint32_t fState[4];
    uint32_t fCount[2];
    uint8_t fBlock[64];
    uint8_t fDigest[16];
};

// 32 lower-case hexadecimal characters, two a digest byte, in digest order.
std::string MD5DigestToHex(const uint8_t digest[16]);
std::string MD5HexOfData(const void* bytes, uint32_t count);
// The digest of the text's UTF-16LE code units (two bytes a unit, no terminator).
std::string MD5HexOfString(const wxString& text);
// The digest of a file's bytes; empty when the file cannot be opened or read.
std::string MD5HexOfFile(const wxString& path);
