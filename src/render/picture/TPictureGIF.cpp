// TPictureGIF: the GIF block structure and the LZW decoder.
#include "render/picture/TPictureGIF.h"

#include "data/files/TDataFile.h"
#include "render/picture/TBufferedReader.h"
#include "render/picture/TImage.h"

#include <wx/log.h>

#include <cstring>
#include <vector>

namespace
{
// Codes never grow past 12 bits, so the string table has at most 4096 entries.
constexpr int kMaxCodeSize = 12;
constexpr int kTableSize = 1 << kMaxCodeSize;

bool ReadColourTable(TBufferedReader& input, uint8_t packed, uint32_t* palette)
{
    // The low three bits give 2 to 256 entries; for example, 7 gives 256 entries from 768 bytes.
    // Each entry is packed with red in the low byte. A local table overwrites only its own
    // entries, so higher indices keep the global table's colours.
    const int entries = 1 << ((packed & 7) + 1);
    uint8_t table[3 * 256];
    if (input.Read(table, 3 * entries) != 3 * entries)
        return false;
    for (int i = 0; i < entries; ++i)
        palette[i] = table[3 * i] | (table[3 * i + 1] << 8) | (table[3 * i + 2] << 16);
    return true;
}

// Skips data sub-blocks up to and including the zero-length terminator.
bool SkipSubBlocks(TBufferedReader& input)
{
    uint8_t length = 0;
    while (input.ReadByte(length))
    {
        if (length == 0)
            return true;
        if (!input.Skip(length))
            return false;
    }
    // The file ended before the terminator.
    return false;
}

// Codes, least significant bit first, from the image's data sub-blocks. A zero-length sub-block
// or the end of the file ends the data.
class TCodeReader
{
public:
    explicit TCodeReader(TBufferedReader& input) : fInput(input) {}

    bool Read(int codeSize, int& code)
    {
        // Whole bytes are added above the bits left over, so a code may span bytes and sub-blocks.
        // fBitCount stays below codeSize + 8 (at most 19), which fits in 32 bits.
        while (fBitCount < codeSize)
        {
            if (fBlockLeft == 0)
            {
                uint8_t length = 0;
                // Once the data has ended, every later call fails without reading.
                if (fEnded || !fInput.ReadByte(length) || length == 0)
                {
                    fEnded = true;
                    return false;
                }
                fBlockLeft = length;
            }
            uint8_t byte = 0;
            if (!fInput.ReadByte(byte))
            {
                fEnded = true;
                return false;
            }
            --fBlockLeft;
            fBits |= static_cast<uint32_t>(byte) << fBitCount;
            fBitCount += 8;
        }
        code = static_cast<int>(fBits & ((1u << codeSize) - 1));
        fBits >>= codeSize;
        fBitCount -= codeSize;
        return true;
    }

private:
    TBufferedReader& fInput;
    uint32_t fBits = 0;
    int fBitCount = 0;
    int fBlockLeft = 0;
    bool fEnded = false;
};

// Collects decoded indices into rows and hands each finished row to the image, following the
// interlace passes.
class TRowWriter
{
public:
    // fRow holds one red-green-blue row, filled one index at a time.
    TRowWriter(int width, int height, bool interlaced, const uint32_t* palette)
        : fWidth(width), fHeight(height), fInterlaced(interlaced), fPalette(palette), fRow(static_cast<size_t>(width) * 3)
    {
    }

    // False once the last row is complete.
    bool Put(uint8_t index, TImage& image)
    {
        const uint32_t colour = fPalette[index];
        uint8_t* out = fRow.data() + 3 * static_cast<size_t>(fX);
        out[0] = colour & 0xFF;
        out[1] = (colour >> 8) & 0xFF;
        out[2] = (colour >> 16) & 0xFF;
        if (++fX < fWidth)
            return true;
        // fY is the picture row; StoreRow drops rows outside the cutting rectangle.
        TPicture::StoreRow(image, fY, fRow.data(), fWidth, 3);
        fX = 0;
        return NextRow();
    }

private:
    // Interlaced passes cover rows 0, 8, 16 and so on; then 4, 12; then 2, 6; then 1, 3. For a
    // height of 3 the order is row 0, then pass 1 is empty, then row 2, then row 1, then false.
    bool NextRow()
    {
        if (!fInterlaced)
            return ++fY < fHeight;
        static constexpr int kStep[] = {8, 8, 4, 2};
        static constexpr int kStart[] = {0, 4, 2, 1};
        fY += kStep[fPass];
        // Passes without rows in a short picture are passed over.
        while (fY >= fHeight)
        {
            if (++fPass == 4)
                return false;
            fY = kStart[fPass];
        }
        return true;
    }

    int fWidth;
    int fHeight;
    bool fInterlaced;
    const uint32_t* fPalette;
    std::vector<uint8_t> fRow;
    int fX = 0;
    int fY = 0;
    int fPass = 0;
};
} // namespace

// A code size of 0 marks that no header has been read; ReadData checks this.
TPictureGIF::TPictureGIF()
    : TPicture(eTypeGIF), fHeight(0), fWidth(0), fInterlaced(false), fMinimumCodeSize(0), fDataPosition(0), fPalette{}
{
}

bool TPictureGIF::ReadHeader(TDataFile& file, int& width, int& height)
{
    const wxString path = file.GetFileName().GetFullPath();
    // Clearing the palette makes indices that no colour table covers read as black.
    std::memset(fPalette, 0, sizeof(fPalette));
    file.Seek(0, 0);
    TBufferedReader input(file);
    uint8_t signature[6];
    // Only the first three bytes are checked; the version bytes are read but ignored.
    if (input.Read(signature, 6) != 6 || std::memcmp(signature, "GIF", 3) != 0)
    {
        wxLogError("TPictureGIF::ReadHeader: %s is not a GIF picture", path);
        return false;
    }
    uint8_t screen[7];
    // Bit 0x80 of the packed byte marks a global colour table. The screen's own size is not used.
    if (input.Read(screen, 7) != 7 || ((screen[4] & 0x80) && !ReadColourTable(input, screen[4], fPalette)))
    {
        wxLogError("TPictureGIF::ReadHeader: %s ends in its header", path);
        return false;
    }

    // Extensions (graphic control, comments, application data) are skipped whole; the first
    // image descriptor is the picture.
    for (;;)
    {
        uint8_t introducer = 0;
        uint8_t label = 0;
        // 0x3B is the trailer, 0x2C an image descriptor and 0x21 an extension (a label, then
        // sub-blocks).
        if (!input.ReadByte(introducer) || introducer == 0x3B)
        {
            wxLogError("TPictureGIF::ReadHeader: %s holds no image", path);
            return false;
        }
        if (introducer == 0x2C)
            break;
        if (introducer != 0x21 || !input.ReadByte(label) || !SkipSubBlocks(input))
        {
            wxLogError("TPictureGIF::ReadHeader: %s has a broken block before its image", path);
            return false;
        }
    }

    uint8_t descriptor[9];
    if (input.Read(descriptor, 9) != 9 || ((descriptor[8] & 0x80) && !ReadColourTable(input, descriptor[8], fPalette)) ||
        !input.ReadByte(fMinimumCodeSize))
    {
        wxLogError("TPictureGIF::ReadHeader: %s ends in its image descriptor", path);
        return false;
    }
    // Sizes are little-endian 16-bit values; the image's position bytes 0 to 3 are ignored.
    fWidth = descriptor[4] | (descriptor[5] << 8);
    fHeight = descriptor[6] | (descriptor[7] << 8);
    fInterlaced = (descriptor[8] & 0x40) != 0;
    // Codes of up to 12 bits leave room for literals of at most 8 bits.
    if (fMinimumCodeSize < 2 || fMinimumCodeSize > 8 || fWidth == 0 || fHeight == 0)
    {
        wxLogError("TPictureGIF::ReadHeader: %s is not a supported GIF picture (%d x %d, code size %d)", path, fWidth,
                   fHeight, fMinimumCodeSize);
        return false;
    }
    // The LZW data starts right after the minimum code size byte.
    fDataPosition = static_cast<int>(input.GetConsumed());
    width = fWidth;
    height = fHeight;
    return true;
}

bool TPictureGIF::ReadData(TDataFile& file, TImage& image)
{
    int width = 0;
    int height = 0;
    // The header is read again only when no valid one was read earlier, that is, when the code
    // size lies outside 2 to 8.
    if ((fMinimumCodeSize < 2 || fMinimumCodeSize > 8) && !ReadHeader(file, width, height))
        return false;
    file.Seek(fDataPosition, 0);
    TBufferedReader input(file);
    TCodeReader codes(input);
    TRowWriter rows(fWidth, fHeight, fInterlaced, fPalette);

    // With a code size of 8, the clear code is 256, the end code 257 and the first free entry 258.
    // Codes then start at 9 bits with a limit of 512.
    const int clearCode = 1 << fMinimumCodeSize;
    const int endCode = clearCode + 1;
    const int firstFree = clearCode + 2;
    int codeSize = fMinimumCodeSize + 1;
    int codeLimit = 1 << codeSize;
    int nextCode = firstFree;
    std::vector<uint16_t> prefix(kTableSize, 0);
    std::vector<uint8_t> suffix(kTableSize, 0);
    // The stack holds one string in reverse. Its extra slot leaves room for the literal pushed
    // after the chain walk.
    std::vector<uint8_t> stack(kTableSize + 1);
    int oldCode = -1; // none since the start or the last clear code
    uint8_t firstChar = 0;

    int code = 0;
    while (codes.Read(codeSize, code) && code != endCode)
    {
        if (code == clearCode)
        {
            codeSize = fMinimumCodeSize + 1;
            codeLimit = 1 << codeSize;
            nextCode = firstFree;
            oldCode = -1;
            continue;
        }
        if (oldCode < 0)
        {
            // The first code after a clear must be a literal.
            if (code >= clearCode)
                break;
            firstChar = static_cast<uint8_t>(code);
            oldCode = code;
            if (!rows.Put(firstChar, image))
                break;
            continue;
        }
        // A code equal to nextCode is the one not yet in the table. It decodes as the previous
        // string followed by that string's first character.
        if (code > nextCode)
            break;

        size_t depth = 0;
        int current = code;
        if (current == nextCode)
        {
            current = oldCode;
            // Pushed first, this character comes out last.
            stack[depth++] = firstChar;
        }
        // Each step pushes a suffix and moves to its prefix until a literal remains.
        while (current >= firstFree && depth < stack.size() - 1)
        {
            stack[depth++] = suffix[static_cast<size_t>(current)];
            current = prefix[static_cast<size_t>(current)];
        }
        if (current >= firstFree)
            break; // a chain longer than the table cannot come from valid data
        stack[depth++] = static_cast<uint8_t>(current);
        // The first character of this string also becomes the suffix of the new entry.
        firstChar = static_cast<uint8_t>(current);

        // Once all 4096 entries exist, no entry is added and codes stay 12 bits wide until a clear
        // code.
        if (nextCode < kTableSize)
        {
            suffix[static_cast<size_t>(nextCode)] = firstChar;
            prefix[static_cast<size_t>(nextCode)] = static_cast<uint16_t>(oldCode);
            ++nextCode;
            // For example, at 9 bits, adding entry 511 makes nextCode 512, so codes widen to 10
            // bits.
            if (nextCode >= codeLimit && codeSize < kMaxCodeSize)
            {
                ++codeSize;
                codeLimit <<= 1;
            }
        }
        oldCode = code;

        bool more = true;
        // Popping emits the string in order; this stops early once the last row is complete.
        while (depth > 0 && more)
            more = rows.Put(stack[--depth], image);
        if (!more)
            break;
    }
    // A truncated or broken stream still counts as success; rows it never reached keep their prior
    // content.
    return true;
}

bool TPictureGIF::Close()
{
    // Nothing is held between calls, so there is nothing to release.
    return true;
}
