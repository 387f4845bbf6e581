/*
 * Checks TXMLValue, which holds one int, bool, float, text or path, in both directions. Format
 * turns a value into attribute text and reports through its out parameter which quote should wrap
 * that text. Parse reads text back, using its first argument both as the kind to read into and as
 * the result when the text is missing or empty. ParseWholeNumber is the strict int reader, and its
 * round-trip loop ties it to what Format writes for ints.
 */
#include "data/files/TXMLValue.h"

#include "ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{

} // namespace

TEST(TXMLValue, FormatsEachKind)
{
    // The expected quote is decided by counts: a double quote unless the text holds more double
    // quotes than apostrophes. Only the chosen quote is escaped, as &#34; or &#39;, so "say
    // \"hi\", it's" (two against one) takes an apostrophe and escapes its one apostrophe. In
    // "\"'\"'" the counts tie at two each, so the double quote wins. The '<', '&', CR, LF and tab
    // characters are always escaped, while '>' never is.
    struct Case { const char* what; TXMLValue value; const char* text; char quote; };
    const Case cases[] = {
        {"int", TXMLValue(42), "42", '"'},
        {"negative int", TXMLValue(INT_MIN), "-2147483648", '"'},
        {"true", TXMLValue(true), "T", '"'},
        {"false", TXMLValue(false), "F", '"'},
        {"half", TXMLValue(0.5f), "0.500000", '"'},
        {"minus one", TXMLValue(-1.0f), "-1.000000", '"'},
        {"float rounding", TXMLValue(123456.789f), "123456.789062", '"'},
        {"small float", TXMLValue(0.0000004f), "0.000000", '"'},
        {"special characters", TXMLValue(wxString("a<b&\"c")), "a&lt;b&amp;\"c", '\''},
        {"apostrophe and greater", TXMLValue("it's > 2"), "it's > 2", '"'},
        {"more double quotes", TXMLValue("say \"hi\", it's"), "say \"hi\", it&#39;s", '\''},
        {"as many of each quote", TXMLValue("\"'\"'"), "&#34;'&#34;'", '"'},
        {"line breaks and tabs", TXMLValue("one\r\ntwo\tthree"), "one&#13;&#10;two&#9;three", '"'},
        {"UTF-8 text", TXMLValue(wxString::FromUTF8("Gr\xC3\xBC\xC3\x9F")), "Gr\xC3\xBC\xC3\x9F", '"'},
        {"path", TXMLValue(wxFileName("pics/a&b.png")), "pics/a&amp;b.png", '"'},
        {"path with a double quote", TXMLValue(wxFileName("pics/\"a\".png")), "pics/\"a\".png", '\''},
        {"unset path", TXMLValue(wxFileName()), "", '"'},
        {"none", TXMLValue(), "", '"'},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Format writes the chosen quote here. Because the variable starts at 0, a Format that
        // never sets it fails the check below.
        char quote = 0;
        EXPECT_EQ(wxString::FromUTF8(c.text), c.value.Format(quote));
        EXPECT_EQ(c.quote, quote);
    }
}

// U+0001 is a control character and U+FFFE a noncharacter, and XML 1.0 allows neither. Each one
// becomes one U+FFFD, and a warning is logged.
TEST(TXMLValue, CharactersXMLCannotHoldAreReplacedWithAWarning)
{
    ScopedLogCapture log;
    wxString text = "a";
    text += wxUniChar(0x01);
    text += wxUniChar(0xFFFE);
    text += "b";
    const wxString expected = wxString("a") + wxUniChar(0xFFFD) + wxUniChar(0xFFFD) + "b";
    char quote = 0;
    EXPECT_EQ(expected, TXMLValue(text).Format(quote));
    EXPECT_TRUE(log.Contains("characters that XML cannot hold were written as U+FFFD"));
}

TEST(TXMLValue, PathRelativeToBase)
{
    // DirName marks the base as a folder, so the value keeps only the part below /games/demo.
    const TXMLValue value(wxFileName("/games/demo/pics/a.png"), wxFileName::DirName("/games/demo"));
    EXPECT_EQ(TXMLValue::ePath, value.GetKind());
    EXPECT_EQ("pics/a.png", value.GetPath().GetFullPath());
    // With an unset base, the path stays absolute, exactly as given.
    const TXMLValue noBase(wxFileName("/games/demo/pics/a.png"), wxFileName());
    EXPECT_EQ("/games/demo/pics/a.png", noBase.GetPath().GetFullPath());
}

TEST(TXMLValue, ParsesIntsLikeTheCRuntime)
{
    struct Case { const char* text; int value; };
    const Case cases[] = {
        {"12", 12},   {"-3x", -3},  {" +7", 7},     {"abc", 0},           {"+-5", 0},
        {"1.9", 1},   {"-0", 0},    {"2147483647", INT_MAX}, {"99999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN}, {"-2147483649", INT_MIN},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The fallback -1 only chooses the int kind. Text without digits such as "abc" still gives
        // 0, not -1, just as atoi-style reading does. Values out of range clamp to INT_MAX or
        // INT_MIN.
        const TXMLValue value = TXMLValue::Parse(TXMLValue(-1), c.text);
        EXPECT_EQ(TXMLValue::eInt, value.GetKind());
        EXPECT_EQ(c.value, value.GetInt());
    }
}

// Every int the writer writes reads back; a text with anything more or less is no whole number.
TEST(TXMLValue, WholeNumbersAreSignAndDigitsOnlyWithinTheIntRange)
{
    // The output variable starts at 99, so a rejected text must leave it untouched. Accepted text
    // must be exactly one optional sign followed by digits, within the int range. Spaces, a second
    // sign, decimals, hex or exponents make it fail.
    struct Case { const char* text; bool whole; int value; };
    const Case cases[] = {
        {"12", true, 12},          {"-1", true, -1},           {"+7", true, 7},
        {"0", true, 0},            {"-0", true, 0},            {"007", true, 7},
        {"2147483647", true, INT_MAX}, {"-2147483648", true, INT_MIN},
        {"2147483648", false, 0},  {"-2147483649", false, 0},  {"99999999999999999999", false, 0},
        {nullptr, false, 0},       {"", false, 0},             {"-", false, 0},
        {"+", false, 0},           {"18abc", false, 0},        {"abc", false, 0},
        {" 4", false, 0},          {"4 ", false, 0},           {"1.0", false, 0},
        {"+-5", false, 0},         {"--5", false, 0},          {"0x10", false, 0},
        {"1e3", false, 0},
    };
    for (const Case& c : cases)
    {
        // A null text is labelled instead of being streamed into the trace.
        SCOPED_TRACE(c.text ? c.text : "(missing)");
        int value = 99;
        EXPECT_EQ(c.whole, TXMLValue::ParseWholeNumber(c.text, value));
        EXPECT_EQ(c.whole ? c.value : 99, value);
    }
    // Both ends of the int range are included, so the strict reader accepts every value Format can
    // produce.
    for (const int written : {INT_MIN, -2, -1, 0, 1, 121, INT_MAX})
    {
        SCOPED_TRACE(written);
        int value = 99;
        char quote = 0;
        EXPECT_TRUE(TXMLValue::ParseWholeNumber(TXMLValue(written).Format(quote).utf8_str(), value));
        EXPECT_EQ(written, value);
    }
}

// "1,5" stops at the comma and gives 1. "1e999" overflows and gives 0, not infinity. An exponent
// within range, as in "3e2", is read.
TEST(TXMLValue, ParsesFloatsWithAPointSeparator)
{
    struct Case { const char* text; float value; };
    const Case cases[] = {
        {"1,5", 1.0f}, {"0.25", 0.25f}, {"-2.5", -2.5f}, {"+.5", 0.5f}, {"abc", 0.0f},
        {"3e2", 300.0f}, {"1e999", 0.0f}, {"0.500000", 0.5f}, {"--1", 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const TXMLValue value = TXMLValue::Parse(TXMLValue(-1.0f), c.text);
        EXPECT_EQ(TXMLValue::eFloat, value.GetKind());
        EXPECT_EQ(c.value, value.GetFloat());
    }
}

// A single T or F in either case decides the result. Any other text, even "true" or "TT", gives
// the fallback, which is why "true" reads as false when the fallback is false.
TEST(TXMLValue, ParsesBoolsFromOneLetter)
{
    struct Case { const char* text; bool fallback; bool value; };
    const Case cases[] = {
        {"T", false, true}, {"t", false, true}, {"F", true, false}, {"f", true, false},
        {"true", false, false}, {"true", true, true}, {"TT", false, false}, {"1", true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value, TXMLValue::Parse(TXMLValue(c.fallback), c.text).GetBool());
    }
}

// A null or empty text gives the fallback for every kind but the path kind. A path keeps its kind
// but comes back unset, not as default.png.
TEST(TXMLValue, MissingOrEmptyTextGivesTheDefault)
{
    for (const char* text : {static_cast<const char*>(nullptr), ""})
    {
        SCOPED_TRACE(text ? "empty" : "missing");
        EXPECT_EQ(-1, TXMLValue::Parse(TXMLValue(-1), text).GetInt());
        EXPECT_EQ(2.5f, TXMLValue::Parse(TXMLValue(2.5f), text).GetFloat());
        EXPECT_TRUE(TXMLValue::Parse(TXMLValue(true), text).GetBool());
        EXPECT_EQ("def", TXMLValue::Parse(TXMLValue("def"), text).GetString());
        const TXMLValue path = TXMLValue::Parse(TXMLValue(wxFileName("default.png")), text);
        EXPECT_EQ(TXMLValue::ePath, path.GetKind());
        EXPECT_FALSE(path.GetPath().IsOk());
    }
}

TEST(TXMLValue, ParsesTextsAndPaths)
{
    EXPECT_EQ(wxString::FromUTF8("Gr\xC3\xBC\xC3\x9F"),
              TXMLValue::Parse(TXMLValue(""), "Gr\xC3\xBC\xC3\x9F").GetString());
    // Backslashes become forward slashes, and the path stays relative.
    const TXMLValue path = TXMLValue::Parse(TXMLValue(wxFileName()), "pics\\sub\\a.png");
    EXPECT_EQ("pics/sub/a.png", path.GetPath().GetFullPath());
    EXPECT_TRUE(path.GetPath().IsRelative());
}
