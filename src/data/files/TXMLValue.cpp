// TXMLValue: attribute text forms. Numbers go through to_chars/from_chars so that the decimal
// separator is '.' whatever the process locale.
#include "data/files/TXMLValue.h"

#include <wx/log.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace
{

bool IsXMLChar(wxUint32 c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// The text between quote characters, in the shortest form XML reads back as the same text: the
// quote chosen and '&' and '<' as references, '>' and the other quote as they are. Line breaks and
// tabs are references too because attribute-value normalisation would otherwise turn them into
// spaces when the document is read back.
wxString Escape(const wxString& text, char quote)
{
    const wchar_t* const characters = text.wc_str();
    const size_t length = text.length();
    wxString escaped;
    bool replaced = false;
    // Runs of characters written as they are are copied whole.
    size_t run = 0;
    for (size_t i = 0; i < length; ++i)
    {
        const auto c = static_cast<wxUint32>(characters[i]);
        const char* reference = nullptr;
        switch (c)
        {
            case '&': reference = "&amp;"; break;
            case '<': reference = "&lt;"; break;
            case '\n': reference = "&#10;"; break;
            case '\r': reference = "&#13;"; break;
            case '\t': reference = "&#9;"; break;
            case '"': reference = quote == '"' ? "&#34;" : nullptr; break;
            case '\'': reference = quote == '\'' ? "&#39;" : nullptr; break;
            default: break;
        }
        if (reference == nullptr && IsXMLChar(c))
            continue;
        if (run == 0)
            escaped.reserve(length + length / 8);
        escaped.append(characters + run, i - run);
        run = i + 1;
        if (reference != nullptr)
        {
            escaped += reference;
        }
        else
        {
            escaped += wxUniChar(0xFFFD);
            replaced = true;
        }
    }
    if (run == 0)
        return text;
    escaped.append(characters + run, length - run);
    if (replaced)
        wxLogWarning("TXMLValue::Format: characters that XML cannot hold were written as U+FFFD in \"%s\"",
                     escaped);
    return escaped;
}

// The quote that needs fewer references: '"' unless the text holds more of it than of '\''.
char QuoteFor(const wxString& text)
{
    if (text.find('"') == wxString::npos)
        return '"';
    const wchar_t* const characters = text.wc_str();
    const size_t length = text.length();
    const auto doubles = std::count(characters, characters + length, L'"');
    const auto singles = std::count(characters, characters + length, L'\'');
    return doubles > singles ? '\'' : '"';
}

wxString FormatInt(int value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return wxString::FromAscii(buffer, static_cast<size_t>(result.ptr - buffer));
}

// "%f": fixed notation with six decimals.
wxString FormatFloat(float value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), static_cast<double>(value),
                                      std::chars_format::fixed, 6);
    return wxString::FromAscii(buffer, static_cast<size_t>(result.ptr - buffer));
}

// Leading white space and a '+' are accepted as the C library's number readers accept them.
const char* SkipToNumber(const char* text, bool& negative)
{
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    negative = *text == '-';
    if (*text == '+' || *text == '-')
        ++text;
    return text;
}

// The decimal integer at the start of the text, 0 without digits, saturated at the int range.
int ParseIntText(const char* text)
{
    bool negative = false;
    const char* digits = SkipToNumber(text, negative);
    if (!std::isdigit(static_cast<unsigned char>(*digits)))
        return 0;
    constexpr unsigned long long kLimit = static_cast<unsigned long long>(INT_MAX) + 1;
    unsigned long long magnitude = 0;
    const auto result = std::from_chars(digits, digits + std::strlen(digits), magnitude);
    if (result.ec == std::errc::result_out_of_range || magnitude >= kLimit)
        return negative ? INT_MIN : INT_MAX;
    const int value = static_cast<int>(magnitude);
    return negative ? -value : value;
}

// The decimal number at the start of the text with '.' as separator; 0 without a number or when
// the number lies outside the float range.
float ParseFloatText(const char* text)
{
    bool negative = false;
    const char* number = SkipToNumber(text, negative);
    if (*number == '-' || *number == '+') // a second sign is not a number
        return 0.0f;
    float value = 0.0f;
    const auto result = std::from_chars(number, number + std::strlen(number), value);
    if (result.ptr == number || result.ec != std::errc())
        return 0.0f;
    return negative ? -value : value;
}

// Most attribute texts are ASCII (numbers, names, paths): those are widened without the UTF-8 decoder.
wxString FromUTF8Text(const char* text)
{
    size_t length = 0;
    bool ascii = true;
    for (; text[length] != '\0'; ++length)
        ascii = ascii && static_cast<unsigned char>(text[length]) < 0x80;
    return ascii ? wxString::FromAscii(text, length) : wxString::FromUTF8(text, length);
}

bool IsMissing(const char* text)
{
    return text == nullptr || *text == '\0';
}

} // namespace

TXMLValue::TXMLValue(int value)
    : fInt(value), fKind(eInt)
{
}

TXMLValue::TXMLValue(const wxString& value)
    : fString(value), fKind(eString)
{
}

TXMLValue::TXMLValue(const char* value)
    : TXMLValue(wxString::FromUTF8(value))
{
}

TXMLValue::TXMLValue(const wchar_t* value)
    : TXMLValue(wxString(value))
{
}

TXMLValue::TXMLValue(bool value)
    : fBool(value), fKind(eBool)
{
}

TXMLValue::TXMLValue(float value)
    : fFloat(value), fKind(eFloat)
{
}

TXMLValue::TXMLValue(const wxFileName& path)
    : fKind(ePath)
{
    if (path.IsOk())
        fPath = path;
}

TXMLValue::TXMLValue(const wxFileName& path, const wxFileName& base)
    : TXMLValue(path)
{
    if (fPath.IsOk() && base.IsOk())
        fPath.MakeRelativeTo(base.GetFullPath());
}

wxString TXMLValue::Format(char& quote) const
{
    quote = '"';
    switch (fKind)
    {
        case eInt: return FormatInt(fInt);
        case eBool: return fBool ? "T" : "F";
        case eFloat: return FormatFloat(fFloat);
        case eString: return Escape(fString, quote = QuoteFor(fString));
        case ePath:
        {
            const wxString path = fPath.GetFullPath();
            return Escape(path, quote = QuoteFor(path));
        }
        case eNone: break;
    }
    return wxString();
}

TXMLValue TXMLValue::Parse(const TXMLValue& defaultValue, const char* text)
{
    switch (defaultValue.fKind)
    {
        case eInt: return TXMLValue(ParseInt(text, defaultValue.fInt));
        case eString: return IsMissing(text) ? defaultValue : TXMLValue(ParseString(text));
        case eBool: return TXMLValue(ParseBool(text, defaultValue.fBool));
        case eFloat: return TXMLValue(ParseFloat(text, defaultValue.fFloat));
        case ePath: return TXMLValue(ParsePath(text));
        case eNone: break;
    }
    return defaultValue;
}

int TXMLValue::ParseInt(const char* text, int defaultValue)
{
    return IsMissing(text) ? defaultValue : ParseIntText(text);
}

bool TXMLValue::ParseWholeNumber(const char* text, int& value)
{
    if (text == nullptr)
        return false;
    const bool negative = *text == '-';
    const char* digit = text + (negative || *text == '+' ? 1 : 0);
    if (*digit == '\0')
        return false;
    // Past this the number leaves the int range, however many digits follow.
    const int64_t limit = int64_t{INT_MAX} + (negative ? 1 : 0);
    int64_t magnitude = 0;
    for (; *digit != '\0'; ++digit) {
        if (*digit < '0' || *digit > '9')
            return false;
        magnitude = magnitude * 10 + (*digit - '0');
        if (magnitude > limit)
            return false;
    }
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

bool TXMLValue::ParseBool(const char* text, bool defaultValue)
{
    if (IsMissing(text) || text[1] != '\0')
        return defaultValue;
    if (text[0] == 'T' || text[0] == 't')
        return true;
    if (text[0] == 'F' || text[0] == 'f')
        return false;
    return defaultValue;
}

float TXMLValue::ParseFloat(const char* text, float defaultValue)
{
    return IsMissing(text) ? defaultValue : ParseFloatText(text);
}

wxString TXMLValue::ParseString(const char* text)
{
    return IsMissing(text) ? wxString() : FromUTF8Text(text);
}

wxFileName TXMLValue::ParsePath(const char* text)
{
    if (IsMissing(text))
        return wxFileName();
    wxString path = FromUTF8Text(text);
    path.Replace("\\", "/");
    return wxFileName(path);
}
