// TMD5: RFC 1321 MD5 and its hexadecimal helpers.
#include "data/files/TMD5.h"

#include <wx/ffile.h>
#include <wx/log.h>

#include <cstring>
#include <vector>

TMD5::TMD5()
{
    Init();
}

void TMD5::Init()
{
    // fCount is the message length in bits, split into low and high words. fState starts at the
    // algorithm's standard initial values.
    fCount[0] = fCount[1] = 0;
    fState[0] = 0x67452301;
    fState[1] = 0xefcdab89;
    fState[2] = 0x98badcfe;
    fState[3] = 0x10325476;
    std::memset(fBlock, 0, sizeof(fBlock));
    std::memset(fDigest, 0, sizeof(fDigest));
}

void TMD5::Update(const void* bytes, uint32_t count)
{
    const uint8_t* input = static_cast<const uint8_t*>(bytes);
    // The bytes already waiting in fBlock are the bit count divided by 8, modulo 64: after 70
    // bytes, 6 are waiting.
    uint32_t index = (fCount[0] >> 3) & 0x3F;

    // Adds count times 8 to the low word. If the sum wrapped below the added value, the high word
    // takes the carry, and count >> 29 adds the bits the 32-bit shift lost.
    if ((fCount[0] += count << 3) < (count << 3))
        fCount[1]++;
    fCount[1] += count >> 29;

    const uint32_t partLength = 64 - index;
    uint32_t i = 0;
    // When the input completes the pending block, it is filled and transformed, and then whole
    // 64-byte blocks are transformed straight from the input. With 6 bytes waiting and 200 new
    // ones, 58 fill the block, 128 go direct and 14 remain.
    if (count >= partLength)
    {
        std::memcpy(&fBlock[index], input, partLength);
        Transform(fBlock);
        for (i = partLength; i + 63 < count; i += 64)
            Transform(&input[i]);
        index = 0;
    }
    // Leftover bytes wait in fBlock for the next Update or Final.
    if (count > i)
        std::memcpy(&fBlock[index], &input[i], count - i);
}

void TMD5::Final()
{
    static const uint8_t kPadding[64] = {0x80};

    uint8_t bits[8];
    // The length is captured before padding, because Update adds the padding to the count.
    Encode(bits, fCount, 8);

    const uint32_t index = (fCount[0] >> 3) & 0x3F;
    // Pads until 56 bytes fill the block before the 8 length bytes: index 10 pads 46, and index 60
    // pads 60, reaching 56 in the next block.
    const uint32_t padLength = index < 56 ? 56 - index : 120 - index;
    Update(kPadding, padLength);
    Update(bits, 8);

    Encode(fDigest, fState, 16);

    // Wipes the working state; Init must run before the object hashes again.
    std::memset(fState, 0, sizeof(fState));
    std::memset(fCount, 0, sizeof(fCount));
    std::memset(fBlock, 0, sizeof(fBlock));
}

void TMD5::Encode(uint8_t* output, const uint32_t* input, uint32_t length)
{
    // length counts output bytes; each word becomes four bytes, lowest first.
    for (uint32_t i = 0, j = 0; j < length; i++, j += 4)
    {
        output[j] = static_cast<uint8_t>(input[i] & 0xFF);
        output[j + 1] = static_cast<uint8_t>((input[i] >> 8) & 0xFF);
        output[j + 2] = static_cast<uint8_t>((input[i] >> 16) & 0xFF);
        output[j + 3] = static_cast<uint8_t>((input[i] >> 24) & 0xFF);
    }
}

void TMD5::Decode(uint32_t* output, const uint8_t* input, uint32_t length)
{
    for (uint32_t i = 0, j = 0; j < length; i++, j += 4)
        output[i] = static_cast<uint32_t>(input[j]) | (static_cast<uint32_t>(input[j + 1]) << 8)
            | (static_cast<uint32_t>(input[j + 2]) << 16) | (static_cast<uint32_t>(input[j + 3]) << 24);
}

void TMD5::FF(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac)
{
    // Mixes one message word and one constant into a, rotates, then adds b. The four step helpers
    // differ only in the boolean function they use.
    a = RotateLeft(a + F(b, c, d) + x + ac, s) + b;
}

void TMD5::GG(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac)
{
    a = RotateLeft(a + G(b, c, d) + x + ac, s) + b;
}

void TMD5::HH(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac)
{
    a = RotateLeft(a + H(b, c, d) + x + ac, s) + b;
}

void TMD5::II(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac)
{
    a = RotateLeft(a + I(b, c, d) + x + ac, s) + b;
}

void TMD5::Transform(const uint8_t block[64])
{
    // Works on copies that are added back into the state at the end, so each block builds on all
    // the earlier ones.
    uint32_t a = fState[0], b = fState[1], c = fState[2], d = fState[3];
    uint32_t x[16];
    Decode(x, block, 64);

    // Round 1
    FF(a, b, c, d, x[0], 7, 0xd76aa478);
    FF(d, a, b, c, x[1], 12, 0xe8c7b756);
    FF(c, d, a, b, x[2], 17, 0x242070db);
    FF(b, c, d, a, x[3], 22, 0xc1bdceee);
    FF(a, b, c, d, x[4], 7, 0xf57c0faf);
    FF(d, a, b, c, x[5], 12, 0x4787c62a);
    FF(c, d, a, b, x[6], 17, 0xa8304613);
    FF(b, c, d, a, x[7], 22, 0xfd469501);
    FF(a, b, c, d, x[8], 7, 0x698098d8);
    FF(d, a, b, c, x[9], 12, 0x8b44f7af);
    FF(c, d, a, b, x[10], 17, 0xffff5bb1);
    FF(b, c, d, a, x[11], 22, 0x895cd7be);
    FF(a, b, c, d, x[12], 7, 0x6b901122);
    FF(d, a, b, c, x[13], 12, 0xfd987193);
    FF(c, d, a, b, x[14], 17, 0xa679438e);
    FF(b, c, d, a, x[15], 22, 0x49b40821);

    // Round 2
    GG(a, b, c, d, x[1], 5, 0xf61e2562);
    GG(d, a, b, c, x[6], 9, 0xc040b340);
    GG(c, d, a, b, x[11], 14, 0x265e5a51);
    GG(b, c, d, a, x[0], 20, 0xe9b6c7aa);
    GG(a, b, c, d, x[5], 5, 0xd62f105d);
    GG(d, a, b, c, x[10], 9, 0x02441453);
    GG(c, d, a, b, x[15], 14, 0xd8a1e681);
    GG(b, c, d, a, x[4], 20, 0xe7d3fbc8);
    GG(a, b, c, d, x[9], 5, 0x21e1cde6);
    GG(d, a, b, c, x[14], 9, 0xc33707d6);
    GG(c, d, a, b, x[3], 14, 0xf4d50d87);
    GG(b, c, d, a, x[8], 20, 0x455a14ed);
    GG(a, b, c, d, x[13], 5, 0xa9e3e905);
    GG(d, a, b, c, x[2], 9, 0xfcefa3f8);
    GG(c, d, a, b, x[7], 14, 0x676f02d9);
    GG(b, c, d, a, x[12], 20, 0x8d2a4c8a);

    // Round 3
    HH(a, b, c, d, x[5], 4, 0xfffa3942);
    HH(d, a, b, c, x[8], 11, 0x8771f681);
    HH(c, d, a, b, x[11], 16, 0x6d9d6122);
    HH(b, c, d, a, x[14], 23, 0xfde5380c);
    HH(a, b, c, d, x[1], 4, 0xa4beea44);
    HH(d, a, b, c, x[4], 11, 0x4bdecfa9);
    HH(c, d, a, b, x[7], 16, 0xf6bb4b60);
    HH(b, c, d, a, x[10], 23, 0xbebfbc70);
    HH(a, b, c, d, x[13], 4, 0x289b7ec6);
    HH(d, a, b, c, x[0], 11, 0xeaa127fa);
    HH(c, d, a, b, x[3], 16, 0xd4ef3085);
    HH(b, c, d, a, x[6], 23, 0x04881d05);
    HH(a, b, c, d, x[9], 4, 0xd9d4d039);
    HH(d, a, b, c, x[12], 11, 0xe6db99e5);
    HH(c, d, a, b, x[15], 16, 0x1fa27cf8);
    HH(b, c, d, a, x[2], 23, 0xc4ac5665);

    // Round 4
    II(a, b, c, d, x[0], 6, 0xf4292244);
    II(d, a, b, c, x[7], 10, 0x432aff97);
    II(c, d, a, b, x[14], 15, 0xab9423a7);
    II(b, c, d, a, x[5], 21, 0xfc93a039);
    II(a, b, c, d, x[12], 6, 0x655b59c3);
    II(d, a, b, c, x[3], 10, 0x8f0ccc92);
    II(c, d, a, b, x[10], 15, 0xffeff47d);
    II(b, c, d, a, x[1], 21, 0x85845dd1);
    II(a, b, c, d, x[8], 6, 0x6fa87e4f);
    II(d, a, b, c, x[15], 10, 0xfe2ce6e0);
    II(c, d, a, b, x[6], 15, 0xa3014314);
    II(b, c, d, a, x[13], 21, 0x4e0811a1);
    II(a, b, c, d, x[4], 6, 0xf7537e82);
    II(d, a, b, c, x[11], 10, 0xbd3af235);
    II(c, d, a, b, x[2], 15, 0x2ad7d2bb);
    II(b, c, d, a, x[9], 21, 0xeb86d391);

    fState[0] += a;
    fState[1] += b;
    fState[2] += c;
    fState[3] += d;

    // The block may hold key material; do not leave a copy on the stack.
    std::memset(x, 0, sizeof(x));
}

std::string MD5DigestToHex(const uint8_t digest[16])
{
    static const char kHex[] = "0123456789abcdef";
    // Two lowercase digits per byte, high nibble first: 0xA5 gives "a5".
    std::string hex(32, '0');
    for (int i = 0; i < 16; i++)
    {
        hex[2 * i] = kHex[digest[i] >> 4];
        hex[2 * i + 1] = kHex[digest[i] & 0x0F];
    }
    return hex;
}

std::string MD5HexOfData(const void* bytes, uint32_t count)
{
    TMD5 md5;
    md5.Update(bytes, count);
    md5.Final();
    return MD5DigestToHex(md5.GetDigest());
}

std::string MD5HexOfString(const wxString& text)
{
    // wxString holds UTF-32 code points here; the digest is defined over UTF-16 code units.
    std::vector<uint8_t> bytes;
    bytes.reserve(text.length() * 2);
    // Each UTF-16 unit is stored low byte first.
    auto pushUnit = [&bytes](uint32_t unit) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>((unit >> 8) & 0xFF));
    };
    for (wxUniChar c : text)
    {
        const uint32_t code = c.GetValue();
        // A code point above the basic plane becomes a surrogate pair: U+1F600 gives 0xD83D and
        // then 0xDE00.
        if (code >= 0x10000)
        {
            pushUnit(0xD800 + ((code - 0x10000) >> 10));
            pushUnit(0xDC00 + ((code - 0x10000) & 0x3FF));
        }
        else
            pushUnit(code);
    }
    return MD5HexOfData(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

std::string MD5HexOfFile(const wxString& path)
{
    // An open failure is silent, and the empty string is the failure result.
    wxLogNull noOpenMessage;
    wxFFile file(path, "rb");
    if (!file.IsOpened())
        return std::string();
    TMD5 md5;
    uint8_t chunk[1024];
    for (;;)
    {
        const size_t count = file.Read(chunk, sizeof(chunk));
        if (count == 0)
            break;
        md5.Update(chunk, static_cast<uint32_t>(count));
    }
    // After the loop ends on a zero read, a read error also gives the empty string, so no digest
    // of a partial file is returned.
    if (file.Error())
        return std::string();
    md5.Final();
    return MD5DigestToHex(md5.GetDigest());
}
