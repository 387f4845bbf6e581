// EncodedText: a document's text in each encoding the XML reader takes (UTF-8, UTF-16 in both byte
// orders, Latin-1), behind an XML declaration that names it (and a byte order mark in UTF-16), for
// tests that read the same document in every one of them.
#pragma once

#include <string>
#include <string_view>

enum class ETextEncoding
{
    eUTF8,
    eUTF16LE,
    eUTF16BE,
    eLatin1
};

inline constexpr ETextEncoding kTextEncodings[] = {ETextEncoding::eUTF8, ETextEncoding::eUTF16LE,
                                                   ETextEncoding::eUTF16BE, ETextEncoding::eLatin1};

inline const char* EncodingName(ETextEncoding encoding)
{
    switch (encoding) {
    case ETextEncoding::eUTF8: return "UTF-8";
    case ETextEncoding::eUTF16LE: return "UTF-16LE";
    case ETextEncoding::eUTF16BE: return "UTF-16BE";
    case ETextEncoding::eLatin1: return "ISO-8859-1";
    }
    return "";
}

// A letter beyond ASCII that the encoding holds: U+013C, whose UTF-16 form has a byte 0x3C (the
// byte of '<'), or U+00E4 in Latin-1.
inline char16_t WideLetter(ETextEncoding encoding)
{
    return encoding == ETextEncoding::eLatin1 ? u'\u00E4' : u'\u013C';
}

// The ASCII text, every '~' in it standing for the encoding's WideLetter, encoded; the declaration
// comes first and is followed by a line end. It names the encoding (UTF-16 without a byte order),
// or the name given, as a tool may write another.
inline std::string EncodedText(std::string_view ascii, ETextEncoding encoding, const char* declared = nullptr)
{
    const bool utf16 = encoding == ETextEncoding::eUTF16LE || encoding == ETextEncoding::eUTF16BE;
    const char* const named = declared != nullptr ? declared : utf16 ? "UTF-16" : EncodingName(encoding);
    const std::string declaration = std::string("<?xml version=\"1.0\" encoding=\"") + named + "\"?>\n";
    std::string bytes;
    bytes.reserve(2 * (declaration.size() + ascii.size() + 1));
    const auto put = [&](char16_t c) {
        switch (encoding) {
        case ETextEncoding::eUTF8:
            if (c < 0x80) {
                bytes += static_cast<char>(c);
            } else {
                bytes += static_cast<char>(0xC0 | (c >> 6));
                bytes += static_cast<char>(0x80 | (c & 0x3F));
            }
            break;
        case ETextEncoding::eUTF16LE:
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>(c >> 8);
            break;
        case ETextEncoding::eUTF16BE:
            bytes += static_cast<char>(c >> 8);
            bytes += static_cast<char>(c & 0xFF);
            break;
        case ETextEncoding::eLatin1:
            bytes += static_cast<char>(c);
            break;
        }
    };
    if (utf16)
        put(u'\uFEFF');
    for (const char c : declaration)
        put(static_cast<char16_t>(c));
    for (const char c : ascii)
        put(c == '~' ? WideLetter(encoding) : static_cast<char16_t>(static_cast<unsigned char>(c)));
    return bytes;
}
