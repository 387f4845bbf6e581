// XMLUnitTexts: a document's text read as code units where it stands, in UTF-8, in UTF-16 or in an
// 8-bit encoding whose ASCII characters are their own bytes, for
// the scans that follow its markup before libxml2 parses it (TXMLGuard, TXMLOutline): finding an
// ASCII character or text, and the length of a stretch in the bytes of its UTF-8 form.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// Whether units [from, to), each of one to three bytes in UTF-8, take more than limit bytes there:
// only a stretch of between a third of the limit and the limit in units needs counting, which
// count(from, to) does.
template <typename TCount>
bool LongerInUTF8(size_t from, size_t to, size_t limit, TCount count)
{
    if (to - from > limit)
        return true;
    if (3 * (to - from) <= limit)
        return false;
    return count(from, to) > limit;
}

// A text read as a run of code units: UTF-8 as its bytes stand. Every character of markup is
// ASCII, one unit of its own value.
class TUTF8Text
{
public:
    explicit TUTF8Text(std::string_view text)
        : fText(text)
    {
    }
    size_t Size() const { return fText.size(); }
    char32_t operator[](size_t i) const { return static_cast<unsigned char>(fText[i]); }
    // The first unit c at or after from, or Size() when there is none.
    size_t Find(size_t from, char c) const
    {
        if (from >= fText.size())
            return fText.size();
        const void* found = std::memchr(fText.data() + from, c, fText.size() - from);
        return found != nullptr ? static_cast<size_t>(static_cast<const char*>(found) - fText.data()) : fText.size();
    }
    size_t Find(size_t from, std::string_view needle) const
    {
        const size_t found = from < fText.size() ? fText.find(needle, from) : std::string_view::npos;
        return found == std::string_view::npos ? fText.size() : found;
    }
    // Whether units [from, to) take more than limit bytes in UTF-8.
    bool LongerThan(size_t from, size_t to, size_t limit) const { return to - from > limit; }
    // The units of a byte order mark at the start.
    size_t MarkLength() const { return fText.starts_with("\xEF\xBB\xBF") ? 3 : 0; }

private:
    std::string_view fText;
};

// A text in an 8-bit encoding in which every ASCII character is its own byte: its bytes are its
// units, as in UTF-8, and each byte from 0x80 on stands for a character of the length in UTF-8 that
// widths gives (at most three, indexed from 0x80).
class TSingleByteText : public TUTF8Text
{
public:
    TSingleByteText(std::string_view text, const std::array<uint8_t, 128>& widths)
        : TUTF8Text(text)
        , fBytes(reinterpret_cast<const unsigned char*>(text.data()))
        , fWidths(widths)
    {
    }
    bool LongerThan(size_t from, size_t to, size_t limit) const
    {
        return LongerInUTF8(from, to, limit, [this](size_t i, size_t end) {
            size_t bytes = 0;
            for (; i < end; ++i)
                bytes += fBytes[i] < 0x80 ? 1 : fWidths[fBytes[i] - 0x80];
            return bytes;
        });
    }

private:
    const unsigned char* fBytes;
    const std::array<uint8_t, 128>& fWidths;
};

// UTF-16 in either byte order, read where it stands rather than decoded first, as far as libxml2
// decodes it: up to a first half of a surrogate pair without its second half. ASCII characters are
// the units of their value, and no other unit (the halves of pairs included) has such a value.
class TUTF16Text
{
public:
    TUTF16Text(const char* bytes, size_t length, bool bigEndian)
        : fBytes(reinterpret_cast<const unsigned char*>(bytes))
        , fLow(bigEndian ? 1 : 0)
        , fSize(DecodedUnits(length / 2))
    {
    }
    size_t Size() const { return fSize; }
    char32_t operator[](size_t i) const { return Unit(i); }
    // The low bytes of the units are searched: a byte found is the unit when the unit's high
    // byte is zero.
    size_t Find(size_t from, char c) const
    {
        const size_t end = 2 * fSize;
        for (size_t at = 2 * from + fLow; at < end;) {
            const void* found = std::memchr(fBytes + at, c, end - at);
            if (found == nullptr)
                break;
            const size_t offset = static_cast<size_t>(static_cast<const unsigned char*>(found) - fBytes);
            if ((offset - fLow) % 2 == 0 && fBytes[offset - fLow + 1 - fLow] == 0)
                return (offset - fLow) / 2;
            at = offset + 1;
        }
        return fSize;
    }
    size_t Find(size_t from, std::string_view needle) const
    {
        for (size_t at = Find(from, needle[0]); at < fSize; at = Find(at + 1, needle[0]))
            if (StartsWithText(at, needle))
                return at;
        return fSize;
    }
    // A unit takes one to three bytes in UTF-8, a pair four (two units).
    bool LongerThan(size_t from, size_t to, size_t limit) const
    {
        return LongerInUTF8(from, to, limit, [this](size_t i, size_t end) {
            size_t bytes = 0;
            for (; i < end; ++i) {
                const char32_t unit = Unit(i);
                if (unit < 0x80) {
                    bytes += 1;
                } else if (unit < 0x800) {
                    bytes += 2;
                } else if ((unit & 0xFC00) == 0xD800 && i + 1 < end) {
                    bytes += 4;
                    ++i;
                } else {
                    bytes += 3;
                }
            }
            return bytes;
        });
    }
    size_t MarkLength() const { return fSize > 0 && Unit(0) == 0xFEFF ? 1 : 0; }

private:
    char32_t Unit(size_t i) const
    {
        return static_cast<char32_t>(fBytes[2 * i + fLow]) | static_cast<char32_t>(fBytes[2 * i + 1 - fLow]) << 8;
    }
    bool StartsWithText(size_t at, std::string_view ascii) const
    {
        if (fSize - at < ascii.size())
            return false;
        for (size_t k = 0; k < ascii.size(); ++k)
            if (Unit(at + k) != static_cast<unsigned char>(ascii[k]))
                return false;
        return true;
    }
    // The units before the first half of a pair that lacks its second half. Most texts have no
    // pairs at all: stretches without a first half are passed in one branchless pass.
    size_t DecodedUnits(size_t units) const
    {
        constexpr size_t kStretch = 4096;
        const size_t high = 1 - fLow;
        for (size_t i = 0; i < units;) {
            const size_t end = std::min(units, i + kStretch);
            bool halves = false;
            for (size_t j = i; j < end; ++j)
                halves |= (fBytes[2 * j + high] & 0xFC) == 0xD8;
            if (!halves) {
                i = end;
                continue;
            }
            for (; i < end; ++i) {
                if ((Unit(i) & 0xFC00) != 0xD800)
                    continue;
                if (i + 1 == units || (Unit(i + 1) & 0xFC00) != 0xDC00)
                    return i;
                ++i;
            }
        }
        return units;
    }

    const unsigned char* fBytes;
    size_t fLow; // 0 where the low byte of a unit comes first, 1 where it comes second
    size_t fSize;
};

// Whether the units at at are the ASCII text.
template <typename TText>
bool StartsWith(const TText& text, size_t at, std::string_view ascii)
{
    if (at > text.Size() || text.Size() - at < ascii.size())
        return false;
    for (size_t k = 0; k < ascii.size(); ++k)
        if (text[at + k] != static_cast<unsigned char>(ascii[k]))
            return false;
    return true;
}
